/*
 * Checks how house profiles, ScTarget, trash entries and ISO times are read from JSON or text and
 * written back. Most cases hand literal JSON to fromJson() and compare the fields, the error
 * thrown, or the output of toJson(), where the order of the keys counts as well as their values.
 * The reading rules differ from list to list and from field to field: some wrong input is passed
 * over, some replaced by a default and some refused with an exception. The tests share no state
 * and can run in any order.
 */
#include "models/ausserhalb.h"
#include "rundreise.h"
#include "models/iso_zeit.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

TEST(Haus, LeeresProfil) {
    const HouseProfile h = HouseProfile::fromJson(Json::object());
    EXPECT_TRUE(h.name.isEmpty());
    EXPECT_TRUE(h.stages.isEmpty() && h.contacts.isEmpty() && h.ensemble.isEmpty() && h.terminTypen.isEmpty());
    // The three older lists are written even when empty, while `terminTypen` is left out until it
    // has an entry.
    EXPECT_EQ(h.toJson().dump(), R"({"name":"","stages":[],"contacts":[],"ensemble":[]})");
}

TEST(Haus, Rundreise) {
    pruefeRundreise(HouseProfile{});
    pruefeRundreise(HouseStage{});
    pruefeRundreise(HousePerson{});
    HouseProfile h;
    h.name = QStringLiteral("Stadttheater");
    h.stages = {HouseStage{neueId(), QStringLiteral("Großes Haus"), QStringLiteral("ca. 600")}};
    h.contacts = {Contact::fromJson(Json::parse(R"({"id":"c","gewerk":"licht","role":"Meister","name":"N","phone":"1","note":""})"))};
    h.ensemble = {HousePerson{neueId(), QStringLiteral("Ana"), QStringLiteral("Sopran")}};
    // The constructor takes the colour first, unlike the stored form, where it comes last.
    h.terminTypen = {ScheduleTypeDef(4286091420, QStringLiteral("Probe"), QStringLiteral("t"))};
    EXPECT_EQ(schluessel(h.toJson()),
              (std::vector<std::string>{"name", "stages", "contacts", "ensemble", "terminTypen"}));
    pruefeRundreise(h);
    EXPECT_EQ(schluessel(h.stages[0].toJson()), (std::vector<std::string>{"id", "name", "seats"}));
    EXPECT_EQ(schluessel(h.ensemble[0].toJson()), (std::vector<std::string>{"id", "name", "funktion"}));
}

TEST(Haus, KontakteUndTermintypenAlsRecords) {
    // A stored profile as the program writes it comes back byte for byte.
    const std::string text =
        R"({"name":"Stadttheater","stages":[],"contacts":[{"id":"c","gewerk":"licht","role":"Meister","name":"N",)"
        R"("phone":"1","note":""}],"ensemble":[],"terminTypen":[{"id":"t","label":"Probe","color":4286091420}]})";
    const HouseProfile h = HouseProfile::fromJson(Json::parse(text));
    ASSERT_EQ(h.contacts.size(), 1);
    EXPECT_EQ(h.contacts[0].role, u"Meister");
    ASSERT_EQ(h.terminTypen.size(), 1);
    EXPECT_EQ(h.terminTypen[0].color, 4286091420);
    EXPECT_EQ(h.toJson().dump(), text);

    // The records' own reading rules: defaults for what is missing, a real colour cut.
    const HouseProfile d = HouseProfile::fromJson(
        Json::parse(R"({"contacts":[{"name":"Ana"}],"terminTypen":[{"label":"Bauprobe","color":4286091420.9}]})"));
    // A missing id is replaced by a new one; 36 is the length of a UUID with hyphens and without
    // braces.
    EXPECT_EQ(d.contacts[0].id.size(), 36);
    EXPECT_EQ(schluessel(d.contacts[0].toJson()),
              (std::vector<std::string>{"id", "gewerk", "role", "name", "phone", "note"}));
    // Cut, not rounded: 4286091420.9 would round up to 4286091421.
    EXPECT_EQ(d.terminTypen[0].color, 4286091420);
    // 0xFF78909C is 4286091420 in decimal. It does not fit a signed 32-bit integer, so the field
    // needs a wider or unsigned type.
    EXPECT_EQ(HouseProfile::fromJson(Json::parse(R"({"terminTypen":[{}]})")).terminTypen[0].color, 0xFF78909C);
}

TEST(Haus, StrengeUndGefilterteListen) {
    // Only elements that are not objects are passed over.
    const HouseProfile h = HouseProfile::fromJson(Json::parse(R"({"terminTypen":[{"label":"A"},3,"x",null]})"));
    ASSERT_EQ(h.terminTypen.size(), 1);
    EXPECT_EQ(h.terminTypen[0].label, u"A");
    struct Fall {
        const char* json;
        const char* pfad;
    };
    // An element of `stages` or `contacts` that is no object is an error at the path of the list
    // itself, whereas `terminTypen` skips it. Skipped elements still count for the index: in
    // [7,{"label":[]}] the error is reported at [1], not [0].
    for (const Fall& f : std::vector<Fall>{{R"({"stages":[{},4]})", "HouseProfile.stages"},
                                           {R"({"contacts":["x"]})", "HouseProfile.contacts"},
                                           {R"({"ensemble":[{"name":1}]})", "HouseProfile.ensemble[0].name"},
                                           {R"({"terminTypen":{}})", "HouseProfile.terminTypen"},
                                           {R"({"contacts":[{"phone":5}]})", "HouseProfile.contacts[0].phone"},
                                           // an unreadable type is not dropped quietly
                                           {R"({"terminTypen":[7,{"label":[]}]})", "HouseProfile.terminTypen[1].label"},
                                           {R"({"name":[]})", "HouseProfile.name"}}) {
        SCOPED_TRACE(f.json);
        const Json j = Json::parse(f.json);
        EXPECT_EQ(fehlerPfad([&] { HouseProfile::fromJson(j); }), f.pfad);
    }
    EXPECT_EQ(HouseStage::fromJson(Json::object()).id.size(), 36);
}

TEST(ScTarget, VorgabenUndSchluessel) {
    const ScTarget t = ScTarget::fromJson(Json::object());
    EXPECT_FALSE(t.enabled);
    EXPECT_EQ(t.protocol, "osc");
    EXPECT_EQ(t.host, "127.0.0.1");
    EXPECT_EQ(t.port, 53000);
    EXPECT_EQ(t.midiChannel, 1);
    EXPECT_EQ(t.mscDevice, 0);
    EXPECT_EQ(t.mscFormat, 127);
    EXPECT_EQ(t.eosList, "1");
    EXPECT_FALSE(t.useTcp);
    EXPECT_FALSE(t.abfragen);
    // `oscPrefix`, `maSeq` and `useTcp` are missing here because they are written only when set;
    // `midiPort` is written even without a value.
    EXPECT_EQ(schluessel(t.toJson()), (std::vector<std::string>{"enabled", "protocol", "host", "port", "midiPort",
                                                                "midiChannel", "mscDevice", "mscFormat", "eosList",
                                                                "abfragen"}));
    pruefeRundreise(ScTarget{});
    // The values follow the order in which the fields are declared, so moving a field changes what
    // this line means. `enabled` is true and `abfragen` false on purpose to note: this pair
    // survives the round trip only because `abfragen` is written even when false.
    const ScTarget voll{true, "ma3", "10.0.0.2", 8000, "IAC", 16, 3, 1, "2", "ma", "5", true, false};
    EXPECT_EQ(schluessel(voll.toJson()),
              (std::vector<std::string>{"enabled", "protocol", "host", "port", "midiPort", "midiChannel", "mscDevice",
                                        "mscFormat", "eosList", "oscPrefix", "maSeq", "useTcp", "abfragen"}));
    pruefeRundreise(voll);
}

TEST(ScTarget, Lesen) {
    struct Fall {
        const char* json;
        bool abfragen;
        int64_t port;
    };
    // A missing or null `abfragen` takes the value of `enabled`; a given one wins. A real port is
    // cut to 8000.
    const std::vector<Fall> faelle = {
        {R"({"enabled":true})", true, 53000},
        {R"({"enabled":true,"abfragen":null})", true, 53000},
        {R"({"enabled":true,"abfragen":false})", false, 53000},
        {R"({"abfragen":true})", true, 53000},
        {R"({"port":8000.5})", false, 8000},
        {R"({"port":-1})", false, -1},  // nothing is clamped
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json);
        const ScTarget t = ScTarget::fromJson(Json::parse(f.json));
        EXPECT_EQ(t.abfragen, f.abfragen);
        EXPECT_EQ(t.port, f.port);
    }
    // Nothing is converted: a number in quotes or a 1 for true is refused.
    for (const char* j : {R"({"port":"8000"})", R"({"enabled":1})", R"({"abfragen":"ja"})",
                          R"({"enabled":"ja"})", R"({"host":1})"}) {
        SCOPED_TRACE(j);
        EXPECT_THROW(ScTarget::fromJson(Json::parse(j)), JsonTypFehler);
    }
    // The number has to be adjusted here when a protocol is added or removed.
    EXPECT_EQ(scProtokolle.size(), 15);
}

TEST(Papierkorb, KeinEintragOhneFehler) {
    // Without a string for both `id` and `json` there is no entry, and the caller gets an empty
    // optional instead of an exception.
    for (const char* j : {R"([])", R"("x")", R"({"id":"p"})", R"({"id":1,"json":"{}"})", R"({"json":"{}"})",
                          R"({"id":"p","json":{}})"}) {
        SCOPED_TRACE(j);
        EXPECT_FALSE(PapierkorbEintrag::fromJson(Json::parse(j)).has_value());
    }
    // Once both are present, a wrong type in one of these other fields does throw.
    for (const char* j : {R"({"id":"p","json":"{}","name":1})", R"({"id":"p","json":"{}","geloescht":5})",
                          R"({"id":"p","json":"{}","ordner":true})"}) {
        SCOPED_TRACE(j);
        EXPECT_THROW(PapierkorbEintrag::fromJson(Json::parse(j)), JsonTypFehler);
    }
}

TEST(Papierkorb, LesenUndSchreiben) {
    // The unreadable "gestern" is replaced by the current local time, so the result has to lie
    // between two readings of the clock.
    const Zeitpunkt vorher = Zeitpunkt::jetzt();
    const auto e = PapierkorbEintrag::fromJson(
        Json::parse(R"({"id":"p","json":"{\"id\":\"p\"}","geloescht":"gestern","link":"x"})"));
    const Zeitpunkt nachher = Zeitpunkt::jetzt();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->name.isEmpty());
    EXPECT_FALSE(e->geloescht.utc);
    EXPECT_GE(e->geloescht.mikrosSeitEpoche, vorher.mikrosSeitEpoche);
    EXPECT_LE(e->geloescht.mikrosSeitEpoche, nachher.mikrosSeitEpoche);
    // A link that is no object is dropped silently, unlike a wrong `name` or `ordner`.
    EXPECT_FALSE(e->link);
    EXPECT_FALSE(e->ordner);
    EXPECT_EQ(schluessel(e->toJson()), (std::vector<std::string>{"id", "name", "geloescht", "json"}));

    // The literal contains a line break and spaces, so the comparison below uses the dump of the
    // parsed value and not this text.
    const Json voll = Json::parse(R"({"id":"p","name":"Tosca","geloescht":"2025-03-07T19:40:01.123456",
        "json":"{}","link":{"path":"/srv/a.kulisso","gewerk":"licht","extra":[1]},"ordner":"/papierkorb/p"})");
    const auto v = PapierkorbEintrag::fromJson(voll);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->toJson().dump(), voll.dump());  // the link map is kept whole
    pruefeRundreise(*v);
    pruefeRundreise(PapierkorbEintrag{});
}

TEST(IsoZeit, LesenUndSchreiben) {
    // Local times are written back as read; moments with a zone come back in UTC.
    struct Fall {
        const char* text;
        const char* geschrieben;  // nullptr: cannot be read
    };
    // Fractions are written with three digits, or six when microseconds are left; a seventh digit
    // is cut. An offset is subtracted and may change the day: 01:30 at +02:00 is 23:30 of the day
    // before, and 23:30 at -0130 is 01:00 of the next. The last moment of 1969 is -1 microsecond,
    // so negative counts have to be split into seconds and fraction by rounding down, not towards
    // zero.
    const std::vector<Fall> faelle = {
        {"2025-03-07T19:40:01.123", "2025-03-07T19:40:01.123"},
        {"2025-03-07T19:40:01.123456", "2025-03-07T19:40:01.123456"},
        {"2025-03-07T19:40:01.1234567", "2025-03-07T19:40:01.123456"},
        {"2025-03-07 19:40:01.5", "2025-03-07T19:40:01.500"},
        {"2025-03-07T19:40", "2025-03-07T19:40:00.000"},
        {"2025-03-07", "2025-03-07T00:00:00.000"},
        {"2025-03-07T19:40:01Z", "2025-03-07T19:40:01.000Z"},
        {"2025-03-07T19:40:01.000001z", "2025-03-07T19:40:01.000001Z"},
        {"2025-03-07T01:30:00+02:00", "2025-03-06T23:30:00.000Z"},
        {"2025-03-07T23:30:00-0130", "2025-03-08T01:00:00.000Z"},
        {"2025-03-07T12:00:00+05", "2025-03-07T07:00:00.000Z"},
        {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
        {"2025-02-30", nullptr},
        {"2025-03-07T24:00:00", nullptr},
        {"2025-3-7", nullptr},
        {"2025-03-07T19:40:01.", nullptr},
        {"2025-03-07T19:40:01+2", nullptr},
        {"2025-03-07T19:40:01 ", nullptr},
        {"", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto z = isoZeitLesen(QString::fromLatin1(f.text));
        // Asserted, so the first case that is wrongly read or refused ends the test.
        ASSERT_EQ(z.has_value(), f.geschrieben != nullptr);
        if (z) {
            EXPECT_EQ(isoZeitText(*z), QString::fromLatin1(f.geschrieben));
        }
    }
    // The count is in microseconds from the epoch: 1.5 seconds are 1500000.
    EXPECT_EQ(isoZeitLesen("1970-01-01T00:00:01.5Z")->mikrosSeitEpoche, 1500000);
}
