/*
 * Checks how the lighting and stage models are read from JSON and written back. Filled and default
 * objects go through rundreiseGleich, and further tests pin down which keys are written, what
 * stands in for missing values and which path an error names. A few tests also cover values
 * computed from the models: a lamp's label, the time a scene change needs and the active channels
 * of a cue. The builder functions at the top supply the filled objects.
 */
#include "models/licht_technik.h"
#include "utils/technik/umbau_zeit.h"

#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

using Keys = std::vector<std::string>;

// Gives the optional members a value, so that toJson writes the longest key list expected further
// down. A new optional member belongs here as well, or the round trip will not exercise it.
Fixture volleLampe() {
    Fixture f;
    f.channel = "101";
    f.name = "Seitenlicht";
    f.type = "Profiler 750";
    f.position = "E3";
    f.orientation = "Zentrum, weit";
    f.extras.insert("Zubehör", "Iris");
    f.extras.insert("Birne", "HPL");
    f.seite = "L";
    f.abstand = 2.25;
    f.seil = 0.5;
    f.zusatz = "Safety";
    f.adresse = "1/101";
    f.planX = 0.25;
    f.planY = 0.75;
    f.planWinkel = 270.0;
    // gb-2 goes in before gb-1, so sorting the keys would change the order. Only the first has an
    // angle, which covers both forms of a PlanOrt.
    f.planOrte.insert("gb-2", PlanOrt{.x = 0.5, .y = 0.125, .winkel = 45.0});
    f.planOrte.insert("gb-1", PlanOrt{.x = 1.0, .y = 0.0});
    f.planSymbol = "movinghead";
    f.planFarbe = 0xFF112233;
    return f;
}

Zug vollerZug() {
    Zug z;
    z.name = "Zug 7";
    z.farbe = 0xFFAA0000;
    z.gasse = true;
    z.traglast = 250.0;
    z.hoehe = 7.5;
    // One entry with all values and one with only its cue, so that optional members occur set and
    // unset within the same list.
    z.staende = {ZugStand{.cue = "c1", .h = 1.5, .r = "ab", .tag = true}, ZugStand{.cue = "c2"}};
    return z;
}

Umbau vollerUmbau() {
    Umbau u;
    u.cueId = "c9";
    u.nachSzene = "s2";
    u.art = "pause";
    u.soll = 120;
    u.notiz = "leise";
    UmbauAufgabe a;
    a.was = "Tisch";
    a.aktion = "raus";
    a.von = "Mitte";
    a.nach = "Lager";
    a.wer = "Anna, Ben";
    a.cue = "T12";
    a.start = 5;
    a.dauer = 20;
    a.vonHand = true;
    a.richtung = "auf";
    u.aufgaben = {a, UmbauAufgabe{.cue = "T12"}};
    return u;
}

// The second channel has just its number, so the defaults of a level are written next to a full
// one; "Zoom" before "Iris" is again not alphabetical.
EosCue volleKonsolenCue() {
    EosChannelLevel kanal{.channel = "12", .intens = 75.5};
    kanal.parameters.insert("Zoom", 30.0);
    kanal.parameters.insert("Iris", -2.5);
    return EosCue{.id = "7.5", .label = "Sonnenaufgang", .fadeTime = 3.25, .notes = "langsam",
                  .channels = {kanal, EosChannelLevel{.channel = "13"}}};
}

}  // namespace

// Default objects show that missing optional values stay missing, filled ones that no value is
// lost on the way.
TEST(LichtTechnik, RundreiseLeerUndVoll) {
    rundreiseGleich(Fixture{});
    rundreiseGleich(volleLampe());
    rundreiseGleich(ZugStand{});
    rundreiseGleich(Zug{});
    rundreiseGleich(vollerZug());
    rundreiseGleich(RigItem{});
    rundreiseGleich(RigItem{.bar = "Zug 3", .content = "Lüster", .height = "6 m", .load = "80 kg", .note = "Kette",
                      .breite = 1.5, .mitteM = -0.75, .abhaengung = "2 Stahlseile"});
    rundreiseGleich(VerfolgerEinsatz{});
    rundreiseGleich(VerfolgerEinsatz{.verfolger = "V2", .rolleId = "r1", .person = "Tänzer", .von = "L 5", .bis = "L 9",
                               .wo = "Rampe", .folie = "L201", .kante = "weich", .groesse = "ganz",
                               .notiz = "eng", .cueId = "c5"});
    rundreiseGleich(UmbauAufgabe{});
    rundreiseGleich(Umbau{});
    rundreiseGleich(vollerUmbau());
    rundreiseGleich(EosChannelLevel{});
    rundreiseGleich(EosCue{});
    rundreiseGleich(volleKonsolenCue());
}

// Fixes the keys of sparse entries. Optional members without a value leave no key, while plain
// ones are written even when empty, such as extras or aufgaben.
TEST(LichtTechnik, SchluesselKnapperEintraege) {
    // Read from an empty object, not built by the constructor, so the checks at the end see the
    // defaults that reading fills in.
    VerfolgerEinsatz leer = VerfolgerEinsatz::fromJson(Json::object());
    ZugStand stand{.cue = "c1"};
    const struct {
        const char* name;
        Json json;
        Keys erwartet;
    } faelle[] = {
        {"Lampe nur mit Vorgaben", Fixture{}.toJson(), {"id", "channel", "name", "type", "position", "orientation", "extras"}},
        {"Zug ohne Gasse, Last, Höhe, Stände", Zug{}.toJson(), {"id", "name", "farbe"}},
        {"Stand nur mit Cue", stand.toJson(), {"cue"}},
        {"Verfolger aus leerem Objekt", leer.toJson(), {"id", "verfolger", "von", "bis", "kante", "groesse"}},
        {"Umbau ohne Cue", Umbau{}.toJson(), {"id", "nachSzene", "art", "notiz", "aufgaben"}},
        {"Aufgabe nur mit Vorgaben", UmbauAufgabe{}.toJson(), {"id", "was", "aktion", "von", "nach", "wer", "cue", "start"}},
        {"Last ohne Breite und Mitte", RigItem{}.toJson(), {"id", "bar", "content", "height", "load", "note"}},
        {"voller Umbau", vollerUmbau().toJson(), {"id", "cueId", "nachSzene", "art", "soll", "notiz", "aufgaben"}},
        {"volle Lampe", volleLampe().toJson(),
         {"id", "channel", "name", "type", "position", "orientation", "extras", "seite", "abstand", "seil", "zusatz",
          "adresse", "planX", "planY", "planWinkel", "planSymbol", "planFarbe", "planOrte"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Both lists are compared in order, so moving a key in toJson fails here even if the set
        // of keys stays the same.
        EXPECT_EQ(schluessel(f.json), f.erwartet);
    }
    // An empty map is written as {} and an empty list as [], neither as null.
    EXPECT_EQ(Fixture{}.toJson()["extras"], Json::object());
    EXPECT_EQ(Umbau{}.toJson()["aufgaben"], Json::array());
    EXPECT_EQ(leer.verfolger, "V1");
    EXPECT_EQ(leer.kante, "scharf");
    EXPECT_EQ(leer.groesse, "mittel");
    // The empty object had no id, so reading it must have made one; 36 is the length of a UUID
    // without braces.
    EXPECT_EQ(leer.id.size(), 36);
}

// A length may come under laenge or seil. The value under seil wins, 1.25 over 3.5, but a seil of
// null counts as missing and lets laenge through. Writing uses seil alone, so reading and saving
// moves the value to that key.
TEST(LichtTechnik, LampeSeilUndAlteLaenge) {
    const struct {
        const char* json;
        std::optional<double> seil;
    } faelle[] = {
        {R"({"laenge": 3.5})", 3.5},
        {R"({"laenge": 3.5, "seil": 1.25})", 1.25},
        {R"({"laenge": 2, "seil": null})", 2.0},
        {R"({})", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.json);
        const Fixture l = Fixture::fromJson(Json::parse(f.json));
        EXPECT_EQ(l.seil, f.seil);
        const Json j = l.toJson();
        EXPECT_FALSE(j.contains("laenge"));
        EXPECT_EQ(j.contains("seil"), f.seil.has_value());
    }
    EXPECT_EQ(Fixture::fromJson(Json::parse(R"({"laenge": 3.5})")).toJson()["seil"].dump(), "3.5");
}

TEST(LichtTechnik, LampePlanOrte) {
    const Fixture halb = Fixture::fromJson(Json::parse(R"({"planX": 0.2})"));
    EXPECT_EQ(halb.planX, 0.2);
    // A lone planX survives reading, but without planY neither coordinate is written, so saving
    // drops it.
    EXPECT_FALSE(halb.toJson().contains("planX"));
    EXPECT_FALSE(halb.toJson().contains("planY"));

    const Fixture l = Fixture::fromJson(
        Json::parse(R"({"planOrte": {"b": {"x": 0.1, "y": 0.5}, "a": {"x": 1, "y": 0, "w": 90}}})"));
    // Stops the test if a key is missing, because the lines below dereference what find returns.
    ASSERT_EQ(l.planOrte.keys(), QStringList({"b", "a"}));
    EXPECT_EQ(*l.planOrte.find("b"), (PlanOrt{.x = 0.1, .y = 0.5}));
    EXPECT_EQ(*l.planOrte.find("a"), (PlanOrt{.x = 1.0, .y = 0.0, .winkel = 90.0}));
    // Keeps the order b, a of the input and writes the integers 1 and 90 as doubles. The angle,
    // read and written as w, appears only where one was given.
    EXPECT_EQ(l.toJson()["planOrte"].dump(), R"({"b":{"x":0.1,"y":0.5},"a":{"x":1.0,"y":0.0,"w":90.0}})");
}

// Name and type are trimmed and joined with a middle dot. An empty part drops out together with
// the dot, and two parts that are equal after trimming appear once, as "Front" and " Front " show.
TEST(LichtTechnik, LampeBezeichnung) {
    const struct {
        const char* name;
        const char* type;
        const char* erwartet;
    } faelle[] = {
        {" Front ", " PC 1kW ", "Front · PC 1kW"},
        {"Front", " Front ", "Front"},
        {"  ", " PC ", "PC"},
        {"Front", "", "Front"},
        {" ", " ", ""},
    };
    for (const auto& f : faelle) {
        Fixture l;
        l.name = f.name;
        l.type = f.type;
        EXPECT_EQ(l.bezeichnung(), QString::fromUtf8(f.erwartet)) << f.name << "|" << f.type;
    }
}

TEST(LichtTechnik, ZugLesen) {
    // An absent colour gives this default. 4278190335.9 below loses its fraction and becomes
    // 4278190335, or 0xFF0000FF, which would not fit into a signed 32-bit integer; it is written
    // back without a decimal point.
    EXPECT_EQ(Zug::fromJson(Json::object()).farbe, 0xFF378ADD);
    EXPECT_EQ(Zug::fromJson(Json::parse(R"({"farbe": 4278190335.9})")).farbe, 4278190335);
    EXPECT_EQ(Zug::fromJson(Json::parse(R"({"farbe": 4278190335.9})")).toJson()["farbe"].dump(), "4278190335");

    // Entries that are not objects are skipped here without an error, so of three only the first
    // remains. Its integer 6 becomes a double and is written as 6.0.
    const Zug z = Zug::fromJson(Json::parse(R"({"staende": [{"cue": "c1", "h": 6}, 5, null]})"));
    ASSERT_EQ(z.staende.size(), 1);
    EXPECT_EQ(z.staende[0], (ZugStand{.cue = "c1", .h = 6.0}));
    EXPECT_EQ(z.toJson()["staende"].dump(), R"([{"cue":"c1","h":6.0}])");
}

TEST(LichtTechnik, UmbauAufgabeHandUndZeit) {
    // Only a real true counts. The text "true" and the number 1 read as false and, unlike the
    // wrong types in UnlesbareEingaben, raise no error.
    const struct {
        const char* json;
        bool vonHand;
    } faelle[] = {
        {R"({"hand": "true"})", false},
        {R"({"hand": 1})", false},
        {R"({"hand": false})", false},
        {R"({"hand": true})", true},
    };
    for (const auto& f : faelle) {
        const UmbauAufgabe a = UmbauAufgabe::fromJson(Json::parse(f.json));
        EXPECT_EQ(a.vonHand, f.vonHand) << f.json;
        // The fallback false makes a key that was left out count the same as one written as false.
        EXPECT_EQ(a.toJson().value("hand", false), f.vonHand) << f.json;
    }
    const UmbauAufgabe a = UmbauAufgabe::fromJson(Json::parse(R"({"start": 12.9, "dauer": -3.7})"));
    EXPECT_EQ(a.start, 12);
    // Fractions are cut towards zero, so -3.7 gives -3 where rounding down would give -4. Negative
    // durations are kept as they are.
    EXPECT_EQ(a.dauer, -3);

    // The time needed is the latest end of any task, not the sum, and a missing duration counts as
    // zero. With 10 + 20 = 30 and 25 + 0 = 25 the result is 30; with 10 + 0 and 0 + 20 it is 20.
    // Without tasks it is 0.
    const struct {
        std::vector<std::pair<int64_t, std::optional<int64_t>>> aufgaben;
        int64_t noetig;
    } zeiten[] = {
        {{}, 0},
        {{{10, 20}, {25, std::nullopt}}, 30},
        {{{10, std::nullopt}, {0, 20}}, 20},
        {{{4, std::nullopt}, {7, std::nullopt}}, 7},
    };
    for (const auto& z : zeiten) {
        Umbau u;
        for (const auto& [start, dauer] : z.aufgaben) u.aufgaben.append(UmbauAufgabe{.start = start, .dauer = dauer});
        EXPECT_EQ(umbauNoetig(u), z.noetig);
    }
}

TEST(LichtTechnik, KonsolenCue) {
    const EosCue ohneId = EosCue::fromJson(Json::parse(R"({"label": "A"})"));
    // No id is generated here, unlike for a VerfolgerEinsatz: a missing one stays empty and is
    // written as an empty text.
    EXPECT_EQ(ohneId.id, "");
    EXPECT_EQ(ohneId.toJson()["id"], "");

    const EosCue c = EosCue::fromJson(Json::parse(
        R"({"channels": [{"channel": "1", "intens": 0}, {"channel": "2", "intens": 50},
                         {"channel": "3", "intens": -1}, {"channel": "4", "intens": 100,
                          "parameters": {"Pan": 12, "Tilt": 0.5}}]})"));
    QStringList aktiv;
    for (const EosChannelLevel& k : c.activeChannels()) aktiv << k.channel;
    // A channel is active only above zero, so intensities 0 and -1 both drop out and the rest keep
    // their order.
    EXPECT_EQ(aktiv, QStringList({"2", "4"}));
    EXPECT_EQ(c.channels[3].parameters.value("Pan"), 12.0);
    EXPECT_EQ(c.toJson()["channels"][3]["parameters"].dump(), R"({"Pan":12.0,"Tilt":0.5})");
    EXPECT_EQ(c.toJson()["fadeTime"].dump(), "0.0");
}

// Each row gives a name, a reader, the input and the path the error has to name, down to the list
// index or map key where there is one.
TEST(LichtTechnik, UnlesbareEingaben) {
    // A text under seil is an error even though laenge is valid; only null falls back. In staende
    // the 5 is skipped, yet the faulty entry after it is still named [1], its place in the input.
    // Lists such as aufgaben and channels do not skip: an entry that is not an object fails, and
    // the path names the list without an index.
    pruefeFehler({
        {"Lampe ist kein Objekt", leser<Fixture>(), R"([1])", "Fixture"},
        {"Name als Zahl", leser<Fixture>(), R"({"name": 3})", "Fixture.name"},
        {"alte Länge als Text", leser<Fixture>(), R"({"laenge": "3 m"})", "Fixture.laenge"},
        {"Seil als Text trotz Länge", leser<Fixture>(), R"({"seil": "3", "laenge": 2})", "Fixture.seil"},
        {"Extras mit Zahl", leser<Fixture>(), R"({"extras": {"Gewicht": 12}})", "Fixture.extras"},
        {"Planort ohne y", leser<Fixture>(), R"({"planOrte": {"g1": {"x": 0.1}}})", "Fixture.planOrte.g1.y"},
        {"Planort mit y null", leser<Fixture>(), R"({"planOrte": {"g1": {"x": 0.1, "y": null}}})", "planOrte.g1.y"},
        {"Planort ist Zahl", leser<Fixture>(), R"({"planOrte": {"g1": 5}})", "Fixture.planOrte.g1"},
        {"Planfarbe als Text", leser<Fixture>(), R"({"planFarbe": "rot"})", "Fixture.planFarbe"},
        {"Gasse als Text", leser<Zug>(), R"({"gasse": "ja"})", "Zug.gasse"},
        {"Stände kein Array", leser<Zug>(), R"({"staende": {}})", "Zug.staende"},
        {"Stand mit Höhe als Text", leser<Zug>(), R"({"staende": [5, {"cue": "c", "h": "hoch"}]})", "Zug.staende[1].h"},
        {"Stand-Tag als Zahl", leser<ZugStand>(), R"({"tag": 1})", "ZugStand.tag"},
        {"Breite als Text", leser<RigItem>(), R"({"breite": "2 m"})", "RigItem.breite"},
        {"Kante als Zahl", leser<VerfolgerEinsatz>(), R"({"kante": 1})", "VerfolgerEinsatz.kante"},
        {"Aufgabe keine Objekt", leser<Umbau>(), R"({"aufgaben": [7]})", "Umbau.aufgaben"},
        {"Aufgabe mit Start als Text", leser<Umbau>(), R"({"aufgaben": [{}, {"start": "0"}]})", "Umbau.aufgaben[1].start"},
        {"Soll als Text", leser<Umbau>(), R"({"soll": "90"})", "Umbau.soll"},
        {"Kanal kein Objekt", leser<EosCue>(), R"({"channels": ["1"]})", "EosCue.channels"},
        {"Parameter als Text", leser<EosCue>(), R"({"channels": [{"parameters": {"Zoom": "weit"}}]})",
         "EosCue.channels[0].parameters"},
        {"Intensität als Text", leser<EosChannelLevel>(), R"({"intens": "50"})", "EosChannelLevel.intens"},
    });
}
