/*
 * Checks scenes, cues, focus points, tags and sections as JSON records, along with the small
 * helpers for cue numbers, department names and dates. szeneRundreise sends default and filled
 * records through writing and reading, and volleCue supplies the filled cue for both the round
 * trip and the key order. Tables of short JSON texts then pin which wrong values are corrected,
 * which are ignored and which end in a JsonTypFehler. The tests are independent of one another.
 */
#include "l10n/app_localizations.h"
#include "models/scene.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// default -> JSON -> record -> JSON must be identical, and so must a filled record.
template <class T>
void szeneRundreise(const T& r) {
    // Comparing texts alone would miss a member that toJson never writes, since both texts would
    // lack it. The equality check after it catches that, provided the operator compares the
    // member.
    const Json a = r.toJson();
    const T b = T::fromJson(a);
    EXPECT_EQ(b.toJson().dump(), a.dump());
    EXPECT_TRUE(b == r);
}

// Values are chosen away from the defaults, because several keys are written only then: gewerk is
// "audio" since "licht" would be left out.
Cue volleCue() {
    Cue c;
    c.num = "12.5";
    c.gewerk = "audio";
    c.title = "Donner";
    c.status = "fix";
    c.notes = "laut";
    c.gbId = "gb1";
    c.fadeIn = 2.0;
    c.fadeOut = 1.5;
    c.fadeDelay = 0.25;
    // True is the default, so only false shows that the value is really read back.
    c.fadeLinked = false;
    c.filterBrand = "Lee";
    c.filterCode = "201";
    OrdMap<QString> f;
    f.insert("brand", "Rosco");
    f.insert("code", "R02");
    c.filters = {f};
    FocusPoint p;
    p.x = 0.25;
    p.y = 0.75;
    p.color = 0xFF00FF00;
    p.filterBrand = "Lee";
    p.filterCode = "106";
    p.intensity = 0.5;
    c.focusPoints = {p};
    c.tagValues.insert("au_typ", {"Musik", "Effekt"});
    // A category without tags must remain as an entry with an empty list and not disappear.
    c.tagValues.insert("au_aktion", {});
    c.linkedCueIds = {"c2", "c3"};
    c.lengthMs = 90500;
    c.props.insert("dauer", "3");
    c.extTrigger = "off";
    c.extTarget = "qlab";
    c.position = "nach dem Schuss";
    c.schild = "Donner";
    // An empty list, not an unset one: it is written as [], whereas an unset rollen leaves the key
    // out.
    c.rollen = QStringList{};
    return c;
}

}  // namespace

TEST(Szene, RundreiseLeerUndVoll) {
    szeneRundreise(FocusPoint{});
    szeneRundreise(Cue{});
    szeneRundreise(Scene{});
    szeneRundreise(TagDef{});
    szeneRundreise(Section{});

    const Cue c = volleCue();
    szeneRundreise(c);
    Scene s;
    s.title = "Erster Akt";
    s.notes = "dunkel";
    s.gbId = "gb1";
    s.filters = c.filters;
    // A full cue next to a default one shows that values do not leak from one list element into
    // the next.
    s.cues = {c, Cue{}};
    s.startNummer = 100.0;
    szeneRundreise(s);

    TagDef t;
    t.label = "gruen";
    t.color = 0xFF00AA00;
    t.wirkungen = QStringList{"verfolger", "sicher:laser"};
    szeneRundreise(t);
    Section sek;
    sek.label = "Farbe";
    sek.gewerk = "video";
    sek.builtin = true;
    sek.hidden = true;
    sek.tags = {t, TagDef{}};
    sek.removed = {"weiss"};
    szeneRundreise(sek);
}

TEST(Szene, CueNurMitIdLiestVorgabenUndSchreibtNurPflichtschluessel) {
    const Cue c = Cue::fromJson(Json::parse(R"({"id":"c1"})"));
    EXPECT_EQ(c.gewerk, "licht");
    EXPECT_EQ(c.num, "1");
    EXPECT_EQ(c.status, "idee");
    EXPECT_FALSE(c.fadeIn || c.fadeOut || c.fadeDelay);
    EXPECT_TRUE(c.fadeLinked);
    EXPECT_EQ(c.lengthMs, 0);
    EXPECT_FALSE(c.rollen.has_value());
    // Unset fades are written as null, but the default gewerk, a length of 0 and unset rollen
    // leave their keys out. A cue read without gewerk therefore gets "licht" again.
    EXPECT_EQ(c.toJson().dump(),
              R"({"id":"c1","num":"1","title":"","status":"idee","notes":"","gbId":"","fadeIn":null,"fadeOut":null,)"
              R"("fadeDelay":null,"fadeLinked":true,"filterBrand":"","filterCode":"","filters":[],"focusPoints":[],)"
              R"("tagValues":{}})");
    // The full key order, "gewerk" after "status".
    const Json voll = volleCue().toJson();
    QStringList keys;
    for (const auto& [k, v] : voll.items()) keys << QString::fromStdString(k);
    EXPECT_EQ(keys.join(','),
              "id,num,title,status,gewerk,notes,gbId,fadeIn,fadeOut,fadeDelay,fadeLinked,filterBrand,filterCode,"
              "filters,focusPoints,tagValues,linkedCueIds,lengthMs,props,extTrigger,extTarget,position,schild,rollen");
}

TEST(Szene, LesenWerteUndFehler) {
    struct Fall {
        const char* name;
        const char* json;
        // Returns JSON so that each row can choose what it compares: one field, the whole record
        // or just a truth value.
        std::function<Json(const Json&)> lesen;
        const char* erwartet;  // nullptr: reading fails
    };
    // Builds a reader for a single field, which still reads and writes the whole cue. It keeps
    // only the pointer to the name, which is fine for the string literals passed below.
    const auto cue = [](const char* feld) {
        return [feld](const Json& j) { return Cue::fromJson(j).toJson()[feld]; };
    };
    // Strictness differs by field. In rollen the number 3 is dropped and a plain text counts as
    // unset, but a number inside tagValues fails the whole read. Whole numbers are accepted for
    // real fields, so fadeIn 2 becomes 2.0, while the reverse, 1500.0 for lengthMs, is refused. A
    // focus point needs x but gets intensity 1.0 when that is missing.
    const std::vector<Fall> faelle = {
        {"lengthMs als Real", R"({"lengthMs":1500.0})", cue("lengthMs"), nullptr},
        {"lengthMs als Ganzzahl", R"({"lengthMs":1500})", cue("lengthMs"), "1500"},
        {"rollen gemischt", R"({"rollen":["r1",3,"r2"]})", cue("rollen"), R"(["r1","r2"])"},
        {"rollen als Text ist null", R"({"rollen":"r1"})",
         [](const Json& j) { return Json(Cue::fromJson(j).rollen.has_value()); }, "false"},
        {"rollen leer bleibt leer", R"({"rollen":[]})", cue("rollen"), "[]"},
        {"fadeIn ganzzahlig wird Real", R"({"fadeIn":2})", cue("fadeIn"), "2.0"},
        {"tagValues mit Text", R"({"tagValues":{"moods":"warm"}})", cue("tagValues"), nullptr},
        {"tagValues mit Zahl in Liste", R"({"tagValues":{"moods":["warm",1]}})", cue("tagValues"), nullptr},
        {"props mit Zahl", R"({"props":{"dauer":3}})", cue("props"), nullptr},
        {"filters-Element kein Objekt", R"({"filters":["Lee"]})", cue("filters"), nullptr},
        {"Fokuspunkt ohne x", R"({"focusPoints":[{"y":0.5,"color":1}]})", cue("focusPoints"), nullptr},
        {"Fokuspunkt ohne intensity", R"({"focusPoints":[{"id":"f","x":0,"y":1,"color":1}]})",
         [](const Json& j) { return Cue::fromJson(j).toJson()["focusPoints"][0]["intensity"]; }, "1.0"},
        {"Fokuspunkt color real", R"({"focusPoints":[{"x":0,"y":1,"color":1.0}]})", cue("focusPoints"), nullptr},
        {"Tag ohne Farbe", R"({"id":"x","label":"Farbe","tags":[{"label":"warm"}]})",
         [](const Json& j) { return Section::fromJson(j).toJson(); }, nullptr},
        {"Tag mit leeren Wirkungen", R"({"label":"a","color":1,"wirkungen":[]})",
         [](const Json& j) { return TagDef::fromJson(j).toJson(); }, R"({"label":"a","color":1,"wirkungen":[]})"},
        {"Tag ohne Wirkungen", R"({"label":"a","color":1,"wirkungen":7})",
         [](const Json& j) { return TagDef::fromJson(j).toJson(); }, R"({"label":"a","color":1})"},
        {"Section ohne gewerk", R"({"id":"s","label":"L"})",
         [](const Json& j) { return Section::fromJson(j).toJson(); },
         R"({"id":"s","label":"L","builtin":false,"hidden":false,"tags":[],"removed":[]})"},
        {"Szene ohne startNummer", R"({"id":"s","startNummer":null})",
         [](const Json& j) { return Scene::fromJson(j).toJson(); },
         R"({"id":"s","title":"","notes":"","gbId":"","filters":[],"cues":[]})"},
        {"Szene mit ganzzahliger startNummer", R"({"startNummer":100})",
         [](const Json& j) { return Scene::fromJson(j).toJson()["startNummer"]; }, "100.0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Json j = Json::parse(f.json);
        // The expected text is parsed and dumped again, so spacing in the table has no influence.
        if (f.erwartet)
            EXPECT_EQ(f.lesen(j).dump(), Json::parse(f.erwartet).dump());
        else
            EXPECT_THROW(f.lesen(j), JsonTypFehler);
    }
}

TEST(Szene, FehlerNenntPfad) {
    // The first cue is readable, so the error has to carry index 1 for the second cue, and index 0
    // for its first focus point.
    const Json j = Json::parse(R"({"cues":[{"id":"a"},{"focusPoints":[{"x":"links","y":0,"color":1}]}]})");
    try {
        Scene::fromJson(j);
        FAIL() << "kein Fehler";
    } catch (const JsonTypFehler& f) {
        EXPECT_EQ(f.pfad(), "Scene.cues[1].focusPoints[0].x");
    }
}

TEST(Szene, AnzeigeNummerUndSchild) {
    struct Fall {
        const char* gewerk;
        const char* num;
        const char* schild;
        const char* displayNum;
        const char* schildText;
    };
    // An unknown department falls back to the letter Q, which "licht" uses as well. The label is
    // trimmed: " A " shows as "A", while one made of blanks counts as empty and gives way to the
    // number, so cue 12 shows Q12.
    for (const Fall& f : std::vector<Fall>{
             {"video", "7", "", "V7", "V7"},
             {"xyz", "7", "", "Q7", "Q7"},
             {"licht", "12", "  ", "Q12", "Q12"},
             {"audio", "3.5", " A ", "A3.5", "A"},
             {"sonstige", "1", "", "S1", "S1"},
         }) {
        Cue c;
        c.gewerk = f.gewerk;
        c.num = f.num;
        c.schild = f.schild;
        EXPECT_EQ(c.displayNum(), f.displayNum);
        EXPECT_EQ(c.schildText(), f.schildText);
    }
}

TEST(Szene, Gewerke) {
    const auto de = lookupAppLocalizations("de");
    const auto en = lookupAppLocalizations("en");
    EXPECT_EQ(gewerkCodes().join(','), "licht,audio,video,technik,requisiten,sonstige");
    EXPECT_EQ(gewerkLabel(*en, "technik"), "Stage");
    EXPECT_EQ(gewerkLabel(*de, "technik"), "Technik");
    EXPECT_EQ(gewerkLabel(*en, "requisiten"), "Props");
    // An unknown code is its own label and, two lines on, takes the accent colour, so odd data can
    // still be displayed.
    EXPECT_EQ(gewerkLabel(*en, "xyz"), "xyz");
    EXPECT_EQ(gewerkFarbe("audio"), 0xFF4CAF50);
    EXPECT_EQ(gewerkFarbe("xyz"), kAkzentFarbe);
    EXPECT_EQ(tagAnzeige("Schliessen"), QString::fromUtf8("Schließen"));
    EXPECT_EQ(tagAnzeige("weiss"), QString::fromUtf8("weiß"));
    // The replacement depends on the exact spelling: "weiss" gains its ß, the capitalised form
    // stays as it is.
    EXPECT_EQ(tagAnzeige("Weiss"), "Weiss");
    EXPECT_TRUE(markerFeuert("cue"));
    EXPECT_FALSE(markerFeuert("warning"));
}

TEST(Szene, TagTexte) {
    EXPECT_EQ(tagText(QDate(2024, 3, 5)).value(), "2024-03-05");
    // The year is padded to four digits, so 812 becomes "0812".
    EXPECT_EQ(tagText(QDate(812, 1, 9)).value(), "0812-01-09");
    EXPECT_FALSE(tagText(std::nullopt).has_value());

    struct Fall {
        const char* json;
        QDate erwartet;  // invalid: none
    };
    const QDate m5(2024, 3, 5);
    // A time may follow the date in several forms but must itself be valid: hour 25 rejects the
    // whole text although the day is fine. Days that do not exist, such as 30 February, are
    // refused and not moved into March. The number 20240305 gives no date, though the same digits
    // as text do.
    for (const Fall& f : std::vector<Fall>{
             {R"("2024-03-05")", m5},
             {R"("2024-03-05T23:30:00")", m5},
             {R"("2024-03-05 23:30")", m5},
             {R"("2024-03-05T23:30:00.123456Z")", m5},
             {R"("2024-03-05T23:30:00,5+05:30")", m5},
             {R"("2024-03-05T23:30:00-0800")", m5},  // the written day, not shifted by the offset
             {R"("2024-03-05T23")", m5},
             {R"("20240305T233000Z")", m5},
             {R"("20240305")", m5},
             {R"("05.03.2024")", {}},
             {R"("2024-02-30")", {}},
             {R"("2024-13-01")", {}},
             {R"("2024-03-05T25:00")", {}},
             {R"("2024-03-05x")", {}},
             {R"("")", {}},
             {R"(20240305)", {}},
             {R"(null)", {}},
             {R"(["2024-03-05"])", {}},
         }) {
        SCOPED_TRACE(f.json);
        const std::optional<QDate> d = tagLesen(Json::parse(f.json));
        // The {} in the table is a default QDate, which is invalid and here stands for "no date
        // expected".
        EXPECT_EQ(d.has_value(), f.erwartet.isValid());
        // Keeps the empty optional from being dereferenced in the rows that expect no date.
        if (d) {
            EXPECT_EQ(*d, f.erwartet);
        }
    }
}
