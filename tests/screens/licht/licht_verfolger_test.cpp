// The follow-spot plan: the filter row by spot with its counts and colours, adding under
// a filter, a filter whose group goes and comes back, the empty page, and the card: who,
// gels against the catalogue, edge chips, and the cue-or-scene picker.

#include "../../views/ansicht_hilfe.h"
#include "gemeinsam/warten.h"
#include "licht_hilfe.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/hilfen.h"
#include "screens/licht/licht_verfolger.h"
#include "utils/cues/filters.h"
#include "views/licht/filter_picker_dialog.h"
#include "views/gewerk/wahl.h"
#include "views/gewerk/zelle.h"
#include "views/listen/sicht_liste.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

// The helpers look widgets and entries up afresh on each call. That matters because a change to
// the plan can replace buttons and cards, so a pointer kept from before may no longer be the one
// on show.
class VerfolgerTest : public test::LichtAnsichtTest {
protected:
    _VerfolgerView* oeffnen(int breite = 1280) { return zeigen(new _VerfolgerView(*state), breite, 900); }
    // The key is the group's trimmed, upper-case name, not its label: the group labelled "links"
    // is found under "LINKS". The result is null while no such button exists, so tests wait for it
    // before they use it.
    _FilterKnopf* knopf(_VerfolgerView* v, const QString& key) {
        return v->findChild<_FilterKnopf*>("verfolger-filter-" + key);
    }
    // The ids come in list order, so comparing the result checks the sequence as well as the
    // selection.
    QStringList gezeigt(_VerfolgerView* v) {
        QStringList ids;
        for (const SichtListe::Eintrag& e : v->liste()->eintraege()) ids << e.schluessel;
        return ids;
    }
    // Hands out a reference into the plan itself, so assigning to a field edits the project. Use
    // it at once: appending or removing entries can move the storage it points into.
    VerfolgerEinsatz& einsatz(const QString& id) {
        for (VerfolgerEinsatz& e : p().verfolgerplan)
            if (e.id == id) return e;
        // An unknown id still needs something to refer to. This one blank entry is shared by all
        // such calls, and a check for a stored value then fails instead of crashing.
        static VerfolgerEinsatz keiner;
        return keiner;
    }
};

}  // namespace

TEST_F(VerfolgerTest, FilterZeileGruppenUndFarben) {
    p().verfolgerplan = {VerfolgerEinsatz{.id = "a", .verfolger = "V1"}};
    auto* v = oeffnen();
    // With a single spot there is nothing to choose between, so the row stays hidden until a
    // second group exists.
    EXPECT_FALSE(v->filterZeile()->isVisible());
    QTest::mouseClick(v->findChild<QWidget*>("verfolger-neu"), Qt::LeftButton);
    ASSERT_EQ(p().verfolgerplan.size(), 2);
    EXPECT_EQ(p().verfolgerplan[1].verfolger, u"V1");  // the last entry's spot
    // Writing to the plan directly tells the view nothing; the notification below does. The view
    // may catch up later, hence the wait rather than an immediate check.
    p().verfolgerplan[1].verfolger = "V2";
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return v->filterZeile()->isVisible() && knopf(v, "V2"); }));
    EXPECT_EQ(knopf(v, "alle")->label(), u"Alle (2)");
    EXPECT_EQ(knopf(v, "V1")->label(), u"V1 (1)");
    EXPECT_EQ(knopf(v, "V2")->label(), u"V2 (1)");
    EXPECT_TRUE(knopf(v, "alle")->aktiv());

    // V10, V2, V1 in natural order with the palette's first three colours; the cards
    // take their spot's colour.
    p().verfolgerplan = {VerfolgerEinsatz{.id = "z", .verfolger = "V10"}, VerfolgerEinsatz{.id = "y", .verfolger = "V2"},
                         VerfolgerEinsatz{.id = "x", .verfolger = "V1"}};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return knopf(v, "V10") && v->karte("x") && v->karte("y") && v->karte("z"); }));
    // The colour follows the sorted position, not the order of entry: V1 stands last in the plan
    // but sorts first. Plain text sorting would put V10 before V2 and swap the second and third
    // colours.
    EXPECT_EQ(knopf(v, "V1")->eigeneFarbe(), QColor::fromRgba(0xFFFFB300));
    EXPECT_EQ(knopf(v, "V2")->eigeneFarbe(), QColor::fromRgba(0xFF42A5F5));
    EXPECT_EQ(knopf(v, "V10")->eigeneFarbe(), QColor::fromRgba(0xFFEC407A));
    EXPECT_EQ(v->karte("x")->farbe(), QColor::fromRgba(0xFFFFB300));
    EXPECT_EQ(v->karte("y")->farbe(), QColor::fromRgba(0xFF42A5F5));
    EXPECT_EQ(v->karte("z")->farbe(), QColor::fromRgba(0xFFEC407A));
    // Lets pending layout and paint work run, so that the visibility check and the picture see the
    // finished row.
    QCoreApplication::processEvents();
    EXPECT_TRUE(knopf(v, "V10")->isVisible());
    const QImage bild = test::bildSpeichern(fenster.get(), QStringLiteral("licht_verfolger"));
    // The picture is measured in device pixels: at a ratio of 2 the 1280 wide window gives 2560.
    EXPECT_EQ(bild.width(), 1280 * bild.devicePixelRatio());
    EXPECT_EQ(v->karte("x")->feld("spot")->text(), u"V1");
    // A ninth spot (V10 after V1 … V8) takes the first colour again.
    for (int i = 3; i <= 8; ++i) p().verfolgerplan.append(VerfolgerEinsatz{.verfolger = QString("V%1").arg(i)});
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return knopf(v, "V8") != nullptr; }));
    // V1 to V8 hold positions 0 to 7 and V10 position 8, which wraps round to 0. V10 was pink with
    // three spots, so a spot's colour can change when others join.
    EXPECT_EQ(knopf(v, "V10")->eigeneFarbe(), QColor::fromRgba(0xFFFFB300));

    // Case and blanks aside one group, named after its first entry, trimmed.
    p().verfolgerplan = {VerfolgerEinsatz{.verfolger = " links"}, VerfolgerEinsatz{.verfolger = "LINKS "},
                         VerfolgerEinsatz{.verfolger = "Links"}, VerfolgerEinsatz{.verfolger = "V1"}};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return knopf(v, "LINKS") != nullptr; }));
    EXPECT_EQ(knopf(v, "LINKS")->label(), u"links (3)");
    EXPECT_EQ(knopf(v, "alle")->eigeneFarbe(), QColor::fromRgba(0xFF185FA5));
}

TEST_F(VerfolgerTest, FilterBeimAnlegenLoeschenUndWiederkehren) {
    p().verfolgerplan = {VerfolgerEinsatz{.id = "a", .verfolger = "V2"}, VerfolgerEinsatz{.id = "b", .verfolger = "V1"}};
    auto* v = oeffnen();
    ASSERT_TRUE(warteBis([&] { return knopf(v, "V2") != nullptr; }));
    QTest::mouseClick(knopf(v, "V2"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return gezeigt(v) == QStringList{"a"}; }));
    // Adding under the filter takes the filtered spot, not the last entry's.
    QTest::mouseClick(v->findChild<QWidget*>("verfolger-neu"), Qt::LeftButton);
    ASSERT_EQ(p().verfolgerplan.size(), 3);
    EXPECT_EQ(p().verfolgerplan[2].verfolger, u"V2");
    // The id is made when the entry is added, so the test has to read it back from the plan.
    const QString neu = p().verfolgerplan[2].id;
    ASSERT_TRUE(warteBis([&] { return gezeigt(v) == (QStringList{"a", neu}); }));

    // The V2 group goes: everything shows with "Alle" active; it comes back: V2 again.
    p().verfolgerplan.removeAt(2);
    // The higher index goes first. Removing 0 before 2 would leave two entries, and index 2 would
    // then be out of range.
    p().verfolgerplan.removeAt(0);
    p().verfolgerplan.append(VerfolgerEinsatz{.id = "c", .verfolger = "V3"});
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return gezeigt(v) == (QStringList{"b", "c"}); }));
    EXPECT_TRUE(knopf(v, "alle")->aktiv());
    // What is shown and what is remembered differ here: the list falls back to everything, while
    // the filter value itself is left alone so that it can take hold again.
    EXPECT_EQ(v->filter(), QString("V2"));
    // A different entry, written in lower case, revives the group. The filter matches the
    // normalised name, not the entry it was first set from.
    einsatz("c").verfolger = "v2";
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return gezeigt(v) == QStringList{"c"}; }));

    // Everything deleted: the empty page, with the filter still remembered.
    p().verfolgerplan.clear();
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] {
        auto* t = v->findChild<QWidget*>("leer-titel");
        return t && t->isVisible();
    }));
    EXPECT_FALSE(v->liste()->isVisible());
}

TEST_F(VerfolgerTest, KarteRolleFolieUndKante) {
    p().roles = {Role{.id = "r1", .name = "Tosca", .actor = "Anna"}};
    // Each entry holds an awkward value: a role id that matches no role, an edge that is neither
    // of the two chips, two spellings of one gel, and a gel that is free text.
    p().verfolgerplan = {VerfolgerEinsatz{.id = "a", .rolleId = "weg", .person = "Dirigent", .folie = "L 19", .kante = "rund"},
                         VerfolgerEinsatz{.id = "b", .folie = "l019"}, VerfolgerEinsatz{.id = "c", .folie = "Blau hell"}};
    auto* v = oeffnen();
    ASSERT_TRUE(warteBis([&] { return v->karte("a") && v->karte("b") && v->karte("c"); }));
    _VerfolgerKarte* a = v->karte("a");
    const QColor lee019 = QColor::fromRgba(FilterCatalog::find("Lee", "019")->colour);
    // "L 19" and "l019" both resolve to Lee 019, so case, the blank and the leading zero make no
    // difference. The expected colour is read from the catalogue, so this check does not repeat
    // its value.
    EXPECT_EQ(a->folienFarbe(), lee019);
    EXPECT_EQ(v->karte("b")->folienFarbe(), lee019);
    EXPECT_FALSE(v->karte("c")->folienFarbe().has_value());
    EXPECT_EQ(v->karte("c")->feld("folie")->text(), u"Blau hell");
    EXPECT_EQ(v->karte("c")->findChild<QWidget*>("verfolger-folie-wahl-c")->toolTip(), u"Aus der Folienliste wählen");
    // A role that no longer exists: "frei" and the person cell.
    EXPECT_EQ(a->rolle()->text(), u"frei, ohne Rolle");
    EXPECT_TRUE(a->personZelle()->isVisible());
    EXPECT_EQ(a->feld("person")->text(), u"Dirigent");
    // An edge that is neither: no chip chosen.
    EXPECT_FALSE(a->chip("kante", "scharf")->isChecked());
    EXPECT_FALSE(a->chip("kante", "weich")->isChecked());
    QTest::mouseClick(a->chip("kante", "weich"), Qt::LeftButton);
    // The click writes to the plan at once, but the chip's checked state follows with the view's
    // update. The next check therefore waits and asks for the card again.
    EXPECT_EQ(einsatz("a").kante, u"weich");
    ASSERT_TRUE(warteBis([&] { return v->karte("a")->chip("kante", "weich")->isChecked(); }));

    // A role chosen, then "frei" again: the person stored before shows again.
    std::unique_ptr<QMenu> menue(a->rolle()->menueBauen());
    // Action 0 is "frei" and the roles follow, so with one role the menu has two actions and Tosca
    // is number 1.
    ASSERT_EQ(menue->actions().size(), 2);
    menue->actions()[1]->trigger();
    EXPECT_EQ(einsatz("a").rolleId, u"r1");
    // Choosing a role hides the person cell but does not clear its value, which is why "Dirigent"
    // can return below.
    ASSERT_TRUE(warteBis([&] { return !v->karte("a")->personZelle()->isVisible(); }));
    EXPECT_EQ(v->karte("a")->darsteller()->text(), u"Anna");
    // The menu is built again from the current card, and the reset deletes the earlier one, which
    // the test owns.
    menue.reset(v->karte("a")->rolle()->menueBauen());
    menue->actions()[0]->trigger();
    EXPECT_EQ(einsatz("a").rolleId, u"");
    ASSERT_TRUE(warteBis([&] { return v->karte("a")->personZelle()->isVisible(); }));
    EXPECT_EQ(v->karte("a")->feld("person")->text(), u"Dirigent");

    // A gel picked in the catalogue stores its short form.
    v->karte("c")->folieWaehlen();
    FilterPickerDialog* d = nullptr;
    ASSERT_TRUE(warteBis([&] { return (d = fenster->window()->findChild<FilterPickerDialog*>()) != nullptr; }));
    d->brandWaehlen("Rosco");
    // Guards the access to element 0 below, which needs at least one gel of the chosen brand.
    ASSERT_FALSE(d->gezeigt().isEmpty());
    // Worked out before the click, so the expected text does not depend on the dialog still being
    // there afterwards.
    const QString kurz = folienKurz(*d->gezeigt()[0]);
    QTest::mouseClick(d->kachel(0), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return einsatz("c").folie == kurz; }));
    // The stored short form must also be readable: it resolves in the catalogue again, and a card
    // that had no colour for "Blau hell" now gets one.
    ASSERT_TRUE(warteBis([&] { return v->karte("c")->folienFarbe().has_value(); }));
}

TEST_F(VerfolgerTest, StellenWahlSzenenUndLichtCues) {
    // Three scenes cover the naming: two have titles, and the third has blanks alone and is listed
    // by its number, "3".
    p().scenes.clear();
    for (int i = 0; i < 3; ++i) {
        Scene s;
        s.id = QString("s%1").arg(i);
        s.title = i == 0 ? "Ouvertüre" : i == 1 ? "Arie" : "  ";
        p().scenes.append(s);
    }
    Cue q52;
    q52.id = "q52";
    q52.num = "52";
    q52.title = "Blackout";
    Cue q53;
    q53.id = "q53";
    q53.num = "53";
    // A sound cue in the same scene as the light cues. It must not turn up in any of the expected
    // lists.
    Cue ton;
    ton.id = "t1";
    ton.num = "4";
    ton.gewerk = "audio";
    p().scenes[1].cues = {q52, q53, ton};
    state->notifyListeners();
    fenster = std::make_unique<QWidget>();
    fenster->show();
    std::optional<QString> ergebnis;
    bool fertig = false;
    // Runs one round of the picker: types the search, notes the rows, then activates the given row
    // or, for a negative number, cancels. The rows are read before the choice, while the dialog is
    // still open. The answer arrives through the callback, so the helper waits for it before
    // returning.
    auto waehlen = [&](const QString& suche, int zeile) {
        fertig = false;
        QDialog* d = _stelleWaehlen(fenster.get(), *state, [&](std::optional<QString> t) {
            ergebnis = t;
            fertig = true;
        });
        auto* liste = d->findChild<QListView*>("vf-wahl-liste");
        auto* feld = d->findChild<QLineEdit*>("vf-wahl-suche");
        EXPECT_EQ(feld->placeholderText(), u"Suchen…");
        EXPECT_EQ(feld->actions().size(), 1);  // the search icon in front
        feld->setText(suche);
        QStringList zeilen;
        for (int i = 0; i < liste->model()->rowCount(); ++i) zeilen << liste->model()->index(i, 0).data(Qt::UserRole).toString();
        // The row counts within the filtered list, headings included. Row 1 is "Arie" without a
        // search, but after "black" below it is "Q52 Blackout".
        if (zeile >= 0) emit liste->activated(liste->model()->index(zeile, 0));
        else d->reject();
        EXPECT_TRUE(warteBis([&] { return fertig; }));
        return zeilen;
    };
    EXPECT_EQ(waehlen({}, 4), (QStringList{"Ouvertüre", "Arie", "Q52 Blackout", "Q53", "3"}));
    EXPECT_EQ(ergebnis, QString("3"));
    EXPECT_EQ(waehlen({}, 2), (QStringList{"Ouvertüre", "Arie", "Q52 Blackout", "Q53", "3"}));
    EXPECT_EQ(ergebnis, QString("Q52 Blackout"));
    // A search on the scene's title lists it with all its light cues; on a cue, that cue.
    EXPECT_EQ(waehlen("ari", -1), (QStringList{"Arie", "Q52 Blackout", "Q53"}));
    // The previous round left "Q52 Blackout" here, so an empty value proves that cancelling also
    // reports back.
    EXPECT_FALSE(ergebnis.has_value());
    // The scene's title does not match "black", yet it stays listed above its matching cue.
    EXPECT_EQ(waehlen("black", 1), (QStringList{"Arie", "Q52 Blackout"}));
    EXPECT_EQ(ergebnis, QString("Q52 Blackout"));
}

TEST_F(VerfolgerTest, KarteLoeschenUndRueckgaengig) {
    p().verfolgerplan = {VerfolgerEinsatz{.id = "a", .verfolger = "V1", .person = "Kim"}};
    auto* v = oeffnen();
    ASSERT_TRUE(warteBis([&] { return v->karte("a") != nullptr; }));
    _Cell* wo = v->karte("a")->feld("wo");
    wo->editor()->setFocus();
    QTest::keyClicks(wo->editor(), "Gasse 2");
    EXPECT_EQ(einsatz("a").wo, u"Gasse 2");
    // Closes the typing as an undo step of its own. Without this the typing and the deletion could
    // fall into one step, and undoing would lose "Gasse 2" as well.
    state->flushPendingSave();
    state->_flushPendingUndo();
    QTest::mouseClick(v->karte("a")->findChild<QWidget*>("verfolger-loeschen"), Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return p().verfolgerplan.isEmpty(); }));
    // The deletion has to be recorded before it can be undone.
    state->flushPendingSave();
    state->_flushPendingUndo();
    state->undo();
    ASSERT_EQ(p().verfolgerplan.size(), 1);
    EXPECT_EQ(p().verfolgerplan[0].wo, u"Gasse 2");
    ASSERT_TRUE(warteBis([&] { return v->karte("a") && v->karte("a")->feld("wo")->text() == u"Gasse 2"; }));
}

TEST_F(VerfolgerTest, VomEtikettAngelegtBleibtNachDerBearbeitung) {
    // Two entries as a cue's tag made them; the cue has lost the tag since.
    Cue c;
    c.id = "c1";
    c.num = "1";
    p().scenes = {Scene{}};
    p().scenes[0].cues = {c};
    // Both entries point to a cue that still exists but carries no tag, so the comparison below
    // finds no reason to keep them as followers of it.
    p().verfolgerplan = {VerfolgerEinsatz{.id = "tag-a", .von = "Q1", .cueId = "c1"},
                         VerfolgerEinsatz{.id = "tag-b", .von = "Q1", .cueId = "c1"}};
    auto* v = oeffnen();
    ASSERT_TRUE(warteBis([&] { return v->karte("tag-a") != nullptr; }));
    // The edit has to come before the comparison: it is what sets this entry apart from its
    // otherwise equal twin.
    QTest::mouseClick(v->karte("tag-a")->chip("kante", "weich"), Qt::LeftButton);
    ASSERT_EQ(einsatz("tag-a").kante, u"weich");
    AppStateFixtureOps::etikettFolgenAbgleichen(*state);
    state->notifyListeners();
    // The edited card stays an ordinary card; the untouched one goes with its tag.
    ASSERT_EQ(p().verfolgerplan.size(), 1);
    EXPECT_EQ(p().verfolgerplan[0].id, u"tag-a");
    ASSERT_TRUE(warteBis([&] { return gezeigt(v) == QStringList{"tag-a"}; }));
}

// Built cards measure themselves: a card ends where its content ends, whatever its
// notes, its performer line or the width, and the next card follows after the gap.
TEST_F(VerfolgerTest, KartenHoehenGemessen) {
    Role r;
    r.id = "r";
    r.name = "Tosca";
    r.actor = "Maria";
    p().roles = {r};
    // Each card gets its height from something else: a three-line note, a performer line from its
    // role, and a two-line place.
    p().verfolgerplan = {VerfolgerEinsatz{.id = "a", .verfolger = "V1", .notiz = "eins\nzwei\ndrei"},
                         VerfolgerEinsatz{.id = "b", .verfolger = "V1", .rolleId = "r"},
                         VerfolgerEinsatz{.id = "c", .verfolger = "V2", .wo = "links\nrechts"}};
    for (const int breite : {1280, 700}) {
        SCOPED_TRACE(breite);
        auto* v = oeffnen(breite);
        // Cards may not be built yet, so a missing one counts as not fitting. Otherwise the
        // laid-out height must equal what the card says it needs.
        auto passt = [&] {
            for (const QString id : {"a", "b", "c"})
                if (!v->karte(id) || v->karte(id)->height() != v->karte(id)->benoetigt()) return false;
            return true;
        };
        ASSERT_TRUE(warteBis(passt));
        const QVector<SichtListe::Eintrag> e = v->liste()->eintraege();
        // bottom() is the last row inside the card, hence the extra 1. A card at y 0 with height
        // 100 has bottom 99; with the next at 110 the gap is 110 - 99 - 1 = 10.
        for (int i = 0; i + 1 < e.size(); ++i)
            EXPECT_EQ(v->karte(e[i + 1].schluessel)->y() - v->karte(e[i].schluessel)->geometry().bottom() - 1, e[i].luecke);
        // A longer note grows its card to what it now needs.
        if (breite == 1280) {
            einsatz("c").notiz = "1\n2\n3\n4";
            // Taken before the notification, while the card still has the height of its old
            // content.
            const int vorher = v->karte("c")->height();
            state->notifyListeners();
            // Both conditions are needed: the cards already fitted before the change, so fitting
            // alone could be true before the new note arrives.
            ASSERT_TRUE(warteBis([&] { return passt() && v->karte("c")->height() > vorher; }));
        }
        // Ends this width's window and view, so the next round measures cards built from scratch.
        fenster.reset();
    }
}
