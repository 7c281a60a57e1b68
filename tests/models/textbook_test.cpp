/*
 * Checks the script annotations (markers, notes, highlights, strikes, drawings) and the roles.
 * Every type goes through a write, read, write cycle, and key lists pin which keys appear and in
 * what order. A table then sets readable input beside input that must throw, since the types
 * differ in which keys are required and how strictly values are taken. The remaining tests look at
 * roles alone: who plays under the active casting and which colour belongs to an index.
 */
#include "models/textbook.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Both checks are needed: equal text alone would miss a field that is never written, and equality
// alone would miss a change in key order or number form. T needs toJson, a static fromJson and
// operator==.
template <class T>
void buchRundreise(const T& r) {
    const Json a = r.toJson();
    const T b = T::fromJson(a);
    EXPECT_EQ(b.toJson().dump(), a.dump());
    EXPECT_TRUE(b == r);
}

QString buchSchluessel(const Json& j) {
    QStringList keys;
    for (const auto& [k, v] : j.items()) keys << QString::fromStdString(k);
    return keys.join(',');
}

}  // namespace

TEST(Regiebuch, RundreiseLeerUndVoll) {
    buchRundreise(TextbookMarker{});
    buchRundreise(TextbookNote{});
    buchRundreise(TextbookHighlight{});
    buchRundreise(TextbookStrike{});
    buchRundreise(TextbookZeichnung{});
    buchRundreise(Role{});

    TextbookMarker m;
    m.type = "abgang";
    m.page = 3;
    m.x = 0.5;
    m.y = 0.25;
    m.label = "Q12";
    m.cueId = "c1";
    m.sceneId = "s1";
    m.roleId = "r1";
    m.linkCueId = "m0";
    m.schildDy = -0.02;
    m.rollen = {"r1", "r2"};
    m.alle = true;
    m.notiz = "leise";
    buchRundreise(m);
    // The first eight keys are the fixed ones; linkCueId and those after it are written because
    // they were set above.
    EXPECT_EQ(buchSchluessel(m.toJson()),
              "id,type,page,x,y,label,cueId,sceneId,roleId,linkCueId,schildDy,rollen,alle,notiz");

    TextbookNote n;
    n.page = 2;
    n.y = 0.4;
    n.arrowX = 0.1;
    n.arrowY = 0.9;
    n.hasArrow = true;
    n.text = "Achtung Stufe";
    buchRundreise(n);
    EXPECT_EQ(buchSchluessel(n.toJson()), "id,page,y,arrowX,arrowY,hasArrow,text");

    // Designated initialisers must follow the order of declaration, so reordering the fields of
    // these structs stops this from compiling.
    buchRundreise(TextbookHighlight{.id = "h", .page = 1, .x = 0.1, .y = 0.2, .w = 0.3, .h = 0.05, .color = 1});
    buchRundreise(
        TextbookStrike{.id = "s", .page = 1, .x1 = 0.1, .y1 = 0.2, .x2 = 0.9, .y2 = 0.2, .width = 2.5, .color = 5});
    // Five numbers do not form whole pairs; the list must still come back unchanged.
    buchRundreise(TextbookZeichnung{.id = "z", .page = 4, .punkte = {0.1, 0.2, 0.3, 0.4, 0.5}, .farbe = 7,
                                    .staerke = 0.01});

    Role r;
    r.name = "Hamlet";
    r.actor = "A";
    r.zweitbesetzung = {"B", " "};
    r.besetzungAktiv = 1;
    r.color = rollenFarbe(3);
    r.gruppe = true;
    r.staerke = 12;
    // A false entry is information of its own and stays in the map, apart from a scene that has no
    // entry.
    r.buehne.insert("s2", false);
    r.buehne.insert("s1", true);
    buchRundreise(r);
    EXPECT_EQ(buchSchluessel(r.toJson()), "id,name,actor,color,zweitbesetzung,besetzungAktiv,gruppe,staerke,buehne");
}

TEST(Regiebuch, SchlankeMarkeUndRolleSchreibenNurPflichtschluessel) {
    const TextbookMarker m = TextbookMarker::fromJson(Json::parse(R"({"type":"cue","page":0,"x":1,"y":0.5})"));
    EXPECT_EQ(buchSchluessel(m.toJson()), "id,type,page,x,y,label,cueId,sceneId");
    // The input has an integer 1, but the coordinate is stored as a real and so written as 1.0.
    EXPECT_EQ(m.toJson()["x"].dump(), "1.0");
    EXPECT_EQ(buchSchluessel(Role{}.toJson()), "id,name,actor,color");
}

TEST(Regiebuch, LesenWerteUndFehler) {
    struct Fall {
        const char* name;
        const char* json;
        std::function<Json(const Json&)> lesen;
        const char* erwartet;  // nullptr: reading fails
    };
    // These read and write straight back, so the expected texts show the filled-in defaults. Note
    // that strich reads a TextbookZeichnung; the TextbookStrike cases bring their own lambda.
    const auto marke = [](const Json& j) { return TextbookMarker::fromJson(j).toJson(); };
    const auto notiz = [](const Json& j) { return TextbookNote::fromJson(j).toJson(); };
    const auto strich = [](const Json& j) { return TextbookZeichnung::fromJson(j).toJson(); };
    const auto rolle = [](const Json& j) { return Role::fromJson(j).toJson(); };
    // A marker's page must be an integer, so 2.0 fails, while besetzungAktiv 1.7 is cut to 1.
    // Ranges are not checked on reading: page -1 and y 3.5 pass. A note without an arrow target
    // gets arrowX 0.8 and an arrowY of 0.3, equal to its y. Wrong entries are dropped from rollen
    // and buehne, turned into text in zweitbesetzung, and fatal in punkte.
    const std::vector<Fall> faelle = {
        {"Marke ohne type", R"({"page":0,"x":0,"y":0})", marke, nullptr},
        {"Marke ohne page", R"({"type":"cue","x":0,"y":0})", marke, nullptr},
        {"Marke ohne x", R"({"type":"cue","page":0,"y":0})", marke, nullptr},
        {"Marke ohne y", R"({"type":"cue","page":0,"x":0})", marke, nullptr},
        {"Marke mit page 2.0", R"({"type":"cue","page":2.0,"x":0,"y":0})", marke, nullptr},
        {"Marke rollen gefiltert", R"({"id":"m","type":"abgang","page":0,"x":0,"y":0,"rollen":["a",5,null]})", marke,
         R"({"id":"m","type":"abgang","page":0,"x":0.0,"y":0.0,"label":"","cueId":"","sceneId":"","rollen":["a"]})"},
        {"Marke nur in der Liste", R"({"id":"m","type":"cue","page":-1,"x":0,"y":3.5})", marke,
         R"({"id":"m","type":"cue","page":-1,"x":0.0,"y":3.5,"label":"","cueId":"","sceneId":""})"},
        {"Notiz ohne Pfeilziel", R"({"id":"n","page":1,"y":0.3})", notiz,
         R"({"id":"n","page":1,"y":0.3,"arrowX":0.8,"arrowY":0.3,"hasArrow":false,"text":""})"},
        {"Notiz ohne y", R"({"page":1})", notiz, nullptr},
        {"Hervorhebung ohne Farbe", R"({"id":"h","page":0,"x":0,"y":0,"w":1,"h":1})",
         [](const Json& j) { return TextbookHighlight::fromJson(j).toJson()["color"]; }, "1728047931"},
        {"Strich ohne Ende", R"({"page":0,"x1":0,"y1":0,"x2":1})",
         [](const Json& j) { return TextbookStrike::fromJson(j).toJson(); }, nullptr},
        {"Strich mit Vorgaben", R"({"id":"s","page":0,"x1":0,"y1":0,"x2":1,"y2":1})",
         [](const Json& j) { return TextbookStrike::fromJson(j).toJson(); },
         R"({"id":"s","page":0,"x1":0.0,"y1":0.0,"x2":1.0,"y2":1.0,"width":4.0,"color":3422552064})"},
        {"Zeichnung ohne page", R"({"id":"z","punkte":[0.1,0.2]})", strich,
         R"({"id":"z","page":0,"punkte":[0.1,0.2],"farbe":4279900696,"staerke":0.0035})"},
        {"Zeichnung mit Text in punkte", R"({"punkte":[0.1,"y"]})", strich, nullptr},
        {"Rolle gruppe als Text", R"({"id":"r","gruppe":"true"})", rolle,
         R"({"id":"r","name":"","actor":"","color":4281830109})"},
        {"Rolle besetzungAktiv abgeschnitten", R"({"id":"r","besetzungAktiv":1.7,"staerke":-2})", rolle,
         R"({"id":"r","name":"","actor":"","color":4281830109,"besetzungAktiv":1})"},
        {"Rolle buehne gefiltert", R"({"id":"r","buehne":{"s1":true,"s2":"ja"}})", rolle,
         R"({"id":"r","name":"","actor":"","color":4281830109,"buehne":{"s1":true}})"},
        {"Rolle buehne keine Map", R"({"buehne":[true]})", rolle, nullptr},
        {"Rolle Zweitbesetzung als Text", R"({"id":"r","zweitbesetzung":["B",2,true,null]})", rolle,
         R"({"id":"r","name":"","actor":"","color":4281830109,"zweitbesetzung":["B","2","true","null"]})"},
        {"Rolle Farbe als Real", R"({"color":1.0})", rolle, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Parsing stays outside the throw check, so a typing error in a case's text fails the test
        // instead of passing as the expected error.
        const Json j = Json::parse(f.json);
        if (f.erwartet)
            EXPECT_EQ(f.lesen(j).dump(), Json::parse(f.erwartet).dump());
        else
            EXPECT_THROW(f.lesen(j), JsonTypFehler);
    }
}

TEST(Regiebuch, BesetzungenUndDarsteller) {
    Role r;
    r.actor = "A";
    r.zweitbesetzung = {"B", " "};
    EXPECT_EQ(r.besetzungen(), (QStringList{"A", "B", " "}));
    EXPECT_TRUE(r.hatZweitbesetzung());
    // The index counts the actor as 0 and the second cast from 1. Index 2 hits a blank name and
    // falls back to "A", as do 3 and -1, which lie outside the list.
    const std::vector<std::pair<int64_t, const char*>> faelle = {{0, "A"}, {1, "B"}, {2, "A"}, {3, "A"}, {-1, "A"}};
    for (const auto& [aktiv, wer] : faelle) {
        r.besetzungAktiv = aktiv;
        EXPECT_EQ(r.darsteller(), wer) << aktiv;
    }
    // Entries that are empty or just spaces do not count as a second cast, although besetzungen
    // keeps a blank one in its list.
    r.zweitbesetzung = {"", "  "};
    EXPECT_FALSE(r.hatZweitbesetzung());
}

// The palette has twelve colours and starts over: index 12 gives the colour of 0, and 13 the one
// after it.
TEST(Regiebuch, RollenFarbeLaeuftReihum) {
    EXPECT_EQ(rollenFarbe(0), 0xFFE24B4A);
    EXPECT_EQ(rollenFarbe(11), 0xFF5DADE2);
    EXPECT_EQ(rollenFarbe(12), 0xFFE24B4A);
    EXPECT_EQ(rollenFarbe(13), 0xFF378ADD);
}
