// The Audio Mark's marker dialogs: heads-ups and stand-bys before a GO, a new cue with
// its marker, placing and linking existing cues, entrances, note markers and a
// marker's cue details. Dialogs that create close first and create afterwards; where
// a refusal can be known before, the dialog stays open with what was typed.

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "providers/app_state.h"
#include "providers/cues/app_state_nummern.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/zeitplaner/zeitplaner_marker.h"
#include "screens/zeitplaner/zeitplaner_schilder.h"
#include "utils/zeitplan/audio_mark_zeit.h"
#include "utils/zeitplan/zeitmarken.h"
#include "views/dialoge/app_dialog.h"
#include "views/rollen/cast_manager.h"
#include "views/cues/cue_detail_fields.h"
#include "views/cues/cue_param_fields.h"
#include "views/dialoge/hinweise.h"
#include "views/knoepfe/knoepfe.h"
#include "views/cues/link_picker.h"
#include "views/cues/tag_row.h"
#include "views/stil/theme.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace kulisso {

namespace {

inline constexpr Icon kDlgVerschieben{0xe89f};
// Colours the scene headings in the list of `_showLinkExistingCueDialog`; departments there have
// their own colours, so a heading is not mistaken for a cue row.
const QColor kDlgSzenenFarbe = QColor::fromRgba(0xFFEF9F27);

// Shared frame of most dialogs here. It hands `AppDialog` the top-level window of `kontext`, not
// `kontext` itself, so a dialog can still be open when the marker list is already gone. That is
// why the taps below hold the list in a `QPointer` and test it before they touch it.
AppDialog* rahmen(QWidget* kontext, const QString& name, const QString& titel, Icon icon, QColor akzent,
                  QWidget* inhalt, const QList<QWidget*>& knoepfe, int breite = AppDialog::kStandardBreite) {
    auto* d = new AppDialog(kontext->window(), titel, QString(), icon, akzent, inhalt, knoepfe, breite);
    d->setObjectName(name);
    // Closing also schedules the deletion, and the content goes with the dialog. Qt runs that
    // through the event loop, so a tap that calls `close()` can still finish, but no pointer to a
    // field may be kept for later use.
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

// A plain button that never answers Enter typed in a field of the dialog.
QPushButton* dialogKnopf(const QString& text, const QString& name) {
    auto* k = new QPushButton(text);
    k->setObjectName(name);
    // `QDialog` turns autoDefault on for its push buttons, and Enter in a line edit then clicks
    // one of them. Without this line, Enter in a time field could cancel the dialog.
    k->setAutoDefault(false);
    k->setCursor(Qt::PointingHandCursor);
    return k;
}

// The system's fixed-pitch font keeps the digits at one width, so a time does not shift sideways
// while it is typed or stepped.
QFont monoFett(qreal pt) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setBold(true);
    f.setPointSizeF(pt);
    return f;
}

// A typed time, clamped; the opening time when the text does not read.
int64_t zeitAusFeld(const QLineEdit* feld, int64_t oeffnung) {
    // An empty optional means the text did not parse. Zero is a valid time and must stay apart
    // from that case, so test the optional and not the number.
    const auto ms = _parseTimeInput(feld->text());
    return ms ? amZeitKlemmen(*ms) : oeffnung;
}

QLabel* textLabel(const QString& text, QWidget* eltern, bool leise = false) {
    auto* l = new QLabel(text, eltern);
    l->setWordWrap(true);
    if (leise) l->setStyleSheet(QStringLiteral("color: #888;"));
    return l;
}

// An error line that starts hidden and so takes no room in the layout. A refusal sets the text,
// shows the label and then calls `inhaltGeaendert()` on the dialog, in that order, so the dialog
// hears of the change once the label is visible.
QLabel* fehlerLabel(QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setObjectName(QStringLiteral("amFehler"));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #E24B4A; font-weight: 600;"));
    l->hide();
    return l;
}

QIcon punkt(QColor farbe) {
    QPixmap px(12, 12);
    // A new `QPixmap` holds undefined pixels, so it is cleared to transparent before the dot is
    // painted. The circle of 10 pixels starts at 1,1 inside the 12 pixel square and leaves a free
    // pixel on each side for its smoothed edge.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(px);
}

}  // namespace

// ---- the time field with step buttons ---------------------------------------------------------

QWidget* _markerTimeBlock(QLineEdit* feld, const AppLocalizations& l) {
    // The box has no parent yet; it gets one when the caller adds it to a layout. The caller
    // creates the field, keeps its pointer and reads it on confirming, while this function only
    // dresses the field and wires the step buttons.
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* icon = new QLabel(box);
    icon->setPixmap(alsQIcon(ic::schedule, QColor(0x88, 0x88, 0x88), 18).pixmap(18, 18));
    h->addWidget(icon);
    h->addWidget(new QLabel(l.waehle(QStringLiteral("Zeit"), QStringLiteral("Time")), box));
    // From here the field belongs to the box, so the caller must not delete it. It lives as long
    // as the dialog content around it.
    feld->setParent(box);
    feld->setObjectName(QStringLiteral("amZeitEingabe"));
    feld->setPlaceholderText(QStringLiteral("mm:ss"));
    feld->setFont(monoFett(14));
    feld->setAlignment(Qt::AlignCenter);
    // Enter only ends the typing; the dialog reads the field when it is confirmed.
    QObject::connect(feld, &QLineEdit::returnPressed, feld, [feld] { feld->clearFocus(); });
    h->addWidget(feld, 1);
    // Steps work on the text and keep no number beside it, so a time typed a moment ago is what
    // gets stepped. A field that reads as 65000 ms becomes 66000 with +1s. Text that does not
    // parse counts as 0, so +1s turns it into 1000, and the result is clamped before it is written
    // back.
    const auto bump = [feld](int64_t delta) {
        const int64_t jetzt = _parseTimeInput(feld->text()).value_or(0);
        feld->setText(audioMarkUhr(amZeitKlemmen(jetzt + delta)));
    };
    // A text-only look: the icon size is 0 and the buttons are built with `Icon{0}`. The fields
    // left out keep the defaults of `Stil`, among them the fade of 150 ms.
    const AmKnopf::Stil stil{.fuellung = 0.08, .fuellungHover = 0.2, .rand = 0.3, .randHover = 0.6, .icon = 1.0,
                             .iconHover = 1.0, .iconPx = 0, .hoehe = 28, .radius = 6};
    // This helper may capture by reference because it is called only before the function returns.
    // The tap inside it runs much later and therefore copies `bump` and `delta`.
    const auto schritt = [&](const QString& label, int64_t delta, const char* name) {
        auto* k = new AmKnopf(Icon{0}, label, am::kBlau, [bump, delta] { bump(delta); }, stil, box);
        k->setObjectName(QString::fromLatin1(name));
        h->addWidget(k);
    };
    schritt(QStringLiteral("-1s"), -1000, "amMinus1s");
    schritt(QStringLiteral("+1s"), 1000, "amPlus1s");
    return box;
}

// ---- heads-ups and stand-bys --------------------------------------------------------------------

QDialog* ZeitplanerMarkerListe::_showHeadsUpDialog(QColor farbe, Icon icon,
                                                   std::function<void(double lead, int64_t ms)> setzen,
                                                   int64_t referenzMs, const QString& beschreibung,
                                                   double standardLead, const QString& titel) {
    // The landing time of a lead: the reference minus the lead, within 0 .. reference.
    const auto absFor = [referenzMs](double lead) {
        // The sum stays in double until it is clamped, so a huge typed lead cannot overflow the
        // cast to `int64_t`. With a reference of 90000 a lead of 7.5 gives 82500, a lead of 120
        // gives 0 and a negative lead gives 90000. `std::clamp` needs its bounds in order, so the
        // reference must not be negative.
        const double ms = std::clamp(double(referenzMs) - std::round(lead * 1000.0), 0.0, double(referenzMs));
        return int64_t(ms);
    };
    // The tables live as long as the program: the dialog's lambdas may keep a pointer.
    const AppLocalizations* sprache = &AppLocalizations::of(this);
    const auto leadLesen = [sprache](const QString& text) { return zahlLesen(text, *sprache); };
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->addWidget(textLabel(beschreibung + w(QStringLiteral(", liegt bei "), QStringLiteral(", placed at ")) +
                               audioMarkUhr(referenzMs) + u'.',
                           inhalt, true));
    auto* zeile = new QHBoxLayout;
    const auto fieldBox = [&](const QString& label, QLineEdit* feld) {
        auto* box = new QFrame(inhalt);
        box->setObjectName(QStringLiteral("amFeldBox"));
        // The selector by object name confines the border to the frame. A bare rule would pass
        // down to the children, and one for `QFrame` would also outline the label, since `QLabel`
        // is a `QFrame`.
        box->setStyleSheet(QStringLiteral("#amFeldBox { border: 1px solid %1; border-radius: 8px; }").arg(farbe.name()));
        auto* bv = new QVBoxLayout(box);
        auto* l = new QLabel(label, box);
        l->setStyleSheet(QStringLiteral("color: #888; font-size: 11px;"));
        bv->addWidget(l);
        feld->setParent(box);
        feld->setFont(monoFett(16));
        feld->setAlignment(Qt::AlignCenter);
        feld->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
        bv->addWidget(feld);
        return box;
    };
    // Both fields start from `standardLead`: the lead as whole seconds, the landing time through
    // `absFor`. A default with a fraction would show rounded here while the landing time is worked
    // out from the exact value; the two callers pass 20 and 30.
    auto* leadFeld = new QLineEdit(QString::number(std::llround(standardLead)));
    leadFeld->setObjectName(QStringLiteral("amLeadFeld"));
    leadFeld->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* landeFeld = new QLineEdit(audioMarkUhr(absFor(standardLead)));
    landeFeld->setObjectName(QStringLiteral("amLandeFeld"));
    landeFeld->setPlaceholderText(QStringLiteral("mm:ss"));
    zeile->addWidget(fieldBox(w(QStringLiteral("Sekunden davor"), QStringLiteral("seconds before")), leadFeld));
    auto* pfeil = new QLabel(inhalt);
    pfeil->setPixmap(alsQIcon(ic::chevron_right, QColor(0x88, 0x88, 0x88), 20).pixmap(20, 20));
    zeile->addWidget(pfeil);
    zeile->addWidget(fieldBox(w(QStringLiteral("landet bei"), QStringLiteral("lands at")), landeFeld));
    v->addLayout(zeile);
    // Whether the user typed into the landing field: only then does Set read it. A
    // landing time shown from a typed lead drops the fraction of a second, so reading
    // it back would put a lead of 7.5 s at 8 s.
    auto getippt = std::make_shared<bool>(false);
    // The two fields write into each other without a loop because `textEdited` is emitted for
    // typing only and not for `setText`. With `textChanged` each update would start the other one.
    // A lead that does not read, such as an emptied field, leaves the last landing time standing.
    QObject::connect(leadFeld, &QLineEdit::textEdited, landeFeld, [=](const QString& t) {
        *getippt = false;
        if (const auto lead = leadLesen(t)) landeFeld->setText(audioMarkUhr(absFor(*lead)));
    });
    // The way back from landing time to lead. With a reference of 90000, a typed time of 80000 ms
    // shows a lead of 10 seconds; a time behind the reference shows 0. The flag is set before the
    // text is parsed, so half-typed text also counts as typed, and confirming then falls back to
    // the lead.
    QObject::connect(landeFeld, &QLineEdit::textEdited, leadFeld, [=](const QString& t) {
        *getippt = true;
        const auto ms = _parseTimeInput(t);
        if (!ms) return;
        const double s = std::clamp(double(referenzMs - *ms) / 1000.0, 0.0, double(kAmHoechstMs));
        leadFeld->setText(zahlSchreiben(s, *sprache, 1));
    });
    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QStringLiteral("amAbbrechen"));
    // The button starts with an empty tap because the real one needs the dialog, and the dialog
    // needs its buttons to be built. `setTap` below closes that circle; the other dialogs here
    // follow the same pattern.
    auto* setzenKnopf = new AppDialogPrimaryButton(w(QStringLiteral("Setzen"), QStringLiteral("Set")), ic::add, [] {});
    setzenKnopf->setObjectName(QStringLiteral("amSetzen"));
    AppDialog* d = rahmen(this, QStringLiteral("amHeadsUpDialog"), titel, icon, farbe, inhalt, {abbrechen, setzenKnopf}, 360);
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    QPointer<ZeitplanerMarkerListe> selbst = this;
    // Everything is copied into the tap, as this function has long returned when it runs. Both
    // results are read from the fields before the dialog closes. A landing time typed last has
    // also rewritten the lead field, so the lead handed to `setzen` follows it and can be used for
    // further markers.
    setzenKnopf->setTap([=] {
        const double lead = leadLesen(leadFeld->text()).value_or(standardLead);
        int64_t ms = absFor(lead);
        if (*getippt)
            if (const auto t = _parseTimeInput(landeFeld->text())) ms = *t;
        ms = amZeitKlemmen(ms);
        d->close();
        if (selbst) setzen(lead, ms);
    });
    // `open()` shows the dialog window-modal and returns at once, so nothing after it may expect
    // an answer. The work happens in the tap.
    d->open();
    leadFeld->setFocus();
    // With the default lead selected, the first digit typed replaces it.
    leadFeld->selectAll();
    return d;
}

// Opens the lead dialog for one marker and, on confirming, adds a heads-up for it and one for each
// linked cue that has a cue marker. An unknown id does nothing. Nothing is written before the
// dialog is confirmed.
void ZeitplanerMarkerListe::_addHeadsUpBeforeMarker(const QString& markerId) {
    const TimeMarker* m = marker(markerId);
    if (!m) return;
    QString label = _markerLabel(state_, *m);
    if (label.isEmpty()) label = w(QStringLiteral("den Cue"), QStringLiteral("the cue"));
    QPointer<ZeitplanerMarkerListe> selbst = this;
    // A copy, because `m` points into the marker list and the list may change while the dialog is
    // open. The heads-up is made from the marker as it stood at opening.
    const TimeMarker ziel = *m;
    _showHeadsUpDialog(
        am::kAmber, ic::notifications_active,
        [selbst, ziel](double lead, int64_t ms) {
            if (!selbst) return;
            AppState& s = selbst->state_;
            // The marker itself, then the first cue marker of each cue linked with its cue.
            QList<TimeMarker> gruppe{ziel};
            const QString cueId = ziel.cueId.value_or(QString());
            if (!cueId.isEmpty())
                if (const auto ort = s.findCue(cueId)) {
                    // The linked ids are copied too, so walking them does not depend on the cue
                    // staying where it is in the production.
                    const QStringList verbunden = ort->cue->linkedCueIds;
                    for (const QString& l : verbunden)
                        for (const TimeMarker& x : selbst->screen_.markers())
                            if (x.type == u"cue" && x.cueId.value_or(QString()) == l) {
                                // Only the first cue marker of a linked cue joins the group, hence
                                // the `break`. Linked cues without a marker are passed over. The
                                // type test matters because a heads-up carries the `cueId` of its
                                // cue as well and would otherwise be taken for the cue itself. The
                                // group is complete before the first `addTimeMarker`, so the
                                // marker list is not walked while it grows.
                                gruppe.append(x);
                                break;
                            }
                }
            // `llround` has no defined result for values outside its range, so the lead is clamped
            // first. The bound of 9.0e15 lies far inside `int64_t` and leaves room for the
            // subtraction below. A lead of 20 becomes 20000.
            const int64_t leadMs = int64_t(std::llround(std::clamp(lead * 1000.0, -9.0e15, 9.0e15)));
            for (int i = 0; i < gruppe.size(); ++i) {
                const TimeMarker& g = gruppe[i];
                TimeMarker neu;
                // The first entry takes the landing time from the dialog, which may have been
                // typed directly; the others lie the same lead before their own markers. With the
                // marker at 90000, a linked one at 95000 and a lead of 20, the heads-ups land at
                // 70000 and 75000.
                neu.timestampMs = i == 0 ? ms : amZeitKlemmen(g.timestampMs - leadMs);
                neu.type = QStringLiteral("warning");
                neu.cueId = g.cueId;
                neu.sceneId = g.sceneId;
                const QString l = _markerLabel(s, g);
                // The note is stored with the marker and does not go through `w()`, so its wording
                // does not depend on the interface language. The label is taken now and does not
                // follow a later renaming.
                neu.note = l.isEmpty() ? QStringLiteral("Achtung") : QStringLiteral("Achtung: ") + l;
                s.addTimeMarker(neu);
            }
        },
        m->timestampMs, w(QStringLiteral("Achtung für "), QStringLiteral("Heads-up for ")) + label, 20,
        w(QStringLiteral("Achtung davor"), QStringLiteral("Heads-up before")));
}

// Adds a stand-by in front of an entrance through the same lead dialog. The stand-by points back
// to its entrance with `parentMarkerId`, and that link is also how an existing one is recognised.
void ZeitplanerMarkerListe::_addStandbyBeforeAuftritt(const QString& markerId) {
    const TimeMarker* m = marker(markerId);
    if (!m) return;
    // An entrance gets one stand-by. The search goes by `parentMarkerId` and not by time or role,
    // so a stand-by that was moved still counts and a role with several entrances can have one for
    // each.
    for (const TimeMarker& x : screen_.markers())
        if (x.type == u"standby" && x.parentMarkerId == m->id) {
            meldung(w(QStringLiteral("Für diesen Auftritt gibt es schon ein Stand-by."),
                      QStringLiteral("There is already a stand-by for this entrance.")),
                    2000);
            return;
        }
    // The role may be missing or have no name; the general word stands in, so the title and the
    // stored note are not left with a gap.
    const Role* r = AppStateTextbookOps::roleById(state_, m->roleId);
    const QString name = r && !r->name.isEmpty() ? r->name : w(QStringLiteral("Rolle"), QStringLiteral("Role"));
    QPointer<ZeitplanerMarkerListe> selbst = this;
    const TimeMarker auftritt = *m;
    _showHeadsUpDialog(
        am::kBereitGelb, ic::pan_tool,
        [selbst, auftritt, name](double, int64_t ms) {
            if (!selbst) return;
            TimeMarker neu;
            neu.timestampMs = ms;
            neu.type = QStringLiteral("standby");
            neu.roleId = auftritt.roleId;
            // Needed for the check at the top of this method: without the parent id a second
            // stand-by would be let through.
            neu.parentMarkerId = auftritt.id;
            neu.linkCueId = auftritt.linkCueId;
            neu.note = QStringLiteral("Bereit: ") + name;
            selbst->state_.addTimeMarker(neu);
        },
        m->timestampMs, w(QStringLiteral("Stand-by vor dem Auftritt von "), QStringLiteral("Stand-by before the entrance of ")) + name,
        30, w(QStringLiteral("Stand-by davor"), QStringLiteral("Stand-by before")));
}

// ---- a new cue with its marker ------------------------------------------------------------------

QDialog* ZeitplanerMarkerListe::_showNewCueMarkerDialog(int64_t oeffnung) {
    // Without a production or a scene there is nothing to attach a cue to, and the method returns
    // null without a message. Callers must expect that.
    Production* p = state_.currentProduction();
    if (!p || p->scenes.isEmpty()) return nullptr;
    const AppLocalizations& l = AppLocalizations::of(this);
    // The choices live in a shared object because several lambdas read and change them after this
    // function has returned. Each lambda copies the pointer, so they see the same department,
    // scene, link and parameter inputs, and the last one to go frees them.
    struct Zustand {
        QString gewerk;
        QString szene;
        std::optional<QString> link;
        CueParamControllers params;
    };
    auto z = std::make_shared<Zustand>();
    // The active department is taken only when it is one of the known codes. Otherwise `findData`
    // below would give -1 and the box would show no choice while the state held a code without an
    // entry.
    z->gewerk = gewerkCodes().contains(state_.activeGewerk) ? state_.activeGewerk : QStringLiteral("licht");
    // Matches index 0 of the scene box below. The two must agree, as the box reports only later
    // choices and not this first one.
    z->szene = p->scenes.first().id;

    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->addWidget(textLabel(audioMarkUhr(oeffnung), inhalt, true));
    auto* zeitFeld = new QLineEdit(audioMarkUhr(amZeitKlemmen(oeffnung)));
    v->addWidget(_markerTimeBlock(zeitFeld, l));

    auto* gewerkWahl = new QComboBox(inhalt);
    gewerkWahl->setObjectName(QStringLiteral("amGewerkWahl"));
    // The code is stored as item data beside the readable label. `findData` and the `activated`
    // handler work with it, so labels can change with the language without touching the logic.
    for (const QString& g : gewerkCodes())
        gewerkWahl->addItem(punkt(QColor::fromRgba(QRgb(gewerkFarbe(g)))),
                            gewerkLabel(l, g) + QStringLiteral(" (") + gewerkBuchstabe(g) + u')', g);
    gewerkWahl->setCurrentIndex(gewerkWahl->findData(z->gewerk));
    v->addWidget(gewerkWahl);

    auto* nummernZeile = new QFrame(inhalt);
    nummernZeile->setObjectName(QStringLiteral("amNummernZeile"));
    auto* nz = new QHBoxLayout(nummernZeile);
    auto* tag = new QLabel(nummernZeile);
    auto* cueBuchstabe = new QLabel(nummernZeile);
    auto* nummer = new QLineEdit(nummernZeile);
    nummer->setObjectName(QStringLiteral("amNummer"));
    nummer->setFrame(false);
    nummer->setFixedWidth(80);
    auto* inSzene = new QLabel(nummernZeile);
    nz->addWidget(tag);
    nz->addWidget(cueBuchstabe);
    nz->addWidget(nummer);
    nz->addWidget(inSzene, 1);
    v->addWidget(nummernZeile);

    auto* szenenWahl = new QComboBox(inhalt);
    szenenWahl->setObjectName(QStringLiteral("amSzeneWahl"));
    szenenWahl->setPlaceholderText(w(QStringLiteral("Szene wählen"), QStringLiteral("Choose scene")));
    for (const Scene& s : p->scenes) szenenWahl->addItem(s.title, s.id);
    szenenWahl->setCurrentIndex(0);
    v->addWidget(szenenWahl);

    v->addWidget(new QLabel(w(QStringLiteral("Cue-Titel (optional)"), QStringLiteral("Cue title (optional)")), inhalt));
    auto* titel = new QLineEdit(inhalt);
    titel->setObjectName(QStringLiteral("amTitel"));
    v->addWidget(titel);

    auto* linkWahl = new QComboBox(inhalt);
    linkWahl->setObjectName(QStringLiteral("amLinkWahl"));
    // Counts the real cues, as the box itself is not empty even without any: the entry for no link
    // comes first. The count picks the placeholder and decides whether the box is enabled.
    int angebote = 0;
    linkWahl->addItem(w(QStringLiteral("nicht verknüpfen"), QStringLiteral("don't link")), QString());
    for (const Scene& s : p->scenes)
        for (const Cue& c : s.cues) {
            QString text = gewerkBuchstabe(c.gewerk) + c.num;
            // Cut to 320 pixels so that a long cue title does not widen the dialog; the id in the
            // item data stays whole.
            if (!c.title.isEmpty()) text += QStringLiteral(" · ") + c.title;
            linkWahl->addItem(linkWahl->fontMetrics().elidedText(text, Qt::ElideRight, 320), c.id);
            ++angebote;
        }
    linkWahl->setPlaceholderText(angebote ? w(QStringLiteral("Cue verknüpfen mit… (optional)"), QStringLiteral("Link cue with… (optional)"))
                                          : w(QStringLiteral("Keine Cues zum Verknüpfen"), QStringLiteral("No cues to link")));
    // Index -1 makes the box show its placeholder, and `z->link` stays empty until the user picks
    // something. Picking the first entry, whose id is empty, clears the link again.
    linkWahl->setCurrentIndex(-1);
    linkWahl->setEnabled(angebote > 0);
    v->addWidget(linkWahl);

    auto* paramHalter = new QWidget(inhalt);
    auto* ph = new QVBoxLayout(paramHalter);
    ph->setContentsMargins(0, 0, 0, 0);
    v->addWidget(paramHalter);
    auto* fehler = fehlerLabel(inhalt);
    v->addWidget(fehler);

    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QStringLiteral("amAbbrechen"));
    auto* anlegen = new AppDialogPrimaryButton(QString(), am::kPlusKreis, [] {});
    anlegen->setObjectName(QStringLiteral("amAnlegen"));
    AppDialog* d = rahmen(this, QStringLiteral("amNeuerCueDialog"), w(QStringLiteral("Neuer Cue + Marker"), QStringLiteral("New cue + marker")),
                          am::kPlusKreis, am::kGruen, inhalt, {abbrechen, anlegen}, 460);

    // Language and error text are fetched now and copied into the lambdas, which then need no
    // access to the list for them.
    const bool englisch = l.istEnglisch();
    const QString vergeben = w(QStringLiteral("Cue-Nummer %1%2 existiert bereits, nicht gespeichert."),
                               QStringLiteral("Cue number %1%2 already exists, not saved."));
    // The button names the cue it will create: with letter L and number 12 it reads "Add L12" in
    // English and "L12 anlegen" in German.
    const auto knopfText = [=] {
        const QString b = gewerkBuchstabe(z->gewerk);
        const QString n = nummer->text().trimmed();
        anlegen->setLabel(englisch ? QStringLiteral("Add ") + b + n : b + n + QStringLiteral(" anlegen"));
    };
    // Redraws what depends on department and scene. `state` refers to the `AppState` itself and
    // not to a member of the list, so this needs the state to outlive the dialog but not the list.
    const auto neuZeichnen = [=, &state = state_] {
        const QColor farbe = QColor::fromRgba(QRgb(gewerkFarbe(z->gewerk)));
        gewerkWahl->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid %1; border-radius: 6px; padding: 3px 8px; }").arg(farbe.name()));
        nummernZeile->setStyleSheet(QStringLiteral("#amNummernZeile { background: %1; border-radius: 6px; }")
                                        .arg(mitDeckkraft(farbe, 0.12).name(QColor::HexArgb)));
        tag->setPixmap(alsQIcon(ic::local_offer, farbe, 16).pixmap(16, 16));
        cueBuchstabe->setText(QStringLiteral("Cue ") + gewerkBuchstabe(z->gewerk));
        nummer->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; background: transparent;").arg(farbe.name()));
        QString szenenTitel;
        if (const Production* pr = state.currentProduction())
            for (const Scene& s : pr->scenes)
                if (s.id == z->szene) szenenTitel = s.title;
        inSzene->setText(szenenTitel.isEmpty() ? QString() : QStringLiteral("in ") + szenenTitel);
        // The parameter row of the department, on the same nine inputs.
        while (QLayoutItem* it = ph->takeAt(0)) {
            // `takeAt` gives up the layout item and leaves the widget alone, so both have to be
            // freed here. The widget goes through `deleteLater`, which waits for the event loop
            // and so does not destroy it in the middle of an event.
            if (it->widget()) it->widget()->deleteLater();
            delete it;
        }
        for (QWidget* f : cueParamFields(z->gewerk, z->params)) ph->addWidget(f);
        knopfText();
        // Comes last, when the parameter row has been swapped and the button relabelled, so the
        // dialog hears of the change once its content is complete.
        d->inhaltGeaendert();
    };
    const auto vorschlag = [=, &state = state_] {
        // Puts the next number for the chosen department and scene into the field and replaces
        // what stood there, including a number typed by hand. It runs at opening and after each
        // choice of department or scene.
        nummer->setText(AppStateNummern::naechsteNummerFuer(state, z->gewerk, z->szene));
    };
    // `activated` fires for choices of the user only, so the index set during the build does not
    // start this. The state is updated first, since the suggestion and the redrawing both read it.
    QObject::connect(gewerkWahl, &QComboBox::activated, d, [=](int i) {
        z->gewerk = gewerkWahl->itemData(i).toString();
        vorschlag();
        neuZeichnen();
    });
    QObject::connect(szenenWahl, &QComboBox::activated, d, [=](int i) {
        z->szene = szenenWahl->itemData(i).toString();
        vorschlag();
        neuZeichnen();
    });
    QObject::connect(linkWahl, &QComboBox::activated, d, [=](int i) {
        const QString id = linkWahl->itemData(i).toString();
        z->link = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    });
    // `textChanged` and not `textEdited`, so the button label also follows a number set by
    // `vorschlag`.
    QObject::connect(nummer, &QLineEdit::textChanged, d, [=] { knopfText(); });
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    vorschlag();
    neuZeichnen();

    QPointer<ZeitplanerMarkerListe> selbst = this;
    anlegen->setTap([=] {
        if (!selbst) return;
        AppState& s = selbst->state_;
        // The scene is looked up again because it may have been deleted, or the production
        // changed, while the dialog was open. In that case the tap ends before anything is
        // written.
        bool szeneDa = false;
        if (const Production* pr = s.currentProduction())
            for (const Scene& sc : pr->scenes) szeneDa = szeneDa || sc.id == z->szene;
        if (!szeneDa) return;
        const QString num = nummer->text().trimmed();
        // A number the department already uses would make one GO match two cues: the
        // dialog stays open with what was typed.
        if (!num.isEmpty() && s.isCueNumTaken(z->gewerk, num)) {
            // The form of `arg` with two values fills both places in one pass, so a percent sign
            // inside a typed number is not taken for a placeholder.
            fehler->setText(vergeben.arg(gewerkBuchstabe(z->gewerk), num));
            fehler->show();
            d->inhaltGeaendert();
            return;
        }
        const QString cueTitel = titel->text().trimmed();
        const int64_t ms = zeitAusFeld(zeitFeld, oeffnung);
        // Hidden here and closed only at the end: hiding does not trigger the deletion set in
        // `rahmen`, and the parameter inputs are still read below.
        d->hide();
        // An empty number field is passed on as no number at all, not as an empty string.
        const QString cueId = s.addCue(z->szene, z->gewerk, cueTitel, num.isEmpty() ? std::nullopt : std::optional<QString>(num));
        // An empty id means no cue was added; then there is no link and no marker either.
        // Parameters, link and marker come after `addCue` because each of them needs the new id.
        if (!cueId.isEmpty()) {
            applyCueParams(s, z->szene, cueId, z->gewerk, z->params);
            if (z->link && !z->link->isEmpty()) s.linkCues(cueId, *z->link);
            TimeMarker m;
            m.timestampMs = ms;
            m.sceneId = z->szene;
            m.cueId = cueId;
            s.addTimeMarker(m);
        }
        d->close();
    });
    d->open();
    titel->setFocus();
    return d;
}

// ---- placing and linking existing cues ------------------------------------------------------------

QDialog* ZeitplanerMarkerListe::_showLinkExistingCueDialog(int64_t oeffnung) {
    // Returns null without a production. Unlike the dialog for a new cue it also opens when there
    // are no scenes, with an empty list.
    Production* p = state_.currentProduction();
    if (!p) return nullptr;
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->addWidget(textLabel(w(QStringLiteral("Der Cue kommt als Marker an die eingestellte Zeit auf der Tonspur."),
                             QStringLiteral("The cue is placed as a marker at the set time on the timeline.")),
                           inhalt, true));
    auto* zeitFeld = new QLineEdit(audioMarkUhr(amZeitKlemmen(oeffnung)));
    v->addWidget(_markerTimeBlock(zeitFeld, l));
    v->addWidget(new QLabel(w(QStringLiteral("Notiz (optional)"), QStringLiteral("Note (optional)")), inhalt));
    auto* notiz = new QLineEdit(inhalt);
    notiz->setObjectName(QStringLiteral("amNotizFeld"));
    v->addWidget(notiz);
    auto* liste = new QWidget;
    auto* lv = new QVBoxLayout(liste);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(2);
    // The dialog is built before the rows because each row's tap closes it. It has no buttons: a
    // click on a row is the confirmation.
    AppDialog* d = rahmen(this, QStringLiteral("amVerortenDialog"),
                          w(QStringLiteral("Cue auf der Tonspur verorten"), QStringLiteral("Place a cue on the timeline")), ic::link,
                          am::kBlau, inhalt, {}, 480);
    QPointer<ZeitplanerMarkerListe> selbst = this;
    for (const Scene& s : p->scenes) {
        lv->addWidget(amZeichenMitText(ic::theater_comedy, s.title, kDlgSzenenFarbe, 13, liste));
        for (const Cue& c : s.cues) {
            // A cue that stands in the prompt book is not offered; `_handleCueDropOnTimeline`
            // keeps the same rule for dropped cues.
            if (state_.isCueInTextbook(c.id)) continue;
            // The taps get these strings as copies. `c` and `s` refer into the production, which
            // may have changed by the time a row is clicked.
            const QString cueId = c.id, szene = s.id, num = c.displayNum();
            auto* zeile = new AmKnopf(Icon{0}, QString(), am::kBlau, [=] {
                // Time and note are read at the click, so one setting above the list applies to
                // whichever row is chosen. Both are read before the dialog closes.
                const int64_t ms = zeitAusFeld(zeitFeld, oeffnung);
                const QString n = notiz->text().trimmed();
                d->close();
                if (selbst) selbst->_placeOrMoveCueMarker(cueId, szene, ms, num, n);
            }, AmKnopf::Stil{.fuellung = 0, .fuellungHover = 0.10, .rand = 0, .randHover = 0.6, .icon = 1, .iconHover = 1,
                             .iconPx = 0, .hoehe = 32, .radius = 6, .uebergangMs = 120}, liste);
            zeile->setObjectName(QStringLiteral("amVerorten_") + c.id);
            zeile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The button itself has neither icon nor text and paints only its box; chip, title and
            // status are labels laid on top. Plain labels pass mouse presses on to their parent,
            // so a click on the title reaches the row.
            auto* zh = new QHBoxLayout(zeile);
            zh->setContentsMargins(8, 2, 8, 2);
            auto* chip = new QLabel(num, zeile);
            const QColor gf = QColor::fromRgba(QRgb(gewerkFarbe(c.gewerk)));
            chip->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %1; border-radius: 4px; padding: 0 4px; font-weight: 700;").arg(gf.name()));
            zh->addWidget(chip);
            auto* t = new QLabel(c.title.isEmpty() ? QStringLiteral("—") : c.title, zeile);
            // With the horizontal policy `Ignored` a long title does not widen the row; it gets
            // the space left over and is cut off there.
            t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            zh->addWidget(t, 1);
            // A cue that already has a marker stays clickable. If it is a cue marker,
            // `_placeOrMoveCueMarker` then asks whether to move it.
            if (AppStateTextbookOps::hasTimeMarker(state_, c.id)) {
                auto* b = amZeichenMitText(ic::note, w(QStringLiteral("verknüpft"), QStringLiteral("linked")), am::kGruen, 12, zeile);
                b->setObjectName(QStringLiteral("amVerknuepft"));
                zh->addWidget(b);
            }
            // Background and text colour are chosen as a pair so that they fit each other. A
            // status other than the three named ones gets the last pair.
            const auto [grund, schrift] = [&]() -> std::pair<QRgb, QRgb> {
                if (c.status == u"draft") return {0xFFB5D4F4, 0xFF0C447C};
                if (c.status == u"fix") return {0xFFC0DD97, 0xFF27500A};
                if (c.status == u"final") return {0xFF9FE1CB, 0xFF085041};
                return {0xFFFAC775, 0xFF633806};
            }();
            auto* status = new QLabel(c.status, zeile);
            status->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 4px; padding: 0 5px; font-size: 11px;")
                                      .arg(QColor::fromRgba(grund).name(), QColor::fromRgba(schrift).name()));
            zh->addWidget(status);
            lv->addWidget(zeile);
        }
    }
    v->addWidget(liste);
    d->open();
    return d;
}

// Keeps a cue to one cue marker: without one it adds the marker at once, otherwise it asks and
// then moves the existing one. `sceneId` and `note` are used only for a new marker; a move passes
// on just the marker's id and the new time.
void ZeitplanerMarkerListe::_placeOrMoveCueMarker(const QString& cueId, const std::optional<QString>& sceneId,
                                                  int64_t ms, const QString& cueNum, const QString& note) {
    // Both conditions are needed: heads-ups carry the `cueId` of their cue too, under the type
    // `warning`, and must not block or replace the placing of the cue itself.
    const TimeMarker* da = nullptr;
    for (const TimeMarker& m : screen_.markers())
        if (m.type == u"cue" && m.cueId.value_or(QString()) == cueId) {
            da = &m;
            break;
        }
    if (!da) {
        TimeMarker m;
        m.timestampMs = ms;
        m.sceneId = sceneId;
        m.cueId = cueId;
        m.note = note;
        state_.addTimeMarker(m);
        // German puts its verb at the end of the sentence and English does not, so the last part
        // is empty in English.
        meldung(cueNum + w(QStringLiteral(" bei "), QStringLiteral(" set at ")) + audioMarkUhr(ms) +
                    w(QStringLiteral(" gesetzt"), QString()),
                2000);
        return;
    }
    // The id is copied because `da` points into the marker list and must not be used once the
    // dialog is open. The tap finds the marker again by this id.
    const QString id = da->id;
    auto* text = textLabel(w(QStringLiteral("%1 steht bereits bei %2. Ein Cue kann im Audio Mark nur einmal liegen. An %3 verschieben?"),
                             QStringLiteral("%1 is already at %2. A cue can only be placed once in the Audio Mark. Move it to %3?"))
                               .arg(cueNum, audioMarkUhr(da->timestampMs), audioMarkUhr(ms)),
                           nullptr);
    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QStringLiteral("amAbbrechen"));
    auto* verschieben = new AppDialogPrimaryButton(w(QStringLiteral("Verschieben"), QStringLiteral("Move")), kDlgVerschieben, [] {});
    verschieben->setObjectName(QStringLiteral("amVerschieben"));
    AppDialog* d = rahmen(this, QStringLiteral("amVerschiebenDialog"),
                          cueNum + w(QStringLiteral(" liegt schon"), QStringLiteral(" is already placed")), kDlgVerschieben, am::kBlau, text,
                          {abbrechen, verschieben});
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    QPointer<ZeitplanerMarkerListe> selbst = this;
    verschieben->setTap([=] {
        d->close();
        if (!selbst) return;
        // The list is tested first, since both the state and the message are reached through it.
        // The time was fixed when the question was asked, so a clock that runs on does not change
        // the target.
        selbst->state_.zeitMarkeSetzen(id, ms);
        selbst->meldung(cueNum + selbst->w(QStringLiteral(" nach "), QStringLiteral(" moved to ")) + audioMarkUhr(ms) +
                            selbst->w(QStringLiteral(" verschoben"), QString()),
                        2000);
    });
    d->open();
    verschieben->setFocus();
}

// Takes the data of a drop as text by key. Without a `type` it counts as a cue. A scene drop adds
// a marker with a scene and no cue, and one that lacks its scene id falls through to the cue path,
// where a missing cue id ends it without a message.
void ZeitplanerMarkerListe::_handleCueDropOnTimeline(const QMap<QString, QString>& daten, int64_t ms) {
    const QString typ = daten.value(QStringLiteral("type"), QStringLiteral("cue"));
    const QString cueId = daten.value(QStringLiteral("cueId"));
    const QString szene = daten.value(QStringLiteral("sceneId"));
    if (typ == u"scene" && !szene.isEmpty()) {
        TimeMarker m;
        m.timestampMs = ms;
        m.sceneId = szene;
        state_.addTimeMarker(m);
        meldung(daten.value(QStringLiteral("title"), QStringLiteral("Szene")) + w(QStringLiteral(" bei "), QStringLiteral(" set at ")) +
                    audioMarkUhr(ms) + w(QStringLiteral(" gesetzt"), QString()),
                2000);
        return;
    }
    if (cueId.isEmpty()) return;
    // A cue belongs either in the prompt book or in the Audio Mark. The check comes before placing
    // because `_placeOrMoveCueMarker` does not make it itself.
    if (state_.isCueInTextbook(cueId)) {
        meldung(daten.value(QStringLiteral("cueNum"), w(QStringLiteral("Dieser Cue"), QStringLiteral("This cue"))) +
                    w(QStringLiteral(" liegt schon im Regiebuch. Cues aus dem Regiebuch können nicht in den Audio Mark."),
                      QStringLiteral(" is already in the prompt book. Cues from the prompt book cannot go into the Audio Mark.")),
                3000);
        return;
    }
    _placeOrMoveCueMarker(cueId, szene.isEmpty() ? std::nullopt : std::optional<QString>(szene), ms,
                          daten.value(QStringLiteral("cueNum"), QStringLiteral("Cue")));
}

void ZeitplanerMarkerListe::_showCueLinkDialog(const QString& cueId) {
    const auto ort = state_.findCue(cueId);
    if (!ort) return;
    const QStringList verbunden = ort->cue->linkedCueIds;
    QList<LinkTarget> ziele = allCueTargets(state_, QSet<QString>(verbunden.begin(), verbunden.end()), cueId);
    // Cues and markers share one list, so the picker returns an id of either kind and the callback
    // has to tell them apart.
    ziele += markerLinkTargets(this, state_);
    if (ziele.isEmpty()) {
        meldung(w(QStringLiteral("Keine weiteren Cues zum Verknüpfen vorhanden."), QStringLiteral("No more cues available to link.")));
        return;
    }
    const QString num = ort->cue->displayNum();
    QPointer<ZeitplanerMarkerListe> selbst = this;
    auto* d = LinkPickerDialog::zeigen(this,
                                       w(QStringLiteral("%1 verknüpfen mit…"), QStringLiteral("Link %1 with…")).arg(num), ziele,
                                       [selbst, cueId](const QString& id) {
                                           if (!selbst) return;
                                           // The kind is asked when the choice is made. The
                                           // argument order differs as well: `linkMarkerToCue`
                                           // takes the marker first, while `linkCues` takes the
                                           // cue this dialog was opened for first.
                                           if (isMarkerLinkTarget(selbst->state_, id)) selbst->state_.linkMarkerToCue(id, cueId);
                                           else selbst->state_.linkCues(cueId, id);
                                       });
    d->setObjectName(QStringLiteral("amCueLinkDialog"));
}

void ZeitplanerMarkerListe::_showMarkerLinkDialog(const QString& markerId) {
    const TimeMarker* m = marker(markerId);
    if (!m) return;
    // Only cues are offered here, so the callback can link without asking for the kind of target.
    const QList<LinkTarget> ziele = allCueTargets(state_);
    if (ziele.isEmpty()) {
        meldung(w(QStringLiteral("Keine weiteren Cues zum Verknüpfen vorhanden."), QStringLiteral("No more cues available to link.")));
        return;
    }
    QString label = _markerLabel(state_, *m);
    if (label.isEmpty()) label = QStringLiteral("Marker");
    QPointer<ZeitplanerMarkerListe> selbst = this;
    auto* d = LinkPickerDialog::zeigen(this, w(QStringLiteral("%1 verknüpfen mit …"), QStringLiteral("Link %1 with …")).arg(label), ziele,
                                       [selbst, markerId](const QString& cueId) {
                                           // The marker is named by its id and not by `m`, which
                                           // may no longer be valid when the user picks.
                                           if (selbst) selbst->state_.linkTimeMarkerToCue(markerId, cueId);
                                       });
    d->setObjectName(QStringLiteral("amMarkerLinkDialog"));
}

// ---- entrances, notes and cue details -------------------------------------------------------------

QDialog* ZeitplanerMarkerListe::_showAuftrittDialog(int64_t oeffnung) {
    const AppLocalizations& l = AppLocalizations::of(this);
    // The chosen role is kept here and not read from the box, because the box is cleared and
    // refilled after the cast dialog. It stays empty while the production has no roles.
    auto rolle = std::make_shared<std::optional<QString>>();
    if (const Production* p = state_.currentProduction(); p && !p->roles.isEmpty()) *rolle = p->roles.first().id;
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    auto* zeitFeld = new QLineEdit(audioMarkUhr(amZeitKlemmen(oeffnung)));
    v->addWidget(_markerTimeBlock(zeitFeld, l));
    auto* rollenZeile = new QHBoxLayout;
    auto* rollenWahl = new QComboBox(inhalt);
    rollenWahl->setObjectName(QStringLiteral("amRollenWahl"));
    rollenWahl->setPlaceholderText(w(QStringLiteral("Rolle wählen"), QStringLiteral("Choose role")));
    // The box and this hint share one place in the row; `rollenZeigen` shows the one that fits.
    auto* keineRollen = textLabel(w(QStringLiteral("Noch keine Rollen. Im Regiebuch unter „Besetzung / Rollen“ anlegen."),
                                    QStringLiteral("No roles yet. Create them in the prompt book under “Cast / roles”.")),
                                  inhalt, true);
    keineRollen->setObjectName(QStringLiteral("amKeineRollen"));
    rollenZeile->addWidget(rollenWahl, 1);
    rollenZeile->addWidget(keineRollen, 1);
    auto* besetzung = new AmKnopf(ic::groups, QString(), QColor::fromRgba(0xFF2196F3), [] {}, inhalt);
    besetzung->setObjectName(QStringLiteral("amBesetzung"));
    besetzung->setToolTip(w(QStringLiteral("Besetzung bearbeiten"), QStringLiteral("Edit the cast")));
    rollenZeile->addWidget(besetzung);
    v->addLayout(rollenZeile);
    v->addWidget(new QLabel(w(QStringLiteral("Notiz (optional)"), QStringLiteral("Note (optional)")), inhalt));
    auto* notiz = new QLineEdit(inhalt);
    notiz->setObjectName(QStringLiteral("amNotizFeld"));
    v->addWidget(notiz);
    auto* fehler = fehlerLabel(inhalt);
    v->addWidget(fehler);
    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QStringLiteral("amAbbrechen"));
    auto* setzen = new AppDialogPrimaryButton(w(QStringLiteral("Setzen"), QStringLiteral("Set")), ic::add, [] {});
    setzen->setObjectName(QStringLiteral("amSetzen"));
    AppDialog* d = rahmen(this, QStringLiteral("amAuftrittDialog"), w(QStringLiteral("Auftritt setzen"), QStringLiteral("Place an entrance")),
                          ic::directions_walk, am::kAuftrittGruen, inhalt, {abbrechen, setzen});
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    // Uses `this` directly, so it may be called only after `selbst` was tested, as the tap of the
    // set button does.
    const auto rollenName = [this, rolle] {
        const Role* r = *rolle ? AppStateTextbookOps::roleById(state_, **rolle) : nullptr;
        return r && !r->name.isEmpty() ? r->name : w(QStringLiteral("Rolle"), QStringLiteral("Role"));
    };
    // Drawn again after the cast dialog: new roles and names show, a deleted choice
    // falls back to the first role.
    const auto rollenZeigen = [this, rolle, rollenWahl, keineRollen] {
        const Production* p = state_.currentProduction();
        const QList<Role> rollen = p ? p->roles : QList<Role>();
        bool da = false;
        for (const Role& r : rollen) da = da || (*rolle && r.id == **rolle);
        if (!da) *rolle = rollen.isEmpty() ? std::nullopt : std::optional<QString>(rollen.first().id);
        // Clearing and refilling changes the box's index several times; the blocker keeps those
        // signals quiet until the final choice is set.
        const QSignalBlocker still(rollenWahl);
        rollenWahl->clear();
        for (const Role& r : rollen)
            rollenWahl->addItem(punkt(QColor::fromRgba(QRgb(r.color))),
                                rollenWahl->fontMetrics().elidedText(r.name.isEmpty() ? w(QStringLiteral("Rolle"), QStringLiteral("Role")) : r.name,
                                                                      Qt::ElideRight, 260),
                                r.id);
        // Looked up by id, so the choice survives when roles were added, removed or reordered.
        rollenWahl->setCurrentIndex(*rolle ? rollenWahl->findData(**rolle) : -1);
        rollenWahl->setVisible(!rollen.isEmpty());
        keineRollen->setVisible(rollen.isEmpty());
    };
    rollenZeigen();
    QObject::connect(rollenWahl, &QComboBox::activated, d, [rolle, rollenWahl](int i) { *rolle = rollenWahl->itemData(i).toString(); });
    QPointer<ZeitplanerMarkerListe> selbst = this;
    QPointer<AppDialog> dialog = d;
    // Two guards are needed because the cast dialog reports back later: the list or the entrance
    // dialog may have gone by then, and `rollenZeigen` uses widgets of the one and the state of
    // the other.
    besetzung->setTap([selbst, dialog, rollenZeigen] {
        if (!selbst || !dialog) return;
        // Over the entrance dialog, which stays open and then shows the roles anew.
        showCastManagerDialog(dialog, selbst->state_, {}, [selbst, dialog, rollenZeigen] {
            if (selbst && dialog) rollenZeigen();
        });
    });
    setzen->setTap([=] {
        if (!selbst) return;
        AppState& s = selbst->state_;
        TimeMarker m;
        m.timestampMs = zeitAusFeld(zeitFeld, oeffnung);
        m.type = QStringLiteral("auftritt");
        // Without a role the marker gets an empty role id, and the prompt book check below is
        // skipped, as it compares roles.
        m.roleId = rolle->value_or(QString());
        m.note = notiz->text().trimmed();
        // The prompt book's rule is asked before closing, so a refused entrance keeps
        // its note in the open dialog.
        if (const Production* p = s.currentProduction(); p && !m.roleId.isEmpty()) {
            const auto szene = szeneImAudioMark(*p, m.timestampMs);
            // The rule holds within one scene, so it applies only when the time falls into a known
            // one. The same role may enter again in a different scene.
            if (szene && !szene->isEmpty() && auftrittImBuch(*p, m.roleId, *szene)) {
                fehler->setText(rollenName() + selbst->w(QStringLiteral(" tritt in dieser Szene schon im Regiebuch auf. Ein Auftritt liegt an einer Stelle."),
                                                         QStringLiteral(" already enters in this scene in the prompt book. An entrance lives in one place.")));
                fehler->show();
                selbst->meldungMitSchluessel(fehler->text(), QStringLiteral("am-auftritt-im-regiebuch"));
                d->inhaltGeaendert();
                return;
            }
        }
        d->close();
        // `addTimeMarker` can still refuse after the check above. The dialog is closed by then, so
        // the refusal shows only as a message, under the same key as the earlier one.
        if (!s.addTimeMarker(m))
            selbst->meldungMitSchluessel(rollenName() + selbst->w(QStringLiteral(" tritt in dieser Szene schon im Regiebuch auf. Ein Auftritt liegt an einer Stelle."),
                                                                  QStringLiteral(" already enters in this scene in the prompt book. An entrance lives in one place.")),
                                         QStringLiteral("am-auftritt-im-regiebuch"));
    });
    d->open();
    return d;
}

QDialog* ZeitplanerMarkerListe::_showNoteOnlyMarkerDialog(int64_t oeffnung) {
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    v->addWidget(textLabel(audioMarkUhr(oeffnung), inhalt, true));
    auto* zeitFeld = new QLineEdit(audioMarkUhr(amZeitKlemmen(oeffnung)));
    v->addWidget(_markerTimeBlock(zeitFeld, l));
    v->addWidget(new QLabel(w(QStringLiteral("Notiz"), QStringLiteral("Note")), inhalt));
    auto* notiz = new QPlainTextEdit(inhalt);
    notiz->setObjectName(QStringLiteral("amNotizText"));
    notiz->setPlaceholderText(w(QStringLiteral("z. B. Übergang prüfen, Timing anpassen…"), QStringLiteral("e.g. check transition, adjust timing…")));
    // Room for three lines of text; the extra 14 pixels cover the frame and margins of the field.
    notiz->setFixedHeight(notiz->fontMetrics().lineSpacing() * 3 + 14);
    // Without this, Tab would put a tab character into the note and the keyboard could not leave
    // the field that way.
    notiz->setTabChangesFocus(true);
    v->addWidget(notiz);
    auto* abbrechen = dialogKnopf(w(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), QStringLiteral("amAbbrechen"));
    auto* setzen = new AppDialogPrimaryButton(w(QStringLiteral("Marker setzen"), QStringLiteral("Place marker")), ic::bookmark_border, [] {});
    setzen->setObjectName(QStringLiteral("amSetzen"));
    AppDialog* d = rahmen(this, QStringLiteral("amNotizDialog"), w(QStringLiteral("Notiz-Marker"), QStringLiteral("Note marker")),
                          ic::bookmark_border, am::kOrange, inhalt, {abbrechen, setzen});
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::close);
    QPointer<ZeitplanerMarkerListe> selbst = this;
    setzen->setTap([=] {
        // The marker is filled before the dialog closes and added afterwards. It carries only a
        // time and a note, no cue and no role; an empty note is accepted.
        TimeMarker m;
        m.timestampMs = zeitAusFeld(zeitFeld, oeffnung);
        m.note = notiz->toPlainText().trimmed();
        d->close();
        if (selbst) selbst->state_.addTimeMarker(m);
    });
    d->open();
    notiz->setFocus();
    return d;
}

// Shows a cue's fields for editing and writes title and note straight to the state as they are
// typed. There is nothing to confirm or take back: the button at the end only closes. It returns
// null when the cue does not exist.
QDialog* ZeitplanerMarkerListe::_showCueDetailsDialog(const QString& cueId) {
    const auto ort = state_.findCue(cueId);
    if (!ort) return nullptr;
    // A reference into the production, meant for building the dialog only. The handlers below copy
    // the ids of scene and cue and name the cue anew with each change.
    const Cue& c = *ort->cue;
    const QString szene = ort->scene->id;
    const int64_t gf = gewerkFarbe(c.gewerk);
    const QColor akzent = QColor::fromRgba(QRgb(gf));
    auto* inhalt = new QWidget;
    auto* v = new QVBoxLayout(inhalt);
    auto* kopf = new QHBoxLayout;
    auto* chip = new QLabel(c.displayNum(), inhalt);
    chip->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 1px 6px; font-weight: 700;").arg(akzent.name()));
    kopf->addWidget(chip);
    auto* kopfText = new QLabel(inhalt);
    kopfText->setText(kopfText->fontMetrics().elidedText(w(QStringLiteral("Cue-Details · "), QStringLiteral("Cue details · ")) + ort->scene->title,
                                                         Qt::ElideRight, 420));
    kopf->addWidget(kopfText, 1);
    v->addLayout(kopf);
    v->addWidget(new QLabel(w(QStringLiteral("Titel"), QStringLiteral("Title")), inhalt));
    auto* titel = new QLineEdit(c.title, inhalt);
    titel->setObjectName(QStringLiteral("amCueTitel"));
    v->addWidget(titel);
    // The handlers hold the state and not the list, so edits still arrive if the list is gone
    // while the dialog is open. The state must outlive the dialog.
    AppState* s = &state_;
    QObject::connect(titel, &QLineEdit::textEdited, inhalt, [s, szene, cueId](const QString& t) {
        // The change names only the title; the note handler below does the same with the notes, so
        // neither sends an old copy of the other's text.
        CueAenderung a;
        a.title = t;
        s->updateCue(szene, cueId, a);
    });
    auto* details = new CueDetailFields(state_, szene, cueId, inhalt);
    details->setObjectName(QStringLiteral("zp_detail_") + cueId);
    v->addWidget(details);
    for (const Section& sec : state_.activeSections()) v->addWidget(new TagRow(sec.id, sec.label, state_, szene, cueId, inhalt));
    if (c.gewerk != u"sonstige") {
        v->addWidget(new QLabel(w(QStringLiteral("Notiz"), QStringLiteral("Note")), inhalt));
        auto* notiz = new QPlainTextEdit(c.notes, inhalt);
        notiz->setObjectName(QStringLiteral("amCueNotiz"));
        notiz->setFixedHeight(notiz->fontMetrics().lineSpacing() * 3 + 14);
        notiz->setTabChangesFocus(true);
        // Connected after the field was filled by its constructor, so opening the dialog does not
        // write the note back.
        QObject::connect(notiz, &QPlainTextEdit::textChanged, inhalt, [s, szene, cueId, notiz] {
            CueAenderung a;
            a.notes = notiz->toPlainText();
            s->updateCue(szene, cueId, a);
        });
        v->addWidget(notiz);
    }
    auto* fertig = new AppDialogPrimaryButton(w(QStringLiteral("Fertig"), QStringLiteral("Done")), ic::check, [] {});
    fertig->setObjectName(QStringLiteral("amFertig"));
    AppDialog* d = rahmen(this, QStringLiteral("amCueDetailsDialog"), c.displayNum(), ic::tune, akzent, inhalt, {fertig}, 560);
    // Caps the height, since the number of tag rows grows with the active sections.
    d->setMaximumHeight(640);
    fertig->setTap([d] { d->close(); });
    d->open();
    return d;
}

}  // namespace kulisso
