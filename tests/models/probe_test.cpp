/*
 * Turns rehearsal notes, time markers, timeline entries and video clips into JSON and back, and
 * pins what is written, defaulted, converted or refused on the way. Filled and default records go
 * through pruefeRundreise, which writes, reads and writes again and compares the two texts.
 * Because that comparison cannot notice a key that is missing from both texts, schluessel also
 * checks the key lists in their written order. Reads that must fail go through fehlerPfad, which
 * hands back the path of the type error. The tests share no state, so their order does not matter.
 */
#include "models/probe.h"
#include "rundreise.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

RehearsalNote volleNotiz() {
    RehearsalNote n;
    n.timestamp = QStringLiteral("01:02:03");
    // The same moment as the timestamp above: 1 h 2 min 3 s is 3600 + 120 + 3 = 3723 s, or 3723000
    // ms.
    n.elapsedMs = 3723000;
    n.text = QStringLiteral("Licht in 12 zu spät");
    n.cueId = QStringLiteral("c1");
    n.sceneId = QString();  // the empty text, which is not none
    n.category = QStringLiteral("eigene");
    n.done = true;
    n.fromShow = true;
    n.assignee = QStringLiteral("Ana");
    n.doneBy = QStringLiteral("Ben");
    n.doneAt = QStringLiteral("07.03. 19:40");
    n.photoPath = QStringLiteral("/tmp/p.jpg");
    n.roleIds = {QStringLiteral("r1"), QStringLiteral("r2")};
    n.vorstellung = QStringLiteral("2025-03-07");
    return n;
}

}  // namespace

TEST(Probe, RundreiseLeerUndVoll) {
    pruefeRundreise(RehearsalNote{});
    pruefeRundreise(volleNotiz());
    pruefeRundreise(TimeMarker{});
    TimeMarker m;
    // A negative time must survive as well: a reader that raised -5 to 0 would make the second
    // text differ from the first.
    m.timestampMs = -5;
    m.sceneId = QStringLiteral("s");
    m.cueId = QStringLiteral("c");
    m.note = QStringLiteral("Bereit: Anna");
    m.type = QStringLiteral("standby");
    m.roleId = QStringLiteral("r");
    m.linkCueId = QStringLiteral("l");
    m.parentMarkerId = QStringLiteral("p");
    // Compared as a sequence, so moving a key inside toJson fails here, although the round trip
    // below would still pass.
    EXPECT_EQ(schluessel(m.toJson()), (std::vector<std::string>{"id", "timestampMs", "sceneId", "cueId", "note",
                                                                "type", "roleId", "linkCueId", "parentMarkerId"}));
    pruefeRundreise(m);
    pruefeRundreise(TimelineEntry{});
    TimelineEntry e;
    e.type = QStringLiteral("audio");
    e.label = QStringLiteral("Ouvertüre");
    e.filePath = QStringLiteral("a.wav");
    // The cast has to come before the shift, since shifting a 32-bit int by 40 is undefined. The
    // result, 1099511627776, does not fit in 32 bits and so shows a reader that narrows the
    // duration.
    e.durationMs = int64_t(1) << 40;
    e.note = QStringLiteral("n");
    e.sceneId = QStringLiteral("s");
    e.cueId = QStringLiteral("c");
    pruefeRundreise(e);
    pruefeRundreise(VideoClip{});
    VideoClip c;
    c.title = QStringLiteral("t");
    c.file = QStringLiteral("f.mp4");
    c.length = QStringLiteral("3:00");
    c.format = QStringLiteral("16:9");
    c.device = QStringLiteral("Beamer 1");
    c.loop = true;
    c.cue = QStringLiteral("V 3");
    pruefeRundreise(c);
}

TEST(Probe, NotizAusLeeremObjekt) {
    const RehearsalNote n = RehearsalNote::fromJson(Json::object());
    // A missing id is filled in while reading. 36 is the length of a UUID as text: 32 hex digits
    // and 4 hyphens.
    EXPECT_EQ(n.id.size(), 36);
    EXPECT_EQ(n.timestamp, "00:00:00");
    EXPECT_EQ(n.elapsedMs, 0);
    EXPECT_TRUE(n.text.isEmpty());
    EXPECT_EQ(n.category, "licht");
    EXPECT_FALSE(n.done);
    EXPECT_FALSE(n.fromShow);
    // These are optionals, so the condition asks whether a value is present. One that held an
    // empty text would count as set and fail here.
    EXPECT_FALSE(n.cueId || n.sceneId || n.assignee || n.doneBy || n.doneAt || n.photoPath || n.vorstellung);
    // Exactly the seven always-written keys, none and empty kept apart.
    const Json j = n.toJson();
    EXPECT_EQ(schluessel(j), (std::vector<std::string>{"id", "timestamp", "elapsedMs", "text", "cueId", "sceneId",
                                                       "category"}));
    // An unset cueId or sceneId is written as null, while the other unset optionals, such as
    // assignee, leave their key out.
    EXPECT_TRUE(j["cueId"].is_null());
    EXPECT_TRUE(j["sceneId"].is_null());
    const RehearsalNote zurueck = RehearsalNote::fromJson(j);
    EXPECT_FALSE(zurueck.cueId.has_value());
    EXPECT_FALSE(zurueck.sceneId.has_value());
    // The empty text stays the empty text.
    EXPECT_EQ(RehearsalNote::fromJson(Json::parse(R"({"cueId":""})")).cueId, std::optional<QString>(QString()));
}

TEST(Probe, VolleNotizSchreibtBedingteSchluesselInReihenfolge) {
    // Here done and fromShow are true and the optional texts are set, so their keys follow the
    // seven fixed ones. In a default note they are absent.
    EXPECT_EQ(schluessel(volleNotiz().toJson()),
              (std::vector<std::string>{"id", "timestamp", "elapsedMs", "text", "cueId", "sceneId", "category", "done",
                                        "fromShow", "assignee", "doneBy", "doneAt", "photoPath", "roleIds",
                                        "vorstellung"}));
}

TEST(Probe, RollenIdsWerdenZuText) {
    // Elements that are not texts are kept under their JSON spelling, so five elements go in and
    // five come out, null as the word "null".
    const RehearsalNote n = RehearsalNote::fromJson(Json::parse(R"({"roleIds":["r1",7,2.5,true,null]})"));
    EXPECT_EQ(n.roleIds, (QStringList{"r1", "7", "2.5", "true", "null"}));
    // The list itself must still be a list.
    EXPECT_EQ(fehlerPfad([] { RehearsalNote::fromJson(Json::parse(R"({"roleIds":"r1"})")); }),
              "RehearsalNote.roleIds");
}

TEST(Probe, ZeitmarkeTypUndZeit) {
    const Json cue = TimeMarker{}.toJson();
    // "cue" is the type assumed when the key is missing, so leaving it out on writing loses
    // nothing. Unset links such as sceneId are left out too, not written as null as in a note.
    EXPECT_FALSE(cue.contains("type"));
    EXPECT_EQ(schluessel(cue), (std::vector<std::string>{"id", "timestampMs", "note"}));
    EXPECT_EQ(TimeMarker::fromJson(Json::parse(R"({})")).type, "cue");
    EXPECT_EQ(TimeMarker::fromJson(Json::parse(R"({})")).timestampMs, 0);
    // This number is 2^53 + 1, which a double cannot hold. A reader going through floating point
    // would return 9007199254740992.
    EXPECT_EQ(TimeMarker::fromJson(Json::parse(R"({"timestampMs":9007199254740993})")).timestampMs,
              9007199254740993LL);
}

TEST(Probe, ZeitleisteVorgaben) {
    const TimelineEntry e = TimelineEntry::fromJson(Json::parse(R"({"label":"L"})"));
    EXPECT_EQ(e.type, "pause");
    EXPECT_EQ(e.durationMs, 0);
    // An unset filePath is still written, whereas sceneId and cueId appear only when set.
    EXPECT_EQ(schluessel(e.toJson()),
              (std::vector<std::string>{"id", "type", "label", "filePath", "durationMs", "note"}));
    const VideoClip c = VideoClip::fromJson(Json::parse(R"({"title":"X"})"));
    EXPECT_EQ(c.title, "X");
    EXPECT_TRUE(c.file.isEmpty() && c.length.isEmpty() && c.format.isEmpty() && c.device.isEmpty() &&
                c.cue.isEmpty());
    EXPECT_FALSE(c.loop);
    EXPECT_EQ(schluessel(c.toJson()),
              (std::vector<std::string>{"id", "title", "file", "length", "format", "device", "loop", "cue"}));
}

TEST(Probe, FalscheArtIstTypfehler) {
    struct Fall {
        std::function<void(const Json&)> lesen;
        const char* json;
        const char* pfad;
    };
    // The record read is thrown away in these four readers, because the table is interested in the
    // exception alone.
    const auto notiz = [](const Json& j) { RehearsalNote::fromJson(j); };
    const auto marke = [](const Json& j) { TimeMarker::fromJson(j); };
    const auto eintrag = [](const Json& j) { TimelineEntry::fromJson(j); };
    const auto clip = [](const Json& j) { VideoClip::fromJson(j); };
    // A whole-valued real such as 1500.0 is refused for an integer field, and 1 does not pass as a
    // boolean. In the last row the document itself has the wrong type, so the path ends at the
    // record name without a key.
    const std::vector<Fall> faelle = {
        {notiz, R"({"elapsedMs":1500.0})", "RehearsalNote.elapsedMs"},
        {notiz, R"({"text":3})", "RehearsalNote.text"},
        {notiz, R"({"done":"true"})", "RehearsalNote.done"},
        {notiz, R"({"sceneId":5})", "RehearsalNote.sceneId"},
        {notiz, R"({"id":5})", "RehearsalNote.id"},
        {marke, R"({"timestampMs":1500.0})", "TimeMarker.timestampMs"},
        {marke, R"({"type":1})", "TimeMarker.type"},
        {eintrag, R"({"durationMs":2.5})", "TimelineEntry.durationMs"},
        {eintrag, R"({"cueId":[]})", "TimelineEntry.cueId"},
        {clip, R"({"loop":1})", "VideoClip.loop"},
        {clip, R"([])", "VideoClip"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json);
        const Json j = Json::parse(f.json);
        // When nothing is thrown fehlerPfad returns an empty text, so a read that wrongly succeeds
        // also fails this comparison.
        EXPECT_EQ(fehlerPfad([&] { f.lesen(j); }), f.pfad);
    }
}
