/*
 * Runs JsonLeser over small JSON objects and pins down how strictly it reads them. One table holds
 * lambdas that each read a single member and turn the result back into Json, so one loop can
 * either compare texts or expect a JsonTypFehler. Two further tests look at the ids it generates
 * and at the path an error carries out of a nested list.
 */
#include "models/json_lesen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

struct Fall {
    const char* name;
    const char* json;        // the object read
    std::function<Json(const JsonLeser&)> lesen;
    const char* erwartet;    // JSON of the value read, or nullptr for a type error
};

// An empty optional becomes a default Json, which is null, so the row for roundedOderNull can
// expect the text null.
Json jOpt(const std::optional<int64_t>& v) { return v ? Json(*v) : Json(); }

}  // namespace

TEST(JsonLeser, LeseregelnAlsTabelle) {
    // The numbers sit on the borders between the readers: truncated cuts -1500.9 to -1500, while
    // rounded takes -7.5 to -8, away from zero. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so a detour through double would show up in the last digit.
    const std::vector<Fall> faelle = {
        {"fehlender Text gibt Vorgabe", R"({})", [](const JsonLeser& l) { return jText(l.text("t", "v")); }, R"("v")"},
        {"null-Text gibt Vorgabe", R"({"t":null})", [](const JsonLeser& l) { return jText(l.text("t", "v")); }, R"("v")"},
        {"Zahl statt Text ist Fehler", R"({"t":3})", [](const JsonLeser& l) { return jText(l.text("t")); }, nullptr},
        {"getestet: Zahl statt Text zählt als fehlend", R"({"t":3})",
         [](const JsonLeser& l) { return jText(l.textGetestet("t", "v")); }, R"("v")"},
        {"Pflichttext fehlt", R"({})", [](const JsonLeser& l) { return jText(l.textPflicht("t")); }, nullptr},
        {"Vergleich mit true: Text ist false", R"({"b":"true"})",
         [](const JsonLeser& l) { return Json(l.istTrue("b")); }, "false"},
        {"Wahrheitswert streng", R"({"b":1})", [](const JsonLeser& l) { return Json(l.boolean("b")); }, nullptr},
        {"Real nimmt Ganzzahl", R"({"r":12})", [](const JsonLeser& l) { return Json(l.real("r")); }, "12.0"},
        {"truncated schneidet zur Null", R"({"i":-1500.9})", [](const JsonLeser& l) { return Json(l.truncated("i")); },
         "-1500"},
        {"rounded: Hälfte weg von Null", R"({"i":-7.5})", [](const JsonLeser& l) { return Json(l.rounded("i")); }, "-8"},
        {"integer only lehnt 1500.0 ab", R"({"i":1500.0})", [](const JsonLeser& l) { return Json(l.integer("i")); },
         nullptr},
        {"integer only nimmt 1500", R"({"i":1500})", [](const JsonLeser& l) { return Json(l.integer("i")); }, "1500"},
        {"64-Bit-Ganzzahl bleibt exakt", R"({"i":9007199254740993})",
         [](const JsonLeser& l) { return Json(l.integer("i")); }, "9007199254740993"},
        {"nullable bleibt null", R"({"i":null})", [](const JsonLeser& l) { return jOpt(l.roundedOderNull("i")); },
         "null"},
        {"Textliste streng", R"({"l":["a",1]})", [](const JsonLeser& l) { return jTexte(l.texte("l")); }, nullptr},
        {"Textliste gefiltert", R"({"l":["a",1,"b"]})",
         [](const JsonLeser& l) { return jTexte(l.texteGefiltert("l")); }, R"(["a","b"])"},
        {"Ganzzahlliste gefiltert lässt Reale weg", R"({"l":[1,2.5,3]})",
         [](const JsonLeser& l) { return jGanzzahlen(l.ganzzahlenGefiltert("l")); }, "[1,3]"},
        {"Textmap behält Reihenfolge", R"({"m":{"z":"1","a":"2"}})",
         [](const JsonLeser& l) { return jTextMap(l.textMap("m")); }, R"({"z":"1","a":"2"})"},
        {"Textmap mit Zahl ist Fehler", R"({"m":{"z":1}})",
         [](const JsonLeser& l) { return jTextMap(l.textMap("m")); }, nullptr},
        {"Liste statt Objekt ist Fehler", R"({"l":{}})", [](const JsonLeser& l) { return jTexte(l.texte("l")); },
         nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Json obj = Json::parse(f.json);
        JsonLeser l(obj, "Probe");
        // A null pointer stands for an expected error, whereas the string "null" is an ordinary
        // expected value.
        if (f.erwartet) {
            // Comparing dumps keeps 12 and 12.0 apart, which Json's own equality treats as the
            // same number. Parsing the expected text first removes differences in spacing.
            EXPECT_EQ(f.lesen(l).dump(), Json::parse(f.erwartet).dump());
        } else {
            EXPECT_THROW(f.lesen(l), JsonTypFehler);
        }
    }
}

TEST(JsonLeser, NeueIdIstUuidV4) {
    const Json obj = Json::object();
    JsonLeser l(obj, "Probe");
    const QString id = l.id();
    // 36 is 32 hex digits plus four hyphens, so an id in braces would fail here.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toLower());
    // In the 8-4-4-4-12 form, index 14 is the first digit of the third group, which holds the
    // UUID's version.
    EXPECT_EQ(id.at(14), QLatin1Char('4'));
    // The object has no id, so a second call generates another one; whoever needs a stable id must
    // keep the first result.
    EXPECT_NE(l.id(), id);
}

namespace {
struct Kind {
    QString name;
    // The label "Kind" does not appear in the path expected below: the place in the parent's list
    // takes its position.
    static Kind fromJson(const Json& j) { return {JsonLeser(j, "Kind").text("name")}; }
};
}  // namespace

TEST(JsonLeser, FehlerNenntDenGanzenPfad) {
    const Json obj = Json::parse(R"({"kinder":[{"name":"a"},{"name":5}]})");
    try {
        JsonLeser(obj, "Eltern").liste<Kind>("kinder");
        // FAIL returns from the test, so a read that throws nothing cannot pass unnoticed.
        FAIL() << "kein Fehler";
    } catch (const JsonTypFehler& f) {
        EXPECT_EQ(f.pfad(), "Eltern.kinder[1].name");
    }
    EXPECT_THROW(JsonLeser(Json::parse(R"({"kinder":[3]})"), "Eltern").liste<Kind>("kinder"), JsonTypFehler);
    // Here the constructor alone must throw, before any member is read.
    EXPECT_THROW(JsonLeser(Json::parse("[]"), "Eltern"), JsonTypFehler);
}
