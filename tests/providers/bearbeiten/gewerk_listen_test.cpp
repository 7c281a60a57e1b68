// The operations behind the department lists: fixtures and follow spots, fly bars,
// stage plans, quick changes, props, scenery, microphones, video outputs, the input
// list with stage boxes and plot places, contacts and the safety records; and the
// refusal of all of them while the production is linked read-only.

#include "bearbeiten.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "utils/technik/zuege.h"

#include <cmath>
#include <functional>

namespace kulisso::test {
namespace {

namespace ops = AppStateFixtureOps;
namespace media = AppStateMediaListOps;
namespace termine = AppStateScheduleOps;

// The base class supplies the state `s`, the production `p()`, the snapshot `json()` and
// `gespeichert()`, which reports whether a save has happened since it was last asked. Asking also
// clears the mark, so the tests read it right after the operation in question. Tests that need
// known entries call `fuellen()` first; the others write the lists they need straight into `p()`.
class GewerkListen : public Bearbeiten {
protected:
    // A production with one of everything the operations below address.
    void fuellen() {
        // The ids set here are the ones the operations in `alleOperationen()` address, so renaming
        // one means changing both places. Scenes such as "s1" and cues such as "q1" are not made
        // here but come with the base production.
        Production& x = p();
        x.roles = {Role{.id = "r1", .name = "Tosca"}};
        x.fixtures = {Fixture{.id = "f1", .channel = "1", .position = "Zug 1"}};
        x.zuege = {Zug{.id = "z1", .name = "Zug 1"}, Zug{.id = "g1", .name = "Gasse 1", .gasse = true}};
        x.rigPlan = {RigItem{.id = "ri1", .bar = "Zug 1", .height = "7 m"}};
        x.verfolgerplan = {VerfolgerEinsatz{.id = "v1"}};
        x.umzuege = {Umzug{.id = "u1", .rolle = "r1", .vorSzene = "s1"}};
        x.propPlan = {PropItem{.id = "p1", .name = "Dolch"}};
        x.micPlan = {MicChannel{.id = "m1", .number = "1"}};
        x.videoOutputs = {VideoOutput{.id = "o1", .device = "Beamer", .surface = "Gaze"}};
        x.inputliste = {TonEingang{.id = "e1", .kanal = "1", .stagebox = "SB1"}};
        x.ausgaenge = {TonAusgang{.id = "a1", .weg = "Aux 1"}};
        x.stageboxen = {Stagebox{.id = "b1", .name = "SB1"}};
        x.stageplot = {StageplotPlatz{.id = "sp1", .name = "Pult"}};
        x.contacts = {Contact{.id = "k1", .gewerk = "licht"}};
        x.umbauten = {Umbau{.id = "ub1", .cueId = "q1"}};
        // The lists above were written past the operations, so the state is notified by hand. The
        // result of `gespeichert()` is dropped on purpose: reading it clears the mark, and the
        // next reading then speaks for the tested operation alone.
        s->notifyListeners();
        gespeichert();
    }
};

// Every list operation, as a view would call it.
const QList<std::pair<const char*, std::function<void(AppState&)>>>& alleOperationen() {
    // The list is static and outlives a single test, so its lambdas capture nothing and take the
    // state as an argument. The arguments must produce a real change on the filled production,
    // because one test compares the JSON before and after. Order matters for the stage plans:
    // `fuellen()` does not reset them, so `buehnenplanGbWeg` finds the plan "gb" only because
    // `buehnenplanGbDazu` has just added it.
    static const QList<std::pair<const char*, std::function<void(AppState&)>>> l{
        {"updateFixture", [](AppState& s) { ops::updateFixture(s, "f1", {.name = QStringLiteral("x")}); }},
        {"fixturePlatzSetzen", [](AppState& s) { ops::fixturePlatzSetzen(s, "f1", {.seite = QStringLiteral("R")}); }},
        {"addFixture", [](AppState& s) { s.addFixture(); }},
        {"deleteFixture", [](AppState& s) { s.deleteFixture("f1"); }},
        {"addVerfolgerEinsatz", [](AppState& s) { ops::addVerfolgerEinsatz(s); }},
        {"updateVerfolgerEinsatz", [](AppState& s) { ops::updateVerfolgerEinsatz(s, "v1", {.wo = QStringLiteral("x")}); }},
        {"deleteVerfolgerEinsatz", [](AppState& s) { ops::deleteVerfolgerEinsatz(s, "v1"); }},
        {"zugAnlegen", [](AppState& s) { ops::zugAnlegen(s); }},
        {"ortAlsZugAnlegen", [](AppState& s) { ops::ortAlsZugAnlegen(s, "Portal"); }},
        {"zugAendern", [](AppState& s) { ops::zugAendern(s, "z1", QStringLiteral("Vorhang")); }},
        {"zugLoeschen", [](AppState& s) { ops::zugLoeschen(s, "z1"); }},
        {"zugVerschieben", [](AppState& s) { ops::zugVerschieben(s, 0, 2); }},
        {"zugTraglast", [](AppState& s) { ops::zugTraglast(s, "z1", 200); }},
        {"zugEinrichtungSetzen", [](AppState& s) { ops::zugEinrichtungSetzen(s, "z1", 8); }},
        {"zugStandSetzen", [](AppState& s) { ops::zugStandSetzen(s, "z1", "q1", 3); }},
        {"zugplanBreiteSetzen", [](AppState& s) { ops::zugplanBreiteSetzen(s, 12); }},
        {"zugTeilAnlegen", [](AppState& s) { ops::zugTeilAnlegen(s, "z1", 1); }},
        {"anZugHaengen", [](AppState& s) { ops::anZugHaengen(s, {"f1"}, "g1"); }},
        {"fixtureAufPlan", [](AppState& s) { ops::fixtureAufPlan(s, "f1", "", 0.5, 0.5); }},
        {"fixtureSymbol", [](AppState& s) { ops::fixtureSymbol(s, "f1", "ring"); }},
        {"fixtureNeuAufPlan", [](AppState& s) { ops::fixtureNeuAufPlan(s, PlotMass{}, "", 0.5, 0.5); }},
        {"fixtureDuplizieren", [](AppState& s) { ops::fixtureDuplizieren(s, "f1", "", 0.5, 0.5); }},
        {"buehnenplanGbDazu", [](AppState& s) { ops::buehnenplanGbDazu(s, "gb"); }},
        {"buehnenplanGbWeg", [](AppState& s) { ops::buehnenplanGbWeg(s, "gb"); }},
        {"umzugAnlegen", [](AppState& s) { ops::umzugAnlegen(s); }},
        {"umzugSetzen", [](AppState& s) { ops::umzugSetzen(s, "r1", "s2", {}); }},
        {"umzugAendern", [](AppState& s) { ops::umzugAendern(s, "u1", {.ort = QStringLiteral("x")}); }},
        {"umzugLoeschen", [](AppState& s) { ops::umzugLoeschen(s, "u1"); }},
        {"buehneMalen", [](AppState& s) { OrdMap<bool> m; m.insert("s1", true); ops::buehneMalen(s, "r1", m); }},
        {"sicherheitsGruppeSetzen", [](AppState& s) { ops::sicherheitsGruppeSetzen(s, SicherheitsArt::laser, "a", "b"); }},
        {"umbauAmCue", [](AppState& s) { ops::umbauAmCue(s, "q2"); }},
        {"umbauAendern", [](AppState& s) { ops::umbauAendern(s, "ub1", QStringLiteral("zu")); }},
        {"umbauLoeschen", [](AppState& s) { ops::umbauLoeschen(s, "ub1"); }},
        {"umbauAufgabeAnlegen", [](AppState& s) { ops::umbauAufgabeAnlegen(s, "ub1"); }},
        {"importFixturesFromCsv", [](AppState& s) { ops::importFixturesFromCsv(s, "Kanal\n5", true); }},
        {"loadEosCsv", [](AppState& s) { ops::loadEosCsv(s, "START_LEVELS\n1,Cue,1,1,,5,,Intens,100\n"); }},
        {"importVideoOutputsFromCsv", [](AppState& s) { ops::importVideoOutputsFromCsv(s, "Beamer\nX", true); }},
        {"createChecklistFromCsv", [](AppState& s) { ops::createChecklistFromCsv(s, "a", "b"); }},
        {"addPropItem", [](AppState& s) { media::addPropItem(s); }},
        {"updatePropItem", [](AppState& s) { media::updatePropItem(s, "p1", {.name = QStringLiteral("x")}); }},
        {"deletePropItem", [](AppState& s) { media::deletePropItem(s, "p1"); }},
        {"rigAnOrtAnlegen", [](AppState& s) { media::rigAnOrtAnlegen(s, "Boden"); }},
        {"updateRigItem", [](AppState& s) { media::updateRigItem(s, "ri1", {.note = QStringLiteral("x")}); }},
        {"addMicChannel", [](AppState& s) { media::addMicChannel(s); }},
        {"mikroSzeneUmschalten", [](AppState& s) { media::mikroSzeneUmschalten(s, "m1", "s1"); }},
        {"updateVideoOutput", [](AppState& s) { media::updateVideoOutput(s, "o1", {.surface = QStringLiteral("x")}); }},
        {"videoFlaecheSetzen", [](AppState& s) { media::videoFlaecheSetzen(s, "o1", "s1", "x"); }},
        {"stageboxAnlegen", [](AppState& s) { media::stageboxAnlegen(s); }},
        {"stageboxSetzen", [](AppState& s) { media::stageboxSetzen(s, "SB1", {.ort = QStringLiteral("x")}); }},
        {"ausgangAnlegen", [](AppState& s) { media::ausgangAnlegen(s); }},
        {"eingangAnlegen", [](AppState& s) { media::eingangAnlegen(s); }},
        {"eingangAendern", [](AppState& s) { media::eingangAendern(s, "e1", {.phantom = true}); }},
        {"eingangAufPlatz", [](AppState& s) { media::eingangAufPlatz(s, "e1", "Pult"); }},
        {"stageplotSetzen", [](AppState& s) { media::stageplotSetzen(s, "Pult", "platz", 0.1, 0.1); }},
        {"stageplotPlatzUmbenennen", [](AppState& s) { media::stageplotPlatzUmbenennen(s, "Pult", "FOH"); }},
        {"stageplotGrundbuehneSetzen", [](AppState& s) { media::stageplotGrundbuehneSetzen(s, QStringLiteral("gb")); }},
        {"importMicPlanFromCsv", [](AppState& s) { media::importMicPlanFromCsv(s, "Kanal\n9", true); }},
        {"inputlisteLaden", [](AppState& s) { media::inputlisteLaden(s, {{"Kanal", "Quelle"}, {"1", "x"}}, true); }},
        {"addContact", [](AppState& s) { termine::addContact(s, "licht"); }},
        {"updateContact", [](AppState& s) { termine::updateContact(s, "k1", {.name = QStringLiteral("x")}); }},
        {"deleteContact", [](AppState& s) { termine::deleteContact(s, "k1"); }},
        {"importHouseContact", [](AppState& s) { termine::importHouseContact(s, Contact{.name = "Haus"}, "licht"); }},
    };
    return l;
}

// One snapshot serves the whole loop, since no operation may alter the production. An operation
// that slipped through would therefore show up in its own round and in the rounds after it; the
// first name reported is the one to look at.
TEST_F(GewerkListen, NurLesenVerknuepftVerweigertJedeListenAenderung) {
    fuellen();
    rolle("readonly");
    // The department in view decides whose name the refusal carries: "audio" here becomes "Audio"
    // in `deniedGewerk`, even for operations on lights or contacts.
    s->activeGewerk = "audio";
    const QString vorher = json();
    for (const auto& [name, op] : alleOperationen()) {
        // Without the reset, the refusal of the previous operation would still be there and would
        // hide one that reports nothing.
        s->deniedGewerk.reset();
        op(*s);
        EXPECT_EQ(json(), vorher) << name;
        EXPECT_FALSE(gespeichert()) << name;
        EXPECT_EQ(s->deniedGewerk.value_or(QString()), u"Audio") << name;
        EXPECT_TRUE(s->deniedListe) << name;
    }
    // A refused list change has its own wording, distinct from the general refusal for the same
    // department.
    EXPECT_NE(s->verweigertListeText("Audio"), s->verweigertText("Audio"));
}

TEST_F(GewerkListen, JedeListenAenderungSpeichertUndOhneProduktionNichts) {
    for (const auto& [name, op] : alleOperationen()) {
        // Refilled in each round, because the operation before may have deleted or renamed the
        // entry the next one addresses. The snapshot has to be taken after this, or the refill
        // itself would count as the change.
        fuellen();
        const QString vorher = json();
        op(*s);
        EXPECT_TRUE(gespeichert()) << name;
        EXPECT_NE(json(), vorher) << name;
    }
    s->productions.clear();
    // The second pass only means something if there really is no current production, so the test
    // stops here otherwise.
    ASSERT_EQ(s->currentProduction(), nullptr);
    for (const auto& [name, op] : alleOperationen()) op(*s);  // nothing to change, nothing breaks
}

// Besides unknown ids this covers calls that are valid but have nothing to do: an index past the
// end, an empty map, a value that is already set, a symbol or colour that is not on offer. None of
// them may save.
TEST_F(GewerkListen, UnbekannteIdSpeichertNicht) {
    fuellen();
    const QString vorher = json();
    // These lambdas capture the test's own state by reference, so the list has to stay local,
    // unlike the static one in `alleOperationen()`.
    const QList<std::pair<const char*, std::function<void()>>> faelle{
        {"fixturePlatzSetzen", [&] { ops::fixturePlatzSetzen(*s, "?", {.seite = QStringLiteral("R")}); }},
        {"updateVerfolgerEinsatz", [&] { ops::updateVerfolgerEinsatz(*s, "?", {.wo = QStringLiteral("x")}); }},
        {"zugAendern", [&] { ops::zugAendern(*s, "?", QStringLiteral("x")); }},
        {"zugVerschieben", [&] { ops::zugVerschieben(*s, 5, 0); }},
        {"zugTeilAnlegen", [&] { ops::zugTeilAnlegen(*s, "?", 0); }},
        {"umzugAendern", [&] { ops::umzugAendern(*s, "?", {.ort = QStringLiteral("x")}); }},
        {"buehneMalen", [&] { ops::buehneMalen(*s, "r1", {}); }},
        {"reorderPropItem", [&] { media::reorderPropItem(*s, 0, 3); }},
        {"updateMicChannel", [&] { media::updateMicChannel(*s, "?", {.pack = QStringLiteral("x")}); }},
        {"rigAmZugAnlegen auf Gasse", [&] { media::rigAmZugAnlegen(*s, "g1"); }},
        {"videoFlaecheZuruecksetzen", [&] { media::videoFlaecheZuruecksetzen(*s, "o1", "s1"); }},
        {"stageboxSetzen unbenutzt", [&] { media::stageboxSetzen(*s, "SB9", {.ort = QStringLiteral("x")}); }},
        {"fixtureRichtung ohne Platz", [&] { ops::fixtureRichtung(*s, "f1", 90, ""); }},
        {"fixtureSymbol fremd", [&] { ops::fixtureSymbol(*s, "f1", "spot"); }},
        {"fixturePlanFarbe fremd", [&] { ops::fixturePlanFarbe(*s, "f1", 0xFF000000); }},
        {"stageplotGrundbuehneSetzen gleich", [&] { media::stageplotGrundbuehneSetzen(*s, std::nullopt); }},
        {"videoCueNach", [&] { media::videoCueNach(*s, "?", "o1", "x"); }},
        {"updateContact", [&] { termine::updateContact(*s, "?", {.name = QStringLiteral("x")}); }},
    };
    // No refill between the cases: each must leave the production as it was, so the one snapshot
    // stays valid to the end.
    for (const auto& [name, op] : faelle) {
        op();
        EXPECT_FALSE(gespeichert()) << name;
        EXPECT_EQ(json(), vorher) << name;
    }
    // Deletes and `updateFixture` save in any case.
    for (const auto& op : QList<std::function<void()>>{[&] { ops::zugLoeschen(*s, "?"); },
                                                       [&] { ops::updateFixture(*s, "?", {}); },
                                                       [&] { media::eingangLoeschen(*s, "?"); }}) {
        op();
        EXPECT_TRUE(gespeichert());
    }
}

TEST_F(GewerkListen, ZuegeAnlegenUmbenennenVerschieben) {
    // With sixteen bars present the next is the seventeenth, and its name takes that number.
    // Gassen are counted apart: the first is "Gasse 1" although seventeen entries already stand in
    // the list.
    for (int i = 0; i < 16; ++i) ops::zugAnlegen(*s);
    const std::optional<Zug> siebzehnter = ops::zugAnlegen(*s);
    EXPECT_EQ(siebzehnter->name, u"Zug 17");
    EXPECT_EQ(siebzehnter->farbe, 0xFF378ADD);
    EXPECT_EQ(ops::zugAnlegen(*s, true)->name, u"Gasse 1");
    EXPECT_EQ(ops::zugAnlegen(*s, true)->farbe, 0xFFBA7517);
    // Names are compared trimmed and without regard to case, so "  zug 1 " is the existing "Zug 1"
    // and yields no new bar. A blank name yields none either.
    EXPECT_FALSE(ops::ortAlsZugAnlegen(*s, "  zug 1 "));
    EXPECT_FALSE(ops::ortAlsZugAnlegen(*s, "   "));

    // Fixtures and scenery refer to a bar by its name, not by its id, and the spellings here
    // differ on purpose. A rename has to find "ZUG 1 " and "zug 1" as well, or those entries would
    // be left hanging on a bar that no longer exists.
    p().zuege = {Zug{.id = "a", .name = "Zug 1"}, Zug{.id = "b", .name = "Zug 2"}, Zug{.id = "c", .name = "Zug 3"}};
    p().fixtures = {Fixture{.position = "ZUG 1 "}};
    p().rigPlan = {RigItem{.bar = "zug 1"}};
    // The bar's own name in other letters counts as no rename; the stored spelling stays. The next
    // call shows a real one: " Vorhang " is stored trimmed and is written into both references.
    ops::zugAendern(*s, "a", QStringLiteral("zug 1"));
    EXPECT_EQ(p().zuege[0].name, u"Zug 1");
    ops::zugAendern(*s, "a", QStringLiteral(" Vorhang "));
    EXPECT_EQ(p().fixtures[0].position, u"Vorhang");
    EXPECT_EQ(p().rigPlan[0].bar, u"Vorhang");
    // Typed key by key, "Zug 22" passes "Zug 2" on its way to "Zug 23": a name another
    // entry has is refused, so that bar keeps its fixtures and scenery.
    p().zuege << Zug{.id = "d", .name = "Zug 22"} << Zug{.id = "g", .name = "Gasse 1", .gasse = true};
    p().fixtures << Fixture{.position = "Zug 2"};
    p().rigPlan << RigItem{.bar = "Zug 2"} << RigItem{.bar = "Zug 22"};
    // The first three names belong to "b" and to the Gasse and are refused, so "d" is still "Zug
    // 22" when "Zug 23" arrives. Only what hung on "Zug 22" moves along, which is the third piece
    // of scenery; the second stays on "Zug 2".
    for (const char* tippen : {"Zug 2", " zug 2 ", "GASSE 1", "Zug 23"}) ops::zugAendern(*s, "d", QString::fromUtf8(tippen));
    EXPECT_EQ(p().zuege[3].name, u"Zug 23");
    EXPECT_EQ(p().zuege[1].name, u"Zug 2");
    EXPECT_EQ(p().fixtures[1].position, u"Zug 2");
    EXPECT_EQ(p().rigPlan[1].bar, u"Zug 2");
    EXPECT_EQ(p().rigPlan[2].bar, u"Zug 23");
    // Drops "d" and the Gasse again, so that the index in the move and the colour count below deal
    // with three bars.
    p().zuege.resize(3);
    // The target may equal the length of the list and then means the end: moving 0 to 3 in a, b, c
    // gives b, c, a.
    ops::zugVerschieben(*s, 0, 3);
    EXPECT_EQ(p().zuege.last().id, u"a");

    // This leaves "c" and "a", so the bar created next is the third again. Its colour follows from
    // the number of bars present, not from how many were ever created.
    ops::zugLoeschen(*s, "b");
    EXPECT_EQ(ops::zugAnlegen(*s)->farbe, 0xFFD85A30);  // the third real bar's colour
}

// "Zug 3" renamed key by key to "Bodenzug" passes "Boden", the place where a fixture and a
// piece of scenery stand on the floor: that name is refused on the way, so the bar never
// takes them, and the keys after it carry only what hung on the bar. A place where
// nothing stands is a name like any other.
TEST_F(GewerkListen, UmbenennenNimmtNichtsVomWegMit) {
    p().zuege = {Zug{.id = "z", .name = "Zug 3"}};
    p().fixtures = {Fixture{.id = "f-zug", .position = "Zug 3"}, Fixture{.id = "f-boden", .position = "Boden"}};
    p().rigPlan = {RigItem{.id = "r-zug", .bar = "zug 3"}, RigItem{.id = "r-boden", .bar = " boden"}};
    QString getippt;
    // The whole text typed so far is passed at each key. The bar goes through "B", "Bo", "Bod" and
    // "Bode"; "Boden" is refused and it stays "Bode"; "Bodenz" is accepted again. What hangs on
    // the bar follows each accepted name, so the chain is not broken by the refusal.
    for (const QChar c : QStringLiteral("Bodenzug")) {
        getippt += c;
        ops::zugAendern(*s, "z", getippt);
        EXPECT_NE(p().zuege[0].name.toLower(), u"boden");
    }
    EXPECT_EQ(p().zuege[0].name, u"Bodenzug");
    EXPECT_EQ(p().fixtures[0].position, u"Bodenzug");
    EXPECT_EQ(p().rigPlan[0].bar, u"Bodenzug");
    // The fixture on the floor keeps its place, and the scenery even keeps its leading space. A
    // rename would have written the trimmed new name, so the space shows that the entry was never
    // touched.
    EXPECT_EQ(p().fixtures[1].position, u"Boden");
    EXPECT_EQ(p().rigPlan[1].bar, u" boden");
    // Its own name in other letters is no other place; an empty place is free.
    EXPECT_FALSE(zugNameOrtBelegt(p(), p().zuege[0], QStringLiteral(" BODENZUG ")));
    // Nothing stands at "Portal", so the name is accepted at once and the fixture goes along.
    ops::zugAendern(*s, "z", QStringLiteral("Portal"));
    EXPECT_EQ(p().zuege[0].name, u"Portal");
    EXPECT_EQ(p().fixtures[0].position, u"Portal");
}

TEST_F(GewerkListen, ZugMasseUndHoehen) {
    p().zugplanBreite = 12;
    p().zuege = {Zug{.id = "z", .name = "Zug 1"}, Zug{.id = "g", .name = "Gasse 1", .gasse = true}};
    // `x` is the signed distance from the middle, in the unit of `zugplanBreite`: negative is "L",
    // positive "R". The distance is stored without sign and rounded, 0.17 to 0.15 and -1.12 to
    // 1.1, and it ends at half the width, so -20 on a width of 12 becomes 6. Close to the middle,
    // as with 0.12, the side is "M" and the distance 0.
    struct Fall {
        double x;
        QString seite;
        double abstand;
    } faelle[] = {{0.12, "M", 0}, {0.17, "R", 0.15}, {-20, "L", 6}, {-1.12, "L", 1.1}};
    for (const Fall& f : faelle) {
        const std::optional<Fixture> neu = ops::zugTeilAnlegen(*s, "z", f.x);
        ASSERT_TRUE(neu);
        EXPECT_EQ(neu->seite, f.seite) << f.x;
        // The middle must store a real 0; a missing distance would appear as -1 and fail.
        EXPECT_DOUBLE_EQ(neu->abstand.value_or(-1), f.abstand) << f.x;
    }
    // A Gasse has sides but no middle and no distance. On the bar 0.12 still counted as the
    // middle, while here -0.1 is already the left side.
    EXPECT_EQ(ops::zugTeilAnlegen(*s, "g", -0.1)->seite, u"L");
    EXPECT_FALSE(ops::zugTeilAnlegen(*s, "g", -0.1)->abstand);

    p().fixtures = {Fixture{.id = "f", .seite = "M"}};
    // Hung without a position, a fixture from the middle of a bar needs some side on the Gasse and
    // gets "L". Back on the bar with 2.51 it takes the side from the sign and the rounded distance
    // 2.5.
    ops::anZugHaengen(*s, {"f"}, "g");
    EXPECT_EQ(p().fixtures[0].seite, u"L");
    ops::anZugHaengen(*s, {"f"}, "z", 2.51);
    EXPECT_EQ(p().fixtures[0].seite, u"R");
    EXPECT_DOUBLE_EQ(*p().fixtures[0].abstand, 2.5);

    // Heights are free text with a number somewhere inside. The four rows cover text after the
    // number, text before it, no number at all, and a word beginning with "m" that must not be
    // taken for the unit. The lower-case "zug 1" belongs to the same bar.
    p().rigPlan = {RigItem{.bar = "Zug 1", .height = QString::fromUtf8("7,2 m über Bühne")},
                   RigItem{.bar = "zug 1", .height = "ca. 7 m"}, RigItem{.bar = "Zug 1", .height = "Prospekt"},
                   RigItem{.bar = "Zug 1", .height = "7 mittig"}};
    // Without a height only the number and its unit are cut out, and the words around them
    // survive.
    ops::zugEinrichtungSetzen(*s, "z", std::nullopt);
    EXPECT_EQ(p().rigPlan[0].height, QString::fromUtf8("über Bühne"));
    EXPECT_EQ(p().rigPlan[3].height, u"mittig");  // an "m" that begins a word stays
    // A given height is written with a decimal comma, in the place of the old number ("ca. 7 m"
    // becomes "ca. 7,25 m") or at the end where there was none. The bar itself keeps the plain
    // number in `hoehe`.
    ops::zugEinrichtungSetzen(*s, "z", 7.25);
    EXPECT_EQ(p().rigPlan[1].height, u"ca. 7,25 m");
    EXPECT_EQ(p().rigPlan[2].height, u"Prospekt 7,25 m");
    EXPECT_EQ(p().zuege[0].hoehe, 7.25);

    p().zuege[0].staende = {ZugStand{.cue = "q1", .tag = true}};
    // There is one entry per cue. Setting q1 again replaces the existing one instead of adding a
    // second, and the replacement no longer carries `tag`.
    ops::zugStandSetzen(*s, "z", "q1", 4);
    ASSERT_EQ(p().zuege[0].staende.size(), 1);
    EXPECT_FALSE(p().zuege[0].staende[0].tag);
    // A load of 0 is stored as no load.
    ops::zugTraglast(*s, "z", 0);
    EXPECT_FALSE(p().zuege[0].traglast);

    // The width is held between 0.5 and 24. NaN needs its own care, since it compares false with
    // both limits and a test for "below 0.5 or above 24" would let it through. Inside this loop
    // `gespeichert` is the expected width and hides the method of that name.
    for (const auto& [eingabe, gespeichert] :
         QList<std::pair<double, double>>{{30, 24}, {0.2, 0.5}, {0, 0.5}, {-3, 0.5}, {std::nan(""), 0.5}, {8, 8}}) {
        ops::zugplanBreiteSetzen(*s, eingabe);
        EXPECT_EQ(p().zugplanBreite, gespeichert) << eingabe;
    }
}

TEST_F(GewerkListen, SchnellumzuegeUndBuehneMalen) {
    // A new quick change takes over the scene of the last entry. With an empty list, or when that
    // scene no longer exists, it falls back to the first scene, s1.
    EXPECT_EQ(ops::umzugAnlegen(*s).vorSzene, u"s1");
    p().umzuege = {Umzug{.id = "alt", .vorSzene = "weg"}};
    EXPECT_EQ(ops::umzugAnlegen(*s).vorSzene, u"s1");  // the last one's scene is gone
    p().umzuege = {Umzug{.id = "x", .vorSzene = "s2"}};
    EXPECT_EQ(ops::umzugAnlegen(*s).vorSzene, u"s2");

    // This entry has the right role and scene but is tied to a cue, so `umzugSetzen` must not
    // reuse it and creates one of its own.
    p().umzuege = {Umzug{.id = "amCue", .rolle = "r1", .vorSzene = "s2", .cueId = "q3"}};
    // When a value and its `Weg` flag come together, the flag wins: the 40 is dropped and `noetig`
    // stays empty. The second call for the same role and scene then finds the entry just made and
    // returns the same id.
    const std::optional<Umzug> a = ops::umzugSetzen(*s, "r1", "s2", {.noetig = 40, .noetigWeg = true});
    EXPECT_NE(a->id, u"amCue");
    EXPECT_FALSE(p().umzuege.last().noetig);
    EXPECT_EQ(ops::umzugSetzen(*s, "r1", "s2", {.kostuem = QStringLiteral("Mantel")})->id, a->id);

    // Cue and scene are kept in step, and q3 lies in s2. Setting the same scene again keeps the
    // cue, moving to s1 clears it because q3 is not there, and setting q3 pulls the scene back to
    // s2.
    ops::umzugAendern(*s, "amCue", {.vorSzene = QStringLiteral("s2")});
    EXPECT_EQ(p().umzuege[0].cueId, u"q3");
    ops::umzugAendern(*s, "amCue", {.vorSzene = QStringLiteral("s1")});
    EXPECT_EQ(p().umzuege[0].cueId, u"");
    ops::umzugAendern(*s, "amCue", {.cueId = QStringLiteral("q3")});
    EXPECT_EQ(p().umzuege[0].vorSzene, u"s2");

    p().roles = {Role{.id = "r1"}};
    p().roles[0].buehne.insert("s1", true);
    p().roles[0].buehne.insert("s2", true);
    OrdMap<bool> m;
    m.insert("s2", false);
    // Only scenes named in the map are written, so s1 keeps its value. The check for s2 defaults
    // to true, so it passes only if an explicit false was stored and fails if the entry was merely
    // removed.
    ops::buehneMalen(*s, "r1", m);
    EXPECT_TRUE(p().roles[0].buehne.value("s1"));
    EXPECT_FALSE(p().roles[0].buehne.value("s2", true));
}

TEST_F(GewerkListen, BuehnenplanOperationen) {
    p().fixtures = {Fixture{.id = "f", .channel = "12", .adresse = "1/1", .planX = 0.2, .planY = 0.3,
                            .planWinkel = 90, .planSymbol = "ring", .planFarbe = 0xFF378ADD},
                    Fixture{.id = "g", .channel = "13"}};
    // The empty plan id means the main plan, whose place is kept in `planX` and `planY`.
    // Coordinates are fractions of the drawing and are held between 0 and 1, so 1.3 becomes 1.0
    // and -0.2 becomes 0.0. Moving leaves the angle alone.
    ops::fixtureAufPlan(*s, "f", "", 1.3, -0.2);
    EXPECT_EQ(p().fixtures[0].planX, 1.0);
    EXPECT_EQ(p().fixtures[0].planY, 0.0);
    EXPECT_EQ(p().fixtures[0].planWinkel, 90);
    // Angles are brought into the range from 0 up to, but not including, 360: -15 becomes 345, 370
    // becomes 10 and two full turns backwards become 0.
    for (const auto& [eingabe, ergebnis] : QList<std::pair<double, double>>{{-15, 345}, {370, 10}, {-720, 0}}) {
        ops::fixtureRichtung(*s, "f", eingabe, "");
        EXPECT_EQ(p().fixtures[0].planWinkel, ergebnis) << eingabe;
    }
    // No value takes the direction away but leaves the fixture where it stands.
    ops::fixtureRichtung(*s, "f", std::nullopt, "");
    EXPECT_FALSE(p().fixtures[0].planWinkel);
    EXPECT_EQ(p().fixtures[0].planX, 1.0);
    // "kreis" and the colour below are valid choices that are stored as an empty field. That
    // differs from unknown values, which are refused without a save.
    ops::fixtureSymbol(*s, "f", "kreis");
    EXPECT_EQ(p().fixtures[0].planSymbol, u"");
    ops::fixturePlanFarbe(*s, "f", 0xFFE9B949);
    EXPECT_FALSE(p().fixtures[0].planFarbe);

    ops::fixtureSymbol(*s, "f", "nebel");
    // The copy lands directly behind its original. Its channel is the next free one: 12 comes from
    // the original, 13 is taken by "g", so it gets 14. Symbol and the like are copied, but the
    // address is left empty. It stands only on "gb2", so it has one entry in `planOrte` and no
    // place on the main plan.
    const std::optional<QString> kopie = ops::fixtureDuplizieren(*s, "f", "gb2", 0.4, 0.5);
    ASSERT_TRUE(kopie);
    ASSERT_EQ(p().fixtures.size(), 3);
    // A reference into the list; it must not be used once further fixtures are added below.
    const Fixture& k = p().fixtures[1];
    EXPECT_EQ(k.id, *kopie);
    EXPECT_EQ(k.channel, u"14");
    EXPECT_EQ(k.planSymbol, u"nebel");
    EXPECT_EQ(k.adresse, u"");
    EXPECT_FALSE(k.planX);
    EXPECT_EQ(k.planOrte.size(), 1);

    // Areas of a landscape drawing of 840 × 520: house first, then the edge, the wings.
    struct Fall {
        // Both values are fractions, and `y` grows towards the audience. The first row settles the
        // order of the tests: at x 0.02 it would also lie in the left wing, but y 0.9 makes it the
        // house.
        double x, y;
        const char* ort;
    } faelle[] = {{0.02, 0.9, "Saal"}, {0.5, 0.8, "Rampe"}, {0.05, 0.5, "Gasse links"},
                  {0.95, 0.5, "Gasse rechts"}, {0.5, 0.5, "Boden"}};
    for (const Fall& f : faelle) {
        const std::optional<QString> id = ops::fixtureNeuAufPlan(*s, PlotMass{840, 520, 1}, "", f.x, f.y);
        ASSERT_TRUE(id);
        EXPECT_EQ(p().fixtures.last().position, QString::fromUtf8(f.ort));
    }
    // Channels 12, 13 and 14 were in use, so the five new fixtures got 15 to 19.
    EXPECT_EQ(p().fixtures.last().channel, u"19");

    // The first plan added becomes the main plan and the next a further one. Adding "A" again
    // changes nothing, so a plan is not listed twice.
    ops::buehnenplanGbDazu(*s, "A");
    ops::buehnenplanGbDazu(*s, "B");
    ops::buehnenplanGbDazu(*s, "A");
    EXPECT_EQ(p().buehnenplanGb, u"A");
    EXPECT_EQ(p().buehnenplanWeitere, QStringList{"B"});
    // Removing the main plan moves the first further plan up; the fixtures stay.
    const qsizetype scheinwerfer = p().fixtures.size();
    ops::buehnenplanGbWeg(*s, "A");
    EXPECT_EQ(p().buehnenplanGb, u"B");
    EXPECT_TRUE(p().buehnenplanWeitere.isEmpty());
    EXPECT_EQ(p().fixtures.size(), scheinwerfer);
}

TEST_F(GewerkListen, RequisitenBuehnenbildMikrofoneVideo) {
    p().propPlan = {PropItem{.id = "p"}};
    // A known cue brings its scene along: q3 lies in s2. The cue "weg" in the second call does not
    // exist and cannot supply one, so the scene passed with it stands.
    media::updatePropItem(*s, "p", {.cueId = QStringLiteral("q3")});
    EXPECT_EQ(p().propPlan[0].szene, u"s2");
    media::updatePropItem(*s, "p", {.szene = QStringLiteral("s1"), .cueId = QStringLiteral("weg")});
    EXPECT_EQ(p().propPlan[0].szene, u"s1");

    p().zuege = {Zug{.id = "z", .name = "Zug 1"}};
    p().rigPlan = {RigItem{.id = "1", .bar = "Zug 1"}, RigItem{.id = "x", .bar = "Boden"},
                   RigItem{.id = "2", .bar = "zug 1"}, RigItem{.id = "3", .bar = "Zug 1"}};
    // The index counts within the entries on the same bar, not in the whole list, and 99 is cut to
    // the end of that group. From 1, x, 2, 3 the list becomes x, 2, 3, 1. "x" is alone at its
    // place, so index 0 leaves it where it is.
    media::rigInGruppeVerschieben(*s, "1", 99);
    QStringList ids;
    for (const RigItem& r : p().rigPlan) ids << r.id;
    EXPECT_EQ(ids, (QStringList{"x", "2", "3", "1"}));
    media::rigInGruppeVerschieben(*s, "x", 0);
    EXPECT_EQ(p().rigPlan[0].id, u"x");
    media::updateRigItem(*s, "x", {.breite = 0});
    EXPECT_FALSE(p().rigPlan[0].breite);
    // The `Weg` flag wins over the width sent with it, while the other field in the same call is
    // still applied.
    media::updateRigItem(*s, "x", {.breite = 3, .mitteM = 1.5, .breiteWeg = true});
    EXPECT_FALSE(p().rigPlan[0].breite);
    EXPECT_EQ(p().rigPlan[0].mitteM, 1.5);

    p().micPlan = {MicChannel{.number = "1"}, MicChannel{.number = "3"}};
    media::addMicChannel(*s);
    EXPECT_EQ(p().micPlan.last().number, u"4");  // 3 is taken
    const QString m = p().micPlan[0].id;
    // The first switch stores the opposite of the default. The second returns to the default, so
    // the entry is removed instead of being kept as an explicit false.
    media::mikroSzeneUmschalten(*s, m, "s1");
    EXPECT_EQ(p().micPlan[0].szenen.value("s1"), true);  // no role: closed by default
    media::mikroSzeneUmschalten(*s, m, "s1");
    EXPECT_FALSE(p().micPlan[0].szenen.contains("s1"));

    p().videoOutputs = {VideoOutput{.id = "a", .device = "Beamer A", .surface = "Leinwand"},
                        VideoOutput{.id = "b", .device = "Beamer B", .surface = "Gaze"}};
    // Cues refer to an output by its label. While surfaces differ, the surface is the label;
    // "anders" belongs to no output and must survive each change.
    szene("s1").cues[0].tagValues.insert("vi_geraet", {"Leinwand", "Gaze", "anders"});
    for (Section& sec : p().sections)
        if (sec.id == u"vi_geraet") sec.tags = {TagDef{.label = "Gaze"}};
    media::updateVideoOutput(*s, "b", {.note = QStringLiteral("n")});
    EXPECT_EQ(szene("s1").cues[0].tagValues.value("vi_geraet")[1], u"Gaze");
    // Now both outputs show on "Leinwand", so the surface no longer tells them apart and the
    // device names become the labels. The cue is rewritten for output "a" too, although only "b"
    // was edited, and the tag in the section follows. The note changed before had no effect on
    // labels.
    media::updateVideoOutput(*s, "b", {.surface = QStringLiteral("Leinwand")});
    EXPECT_EQ(szene("s1").cues[0].tagValues.value("vi_geraet"), (QStringList{"Beamer A", "Beamer B", "anders"}));
    for (const Section& sec : p().sections)
        if (sec.id == u"vi_geraet") EXPECT_EQ(sec.tags[0].label, u"Beamer B");

    szene("s2").cues = {Cue{.id = "v12", .num = "12", .gewerk = "video"}, Cue{.id = "v125", .num = "12.5", .gewerk = "video"},
                        Cue{.id = "q9", .num = "9", .gewerk = "licht"}};
    s->notifyListeners();
    p().videoOutputs = {VideoOutput{.id = "o", .device = "Beamer", .surface = "Gaze"}};
    // A blank title is filled in from the output, and the last argument makes it a fade-out: "Gaze
    // aus" with the action "Ausblenden". The cue is inserted right behind v12, yet its number is
    // 12.6, as 12.5 is already taken.
    const QString neu = media::videoCueNach(*s, "v12", "o", "  ", true);
    ASSERT_FALSE(neu.isEmpty());
    const Cue& c = szene("s2").cues[1];
    EXPECT_EQ(c.id, neu);
    EXPECT_EQ(c.num, u"12.6");
    EXPECT_EQ(c.title, u"Gaze aus");
    EXPECT_EQ(c.tagValues.value("vi_aktion"), QStringList{"Ausblenden"});
    EXPECT_EQ(c.tagValues.value("vi_geraet"), QStringList{"Gaze"});
    // Inserting again may move the cues in memory, so the reference `c` is not used beyond this
    // point. With 12.5 and 12.6 both taken, the new cue gets 12.55.
    media::videoCueNach(*s, "v125", "o", "Weiter");
    EXPECT_EQ(szene("s2").cues[3].num, u"12.55");
}

TEST_F(GewerkListen, InputlisteStageboxenUndPlaetze) {
    p().stageboxen = {Stagebox{.name = "SB1"}, Stagebox{.name = "SB3"}};
    p().inputliste = {TonEingang{.stagebox = "sb2 "}};
    // The new name avoids the two boxes on record as well as "sb2 ", which only an input mentions.
    EXPECT_EQ(media::stageboxAnlegen(*s).name, u"SB4");
    // The next number follows the highest one in use, 7 here, even with a trailing space.
    // "Monitor" has no number and does not count. With the list empty, counting starts at 1.
    p().ausgaenge = {TonAusgang{.weg = "Aux 2"}, TonAusgang{.weg = "Monitor"}, TonAusgang{.weg = "Aux 7 "},
                     TonAusgang{.weg = "Aux 99999999999999999999999"}};
    EXPECT_EQ(media::ausgangAnlegen(*s).weg, u"Aux 8");  // a number beyond 64 bits counts as none
    p().ausgaenge.clear();
    EXPECT_EQ(media::ausgangAnlegen(*s, "3", "SB1").weg, u"Aux 1");

    p().stageboxen = {Stagebox{.id = "1", .name = "SB1"}, Stagebox{.id = "2", .name = "SB2"}};
    p().inputliste = {TonEingang{.stagebox = "sb1"}, TonEingang{.stagebox = "SB5", .buchse = "2"}};
    // Renaming to a name another box already has merges the two. The target with id "2" remains
    // and takes over the new place, and inputs on "sb1" are moved to "SB2". Socket counts of 0 or
    // less are not taken over, so the box still reads 16.
    media::stageboxSetzen(*s, "SB1", {.neuerName = QStringLiteral("SB2"), .ort = QStringLiteral("links"),
                                      .buchsen = 0, .ausgaenge = -1});
    ASSERT_EQ(p().stageboxen.size(), 1);
    EXPECT_EQ(p().stageboxen[0].id, u"2");
    EXPECT_EQ(p().stageboxen[0].ort, u"links");
    EXPECT_EQ(p().stageboxen[0].buchsen, 16);
    EXPECT_EQ(p().inputliste[0].stagebox, u"SB2");
    // No record exists for this box, but an input uses it, and that is enough to create one under
    // the spelling passed in. A name that nothing uses, such as "SB9" in the test for unknown ids,
    // creates nothing.
    media::stageboxSetzen(*s, "sb5", {.ort = QStringLiteral("rechts")});
    EXPECT_EQ(p().stageboxen.last().name, u"sb5");

    // A new input continues on the box of the last one, SB5. Socket 2 is occupied there, so it
    // gets 1.
    const TonEingang e = media::eingangAnlegen(*s);
    EXPECT_EQ(e.stagebox, u"SB5");
    EXPECT_EQ(e.buchse, u"1");

    p().stageplot = {StageplotPlatz{.name = QString::fromUtf8("Bühne links")}};
    p().inputliste = {TonEingang{.id = "a"}, TonEingang{.id = "b", .platz = "Pult "}};
    // A place keeps one spelling. A match on the stage plot supplies it first; "pult" is not on
    // the plot but is known from another input, whose trimmed "Pult" is used. An unknown name
    // given with coordinates becomes a new place on the plot, held to the range from 0 to 1.
    media::eingangAufPlatz(*s, "a", QString::fromUtf8("bühne links"));
    EXPECT_EQ(p().inputliste[0].platz, QString::fromUtf8("Bühne links"));
    media::eingangAufPlatz(*s, "a", "pult");
    EXPECT_EQ(p().inputliste[0].platz, u"Pult");
    media::eingangAufPlatz(*s, "a", "Neu", 1.3, 0.2);
    EXPECT_EQ(p().stageplot.last().name, u"Neu");
    EXPECT_EQ(p().stageplot.last().x, 1.0);

    p().stageplot = {StageplotPlatz{.name = "Pult"}, StageplotPlatz{.name = "FOH", .x = 0.1}};
    p().ausgaenge = {TonAusgang{.id = "m", .platz = " pult"}, TonAusgang{.id = "n", .platz = "Bar"}};
    // Renaming to an existing place merges them, and the target keeps its own position. The
    // references are matched trimmed and without regard to case, so "Pult " and " pult" both
    // become "FOH".
    media::stageplotPlatzUmbenennen(*s, "Pult", "FOH");
    ASSERT_EQ(p().stageplot.size(), 1);
    EXPECT_EQ(p().stageplot[0].x, 0.1);
    EXPECT_EQ(p().inputliste[1].platz, u"FOH");
    // The place's outputs go with it; others stay.
    EXPECT_EQ(p().ausgaenge[0].platz, u"FOH");
    EXPECT_EQ(p().ausgaenge[1].platz, u"Bar");
    // Removing a place clears it from the inputs, while the output keeps the name "FOH".
    media::stageplotPlatzEntfernen(*s, "foh");
    EXPECT_TRUE(p().stageplot.isEmpty());
    EXPECT_EQ(p().inputliste[1].platz, u"");
    EXPECT_EQ(p().ausgaenge[0].platz, u"FOH");
}

TEST_F(GewerkListen, KontakteUndSicherheitsangaben) {
    termine::addContact(*s, "licht");
    termine::addContact(*s, "audio");
    const QList<Contact> licht = termine::contactsForGewerk(*s, "licht");
    ASSERT_EQ(licht.size(), 1);
    termine::updateContact(*s, licht[0].id, {.phone = QStringLiteral("0171")});
    EXPECT_EQ(termine::contactsForGewerk(*s, "licht")[0].phone, u"0171");
    const Contact haus{.gewerk = "", .role = "Leitung", .name = "Eva"};
    // The house contact is copied into the department under a new id, so editing or deleting the
    // copy addresses only that entry.
    termine::importHouseContact(*s, haus, "audio");
    EXPECT_EQ(termine::contactsForGewerk(*s, "audio").last().name, u"Eva");
    EXPECT_NE(termine::contactsForGewerk(*s, "audio").last().id, haus.id);
    // Puts a second contact with the same id into the list; deleting by id has to remove both.
    p().contacts.append(p().contacts[0]);
    termine::deleteContact(*s, licht[0].id);
    EXPECT_TRUE(termine::contactsForGewerk(*s, "licht").isEmpty());

    ops::sicherheitsGruppeSetzen(*s, SicherheitsArt::laser, "Anzeige", "Kim");
    ops::sicherheitsGruppeSetzen(*s, SicherheitsArt::feuer, "Wache", "");
    // There is one record per kind and title. Setting it again replaces the old record and puts
    // the new one at the end, which is why the fire watch now comes first.
    ops::sicherheitsGruppeSetzen(*s, SicherheitsArt::laser, "Anzeige", "Kim B.");
    ASSERT_EQ(p().sicherheitsGruppen.size(), 2);
    EXPECT_EQ(p().sicherheitsGruppen[0].id, u"feuer");
    EXPECT_EQ(p().sicherheitsGruppen[1].wer, u"Kim B.");
    // A record whose two texts are both blank is removed instead of being stored empty.
    ops::sicherheitsGruppeSetzen(*s, SicherheitsArt::feuer, " ", "");
    EXPECT_EQ(p().sicherheitsGruppen.size(), 1);
}

TEST_F(GewerkListen, FixturesUndVerfolger) {
    p().fixtures = {Fixture{.id = "f", .abstand = 1, .seil = 2, .zusatz = "z"}};
    // The flag that clears a field wins over a value sent for it. Fields that are not mentioned
    // stay as they are, which the call after it shows with `seil` and `zusatz`.
    ops::fixturePlatzSetzen(*s, "f", {.abstand = 2.5, .abstandWeg = true});
    EXPECT_FALSE(p().fixtures[0].abstand);
    ops::fixturePlatzSetzen(*s, "f", {.seite = QStringLiteral("R")});
    EXPECT_EQ(p().fixtures[0].seil, 2);
    EXPECT_EQ(p().fixtures[0].zusatz, u"z");

    const VerfolgerEinsatz v = ops::addVerfolgerEinsatz(*s);
    EXPECT_EQ(v.verfolger, u"V1");
    EXPECT_EQ(v.kante, u"scharf");
    ops::updateVerfolgerEinsatz(*s, v.id, {.verfolger = QStringLiteral("V2"), .kante = QStringLiteral("egal")});
    EXPECT_EQ(p().verfolgerplan[0].kante, u"egal");
    // A new entry takes over the follow spot of the last one, V2 here, and starts with V1 on an
    // empty list. Passing an empty string is not the same as leaving the argument out: it creates
    // an entry without a follow spot.
    EXPECT_EQ(ops::addVerfolgerEinsatz(*s).verfolger, u"V2");
    EXPECT_EQ(ops::addVerfolgerEinsatz(*s, QString()).verfolger, u"");
}

}  // namespace
}  // namespace kulisso::test
