/*
 * Runs the modal dialog that copies ticked areas of another production into the running one, or
 * adds that production as its own. Its public fields hold the choice: the controls write a field
 * and ask for a rebuild on the next turn of the event loop, and aufbauen() then makes a new body
 * from the fields. A show file is read by dateiLesen() on a worker thread and comes back as a
 * production held by the dialog, which quelle() prefers to a stored one. importieren() reads the
 * same fields, closes the dialog and reports success after saving.
 */
#include "screens/produktionen/import_aus_show.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/produktionen/fortschritt.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/show_paket.h"
#include "utils/dateien/speichern.h"
#include "views/anordnung/fliess_layout.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// The label has no parent yet; the layout it is added to gives it one, so a heading goes away
// together with the body it stands in.
QLabel* kleineUeberschrift(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(12);
    l->setFont(f);
    return l;
}

// A code that is not in the table gets the same grey as "sonstige", so a new department still has
// a usable chip.
QColor chipFarbe(const QString& g) {
    static const QHash<QString, quint32> f = {{QStringLiteral("licht"), 0xFFFFC107}, {QStringLiteral("audio"), 0xFF4CAF50},
                                              {QStringLiteral("video"), 0xFF2196F3}, {QStringLiteral("technik"), 0xFF7C4DFF},
                                              {QStringLiteral("requisiten"), 0xFFFF7043}, {QStringLiteral("sonstige"), 0xFF90A4AE}};
    return QColor::fromRgba(f.value(g, 0xFF90A4AE));
}

// Takes both separators, whichever comes later: in "C:\shows/a.json" they sit at 2 and 8, so the
// result starts at 9 and is "a.json". Without a separator both searches give -1 and the text comes
// back whole.
QString letzterPfadTeil(const QString& pfad) {
    const qsizetype i = std::max(pfad.lastIndexOf(QLatin1Char('/')), pfad.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? pfad : pfad.mid(i + 1);
}

}  // namespace

QCheckBox* check(const QString& label, int count, bool value, std::function<void(bool)> onChanged, QWidget* parent) {
    // "&" would be taken as a shortcut mark ("Szenen & Cues").
    QString text = label + QStringLiteral("  ·  ") + QString::number(count);
    // replace() changes `text` itself and returns it: "Szenen & Cues  ·  4" becomes "Szenen &&
    // Cues  ·  4", which Qt draws with one "&".
    auto* c = new QCheckBox(text.replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    // With nothing to take, the box is shown unticked but the caller's field keeps its value, so
    // the tick is back as soon as a source with entries is chosen.
    c->setChecked(value && count > 0);
    c->setEnabled(count > 0);
    if (count <= 0) c->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    // Connected after setChecked(), so building the box does not report a change. The box is also
    // the context, which ends the connection with it.
    QObject::connect(c, &QCheckBox::toggled, c, [onChanged = std::move(onChanged)](bool an) {
        if (onChanged) onChanged(an);
    });
    return c;
}

_ImportFromShowDialog::_ImportFromShowDialog(QWidget* parent, AppState& state)
    : AppDialog(parent,
                AppLocalizations::of(parent).waehle(QStringLiteral("Aus anderer Show importieren"), QStringLiteral("Import from another show")),
                QString(), ic::file_download, std::nullopt, new QWidget, {}, 380),
      state_(state) {
    setObjectName(QStringLiteral("import-aus-show"));
    // The layout has to be there before aufbauen(), which puts its body into inhalt()->layout().
    auto* l = new QVBoxLayout(inhalt());
    l->setContentsMargins(0, 0, 0, 0);
    aufbauen();
}

// Returns at once with the dialog open, unlike exec(); the outcome is handled inside the dialog
// and not by the caller.
_ImportFromShowDialog* _ImportFromShowDialog::zeigen(QWidget* kontext, AppState& state) {
    auto* d = new _ImportFromShowDialog(kontext, state);
    d->setModal(true);
    d->show();
    return d;
}

// The pointer leads into `dateiProduktion` or into the state's own list, so it holds just until
// one of them changes and is fetched again for each use. The running production is refused even if
// `quelleId` names it, as after a switch while the dialog was open. An id that is no longer stored
// gives null.
const Production* _ImportFromShowDialog::quelle() const {
    if (dateiProduktion) return &*dateiProduktion;
    if (!quelleId) return nullptr;
    const Production* aktuell = state_.currentProduction();
    for (const Production& p : state_.productions)
        if (p.id == *quelleId && (!aktuell || p.id != aktuell->id)) return &p;
    return nullptr;
}

// Needs a source and something to take. `eigeneShow` is enough by itself because the whole show
// goes over and the ticks play no part; `ersetzen` is left out since it says how to import, not
// what.
bool _ImportFromShowDialog::importMoeglich() const {
    return (quelleId || dateiProduktion) && (eigeneShow || grundbuehnen || szenen || rollen || termine || kontakte || gewerkeSeite);
}

// Safe to call from a slot just through `neu`; a direct call would replace the control whose
// signal is still running. Ticks, choices and messages survive because they live in the fields and
// not in the widgets.
void _ImportFromShowDialog::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& th = AppTheme::aktuell();
    const QColor rot = AppTheme::dunkel ? QColor::fromRgba(0xFFA32D2D) : QColor::fromRgba(0xFFC62828);
    // May be null when no production is open; then all stored productions count as other ones.
    const Production* aktuell = state_.currentProduction();
    // Default source: the first other production.
    if (!dateiProduktion && !quelleId)
        for (const Production& p : state_.productions)
            if (!aktuell || p.id != aktuell->id) {
                quelleId = p.id;
                break;
            }

    // A new body each time; the old one goes later, since a signal of one of its
    // children may be what called this.
    if (koerper_) {
        // deleteLater() takes effect in the event loop, so without hide() the old body would stand
        // beside the new one until then.
        koerper_->hide();
        koerper_->deleteLater();
    }
    koerper_ = new QWidget(inhalt());
    inhalt()->layout()->addWidget(koerper_);
    auto* s = new QVBoxLayout(koerper_);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(6);
    // The zero timer lets the signal handler that asked for the rebuild finish first. With the
    // dialog as its context, a pending rebuild is dropped if the dialog goes before it runs.
    const auto neu = [this] { QTimer::singleShot(0, this, [this] { aufbauen(); }); };

    s->addWidget(kleineUeberschrift(l.waehle(QStringLiteral("Quelle"), QStringLiteral("Source"))));
    auto* liste = new QComboBox(koerper_);
    liste->setObjectName(QStringLiteral("import-quelle"));
    // The id travels as item data because two productions may share a name; both the preselection
    // and the choice below go by the id.
    for (const Production& p : state_.productions)
        if (!aktuell || p.id != aktuell->id) liste->addItem(p.name, p.id);
    // A combo box shows its placeholder at index -1. A file is not an entry of the list, so its
    // file name appears this way while the file is the source.
    liste->setPlaceholderText(dateiProduktion ? dateiName : QStringLiteral("—"));
    liste->setCurrentIndex(!dateiProduktion && quelleId ? liste->findData(*quelleId) : -1);
    // activated() comes from a choice by the user and not from setCurrentIndex(), so the
    // preselection above does not start another rebuild.
    connect(liste, &QComboBox::activated, this, [this, liste, neu](int i) {
        quelleId = liste->itemData(i).toString();
        // The file has to go, since quelle() would otherwise keep returning it in place of the
        // production just chosen.
        dateiProduktion.reset();
        neu();
    });
    s->addWidget(liste);
    auto* dateiZeile = new QHBoxLayout;
    auto* datei = new PillButton(ic::folder_open, l.waehle(QStringLiteral("Show aus Datei…"), QStringLiteral("Show from a file…")),
                                 [this] { _dateiWaehlen(); }, true, koerper_);
    datei->setObjectName(QStringLiteral("import-datei"));
    dateiZeile->addWidget(datei);
    // This is the name stored inside the show, which can differ from the file name in the list's
    // placeholder.
    if (dateiProduktion) {
        auto* n = new QLabel(QStringLiteral("„") + dateiProduktion->name + QStringLiteral("\""), koerper_);
        n->setObjectName(QStringLiteral("import-datei-name"));
        QFont f = n->font();
        f.setPointSizeF(11.5);
        n->setFont(f);
        dateiZeile->addWidget(n, 1);
    }
    dateiZeile->addStretch(1);
    s->addLayout(dateiZeile);
    if (fehler) {
        auto* f = new QLabel(*fehler, koerper_);
        f->setObjectName(QStringLiteral("import-fehler"));
        f->setWordWrap(true);
        f->setStyleSheet(QStringLiteral("color: %1;").arg(rot.name()));
        s->addWidget(f);
    }

    s->addWidget(kleineUeberschrift(l.waehle(QStringLiteral("Was übernehmen?"), QStringLiteral("What would you like to take?"))));
    // Without a source there is nothing to count, so the area boxes are left out while the heading
    // and the parts below still appear.
    if (const Production* q = quelle()) {
        const auto bereich = [&](const QString& name, const QString& de, const QString& en, int n, bool& wert) {
            // `wert` refers to a field of the dialog, not to a local, so the reference is still
            // good when the box is clicked long after aufbauen() has returned. `neu` is a local
            // and is therefore copied.
            auto* c = check(l.waehle(de, en), n, wert, [&wert, neu](bool an) {
                wert = an;
                neu();
            }, koerper_);
            c->setObjectName(name);
            s->addWidget(c);
        };
        bereich(QStringLiteral("import-grundbuehnen"), QStringLiteral("Grundbühnen"), QStringLiteral("Stage Layouts"),
                int(q->grundbuehnen.size()), grundbuehnen);
        bereich(QStringLiteral("import-szenen"), QStringLiteral("Szenen & Cues"), QStringLiteral("Scenes & cues"), int(q->scenes.size()), szenen);
        // The departments narrow down the cues, so their chips appear just while scenes are
        // ticked.
        if (szenen) {
            auto* chips = new QWidget(koerper_);
            auto* fl = new FliessLayout(chips, 6, 6);
            for (const QString& g : gewerkCodes()) {
                // Counts the cues of one department over all scenes of the source: 3 in one scene
                // and 1 in another show as " · 4".
                int n = 0;
                for (const Scene& sz : q->scenes)
                    for (const Cue& c : sz.cues)
                        if (c.gewerk == g) ++n;
                const bool an = gewerke.contains(g);
                const QColor f = chipFarbe(g);
                auto* k = new QPushButton(gewerkLabel(l, g) + QStringLiteral(" · ") + QString::number(n), chips);
                k->setObjectName(QStringLiteral("import-chip-") + g);
                k->setEnabled(n > 0);
                // The inner text gets its own %1 and %2 filled before it is put into the outer %1,
                // so the two sets of place marks do not mix.
                k->setStyleSheet(QStringLiteral("QPushButton { border-radius: 11px; padding: 2px 9px; %1 }")
                                     .arg(an ? QStringLiteral("font-weight: bold; background: %1; border: 1.5px solid %2;")
                                                   .arg(mitDeckkraft(f, 0.22).name(QColor::HexArgb), f.name())
                                             : QStringLiteral("background: %1; border: 1px solid %2;")
                                                   .arg(th.neutralFuellung.name(QColor::HexArgb), th.linie.name())));
                if (n == 0) {
                    auto* e = new QGraphicsOpacityEffect(k);
                    e->setOpacity(0.35);
                    k->setGraphicsEffect(e);
                }
                connect(k, &QPushButton::clicked, this, [this, g, neu] {
                    // remove() tells whether the code was in the set: a chosen chip is taken out,
                    // and one that was not chosen is put in.
                    if (!gewerke.remove(g)) gewerke.insert(g);
                    neu();
                });
                fl->addWidget(k);
            }
            s->addWidget(chips);
            // An empty set stands for no narrowing, the opposite of what an untouched row of chips
            // suggests, hence the hint.
            if (gewerke.isEmpty()) {
                auto* h = new QLabel(l.waehle(QStringLiteral("Nichts angetippt = alle Gewerke"), QStringLiteral("Nothing ticked = all departments")), koerper_);
                h->setStyleSheet(QStringLiteral("color: %1;").arg(th.textLeise.name()));
                s->addWidget(h);
            }
        }
        // The page has no entries to count; the fixed 1 keeps its box enabled for any source.
        bereich(QStringLiteral("import-seite"), QStringLiteral("Gewerke-Seite (Bühnenbild, Mikrofonplan, …)"),
                QStringLiteral("Departments page (scenery, mic plan, …)"), 1, gewerkeSeite);
        bereich(QStringLiteral("import-rollen"), QStringLiteral("Rollen / Besetzung"), QStringLiteral("Roles / cast"), int(q->roles.size()), rollen);
        bereich(QStringLiteral("import-termine"), QStringLiteral("Termine"), QStringLiteral("Schedule"), int(q->schedule.size()), termine);
        bereich(QStringLiteral("import-kontakte"), QStringLiteral("Kontakte"), QStringLiteral("Contacts"), int(q->contacts.size()), kontakte);
    }

    s->addWidget(kleineUeberschrift(l.waehle(QStringLiteral("Wohin?"), QStringLiteral("Where to?"))));
    const auto radio = [&](const QString& name, const QString& text, bool an, std::function<void()> wahl, bool rotText = false) {
        auto* r = new QRadioButton(text, koerper_);
        r->setObjectName(name);
        // The four radio buttons share one parent, and automatic exclusion would make them a
        // single group in which "Add" unticks "Into the running show". Without it a click on a
        // ticked button unticks it, which the rebuild puts right from the field.
        r->setAutoExclusive(false);
        r->setChecked(an);
        if (rotText) r->setStyleSheet(QStringLiteral("color: %1;").arg(rot.name()));
        // clicked() is not sent by setChecked(), so setting up the buttons leaves the fields
        // alone. `wahl` has to write its field before the rebuild reads it.
        connect(r, &QRadioButton::clicked, this, [wahl = std::move(wahl), neu] {
            wahl();
            neu();
        });
        return r;
    };
    auto* ziel = new QHBoxLayout;
    ziel->addWidget(radio(QStringLiteral("import-ziel-aktuell"), l.waehle(QStringLiteral("In die laufende Show"), QStringLiteral("Into the running show")),
                          !eigeneShow, [this] { eigeneShow = false; }));
    ziel->addWidget(radio(QStringLiteral("import-ziel-neu"), l.waehle(QStringLiteral("Als eigene Show"), QStringLiteral("As its own show")),
                          eigeneShow, [this] { eigeneShow = true; }));
    s->addLayout(ziel);
    const QString name = aktuell ? aktuell->name : QString();
    // A show of its own meets no existing entries, so the choice between adding and replacing is
    // left out; `ersetzen` keeps its value for a change back.
    if (eigeneShow) {
        auto* t = new QLabel(l.waehle(QStringLiteral("Die ganze Show wird als eigene Produktion angelegt, deine laufende Show bleibt unangetastet."),
                                      QStringLiteral("The whole show is created as its own production, your running show stays untouched.")),
                             koerper_);
        t->setWordWrap(true);
        s->addWidget(t);
    } else {
        s->addWidget(kleineUeberschrift(l.waehle(QStringLiteral("Wie übernehmen?"), QStringLiteral("How should it be applied?"))));
        auto* wie = new QHBoxLayout;
        wie->addWidget(radio(QStringLiteral("import-zusammenfuehren"), l.waehle(QStringLiteral("Hinzufügen"), QStringLiteral("Add")), !ersetzen,
                             [this] { ersetzen = false; }));
        wie->addWidget(radio(QStringLiteral("import-ersetzen"), l.waehle(QStringLiteral("Ersetzen"), QStringLiteral("Replace")), ersetzen,
                             [this] { ersetzen = true; }, true));
        s->addLayout(wie);
        // The name is joined in with + and not through arg(), so a "%1" in a show's name stays
        // plain text.
        auto* t = new QLabel(ersetzen ? l.waehle(QStringLiteral("Die angehakten Bereiche in „") + name +
                                                     QStringLiteral("“ werden GELEERT und durch die importierten ersetzt. Nicht angehakte Bereiche bleiben unberührt."),
                                                 QStringLiteral("The ticked areas in “") + name +
                                                     QStringLiteral("” are CLEARED and replaced by the imported ones. Unticked areas stay untouched."))
                                      : l.waehle(QStringLiteral("Wird in „") + name + QStringLiteral("“ hinzugefügt, vorhandene Einträge bleiben."),
                                                 QStringLiteral("Added to “") + name + QStringLiteral("”, existing entries stay.")),
                             koerper_);
        t->setObjectName(QStringLiteral("import-wie-text"));
        t->setWordWrap(true);
        t->setStyleSheet(QStringLiteral("color: %1;").arg(ersetzen ? rot.name() : th.textLeise.name()));
        s->addWidget(t);
    }

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), koerper_);
    abbrechen->setObjectName(QStringLiteral("import-abbrechen"));
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    knoepfe->addWidget(abbrechen);
    // Whether the button is enabled is settled here once per body, which is why a changed tick has
    // to lead to a rebuild.
    auto* imp = new PillButton(ic::file_download, l.waehle(QStringLiteral("Importieren"), QStringLiteral("Import")), [this] { importieren(); },
                               importMoeglich(), koerper_);
    imp->setObjectName(QStringLiteral("import-importieren"));
    // Points into the current body, so a pointer taken from importKnopf() is out of date after the
    // next rebuild.
    importKnopf_ = imp;
    knoepfe->addWidget(imp);
    s->addSpacing(6);
    s->addLayout(knoepfe);
    inhaltGeaendert();
}

void _ImportFromShowDialog::_dateiWaehlen(std::function<void()> fertig) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const std::optional<QString> pfad =
        dateiZumOeffnenWaehlen(this, l.waehle(QStringLiteral("Show aus Datei…"), QStringLiteral("Show from a file…")),
                               {QStringLiteral("kulissozip"), QStringLiteral("kulisso"), QStringLiteral("json")});
    if (!pfad) {
        // Cancelling changes neither source nor error, but `fertig` still runs so that a waiting
        // caller goes on.
        if (fertig) fertig();
        return;
    }
    dateiLesen(*pfad, std::move(fertig));
}

void _ImportFromShowDialog::dateiLesen(const QString& pfad, std::function<void()> fertig) {
    const AppLocalizations& l = AppLocalizations::of(this);
    QPointer<_ImportFromShowDialog> selbst(this);
    const bool paket = pfad.toLower().endsWith(QStringLiteral(".kulissozip"));
    // Folders and texts are fetched here on the GUI thread and copied into the task, so the worker
    // touches neither the dialog nor the state. A plain file has no media to unpack and needs no
    // folders.
    const QString medien = paket ? state_._paketMedienDir() : QString();
    const QString textbooks = paket ? AppStateTextbookOps::_textbookDir(state_) : QString();
    const QString unlesbar = l.waehle(QStringLiteral("Das ist keine lesbare Kulisso-Show."), QStringLiteral("This is not a readable Kulisso show."));
    const QString nichtLesbar = l.waehle(QStringLiteral("Datei nicht lesbar: "), QStringLiteral("File not readable: "));
    imHintergrund(this, [=]() -> std::function<void()> {
        // One of `fehlerText` and `gelesen` is set at the end. `ursache` is separate: it goes to
        // the log and not into the dialog.
        std::optional<QString> fehlerText;
        QString ursache;
        std::optional<Production> gelesen;
        try {
            QString text;
            if (paket) {
                // Already places the package's media on this computer.
                const PaketLeseErgebnis r = leseShowPaket(pfad, medien, textbooks);
                ursache = r.ursache;
                // Turned back into text so that packages and plain files pass through the same
                // parsing and the same checks below.
                if (r.fehler) fehlerText = *r.fehler;
                else text = QString::fromStdString(r.json.dump());
            } else {
                QFile f(pfad);
                // Thrown to the outer catch, which puts "File not readable: " before the system's
                // reason.
                if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
                text = QString::fromUtf8(f.readAll());
            }
            if (!fehlerText) {
                // Content that opens but is no show ends here without the system's wording: broken
                // JSON, a production that cannot be built, or valid JSON that is no object, such
                // as [1,2].
                try {
                    const Json j = Json::parse(text.toStdString());
                    if (j.is_object()) gelesen = Production::fromJson(j);
                } catch (const std::exception&) {
                }
                if (!gelesen) fehlerText = unlesbar;
            }
        } catch (const std::exception& e) {
            fehlerText = nichtLesbar + QString::fromUtf8(e.what());
        }
        return [=] {
            // Logged before `selbst` is looked at, so the cause is kept even when the dialog was
            // closed during the reading.
            if (!ursache.isEmpty()) CrashLog::record(ursache, std::nullopt, QStringLiteral("show-paket-import"));
            if (selbst) {
                if (gelesen) {
                    selbst->dateiProduktion = gelesen;
                    selbst->dateiName = letzterPfadTeil(pfad);
                    selbst->fehler.reset();
                    // File and stored production exclude each other; this is the counterpart of
                    // the reset in the list's handler.
                    selbst->quelleId.reset();
                } else {
                    // A file loaded before stays.
                    selbst->fehler = fehlerText;
                }
                selbst->aufbauen();
            }
            if (fertig) fertig();
        };
    });
}

void _ImportFromShowDialog::importieren() {
    // The method is public and can be called without the button, so the button's condition is
    // tested again.
    if (!importMoeglich()) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    // Made while the dialog is open and copied into the callbacks, because the messages appear
    // after accept().
    const Meldung meldung(this);
    AppState& s = state_;
    // Comes before the view-only check below, since adding a production leaves the running one as
    // it is.
    if (eigeneShow) {
        const Production* q = quelle();
        // The source is turned into text while its pointer is good; nothing after accept() depends
        // on the dialog's copy. A source that has vanished gives empty text and ends in the
        // failure message.
        const QString text = q ? QString::fromStdString(q->toJson().dump()) : QString();
        const QString ok = l.waehle(QStringLiteral("Produktion importiert"), QStringLiteral("Production imported"));
        const QString nein = l.waehle(QStringLiteral("Import fehlgeschlagen, ungültige Datei"), QStringLiteral("Import failed, invalid file"));
        const QString nichtGespeichert = nichtGespeichertText(l);
        accept();
        if (text.isEmpty() || !s.importProductionJson(text)) {
            meldung.zeigen(nein);
            return;
        }
        // Success only once the production is in the store.
        s.nachDemSpeichern([meldung, ok, nichtGespeichert](bool gespeichert) {
            if (gespeichert)
                meldung.zeigen(ok);
            else
                meldung.zeigen(nichtGespeichert, HinweisHost::kStandardDauerMs * 2, hinweisRot());
        });
        return;
    }
    // Refused because the running show is view-only: say so instead of closing silently.
    if (s.sharedEditLocked()) {
        accept();
        s._nurAnsehenMelden();
        return;
    }
    // A set has no fixed order, so the list is built along gewerkCodes(). No chosen chip gives an
    // empty list.
    QStringList g;
    for (const QString& code : gewerkCodes())
        if (gewerke.contains(code)) g << code;
    // With a file as source the id is empty and the pointer names the production; with a stored
    // one it is the other way round. The flags are plain bools in another order than the fields,
    // so two swapped ones would still compile. The call precedes accept() because the pointer
    // leads into this dialog.
    const QString zusammenfassung = s.importFromProduction(quelleId.value_or(QString()), kontakte, ersetzen, g, gewerkeSeite, grundbuehnen,
                                                           dateiProduktion ? &*dateiProduktion : nullptr, rollen, szenen, termine);
    const QString importiert = l.waehle(QStringLiteral("Importiert: "), QStringLiteral("Imported: "));
    accept();
    // An empty summary closes the dialog without a message from here.
    if (zusammenfassung.isEmpty()) return;
    const QString nichtGespeichert = nichtGespeichertText(l);
    s.nachDemSpeichern([meldung, importiert, zusammenfassung, nichtGespeichert](bool gespeichert) {
        if (gespeichert)
            meldung.zeigen(importiert + zusammenfassung, 3000);
        else
            meldung.zeigen(nichtGespeichert, HinweisHost::kStandardDauerMs * 2, hinweisRot());
    });
}

}  // namespace kulisso
