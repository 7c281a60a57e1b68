/*
 * Shows when each role wears which costume and how much time a change between two appearances
 * leaves, either as one strip of scenes per role or as a table by cue. A rebuild of the view
 * derives strips from the current production, makes or keeps a row per role, and then fills the
 * side panel for the selected change. Child widgets report back through callbacks that carry ids;
 * a tap sets a selection and rebuilds, while edits in the panel and paint strokes are written
 * through AppStateFixtureOps. The view also follows the state's change signal, so strips and their
 * pointers into the production are taken afresh with each rebuild. A paint stroke lives in the
 * view from press to release and is written in one go at its end.
 */
#include "screens/requisite/schnellumzuege.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/requisite/umzugsliste.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_nach.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kulisso {

namespace {

using PlanOps = AppStateFixtureOps::UmzugAenderung;
// Both values go to AnsichtMitAngaben in the view's constructor: the width from which the panel
// stands beside the content, and the width of the panel itself.
constexpr int kPlanBreitAb = 900;
constexpr int kPlanPanel = 300;

QColor planFarbe() { return QColor::fromRgba(QRgb(gewerkFarbe(QStringLiteral("sonstige")))); }
// A role colour of 0 counts as not set and falls back to the shared plan colour. Other values are
// read as 0xAARRGGBB, so the top byte is the opacity: 0xFFC62828 is an opaque red.
QColor planRollenFarbe(const Role& r) { return r.color != 0 ? QColor::fromRgba(QRgb(r.color)) : planFarbe(); }
// Outline of a selected bar, hanger, sign or cell. It runs against the theme, near white on dark
// and near black on light, so that it stands out from role colours.
QColor planKontrast() { return AppTheme::dunkel ? QColor(0xF4, 0xF3, 0xEF) : QColor(0x1F, 0x1F, 0x1D); }
// Marks changes whose art is "offen": the sign in the bar, the eye in the cue table and the head
// of the panel take this colour, so the three have to stay in step.
QColor planOffenFarbe() { return AppTheme::dunkel ? QColor(0xBA, 0x75, 0x17) : QColor(0xEF, 0x6C, 0x00); }

// Returns the first role with that id as a pointer into p.roles, or null when none has it. The
// pointer is good only as long as that list isn't altered, so callbacks that run later keep the id
// instead.
const Role* planRolle(const Production& p, const QString& id) {
    for (const Role& r : p.roles)
        if (r.id == id) return &r;
    return nullptr;
}

// Text is trimmed before it reaches the callback, so a field holding nothing but blanks is stored
// as an empty string. The key becomes the object name, and _PanelFokus finds the cell again by
// that name after a rebuild; two cells of one panel must not share a key.
_Cell* planTextFeld(const QString& key, const QString& wert, const QString& hinweis, std::function<void(const QString&)> speichern) {
    auto* c = new _Cell(wert, [speichern = std::move(speichern)](const QString& t) { speichern(t.trimmed()); },
                        {.platzhalter = hinweis, .mehrzeilig = false});
    c->setObjectName(key);
    return c;
}

// Time counterpart of planTextFeld. The callback receives an optional, and the callers turn an
// empty one into an explicit removal of the stored time. The hint is a placeholder and is not
// stored, which lets a computed time be shown there without becoming an entry.
_Cell* planZeitFeld(const QString& key, std::optional<int64_t> wert, const QString& hinweis,
                std::function<void(std::optional<int64_t>)> speichern) {
    _Cell* c = _zeitZelle(std::move(speichern));
    c->setObjectName(key);
    c->setPlatzhalter(hinweis);
    _zeitZelleZeigen(c, wert);
    return c;
}

// Equal stretch factors split the width in half, whatever the two fields hold. Both widgets become
// children of the returned box through its layout.
QWidget* planNebeneinander(QWidget* a, QWidget* b) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(a, 1);
    h->addWidget(b, 1);
    return w;
}

// The undecided state gives an empty text; the panel leaves the whole line out in that case
// instead of showing an empty one.
QString planZustandText(const AppLocalizations& l, UmzugZustand z) {
    switch (z) {
    case UmzugZustand::reicht: return l.waehle(QStringLiteral("Die Zeit reicht"), QStringLiteral("Time is enough"));
    case UmzugZustand::knapp: return l.waehle(QStringLiteral("Das wird knapp"), QStringLiteral("This gets tight"));
    case UmzugZustand::zuKnapp: return l.waehle(QStringLiteral("zu knapp"), QStringLiteral("too short"));
    case UmzugZustand::offen: break;
    }
    return {};
}

// The panels' delete button: removes the change and closes the panel.
DeleteButton* umzugLoeschenKnopf(AppState* s, const QString& id, const std::function<void()>& schliessen,
                                 const AppLocalizations& l) {
    // Id and callback are captured by value, because the button is pressed long after the
    // arguments of this function are gone. The change is removed before the panel closes, so the
    // rebuild that closing asks for no longer finds it.
    auto* weg = new DeleteButton([s, id, schliessen] {
        AppStateFixtureOps::umzugLoeschen(*s, id);
        if (schliessen) schliessen();
    }, l.waehle(QStringLiteral("Umzug entfernen"), QStringLiteral("Remove change")));
    weg->setObjectName(QStringLiteral("umzug-angabe-loeschen"));
    return weg;
}

}  // namespace

// Puts a small quiet label above a field. The field is handed over: the layout makes it a child of
// the returned box, which itself has no parent until the details card takes it.
QWidget* beschriftet(const QString& label, QWidget* feld) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 8, 0, 0);
    v->setSpacing(3);
    auto* l = new QLabel(label, w);
    QFont f = l->font();
    f.setPointSizeF(11);
    f.setWeight(QFont::DemiBold);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    v->addWidget(l);
    v->addWidget(feld);
    return w;
}

// ---- Panels --------------------------------------------------------------------------------

_UmzugAngaben::_UmzugAngaben(AppState& state, const UmzugStreifen& streifen, int k, std::function<void()> schliessen,
                             QWidget* parent)
    : QWidget(parent) {
    // Needs a current production and a k that is an index into streifen.bloecke; k counts bars,
    // not scenes. Without a parent widget the language is looked up from the state.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : &state);
    const Production* p = state.currentProduction();
    const Role& rolle = *streifen.rolle;
    // The role is reached through a pointer into the production. Its id is copied out here, since
    // the writers below run later, when that list may have been changed.
    const QString rolleId = rolle.id;
    const KostuemBlock& b = streifen.bloecke.at(k);
    const QString kleidHinweis = l.waehle(QStringLiteral("etwa Kleid weiß"), QStringLiteral("for example white dress"));
    const QString zeitHinweis = l.waehle(QStringLiteral("90 oder 1:30"), QStringLiteral("90 or 1:30"));
    AppState* s = &state;
    QList<QWidget*> inhalt;
    QString titel;

    // Edits the change by its id while it exists; a place without one gets it made.
    const auto schreiber = [s, rolleId](const Umzug* u, const QString& szene) {
        // Only the id is taken from the pointer, and the returned writer looks the change up again
        // at each call. If the id is empty, or the change has been deleted while the panel stood
        // open, the edit goes to umzugSetzen for this role and scene; otherwise umzugAendern edits
        // the existing change.
        const QString id = u ? u->id : QString();
        return [s, rolleId, szene, id](const PlanOps& a) {
            const Production* p = s->currentProduction();
            bool da = false;
            if (p && !id.isEmpty())
                for (const Umzug& x : p->umzuege) da = da || x.id == id;
            if (da) AppStateFixtureOps::umzugAendern(*s, id, a);
            else AppStateFixtureOps::umzugSetzen(*s, rolleId, szene, a);
        };
    };

    // The first bar has no bar before it and hence no place for a change, so its panel offers just
    // the costume and a note. The writer still may create an entry for the bar's first scene in
    // order to hold that costume.
    if (k == 0) {
        titel = rolle.name + l.waehle(QStringLiteral(", ab "), QStringLiteral(", from ")) + _szeneKurz(*p, b.anfang);
        const auto schreiben = schreiber(b.umzug, b.szeneId);
        inhalt << beschriftet(l.waehle(QStringLiteral("Kostüm"), QStringLiteral("Costume")),
                              planTextFeld(QStringLiteral("umzug-angabe-kostuem"), b.kostuem(), kleidHinweis,
                                       [schreiben](const QString& t) { schreiben({.kostuem = t}); }));
        auto* notiz = new QLabel(l.waehle(QStringLiteral("Das erste Kostüm der Rolle. Jeder weitere Balken beginnt mit einem Umzug."),
                                          QStringLiteral("The first costume of the role. Every further bar starts with a change.")));
        notiz->setWordWrap(true);
        QFont f = notiz->font();
        f.setPointSizeF(11.5);
        notiz->setFont(f);
        notiz->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
        inhalt << notiz;
    } else {
        // Place k - 1 lies between bar k - 1 and bar k. For k = 2 this reads plaetze[1] and
        // bloecke[1], that is the gap before the third bar and the costume worn until then.
        const UmzugPlatz& pl = streifen.plaetze.at(k - 1);
        const KostuemBlock& a = streifen.bloecke.at(k - 1);
        const Umzug* u = pl.umzug;
        titel = rolle.name + l.waehle(QStringLiteral(", vor "), QStringLiteral(", before ")) + _szeneKurz(*p, pl.nachIndex);
        // Two writers with different targets: "From" edits the costume of the bar before, which
        // belongs to that bar's own change, while the other fields edit the change at this place.
        // Swapping them would rename the wrong costume.
        const auto vorher = schreiber(a.umzug, a.szeneId);
        const auto schreiben = schreiber(u, pl.vorSzene);
        inhalt << beschriftet(l.waehle(QStringLiteral("Von"), QStringLiteral("From")),
                              planTextFeld(QStringLiteral("umzug-angabe-von"), a.kostuem(), kleidHinweis,
                                       [vorher](const QString& t) { vorher({.kostuem = t}); }));
        inhalt << beschriftet(l.waehle(QStringLiteral("Nach"), QStringLiteral("To")),
                              planTextFeld(QStringLiteral("umzug-angabe-kostuem"), u ? u->kostuem : QString(), kleidHinweis,
                                       [schreiben](const QString& t) { schreiben({.kostuem = t}); }));
        inhalt << beschriftet(l.waehle(QStringLiteral("Ort"), QStringLiteral("Place")),
                              planTextFeld(QStringLiteral("umzug-angabe-ort"), u ? u->ort : QString(),
                                       l.waehle(QStringLiteral("etwa Kabine links"), QStringLiteral("for example booth left")),
                                       [schreiben](const QString& t) { schreiben({.ort = t}); }));
        inhalt << beschriftet(l.waehle(QStringLiteral("Helfer"), QStringLiteral("Dresser")),
                              planTextFeld(QStringLiteral("umzug-angabe-helfer"), u ? u->helfer : QString(), {},
                                       [schreiben](const QString& t) { schreiben({.helfer = t}); }));
        inhalt << beschriftet(l.waehle(QStringLiteral("Ablauf: aus, dann an"), QStringLiteral("Order: off, then on")),
                              planTextFeld(QStringLiteral("umzug-angabe-ablauf"), u ? u->notiz : QString(),
                                       l.waehle(QStringLiteral("Schleier, Kleid aus, dann Kleid zerrissen"),
                                                QStringLiteral("veil, dress off, then torn dress")),
                                       [schreiben](const QString& t) { schreiben({.notiz = t}); }));
        // A computed time appears as a placeholder marked as approximate, and the field itself
        // stays empty. Thus it remains visible whether somebody has entered a time; without a
        // computed one the hint shows how to write it.
        const QString autoHinweis = pl.autoZeit ? l.waehle(QStringLiteral("ca. "), QStringLiteral("approx. ")) + umzugZeit(*pl.autoZeit)
                                                : zeitHinweis;
        // An emptied time field sends noetigWeg or zeitWeg. An empty optional alone could not say
        // this, because an edit of another field, such as {.ort = t}, leaves noetig and zeit empty
        // too and must not wipe them.
        inhalt << planNebeneinander(
            beschriftet(l.waehle(QStringLiteral("Dauert"), QStringLiteral("Takes")),
                        planZeitFeld(QStringLiteral("umzug-angabe-noetig"), u ? u->noetig : std::nullopt, zeitHinweis,
                                 [schreiben](std::optional<int64_t> v) { schreiben(v ? PlanOps{.noetig = v} : PlanOps{.noetigWeg = true}); })),
            beschriftet(l.waehle(QStringLiteral("Zeit bis zum Auftritt"), QStringLiteral("Time until the entrance")),
                        planZeitFeld(QStringLiteral("umzug-angabe-zeit"), u ? u->zeit : std::nullopt, autoHinweis,
                                 [schreiben](std::optional<int64_t> v) { schreiben(v ? PlanOps{.zeit = v} : PlanOps{.zeitWeg = true}); })));
        const UmzugZustand z = pl.zustand();
        // With the state undecided there is nothing to judge, so neither icon nor text is made. Of
        // the other three, just the one with enough time gets the tick; tight and too short share
        // the warning sign and differ in text and colour.
        if (z != UmzugZustand::offen) {
            const QColor farbe = _zustandFarbe(z, AppTheme::dunkel);
            auto* zeile = new QWidget;
            zeile->setObjectName(QStringLiteral("umzug-angabe-zustand"));
            auto* h = new QHBoxLayout(zeile);
            h->setContentsMargins(0, 8, 0, 0);
            auto* icon = new QLabel(iconText(z == UmzugZustand::reicht ? ic::check_circle : ic::warning));
            icon->setFont(iconSchrift(18));
            icon->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
            auto* text = new QLabel(planZustandText(l, z));
            text->setObjectName(QStringLiteral("umzug-angabe-zustand-text"));
            QFont f = text->font();
            f.setPointSizeF(13);
            f.setBold(true);
            text->setFont(f);
            text->setStyleSheet(QStringLiteral("color: %1;").arg(farbe.name()));
            h->addWidget(icon);
            h->addWidget(text, 1);
            inhalt << zeile;
        }
        // A place without a change has nothing to delete. The button appears once an edit has
        // created the change and the panel is built again.
        if (u) inhalt << umzugLoeschenKnopf(s, u->id, schliessen, l);
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    karte_ = new AngabenKarte(QStringLiteral("umzug-angaben"), titel, inhalt, planRollenFarbe(rolle), schliessen, this);
    v->addWidget(karte_);
}

_UmzugInSzeneAngaben::_UmzugInSzeneAngaben(AppState& state, const Umzug& u, std::function<void()> schliessen, QWidget* parent)
    : QWidget(parent) {
    // Panel for a change inside a scene. Unlike the strip panel it starts from an existing change,
    // so its writer edits by id and has no branch that creates one.
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : &state);
    const Production* p = state.currentProduction();
    const Role* r = p ? planRolle(*p, u.rolle) : nullptr;
    const bool offen = u.art == u"offen";
    const auto cue = p ? umzugCue(*p, u) : std::nullopt;
    // The title is put together from optional parts: a role or cue that can't be found leaves its
    // part empty, and the panel opens all the same.
    const QString titel = (r ? r->name : QString()) + QStringLiteral(", ") +
                          (offen ? l.waehle(QStringLiteral("offen"), QStringLiteral("open"))
                                 : l.waehle(QStringLiteral("hinten"), QStringLiteral("offstage"))) +
                          l.waehle(QStringLiteral(" an "), QStringLiteral(" at ")) + (cue ? cue->cue->displayNum() : QString());
    AppState* s = &state;
    const QString id = u.id;
    // Holds the id and not the reference u, which points into the production's list and may not
    // outlive the next edit.
    const auto schreiben = [s, id](const PlanOps& a) { AppStateFixtureOps::umzugAendern(*s, id, a); };
    const QString kleidHinweis = l.waehle(QStringLiteral("etwa Kleid weiß"), QStringLiteral("for example white dress"));
    const QString zeitHinweis = l.waehle(QStringLiteral("90 oder 1:30"), QStringLiteral("90 or 1:30"));
    QList<QWidget*> inhalt;
    // Here the costume before is a field of the change itself (.von). Between two bars the same
    // entry is read from and written to the earlier bar, so the two panels can't share this part.
    inhalt << beschriftet(l.waehle(QStringLiteral("Von"), QStringLiteral("From")),
                          planTextFeld(QStringLiteral("umzug-angabe-von"), u.von, kleidHinweis,
                                   [schreiben](const QString& t) { schreiben({.von = t}); }));
    inhalt << beschriftet(l.waehle(QStringLiteral("Nach"), QStringLiteral("To")),
                          planTextFeld(QStringLiteral("umzug-angabe-kostuem"), u.kostuem, kleidHinweis,
                                   [schreiben](const QString& t) { schreiben({.kostuem = t}); }));
    inhalt << beschriftet(l.waehle(QStringLiteral("Ort"), QStringLiteral("Place")),
                          planTextFeld(QStringLiteral("umzug-angabe-ort"), u.ort,
                                   l.waehle(QStringLiteral("etwa Kabine links"), QStringLiteral("for example booth left")),
                                   [schreiben](const QString& t) { schreiben({.ort = t}); }));
    inhalt << beschriftet(l.waehle(QStringLiteral("Helfer"), QStringLiteral("Dresser")),
                          planTextFeld(QStringLiteral("umzug-angabe-helfer"), u.helfer, {},
                                   [schreiben](const QString& t) { schreiben({.helfer = t}); }));
    inhalt << planNebeneinander(
        beschriftet(l.waehle(QStringLiteral("Dauert"), QStringLiteral("Takes")),
                    planZeitFeld(QStringLiteral("umzug-angabe-noetig"), u.noetig, zeitHinweis,
                             [schreiben](std::optional<int64_t> v) { schreiben(v ? PlanOps{.noetig = v} : PlanOps{.noetigWeg = true}); })),
        beschriftet(l.waehle(QStringLiteral("Zeit, die bleibt"), QStringLiteral("Time available")),
                    planZeitFeld(QStringLiteral("umzug-angabe-zeit"), u.zeit, zeitHinweis,
                             [schreiben](std::optional<int64_t> v) { schreiben(v ? PlanOps{.zeit = v} : PlanOps{.zeitWeg = true}); })));
    inhalt << umzugLoeschenKnopf(s, id, schliessen, l);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // An open change gives the card the warning colour; an offstage one passes no colour and
    // leaves the choice to the card.
    karte_ = new AngabenKarte(QStringLiteral("umzug-angaben"), titel, inhalt,
                              offen ? std::optional<QColor>(planOffenFarbe()) : std::nullopt, schliessen, this);
    v->addWidget(karte_);
}

// ---- Hanger and sign -----------------------------------------------------------------------

void _wegraeumen(QWidget* w) {
    // Takes a widget out of the view at once but deletes it later. Many calls come from a rebuild
    // started by a tap on the very widget being removed, and deleting it directly would pull it
    // away under its running event handler. Losing the parent right away also keeps later searches
    // through the children from finding it. Null is accepted, which callers use for rows that
    // don't exist yet.
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

// Notes which cell of the old panel is being typed in, before that panel is replaced. A null panel
// or one without a focused cell gives an empty name, and auf() then does nothing.
_PanelFokus _PanelFokus::von(const QWidget* panel) {
    _PanelFokus f;
    if (panel)
        for (_Cell* c : panel->findChildren<_Cell*>())
            if (c->hatFokus() && c->zeile()) {
                // The name is the link between old and new panel: pointers to cells don't survive
                // the rebuild, while planTextFeld and planZeitFeld give the same field the same
                // name each time.
                f.name = c->objectName();
                // Only a text typed and not yet taken is carried over: one the state holds
                // is the stored value, which the new panel shows as it is now (the change
                // shown may be another one).
                if (c->zeile()->text() != c->stand()) f.text = c->zeile()->text();
                f.pos = c->zeile()->cursorPosition();
            }
    return f;
}

// Counterpart of von(), to be called on the new panel. If that panel has no cell of this name, for
// example because the field isn't offered any more, the focus is simply not restored.
void _PanelFokus::auf(QWidget* panel) const {
    if (name.isEmpty() || !panel) return;
    _Cell* c = panel->findChild<_Cell*>(name);
    if (!c || !c->zeile()) return;
    if (text && c->zeile()->text() != *text) {
        // What was typed stays, without being reported again.
        const QSignalBlocker still(c->zeile());
        c->zeile()->setText(*text);
    }
    // The stored text may be shorter than the one the caret was noted in, so the position is cut
    // to its length: caret 8 in a text that now has 5 characters goes to 5. This has to follow
    // setText, which moves the caret itself.
    c->zeile()->setCursorPosition(std::min(pos, int(c->zeile()->text().size())));
    c->zeile()->setFocus(Qt::OtherFocusReason);
}

// An empty callback makes the area inert: no hand cursor here and no reaction in
// mouseReleaseEvent. The cue table relies on this for cells that can't be selected.
_TippFlaeche::_TippFlaeche(std::function<void()> tippen, QWidget* parent) : QWidget(parent), tippen_(std::move(tippen)) {
    if (tippen_) setCursor(Qt::PointingHandCursor);
}

void _TippFlaeche::setTippVerzoegerung(int ms) { TippNach::setzen(this, ms); }

int _TippFlaeche::tippVerzoegerung() const { return TippNach::von(this); }

// A tap counts on release and only inside the area, so sliding off before letting go cancels it.
// The callback is the last step because it may rebuild the view and clear this very widget away;
// nothing here may use the widget's members after it.
void _TippFlaeche::mouseReleaseEvent(QMouseEvent* e) {
    if (tippen_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) tippen_();
}

void _TippFlaeche::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void _TippFlaeche::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

// Everything shown is copied out of the place while constructing: state, whether a change exists,
// and the time as text. The hanger keeps no pointer to the place, so painting it later doesn't
// depend on the strip still being there.
_Buegel::_Buegel(const UmzugPlatz& pl, bool hervor, bool kompakt, std::function<void()> tippen, QWidget* parent)
    : _TippFlaeche(std::move(tippen), parent), zustand_(pl.zustand()), hervor_(hervor), kompakt_(kompakt),
      eingetragen_(pl.umzug != nullptr) {
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    // An entered time wins over the computed one, and the computed one carries a prefix that marks
    // it as approximate. With neither the text stays empty, which the choice of icon below also
    // reads.
    if (pl.umzug && pl.umzug->zeit) zeit_ = umzugZeit(*pl.umzug->zeit);
    else if (pl.autoZeit) zeit_ = l.waehle(QStringLiteral("ca. "), QStringLiteral("approx. ")) + umzugZeit(*pl.autoZeit);
    if (kompakt_) setToolTip(l.waehle(QStringLiteral("Umzug eintragen"), QStringLiteral("Enter a change")));
    else setToolTip(zeit_);
    setTippVerzoegerung(400);
}

void _Buegel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const bool farbig = zustand_ != UmzugZustand::offen;
    const QColor farbe = farbig ? _zustandFarbe(zustand_, AppTheme::dunkel) : t.textLeise;
    // Leaves 6 pixels free above and below, so the hanger is lower than the row. Half the
    // remaining height as radius makes the ends fully round.
    const QRectF r = QRectF(rect()).adjusted(1, 6, -1, -6);
    const qreal radius = r.height() / 2;
    p.setBrush(farbig ? mitDeckkraft(farbe, 0.18) : t.karte);
    // The selection outline comes before the state's own colour. An untouched place with nothing
    // entered and nothing computed has no outline until the pointer is over it, which keeps empty
    // places quiet.
    if (hervor_) p.setPen(QPen(planKontrast(), 2));
    else if (farbig || hover() || eingetragen_) p.setPen(QPen(farbe, 1));
    else p.setPen(Qt::NoPen);
    // Compact form: a circle with an icon, as there is no room for a time. The circle takes the
    // shorter side: a hanger of 24 by 24 leaves an inner area of 22 by 12, so the circle is 12
    // across and centred.
    if (kompakt_) {
        const qreal d = std::min(r.width(), r.height());
        const QRectF kreis(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        p.drawEllipse(kreis);
        zeichneIcon(p, kreis, eingetragen_ ? ic::checkroom : ic::add, farbe, 14);
        return;
    }
    p.drawRoundedRect(r, radius, radius);
    // The warning goes first, so a change that is too short shows it even though it is entered.
    // The plus stands for a place with neither a change nor a time; a computed time alone already
    // gives the hanger icon.
    const Icon icon = zustand_ == UmzugZustand::zuKnapp ? ic::warning
                      : (!eingetragen_ && zeit_.isEmpty()) ? ic::add
                                                           : ic::checkroom;
    QRectF iconRect(r.left() + 4, r.top(), 16, r.height());
    zeichneIcon(p, iconRect, icon, farbe, 14);
    QFont f = font();
    f.setPointSizeF(9);
    f.setBold(farbig);
    p.setFont(f);
    p.setPen(farbe);
    // The text starts 20 pixels in, behind the icon, and ends 4 before the edge. These 24 pixels
    // are what the elision width subtracts, so both have to be changed together.
    p.drawText(r.adjusted(20, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(zeit_, Qt::ElideRight, int(r.width()) - 24));
}


_UmzugZeichen::_UmzugZeichen(const Production& p, const Umzug& u, const QColor& planRollenFarbe, bool hervor,
                             std::function<void()> tippen, QWidget* parent)
    : _TippFlaeche(std::move(tippen), parent), offen_(u.art == u"offen"), hervor_(hervor) {
    setObjectName(QStringLiteral("umzug-in-") + u.id);
    setFixedSize(22, 22);
    // planRollenFarbe is the constructor's parameter here and hides the function of the same name:
    // the caller passes the finished role colour. An open change ignores it in favour of the
    // warning colour.
    farbe_ = offen_ ? planOffenFarbe() : planRollenFarbe;
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const auto cue = umzugCue(p, u);
    QStringList zeilen;
    zeilen << (offen_ ? l.waehle(QStringLiteral("Offen, vor Publikum"), QStringLiteral("Open, in view of the audience"))
                      : l.waehle(QStringLiteral("Hinter der Bühne"), QStringLiteral("Offstage"))) +
                  (cue ? l.waehle(QStringLiteral(" an "), QStringLiteral(" at ")) + cue->cue->displayNum() : QString());
    // Blank parts are dropped before joining, so no separator is left hanging. From "" and "red
    // dress" comes "red dress" alone; from "coat" and "red dress" comes "coat → red dress".
    const auto verbinden = [](QStringList teile, const QString& mit) {
        teile.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
        return teile.join(mit);
    };
    zeilen << verbinden({u.von, u.kostuem}, QStringLiteral(" → ")) << verbinden({u.ort, u.helfer}, QStringLiteral(" · "));
    // If both costumes or both place and dresser are blank, the joined line is empty. Removing it
    // here avoids blank lines in the tooltip.
    zeilen.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
    setToolTip(zeilen.join(QLatin1Char('\n')));
    setTippVerzoegerung(300);
}

void _UmzugZeichen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setBrush(hover() || hervor_ ? farbe_ : mitDeckkraft(farbe_, 0.7));
    p.setPen(hervor_ ? QPen(planKontrast(), 2) : QPen(Qt::white, 1));
    p.drawEllipse(r);
    zeichneIcon(p, r, offen_ ? ic::visibility : ic::checkroom, Qt::white, 13);
}



// ---- Switch and cue table ------------------------------------------------------------------

namespace {

// One side of the switch: tinted in the accent while active, grey otherwise.
class UmschaltKnopf : public _TippFlaeche {
public:
    // The button's size is fixed from its own text, measured in the bold font it is painted with:
    // text width plus 12 pixels on either side. Measuring with the inherited font could cut the
    // label.
    UmschaltKnopf(const QString& text, bool aktiv, const QColor& akzent, std::function<void()> tippen, QWidget* parent)
        : _TippFlaeche(std::move(tippen), parent), text_(text), aktiv_(aktiv), akzent_(akzent) {
        QFont f = font();
        f.setPointSizeF(12);
        f.setBold(true);
        setFont(f);
        setFixedSize(QFontMetrics(f).horizontalAdvance(text) + 24, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& t = AppTheme::aktuell();
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (aktiv_) {
            p.setBrush(mitDeckkraft(akzent_, 0.18));
            p.setPen(QPen(mitDeckkraft(akzent_, 0.7), 1));
        } else {
            p.setBrush(hover() ? mitDeckkraft(t.text, 0.05) : Qt::transparent);
            p.setPen(QPen(t.linie, 1));
        }
        p.drawRoundedRect(r, 8, 8);
        p.setPen(aktiv_ ? akzent_ : t.textLeise);
        p.drawText(r, Qt::AlignCenter, text_);
    }

private:
    QString text_;
    bool aktiv_;
    QColor akzent_;
};

// One cell of the cue table.
class KostuemZelle : public _TippFlaeche {
public:
    KostuemZelle(const KostuemFeld& feld, bool erstes, const QColor& rolle, bool gewaehlt, std::function<void()> tippen,
                 QWidget* parent)
        : _TippFlaeche(std::move(tippen), parent), feld_(feld), farbe_(rolle), gewaehlt_(gewaehlt) {
        // Four pixels narrower than a column, since the table adds a gap of 4 after each cell.
        // Together they make one kSpalte, which keeps cells under their header.
        setFixedWidth(_KostuemCueTabelle::kSpalte - 4);
        zuKnapp_ = _KostuemCueTabelle::zustand(feld) == UmzugZustand::zuKnapp;
        // Too little time replaces the role colour altogether, so the box, its border and the
        // second line turn red together.
        if (zuKnapp_) farbe_ = AppTheme::dunkel ? QColor(0xA3, 0x2D, 0x2D) : QColor(0xC6, 0x28, 0x28);
        // The second line belongs to a real change: not to the first costume and not to a costume
        // merely carried on. It is worked out here, and painting later reads just gewechselt and
        // kostuem from the copied field, without following its pointers into the production.
        if (feld.gewechselt && !erstes && feld.umzug) {
            const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
            QStringList teile;
            if (feld.umzug->art == u"offen") teile << l.waehle(QStringLiteral("offen"), QStringLiteral("open"));
            if (!feld.umzug->ort.trimmed().isEmpty()) teile << feld.umzug->ort.trimmed();
            if (feld.umzug->noetig) teile << umzugZeit(*feld.umzug->noetig);
            zweite_ = teile.join(QStringLiteral(" · "));
        }
        // Heights follow the three looks: 54 for a change with a second line, 40 for one without,
        // 26 for a costume that simply goes on.
        setMinimumHeight(feld.gewechselt ? (zweite_.isEmpty() ? 40 : 54) : 26);
    }
    QString zweite() const { return zweite_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& t = AppTheme::aktuell();
        const QRectF r = QRectF(rect()).adjusted(1, 3, -1, -3);
        if (feld_.gewechselt) {
            p.setBrush(mitDeckkraft(farbe_, 0.2));
            p.setPen(QPen(gewaehlt_ ? planKontrast() : mitDeckkraft(farbe_, 0.7), gewaehlt_ ? 2 : 1));
            p.drawRoundedRect(r, 6, 6);
            QFont f = font();
            f.setPointSizeF(12);
            f.setBold(true);
            p.setFont(f);
            p.setPen(t.text);
            // A change whose costume hasn't been named shows a question mark, so that it is still
            // seen as a change that needs an entry.
            const QString k = feld_.kostuem.isEmpty() ? QStringLiteral("?") : feld_.kostuem;
            // With a second line the upper text gives up 20 pixels at the bottom. The second line
            // is drawn from 18 above the lower edge, 16 high, so the two don't overlap.
            const QRectF text = r.adjusted(8, 4, -8, zweite_.isEmpty() ? -4 : -20);
            // The text may wrap, hence it is elided at twice the width, roughly two lines, instead
            // of one.
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QFontMetrics(f).elidedText(k, Qt::ElideRight, int(text.width()) * 2));
            if (!zweite_.isEmpty()) {
                QFont f2 = font();
                f2.setPointSizeF(10.5);
                p.setFont(f2);
                p.setPen(zuKnapp_ ? farbe_ : t.textLeise);
                p.drawText(QRectF(r.left() + 8, r.bottom() - 18, r.width() - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
                           QFontMetrics(f2).elidedText(zweite_, Qt::ElideRight, int(r.width()) - 16));
            }
            return;
        }
        // Nothing worn yet and no change: the cell stays blank. Otherwise the arrow drawn next
        // says that the costume from above is still on.
        if (feld_.kostuem.isEmpty()) return;
        zeichneIcon(p, QRectF(r.left(), r.top(), 16, r.height()), ic::expand_more, t.textLeise, 14);
        QFont f = font();
        f.setPointSizeF(11.5);
        p.setFont(f);
        p.setPen(t.textLeise);
        p.drawText(r.adjusted(18, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(feld_.kostuem, Qt::ElideRight, int(r.width()) - 22));
    }

private:
    KostuemFeld feld_;
    QColor farbe_;
    bool gewaehlt_;
    bool zuKnapp_ = false;
    QString zweite_;
};

}  // namespace

_KostuemUmschalter::_KostuemUmschalter(bool jeCue, const QColor& akzent, std::function<void(bool)> waehlen, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("kostuem-umschalter"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    // Each side passes its fixed value, not a toggle, so tapping the active side reports the same
    // mode again. The view treats that as a deliberate choice as well.
    auto* szene = new UmschaltKnopf(l.waehle(QStringLiteral("je Szene"), QStringLiteral("per scene")), !jeCue, akzent,
                                    [waehlen] { waehlen(false); }, this);
    szene->setObjectName(QStringLiteral("kostuem-je-szene"));
    auto* cue = new UmschaltKnopf(l.waehle(QStringLiteral("je Cue"), QStringLiteral("per cue")), jeCue, akzent,
                                  [waehlen] { waehlen(true); }, this);
    cue->setObjectName(QStringLiteral("kostuem-je-cue"));
    h->addWidget(szene);
    h->addWidget(cue);
}

// A field that belongs to a place between two bars takes that place's verdict, so table and strips
// agree. Otherwise both times must be entered, or the state stays undecided. The reserve has to be
// at least 15 seconds or a quarter of the time needed, whichever is more. For 90 needed the
// quarter is 22: 89 is too short, 110 is tight, 112 is enough. For 40 needed the 15 applies: 54 is
// tight, 55 is enough.
UmzugZustand _KostuemCueTabelle::zustand(const KostuemFeld& feld) {
    if (feld.platz) return feld.platz->zustand();
    const Umzug* u = feld.umzug;
    if (!u || !u->noetig || !u->zeit) return UmzugZustand::offen;
    if (*u->zeit < *u->noetig) return UmzugZustand::zuKnapp;
    if (*u->zeit - *u->noetig < std::max<int64_t>(15, *u->noetig / 4)) return UmzugZustand::knapp;
    return UmzugZustand::reicht;
}

_KostuemCueTabelle::_KostuemCueTabelle(const KostuemAblauf& ablauf, const Production& p, const std::optional<QString>& gewaehlt,
                                       std::function<void(const KostuemFeld&)> tippen, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("kostuem-cue-tabelle"));
    const AppLocalizations& l = AppLocalizations::of(parent ? static_cast<QObject*>(parent) : this);
    const Theme& t = AppTheme::aktuell();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Without rows just a note is shown. Returning here also leaves the width free, as the fixed
    // width below is meant for role columns.
    if (ablauf.zeilen.isEmpty()) {
        auto* leer = new QLabel(l.waehle(QStringLiteral("Noch keine Umzüge"), QStringLiteral("No changes yet")), this);
        leer->setObjectName(QStringLiteral("kostuem-cue-leer"));
        QFont f = leer->font();
        f.setPointSizeF(12.5);
        leer->setFont(f);
        leer->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        v->addWidget(leer);
        return;
    }
    setFixedWidth(kSpalte * int(ablauf.rollen.size()) + kSpalte);
    QFont kf = font();
    kf.setPointSizeF(11);
    kf.setBold(true);
    kf.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    auto* kopf = new QWidget(this);
    auto* kz = new QHBoxLayout(kopf);
    kz->setContentsMargins(0, 0, 0, 4);
    kz->setSpacing(0);
    const auto kopfZelle = [&](const QString& text, int breite) {
        auto* c = new QLabel(QFontMetrics(kf).elidedText(text, Qt::ElideRight, breite - 6), kopf);
        c->setFont(kf);
        c->setFixedWidth(breite);
        c->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        kz->addWidget(c);
    };
    kopfZelle(l.waehle(QStringLiteral("WANN"), QStringLiteral("WHEN")), kWann);
    for (const Role* r : ablauf.rollen) kopfZelle(r->name, kSpalte);
    kz->addStretch(1);
    v->addWidget(kopf);
    for (const KostuemZeile& z : ablauf.zeilen) {
        auto* linie = new QFrame(this);
        linie->setFixedHeight(1);
        linie->setStyleSheet(QStringLiteral("background: %1;").arg(t.linie.name()));
        v->addWidget(linie);
        auto* zeile = new QWidget(this);
        auto* h = new QHBoxLayout(zeile);
        h->setContentsMargins(0, 2, 0, 2);
        h->setSpacing(0);
        auto* wann = new QWidget(zeile);
        wann->setFixedWidth(kWann);
        auto* wh = new QHBoxLayout(wann);
        wh->setContentsMargins(0, 0, 6, 0);
        wh->setSpacing(4);
        if (z.offen) {
            auto* auge = new QLabel(iconText(ic::visibility), wann);
            auge->setObjectName(QStringLiteral("kostuem-cue-offen"));
            auge->setFont(iconSchrift(16));
            auge->setStyleSheet(QStringLiteral("color: %1;").arg(planOffenFarbe().name()));
            wh->addWidget(auge);
        }
        QString wannText;
        // Three kinds of row: the first costume, a change before a scene, which has no cue, and a
        // change at a cue. The first test must come before the cue test, because a first row
        // without a cue would otherwise read as a change before its scene.
        if (z.erstes) wannText = l.waehle(QStringLiteral("erstes Kostüm"), QStringLiteral("first costume"));
        else if (!z.cue) wannText = l.waehle(QStringLiteral("vor der Szene"), QStringLiteral("before the scene")) + QLatin1Char(' ') + _szeneKurz(p, z.szeneIndex);
        else wannText = z.cue->displayNum() + QStringLiteral(" · ") + _szeneKurz(p, z.szeneIndex);
        auto* wl = new QLabel(wannText, wann);
        wl->setWordWrap(true);
        QFont wf = wl->font();
        wf.setPointSizeF(12);
        wf.setWeight(z.cue ? QFont::Bold : QFont::Medium);
        wl->setFont(wf);
        wh->addWidget(wl, 1);
        h->addWidget(wann);
        // Gives each row a key for the cells' object names, in the same three cases as the text:
        // "anfang", the cue's id, or for scene index 3 "vor-3". The role's id is appended per
        // cell.
        const QString zeilenSchluessel = z.erstes ? QStringLiteral("anfang")
                                         : z.cue  ? z.cue->id
                                                  : QStringLiteral("vor-%1").arg(z.szeneIndex);
        for (const Role* r : ablauf.rollen) {
            // A role without an entry in this row still gets a cell, filled from the empty field.
            // Leaving it out would shift the cells of the following roles one column to the left.
            const auto it = z.felder.constFind(r->id);
            const KostuemFeld& feld = it != z.felder.cend() ? *it : leeresKostuemFeld();
            std::function<void()> tipp;
            // Only an entered change outside the first row can be selected. In the other cases
            // tipp stays empty, and _TippFlaeche then neither shows a hand nor reacts.
            if (feld.gewechselt && feld.umzug && !z.erstes && tippen) tipp = [tippen, feld] { tippen(feld); };
            auto* c = new KostuemZelle(feld, z.erstes, planRollenFarbe(*r), feld.umzug && gewaehlt && feld.umzug->id == *gewaehlt,
                                       tipp, zeile);
            c->setObjectName(QStringLiteral("kostuem-cue-") + zeilenSchluessel + QLatin1Char('-') + r->id);
            h->addWidget(c);
            h->addSpacing(4);
        }
        h->addStretch(1);
        v->addWidget(zeile);
    }
}

// ---- Rows ----------------------------------------------------------------------------------

namespace {

// One costume bar: the role colour, the costume in white.
class KostuemBalken : public _TippFlaeche {
public:
    KostuemBalken(const QString& text, const QColor& farbe, bool hervor, std::function<void()> tippen, QWidget* parent)
        : _TippFlaeche(std::move(tippen), parent), text_(text), farbe_(farbe), hervor_(hervor) {
        // The bar cuts its text to its own width, which for a single scene is little; the tooltip
        // keeps the full costume.
        setToolTip(text);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setBrush(mitDeckkraft(farbe_, hover() ? 1.0 : 0.82));
        p.setPen(hervor_ ? QPen(planKontrast(), 2) : QPen(farbe_, 1));
        p.drawRoundedRect(r, 6, 6);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(9.5);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(text_, Qt::ElideRight, int(r.width()) - 16));
    }

private:
    QString text_;
    QColor farbe_;
    bool hervor_;
};

// The gesture area of a row in paint mode: a tap flips one scene, a sideways drag paints
// every scene it touches with the opposite of where it began. The pressed cell shows at
// once; a tap that turns into something else (the pointer wanders up or down, or is let
// go outside the row, or Escape) writes nothing.
class MalFlaeche : public QWidget {
public:
    // Distance in pixels from which a movement stops being a tap. It is measured separately
    // sideways and up or down, not as a straight line.
    static constexpr int kSchwelle = 6;
    MalFlaeche(_SchnellumzuegeView* ansicht, const QString& rolle, int szenen, QWidget* parent)
        : QWidget(parent), ansicht_(ansicht), rolle_(rolle), szenen_(szenen) {
        setObjectName(QStringLiteral("szu-malen-") + rolle);
        setProperty("malflaeche", true);
        setCursor(Qt::CrossCursor);
        // Key events go to the focused widget, so the click has to bring the focus here; without
        // it Escape would not reach keyPressEvent during a stroke.
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    // Turns an x position into a scene index and keeps it in range, because the mouse is still
    // followed outside the widget while pressed. An x of -5 gives -1 by floor and so scene 0; far
    // to the right gives the last scene.
    int index(qreal x) const { return std::clamp(int(std::floor(x / _SchnellumzuegeView::kSpalte)), 0, szenen_ - 1); }
    // Clearing gedrueckt_ ends the gesture for good: later moves and the release are ignored until
    // the next press.
    void abbrechen() {
        gedrueckt_ = false;
        gezogen_ = false;
        ansicht_->_malAbbrechen();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        start_ = e->position();
        gezogen_ = false;
        gedrueckt_ = true;
        // Starts the stroke on the press already, so the preview answers at once. Nothing is
        // written yet; that happens in _malEnde or _malTippen.
        ansicht_->_malBeginn(rolle_, index(start_.x()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!gedrueckt_) return;
        const QPointF d = e->position() - start_;
        // Sideways is tested first, so a slanted move of 6 in both directions becomes a stroke and
        // not a cancel. Once it is a stroke, moving up or down no longer matters.
        if (!gezogen_ && std::abs(d.x()) >= kSchwelle) {
            gezogen_ = true;
            ansicht_->_malBeginn(rolle_, index(start_.x()));
        } else if (!gezogen_ && std::abs(d.y()) >= kSchwelle) {
            abbrechen();
            return;
        }
        // Also runs for the very event that passed the threshold, so a quick move paints the scene
        // it has reached and not just the one it began in.
        if (gezogen_) ansicht_->_malWeiter(index(e->position().x()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!gedrueckt_ || e->button() != Qt::LeftButton) return;
        // Cleared before the view is called, since the call may lead to a rebuild; the gesture
        // must be over by then.
        gedrueckt_ = false;
        // The view may build this area anew while the stroke ends.
        QPointer<_SchnellumzuegeView> a(ansicht_);
        // Three endings: a stroke is written wherever it is let go, a tap counts only inside the
        // row, and anything else is dropped without writing.
        if (gezogen_) a->_malEnde();
        else if (rect().contains(e->position().toPoint())) a->_malTippen(rolle_, index(e->position().x()));
        else a->_malAbbrechen();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (gedrueckt_ && e->key() == Qt::Key_Escape) abbrechen();
        else QWidget::keyPressEvent(e);
    }

private:
    _SchnellumzuegeView* ansicht_;
    QString rolle_;
    int szenen_;
    QPointF start_;
    bool gedrueckt_ = false;
    bool gezogen_ = false;
};

// A role's row: the paint cells and the stroke's preview are painted; bars, hangers,
// signs and the gesture area are children.
class StreifenZeile : public QWidget {
public:
    StreifenZeile(int szenen, bool malen, const QColor& farbe, QSet<int> vorschau, bool vorschauWert, QWidget* parent)
        : QWidget(parent), szenen_(szenen), malen_(malen), farbe_(farbe), vorschau_(std::move(vorschau)),
          vorschauWert_(vorschauWert) {
        setFixedSize(szenen * _SchnellumzuegeView::kSpalte, _SchnellumzuegeView::kZeile);
    }

protected:
    // The column lines are painted in both modes, the cells only while painting entrances. Scenes
    // of the current stroke are filled in the role colour when it puts the role on stage, and in
    // the background colour when it takes the role off.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const Theme& t = AppTheme::aktuell();
        const int w = _SchnellumzuegeView::kSpalte;
        p.setPen(QPen(mitDeckkraft(t.linie, 0.5), 1));
        for (int i = 1; i < szenen_; ++i) p.drawLine(i * w, 0, i * w, height());
        if (!malen_) return;
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < szenen_; ++i) {
            const QRectF zelle(i * w + 3, 4, w - 6, height() - 8);
            if (vorschau_.contains(i)) {
                p.setBrush(vorschauWert_ ? farbe_ : t.hintergrund);
                p.setPen(QPen(farbe_, 1.5));
            } else {
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(t.linie, 1));
            }
            p.drawRoundedRect(zelle, 5, 5);
        }
    }

public:
    void vorschau(QSet<int> gemalt, bool wert) {
        // Avoids a repaint when nothing visible changes. If both sets are empty, the value doesn't
        // count, because it is only used for painted scenes; vorschauZeigen calls this for every
        // row at each step of the stroke.
        if (gemalt == vorschau_ && (gemalt.isEmpty() || wert == vorschauWert_)) return;
        vorschau_ = std::move(gemalt);
        vorschauWert_ = wert;
        update();
    }

private:
    int szenen_;
    bool malen_;
    QColor farbe_;
    QSet<int> vorschau_;
    bool vorschauWert_;
};

}  // namespace

// Everything a role's row shows, as one text: a row whose text is unchanged stays as it is.
QString zeilenSignatur(const Production& p, const UmzugStreifen& s, const QString& gewaehlt,
                       const std::optional<QString>& inSzeneWahl, bool malen) {
    // Separator between fields, so that moved boundaries can't look alike: "ab" and "c" differ
    // from "a" and "bc". Whatever zeileBauen comes to show has to be added to this text too, or a
    // kept row would go on showing the old value. The stroke preview is left out on purpose, as
    // vorschauZeigen passes it to the rows separately.
    const QChar f(0x1f);
    // A missing time becomes "-", which keeps it apart from an entered 0.
    const auto zahl = [](const std::optional<int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    const Role& r = *s.rolle;
    QString t = r.name + f + r.darsteller() + f + QString::number(r.color) + f + QString::number(malen) + f + gewaehlt;
    for (const KostuemBlock& b : s.bloecke)
        t += QStringLiteral("|b%1,%2,").arg(b.anfang).arg(b.ende) + b.szeneId + f + b.kostuem();
    for (const UmzugPlatz& pl : s.plaetze)
        t += QStringLiteral("|p%1,%2,").arg(pl.vorIndex).arg(pl.nachIndex) + pl.vorSzene + f +
             QString::number(pl.umzug != nullptr) + f + zahl(pl.umzug ? pl.umzug->zeit : std::nullopt) + f +
             zahl(pl.autoZeit) + f + QString::number(int(pl.zustand()));
    for (const auto& [index, u] : s.inSzene) {
        // The cue's number belongs in the text because the sign's tooltip names it: renumbering
        // the cue must renew the row although the change itself is untouched.
        const auto cue = umzugCue(p, *u);
        t += QStringLiteral("|i%1,").arg(index) + u->id + f + u->art + f + u->von + f + u->kostuem + f + u->ort + f +
             u->helfer + f + (cue ? cue->cue->displayNum() : QString()) + f + QString::number(inSzeneWahl == u->id);
    }
    return t;
}

// ---- The view ------------------------------------------------------------------------------

_SchnellumzuegeView::_SchnellumzuegeView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("schnellumzuege-ansicht"));
    const AppLocalizations& l = AppLocalizations::of(this);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    auto* aktionen = new QWidget;
    // The layout is kept as a member because aufbauen() empties and refills it with the buttons
    // that suit the current state; the widget around it stays in the header.
    aktionen_ = new QHBoxLayout(aktionen);
    aktionen_->setContentsMargins(0, 0, 0, 0);
    aktionen_->setSpacing(8);
    kopf_ = new AnsichtKopf(
        l.waehle(QStringLiteral("Wer zieht sich wann um, wo, mit wem, und reicht die Zeit."),
                 QStringLiteral("Who changes when, where, with whom, and is there enough time.")),
        {l.waehle(QStringLiteral("Die Balken zeigen, wann eine Rolle auf der Bühne steht, aus Auftritten und Abgängen im Regiebuch und den Übertiteln. Mit „Auftritte malen“ trägst du es selbst ein."),
                  QStringLiteral("The bars show when a role is on stage, from entrances and exits in the prompt book and the surtitles. “Paint entrances” lets you enter it yourself.")),
         l.waehle(QStringLiteral("Tippe auf einen Balken für das Kostüm, auf einen Bügel zwischen zwei Balken für den Umzug. Umzüge mitten in einer Szene stehen als Zeichen im Balken, angelegt in der Umzugsliste."),
                  QStringLiteral("Tap a bar for the costume, a hanger between two bars for the change. Changes during a scene appear as a sign in the bar, added in the change list.")),
         l.waehle(QStringLiteral("Die Zeit bis zum Auftritt kommt aus dem Audio Mark oder von dir. Grün reicht, gelb wird knapp, rot reicht nicht."),
                  QStringLiteral("The time until the entrance comes from Audio Mark or from you. Green is enough, yellow gets tight, red is too short."))},
        planFarbe(), {aktionen}, this);
    kopf_->setContentsMargins(0, 0, 0, 8);
    malHinweis_ = new QLabel(this);
    malHinweis_->setObjectName(QStringLiteral("mal-hinweis"));
    malHinweis_->setWordWrap(true);
    malHinweis_->setContentsMargins(0, 0, 0, 8);
    malHinweis_->setText(iconText(ic::edit) + QStringLiteral("  ") +
                         l.waehle(QStringLiteral("Tippe oder zieh in der Zeile einer Rolle, dann ist sie in diesen Szenen auf der Bühne oder nicht. Das gilt auch im Mikrofon-Szenenplan."),
                                  QStringLiteral("Tap or drag in a role's row to put it on stage in those scenes or take it off. This also applies in the mic scene plan.")));
    leer_ = _emptyState(ic::checkroom,
                        l.waehle(QStringLiteral("Noch keine Rollen. Leg im Regiebuch unter Besetzung die Rollen an, ein PDF braucht es dafür nicht."),
                                 QStringLiteral("No roles yet. Add the roles under Cast in the prompt book, no PDF needed.")),
                        {}, this);

    plot_ = new QWidget(this);
    auto* ph = new QHBoxLayout(plot_);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->setSpacing(0);
    // The names stand outside the scroll area, so they remain visible while the scenes scroll
    // sideways. Names and strips are therefore separate widgets that must be placed at the same y.
    rollen_ = new QWidget(plot_);
    rollen_->setFixedWidth(kRollenSpalte);
    ph->addWidget(rollen_, 0, Qt::AlignTop);
    quer_ = new QScrollArea(plot_);
    quer_->setFrameShape(QFrame::NoFrame);
    // No vertical scrolling inside the plot: aufbauen() makes the area as high as all rows. The
    // grid sets its own fixed size, so the area must not resize it to its own width.
    quer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quer_->setWidgetResizable(false);
    gitter_ = new QWidget;
    gitter_->setObjectName(QStringLiteral("schnellumzuege-gitter"));
    quer_->setWidget(gitter_);
    ph->addWidget(quer_, 1, Qt::AlignTop);

    // Header, hint, plot or cue table, and the side panel beside them from 900 on. Each
    // piece waits hidden until the list shows it.
    for (QWidget* w : {kopf_, static_cast<QWidget*>(malHinweis_), leer_, plot_}) w->hide();
    ansicht_ = new AnsichtMitAngaben(QStringLiteral("schnellumzuege"), nullptr, nullptr, nullptr, kPlanBreitAb, kPlanPanel, this);
    haupt->addWidget(ansicht_, 1);

    // Names the kinds of change the view depends on. If aufbauen() comes to read another kind of
    // data, its flag belongs in this list.
    folgen(&state_, &AppState::changed,
           Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues | Aenderung::Marken |
               Aenderung::Titel);
}

QWidget* _SchnellumzuegeView::angaben() const { return ansicht_->angaben(); }

// Selects a place on a role's strip, or clears it when it is tapped again. Bars pass their szeneId
// and hangers their vorSzene; aufbauen() then looks for the bar whose szeneId equals it and opens
// that bar's panel. A selected change inside a scene is given up.
void _SchnellumzuegeView::_waehle(const QString& rolle, const QString& szene) {
    inSzeneWahl_.reset();
    const Wahl w{rolle, szene};
    if (wahl_ == w) wahl_.reset();
    else wahl_ = w;
    sofortAufbauen();
}

// The same toggle for a change inside a scene, which is identified by its own id because one role
// can have more than one in the same scene.
void _SchnellumzuegeView::_inSzeneWaehlen(const QString& id) {
    wahl_.reset();
    if (inSzeneWahl_ == id) inSzeneWahl_.reset();
    else inSzeneWahl_ = id;
    sofortAufbauen();
}

// Leads to the first place that has no change yet, going through roles and places in the order
// shown. If all are filled, the very first place is selected instead, and without any place
// nothing happens.
void _SchnellumzuegeView::umzugEintragen() {
    const UmzugPlatz* erster = nullptr;
    const Role* ersteRolle = nullptr;
    for (const UmzugStreifen& s : gezeigt_)
        for (const UmzugPlatz& p : s.plaetze) {
            if (!p.umzug) {
                // The selection copies the ids before the rebuild, which replaces gezeigt_ and so
                // invalidates the references of this loop. For the same reason the function
                // returns directly afterwards.
                wahl_ = Wahl{s.rolle->id, p.vorSzene};
                sofortAufbauen();
                return;
            }
            if (!erster) {
                erster = &p;
                ersteRolle = s.rolle;
            }
        }
    if (!erster) return;
    wahl_ = Wahl{ersteRolle->id, erster->vorSzene};
    sofortAufbauen();
}

void _SchnellumzuegeView::setJeCue(bool jeCue) {
    // From now on the user's choice holds. As long as jeCue_ is unset, aufbauen() picks the mode
    // by itself from the kind of changes entered.
    jeCue_ = jeCue;
    sofortAufbauen();
}

void _SchnellumzuegeView::cueTabelleGetippt(const KostuemFeld& f) {
    if (!f.umzug) return;
    // A change inside a scene goes through the toggle, so a second tap on its cell closes the
    // panel. One between two scenes is set directly and stays selected when tapped again.
    if (umzugInSzene(*f.umzug)) {
        _inSzeneWaehlen(f.umzug->id);
        return;
    }
    inSzeneWahl_.reset();
    wahl_ = Wahl{f.umzug->rolle, f.umzug->vorSzene};
    sofortAufbauen();
}

void _SchnellumzuegeView::setMalen(bool malen) {
    // Stores only the wish. Whether painting is really on is worked out in aufbauen() as
    // malAktiv_, which also depends on the cue mode and on whether there are strips.
    malen_ = malen;
    sofortAufbauen();
}

// The pressed scene decides the value of the whole stroke: if the role is on stage there, the
// stroke takes it off in each scene it touches, otherwise it puts it on. Calling this again, as
// MalFlaeche does at the threshold, starts the stroke afresh from one scene.
void _SchnellumzuegeView::_malBeginn(const QString& rolle, int index) {
    bool auf = false;
    for (const UmzugStreifen& s : gezeigt_)
        if (s.rolle->id == rolle) auf = s.aufBuehne.value(index);
    malRolle_ = rolle;
    malWert_ = !auf;
    gemalt_ = {index};
    vorschauZeigen();
}

// The stroke shows in its row only: building the rows again would take the gesture
// area away from under the pointer.
void _SchnellumzuegeView::vorschauZeigen() {
    // StreifenZeile has no Q_OBJECT macro, so qobject_cast can't be used and dynamic_cast finds
    // the rows among the grid's children. Rows of other roles get an empty set, which wipes a
    // preview left in them.
    for (QObject* o : gitter_->children())
        if (auto* z = dynamic_cast<StreifenZeile*>(o))
            z->vorschau(z->objectName() == QStringLiteral("streifen-") + malRolle_ ? gemalt_ : QSet<int>{}, malWert_);
}

void _SchnellumzuegeView::_malWeiter(int index) {
    // A scene is taken once per stroke: going back over it doesn't flip it again. Without a
    // started stroke the call is ignored.
    if (malRolle_.isEmpty() || gemalt_.contains(index)) return;
    gemalt_.insert(index);
    vorschauZeigen();
}

void _SchnellumzuegeView::_malEnde() {
    const Production* p = state_.currentProduction();
    // Role and scenes are taken out before anything is written. Writing can lead to a rebuild, and
    // zeileBauen would otherwise draw the finished stroke as a preview once more.
    const QString rolle = std::exchange(malRolle_, {});
    const QSet<int> gemalt = std::exchange(gemalt_, {});
    if (p && !rolle.isEmpty()) {
        OrdMap<bool> marken;
        // A set has no fixed order; sorting enters the marks in scene order, so the same stroke
        // gives the same sequence each time.
        QList<int> reihe(gemalt.begin(), gemalt.end());
        std::sort(reihe.begin(), reihe.end());
        // The scenes may have become fewer since the press, so an index beyond the list is
        // skipped.
        for (int i : reihe)
            if (i >= 0 && i < p->scenes.size()) marken.insert(p->scenes[i].id, malWert_);
        AppStateFixtureOps::buehneMalen(state_, rolle, marken);
    }
    // Runs even if nothing was written, because the preview still has to disappear from the row.
    sofortAufbauen();
}

// Flips a single scene. The value is worked out anew from the strip for the scene passed in, and
// the preview begun at the press is cleared first, so that the rebuild doesn't show it again.
void _SchnellumzuegeView::_malTippen(const QString& rolle, int index) {
    const Production* p = state_.currentProduction();
    malRolle_.clear();
    gemalt_.clear();
    if (p && index >= 0 && index < p->scenes.size()) {
        bool auf = false;
        for (const UmzugStreifen& s : gezeigt_)
            if (s.rolle->id == rolle) auf = s.aufBuehne.value(index);
        OrdMap<bool> marken;
        marken.insert(p->scenes[index].id, !auf);
        AppStateFixtureOps::buehneMalen(state_, rolle, marken);
    }
    sofortAufbauen();
}

// Drops the stroke without writing. The rows stay as they are and just lose the preview, so no
// rebuild is needed.
void _SchnellumzuegeView::_malAbbrechen() {
    malRolle_.clear();
    gemalt_.clear();
    vorschauZeigen();
}

// Builds the two halves of a role's row, the name in the fixed column and the strip in the
// scrolling grid, both at height y. They are returned hidden and with an empty signature;
// aufbauen() fills in the signature and shows them.
_SchnellumzuegeView::_PlotZeile _SchnellumzuegeView::zeileBauen(const Production& p, const UmzugStreifen& s,
                                                                 const QString& gewaehlt, int y) {
    const Theme& t = AppTheme::aktuell();
    const int n = int(p.scenes.size());
    const Role& r = *s.rolle;
    const QColor farbe = planRollenFarbe(r);
    QFont nameFont = font();
    nameFont.setWeight(QFont::DemiBold);
    auto* namen = new QWidget(rollen_);
    namen->setGeometry(0, y, kRollenSpalte, kZeile);
    auto* nv = new QVBoxLayout(namen);
    nv->setContentsMargins(0, 0, 6, 0);
    nv->setSpacing(0);
    auto* name = new QLabel(QFontMetrics(nameFont).elidedText(r.name, Qt::ElideRight, kRollenSpalte - 8), namen);
    name->setFont(nameFont);
    nv->addWidget(name);
    if (const QString d = r.darsteller().trimmed(); !d.isEmpty()) {
        auto* dl = new QLabel(QFontMetrics(font()).elidedText(d, Qt::ElideRight, kRollenSpalte - 8), namen);
        dl->setStyleSheet(QStringLiteral("color: %1; font-size: 9pt;").arg(t.textLeise.name()));
        nv->addWidget(dl);
    }
    // A row rebuilt in the middle of a stroke starts with the preview it had, otherwise the
    // painted scenes would vanish until the next move.
    const bool vorschau = malAktiv_ && malRolle_ == r.id;
    auto* zeile = new StreifenZeile(n, malAktiv_, farbe, vorschau ? gemalt_ : QSet<int>{}, malWert_, gitter_);
    zeile->setObjectName(QStringLiteral("streifen-") + r.id);
    zeile->move(0, y);
    const QString rid = r.id;
    for (const KostuemBlock& b : s.bloecke) {
        // An empty gewaehlt means that nothing is selected in this role. It is tested separately,
        // so it can't match a bar by accident.
        auto* balken = new KostuemBalken(b.kostuem(), farbe, !gewaehlt.isEmpty() && b.szeneId == gewaehlt,
                                         [this, rid, sz = b.szeneId] { _waehle(rid, sz); }, zeile);
        balken->setObjectName(QStringLiteral("kostuem-") + rid + QLatin1Char('-') + b.szeneId);
        // Both ends are inclusive, hence the + 1. A bar from scene index 2 to 4 begins at 2 *
        // kSpalte + 2 and is 3 * kSpalte - 4 wide, leaving 2 pixels free at either side.
        balken->setGeometry(b.anfang * kSpalte + 2, 5, (b.ende - b.anfang + 1) * kSpalte - 4, kZeile - 10);
    }
    // Hangers are made after the bars and signs after the hangers. Later siblings lie on top in
    // Qt, so a hanger over the edge of two bars can be seen and tapped.
    for (const UmzugPlatz& pl : s.plaetze) {
        // True when no scene lies between the two bars, for example vorIndex 3 and nachIndex 4.
        // The hanger then has no gap of its own and sits on the border.
        const bool beruehren = pl.nachIndex == pl.vorIndex + 1;
        const bool mitZeit = (pl.umzug && pl.umzug->zeit) || pl.autoZeit;
        const bool kompakt = beruehren && !mitZeit;
        auto* b = new _Buegel(pl, !gewaehlt.isEmpty() && pl.vorSzene == gewaehlt, kompakt,
                              [this, rid, sz = pl.vorSzene] { _waehle(rid, sz); }, zeile);
        b->setObjectName(QStringLiteral("umzug-platz-") + rid + QLatin1Char('-') + pl.vorSzene);
        const int kante = pl.nachIndex * kSpalte;
        // With a gap the hanger fills it: vorIndex 2 and nachIndex 5 leave scenes 3 and 4, so it
        // starts at 3 * kSpalte + 2 and is 2 * kSpalte - 4 wide. Where bars touch, it is centred
        // on the border, 24 pixels wide without a time, or one column wide with half of it over
        // each bar.
        if (!beruehren) b->setGeometry((pl.vorIndex + 1) * kSpalte + 2, 0, (pl.nachIndex - pl.vorIndex - 1) * kSpalte - 4, kZeile);
        else if (kompakt) b->setGeometry(kante - 12, 6, 24, 24);
        else b->setGeometry(kante - kSpalte / 2, 0, kSpalte, kZeile);
        if (pl.zustand() == UmzugZustand::zuKnapp) {
            auto* warn = new QWidget(b);
            warn->setObjectName(QStringLiteral("umzug-knapp-") + rid + QLatin1Char('-') + pl.vorSzene);
            warn->setGeometry(0, 0, 1, 1);
            // The tiny marker lies on the hanger and carries just its name; it must let the mouse
            // through so that it takes no tap away from the hanger.
            warn->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    for (const auto& [index, u] : s.inSzene) {
        auto* z = new _UmzugZeichen(p, *u, farbe, inSzeneWahl_ == u->id, [this, id = u->id] { _inSzeneWaehlen(id); }, zeile);
        // The sign is 22 wide and begins 24 before the end of its scene's column, so 2 pixels
        // remain at the right, as with the bar. Vertically it is centred in the row.
        z->move((index + 1) * kSpalte - 24, (kZeile - 22) / 2);
    }
    if (malAktiv_) {
        auto* m = new MalFlaeche(this, rid, n, zeile);
        m->setGeometry(zeile->rect());
        // While painting, the gesture area covers the whole strip and lies above bars, hangers and
        // signs, so they get no taps and each press begins a stroke.
        m->raise();
    }
    return {namen, zeile, {}};
}

void _SchnellumzuegeView::aufbauen() {
    const Production* p = state_.currentProduction();
    ansicht_->setVisible(p != nullptr);
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();

    // The strips point into the production, so they are derived again at each rebuild instead of
    // being kept across changes.
    const QList<UmzugStreifen> streifen = umzugsStreifen(*p);
    // Until the user has chosen, the cue table appears by itself as soon as one change lies inside
    // a scene.
    cueModus_ = jeCue_ ? *jeCue_ : std::any_of(p->umzuege.begin(), p->umzuege.end(), [](const Umzug& u) { return umzugInSzene(u); });
    // Painting also turns itself on when there are roles but no strip to show, since painting is
    // then the way to get the first bars. In cue mode it is off whatever malen_ says.
    malAktiv_ = !cueModus_ && (malen_ || (!p->roles.isEmpty() && streifen.isEmpty()));
    gezeigt_ = malAktiv_ ? umzugsStreifen(*p, true) : streifen;

    // Header actions.
    while (QLayoutItem* it = aktionen_->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so both have to be cleared. The
        // widget goes later, because the rebuild may come from a tap on one of these buttons.
        _wegraeumen(it->widget());
        delete it;
    }
    if (p->roles.isEmpty()) {
        auto* k = new ErsterSchrittKnopf(QStringLiteral("zum-regiebuch"), l.waehle(QStringLiteral("Besetzung anlegen"), QStringLiteral("Add cast")),
                                         ic::person, planFarbe(),
                                         [this] { AppStateTextbookOps::zumReiter(state_, QStringLiteral("textbuch")); });
        k->setObjectName(QStringLiteral("zum-regiebuch"));
        aktionen_->addWidget(k);
    } else if (!streifen.isEmpty()) {
        auto* k = new ErsterSchrittKnopf(QStringLiteral("umzug-eintragen"), l.waehle(QStringLiteral("Umzug eintragen"), QStringLiteral("Enter a change")),
                                         ic::checkroom, planFarbe(), [this] { umzugEintragen(); });
        k->setObjectName(QStringLiteral("umzug-eintragen"));
        aktionen_->addWidget(k);
    }
    aktionen_->addWidget(new _KostuemUmschalter(cueModus_, planFarbe(), [this](bool j) { setJeCue(j); }));
    if (!p->roles.isEmpty() && !cueModus_) {
        auto* malKnopf = new PillButton(ic::edit, l.waehle(QStringLiteral("Auftritte malen"), QStringLiteral("Paint entrances")),
                                        [this] { setMalen(!malen_); });
        malKnopf->setObjectName(QStringLiteral("auftritte-malen"));
        malKnopf->setProperty("hervor", malAktiv_);
        if (malAktiv_)
            malKnopf->setStyleSheet(QStringLiteral("color: %1;").arg(planFarbe().name()));
        aktionen_->addWidget(malKnopf);
    }

    malHinweis_->setFont(font());
    const bool leer = gezeigt_.isEmpty();
    _wegraeumen(tabelle_);
    if (!leer && cueModus_) {
        auto* quer = new QScrollArea;
        quer->setObjectName(QStringLiteral("kostuem-cue-flaeche"));
        quer->setFrameShape(QFrame::NoFrame);
        quer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* t = new _KostuemCueTabelle(kostuemAblauf(*p), *p, inSzeneWahl_,
                                         [this](const KostuemFeld& f) { cueTabelleGetippt(f); });
        quer->setWidget(t);
        // The table takes its natural size first. The area around it doesn't scroll vertically, so
        // its height is then fixed to the table plus the horizontal scroll bar; otherwise the
        // lower rows would be cut off.
        t->adjustSize();
        quer->setFixedHeight(t->sizeHint().height() + quer->horizontalScrollBar()->sizeHint().height() + 4);
        tabelle_ = quer;
    }

    // The plot: the scene header and one row per strip, each made again only when what
    // it shows changed; a typed costume touches one row of sixty.
    const int n = int(p->scenes.size());
    const int kopfHoehe = 40;
    // What all rows depend on alike: number of scenes, theme, language and font. It is put in
    // front of each signature, so switching the theme, for instance, renews header and rows
    // together.
    const QString umgebung = QString::number(n) + QLatin1Char('|') + QString::number(AppTheme::dunkel) + QLatin1Char('|') +
                             l.waehle(QStringLiteral("de"), QStringLiteral("en")) + QLatin1Char('|') + font().toString();
    QString kopfSignatur = umgebung;
    for (int i = 0; i < n; ++i) kopfSignatur += QChar(0x1f) + p->scenes[i].title + QChar(0x1e) + _szeneKurz(*p, i);
    QList<QWidget*> neueTeile;
    // Made anew when a scene is added, renamed or moved; typing a costume leaves the signature
    // equal and the header untouched.
    if (kopfSignatur != kopfSignatur_) {
        kopfSignatur_ = kopfSignatur;
        for (QWidget* w : std::exchange(szenenKopf_, {})) _wegraeumen(w);
        QFont kopfFont = font();
        kopfFont.setPointSizeF(11);
        kopfFont.setBold(true);
        auto* rk = new QLabel(l.waehle(QStringLiteral("ROLLE"), QStringLiteral("ROLE")), rollen_);
        rk->setFont(kopfFont);
        rk->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        rk->setGeometry(0, 0, kRollenSpalte, kopfHoehe);
        szenenKopf_ << rk;
        for (int i = 0; i < n; ++i) {
            // The scene's name as wide as its column, cut with an ellipsis (the tooltip has it whole).
            QFont spaltenFont = font();
            spaltenFont.setPointSizeF(9);
            const QString name = QFontMetrics(spaltenFont).elidedText(_szeneKurz(*p, i), Qt::ElideRight, kSpalte - 4);
            auto* c = new QLabel(QString::number(i + 1) + QLatin1Char('\n') + name, gitter_);
            c->setAlignment(Qt::AlignCenter);
            c->setToolTip(p->scenes[i].title);
            c->setFont(spaltenFont);
            c->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
            c->setGeometry(i * kSpalte, 0, kSpalte, kopfHoehe);
            szenenKopf_ << c;
        }
        neueTeile << szenenKopf_;
    }
    // The old rows are moved aside. The loop takes out each one whose role is still shown, so what
    // remains in alt afterwards belongs to roles that are gone and is cleared.
    QHash<QString, _PlotZeile> alt = std::exchange(zeilen_, {});
    int y = kopfHoehe;
    for (const UmzugStreifen& s : gezeigt_) {
        const Role& r = *s.rolle;
        const QString gewaehlt = wahl_ && wahl_->rolle == r.id ? wahl_->szene : QString();
        const QString signatur = umgebung + QChar(0x1d) + zeilenSignatur(*p, s, gewaehlt, inSzeneWahl_, malAktiv_);
        _PlotZeile z = alt.take(r.id);
        // Same content: the row is only moved to its new height, as rows above it may have come or
        // gone. For a new role take() gives an empty entry, which has no strip and so goes to the
        // other branch.
        if (z.zeile && z.signatur == signatur) {
            z.namen->move(0, y);
            z.zeile->move(0, y);
        } else {
            _wegraeumen(z.namen);
            _wegraeumen(z.zeile);
            z = zeileBauen(*p, s, gewaehlt, y);
            z.signatur = signatur;
            neueTeile << z.namen << z.zeile;
        }
        zeilen_.insert(r.id, z);
        y += kZeile;
    }
    for (const _PlotZeile& z : std::as_const(alt)) {
        _wegraeumen(z.namen);
        _wegraeumen(z.zeile);
    }
    rollen_->setFixedHeight(y);
    // Keeps a width of at least 1 when there are no scenes.
    gitter_->setFixedSize(std::max(1, n * kSpalte), y);
    quer_->setFixedHeight(y + quer_->horizontalScrollBar()->sizeHint().height() + 2);
    // Widgets added to a parent that is already visible stay hidden until shown. This is left to
    // the end, when all rows have their places.
    for (QWidget* w : neueTeile) w->show();
    // Kept rows don't carry the preview in their signature, so it is passed to all rows once more
    // here.
    vorschauZeigen();
    QList<QWidget*> stuecke{kopf_};
    if (malAktiv_ && !gezeigt_.isEmpty()) stuecke << malHinweis_;
    if (leer) stuecke << leer_;
    else if (cueModus_) stuecke << tabelle_.data();
    else stuecke << plot_;
    ansicht_->setStuecke(stuecke);

    // The side panel.
    QString schluessel;
    std::function<QWidget*()> bauen;
    const auto schliessenWahl = [this] {
        wahl_.reset();
        neuAufbauen();
    };
    const Umzug* inSzene = nullptr;
    // Searched again by id at each rebuild: if the change has been deleted meanwhile, inSzene
    // stays null and no panel is made for it.
    if (inSzeneWahl_)
        for (const Umzug& u : p->umzuege)
            if (u.id == *inSzeneWahl_) inSzene = &u;
    if (inSzene) {
        schluessel = QStringLiteral("umzug-in-angaben-") + inSzene->id;
        // The lambda may hold this pointer because bauen() runs further down in this same call,
        // before the production can change.
        bauen = [this, inSzene] {
            return new _UmzugInSzeneAngaben(state_, *inSzene, [this] {
                inSzeneWahl_.reset();
                neuAufbauen();
            }, this);
        };
    } else if (wahl_) {
        // Looks up the selected bar by role and scene. If the role no longer has a bar starting
        // there, nothing is found and the empty card appears, while wahl_ itself is kept.
        for (const UmzugStreifen& s : gezeigt_) {
            if (s.rolle->id != wahl_->rolle) continue;
            for (int k = 0; k < s.bloecke.size(); ++k)
                if (s.bloecke[k].szeneId == wahl_->szene) {
                    schluessel = QStringLiteral("umzug-angaben-") + wahl_->rolle + QLatin1Char('-') + wahl_->szene;
                    // Strip and index are copied into the lambda, since the loop variables are
                    // gone by the time it runs.
                    bauen = [this, s, k, schliessenWahl] { return new _UmzugAngaben(state_, s, k, schliessenWahl, this); };
                }
        }
    }
    if (!bauen) {
        schluessel = QStringLiteral("umzug-angaben-leer");
        bauen = [this, &l] {
            auto* text = new QLabel(l.waehle(QStringLiteral("Ein gewählter Umzug zeigt hier seine Angaben."),
                                             QStringLiteral("A selected change shows its details here.")));
            text->setWordWrap(true);
            return new AngabenKarte(QStringLiteral("umzug-angaben-leer"), l.waehle(QStringLiteral("Schnellumzüge"), QStringLiteral("Quick changes")),
                                    {text}, planFarbe(), {}, this);
        };
    }
    // A new selection starts a fresh panel. The same selection builds its panel again
    // from the stored values; the cell being typed in keeps its text, caret and focus.
    const _PanelFokus fokus = schluessel == angabenSchluessel_ ? _PanelFokus::von(ansicht_->angaben()) : _PanelFokus{};
    angabenSchluessel_ = schluessel;
    QWidget* neu = bauen();
    ansicht_->setAngaben(neu);
    // Comes after setAngaben, so that the focus goes to a cell that already stands in the view.
    fokus.auf(neu);
}

}  // namespace kulisso
