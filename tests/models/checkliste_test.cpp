/*
 * Pins how checklists and their items are written to JSON and read back, what an item shows for
 * its colour filter, and which built-in lists exist in German and English. One fully filled item
 * feeds the round trips, while the reading tests start from raw JSON and compare the text written
 * back, so key order counts as much as the values. Wrong types are tested apart from missing and
 * null values, because the former fail and the latter fall back to defaults. The tests share no
 * state and can run in any order.
 */
#include "models/checkliste.h"

#include "l10n/app_localizations.h"
#include "rundreise.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Gives the optional fields a value and sets done to true, so that a field lost on the way differs
// from what reading would fall back to. A new field of the item belongs here too, or the full
// round trip does not cover it.
ChecklistItem vollerEintrag() {
    ChecklistItem c("Spot 12");
    c.id = "plan-12";
    c.done = true;
    c.assignee = "Anna";
    c.fixtureId = "12";
    c.channel = "101";
    c.fixtureType = "Profiler";
    c.focusTarget = "Mitte";
    c.filterBrand = "Lee";
    c.filterCode = "106";
    c.filterInfo = "rot";
    c.groupId = "__header__g1";
    return c;
}

}  // namespace

TEST(Checklist, Rundreise) {
    rundreise(ChecklistItem(""));
    rundreise(vollerEintrag());
    rundreise(Checklist(""));
    Checklist voll("Vorstellung");
    voll.type = "fixture";
    voll.gruppierung = "ort";
    // The second item has nothing but its text, so filled and unset optional fields meet in one
    // list.
    voll.items = {vollerEintrag(), ChecklistItem("zwei")};
    rundreise(voll);
    // Names the key outright: a round trip alone would also pass if writer and reader agreed on a
    // different key.
    EXPECT_EQ(voll.toJson()["gruppierung"], "ort");
}

TEST(Checklist, LesenNachRegeln) {
    struct Fall {
        const char* ein;
        const char* aus;  // written back
    };
    // Unset fields are not treated alike: a missing assignee is written as null, while fixtureId,
    // groupId and a null gruppierung are left out. The inputs carry ids because a missing one
    // would be made up anew and could not match a fixed text.
    const Fall faelle[] = {
        {R"({"id":"c"})", R"({"id":"c","name":"","type":"custom","items":[]})"},
        {R"({"id":"c","type":"vorfaelle","gruppierung":null,"items":[{"id":"i","done":null}]})",
         R"({"id":"c","name":"","type":"vorfaelle","items":[{"id":"i","text":"","done":false,"assignee":null}]})"},
        // an empty text is set, so it is written
        {R"({"id":"c","items":[{"id":"i","fixtureId":"","groupId":"g","assignee":""}]})",
         R"({"id":"c","name":"","type":"custom","items":[{"id":"i","text":"","done":false,"assignee":"","fixtureId":"","groupId":"g"}]})"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        // Parsing and dumping the expected text evens out its spacing and number format but keeps
        // its key order.
        EXPECT_EQ(Checklist::fromJson(Json::parse(f.ein)).toJson().dump(), Json::parse(f.aus).dump());
    }
    const ChecklistItem leer = ChecklistItem::fromJson(Json::object());
    EXPECT_TRUE(istUuid4(leer.id));
    EXPECT_FALSE(leer.fixtureId.has_value());
    EXPECT_TRUE(istUuid4(Checklist::fromJson(Json::object()).id));
}

// The second argument is the path reported with the failure. A list element of the wrong kind is
// reported at the list ("items"), a bad field inside an element with its index ("items[0].text").
TEST(Checklist, FalscheTypenScheitern) {
    lesenScheitert<ChecklistItem>(R"({"done":"ja"})", "done");
    lesenScheitert<ChecklistItem>(R"({"done":1})", "done");
    lesenScheitert<ChecklistItem>(R"({"channel":101})", "channel");
    lesenScheitert<Checklist>(R"({"items":[{"id":"a"},"b"]})", "items");
    lesenScheitert<Checklist>(R"({"items":[{"text":3}]})", "items[0].text");
    lesenScheitert<Checklist>(R"({"name":false})", "name");
}

// Brand and code are shown together or not at all, and then win over the info text. With an empty
// or unset code "Lee" is dropped and "rot" appears; a code without brand or info gives an empty
// text.
TEST(Checklist, FilterDisplay) {
    const auto anzeige = [](std::optional<QString> marke, std::optional<QString> code, std::optional<QString> info) {
        ChecklistItem c("x");
        c.filterBrand = marke;
        c.filterCode = code;
        c.filterInfo = info;
        return c.filterDisplay();
    };
    EXPECT_EQ(anzeige("Lee", "106", "rot"), "Lee 106");
    EXPECT_EQ(anzeige("Lee", "", "rot"), "rot");
    EXPECT_EQ(anzeige("Lee", std::nullopt, "rot"), "rot");
    EXPECT_EQ(anzeige(std::nullopt, "106", std::nullopt), "");
    EXPECT_EQ(anzeige(std::nullopt, std::nullopt, std::nullopt), "");
}

TEST(Checklist, EingebauteListen) {
    using Liste = QList<ChecklistItem> (*)(const AppLocalizations&);
    // Adding or removing a built-in item means changing its count here, and a new first item needs
    // both of its texts changed.
    const std::tuple<Liste, int, const char*, const char*> listen[] = {
        {defaultSonstigeCheckItems, 7, "Einlass-Zeit mit Abenddienst klären",
         "Agree the house-open time with front of house"},
        {defaultRequisitenCheckItems, 8, "Alle Requisiten laut Liste vorhanden", "All props present as per the list"},
        {defaultTechnikCheckItems, 10, "Bühnenzüge: Funktion & Endlagen testen", "Fly bars: test travel & end stops"},
        {defaultVideoCheckItems, 9, "Beamer / Projektoren einschalten", "Switch on the projectors"},
        {defaultAudioCheckItems, 11, "Mischpult hochfahren & Show laden", "Power up the console & load the show"},
        {defaultEinleuchtenItems, 12, "Alle Scheinwerfer auf Grundstellung", "All lanterns to their home position"},
    };
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    for (const auto& [liste, anzahl, ersterDe, ersterEn] : listen) {
        SCOPED_TRACE(ersterDe);
        // German is built twice to show that a second call does not hand out the ids of the first.
        const QList<ChecklistItem> a = liste(de), b = liste(de), c = liste(en);
        // Asserted, not expected: first() and the index loop below need lists of this length.
        ASSERT_EQ(a.size(), anzahl);
        ASSERT_EQ(c.size(), anzahl);
        EXPECT_EQ(a.first().text, QString::fromUtf8(ersterDe));
        EXPECT_EQ(c.first().text, QString::fromUtf8(ersterEn));
        QSet<QString> ids;
        for (const auto* l : {&a, &b, &c})
            for (const ChecklistItem& e : *l) {
                ids.insert(e.id);
                EXPECT_FALSE(e.done);
                EXPECT_EQ(e.toJson().size(), 4u);  // id, text, done, assignee: nothing else set
            }
        // A repeated id would shrink the set: the first list must give 3 * 7 = 21 different ids.
        EXPECT_EQ(ids.size(), 3 * anzahl);
        // Compares by position, so an item left untranslated fails, as would one worded the same
        // in both languages.
        for (int i = 0; i < anzahl; ++i) EXPECT_NE(a[i].text, c[i].text);
    }
}
