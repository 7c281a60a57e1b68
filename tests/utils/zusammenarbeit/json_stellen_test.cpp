// Places in a production's JSON: where two versions differ (records by id, other lists
// by position, the stamps left out), reading and setting a value at a place, and the
// record and field a place names, as a merge conflict names them.

#include "utils/zusammenarbeit/json_stellen.h"

#include <gtest/gtest.h>

#include <string>

namespace kulisso {
namespace {

// A place as text: keys as they are, "#id" for a record, "[n]" for a position.
std::string alsText(const JsonStelle& s) {
    std::string r;
    for (const JsonSchritt& t : s) {
        if (!r.empty()) r += '/';
        r += t.art == JsonSchritt::Art::id ? "#" + t.wert : t.art == JsonSchritt::Art::stelle ? "[" + std::to_string(t.stelle) + "]" : t.wert;
    }
    return r;
}

std::string unterschiede(const char* vorher, const char* nachher) {
    std::string r;
    for (const JsonUnterschied& u : jsonUnterschiede(Json::parse(vorher), Json::parse(nachher))) {
        if (!r.empty()) r += ' ';
        r += alsText(u.stelle) + '=' + (u.vorher ? u.vorher->dump() : "-") + '>' + (u.nachher ? u.nachher->dump() : "-");
    }
    return r;
}

TEST(JsonStellen, Unterschiede) {
    struct Fall {
        const char* name;
        const char* vorher;
        const char* nachher;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {"gleich", R"({"a":1,"roles":[{"id":"r","name":"x"}]})", R"({"a":1,"roles":[{"id":"r","name":"x"}]})", ""},
        {"ein Feld eines Datensatzes", R"({"roles":[{"id":"r","name":"x"},{"id":"s","name":"y"}]})",
         R"({"roles":[{"id":"s","name":"y"},{"id":"r","name":"z"}]})", R"(roles/#r/name="x">"z")"},
        {"Datensatz dazu und weg", R"({"roles":[{"id":"r"}]})", R"({"roles":[{"id":"s"}]})",
         R"(roles/#r={"id":"r"}>- roles/#s=->{"id":"s"})"},
        {"Liste ohne Ids nach Stelle", R"({"rows":[["a","b"]]})", R"({"rows":[["a","c"],["d"]]})",
         R"(rows/[0]/[1]="b">"c" rows/[1]=->["d"])"},
        {"doppelte Id: nach Stelle", R"({"l":[{"id":"a","t":1},{"id":"a","t":2}]})",
         R"({"l":[{"id":"a","t":1},{"id":"a","t":3}]})", "l/[1]/t=2>3"},
        {"Schluessel dazu, Art gewechselt", R"({"a":{"x":1}})", R"({"a":{"x":"1","y":null}})", R"(a/x=1>"1" a/y=->null)"},
        {"Stempel bleiben aussen vor", R"({"geaendert":1,"_geteilt":"a","b":{"geaendert":1,"updatedAtMs":1}})",
         R"({"geaendert":2,"_geteilt":"b","b":{"geaendert":2,"updatedAtMs":2}})", "b/geaendert=1>2"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(unterschiede(f.vorher, f.nachher), f.ergebnis) << f.name;
}

TEST(JsonStellen, LesenSetzenUndBenennen) {
    Json p = Json::parse(R"({"name":"Faust",
        "scenes":[{"id":"s1","cues":[{"id":"c1","title":"Eins"}]}],
        "checklists":[{"id":"l1","items":[{"id":"i1","focusTarget":"Tisch"}]}],
        "customModules":[{"id":"m1","rows":[["a","b"]]}],
        "cueNummern":{"licht":{"schritt":5}}})");
    struct Fall {
        const char* name;
        JsonStelle stelle;
        const char* wert;  // JSON text, "" when the place is not there
        MergeKonflikt ort;
    };
    using A = JsonSchritt::Art;
    const JsonSchritt scenes{A::schluessel, "scenes"}, s1{A::id, "s1"}, cues{A::schluessel, "cues"}, c1{A::id, "c1"};
    const Fall faelle[] = {
        {"Cue", {scenes, s1, cues, c1, {A::schluessel, "title"}}, R"("Eins")", {"cues", "s1", "c1", "title"}},
        {"Szene", {scenes, s1, {A::schluessel, "title"}}, "", {"scenes", "", "s1", "title"}},
        {"Checklistenpunkt",
         {{A::schluessel, "checklists"}, {A::id, "l1"}, {A::schluessel, "items"}, {A::id, "i1"}, {A::schluessel, "focusTarget"}},
         R"("Tisch")", {"checklists.items", "l1", "i1", "focusTarget"}},
        {"Zelle eines Moduls",
         {{A::schluessel, "customModules"}, {A::id, "m1"}, {A::schluessel, "rows"}, {A::stelle, {}, 0}, {A::stelle, {}, 1}},
         R"("b")", {"customModules", "", "m1", "rows.0.1"}},
        {"Schluessel einer Tabelle", {{A::schluessel, "cueNummern"}, {A::schluessel, "licht"}, {A::schluessel, "schritt"}},
         "5", {"cueNummern", "", "licht", "schritt"}},
        {"Name der Produktion", {{A::schluessel, "name"}}, R"("Faust")", {"name", "", "", ""}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const Json* w = jsonBei(p, f.stelle);
        EXPECT_EQ(w ? w->dump() : std::string(), f.wert);
        MergeKonflikt k;
        konfliktOrtSetzen(k, f.stelle);
        EXPECT_EQ(k.liste, f.ort.liste);
        EXPECT_EQ(k.eltern, f.ort.eltern);
        EXPECT_EQ(k.id, f.ort.id);
        EXPECT_EQ(k.feld, f.ort.feld);
        // Set and read back (a key that is not there yet too, where its map is).
        Json q = p;
        ASSERT_TRUE(jsonSetzen(q, f.stelle, Json("neu")));
        EXPECT_EQ(jsonBei(q, f.stelle)->dump(), R"("neu")");
        if (*f.wert) {
            // Removed, then not there.
            EXPECT_TRUE(jsonSetzen(q, f.stelle, std::nullopt));
            EXPECT_EQ(jsonBei(q, f.stelle), nullptr);
        }
    }
    // A record that is not there is added by its id.
    EXPECT_TRUE(jsonSetzen(p, {scenes, s1, cues, {A::id, "c2"}}, Json::parse(R"({"id":"c2"})")));
    EXPECT_EQ(p["scenes"][0]["cues"].size(), 2u);
    EXPECT_FALSE(jsonSetzen(p, {{A::schluessel, "fehlt"}, {A::schluessel, "x"}}, Json(1)));
}

}  // namespace
}  // namespace kulisso
