/*
 * Checks the JSON form of microphones, sound inputs and outputs, stage boxes, stage plot places,
 * video outputs, props and costume changes. Empty and filled objects make the round trip first,
 * then sparse ones show which keys are left out. After that come the filtering of maps and lists,
 * defaults and number handling, and finally a table of inputs that must fail at a named place. A
 * new field usually touches several of these tests, since exact key lists are compared.
 */
#include "models/ton_video_requisite.h"

#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

using Keys = std::vector<std::string>;

MicChannel vollesMikro() {
    MicChannel m{.number = "7", .roleId = "r3", .actor = "Gast", .pack = "SK 5", .freq = "606.5 MHz",
                 .battery = "voll", .note = "Haaransatz"};
    // The false entry has to survive: a scene switched off is not the same as a scene without an
    // entry.
    m.szenen.insert("s2", false);
    m.szenen.insert("s1", true);
    return m;
}

VideoOutput volleAusgabe() {
    VideoOutput v{.device = "Beamer 1", .surface = "Gaze", .resolution = "1920x1080", .signal = "HDMI",
                  .note = "Linse 2"};
    // Here the map holds a text per scene, not a flag as for the microphone.
    v.szenen.insert("s4", "Rückwand");
    v.szenen.insert("s1", "Boden");
    return v;
}

}  // namespace

TEST(TonVideoRequisite, RundreiseLeerUndVoll) {
    rundreiseGleich(MicChannel{});
    rundreiseGleich(vollesMikro());
    rundreiseGleich(TonEingang{});
    // The initialisers have to keep the order in which the fields are declared. That is not the
    // writing order: phantom comes before notiz here but after it in the key list further down.
    rundreiseGleich(TonEingang{.kanal = "12", .quelle = "Geige", .mikrofon = "Clip", .stativ = "klein", .stagebox = "SB1",
                         .buchse = "7", .phantom = true, .notiz = "laut", .funk = "m1", .platz = "Graben"});
    rundreiseGleich(TonAusgang{});
    rundreiseGleich(TonAusgang{.weg = "Aux 3", .art = "In-Ear", .fuer = "Sängerin", .geraet = "PSM", .stagebox = "SB2",
                         .buchse = "Out 1", .platz = "Rampe", .notiz = "Mix 2"});
    rundreiseGleich(Stagebox{});
    rundreiseGleich(Stagebox{.name = "SB2", .ort = "links", .buchsen = 32, .ausgaenge = 8});
    rundreiseGleich(StageplotPlatz{});
    // Positions may lie outside 0 to 1. Both numbers are exact binary fractions, so rounding
    // cannot disturb the comparison.
    rundreiseGleich(StageplotPlatz{.name = "SB2", .art = "stagebox", .x = 1.25, .y = -0.125});
    rundreiseGleich(VideoOutput{});
    rundreiseGleich(volleAusgabe());
    rundreiseGleich(PropItem{});
    rundreiseGleich(PropItem{.name = "Brief", .photo = "data:image/png;base64,iVBORw0KGgo=", .bereitstellung = "Tisch L",
                       .abgang = "Tisch R", .verantwortlich = "Anna", .status = "kaputt", .szene = "s1",
                       .cueId = "c4", .rollen = {"r2", "r1"}});
    rundreiseGleich(Umzug{});
    rundreiseGleich(Umzug{.rolle = "r1", .vorSzene = "s3", .kostuem = "Ballkleid", .ort = "Gasse 2", .helfer = "Ben",
                    .noetig = 45, .zeit = 60, .notiz = "Kleid zuerst", .cueId = "c8", .art = "offen",
                    .von = "Mantel"});
}

TEST(TonVideoRequisite, SchluesselKnapperEintraege) {
    TonEingang phantom;
    phantom.phantom = true;
    // The key vectors are ordered, so moving a key in toJson fails here just like adding one. What
    // is optional differs by type: an input writes stagebox and buchse even when empty, an output
    // leaves them out. A stage box always shows its buchsen, but ausgaenge is missing when it is
    // 0.
    const struct {
        const char* name;
        Json json;
        Keys erwartet;
    } faelle[] = {
        {"Mikro ohne Szenen", MicChannel{}.toJson(),
         {"id", "number", "roleId", "actor", "pack", "freq", "battery", "note"}},
        {"Eingang ohne Phantom, Funk, Platz", TonEingang{}.toJson(),
         {"id", "kanal", "quelle", "mikrofon", "stativ", "stagebox", "buchse", "notiz"}},
        {"Eingang mit Phantom", phantom.toJson(),
         {"id", "kanal", "quelle", "mikrofon", "stativ", "stagebox", "buchse", "notiz", "phantom"}},
        {"Ausgang nur mit Weg", TonAusgang{.weg = "Aux 1"}.toJson(), {"id", "weg", "art", "fuer"}},
        {"Stagebox nur mit Namen", Stagebox::fromJson(Json::parse(R"({"name": "SB1"})")).toJson(),
         {"id", "name", "ort", "buchsen"}},
        {"Stageplot-Platz leer", StageplotPlatz::fromJson(Json::object()).toJson(), {"id", "name", "art", "x", "y"}},
        {"Video ohne Szenen", VideoOutput{}.toJson(), {"id", "device", "surface", "resolution", "signal", "note"}},
        {"Requisit knapp", PropItem{}.toJson(), {"id", "name", "bereitstellung", "abgang", "verantwortlich", "status"}},
        {"Umzug knapp", Umzug{}.toJson(), {"id", "rolle", "vorSzene", "kostuem", "ort", "helfer", "notiz"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(schluessel(f.json), f.erwartet);
    }
}

TEST(TonVideoRequisite, GefilterteSzenenUndRollen) {
    // Entries that are not a boolean, here a text and null, are dropped one by one without failing
    // the whole read; false is a valid value and stays.
    const MicChannel m =
        MicChannel::fromJson(Json::parse(R"({"szenen": {"s1": true, "s2": "ja", "s3": null, "s4": false}})"));
    EXPECT_EQ(m.szenen.keys(), QStringList({"s1", "s4"}));
    EXPECT_EQ(m.toJson()["szenen"].dump(), R"({"s1":true,"s4":false})");

    // For video outputs the filter is the other way round: text stays and the number goes.
    const VideoOutput v = VideoOutput::fromJson(Json::parse(R"({"szenen": {"s1": "Gaze", "s2": 3}})"));
    EXPECT_EQ(v.szenen.keys(), QStringList({"s1"}));
    EXPECT_EQ(v.szenen.value("s1"), "Gaze");

    const PropItem p = PropItem::fromJson(Json::parse(R"({"rollen": ["r1", 2, null]})"));
    EXPECT_EQ(p.rollen, QStringList({"r1"}));
}

TEST(TonVideoRequisite, VorgabenUndZahlenBeimLesen) {
    const Stagebox sb = Stagebox::fromJson(Json::parse(R"({"name": "SB1"})"));
    EXPECT_EQ(sb.buchsen, 16);
    EXPECT_EQ(sb.ausgaenge, 0);
    // The fraction is cut, so 8.9 gives 8. Negative counts are not raised to 0, as -4 in the next
    // check shows.
    EXPECT_EQ(Stagebox::fromJson(Json::parse(R"({"buchsen": 8.9, "ausgaenge": -2})")).buchsen, 8);
    EXPECT_EQ(Stagebox::fromJson(Json::parse(R"({"buchsen": -4})")).buchsen, -4);

    // An integer x is accepted and written as a real; a missing y falls to the middle, 0.5.
    const StageplotPlatz platz = StageplotPlatz::fromJson(Json::parse(R"({"x": 2})"));
    EXPECT_EQ(platz.art, "platz");
    EXPECT_EQ(platz.x, 2.0);
    EXPECT_EQ(platz.y, 0.5);
    EXPECT_EQ(platz.toJson()["x"].dump(), "2.0");

    const PropItem p = PropItem::fromJson(Json::object());
    EXPECT_EQ(p.status, "offen");
    // 36 characters is the length of a UUID in its usual text form, so this shows an id was
    // generated.
    EXPECT_EQ(p.id.size(), 36);
    // A status outside the usual words is kept as it is, unlike that of a cost line, which is
    // emptied.
    EXPECT_EQ(PropItem::fromJson(Json::parse(R"({"status": "verloren"})")).toJson()["status"], "verloren");

    // The missing zeit stays unset instead of becoming 0 and gets no key; an empty art is not
    // written either.
    const Umzug u = Umzug::fromJson(Json::parse(R"({"noetig": 90.7, "art": ""})"));
    EXPECT_EQ(u.noetig, 90);
    EXPECT_EQ(u.zeit, std::nullopt);
    EXPECT_FALSE(u.toJson().contains("art"));
    EXPECT_FALSE(u.toJson().contains("zeit"));
}

// Each row gives a label, a reader, the input and the expected place, which here begins with the
// type name. The containers themselves must have the right type: a list for the szenen map fails
// outright, although wrong entries inside a proper map are dropped. A boolean does not pass as a
// number for zeit, nor a number as text for an id.
TEST(TonVideoRequisite, UnlesbareEingaben) {
    pruefeFehler({
        {"Mikro ist Liste", leser<MicChannel>(), R"([])", "MicChannel"},
        {"Kanalnummer als Zahl", leser<MicChannel>(), R"({"number": 5})", "MicChannel.number"},
        {"Mikro-Szenen als Liste", leser<MicChannel>(), R"({"szenen": [true]})", "MicChannel.szenen"},
        {"Phantom als Text", leser<TonEingang>(), R"({"phantom": "48V"})", "TonEingang.phantom"},
        {"Weg als Zahl", leser<TonAusgang>(), R"({"weg": 3})", "TonAusgang.weg"},
        {"Buchsen als Text", leser<Stagebox>(), R"({"buchsen": "16"})", "Stagebox.buchsen"},
        {"x als Text", leser<StageplotPlatz>(), R"({"x": "links"})", "StageplotPlatz.x"},
        {"Video-Szenen als Text", leser<VideoOutput>(), R"({"szenen": "Gaze"})", "VideoOutput.szenen"},
        {"Rollen als Text", leser<PropItem>(), R"({"rollen": "r1"})", "PropItem.rollen"},
        {"Status als Zahl", leser<PropItem>(), R"({"status": 1})", "PropItem.status"},
        {"Zeit als Wahrheitswert", leser<Umzug>(), R"({"zeit": true})", "Umzug.zeit"},
        {"id als Zahl", leser<Umzug>(), R"({"id": 17})", "Umzug.id"},
    });
}
