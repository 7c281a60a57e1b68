// The Audio Mark timeline's entry operations on a real state: where an entry goes, the
// one-anchor-per-cue rule, reordering, removing and what each saves and notifies.

#include "hilfen.h"
#include "providers/zeitplan/app_state_media_lists.h"

#include <QSignalSpy>

namespace kulisso::test {
namespace {

namespace ops = AppStateMediaListOps;

class Zeitleiste : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        s = starte();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // production without a null check of their own.
        ASSERT_NE(s->currentProduction(), nullptr);
        s->currentProduction()->timePlan.clear();
        for (const char* name : {"A", "B", "C"}) {
            TimelineEntry e;
            e.type = QStringLiteral("audio");
            e.label = QString::fromLatin1(name);
            // Id and label are the same letter, so a test addresses an entry by the letter it then
            // reads in labels().
            e.id = e.label;
            e.durationMs = 1000;
            plan().append(e);
        }
    }
    // Looked up anew on each call. It needs a current production, so the test that empties the
    // list of productions does not use it.
    QList<TimelineEntry>& plan() { return s->currentProduction()->timePlan; }
    QString labels() {
        QString t;
        for (const TimelineEntry& e : plan()) t += e.label;
        return t;
    }
    std::unique_ptr<AppState> s;
};

TEST_F(Zeitleiste, EinfuegenAnDerStelleOderAmEnde) {
    struct Fall {
        std::optional<int> stelle;
        const char* erwartet;
    };
    // No position, the length itself (3), a negative one and one past the end all append. Only 0
    // to 2 insert before an existing entry.
    for (const Fall& f : {Fall{std::nullopt, "ABCX"}, Fall{3, "ABCX"}, Fall{-1, "ABCX"}, Fall{7, "ABCX"}, Fall{1, "AXBC"},
                          Fall{0, "XABC"}}) {
        // Taken out directly in the list, before the spy exists, so each case starts from ABC and
        // the spy counts the insertion alone.
        plan().removeIf([](const TimelineEntry& e) { return e.label == u"X"; });
        TimelineEntry x;
        x.label = QStringLiteral("X");
        QSignalSpy gemeldet(s.get(), &AppState::changed);
        ops::addTimelineEntry(*s, x, f.stelle);
        EXPECT_EQ(labels(), QString::fromLatin1(f.erwartet)) << (f.stelle ? *f.stelle : 99);
        EXPECT_EQ(gemeldet.size(), 1);
    }
}

TEST_F(Zeitleiste, EinCueHaengtAnHoechstensEinemEintrag) {
    ops::updateTimelineEntry(*s, "A", {.sceneId = QStringLiteral("s1"), .cueId = QStringLiteral("c1")});
    ASSERT_EQ(plan()[0].cueId, QStringLiteral("c1"));
    EXPECT_TRUE(s->isCueAnchored("c1"));

    // B takes the cue: A loses cue and scene.
    ops::updateTimelineEntry(*s, "B", {.cueId = QStringLiteral("c1")});
    EXPECT_EQ(plan()[0].cueId, QString());
    EXPECT_EQ(plan()[0].sceneId, QString());
    EXPECT_EQ(plan()[1].cueId, QStringLiteral("c1"));
    EXPECT_EQ(s->anchoredEntryForCue("c1")->id, QStringLiteral("B"));

    // An empty cue id releases B alone; C keeps its own anchor and B its scene.
    ops::updateTimelineEntry(*s, "C", {.cueId = QStringLiteral("c2")});
    plan()[1].sceneId = QStringLiteral("s9");
    // An empty string is not the same as an unset field: unset leaves the anchor alone, as in the
    // update of the length, while empty releases it.
    ops::updateTimelineEntry(*s, "B", {.cueId = QString()});
    EXPECT_EQ(plan()[1].cueId, QString());
    EXPECT_EQ(plan()[1].sceneId, QStringLiteral("s9"));
    EXPECT_EQ(plan()[2].cueId, QStringLiteral("c2"));
    EXPECT_FALSE(s->isCueAnchored("c1"));
}

TEST_F(Zeitleiste, LaengeAendertNurDieLaenge) {
    const Json vorher = plan()[1].toJson();
    ops::updateTimelineEntry(*s, "B", {.durationMs = 4000});
    // Comparing the whole JSON catches a change in some other field. The duration is set back to
    // 1000 so that everything else has to match.
    Json nachher = plan()[1].toJson();
    EXPECT_EQ(nachher["durationMs"], 4000);
    nachher["durationMs"] = 1000;
    EXPECT_EQ(nachher, vorher);
}

TEST_F(Zeitleiste, UnbekannteIdSpeichertNichtsEntfernenSpeichertImmer) {
    QSignalSpy gemeldet(s.get(), &AppState::changed);
    ops::updateTimelineEntry(*s, "nix", {.label = QStringLiteral("Y")});
    EXPECT_EQ(gemeldet.size(), 0);
    // Removing notifies even if no entry matched, unlike the update above, so the count rises to 1
    // while the list stays ABC.
    ops::removeTimelineEntry(*s, "nix");
    EXPECT_EQ(gemeldet.size(), 1);
    EXPECT_EQ(labels(), QStringLiteral("ABC"));
    ops::removeTimelineEntry(*s, "B");
    EXPECT_EQ(labels(), QStringLiteral("AC"));
}

TEST_F(Zeitleiste, UmstellenUndLeeren) {
    // The target is the index the entry has afterwards: A moved from 0 to 2 ends up last. Read as
    // the gap before the old index 2, it would give BAC.
    ops::reorderTimeline(*s, 0, 2);
    EXPECT_EQ(labels(), QStringLiteral("BCA"));
    ops::reorderTimeline(*s, 2, 0);
    EXPECT_EQ(labels(), QStringLiteral("ABC"));
    ops::reorderTimeline(*s, 5, 0);  // a stale gesture
    EXPECT_EQ(labels(), QStringLiteral("ABC"));
    s->currentProduction()->timeMarkers.append(TimeMarker{});
    ops::clearTimeline(*s);
    EXPECT_TRUE(plan().isEmpty());
    EXPECT_EQ(s->currentProduction()->timeMarkers.size(), 1);  // markers stay
}

TEST_F(Zeitleiste, OhneProduktionGeschiehtNichts) {
    auto leer = starte(ordner() + QStringLiteral("_leer"));
    leer->productions.clear();
    QSignalSpy gemeldet(leer.get(), &AppState::changed);
    ops::addTimelineEntry(*leer, TimelineEntry{});
    ops::removeTimelineEntry(*leer, "A");
    ops::clearTimeline(*leer);
    // Even removing, which notifies for an unknown id when there is a production, stays silent
    // here.
    EXPECT_EQ(gemeldet.size(), 0);
}

}  // namespace
}  // namespace kulisso::test
