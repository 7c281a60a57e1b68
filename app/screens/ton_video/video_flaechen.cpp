/*
 * Draws the video running order as a table with a row per entry and a column per output, and
 * offers a menu on each cell. aufbauen computes the order with videoAblauf and builds the widgets
 * from it, so the table holds no data of its own that could be edited. A tap leads to menueFuer,
 * which computes the order again and finds row and output by their ids. The menu entries write to
 * AppState, some after asking for a title, and the change signal then brings about the next
 * rebuild. Callbacks carry ids and not pointers, because the computed order is gone by the time
 * they run.
 */
#include "screens/ton_video/video_flaechen.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "screens/ton_video/ton_video_offen.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/dateien/laenge.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/dialoge/app_dialog.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/gewerk_stil.h"
#include "views/stil/gewerk_farbe.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

constexpr int kLuecke = 6;
// Fixed widths of the three leading columns. Head and rows both use them, and the output columns
// share the space that is left.
constexpr int kCue = 58, kSzene = 130, kZeit = 48;

QColor warnFarbe() { return gewerkFarbe(0xFFEF6C00, 0xFFBA7517); }

// Cuts a scene title at its first colon, so "Act 1: The garden" becomes "Act 1". A title without a
// colon stays whole apart from the trimming.
QString kurzerTitel(const Scene& s) { return s.title.section(QLatin1Char(':'), 0, 0).trimmed(); }

// Writes milliseconds as minutes and two-digit seconds: 125000 gives 2 minutes and 125 % 60 = 5
// seconds, so "2:05". Fractions of a second are cut off, and hours are not split off: 3725000
// gives "62:05". An unknown time gives an empty text.
QString zeitText(std::optional<int64_t> ms) {
    if (!ms) return {};
    const int64_t min = *ms / 60000;
    const int64_t sek = (*ms / 1000) % 60;
    return QString::number(min) + QLatin1Char(':') + QStringLiteral("%1").arg(sek, 2, 10, QLatin1Char('0'));
}

// The surface names the output in menus and dialog titles. When it is blank the device steps in.
QString flaechenName(const VideoOutput& a) {
    const QString f = a.surface.trimmed();
    return f.isEmpty() ? a.device.trimmed() : f;
}

// The label lets mouse events through, so that a hover or tap on the text reaches the cell around
// it. A label that needs its own tooltip must switch this off again.
QLabel* textLabel(const QString& text, const QFont& f, const QColor& farbe, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, farbe);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// One cell: a box when the output changes here, else the carried picture in grey.
class AblaufZelle : public Hoverable {
public:
    // Fills the cell once from the field it is given. There is no update: a changed field gets a
    // new cell at the next rebuild. zellId is the row id and the output id joined by a hyphen,
    // which keeps the object names of the cells apart.
    AblaufZelle(const AblaufFeld& f, const QColor& farbe, const QString& zellId, QWidget* parent)
        : Hoverable(parent), f_(f), farbe_(farbe) {
        setObjectName(QStringLiteral("ablauf-feld-") + zellId);
        setZeiger(Qt::PointingHandCursor);
        const AppLocalizations& l = AppLocalizations::of(parent);
        const Theme& t = AppTheme::aktuell();
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(8, 5, 8, 5);
        v->setSpacing(2);
        // The picture or the black starts in this row, so it is written in bold, with the reason
        // and the length beneath it.
        if (f_.neu) {
            const QString text = f_.schwarz ? l.waehle(QStringLiteral("schwarz"), QStringLiteral("black")) : f_.text;
            // An edit icon in front marks an entry made by hand.
            auto* haupt = new GekuerzterText((f_.vonHand ? iconText(ic::edit) + QLatin1Char(' ') : QString()) + text,
                                             schrift(12.5, QFont::Bold), 2, 1.0, this);
            haupt->setAttribute(Qt::WA_TransparentForMouseEvents);
            haupt->setFarbe(t.text);
            v->addWidget(haupt);
            QStringList teile;
            // A cue explains the change better than the remark about the hand, so the remark
            // appears only when there is no cue.
            if (f_.cue) teile << _unterzeile(*f_.cue);
            else if (f_.vonHand) teile << l.waehle(QStringLiteral("von Hand geändert"), QStringLiteral("changed by hand"));
            if (f_.laenge)
                teile << l.waehle(QStringLiteral("endet nach "), QStringLiteral("ends after ")) + formatLength(*f_.laenge);
            // _unterzeile gives an empty text for a cue with neither action nor fade. Dropping it
            // keeps a stray separator out of the line, and with no parts left no second line is
            // made.
            teile.removeAll(QString());
            if (!teile.isEmpty()) {
                auto* unter = textLabel(teile.join(QStringLiteral(" · ")), schrift(10.5), t.textLeise, this);
                unter->setObjectName(QStringLiteral("ablauf-unter-") + zellId);
                v->addWidget(unter);
            }
        } else {
            auto* zeile = new QHBoxLayout;
            zeile->setSpacing(3);
            // Nothing changes in this row. A picture that is still running gets the arrow and its
            // name, while a surface without one says "black" in a fainter grey.
            if (!f_.text.isEmpty()) {
                zeile->addWidget(textLabel(iconText(ic::arrow_downward), iconSchrift(12), t.textLeise, this));
                zeile->addWidget(textLabel(f_.text, schrift(12), t.textLeise, this), 1);
            } else {
                zeile->addWidget(textLabel(l.waehle(QStringLiteral("schwarz"), QStringLiteral("black")), schrift(12),
                                           mitDeckkraft(t.textLeise, 0.55), this),
                                 1);
            }
            v->addLayout(zeile);
            // The two remarks below concern only a picture carried from above, which is why they
            // sit in this branch.
            if (f_.ueberPause) {
                auto* p = textLabel(l.waehle(QStringLiteral("läuft über die Pause"), QStringLiteral("runs through the interval")),
                                    schrift(10.5, QFont::DemiBold), warnFarbe(), this);
                p->setObjectName(QStringLiteral("ablauf-pause-") + zellId);
                v->addWidget(p);
            }
            if (f_.clipZuEnde) {
                auto* e = textLabel(l.waehle(QStringLiteral("Clip zu Ende"), QStringLiteral("clip ended")), schrift(10.5),
                                    t.textLeise, this);
                e->setObjectName(QStringLiteral("ablauf-ende-") + zellId);
                v->addWidget(e);
            }
        }
        // The cells of a row share the height of the tallest. The stretch takes up the surplus, so
        // the text stays at the top.
        v->addStretch(1);
    }

protected:
    // Paints the hover tint first and the box over it. The half pixel inset puts the one pixel
    // wide pen on the centres of the pixels: for a width of 100 the frame runs from 0.5 to 99.5
    // and is not cut off at the edge.
    void malen(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (istHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(mitDeckkraft(gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A), 0.6));
            p.drawRoundedRect(r, 6, 6);
        }
        // A carried picture gets no box, which is what sets the changes apart in the table.
        if (!f_.neu) return;
        if (f_.schwarz) {
            p.setBrush(gewerkFarbe(0xFFEFEDE8, 0xFF2C2C2A));
            p.setPen(QPen(gewerkFarbe(0xFFD8D5CF, 0xFF3A3A38), 1));
        } else {
            p.setBrush(mitDeckkraft(farbe_, 0.18));
            p.setPen(QPen(mitDeckkraft(farbe_, 0.60), 1));
        }
        p.drawRoundedRect(r, 6, 6);
    }

private:
    AblaufFeld f_;
    QColor farbe_;
};

// A thin line above a row.
QWidget* linie(bool stark, QWidget* parent) {
    auto* l = new QFrame(parent);
    l->setFixedHeight(1);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, mitDeckkraft(AppTheme::aktuell().textLeise, stark ? 0.5 : 0.2));
    l->setPalette(pal);
    return l;
}

// The dialog of `_titelFragen`.
class TitelDialog : public RahmenDialog {
public:
    TitelDialog(QWidget* fenster, const QString& titel, const QString& start,
                std::function<void(std::optional<QString>)> fertig)
        : RahmenDialog(fenster, 14), fertig_(std::move(fertig)) {
        setObjectName(QStringLiteral("ablauf-dialog"));
        setModal(true);
        // The dialog deletes itself once it is closed, so nobody may keep a plain pointer to it
        // beyond that.
        setAttribute(Qt::WA_DeleteOnClose);
        const AppLocalizations& l = AppLocalizations::of(fenster ? static_cast<QObject*>(fenster) : this);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(24, 20, 24, 16);
        v->setSpacing(10);
        auto* t = new QLabel(titel, this);
        t->setFont(schrift(15, QFont::Bold));
        v->addWidget(t);
        auto* was = new QLabel(l.waehle(QStringLiteral("Was läuft"), QStringLiteral("What runs")), this);
        v->addWidget(was);
        feld_ = new QLineEdit(start, this);
        feld_->setObjectName(QStringLiteral("ablauf-titel"));
        feld_->setFixedWidth(340);
        feld_->setPlaceholderText(l.waehle(QStringLiteral("etwa Sternenhimmel"), QStringLiteral("for example Starry sky")));
        was->setBuddy(feld_);
        v->addWidget(feld_);
        auto* knoepfe = new QHBoxLayout;
        knoepfe->addStretch(1);
        auto* ab = new QPushButton(l.waehle(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
        ab->setObjectName(QStringLiteral("ablauf-abbrechen"));
        // Push buttons in a dialog are auto default in Qt and would react to Enter when focused.
        // Switching that off for Cancel leaves Enter to the Done button.
        ab->setAutoDefault(false);
        auto* ok = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")), this);
        ok->setObjectName(QStringLiteral("ablauf-fertig"));
        ok->setDefault(true);
        knoepfe->addWidget(ab);
        knoepfe->addWidget(ok);
        v->addLayout(knoepfe);
        connect(ab, &QPushButton::clicked, this, &QDialog::reject);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(feld_, &QLineEdit::returnPressed, this, &QDialog::accept);
        // Both ways out end here, Escape included, because it rejects the dialog. Done hands over
        // the text even if it is empty, Cancel hands over nullopt, and the callers rely on that
        // difference.
        connect(this, &QDialog::finished, this, [this](int r) {
            if (!fertig_) return;
            // The callback moves into a local first, so it stays alive for the whole call whatever
            // happens to the dialog meanwhile.
            auto f = std::move(fertig_);
            f(r == QDialog::Accepted ? std::optional<QString>(feld_->text()) : std::nullopt);
        });
        feld_->setFocus();
    }

private:
    QLineEdit* feld_;
    std::function<void(std::optional<QString>)> fertig_;
};

}  // namespace

// Joins the action tag and the fade-in time of a cue. With the action "Start" and a fade of 2
// seconds the line reads "Start · 2 s". A missing or zero fade is left out, and a cue with neither
// gives an empty text.
QString _unterzeile(const Cue& cue) {
    QStringList teile;
    if (const QStringList* werte = cue.tagValues.find(QStringLiteral("vi_aktion")))
        teile << werte->join(QStringLiteral(", "));
    if (cue.fadeIn && *cue.fadeIn > 0) teile << zahlSchreiben(*cue.fadeIn, texte(), 6) + QStringLiteral(" s");
    teile.removeAll(QString());
    return teile.join(QStringLiteral(" · "));
}

// Opens the dialog and returns at once, the answer comes later through `fertig`. Whatever the
// callback needs must therefore be captured by value or be checked for being alive.
QWidget* _titelFragen(QWidget* kontext, const QString& titel, const QString& start,
                      std::function<void(std::optional<QString>)> fertig) {
    auto* d = new TitelDialog(kontext ? kontext->window() : nullptr, titel, start, std::move(fertig));
    d->open();
    return d;
}

// Width below which the table scrolls sideways. It grows by 176 for each column: two columns need
// 2 * 176 + 274 = 626.
int videoAblaufMindestBreite(int spalten) { return spalten * 176 + 274; }

_VideoAblaufView::_VideoAblaufView(AppState& state, std::function<void()> zuAusgaben, QWidget* parent)
    : StandAnsicht(parent), state_(state), zuAusgaben_(std::move(zuAusgaben)) {
    setObjectName(QStringLiteral("video-ablauf-seite"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // The order is computed from scenes and their cues as well as from the outputs, so changes to
    // those must rebuild the table too, not only a change of the production itself.
    folgen(&state_, &AppState::changed, Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe |
                                            Aenderung::Cues | Aenderung::Auswahl | Aenderung::Marken);
}

void _VideoAblaufView::aufbauen() {
    // Nothing here holds typed text: the table is drawn afresh from the running order.
    ansichtWegraeumen(inhalt_);
    // Reset before the early return, so that without a production, or with just a hint to show, no
    // pointer to a removed table and no old width remain.
    tabelle_ = nullptr;
    mindestBreite_ = 0;
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    const QColor farbe = gewerkQFarbe(QStringLiteral("video"));
    // The order holds pointers to outputs, scenes and cues and lives only as long as this call.
    // The widgets copy what they show, and the tap handlers below keep ids.
    const VideoAblauf ablauf = videoAblauf(*p);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inhalt = new QWidget;
    inhalt->setObjectName(QStringLiteral("video-ablauf"));
    auto* v = new QVBoxLayout(inhalt);
    v->setContentsMargins(18, 10, 18, 18);
    v->setSpacing(0);

    QList<QWidget*> aktionen;
    bool videoCues = false;
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues)
            if (c.gewerk == u"video") videoCues = true;
    // At most one button is offered, for the step that is missing first: an output comes before a
    // cue, since without outputs the table has no columns.
    if (p->videoOutputs.isEmpty()) {
        aktionen << new ErsterSchrittKnopf(QStringLiteral("video-ausgabe-neu"),
                                           l.waehle(QStringLiteral("Ausgabe anlegen"), QStringLiteral("Add output")),
                                           ic::add, farbe, [this] {
                                               // The output is added first and the switch to the
                                               // outputs follows, so it is already there when that
                                               // view appears. The callback is optional and is
                                               // tested for that reason.
                                               AppStateMediaListOps::addVideoOutput(state_);
                                               if (zuAusgaben_) zuAusgaben_();
                                           });
    } else if (!videoCues) {
        aktionen << new ErsterSchrittKnopf(
            QStringLiteral("video-zum-planer"),
            l.waehle(QStringLiteral("Video-Cues im Cue Planer"), QStringLiteral("Video cues in the Cue Planner")),
            ic::format_list_numbered, farbe,
            [this] { AppStateTextbookOps::zumReiter(state_, QStringLiteral("planer")); });
    }
    auto* kopf = new AnsichtKopf(
        l.waehle(QStringLiteral("Was auf jeder Fläche zu sehen ist, Cue für Cue, wie die Tracking-Liste am Lichtpult."),
                 QStringLiteral("What each surface shows, cue by cue, like the tracking sheet on a lighting desk.")),
        {l.waehle(QStringLiteral("Jeder Video-Cue ist eine Zeile, jede Ausgabe eine Spalte. Welche Fläche ein Cue trifft, "
                                 "sagt sein Etikett „Ausspielgerät“."),
                  QStringLiteral("Every video cue is a row, every output a column. Which surface a cue hits is set by its "
                                 "“Playback device” tag.")),
         l.waehle(QStringLiteral("Hervorgehoben: Dieser Cue ändert die Fläche. Mit Pfeil: Das Bild von oben läuft weiter. "
                                 "Gelb heißt, ein Bild läuft über die Pause weiter, meist fehlt dort ein „aus“."),
                  QStringLiteral("Highlighted: this cue changes the surface. With an arrow: the picture from above keeps "
                                 "running. Yellow means a picture runs on through the interval, usually an “off” is "
                                 "missing.")),
         l.waehle(QStringLiteral("Tippe in ein Feld: ab hier ein neues Bild oder schwarz. Kulisso legt dafür einen "
                                 "Video-Cue direkt dahinter an."),
                  QStringLiteral("Tap a field: a new picture or black from here. Kulisso adds a video cue right after "
                                 "this one."))},
        farbe, aktionen, inhalt);
    v->addWidget(kopf);
    v->addSpacing(12);

    const auto leise = [&](const QString& text) {
        auto* hinweis = textLabel(text, schrift(12.5), t.textLeise, inhalt);
        hinweis->setObjectName(QStringLiteral("video-ablauf-leer"));
        hinweis->setWordWrap(true);
        v->addWidget(hinweis);
    };
    // The same order as for the buttons: missing outputs are reported before missing cues, and the
    // table is built only when there are both columns and rows.
    if (ablauf.ausgaben.isEmpty()) {
        leise(l.waehle(QStringLiteral("Noch keine Ausgaben. Lege sie unter „Ausgaben“ an, dann steht hier je Ausgabe eine "
                                      "Spalte."),
                       QStringLiteral("No outputs yet. Add them under “Outputs”, then each output gets a column here.")));
    } else if (ablauf.zeilen.isEmpty()) {
        leise(l.waehle(QStringLiteral("Noch keine Video-Cues. Lege sie im Cue Planer an, dann steht hier je Cue eine "
                                      "Zeile."),
                       QStringLiteral("No video cues yet. Add them in the cue planner, then each cue gets a row here.")));
    } else {
        const bool ohne = ablauf.hatOhneFlaeche();
        // The column for cues without a surface counts like an output. Three outputs plus this
        // column give 4 * 176 + 274 = 978.
        mindestBreite_ = videoAblaufMindestBreite(int(ablauf.ausgaben.size()) + (ohne ? 1 : 0));
        auto* tabelle = new QWidget;
        tabelle->setObjectName(QStringLiteral("video-ablauf-tabelle"));
        tabelle->setMinimumWidth(mindestBreite_);
        auto* tl = new QVBoxLayout(tabelle);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(0);
        // Head and rows get the same margins and the same gap from here, which keeps their columns
        // in line.
        const auto zeileBauen = [&](QWidget* w) {
            auto* z = new QHBoxLayout(w);
            z->setContentsMargins(0, 3, 0, 3);
            z->setSpacing(kLuecke);
            return z;
        };
        QFont kopfSchrift = schrift(11, QFont::Bold);
        kopfSchrift.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        auto* kopfZeile = new QWidget(tabelle);
        auto* kz = zeileBauen(kopfZeile);
        const auto festeSpalte = [&](QHBoxLayout* z, QWidget* w, int breite) {
            w->setFixedWidth(breite);
            z->addWidget(w, 0, Qt::AlignBottom);
        };
        festeSpalte(kz, textLabel(QStringLiteral("CUE"), kopfSchrift, t.textLeise, kopfZeile), kCue);
        festeSpalte(kz, textLabel(l.waehle(QStringLiteral("SZENE"), QStringLiteral("SCENE")), kopfSchrift, t.textLeise, kopfZeile),
                    kSzene);
        festeSpalte(kz, textLabel(l.waehle(QStringLiteral("ZEIT"), QStringLiteral("TIME")), kopfSchrift, t.textLeise, kopfZeile),
                    kZeit);
        // Output columns have the stretch 1 in the head and in the rows. They come in the order of
        // ablauf.ausgaben in both, and only this shared order ties a cell to its heading.
        for (const VideoOutput* a : ablauf.ausgaben) {
            auto* spalte = new QWidget(kopfZeile);
            auto* sl = new QVBoxLayout(spalte);
            sl->setContentsMargins(0, 0, 0, 0);
            sl->setSpacing(0);
            // A blank device would leave the heading empty, so a question mark stands in for it.
            const QString geraet = a->device.trimmed().isEmpty() ? QStringLiteral("?") : a->device.trimmed();
            auto* g = new GekuerzterText(geraet, kopfSchrift, 1, 1.0, spalte);
            g->setFarbe(t.textLeise);
            g->setObjectName(QStringLiteral("ablauf-kopf-") + a->id);
            sl->addWidget(g);
            if (!a->surface.trimmed().isEmpty()) {
                auto* f = new GekuerzterText(a->surface.trimmed(), schrift(10), 1, 1.0, spalte);
                f->setFarbe(mitDeckkraft(t.textLeise, 0.8));
                sl->addWidget(f);
            }
            spalte->setMinimumWidth(0);
            kz->addWidget(spalte, 1, Qt::AlignBottom);
        }
        if (ohne) {
            auto* o = textLabel(l.waehle(QStringLiteral("ohne Fläche"), QStringLiteral("no surface")), kopfSchrift,
                                warnFarbe(), kopfZeile);
            o->setObjectName(QStringLiteral("ablauf-ohne-flaeche"));
            // textLabel makes labels transparent to the mouse, and such a label would not show its
            // tooltip.
            o->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            o->setToolTip(l.waehle(
                QStringLiteral("Video-Cues, deren Etikett „Ausspielgerät“ zu keiner Ausgabe passt. Gib ihnen in der "
                               "Cue-Karte ein Ausspielgerät, das zu einer Ausgabe gehört."),
                QStringLiteral("Video cues whose “Playback device” tag matches no output. Give them a playback device "
                               "in the cue card that belongs to an output.")));
            o->setMinimumWidth(0);
            kz->addWidget(o, 1, Qt::AlignBottom);
        }
        tl->addWidget(kopfZeile);

        for (const AblaufZeile& z : ablauf.zeilen) {
            // A row without a cue takes the id of its scene. menueFuer finds the row again by the
            // same rule, so the two places must stay alike.
            const QString zeileId = z.cue ? z.cue->id : z.szene->id;
            // The line is stronger where a new scene begins and faint between the rows of one
            // scene.
            tl->addWidget(linie(z.ersteInSzene, tabelle));
            auto* zeile = new QWidget(tabelle);
            zeile->setObjectName(QStringLiteral("ablauf-zeile-") + zeileId);
            auto* zl = zeileBauen(zeile);
            festeSpalte(zl, textLabel(z.cue ? z.cue->displayNum() : QString(), schrift(12.5, QFont::Bold), t.text, zeile),
                        kCue);
            // The scene is named only in its first row. The full title is in the tooltip, because
            // the column shows it shortened.
            auto* szene = new GekuerzterText(z.ersteInSzene ? kurzerTitel(*z.szene) : QString(), schrift(12), 2, 1.0, zeile);
            szene->setFarbe(t.text);
            if (z.ersteInSzene) szene->setToolTip(z.szene->title);
            szene->setFixedWidth(kSzene);
            zl->addWidget(szene);
            festeSpalte(zl, textLabel(zeitText(z.startMs), schrift(12), t.textLeise, zeile), kZeit);
            for (const VideoOutput* a : ablauf.ausgaben) {
                // Copied, because the tap handler outlives the running order and the output
                // pointer in it.
                const QString ausgabeId = a->id;
                auto* c = new AblaufZelle(z.feld(ausgabeId), farbe, zeileId + QLatin1Char('-') + ausgabeId, zeile);
                // The menu is made at the tap, not with the table, and opens at the lower left
                // corner of the cell. It is null when the row or the output no longer exists, and
                // then nothing opens.
                c->setTap([this, zeileId, ausgabeId, c] {
                    if (QMenu* m = menueFuer(zeileId, ausgabeId)) m->popup(c->mapToGlobal(QPoint(0, c->height())));
                });
                c->setMinimumWidth(0);
                zl->addWidget(c, 1);
            }
            if (ohne) {
                // Names the cue only in the row where it hits no surface. The other rows get an
                // empty label, which holds the column in place.
                QLabel* o = textLabel(z.ohneFlaeche && z.cue ? videoCueName(*z.cue) : QString(), schrift(12), warnFarbe(),
                                      zeile);
                QFont f = o->font();
                f.setItalic(true);
                o->setFont(f);
                o->setMinimumWidth(0);
                zl->addWidget(o, 1);
            }
            tl->addWidget(zeile);
        }
        auto* seitlich = new QScrollArea(inhalt);
        seitlich->setFrameShape(QFrame::NoFrame);
        seitlich->setWidgetResizable(true);
        seitlich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The inner area scrolls sideways only. It takes its height from the table, while up and
        // down movement belongs to the outer scroll area.
        seitlich->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        seitlich->setWidget(tabelle);
        v->addWidget(seitlich);
        tabelle_ = tabelle;
    }
    v->addStretch(1);
    scroll->setWidget(inhalt);
    layout_->addWidget(scroll);
    // Qt shows a widget added to the layout of a visible parent only through a later event. The
    // call makes the new content visible right away.
    scroll->show();
    inhalt_ = scroll;
}

// Builds the menu for one cell from the present state, since the production may have changed after
// the table was drawn. Gives null when there is no production or either id is not found. The menu
// deletes itself when it closes, so the caller opens it and doesn't keep it.
QMenu* _VideoAblaufView::menueFuer(const QString& zeileId, const QString& ausgabeId) {
    const Production* p = state_.currentProduction();
    if (!p) return nullptr;
    const VideoAblauf ablauf = videoAblauf(*p);
    // Row and output point into the local running order and the production. The entries below
    // therefore copy the ids and titles they need.
    const AblaufZeile* zeile = nullptr;
    for (const AblaufZeile& z : ablauf.zeilen)
        if ((z.cue ? z.cue->id : z.szene->id) == zeileId) {
            zeile = &z;
            break;
        }
    const VideoOutput* ausgabe = nullptr;
    for (const VideoOutput* a : ablauf.ausgaben)
        if (a->id == ausgabeId) ausgabe = a;
    if (!zeile || !ausgabe) return nullptr;
    const AblaufFeld feld = zeile->feld(ausgabeId);
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString flaeche = flaechenName(*ausgabe);
    const QString szeneId = zeile->szene->id;
    const QString kurz = kurzerTitel(*zeile->szene);

    auto* m = new QMenu(this);
    m->setAttribute(Qt::WA_DeleteOnClose);
    // Adds an entry whose key becomes its object name. The menu is the context of the connection,
    // so the connection ends with the menu.
    const auto eintrag = [m](const QString& key, const QString& text, std::function<void()> tun) {
        QAction* a = m->addAction(text);
        a->setObjectName(key);
        QObject::connect(a, &QAction::triggered, m, std::move(tun));
    };
    // The dialog may answer long after the menu has closed, and the view may be gone by then. Each
    // handler tests this pointer, and the ones with a dialog test it again when the answer comes.
    QPointer<_VideoAblaufView> selbst(this);
    // A new picture or black is attached to a cue, directly after it. A row that stands only for
    // its scene has none, so these entries are left out there.
    if (zeile->cue) {
        const QString cueId = zeile->cue->id;
        const QString titel = l.waehle(QStringLiteral("Neues Bild auf "), QStringLiteral("New picture on ")) + flaeche +
                              l.waehle(QStringLiteral(" nach "), QStringLiteral(" after ")) + zeile->cue->displayNum();
        eintrag(QStringLiteral("ablauf-neu"), l.waehle(QStringLiteral("Neues Bild ab hier"), QStringLiteral("New picture from here")),
                [selbst, titel, cueId, ausgabeId] {
                    if (!selbst) return;
                    _titelFragen(selbst, titel, {}, [selbst, cueId, ausgabeId](std::optional<QString> text) {
                        // Cancel and a blank title both add nothing, so no cue without a name
                        // comes from here.
                        if (selbst && text && !text->trimmed().isEmpty())
                            AppStateMediaListOps::videoCueNach(selbst->state_, cueId, ausgabeId, *text);
                    });
                });
        // Offered only while a picture is on the surface: one that is dark already has nothing to
        // end.
        if (!feld.text.isEmpty())
            eintrag(QStringLiteral("ablauf-schwarz"), l.waehle(QStringLiteral("Ab hier schwarz"), QStringLiteral("Black from here")),
                    [selbst, cueId, ausgabeId] {
                        if (selbst) AppStateMediaListOps::videoCueNach(selbst->state_, cueId, ausgabeId, {}, true);
                    });
    }
    // The cue must have changed the surface in this very row. A carried picture gets no such
    // entry, it belongs to the row where it began.
    if (feld.cue && feld.neu) {
        const QString num = feld.cue->displayNum();
        const QString id = feld.cue->id;
        eintrag(QStringLiteral("ablauf-oeffnen"),
                l.waehle(num + QStringLiteral(" im Cue Planer öffnen"), QStringLiteral("Open ") + num + QStringLiteral(" in the cue planner")),
                [selbst, id] {
                    // The cue is opened before the tab is switched, and both steps work on the
                    // state, not on the menu.
                    if (!selbst) return;
                    selbst->state_.openCue(id);
                    AppStateTextbookOps::zumReiter(selbst->state_, QStringLiteral("planer"));
                });
    }
    // Going back to the cues makes sense only where a change by hand is displayed. Such an entry
    // applies to a whole scene, so it must be the scene's first row, and the field must start
    // there and come from the hand.
    const bool handWeg = feld.neu && feld.vonHand && zeile->ersteInSzene;
    const QString handTitel = flaeche + QStringLiteral(" in ") + kurz +
                              l.waehle(QStringLiteral(", von Hand"), QStringLiteral(", by hand"));
    // An existing entry by hand is offered for editing. In other cases the field starts empty, so
    // the name of a cue's picture isn't taken for one typed by hand.
    const QString handStart = handWeg ? feld.text : QString();
    eintrag(QStringLiteral("ablauf-hand"), l.waehle(QStringLiteral("Für die ganze Szene von Hand"), QStringLiteral("By hand for the whole scene")),
            [selbst, handTitel, handStart, ausgabeId, szeneId] {
                if (!selbst) return;
                _titelFragen(selbst, handTitel, handStart, [selbst, ausgabeId, szeneId](std::optional<QString> text) {
                    // Unlike the new picture above, an empty text is passed on here too. Only
                    // Cancel leaves the scene as it is.
                    if (selbst && text) AppStateMediaListOps::videoFlaecheSetzen(selbst->state_, ausgabeId, szeneId, *text);
                });
            });
    // Takes the entry by hand back for this output and this scene alone. Other scenes and other
    // outputs are not named in the call.
    if (handWeg)
        eintrag(QStringLiteral("ablauf-hand-weg"), l.waehle(QStringLiteral("Wieder aus den Cues"), QStringLiteral("Back to the cues")),
                [selbst, ausgabeId, szeneId] {
                    if (selbst) AppStateMediaListOps::videoFlaecheZuruecksetzen(selbst->state_, ausgabeId, szeneId);
                });
    return m;
}

}  // namespace kulisso
