/*
 * Builds a table of costume changes in which each row edits one change, with a collapsible section
 * for every role's first costume below it. aufbauen reads the current production, matches rows to
 * changes by id, creates, moves or drops row widgets as needed and has each one fill itself
 * through zeigen. Edits run the other way: a picker or cell sends a change with the edited field
 * to AppStateFixtureOps, and the display catches up on the next refresh. Rows and cards keep ids
 * instead of pointers between refreshes, because entries and blocks point into data that lives no
 * longer than one pass. The first-costume section has no subscription of its own: it refreshes
 * from aufbauen and from a click on its heading.
 */
#include "screens/requisite/umzugsliste.h"

#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/requisite/schnellumzuege.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stil/theme.h"
#include "views/text/zweisprachig.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

using ListeOps = AppStateFixtureOps::UmzugAenderung;

QColor listeFarbe() { return QColor::fromRgba(QRgb(gewerkFarbe(QStringLiteral("sonstige")))); }

// Column widths of the change list; 0: shares the rest by the weight.
struct ListenSpalte {
    // Kept as UTF-16 literals so the table can be constexpr; aufbauen turns them into QString when
    // it labels the headings.
    const char16_t *de, *en;
    // The weight counts only when the width is 0; inListenSpalte ignores it for a fixed column.
    int breite, gewicht;
};
// The position in this table is the column number. The heading labels are created in this order
// and the rows pass the numbers 0 to 10 by hand, so inserting or moving an entry means renumbering
// the calls in the row's constructor.
constexpr ListenSpalte kListenSpalten[] = {
    {u"SZENE", u"SCENE", 150, 0}, {u"CUE", u"CUE", 92, 0},       {u"ROLLE", u"ROLE", 130, 0},
    {u"ART", u"TYPE", 86, 0},     {u"VON", u"FROM", 0, 2},       {u"NACH", u"TO", 0, 2},
    {u"ORT", u"PLACE", 0, 2},     {u"HELFER", u"DRESSER", 110, 0}, {u"DAUERT", u"TAKES", 64, 0},
    {u"ZEIT", u"TIME", 82, 0},    {u"NOTIZ", u"NOTE", 0, 2},
};
constexpr int kListeLoeschen = 34;
// Fixed columns take 714, the delete button 34, eleven gaps of 8 make 88 and the row margins 12,
// together 848. The remaining 392 leave about 98 for each of the four weighted columns at the
// minimum width.
constexpr int kListeMin = 1240;

// Headings and rows both go through here, so a width changed in the table moves both together.
void inListenSpalte(QHBoxLayout* z, QWidget* w, int spalte) {
    const ListenSpalte& s = kListenSpalten[spalte];
    if (s.breite > 0) {
        w->setFixedWidth(s.breite);
        z->addWidget(w);
    } else {
        // An explicit minimum replaces the widget's own minimum size hint. Without it a long
        // heading or a cell with a larger hint could claim more room than its weight gives and
        // push the columns out of line.
        w->setMinimumWidth(40);
        z->addWidget(w, s.gewicht);
    }
}

QFont listenKopfSchrift(const QFont& basis) {
    QFont f = basis;
    f.setPointSizeF(11);
    f.setBold(true);
    return f;
}

// Letter and number are joined without a space: number " 12 " with title "Blackout" becomes the
// letter followed by "12 Blackout".
QString umzugCueEintrag(const Cue& c) { return gewerkBuchstabe(c.gewerk) + c.num.trimmed() + QLatin1Char(' ') + c.title.trimmed(); }

// Looks a change up afresh by id and gives null when there is no production or the id is gone. The
// result points into the production's own list, so use it at once and do not hold it across an
// edit.
const Umzug* listenUmzug(const AppState& s, const QString& id) {
    const Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (const Umzug& u : p->umzuege)
        if (u.id == id) return &u;
    return nullptr;
}

// Remembers the stored value the time cell shows, so a text it did not take can give
// way to it when the focus leaves.
class ZeitVerlassen : public QObject {
public:
    // The cell is the parent of this object, so the filter goes away with the cell and zelle_
    // cannot outlive it.
    ZeitVerlassen(_Cell* zelle) : QObject(zelle), zelle_(zelle) { zelle->editor()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            const QString t = zelle_->text();
            // Empty text is left alone because it is a valid entry that clears the time. Text that
            // zeitAusText cannot read was not stored, so the cell returns to its stored value
            // instead of showing something that was not saved.
            if (!t.trimmed().isEmpty() && !zeitAusText(t)) zelle_->standZeigen();
        }
        // Returning false lets the editor still handle the focus loss; swallowing the event here
        // would break its own end-of-edit handling.
        return false;
    }

private:
    _Cell* zelle_;
};

}  // namespace

// Reports three outcomes of an edit: empty text calls speichern with nullopt, readable text calls
// it with the seconds, and unreadable text does not call it at all. Callers must therefore treat
// nullopt as "clear the time", not as an error.
_Cell* _zeitZelle(std::function<void(std::optional<int64_t>)> speichern, QWidget* parent) {
    auto* z = new _Cell(
        {},
        [speichern = std::move(speichern)](const QString& t) {
            if (t.trimmed().isEmpty()) speichern(std::nullopt);
            else if (const auto s = zeitAusText(t)) speichern(*s);
        },
        // Stored when the edit ends: "1" on the way to "1:00" is no time.
        {.mittig = true, .beimVerlassen = true}, parent);
    new ZeitVerlassen(z);
    return z;
}

void _zeitZelleZeigen(_Cell* zelle, std::optional<int64_t> sekunden) { zelle->setZellText(_zeitFeld(sekunden)); }

// ---- A row ---------------------------------------------------------------------------------

_UmzugListenZeile::_UmzugListenZeile(AppState& state, const QString& umzugId, QWidget* parent)
    : QWidget(parent), state_(state), id_(umzugId) {
    // The row is built once for an id and stays empty until zeigen fills it. Labels, tooltips and
    // values that depend on language, theme or data belong in zeigen, which runs on each refresh.
    setObjectName(QStringLiteral("umzug-zeile-") + umzugId);
    setMinimumHeight(44);
    auto* z = new QHBoxLayout(this);
    z->setContentsMargins(8, 4, 4, 4);
    z->setSpacing(8);
    // Sends a change with just the edited field set. It is copied into the callbacks of child
    // widgets, which die with the row, so the captured this stays valid for them.
    const auto aendern = [this](ListeOps a) { AppStateFixtureOps::umzugAendern(state_, id_, a); };

    // The entries come from a function, so titles and numbers are read from the production when
    // asked for and not frozen at construction. The number shown is the position plus one, while
    // the value passed on is the scene's id.
    szene_ = new _UlWahl(
        QStringLiteral("umzug-szene-") + umzugId, {}, true,
        [this] {
            QList<_UlWahl::Eintrag> e;
            if (const Production* p = state_.currentProduction())
                for (int i = 0; i < p->scenes.size(); ++i)
                    e.append({QString::number(i + 1) + QStringLiteral("  ") + p->scenes[i].title, p->scenes[i].id});
            return e;
        },
        [aendern](const QVariant& v) { aendern({.vorSzene = v.toString()}); }, {}, this);
    inListenSpalte(z, szene_, 0);
    cue_ = new _UlWahl(
        QStringLiteral("umzug-cue-") + umzugId, {}, true,
        [this] {
            const AppLocalizations& l = AppLocalizations::of(this);
            // The first entry carries an empty id. Picking it sends cueId as a set but empty
            // value, which differs from leaving the field unset and so can take the cue off the
            // change.
            QList<_UlWahl::Eintrag> e{{l.waehle(QStringLiteral("kein Cue, vor der Szene"), QStringLiteral("no cue, before the scene")),
                                       QString()}};
            const Production* p = state_.currentProduction();
            const Umzug* u = listenUmzug(state_, id_);
            if (!p || !u) return e;
            // Asks for the change's scene when the list is built, so the cues offered follow a
            // scene picked earlier in the same row.
            const QString szene = umzugSzene(*p, *u);
            int index = -1;
            for (int i = 0; i < p->scenes.size(); ++i)
                if (p->scenes[i].id == szene) index = i;
            for (int i = 0; i < p->scenes.size(); ++i) {
                // With a known scene just its cues are listed: index 2 of five scenes skips 0, 1,
                // 3 and 4. With index -1 nothing is skipped, and each cue gets its scene's short
                // name appended, since equal cue numbers could not be told apart otherwise.
                if (index >= 0 && i != index) continue;
                for (const Cue& c : p->scenes[i].cues)
                    e.append({index >= 0 ? umzugCueEintrag(c) : umzugCueEintrag(c) + QStringLiteral(" · ") + _szeneKurz(*p, i), c.id});
            }
            return e;
        },
        [aendern](const QVariant& v) { aendern({.cueId = v.toString()}); }, {}, this);
    inListenSpalte(z, cue_, 1);
    rolle_ = new _UlWahl(
        QStringLiteral("umzug-rolle-") + umzugId, {}, true,
        [this] {
            QList<_UlWahl::Eintrag> e;
            if (const Production* p = state_.currentProduction())
                for (const Role& r : p->roles) e.append({r.name, r.id});
            return e;
        },
        [aendern](const QVariant& v) { aendern({.rolle = v.toString()}); }, {}, this);
    inListenSpalte(z, rolle_, 2);
    // Offstage is stored as an empty string and open as "offen". zeigen tests for "offen" alone,
    // so any other value displays as offstage.
    art_ = new _UlWahl(
        QStringLiteral("umzug-art-") + umzugId, {}, false,
        [this] {
            const AppLocalizations& l = AppLocalizations::of(this);
            return QList<_UlWahl::Eintrag>{
                {l.waehle(QStringLiteral("Hinter der Bühne"), QStringLiteral("Offstage")), QString()},
                {l.waehle(QStringLiteral("Offen, vor Publikum"), QStringLiteral("Open, in view of the audience")),
                 QStringLiteral("offen")}};
        },
        [aendern](const QVariant& v) { aendern({.art = v.toString()}); }, {}, this);
    inListenSpalte(z, art_, 3);

    // Builds one free-text cell; the member pointer says which field of the change it writes. The
    // outer lambda may capture by reference as it runs inside the constructor, but the cell's
    // callback outlives that and has to copy aendern and ziel.
    const auto text = [&](const char* feld, std::optional<QString> ListeOps::*ziel, int spalte) {
        auto* c = new _Cell({}, [aendern, ziel](const QString& t) {
            ListeOps a;
            // A cleared cell sends an empty string, not an unset field, so deleting the text
            // really empties the stored value.
            a.*ziel = t.trimmed();
            aendern(a);
        }, {}, this);
        c->setObjectName(QStringLiteral("umzug-") + QLatin1String(feld) + QLatin1Char('-') + umzugId);
        inListenSpalte(z, c, spalte);
        return c;
    };
    von_ = text("von", &ListeOps::von, 4);
    // The "to" column edits the field kostuem, the costume the change leads into; there is no
    // separate field named after the column.
    nach_ = text("nach", &ListeOps::kostuem, 5);
    ort_ = text("ort", &ListeOps::ort, 6);
    helfer_ = text("helfer", &ListeOps::helfer, 7);
    noetig_ = _zeitZelle([aendern](std::optional<int64_t> s) {
        // An unset noetig would read as "not edited", so clearing needs its own flag. Typing a
        // time of 90 seconds sends noetig = 90, emptying the cell sends noetigWeg = true.
        aendern(s ? ListeOps{.noetig = s} : ListeOps{.noetigWeg = true});
    }, this);
    noetig_->setObjectName(QStringLiteral("umzug-noetig-") + umzugId);
    inListenSpalte(z, noetig_, 8);
    zeit_ = _zeitZelle([aendern](std::optional<int64_t> s) {
        aendern(s ? ListeOps{.zeit = s} : ListeOps{.zeitWeg = true});
    }, this);
    zeit_->setObjectName(QStringLiteral("umzug-zeit-") + umzugId);
    inListenSpalte(z, zeit_, 9);
    notiz_ = text("notiz", &ListeOps::notiz, 10);
    // Deletes by id and leaves the widget alone; aufbauen removes the row once the id is missing
    // from the list.
    loeschen_ = new DeleteButton([this] { AppStateFixtureOps::umzugLoeschen(state_, id_); }, {}, 16, this);
    loeschen_->setObjectName(QStringLiteral("umzug-loeschen-") + umzugId);
    loeschen_->setFixedWidth(kListeLoeschen);
    z->addWidget(loeschen_);
}

// Fills the existing widgets from one entry and keeps no pointer from it, so the entry may vanish
// after the call. Without a production or a change the row stays as it was.
void _UmzugListenZeile::zeigen(const UmzugEintrag& e) {
    const Production* p = state_.currentProduction();
    if (!p || !e.umzug) return;
    const Umzug& u = *e.umzug;
    const AppLocalizations& l = AppLocalizations::of(this);

    // A negative index stands for a change without a scene. It must be tested before indexing
    // p->scenes; the cell then shows the word "Scene" with the flag true, as the other pickers do
    // for a missing value.
    if (e.szeneIndex >= 0) {
        szene_->setText(_szeneKurz(*p, e.szeneIndex), false);
        szene_->setToolTip(p->scenes[e.szeneIndex].title);
    } else {
        szene_->setText(l.waehle(QStringLiteral("Szene"), QStringLiteral("Scene")), true);
        szene_->setToolTip({});
    }
    if (e.cue) {
        cue_->setText(e.cue->displayNum(), false);
        cue_->setToolTip(e.cue->title);
    } else {
        cue_->setText(l.waehle(QStringLiteral("kein Cue"), QStringLiteral("no cue")), true);
        cue_->setToolTip(l.waehle(
            QStringLiteral("Geschieht er mitten in der Szene, wähle den Cue dazu. Ohne Cue liegt er vor der Szene, zwischen zwei Auftritten."),
            QStringLiteral("If it happens during the scene, pick the cue. Without a cue it happens before the scene, between two entrances.")));
    }
    // Stays null when the change has no role or its role is no longer in the production; the cell
    // then shows the generic word instead of a name.
    const Role* rolle = nullptr;
    for (const Role& r : p->roles)
        if (r.id == u.rolle) {
            rolle = &r;
            break;
        }
    rolle_->setText(rolle ? rolle->name : l.waehle(QStringLiteral("Rolle"), QStringLiteral("Role")), !rolle);
    const bool offen = u.art == u"offen";
    art_->setText(offen ? l.waehle(QStringLiteral("offen"), QStringLiteral("open"))
                        : l.waehle(QStringLiteral("hinten"), QStringLiteral("offstage")),
                  false);
    art_->setToolTip(offen ? l.waehle(QStringLiteral("Offen, vor Publikum"), QStringLiteral("Open, in view of the audience"))
                           : l.waehle(QStringLiteral("Hinter der Bühne"), QStringLiteral("Offstage")));

    // The costume derived from the plot appears as a placeholder and is not stored. The cell's
    // text stays exactly u.von, so an empty cell still means that nothing was entered by hand.
    von_->setPlatzhalter(e.platz ? e.platz->vonKostuem : QString());
    von_->setZellText(u.von);
    nach_->setZellText(u.kostuem);
    ort_->setZellText(u.ort);
    helfer_->setZellText(u.helfer);
    notiz_->setZellText(u.notiz);
    _zeitZelleZeigen(noetig_, u.noetig);
    _zeitZelleZeigen(zeit_, u.zeit);
    // The calculated time is offered as an approximate hint, and just when the change has a place
    // in the plot with such a time. A time entered by hand is the cell's text and takes precedence
    // over the placeholder.
    zeit_->setPlatzhalter(e.platz && e.platz->autoZeit
                              ? l.waehle(QStringLiteral("ca. "), QStringLiteral("approx. ")) + umzugZeit(*e.platz->autoZeit)
                              : QString());

    const UmzugZustand z = e.zustand();
    // Kept as a member because paintEvent runs later, when the entry is no longer at hand.
    zuKnapp_ = z == UmzugZustand::zuKnapp;
    const QColor farbe = _zustandFarbe(z, AppTheme::dunkel);
    QString tipp;
    switch (z) {
    case UmzugZustand::reicht: tipp = l.waehle(QStringLiteral("Die Zeit reicht"), QStringLiteral("Time is enough")); break;
    case UmzugZustand::knapp: tipp = l.waehle(QStringLiteral("Das wird knapp"), QStringLiteral("This gets tight")); break;
    case UmzugZustand::zuKnapp: tipp = l.waehle(QStringLiteral("zu knapp"), QStringLiteral("too short")); break;
    // An undecided state has nothing to report, so the tooltip stays empty and, further down, the
    // style sheet is reset; otherwise a row would keep the outline of its earlier state.
    case UmzugZustand::offen: break;
    }
    zeit_->setToolTip(tipp);
    // The outline uses alpha 204 of 255, which is 80 percent of the state colour.
    zeit_->setStyleSheet(z == UmzugZustand::offen
                             ? QString()
                             : QStringLiteral("QLineEdit { border: 1.5px solid rgba(%1,%2,%3,204); border-radius: 6px; background: transparent; }")
                                   .arg(farbe.red())
                                   .arg(farbe.green())
                                   .arg(farbe.blue()));
    zeit_->setProperty("zustand", int(z));
    loeschen_->setToolTip(l.waehle(QStringLiteral("Umzug entfernen"), QStringLiteral("Remove change")));
    // The row's own background depends on zuKnapp_, and updating the child cells does not repaint
    // it.
    update();
}

void _UmzugListenZeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    // The half-pixel inset keeps the one-pixel outline inside the widget: at width 100 the path
    // runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Just the "too short" state colours the whole row, with a 10 percent fill and a 60 percent
    // border. Tight and sufficient times are marked on the time cell alone.
    if (zuKnapp_) {
        const QColor rot = _zustandFarbe(UmzugZustand::zuKnapp, AppTheme::dunkel);
        p.setBrush(mitDeckkraft(rot, 0.10));
        p.setPen(QPen(mitDeckkraft(rot, 0.6), 1));
    } else {
        p.setBrush(t.karte);
        p.setPen(QPen(t.linie, 1));
    }
    p.drawRoundedRect(r, 8, 8);
}

// ---- First costumes ------------------------------------------------------------------------

namespace {

// Shared by the card and the headings above it, so the role and scene columns keep the same width
// in both.
constexpr int kErsteRolle = 150, kErsteAb = 150;

// One role's card: name and performer, the scene it first enters, costume, place, note.
class ErstesKarte : public QWidget {
public:
    // Creates the widgets for both forms of the card at once: the hint for a role without a scene
    // and the cells for a role with one. zeigen switches between them, so a role gaining its first
    // entrance needs no new card.
    ErstesKarte(AppState& s, const QString& rolleId, QWidget* parent) : QWidget(parent), s_(s), rolle_(rolleId) {
        setObjectName(QStringLiteral("erstes-karte-") + rolleId);
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(8, 6, 4, 6);
        z->setSpacing(8);
        auto* namen = new QWidget(this);
        namen->setFixedWidth(kErsteRolle);
        auto* nv = new QVBoxLayout(namen);
        nv->setContentsMargins(0, 0, 0, 0);
        nv->setSpacing(0);
        name_ = new QLabel(namen);
        QFont nf = name_->font();
        nf.setPointSizeF(12.5);
        nf.setWeight(QFont::DemiBold);
        name_->setFont(nf);
        darsteller_ = new QLabel(namen);
        nv->addWidget(name_);
        nv->addWidget(darsteller_);
        z->addWidget(namen);
        ohne_ = new QLabel(this);
        ohne_->setObjectName(QStringLiteral("erstes-ohne-") + rolleId);
        ohne_->setWordWrap(true);
        // Stretches across the room of the scene label and the cells, which are hidden whenever
        // this hint is visible.
        z->addWidget(ohne_, 1);
        ab_ = new QLabel(this);
        ab_->setFixedWidth(kErsteAb);
        z->addWidget(ab_);
        const auto zelle = [&](const char* feld, std::optional<QString> ListeOps::*ziel, int gewicht) {
            auto* c = new _Cell({}, [this, ziel](const QString& t) { speichern(ziel, t.trimmed()); }, {}, this);
            c->setObjectName(QStringLiteral("erstes-") + QLatin1String(feld) + QLatin1Char('-') + rolleId);
            z->addWidget(c, gewicht);
            return c;
        };
        kostuem_ = zelle("kostuem", &ListeOps::kostuem, 3);
        ort_ = zelle("ort", &ListeOps::ort, 2);
        notiz_ = zelle("notiz", &ListeOps::notiz, 3);
        loeschen_ = new DeleteButton([this] {
            // The id is read at the click, so the button acts on the change that zeigen set last.
            // Empty means there is nothing to delete.
            if (!umzugId_.isEmpty()) AppStateFixtureOps::umzugLoeschen(s_, umzugId_);
        }, {}, 16, this);
        loeschen_->setFixedWidth(kListeLoeschen);
        // A card without a change keeps the button's room, so its cells stand under the
        // headings like the others.
        QSizePolicy halten = loeschen_->sizePolicy();
        halten.setRetainSizeWhenHidden(true);
        loeschen_->setSizePolicy(halten);
        z->addWidget(loeschen_);
    }

    // A null block means the role is in no scene yet. A block without a change is a different
    // case: the cells are visible but empty, and typing in one creates the change.
    void zeigen(const Role& r, const KostuemBlock* block, const Production& p) {
        const AppLocalizations& l = AppLocalizations::of(this);
        const Theme& t = AppTheme::aktuell();
        name_->setText(r.name);
        const QString d = r.darsteller().trimmed();
        darsteller_->setText(d);
        // Hiding the label when no performer is named lets the role name stand alone instead of
        // above a blank line.
        darsteller_->setVisible(!d.isEmpty());
        darsteller_->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        const bool mit = block != nullptr;
        ohne_->setVisible(!mit);
        ohne_->setText(l.waehle(
            QStringLiteral("Steht noch in keiner Szene auf der Bühne. Trag die Auftritte im Regiebuch ein oder male sie im Kostümplan."),
            QStringLiteral("Not on stage in any scene yet. Add the entrances in the prompt book or paint them in the costume plot.")));
        ohne_->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
        for (QWidget* w : {static_cast<QWidget*>(ab_), static_cast<QWidget*>(kostuem_), static_cast<QWidget*>(ort_),
                           static_cast<QWidget*>(notiz_)})
            w->setVisible(mit);
        // Both ids are copied out of the block, because the block belongs to a list that the
        // caller drops after its refresh.
        szeneId_ = mit ? block->szeneId : QString();
        const Umzug* u = mit ? block->umzug : nullptr;
        umzugId_ = u ? u->id : QString();
        loeschen_->setVisible(u != nullptr);
        loeschen_->setToolTip(l.waehle(QStringLiteral("Umzug entfernen"), QStringLiteral("Remove change")));
        // The cells are hidden in this case, and block must not be dereferenced below.
        if (!mit) return;
        ab_->setText(_szeneKurz(p, block->anfang));
        kostuem_->setZellText(u ? u->kostuem : QString());
        ort_->setZellText(u ? u->ort : QString());
        notiz_->setZellText(u ? u->notiz : QString());
    }

private:
    // The change the card shows is edited by its id; only without one is the role's
    // change before its first scene made.
    void speichern(std::optional<QString> ListeOps::*ziel, const QString& text) {
        ListeOps a;
        a.*ziel = text;
        // The extra lookup catches a change that was removed after the card was last filled. Such
        // an edit goes to the second branch and is written by role and first scene; with no scene
        // either, nothing is stored.
        if (!umzugId_.isEmpty() && listenUmzug(s_, umzugId_)) AppStateFixtureOps::umzugAendern(s_, umzugId_, a);
        else if (!szeneId_.isEmpty()) AppStateFixtureOps::umzugSetzen(s_, rolle_, szeneId_, a);
    }

    AppState& s_;
    QString rolle_;
    QString szeneId_;
    QString umzugId_;
    QLabel* name_;
    QLabel* darsteller_;
    QLabel* ohne_;
    QLabel* ab_;
    _Cell* kostuem_;
    _Cell* ort_;
    _Cell* notiz_;
    DeleteButton* loeschen_;
};

}  // namespace

_ErsteKostueme::_ErsteKostueme(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("erste-kostueme-abschnitt"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 16, 0, 0);
    v->setSpacing(6);
    kopf_ = new QPushButton(this);
    kopf_->setObjectName(QStringLiteral("erste-kostueme"));
    kopf_->setFlat(true);
    kopf_->setCursor(Qt::PointingHandCursor);
    kopf_->setStyleSheet(QStringLiteral("text-align: left; border: none;"));
    connect(kopf_, &QPushButton::clicked, this, [this] {
        // Folding is view state that the production does not know, so no state change will trigger
        // a refresh and zeigen has to be called here.
        ausgeklappt_ = !ausgeklappt_;
        zeigen();
    });
    v->addWidget(kopf_, 0, Qt::AlignLeft);
    spalten_ = new QWidget(this);
    auto* s = new QHBoxLayout(spalten_);
    s->setContentsMargins(8, 0, 4, 0);
    s->setSpacing(8);
    for (int i = 0; i < 5; ++i) {
        auto* c = new QLabel(spalten_);
        c->setFont(listenKopfSchrift(font()));
        if (i == 0) c->setFixedWidth(kErsteRolle);
        if (i == 1) c->setFixedWidth(kErsteAb);
        // The stretches 3, 2, 3 for costume, place and note repeat the weights the card gives its
        // cells. Change them in both places or the headings drift away from their columns.
        s->addWidget(c, i == 2 || i == 4 ? 3 : i == 3 ? 2 : 0);
    }
    s->addSpacing(kListeLoeschen);
    v->addWidget(spalten_);
    karten_ = new QVBoxLayout;
    karten_->setSpacing(4);
    v->addLayout(karten_);
}

// Recomputes the first costume block of each role, updates the count in the heading and brings the
// cards in line with the role list. It does this while folded too, so unfolding shows current
// data.
void _ErsteKostueme::zeigen() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    // Must stay alive for the whole method: erster holds pointers to blocks inside this list.
    const QList<UmzugStreifen> streifen = umzugsStreifen(*p, true);
    QHash<QString, const KostuemBlock*> erster;
    // A role without blocks gets no entry, so the lookup below yields null for it, which the card
    // takes as "not on stage yet".
    for (const UmzugStreifen& s : streifen)
        if (s.rolle && !s.bloecke.isEmpty()) erster.insert(s.rolle->id, &s.bloecke.first());
    int n = 0;
    // Counts roles whose first block has a change with a non-blank costume. With four roles, three
    // of them with a change and one of those left blank, the heading reads 2 of 4; roles in no
    // scene still count in the total.
    for (const Role& r : p->roles)
        if (const KostuemBlock* b = erster.value(r.id); b && b->umzug && !b->umzug->kostuem.trimmed().isEmpty()) ++n;
    kopf_->setIcon(alsQIcon(ausgeklappt_ ? ic::expand_more : ic::chevron_right, t.textLeise, 18));
    kopf_->setText(l.waehle(QStringLiteral("ERSTE KOSTÜME (%1 von %2)"), QStringLiteral("FIRST COSTUMES (%1 of %2)"))
                       .arg(n)
                       .arg(p->roles.size()));
    kopf_->setFont(listenKopfSchrift(font()));
    const QStringList koepfe{l.waehle(QStringLiteral("ROLLE"), QStringLiteral("ROLE")),
                             l.waehle(QStringLiteral("AB"), QStringLiteral("FROM")),
                             l.waehle(QStringLiteral("KOSTÜM"), QStringLiteral("COSTUME")),
                             l.waehle(QStringLiteral("ORT"), QStringLiteral("PLACE")),
                             l.waehle(QStringLiteral("NOTIZ"), QStringLiteral("NOTE"))};
    // Direct children come back in creation order, which is what ties label i to heading i.
    // Another label added straight to spalten_ would shift or extend this match.
    const auto labels = spalten_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < labels.size(); ++i) {
        labels[i]->setText(koepfe.value(i));
        labels[i]->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
    }
    spalten_->setVisible(ausgeklappt_);

    QSet<QString> da;
    int pos = 0;
    for (const Role& r : p->roles) {
        da.insert(r.id);
        // The cast holds because this method is where cards are put into karte_ and it inserts
        // nothing but ErstesKarte. A missing role gives null and leads to a new card.
        auto* k = static_cast<ErstesKarte*>(karte_.value(r.id).data());
        if (!k) {
            k = new ErstesKarte(state_, r.id, this);
            karte_.insert(r.id, k);
        }
        // Inserting a card that is already in the layout moves it. The slots before pos are final
        // by then, so one pass leaves the cards in the order of the roles.
        karten_->insertWidget(pos++, k);
        k->zeigen(r, erster.value(r.id), *p);
        k->setVisible(ausgeklappt_);
    }
    for (auto it = karte_.begin(); it != karte_.end();) {
        if (!da.contains(it.key())) {
            if (QWidget* w = it.value().data()) {
                // Hidden at once so it takes no more room, but deleted later, since the refresh
                // may have been set off by an event of this very card.
                w->hide();
                w->deleteLater();
            }
            it = karte_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- The change list -----------------------------------------------------------------------

_UmzugslisteView::_UmzugslisteView(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("umzugsliste-ansicht"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    flaeche_ = new QScrollArea(this);
    flaeche_->setObjectName(QStringLiteral("umzugsliste"));
    flaeche_->setFrameShape(QFrame::NoFrame);
    // The content grows with a wide view; once the view is narrower than the content's minimum
    // width, the area scrolls sideways instead of squeezing the columns.
    flaeche_->setWidgetResizable(true);
    auto* innen = new QWidget;
    // The 36 are the left and right margins of 18 each, which leaves the table its full minimum of
    // 1240.
    innen->setMinimumWidth(kListeMin + 36);
    auto* v = new QVBoxLayout(innen);
    v->setContentsMargins(18, 10, 18, 18);
    v->setSpacing(6);
    const AppLocalizations& sp = AppLocalizations::of(this);
    v->addWidget(new AnsichtKopf(
        sp.waehle(QStringLiteral("Jeder Umzug der Vorstellung, auch offen vor Publikum oder schnell mitten in einer Szene."),
                  QStringLiteral("Every costume change of the show, including open changes in view of the audience and quick changes during a scene.")),
        {sp.waehle(QStringLiteral("Leg mit „Umzug“ eine Zeile an und wähle Szene und Rolle."),
                   QStringLiteral("Add a row with “Change” and pick scene and role.")),
         sp.waehle(QStringLiteral("Geschieht er mitten in der Szene, wähle den Cue dazu. Ohne Cue liegt er vor der Szene, zwischen zwei Auftritten."),
                   QStringLiteral("If it happens during the scene, pick the cue. Without a cue it happens before the scene, between two entrances.")),
         sp.waehle(QStringLiteral("Trag ein, wie lange er dauert und wie viel Zeit bleibt: gelb heißt knapp, rot reicht nicht. Der Kostümplan zeigt dieselben Umzüge."),
                   QStringLiteral("Enter how long it takes and how much time there is: yellow means tight, red is not enough. The costume plot shows the same changes."))},
        listeFarbe(), {}, innen));

    tabelle_ = new QWidget(innen);
    auto* tv = new QVBoxLayout(tabelle_);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(4);
    kopfZeile_ = new QWidget(tabelle_);
    auto* kz = new QHBoxLayout(kopfZeile_);
    kz->setContentsMargins(8, 0, 4, 0);
    kz->setSpacing(8);
    for (int i = 0; i < int(std::size(kListenSpalten)); ++i) inListenSpalte(kz, new QLabel(kopfZeile_), i);
    kz->addSpacing(kListeLoeschen);
    tv->addWidget(kopfZeile_);
    zeilenLayout_ = new QVBoxLayout;
    zeilenLayout_->setSpacing(4);
    tv->addLayout(zeilenLayout_);
    v->addWidget(tabelle_);

    leer_ = _emptyState(ic::checkroom, {QStringLiteral("Noch keine Umzüge"), QStringLiteral("No changes yet")},
                        {QStringLiteral("Leg den ersten mit „Umzug“ an. Szene und Rolle wählst du in der Zeile."),
                         QStringLiteral("Add the first one with “Change”. Pick scene and role in the row.")},
                        innen);
    v->addWidget(leer_);
    erste_ = new _ErsteKostueme(state_, innen);
    v->addWidget(erste_);
    v->addStretch(1);
    flaeche_->setWidget(innen);
    l->addWidget(flaeche_, 1);

    auto* fuss = new QHBoxLayout;
    fuss->setContentsMargins(18, 8, 18, 8);
    // Just creates the change in the state and adds no widget here; the row comes from aufbauen,
    // like the row of any other change.
    auto* neu = _addButton({}, [this] { AppStateFixtureOps::umzugAnlegen(state_); });
    zweisprachigLabel(neu, QStringLiteral("Umzug"), QStringLiteral("Change"));
    neu->setObjectName(QStringLiteral("umzug-neu"));
    fuss->addWidget(neu);
    fuss->addStretch(1);
    l->addLayout(fuss);

    // Rows show scene titles, cue numbers and cue titles next to the change's own fields, so scene
    // and cue changes are followed as well as those of the production.
    folgen(&state_, &AppState::changed,
           Aenderung::Produktion | Aenderung::Szenen | Aenderung::CueListe | Aenderung::Cues | Aenderung::Marken |
               Aenderung::Titel);
}

// Reuses row widgets by id instead of rebuilding the table, so a refresh caused by an edit does
// not destroy the cell that has the focus. Headings are relabelled each time to pick up language
// and theme.
void _UmzugslisteView::aufbauen() {
    const Production* p = state_.currentProduction();
    const AppLocalizations& l = AppLocalizations::of(this);
    const Theme& t = AppTheme::aktuell();
    // Label i belongs to kListenSpalten[i] because the constructor created the labels in table
    // order and they come back in that order.
    const auto koepfe = kopfZeile_->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < koepfe.size(); ++i) {
        koepfe[i]->setText(l.waehle(QString::fromUtf16(kListenSpalten[i].de), QString::fromUtf16(kListenSpalten[i].en)));
        koepfe[i]->setFont(listenKopfSchrift(font()));
        koepfe[i]->setStyleSheet(QStringLiteral("color: %1;").arg(t.textLeise.name()));
    }
    flaeche_->setVisible(p != nullptr);
    // With no production the scroll area is hidden and the old rows stay in place; the next call
    // with a production sorts them out.
    if (!p) return;

    const QList<UmzugEintrag> liste = umzugsListenZeilen(*p);
    QSet<QString> da;
    // Holds the ids in display order and is rebuilt on each pass. Its being empty decides below
    // between the table and the empty state.
    reihenfolge_.clear();
    int pos = 0;
    for (const UmzugEintrag& e : liste) {
        const QString id = e.umzug->id;
        if (da.contains(id)) continue;  // two changes sharing an id keep one row
        da.insert(id);
        reihenfolge_ << id;
        _UmzugListenZeile* z = zeilen_.value(id);
        if (!z) {
            z = new _UmzugListenZeile(state_, id, tabelle_);
            zeilen_.insert(id, z);
        }
        // A new row has index -1 and is inserted; a row already in place is not touched. Going
        // from A, B, C to C, A, B moves just C to slot 0, after which A and B are found at 1 and
        // 2.
        if (zeilenLayout_->indexOf(z) != pos) zeilenLayout_->insertWidget(pos, z);
        ++pos;
        z->zeigen(e);
    }
    // Runs after the placement loop, which has pushed rows without a change behind the current
    // ones. They are hidden now and deleted later, as the refresh may come from the row's own
    // delete button.
    for (auto it = zeilen_.begin(); it != zeilen_.end();) {
        if (!da.contains(it.key())) {
            if (QWidget* w = it.value().data()) {
                w->hide();
                w->deleteLater();
            }
            it = zeilen_.erase(it);
        } else {
            ++it;
        }
    }
    tabelle_->setVisible(!reihenfolge_.isEmpty());
    leer_->setVisible(reihenfolge_.isEmpty());
    // Depends on the roles and not on the changes, so first costumes can be entered while the list
    // above is still empty.
    erste_->setVisible(!p->roles.isEmpty());
    if (!p->roles.isEmpty()) erste_->zeigen();
}

}  // namespace kulisso
