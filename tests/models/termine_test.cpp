/*
 * Checks reading and writing of schedule entries, schedule types and contacts. Empty and filled
 * objects go through the round trip first; then a table runs all three types through one loop,
 * reading a text and comparing what is written back. Missing keys turn into defaults or a
 * generated id, whereas values of the wrong type make reading fail.
 */
#include "models/termine.h"

#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

TEST(Termine, Rundreise) {
    rundreise(ScheduleEntry());
    ScheduleEntry e;
    e.type = "hauptprobe";
    e.title = "HP 1";
    e.date = "2024-06-01";
    e.time = "18:00";
    e.endTime = "22:00";
    e.location = "Probebühne";
    e.note = "mit Kostüm";
    e.done = true;
    e.szenen = {"s1", "s2"};
    e.rollen = {"r1"};
    rundreise(e);

    // Colour 0 is a real value here, unlike a missing color, which reads as 4286091420; treating 0
    // as missing would change it on the way back.
    rundreise(ScheduleTypeDef(0, ""));
    rundreise(ScheduleTypeDef(0xFF112233, "Fotoprobe", "t1"));
    rundreise(Contact());
    Contact c;
    c.gewerk = "licht";
    c.role = "Beleuchtungsmeisterin";
    c.name = "Gina";
    c.phone = "+49 30 1234";
    c.note = "nur vormittags";
    rundreise(c);
}

TEST(Termine, LesenUndSchreiben) {
    struct Fall {
        // A plain function pointer suffices because the lambdas below capture nothing; one with a
        // capture would not convert to it.
        Json (*lesen)(const Json&);
        const char* ein;
        const char* aus;  // written back
    };
    const auto termin = [](const Json& j) { return ScheduleEntry::fromJson(j).toJson(); };
    const auto typ = [](const Json& j) { return ScheduleTypeDef::fromJson(j).toJson(); };
    const auto kontakt = [](const Json& j) { return Contact::fromJson(j).toJson(); };
    // A missing type becomes "sonstiges", but an unknown one is kept, so custom types survive. The
    // number in szenen is dropped; rollen holds nothing but null, ends up empty and is left out,
    // as is an empty endTime. A real colour loses its fraction.
    const Fall faelle[] = {
        {termin, R"({"id":"t"})",
         R"({"id":"t","type":"sonstiges","title":"","date":"","time":"","location":"","note":"","done":false})"},
        {termin, R"({"id":"t","type":"eigener-typ","szenen":["s1",2],"rollen":[null],"endTime":"","done":null})",
         R"({"id":"t","type":"eigener-typ","title":"","date":"","time":"","location":"","note":"","done":false,"szenen":["s1"]})"},
        {typ, R"({"id":"x"})", R"({"id":"x","label":"","color":4286091420})"},
        {typ, R"({"id":"x","label":"Foto","color":4278190335.9})", R"({"id":"x","label":"Foto","color":4278190335})"},
        {kontakt, R"({"id":"k"})", R"({"id":"k","gewerk":"","role":"","name":"","phone":"","note":""})"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        EXPECT_EQ(f.lesen(Json::parse(f.ein)).dump(), Json::parse(f.aus).dump());
    }
    EXPECT_TRUE(istUuid4(ScheduleEntry::fromJson(Json::object()).id));
    EXPECT_TRUE(istUuid4(ScheduleTypeDef::fromJson(Json::object()).id));
    EXPECT_TRUE(istUuid4(Contact::fromJson(Json::object()).id));
}

// A null done reads as false in the table above, but text does not. Numbers are not turned into
// text either: 1930 is no valid time.
TEST(Termine, FalscheTypenScheitern) {
    lesenScheitert<ScheduleEntry>(R"({"done":"ja"})", "done");
    lesenScheitert<ScheduleEntry>(R"({"szenen":"s1"})", "szenen");
    lesenScheitert<ScheduleEntry>(R"({"time":1930})", "time");
    lesenScheitert<ScheduleTypeDef>(R"({"color":"rot"})", "color");
    lesenScheitert<Contact>(R"({"phone":301234})", "phone");
    lesenScheitert<Contact>(R"("k")", "Contact");
}
