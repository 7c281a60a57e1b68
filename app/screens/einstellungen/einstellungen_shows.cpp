// The productions category: the list of productions with their actions, the production
// folders, the shared production (kept by the screen) and the backup and move cards.
//
// Nothing here reads or writes a file on the user-interface thread except what the
// state's own operations do: the backup list is read by a worker whenever the backup
// card refreshes, and the move file is packed by a worker (see `exportUmzugZipStarten`).

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/geteilt/app_state_geteilt.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "screens/einstellungen/einstellungen_teile.h"
#include "screens/einstellungen/settings_screen.h"
#include "screens/produktionen/prod_dialog.h"
#include "utils/dateien/extern_oeffnen.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/app_dialog.h"
#include "views/programm/desktop_oeffnen.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/medien/ordner_fortschritt.h"
#include "views/produktionen/papierkorb_dialog.h"
#include "views/produktionen/show_stand_ansicht.h"
#include "views/produktionen/sicherung_dialog.h"
#include "views/stil/theme.h"

#include <QDir>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

// Turns a past moment into a short text, counted in whole units that are cut and not rounded: 3599
// seconds give 59 minutes, 5400 seconds give 1 hour. Each branch relies on the ones before it
// having taken the smaller spans, so the order of the limits matters.
QString relTime(bool englisch, const QDateTime& zeit, const QDateTime& jetzt) {
    // A moment that lies after `jetzt`, as after a change of the clock, would give a negative
    // span. It is raised to 0 and so reads as "just now". An invalid time ends up there too,
    // because `secsTo` then returns 0.
    const qint64 s = std::max<qint64>(0, zeit.secsTo(jetzt));
    if (s < 60) return englisch ? QStringLiteral("just now") : QStringLiteral("gerade eben");
    if (s < 3600) {
        const QString n = QString::number(s / 60);
        return englisch ? n + QStringLiteral(" min ago") : QStringLiteral("vor ") + n + QStringLiteral(" Min.");
    }
    if (s < 86400) {
        const QString n = QString::number(s / 3600);
        return englisch ? n + QStringLiteral(" h ago") : QStringLiteral("vor ") + n + QStringLiteral(" Std.");
    }
    // Six days and 23 hours still read as 6 days; from exactly seven days on the date is shown
    // instead.
    if (s < 7 * 86400) {
        const QString n = QString::number(s / 86400);
        return englisch ? n + QStringLiteral(" d ago") : QStringLiteral("vor ") + n + QStringLiteral(" Tg.");
    }
    // The date is taken from `zeit` in its own time zone setting and written without leading
    // zeros, day first, in both languages: the fifth of March comes out as 5.3. followed by the
    // year.
    const QDate d = zeit.date();
    const QString datum = QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
    return (englisch ? QStringLiteral("on ") : QStringLiteral("am ")) + datum;
}

// Asks a yes/no question and blocks the caller until it is answered, so the caller can act on the
// result in the next statement. True comes back only for the yes button; the no button and a
// rejected dialog both give false. `name` becomes the object name of the dialog and, with "-nein"
// and "-ja" added, of its buttons, so it should differ from question to question.
bool einstellungsFrage(QWidget* kontext, const QString& titel, const QString& text, const QString& nein,
                       const QString& ja, const QColor& jaFarbe, Icon icon, const QString& name) {
    auto* inhalt = textLabel(text, 13);
    inhalt->setWordWrap(true);
    auto* neinKnopf = new QPushButton(nein);
    neinKnopf->setObjectName(name + QStringLiteral("-nein"));
    auto* jaKnopf = new QPushButton(ja);
    jaKnopf->setObjectName(name + QStringLiteral("-ja"));
    jaKnopf->setStyleSheet(gefuelltStil(jaFarbe, QStringLiteral("border-radius:6px;padding:6px 14px;")));
    auto* dialog = new AppDialog(kontext, titel, {}, icon, jaFarbe, inhalt, {neinKnopf, jaKnopf});
    dialog->setObjectName(name);
    // Works together with `exec` below: QDialog takes this attribute back while it runs and
    // deletes the dialog itself before returning the result. The pointer must not be used after
    // that call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(neinKnopf, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(jaKnopf, &QPushButton::clicked, dialog, &QDialog::accept);
    // Enter answers yes from the start, since the yes button is both the default and the focused
    // one. The question text therefore has to say plainly what yes will do.
    jaKnopf->setDefault(true);
    jaKnopf->setFocus();
    // `exec` runs an event loop of its own: timers, workers' answers and repaints go on while the
    // question is open, so the state may have changed by the time it returns.
    return dialog->exec() == QDialog::Accepted;
}

namespace {

// The small icon button of a production row: grey, red for deleting, tinted while the
// pointer is over it.
class IconKnopf : public Hoverable {
public:
    // `gefahr` only picks the accent colour for hovering; it asks no question by itself. A button
    // that deletes has to bring its confirmation along in `tap`.
    IconKnopf(Icon icon, const QString& tooltip, std::function<void()> tap, bool gefahr)
        : icon_(icon), gefahr_(gefahr) {
        setToolTip(tooltip);
        setTap(std::move(tap));
        setZeiger(Qt::PointingHandCursor);
        setDruckSkala(0.9);
        setHoverUebergang(150);
        setTreffer(Treffer::Flaeche);
        setFixedSize(34, 34);
    }

protected:
    // Draws frame, fill and icon from the hover share `h`. The theme is read at each paint and not
    // kept in a field, so a changed theme shows with the next repaint. At rest a deleting button
    // looks like the others; its red comes only with the pointer.
    void malen(QPainter& p) override {
        const Theme& t = AppTheme::aktuell();
        const QColor akzent = gefahr_ ? einstellungsRot() : t.textLeise;
        const qreal h = hoverAnteil();
        p.setRenderHint(QPainter::Antialiasing);
        QColor fuell = akzent;
        // The fill fades in with the hover share, 0.06 at half way and 0.12 at the end, while the
        // frame and the icon below change colour as soon as the share leaves 0.
        fuell.setAlphaF(0.12 * h);
        QColor rand = h > 0 ? akzent : t.linie;
        if (h > 0) rand.setAlphaF(0.30);
        p.setPen(QPen(rand, 1));
        p.setBrush(fuell);
        // Half a pixel inwards on each side puts the one pixel wide pen on pixel centres; on the
        // bare rectangle the outer half of the line would be cut off by the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        zeichneIcon(p, QRectF(rect()), icon_, h > 0 ? akzent : t.textLeise, 16);
    }

private:
    Icon icon_;
    bool gefahr_;
};

// The last part of a path, for messages. Both separators count, whatever the platform, because a
// path may have been written on another system: "C:\Ton\a.wav" gives "a.wav".
QString kurzName(const QString& pfad) {
    // With no separator both searches return -1, so `i + 1` is 0 and the whole text comes back. A
    // path that ends in a separator gives an empty name.
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return pfad.mid(i + 1);
}

// Puts the question before the deletion; `deleteProduction` is reached only after a yes. The
// production is passed on by its id, the name serves the text alone, so two productions of the
// same name are not mixed up.
void loeschenFragen(const SeitenBau& b, const QString& id, const QString& name) {
    const QString text = b.englisch() ? QStringLiteral("“") + name +
                                            QStringLiteral("” goes to the trash. You can restore it from there at any time.")
                                      : QStringLiteral("„") + name +
                                            QStringLiteral("“ kommt in den Papierkorb. Von dort holst du sie jederzeit zurück.");
    if (einstellungsFrage(b.kontext, b.w("Show löschen?", "Delete show?"), text, b.w("Abbrechen", "Cancel"),
                          b.w("In den Papierkorb", "Move to trash"), einstellungsRot(), ic::delete_outline,
                          QStringLiteral("show-loeschen")))
        b.state.deleteProduction(id);
}

// "Shows verwalten": a card per production, the buttons below, the PDF hint.
QWidget* showListe(const SeitenBau& b) {
    AppState& state = b.state;
    // `teil` gets two functions: the first sums up the state as a text, the second builds the
    // widgets. Whatever the builder reads once and nothing refreshes later has to be part of that
    // text, or the row keeps showing the old value.
    return b.teil(
        [&state] {
            // Everything a row shows: a change of it builds the list afresh.
            QString s = state.currentProd + QLatin1Char('|') + QString::number(state.papierkorb.size());
            // For a current production "a" with an empty trash, named "Faust", with 12 scenes, 2
            // stage layouts, no notes, a change stamp of 5 and no folder, the text is
            // "a|0|a/Faust/12/2/0/5/". A thirteenth scene makes it differ and the list is built
            // again.
            for (const Production& p : std::as_const(state.productions)) {
                s += QLatin1Char('|') + p.id + QLatin1Char('/') + p.name + QLatin1Char('/') +
                     QString::number(p.scenes.size()) + QLatin1Char('/') + QString::number(p.grundbuehnen.size()) +
                     QLatin1Char('/') + QString::number(p.rehearsalNotes.size()) + QLatin1Char('/') +
                     QString::number(p.geaendertMs) + QLatin1Char('/') +
                     AppStatePapierkorb::ordnerVon(state, p.id).value_or(QString());
            }
            return s;
        },
        [b, &state](EinstellungsTeil&, QVBoxLayout* s) {
            s->setSpacing(8);
            const Theme& t = AppTheme::aktuell();
            // The last remaining production gets no delete button, so this list cannot empty the
            // state. Adding or deleting one changes the summary text above, which brings the
            // buttons back or takes them away.
            const bool mehrere = state.productions.size() > 1;
            for (const Production& p : std::as_const(state.productions)) {
                const bool aktuell = p.id == state.currentProd;
                auto* karte = new EinstellungsKarte(nullptr, aktuell);
                karte->setObjectName(QStringLiteral("show-") + p.id);
                auto* z = new QHBoxLayout;
                z->setSpacing(8);
                auto* radio = textLabel(aktuell ? QStringLiteral("◉") : QStringLiteral("○"), 16, QFont::Normal,
                                        aktuell ? einstellungsAkzent() : t.textLeise);
                z->addWidget(radio);
                // A copy and not a reference into `p`: the click handlers outlive the loop and the
                // entry itself may move or vanish when the list of productions changes.
                const QString id = p.id;
                auto* flaeche = new Hoverable;
                flaeche->setObjectName(QStringLiteral("show-wechseln-") + id);
                // Nothing is repainted by hand here. The switch changes `currentProd`, which
                // stands at the front of the summary text, so the mark, the bold name and the
                // highlighted card move with the rebuild.
                flaeche->setTap([&state, id] { state.switchProduction(id); });
                flaeche->setZeiger(Qt::PointingHandCursor);
                flaeche->setTreffer(Hoverable::Treffer::Flaeche);
                auto* inhalt = new QWidget;
                auto* is = new QVBoxLayout(inhalt);
                is->setContentsMargins(0, 0, 0, 0);
                is->setSpacing(2);
                is->addWidget(textLabel(p.name, 14, aktuell ? QFont::Bold : QFont::Medium));
                auto* unter = new QHBoxLayout;
                unter->setSpacing(0);
                const AppLocalizations& sprache = AppLocalizations::of(b.kontext);
                // `anzahl` picks between the two forms of each language by the number, so a
                // production with one scene, two layouts and three notes reads "1 scene · 2 stage
                // layouts · 3 notes".
                auto* zahlen = textLabel(
                    sprache.anzahl(p.scenes.size(), QStringLiteral("%1 Szene"), QStringLiteral("%1 Szenen"), QStringLiteral("%1 scene"),
                                   QStringLiteral("%1 scenes")) +
                        QStringLiteral(" · ") +
                        sprache.anzahl(p.grundbuehnen.size(), QStringLiteral("%1 Grundbühne"), QStringLiteral("%1 Grundbühnen"),
                                       QStringLiteral("%1 stage layout"), QStringLiteral("%1 stage layouts")) +
                        QStringLiteral(" · ") +
                        sprache.anzahl(p.rehearsalNotes.size(), QStringLiteral("%1 Notiz"), QStringLiteral("%1 Notizen"),
                                       QStringLiteral("%1 note"), QStringLiteral("%1 notes")),
                    11, QFont::Normal, t.textLeise);
                zahlen->setObjectName(QStringLiteral("show-zahlen"));
                unter->addWidget(zahlen);
                auto* stand = new ShowStand(p, 10, std::nullopt, QStringLiteral(" · "), b.kontext);
                stand->setObjectName(QStringLiteral("einst-stand-") + id);
                unter->addWidget(stand);
                unter->addStretch(1);
                is->addLayout(unter);
                flaeche->setInhalt(inhalt);
                z->addWidget(flaeche, 1);
                // The folder button exists only for a production that has a folder. The same
                // lookup goes into the summary text, so the button appears once a folder is known.
                if (const std::optional<QString> ordner = AppStatePapierkorb::ordnerVon(state, id)) {
                    const QString pfad = *ordner;
                    // The `k` inside the capture is a new variable, a guarded pointer to the page,
                    // and has nothing to do with the button `k` being declared. If the page is
                    // gone by the time it is used, it is null instead of dangling.
                    auto* k = new IconKnopf(ic::folder_open, b.w("Ordner dieser Produktion zeigen", "Show this production's folder"),
                                            [pfad, k = QPointer<QWidget>(b.kontext)] { desktopZeigen(k, pfad); }, false);
                    k->setObjectName(QStringLiteral("show-ordner"));
                    z->addWidget(k);
                }
                const QString name = p.name;
                QWidget* kontext = b.kontext;
                // The name handed to the dialog is the one from the time of building. That holds
                // because a rename changes the summary text and so gives the row new handlers with
                // the new name.
                auto* umbenennen = new IconKnopf(ic::edit, b.w("Umbenennen", "Rename"), [kontext, &state, id, name] {
                    renameProductionDialog(kontext, state, id, name);
                }, false);
                umbenennen->setObjectName(QStringLiteral("show-umbenennen"));
                z->addWidget(umbenennen);
                auto* exportieren = new IoButton(ic::file_download, {}, b.w("Exportieren", "Export"), true,
                                                 [kontext, &state, id, name] { _ProdDialog::_exportKulisso(kontext, state, id, name); });
                exportieren->setObjectName(QStringLiteral("show-exportieren"));
                z->addWidget(exportieren);
                if (mehrere) {
                    // `b` is captured by copy, since the reference passed to `showListe` need not
                    // live until the click. The copy still leads to the same state and the same
                    // page.
                    auto* loeschen = new IconKnopf(ic::delete_outline, b.w("Löschen", "Delete"),
                                                   [b, id, name] { loeschenFragen(b, id, name); }, true);
                    loeschen->setObjectName(QStringLiteral("show-loeschen"));
                    z->addWidget(loeschen);
                }
                karte->spalte()->addLayout(z);
                s->addWidget(karte);
            }
            auto* knoepfe = new QWidget;
            auto* fl = new FliessLayout(knoepfe, 8, 8);
            QWidget* kontext = b.kontext;
            auto* neu = new AktionsKnopf(ic::add, b.w("Neue Show", "New show"), einstellungsAkzent(),
                                         [&state] { state.newProduction(); });
            neu->setObjectName(QStringLiteral("show-neu"));
            fl->addWidget(neu);
            auto* import = new IoButton(ic::file_upload, b.w("Show importieren", "Import show"), {}, false,
                                        [kontext, &state] { _ProdDialog::_importKulisso(kontext, state); });
            import->setObjectName(QStringLiteral("show-importieren"));
            fl->addWidget(import);
            auto* ausShow = new IoButton(ic::inbox, b.w("Aus anderer Show importieren", "Import from another show"), {},
                                         false, [kontext, &state] { _ProdDialog::_showImportFromShowDialog(kontext, state); });
            ausShow->setObjectName(QStringLiteral("show-aus-show"));
            fl->addWidget(ausShow);
            // The number is fixed when the button is built; the size of the trash is in the
            // summary text for this reason, so moving a production there or back renews the label.
            const QString n = QString::number(state.papierkorb.size());
            auto* korb = new AktionsKnopf(ic::delete_sweep,
                                          b.w("Papierkorb (", "Trash (") + n + QLatin1Char(')'), t.textLeise,
                                          [kontext, &state] { zeigePapierkorb(kontext, state); });
            korb->setObjectName(QStringLiteral("show-papierkorb"));
            fl->addWidget(korb);
            s->addWidget(knoepfe);
            auto* hinweis = new QHBoxLayout;
            hinweis->addWidget(iconLabel(ic::picture_as_pdf, t.textLeise, 14));
            auto* ht = textLabel(b.w("Cue-Sheet und Produktionsbericht als PDF: unten links in der Seitenleiste unter „Exportieren“.",
                                     "Cue sheet and production report as PDF: bottom left in the sidebar under “Export”."),
                                 12, QFont::Normal, t.textLeise);
            ht->setWordWrap(true);
            hinweis->addWidget(ht, 1);
            s->addLayout(hinweis);
        });
}

// "Produktionsordner": the switch, the root path and the writer's status.
QWidget* produktionsOrdner(const SeitenBau& b) {
    AppState& state = b.state;
    // The summary text knows two values only: progress is running or it is not. Just that change
    // needs other widgets and rebuilds the card. Path, switch, error and time are filled into the
    // existing widgets by the refresh function at the end, so a selected path or a focused button
    // is not lost to each write.
    return b.teil([&state] { return state.ordnerFortschritt ? QStringLiteral("fortschritt") : QString(); },
                  [b, &state](EinstellungsTeil& teil, QVBoxLayout* s) {
        const Theme& t = AppTheme::aktuell();
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(QStringLiteral("produktionsordner-karte"));
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(iconLabel(ic::folder, einstellungsAkzent(), 20));
        kopf->addWidget(textLabel(b.w("Produktionen als Ordner speichern", "Save productions as folders"), 14, QFont::DemiBold), 1);
        auto* schalter = new Schalter;
        schalter->setObjectName(QStringLiteral("produktionsordner-an"));
        // Carries the user's choice into the state. The opposite way, from the state to the
        // switch, is the call of `zeigen` in the refresh function; the switch gets no start value
        // here.
        QObject::connect(schalter, &QAbstractButton::toggled, schalter,
                         [&state](bool an) { AppStatePapierkorb::setProduktionsOrdnerAn(state, an); });
        kopf->addWidget(schalter);
        karte->spalte()->addLayout(kopf);
        auto* text = textLabel(b.w("Jede Produktion hat hier ihren eigenen Ordner mit ihrer Datei und allen Medien, aufgebaut wie im Server-Ordner. Kulisso schreibt jede Änderung hinein. Zum Sichern, Weitergeben oder Umziehen genügt der Ordner.",
                                   "Every production has its own folder here with its file and all media, laid out like in the server folder. Kulisso writes every change into it. To back up, share or move a show, take its folder."),
                               12, QFont::Normal, t.textLeise);
        text->setWordWrap(true);
        karte->spalte()->addWidget(text);
        // Created empty; the text and its colour come from the refresh function.
        auto* pfad = new QLabel;
        pfad->setObjectName(QStringLiteral("produktionsordner-pfad"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(11);
        pfad->setFont(mono);
        pfad->setWordWrap(true);
        // Caps a wrapped path at two lines with two pixels to spare: a line spacing of 14 gives
        // 30. Without the cap a deep folder would push the buttons down.
        pfad->setMaximumHeight(QFontMetrics(mono).lineSpacing() * 2 + 2);
        pfad->setTextInteractionFlags(Qt::TextSelectableByMouse);
        karte->spalte()->addWidget(pfad);
        // One of these two pointers is set per build and the other stays null. The refresh
        // function tells by them which form of the card it has in front of it.
        OrdnerFortschrittInhalt* fortschritt = nullptr;
        QLabel* status = nullptr;
        if (state.ordnerFortschritt) {
            fortschritt = new OrdnerFortschrittInhalt;
            fortschritt->setObjectName(QStringLiteral("produktionsordner-fortschritt"));
            karte->spalte()->addWidget(fortschritt);
        } else {
            status = textLabel({}, 12);
            status->setObjectName(QStringLiteral("produktionsordner-status"));
            status->setWordWrap(true);
            karte->spalte()->addWidget(status);
        }
        auto* knoepfe = new QWidget;
        auto* fl = new FliessLayout(knoepfe, 8, 8);
        auto* zeigen = new AktionsKnopf(ic::folder_open, b.w("Ordner zeigen", "Show folder"), einstellungsAkzent(), [&state, k = QPointer<QWidget>(b.kontext)] {
            // Read at the click and not at building, because a newly chosen folder changes the
            // path without rebuilding the card. With no path yet the button does nothing.
            const QString basis = state._prodOrdnerBasis;
            if (basis.isEmpty()) return;
            // Creating a folder on a slow or network drive must not hold up the window.
            auto* w = new QFutureWatcher<bool>;
            // Connected before `setFuture`, so that a very quick worker cannot finish unnoticed.
            // The watcher has no parent and removes itself here. It is also the receiver, which
            // brings the handler to the thread the watcher lives in.
            QObject::connect(w, &QFutureWatcherBase::finished, w, [w, basis, k] {
                // `mkpath` returns true for a folder that already exists, so the usual case opens
                // it just the same. If it cannot be created, nothing is opened.
                if (w->result()) desktopOeffnen(k, basis);
                w->deleteLater();
            });
            w->setFuture(QtConcurrent::run([basis] { return QDir().mkpath(basis); }));
        });
        zeigen->setObjectName(QStringLiteral("produktionsordner-zeigen"));
        fl->addWidget(zeigen);
        QWidget* kontext = b.kontext;
        auto* waehlen = new AktionsKnopf(ic::folder, b.w("Anderen Ordner wählen", "Choose another folder"), t.textLeise,
                                         [b, kontext, &state] {
            // Leaving the chooser without a folder gives an empty optional and the setting stays
            // as it was.
            if (const std::optional<QString> p = ordnerWaehlen(kontext, b.w("Produktionsordner wählen", "Choose the production folder")))
                AppStatePapierkorb::setProduktionsOrdner(state, *p);
        });
        waehlen->setObjectName(QStringLiteral("produktionsordner-waehlen"));
        fl->addWidget(waehlen);
        karte->spalte()->addWidget(knoepfe);
        karte->spalte()->addWidget(textLabel(b.w("Neue Ordner entstehen dort, die bisherigen bleiben, wo sie sind.",
                                                 "New folders are created there, the existing ones stay where they are."),
                                             11, QFont::Normal, t.textLeise));
        s->addWidget(karte);
        // Brings the card in line with the state without building it again. It holds plain
        // pointers to the widgets of this very build, so it has to be registered by each build
        // anew and must not be handed on to a later one.
        teil.beimAuffrischen([b, &state, schalter, pfad, fortschritt, status] {
            // Fetched again on purpose, although the builder has a `t` too: the refresh runs
            // later, and the colours should be those of the theme in force then.
            const Theme& t = AppTheme::aktuell();
            schalter->zeigen(state._prodOrdnerAn);
            pfad->setText(state._prodOrdnerBasis);
            QPalette pal = pfad->palette();
            // With the switch off the path stays readable but greyed, as a sign that it is not in
            // use at the moment.
            pal.setColor(QPalette::WindowText, state._prodOrdnerAn ? t.text : t.textLeise);
            pfad->setPalette(pal);
            // Both tests are needed. The progress may already have ended in the state while the
            // card built for it is still there, and reading the empty optional would be undefined.
            if (fortschritt && state.ordnerFortschritt) fortschritt->zeigen(state, *state.ordnerFortschritt);
            // In the progress form there is no status line, so the rest of the function has
            // nothing to fill.
            if (!status) return;
            QString text;
            QColor farbe = t.textLeise;
            // The order is a ranking: an error hides a write in progress, and that hides the time
            // of the last one. With an error set and a last write five minutes ago, the line shows
            // the error in red and not "5 min ago".
            if (state.ordnerFehler) {
                text = b.w("Konnte nicht in den Ordner schreiben: ", "Could not write to the folder: ") + *state.ordnerFehler;
                farbe = einstellungsRot();
            } else if (state.ordnerSchreibtGerade) {
                text = b.w("Wird geschrieben…", "Writing…");
            } else if (state.ordnerZuletzt) {
                // The span is worked out at this moment and then stands still; "just now" grows
                // older only with the next refresh.
                text = b.w("Zuletzt geschrieben ", "Last written ") + relTime(b.englisch(), *state.ordnerZuletzt);
            }
            status->setText(text);
            // With no error, no write and no earlier time the line is hidden, since an empty label
            // would still take up a row in the card.
            status->setVisible(!text.isEmpty());
            QPalette sp = status->palette();
            sp.setColor(QPalette::WindowText, farbe);
            status->setPalette(sp);
        });
    });
}

// The backup card and the move card.
QWidget* sicherung(const SeitenBau& b) {
    AppState& state = b.state;
    // Only whether an extra folder is set matters here, because the remove button exists in just
    // one of the two cases. Changing from one folder to another keeps the card and merely
    // refreshes the path.
    return b.teil([&state] { return state.backupFolder.isEmpty() ? QStringLiteral("ohne") : QStringLiteral("mit"); },
                  [b, &state](EinstellungsTeil& teil, QVBoxLayout* s) {
        const Theme& t = AppTheme::aktuell();
        QWidget* kontext = b.kontext;
        auto* karte = new EinstellungsKarte;
        karte->setObjectName(QStringLiteral("sicherung-karte"));
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(iconLabel(ic::history, einstellungsAkzent(), 20), 0, Qt::AlignTop);
        auto* titel = new QVBoxLayout;
        titel->setSpacing(2);
        titel->addWidget(textLabel(b.w("Automatische Sicherung", "Automatic backup"), 14, QFont::DemiBold));
        // Stands in until the worker has answered for the first time, and the same words return
        // when it finds no backup. Whoever changes them has to change the text in the worker's
        // answer as well.
        auto* status = textLabel(b.w("Wird bei jedem Start angelegt (letzte 5 werden behalten)",
                                     "Created at every start (the last 5 are kept)"),
                                 12, QFont::Normal, t.textLeise);
        status->setObjectName(QStringLiteral("sicherung-status"));
        titel->addWidget(status);
        // A backup that failed, or reached only the data folder: said in place of the badge.
        auto* fehlerZeile = textLabel(QString(), 12, QFont::Medium, einstellungsRot());
        fehlerZeile->setObjectName(QStringLiteral("sicherung-fehler"));
        fehlerZeile->setWordWrap(true);
        fehlerZeile->hide();
        titel->addWidget(fehlerZeile);
        kopf->addLayout(titel, 1);
        auto* badge = textLabel(b.w("Gesichert", "Backed up"), 11, QFont::DemiBold, einstellungsGruen());
        badge->setObjectName(QStringLiteral("sicherung-badge"));
        badge->setStyleSheet(QStringLiteral("QLabel{background:rgba(%1,%2,%3,30);border-radius:6px;padding:2px 8px;}")
                                 .arg(einstellungsGruen().red())
                                 .arg(einstellungsGruen().green())
                                 .arg(einstellungsGruen().blue()));
        // Hidden until the list of backups is in: before that there is no ground for saying that
        // anything is backed up.
        badge->hide();
        kopf->addWidget(badge, 0, Qt::AlignTop);
        karte->spalte()->addLayout(kopf);
        for (const QString& text :
             {b.w("Rotierende Sicherungen (letzte 5) im App-Ordner, beim Start und im Intervall. Optional zusätzlich in einen eigenen Ordner (z. B. Nextcloud/Dropbox).",
                  "Rotating backups (last 5) in the app folder, on launch and at an interval. Optionally also to your own folder (e.g. Nextcloud/Dropbox)."),
              b.w("Alles wird sofort gespeichert und bleibt auf diesem Rechner, auch ohne Internet.",
                  "Everything is saved immediately and stays on this computer, no internet needed.")}) {
            auto* l = textLabel(text, 12, QFont::Normal, t.textLeise);
            l->setWordWrap(true);
            karte->spalte()->addWidget(l);
        }
        auto* intervall = new QHBoxLayout;
        intervall->addWidget(textLabel(b.w("Intervall", "Interval"), 13, QFont::Medium));
        intervall->addStretch(1);
        // The keys are the minutes as plain decimal text, and both directions depend on it: the
        // choice is read with `toLongLong`, the refresh looks it up with `QString::number`. A key
        // that is no number would be read as 0 and so switch the interval off.
        auto* auswahl = new EinstellungsAuswahl(
            {{QStringLiteral("0"), b.w("aus (nur beim Start)", "off (launch only)")},
             {QStringLiteral("5"), b.w("alle 5 Min.", "every 5 min")},
             {QStringLiteral("15"), b.w("alle 15 Min.", "every 15 min")},
             {QStringLiteral("30"), b.w("alle 30 Min.", "every 30 min")},
             {QStringLiteral("60"), b.w("stündlich", "hourly")}},
            [&state](const QString& v) { state.setAutoBackupMinutes(v.toLongLong()); });
        auswahl->setObjectName(QStringLiteral("sicherung-intervall"));
        intervall->addWidget(auswahl);
        karte->spalte()->addLayout(intervall);

        auto* ordnerZeile = new QHBoxLayout;
        auto* ordner = new QLabel;
        ordner->setObjectName(QStringLiteral("sicherung-ordner"));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(11);
        ordner->setFont(mono);
        ordner->setMinimumWidth(40);
        // With `Ignored` the label's own text width no longer counts, so a long path cannot widen
        // the card or press the buttons out of it. The label takes the space that is left, but not
        // less than the 40 pixels above.
        ordner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        ordnerZeile->addWidget(ordner, 1);
        auto* waehlen = new AktionsKnopf(ic::folder_open, b.w("Ordner wählen", "Choose folder"), einstellungsAkzent(), [b, kontext, &state] {
            if (const std::optional<QString> p = ordnerWaehlen(kontext, b.w("Ordner für Sicherungen", "Folder for backups")))
                state.setBackupFolder(*p);
        });
        waehlen->setObjectName(QStringLiteral("sicherung-ordner-waehlen"));
        ordnerZeile->addWidget(waehlen);
        // Must test the same thing as the summary text of this part, or the button would not come
        // and go with the folder.
        if (!state.backupFolder.isEmpty()) {
            auto* entfernen = new AktionsKnopf(ic::close, b.w("Entfernen", "Remove"), einstellungsRot(),
                                               [&state] { state.setBackupFolder(QString()); });
            entfernen->setObjectName(QStringLiteral("sicherung-ordner-entfernen"));
            ordnerZeile->addWidget(entfernen);
        }
        karte->spalte()->addLayout(ordnerZeile);

        auto* knoepfe = new QWidget;
        auto* fl = new FliessLayout(knoepfe, 8, 8);
        // The backup may end after this part has been rebuilt or closed, so its answer goes
        // through a guarded pointer and not through the reference `teil`.
        QPointer<EinstellungsTeil> tp(&teil);
        auto* jetzt = new AktionsKnopf(ic::backup, b.w("Jetzt sichern", "Back up now"), einstellungsGruen(), [b, kontext, &state, tp] {
            // The copy runs off the GUI thread; a failed backup is told as such, the
            // crash log has it too.
            QPointer<QWidget> k(kontext);
            // The callback gets an empty optional for success and a text for a failure. It
            // captures guarded pointers for page and part, both of which may be gone when it is
            // called.
            state._backupImHintergrund([b, k, tp](const std::optional<QString>& fehler) {
                if (!k) return;
                if (fehler)
                    einstellungsMeldung(k, b.w("Sichern fehlgeschlagen: ", "Backup failed: ") + *fehler, 5000,
                                        einstellungsRot(), QStringLiteral("sicherung-fehlgeschlagen"));
                else
                    einstellungsMeldung(k, b.w("Backup erstellt", "Backup created"), 2000, einstellungsGruen(),
                                        QStringLiteral("sicherung-erstellt"));
                // Refreshed after a failure as well as after a success: the first brings up the
                // red error line and drops the badge, the second reads the list again with the new
                // backup in it.
                if (tp) tp->auffrischen();
            });
        });
        jetzt->setObjectName(QStringLiteral("sicherung-jetzt"));
        fl->addWidget(jetzt);
        auto* wiederherstellen = new IoButton(ic::restore, b.w("Backup wiederherstellen", "Restore backup"), {}, false, [kontext, &state] {
            // The dialog deals with the backups of the current production, so without one the
            // click has no effect.
            if (state.currentProduction()) zeigeSicherungDerShow(kontext, state);
        });
        wiederherstellen->setObjectName(QStringLiteral("sicherung-wiederherstellen"));
        fl->addWidget(wiederherstellen);
        karte->spalte()->addWidget(knoepfe);
        s->addWidget(karte);
        s->addSpacing(8);
        s->addWidget(umzugKarte(b));

        // The list of backups is read by a worker; the newest answer wins.
        auto lauf = std::make_shared<int>(0);
        const bool englisch = b.englisch();
        teil.beimAuffrischen([&state, b, auswahl, ordner, status, badge, fehlerZeile, lauf, englisch] {
            const Theme& t = AppTheme::aktuell();
            // Kept as a plain value and handed to the answer below, so error line and badge of one
            // refresh rest on the same finding even if the state changes while the worker reads.
            const bool fehlgeschlagen = state.backupFehler.has_value();
            fehlerZeile->setText(fehlgeschlagen ? b.w("Letzte Sicherung fehlgeschlagen: ", "Last backup failed: ") + *state.backupFehler
                                                : QString());
            fehlerZeile->setVisible(fehlgeschlagen);
            auswahl->zeigen(QString::number(state.autoBackupMinutes));
            if (state.backupFolder.isEmpty()) {
                ordner->setText(b.w("Kein zusätzlicher Ordner", "No extra folder"));
                ordner->setToolTip({});
                QPalette p = ordner->palette();
                p.setColor(QPalette::WindowText, t.textLeise);
                ordner->setPalette(p);
            } else {
                // The middle is left out, so drive and last folder stay visible; the tooltip has
                // the full path. The lower bound of 120 helps while the label has no proper width
                // yet: at 40 pixels hardly more than the dots would remain. The shortening is done
                // at a refresh, not when the window is resized.
                ordner->setText(ordner->fontMetrics().elidedText(state.backupFolder, Qt::ElideMiddle,
                                                                 std::max(120, ordner->width())));
                ordner->setToolTip(state.backupFolder);
                // An empty palette drops the grey that an earlier refresh may have set for "no
                // extra folder", and the label takes its colours from its surroundings again.
                ordner->setPalette(QPalette());
            }
            const int nummer = ++*lauf;
            // The worker gets its own copy of the path and calls a static function with it, so it
            // does not touch the state object from another thread.
            const QString support = state.supportDir;
            // Owned by the status label, which is the receiver of the signal too. If the card is
            // rebuilt while the worker reads, both watcher and connection go with the label, and
            // the plain pointers in the handler are not used any more. The worker itself runs to
            // its end unheard.
            auto* w = new QFutureWatcher<QList<BackupEintrag>>(status);
            QObject::connect(w, &QFutureWatcherBase::finished, status, [w, nummer, lauf, status, badge, englisch, fehlgeschlagen] {
                // Comes before the test for an outdated answer, so dropped ones are cleaned up as
                // well. The deletion waits for the event loop, which is why `result` can still be
                // read below.
                w->deleteLater();
                if (nummer != *lauf) return;
                const QList<BackupEintrag> liste = w->result();
                // An empty list has no first entry to read the time from, so it has to be handled
                // before `first` is called.
                if (liste.isEmpty()) {
                    status->setText(englisch ? QStringLiteral("Created at every start (the last 5 are kept)")
                                             : QStringLiteral("Wird bei jedem Start angelegt (letzte 5 werden behalten)"));
                    badge->hide();
                    return;
                }
                // The first entry is taken as the most recent backup, so this depends on
                // `listBackupsIn` putting that one in front. With three entries, the first two
                // hours old, the line reads "Last backed up 2 h ago · 3 states available".
                const QString wann = relTime(englisch, liste.first().time);
                const QString n = QString::number(liste.size());
                const bool einer = liste.size() == 1;
                status->setText(englisch ? QStringLiteral("Last backed up ") + wann + QStringLiteral(" · ") + n +
                                               (einer ? QStringLiteral(" state available") : QStringLiteral(" states available"))
                                         : QStringLiteral("Zuletzt gesichert ") + wann + QStringLiteral(" · ") + n +
                                               (einer ? QStringLiteral(" Stand vorhanden") : QStringLiteral(" Stände vorhanden")));
                // Older backups may well exist although the last attempt failed. The line then
                // still gives their time and number, but the badge stays away in favour of the
                // error line.
                badge->setVisible(!fehlgeschlagen);
            });
            w->setFuture(QtConcurrent::run([support] { return AppState::listBackupsIn(support); }));
        });
    });
}

}  // namespace

// Asks for the target first and then hands the packing to the state, so the function returns long
// before the file is complete. The outcome is told by a message from the watcher's handler.
void umzugExport(const SeitenBau& b) {
    // Year, month and day in this order make several of these files sort by age in a folder.
    const QString vorschlag = b.w("Kulisso-Umzug_", "Kulisso-move_") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                              QStringLiteral(".zip");
    const std::optional<QString> pfad = speicherOrtWaehlen(b.kontext, b.w("Umzugsdatei sichern", "Save transfer file"),
                                                           QStringLiteral(".zip"), vorschlag, {}, {QStringLiteral("zip")});
    if (!pfad) return;
    // Packing can take longer than the page lives, so the handler tests this pointer before it
    // shows a message.
    QPointer<QWidget> kontext(b.kontext);
    const QString ziel = *pfad;
    // Has no parent on purpose: it belongs to the packing and not to the page, and deletes itself
    // when the result is in, whether or not anyone can still be told.
    auto* w = new QFutureWatcher<UmzugExport>;
    QObject::connect(w, &QFutureWatcherBase::finished, w, [w, kontext, ziel, b] {
        w->deleteLater();
        // With the page closed the packing has ended all the same; only the message is left out.
        if (!kontext) return;
        const UmzugExport r = w->result();
        if (r.fehler) {
            einstellungsMeldung(kontext, *r.fehler, 5000, einstellungsRot(), QStringLiteral("umzug-export"));
            return;
        }
        QString text = QStringLiteral("Umzugsdatei gesichert: ") + kurzName(ziel);
        // Media the productions name that are not on this computer are not in the file:
        // said, so nobody relies on them on the other one.
        if (!r.fehlend.isEmpty()) {
            QStringList namen;
            // Three names at most, then dots for the remainder: five missing files give three
            // names and "…", exactly three give the names alone. That keeps the message short when
            // many are missing.
            for (const QString& f : r.fehlend.mid(0, 3)) namen << kurzName(f);
            if (r.fehlend.size() > 3) namen << QStringLiteral("…");
            text += b.w(" – nicht gefunden und nicht darin: ", " – not found and not included: ") + namen.join(QStringLiteral(", "));
        }
        // A file with gaps is reported in red and for ten seconds instead of five, since the names
        // in it have to be read and not just the fact that it was saved.
        einstellungsMeldung(kontext, text, r.fehlend.isEmpty() ? 5000 : 10000,
                            r.fehlend.isEmpty() ? einstellungsGruen() : einstellungsRot(), QStringLiteral("umzug-export"));
    });
    w->setFuture(b.state.exportUmzugZipStarten(ziel));
}

// Question, choice of file, import, report, in this order. Up to the call of
// `importUmzugZipStarten` nothing has been changed, so leaving the question or the file chooser
// ends it without a trace.
void umzugImport(const SeitenBau& b) {
    const QString text = b.w("Alle Produktionen und Einstellungen dieses Rechners werden durch den Inhalt der Umzugsdatei ERSETZT, ihre Medien in den Datenordner übernommen. Der bisherige Stand wird vorher automatisch gesichert.\n\nDie übernommenen Daten sind gleich danach aktiv, ohne Neustart.",
                             "All productions and settings on this computer will be REPLACED by the contents of the move file, and its media copied into the data folder. The current state is backed up automatically beforehand.\n\nThe restored data are active right afterwards, without a restart.");
    if (!einstellungsFrage(b.kontext, b.w("Umzug einspielen?", "Restore the move?"), text, b.w("Abbrechen", "Cancel"),
                           b.w("Einspielen", "Import"), QColor(0xFFC0392B), ic::swap_horiz, QStringLiteral("umzug-frage")))
        return;
    const std::optional<QString> pfad = dateiZumOeffnenWaehlen(b.kontext, b.w("Umzug einspielen", "Restore a move"),
                                                               {QStringLiteral("zip")});
    if (!pfad) return;
    QPointer<QWidget> kontext(b.kontext);
    // The file work runs on workers; till it ends the state has no box, so a notice
    // without buttons keeps the window from edits.
    auto* laeuftText = textLabel(b.w("Die Umzugsdatei wird geprüft und eingespielt …", "Checking and restoring the move file …"), 13);
    laeuftText->setWordWrap(true);
    auto* laeuft = new AppDialog(kontext, b.w("Umzug einspielen", "Restore a move"), {}, ic::swap_horiz, einstellungsAkzent(),
                                 laeuftText, {});
    laeuft->setObjectName(QStringLiteral("umzug-laeuft"));
    laeuft->setAttribute(Qt::WA_DeleteOnClose);
    // Shared by the notice and the import's callback, because this function has returned long
    // before the import ends. While it is false the notice refuses to be closed; the callback
    // turns it to true first and then closes the notice.
    auto erlaubt = std::make_shared<bool>(false);
    laeuft->setSchliessenErlaubt([erlaubt] { return *erlaubt; });
    // `open` and not `exec`: it shows the notice over the window and returns at once, so that the
    // import can be started in the lines that follow.
    laeuft->open();
    // The notice deletes itself on closing and also goes down with its parent, so the callback
    // needs a pointer that becomes null in that case.
    QPointer<AppDialog> laeuftZeiger(laeuft);
    // Called once the import is over, with a text if it failed. The notice is taken away before
    // either outcome is told, otherwise it would lie over the window together with the next
    // message.
    b.state.importUmzugZipStarten(*pfad, [b, kontext, laeuftZeiger, erlaubt](const std::optional<QString>& fehler) {
        *erlaubt = true;
        if (laeuftZeiger) laeuftZeiger->accept();
        if (fehler) {
            if (kontext) einstellungsMeldung(kontext, *fehler, 5000, einstellungsRot(), QStringLiteral("umzug-import"));
            return;
        }
        // With the page closed or hidden it ends here, and neither the look at the shared links
        // nor the closing dialog follows.
        if (!kontext || !kontext->isVisible()) return;
        // Productions that arrive linked to a shared file are told with their file: the
        // path is the other computer's, and the sync of each runs from now on.
        AppStateGeteilt::verknuepfungenPruefen(b.state, [b, kontext](const QList<GeteilteVerknuepfung>& links) {
            // Tested a second time because the links are handed over through a callback as well,
            // and the page may have been left in between.
            if (!kontext || !kontext->isVisible()) return;
            auto* inhalt = new QWidget;
            auto* spalte = new QVBoxLayout(inhalt);
            spalte->setContentsMargins(0, 0, 0, 0);
            QString erfolg = b.w("Die Daten der Umzugsdatei sind geladen und jetzt aktiv. Der bisherige Stand liegt als Sicherung vor.",
                                 "The data of the move file are loaded and active now. The previous state is kept as a backup.");
            // Where the folders of the replaced productions went.
            if (b.state.umzugOrdnerHinweis) erfolg += QLatin1Char(' ') + *b.state.umzugOrdnerHinweis;
            auto* text = textLabel(erfolg, 13);
            text->setWordWrap(true);
            spalte->addWidget(text);
            if (!links.isEmpty()) {
                // Added only if there are links; `sharedAutoSync` goes into the text so that it
                // can fit the setting that came with the import.
                auto* verknuepft = textLabel(AppStateGeteilt::verknuepfungenText(links, b.state.sharedAutoSync), 13);
                verknuepft->setObjectName(QStringLiteral("umzug-verknuepfungen"));
                verknuepft->setWordWrap(true);
                // The text is put together from data of the imported productions. A QLabel left to
                // decide for itself could take angle brackets in it for markup and show something
                // else than what is there.
                verknuepft->setTextFormat(Qt::PlainText);
                spalte->addWidget(verknuepft);
            }
            auto* ok = new QPushButton(b.w("Verstanden", "Got it"));
            ok->setObjectName(QStringLiteral("umzug-verstanden"));
            auto* dialog = new AppDialog(kontext, b.w("Umzug eingespielt", "Move restored"), {}, ic::check_circle,
                                         einstellungsGruen(), inhalt, {ok});
            dialog->setObjectName(QStringLiteral("umzug-eingespielt"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            // Only its button closes it.
            dialog->setSchliessenErlaubt([] { return false; });
            QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
            // Does not wait for the answer; the dialog cleans up after itself when it is closed,
            // and nothing after this line depends on it.
            dialog->open();
        });
    });
}

// Builds the card with the two buttons for export and import. Nothing in it depends on the state,
// so it registers no refresh and stays as built. It comes back without a parent; the caller has to
// put it into a layout, which then takes it over.
QWidget* umzugKarte(const SeitenBau& b) {
    const Theme& t = AppTheme::aktuell();
    auto* karte = new EinstellungsKarte;
    karte->setObjectName(QStringLiteral("umzug-karte"));
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(iconLabel(ic::swap_horiz, einstellungsAkzent(), 20), 0, Qt::AlignTop);
    auto* spalte = new QVBoxLayout;
    spalte->addWidget(textLabel(b.w("Umzug auf einen anderen Rechner", "Moving to another computer"), 14, QFont::DemiBold));
    auto* text = textLabel(b.w("Packt ALLES in eine Datei: Produktionen, Grundbühnen, Gewerke-Seite mit Fotos, Regiebuch-PDFs, Notiz-Fotos, Modul-Dateien und die Klänge des Audio Mark.",
                               "Packs EVERYTHING into one file: productions, stage layouts, department pages with photos, prompt-book PDFs, note photos, module files and the Audio Mark sounds."),
                           12, QFont::Normal, t.textLeise);
    text->setWordWrap(true);
    spalte->addWidget(text);
    kopf->addLayout(spalte, 1);
    karte->spalte()->addLayout(kopf);
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(10);
    // The copy of `b` lives as long as the button. A reference would point to the caller's
    // argument, which may be gone at the click.
    auto* exp = new PillButton(ic::file_download, b.w("Alles sichern (ZIP)", "Back everything up (ZIP)"), [b] { umzugExport(b); });
    exp->setObjectName(QStringLiteral("umzug-export"));
    auto* imp = new PillButton(ic::file_upload, b.w("Umzug einspielen", "Restore a move"), [b] { umzugImport(b); });
    imp->setObjectName(QStringLiteral("umzug-import"));
    reihe->addWidget(exp, 1);
    reihe->addWidget(imp, 1);
    karte->spalte()->addLayout(reihe);
    return karte;
}

// Puts the sections on the page from top to bottom in the order of the calls. The other sections
// are made anew here, while `geteilt` is handed in ready-made and may be null, in which case its
// section with the heading is left out.
void showsSeite(const SeitenBau& b, QWidget* geteilt) {
    b.abschnitt(b.w("Shows verwalten", "Manage Productions"), ic::folder, showListe(b));
    b.abschnitt(b.w("Produktionsordner", "Production folders"), ic::folder_open, produktionsOrdner(b));
    if (geteilt) {
        // A widget that was hidden before stays hidden when it is put into a new layout, so it has
        // to be shown explicitly; otherwise the heading could stand over an empty space.
        geteilt->show();
        b.abschnitt(b.w("Geteilte Produktion (Server-Ordner)", "Shared production (server folder)"), ic::hub, geteilt);
    }
    b.abschnitt(b.w("Sicherung", "Backup"), ic::backup, sicherung(b));
}

}  // namespace kulisso
