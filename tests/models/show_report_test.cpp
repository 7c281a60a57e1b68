/*
 * Pins how a ShowReport is read from JSON and written back. A fixture supplies a filled report; it
 * and an empty one go through the round trip, exact output text is compared, and partial or
 * wrongly typed input follows. Two outcomes are kept apart: some values are dropped, truncated or
 * replaced by a default, while others make reading fail and name the place. The last test covers a
 * value derived from two fields, without JSON.
 */
#include "models/show_report.h"

#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The second person, signature and incident are almost empty, so the output also shows which keys
// vanish with unset fields.
ShowReport vollerBericht() {
    // An explicit false for dienst is not the same as unset: it is written as false, while the
    // default person gets no dienst key.
    ReportPerson p{"Ton", "Anna", "audio", "k1", "Ben", false};
    ReportSignature s{"Inspizienz", "Clara", "data:image/png;base64,iVBOR", 1717430400000};
    ShowReport r("2024-06-03", {p, ReportPerson()}, {s, ReportSignature{"Technischer Leiter", "", "", 0}},
                 {"notiz-n1"});
    r.id = "r1";
    r.venue = "Großes Haus";
    r.begin = "19:30";
    r.end = "22:05";
    r.cast = {ReportCastEntry{"Hamlet", "Dora", true, "spielt vom Blatt", "gast", ""},
              ReportCastEntry{"Ophelia", "Eva", false, "", "krank", "Fiona"}};
    r.applaus = "6 min";
    r.standingOvations = true;
    r.seatsSold = "480";
    r.seatsTotal = "512";
    r.revenue = "9.120 €";
    ReportIncident i("sonst");
    i.id = "notiz-n1";
    i.time = "20:14";
    i.text = "Tür klemmt";
    r.incidents = {i, ReportIncident("technik")};
    r.remarks = "ruhig";
    r.updatedAtMs = 1717450000000;
    r.vorstellungNr = 12;
    return r;
}

}  // namespace

TEST(ShowReport, Rundreise) {
    rundreise(ShowReport("", {}, {}));
    rundreise(vollerBericht());
    const Json voll = vollerBericht().toJson();
    EXPECT_EQ(voll["personal"][0].dump(),
              R"({"role":"Ton","name":"Anna","gewerk":"audio","kontaktId":"k1","vertretung":"Ben","dienst":false})");
    EXPECT_EQ(voll["personal"][1].dump(), R"({"role":"","name":""})");
    EXPECT_EQ(voll["signatures"][1].dump(), R"({"role":"Technischer Leiter","name":""})");
    EXPECT_EQ(voll["incidents"][1]["category"], "technik");
    EXPECT_EQ(voll["incidents"][1].size(), 4u);
}

TEST(ShowReport, LesenNachRegeln) {
    const ShowReport leer = ShowReport::fromJson(Json::object());
    EXPECT_TRUE(istUuid4(leer.id));
    // A missing id is replaced by a random UUID, so it has to go before the rest can match fixed
    // text.
    Json ohneId = leer.toJson();
    ohneId.erase("id");
    EXPECT_EQ(ohneId.dump(),
              R"({"date":"","venue":"","begin":"","end":"","personal":[],"cast":[],"applaus":"",)"
              R"("standingOvations":false,"seatsSold":"","seatsTotal":"","revenue":"","incidents":[],)"
              R"("remarks":"","signatures":[],"updatedAtMs":0})");

    struct Fall {
        const char* ein;
        const char* key;
        const char* aus;  // the key's value written back, or "-" when not written
    };
    // Reals are cut, not rounded: 3.9 gives 3. A null vorstellungNr vanishes but 0 is kept.
    // Non-text entries of geholt are dropped, and a list emptied that way, as from [7], is not
    // written. An unknown category stays; a missing one becomes technik.
    const Fall faelle[] = {
        {R"({"vorstellungNr":3.9})", "vorstellungNr", "3"},
        {R"({"vorstellungNr":0})", "vorstellungNr", "0"},
        {R"({"vorstellungNr":null})", "vorstellungNr", "-"},
        {R"({"updatedAtMs":1500.9})", "updatedAtMs", "1500"},
        {R"({"geholt":["notiz-a",5,null]})", "geholt", R"(["notiz-a"])"},
        {R"({"geholt":[7]})", "geholt", "-"},
        {R"({"personal":[{"name":"A","dienst":null}]})", "personal", R"([{"role":"","name":"A"}])"},
        {R"({"cast":[{"einspringer":false,"art":""}]})", "cast", R"([{"role":"","actor":""}])"},
        {R"({"incidents":[{"id":"i","category":"wetter"}]})", "incidents",
         R"([{"id":"i","category":"wetter","time":"","text":""}])"},
        {R"({"incidents":[{"id":"i"}]})", "incidents", R"([{"id":"i","category":"technik","time":"","text":""}])"},
        {R"({"signatures":[{"role":"R","signedAtMs":12.7}]})", "signatures",
         R"([{"role":"R","name":"","signedAtMs":12}])"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        const Json aus = ShowReport::fromJson(Json::parse(f.ein)).toJson();
        // The std::string makes this compare characters; two const char pointers would compare
        // addresses.
        if (std::string(f.aus) == "-") EXPECT_FALSE(aus.contains(f.key));
        else EXPECT_EQ(aus.value(f.key, Json()).dump(), Json::parse(f.aus).dump());
    }
}

// Null passes for dienst in the table above, but 0 does not: a present value of another type is an
// error, not a default.
TEST(ShowReport, FalscheTypenScheitern) {
    lesenScheitert<ShowReport>(R"({"standingOvations":"ja"})", "standingOvations");
    lesenScheitert<ShowReport>(R"({"personal":[1]})", "personal");
    lesenScheitert<ShowReport>(R"({"geholt":"notiz-a"})", "geholt");
    lesenScheitert<ShowReport>(R"({"vorstellungNr":"3"})", "vorstellungNr");
    lesenScheitert<ShowReport>(R"({"cast":[{"einspringer":"ja"}]})", "cast[0].einspringer");
    lesenScheitert<ShowReport>(R"({"personal":[{"dienst":0}]})", "personal[0].dienst");
    lesenScheitert<ShowReport>(R"({"signatures":[{"image":false}]})", "signatures[0].image");
}

// A non-empty art wins whatever einspringer says; the flag matters just for an empty art, which
// then counts as "gast".
TEST(ShowReport, ArtWirksam) {
    const std::tuple<const char*, bool, const char*> faelle[] = {
        {"", true, "gast"}, {"krank", true, "krank"}, {"krank", false, "krank"}, {"", false, ""}, {"gast", false, "gast"},
    };
    for (const auto& [art, einspringer, wirksam] : faelle) {
        ReportCastEntry c;
        c.art = art;
        c.einspringer = einspringer;
        EXPECT_EQ(c.artWirksam(), wirksam) << art << einspringer;
    }
}
