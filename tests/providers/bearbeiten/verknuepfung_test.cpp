// Linked cues, marks hung on cues and marks, time markers, where a cue is placed, focus
// points and the running order.

#include "bearbeiten.h"

namespace kulisso::test {
namespace {

using Verknuepfung = Bearbeiten;

// Linking one cue from each of two groups merges the groups whole. q1–q3 and q2–a1 become one
// group of four in which each cue lists the other three, although only q1 and q2 were passed.
TEST_F(Verknuepfung, GruppenVereinenUndLoesen) {
    cue("q1")->linkedCueIds = {"q3"};
    cue("q3")->linkedCueIds = {"q1"};
    cue("q2")->linkedCueIds = {"a1"};
    cue("a1")->linkedCueIds = {"q2"};
    s->linkCues("q1", "q2");
    for (const char* id : {"q1", "q2", "q3", "a1"}) {
        QStringList andere{"q1", "q2", "q3", "a1"};
        andere.removeOne(id);
        QStringList hat = cue(id)->linkedCueIds;
        // Both lists are sorted because the order of the links does not matter here.
        std::sort(hat.begin(), hat.end());
        std::sort(andere.begin(), andere.end());
        EXPECT_EQ(hat, andere) << id;
    }
    // Linking a cue to itself or to an unknown id must leave the whole production as it was, so
    // its JSON is compared.
    const QString vorher = json();
    s->linkCues("q1", "q1");
    s->linkCues("q1", "nix");
    EXPECT_EQ(json(), vorher);

    p().textbookMarkers = {TextbookMarker{.id = "m1", .type = "warning", .linkCueId = "q2"},
                           TextbookMarker{.id = "m2", .type = "cue", .cueId = "q2", .linkCueId = "q1"}};
    s->detachCueLinks("q2");
    EXPECT_TRUE(cue("q2")->linkedCueIds.isEmpty());
    // q1 had three partners and keeps q3 and a1; only q2 leaves the group.
    EXPECT_EQ(cue("q1")->linkedCueIds.size(), 2);
    EXPECT_FALSE(cue("q1")->linkedCueIds.contains("q2"));
    // Marks are released in both directions: m1 hung on q2, and m2 is q2's own mark that hung on
    // q1.
    for (const TextbookMarker& m : p().textbookMarkers) EXPECT_EQ(m.linkCueId, u"");
}

TEST_F(Verknuepfung, MarkeAnCueHaengen) {
    p().textbookMarkers = {TextbookMarker{.id = "m1", .type = "cue", .page = 2, .x = 0.5, .y = 0.99, .cueId = "q1"},
                           TextbookMarker{.id = "m2", .type = "cue", .page = 1, .cueId = "q2"},
                           TextbookMarker{.id = "m3", .type = "cue", .page = 1, .cueId = "a1"}};
    // Hanging m2 on q1 moves it to q1's mark: same page, same x, and a little lower. From y 0.99
    // that would run off the page, so y stops at 1.0.
    s->linkMarkerToCue("m2", "q1");
    const TextbookMarker& m2 = p().textbookMarkers[1];
    EXPECT_EQ(m2.linkCueId, u"q1");
    EXPECT_EQ(m2.page, 2);
    EXPECT_EQ(m2.x, 0.5);
    EXPECT_EQ(m2.y, 1.0);
    EXPECT_EQ(cue("q1")->linkedCueIds, QStringList{"q2"});  // both have marks: linked
    s->linkMarkerToCue("m3", "q3");  // q3 has no mark: only the link target
    EXPECT_EQ(p().textbookMarkers[2].linkCueId, u"q3");
    EXPECT_TRUE(cue("a1")->linkedCueIds.isEmpty());
}

// When a mark leaves the middle of a chain, the marks that hung on it must not point to it any
// longer. If w had a target, they all move on to it; if it had none, the first of them, m1,
// becomes free and m2 hangs on m1.
TEST_F(Verknuepfung, KetteRueckt) {
    struct Fall {
        const char* name;
        QString wZiel;
        QString m1, m2;
    };
    for (const Fall& f : {Fall{"W hing an K", "q1", "q1", "q1"}, Fall{"W hing an nichts", "", "", "m1"}}) {
        SCOPED_TRACE(f.name);
        p().textbookMarkers = {TextbookMarker{.id = "w", .type = "warning", .linkCueId = f.wZiel},
                               TextbookMarker{.id = "m1", .type = "standby", .linkCueId = "w"},
                               TextbookMarker{.id = "m2", .type = "standby", .linkCueId = "w"}};
        s->unlinkMarker("w");
        EXPECT_EQ(p().textbookMarkers[0].linkCueId, u"");
        EXPECT_EQ(p().textbookMarkers[1].linkCueId, f.m1);
        EXPECT_EQ(p().textbookMarkers[2].linkCueId, f.m2);
    }
}

TEST_F(Verknuepfung, ZeitmarkenMitVorwarnung) {
    s->autoWarning = true;
    s->autoWarningLeadSec = 5;
    // The lead is 5 s but the cue comes at 3 s, so the warning lands at 0 instead of -2000. It
    // stands before its cue in the list.
    EXPECT_TRUE(s->addTimeMarker(TimeMarker{.id = "g", .timestampMs = 3000, .cueId = "q1"}));
    ASSERT_EQ(p().timeMarkers.size(), 2);
    EXPECT_EQ(p().timeMarkers[0].type, u"warning");
    EXPECT_EQ(p().timeMarkers[0].timestampMs, 0);
    EXPECT_EQ(p().timeMarkers[0].note, u"Achtung");
    EXPECT_TRUE(s->addTimeMarker(TimeMarker{.id = "g2", .timestampMs = 9000, .cueId = "q1"}));
    EXPECT_EQ(p().timeMarkers.size(), 3);  // no second warning

    p().textbookMarkers = {TextbookMarker{.id = "m", .type = "cue", .cueId = "q2"}};
    const QString vorher = json();
    // q2 already has a mark in the textbook, so a time marker for it is refused and the production
    // stays unchanged.
    EXPECT_FALSE(s->addTimeMarker(TimeMarker{.timestampMs = 1, .cueId = "q2"}));
    EXPECT_EQ(json(), vorher);
    EXPECT_TRUE(s->isCueInTextbook("q2"));
    EXPECT_TRUE(s->isCueInAudioMark("q1"));
    // True for q1 because it has a time marker and no mark in the textbook.
    EXPECT_TRUE(s->nurAufDerMusik("q1"));
}

TEST_F(Verknuepfung, GoZiehtVorwarnungMit) {
    p().timeMarkers = {TimeMarker{.id = "w", .timestampMs = 8000, .cueId = "q1", .type = "warning"},
                       TimeMarker{.id = "g", .timestampMs = 10000, .cueId = "q1", .type = "cue"}};
    // The warning keeps its distance of 2000 ms: the cue goes from 10000 to 12000, the warning
    // from 8000 to 10000.
    s->zeitMarkeSetzen("g", 12000);
    EXPECT_EQ(p().timeMarkers[0].timestampMs, 10000);
    EXPECT_EQ(p().timeMarkers[1].timestampMs, 12000);
    s->zeitMarkeSetzen("g", -5);
    // Even when a negative time pushes the warning to 0, it stays ahead of its cue in the list.
    EXPECT_EQ(p().timeMarkers[1].id, u"g");
    EXPECT_EQ(p().timeMarkers[0].timestampMs, 0);
    gespeichert();
    // Setting times saves only if a marker was found; the removal below saves even for an unknown
    // id.
    s->zeitMarkenSetzen({{"nix", 5}});
    EXPECT_FALSE(gespeichert());
    s->removeTimeMarker("nix");
    EXPECT_TRUE(gespeichert());
}

TEST_F(Verknuepfung, AuftrittNurEinmal) {
    p().roles = {Role{.id = "r1", .name = "Hamlet"}};
    p().timeMarkers = {TimeMarker{.id = "sz", .timestampMs = 0, .sceneId = "s2", .type = "scene"}};
    p().textbookMarkers = {TextbookMarker{.id = "a", .type = "auftritt", .sceneId = "s2", .roleId = "r1"}};
    // The marker names no scene, so the scene marker at 0 ms places it in s2, where the textbook
    // already has r1's entrance. The next one names s1 itself and is accepted.
    EXPECT_FALSE(s->addTimeMarker(TimeMarker{.timestampMs = 500, .type = "auftritt", .roleId = "r1"}));
    EXPECT_TRUE(s->addTimeMarker(TimeMarker{.timestampMs = 500, .sceneId = "s1", .type = "auftritt", .roleId = "r1"}));
}

TEST_F(Verknuepfung, AnkerUndAngehaengteMarken) {
    p().timePlan = {TimelineEntry{.id = "e1"}, TimelineEntry{.id = "e2", .cueId = "a1"},
                    TimelineEntry{.id = "e3", .cueId = "a1"}};
    EXPECT_TRUE(s->isCueAnchored("a1"));
    // Two entries carry a1; the first in the list wins.
    EXPECT_EQ(s->anchoredEntryForCue("a1")->id, u"e2");
    // e1 has an empty cue id, so a plain comparison would find it here; an empty id must not count
    // as anchored.
    EXPECT_FALSE(s->isCueAnchored(""));
    EXPECT_TRUE(s->schildMitAnker("a1"));
    EXPECT_FALSE(s->schildMitAnker("q1"));
    // t1 hangs on q1, not on a1, and is found through this link. t2 hangs on q2, which is outside
    // the group.
    cue("a1")->linkedCueIds = {"q1"};
    p().timeMarkers = {TimeMarker{.id = "t1", .linkCueId = "q1"}, TimeMarker{.id = "t2", .linkCueId = "q2"}};
    const QList<TimeMarker*> l = s->markersAttachedToCue("a1");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]->id, u"t1");
    s->unlinkTimeMarker("t1");
    EXPECT_TRUE(s->markersAttachedToCue("a1").isEmpty());
}

TEST_F(Verknuepfung, GrundbuehneImCue) {
    Scene& sc = szene("s1");
    sc.gbId = "gs";
    EXPECT_EQ(s->effectiveGbId(sc, "q1"), u"gs");
    sc.cues[0].gbId = "g1";
    // A plan set on the scene's first cue also holds for the later cue a1, which has none of its
    // own. An unknown cue falls back to the scene's plan.
    EXPECT_EQ(s->effectiveGbId(sc, "a1"), u"g1");
    EXPECT_EQ(s->effectiveGbId(sc, "nix"), u"gs");
}

TEST_F(Verknuepfung, AblaufAusDemRegiebuch) {
    p().textbookMarkers = {TextbookMarker{.id = "m1", .type = "scene", .page = 2, .y = 0.1, .sceneId = "s2"},
                           TextbookMarker{.id = "m2", .type = "cue", .page = 1, .y = 0.5, .cueId = "q2"}};
    // The later time comes first on purpose: the row must show the earliest of the two, 300.
    p().timeMarkers = {TimeMarker{.timestampMs = 700, .cueId = "q3"}, TimeMarker{.timestampMs = 300, .cueId = "q3"}};
    const QList<TimelineRow> rows = s->buildTimeline();
    ASSERT_EQ(rows.size(), 6);
    // Scene 1 has no mark: page -1, its unplaced cues 0.001 apart behind it.
    EXPECT_EQ(rows[0].type, u"scene");
    EXPECT_EQ(rows[0].page, -1);
    EXPECT_EQ(rows[1].cue->id, u"q1");
    EXPECT_DOUBLE_EQ(rows[2].y, 0.002);
    EXPECT_EQ(rows[2].cue->id, u"a1");
    EXPECT_EQ(rows[3].cue->id, u"q2");
    EXPECT_TRUE(rows[3].placed);
    EXPECT_EQ(rows[5].cue->id, u"q3");
    EXPECT_EQ(rows[5].timeMs, 300);
    // q3 has no mark in the textbook and takes the page from the mark of its scene, s2.
    EXPECT_EQ(rows[5].page, 2);
    // Building the rows fills the cache, and notifyListeners empties it, so a change to the
    // production has to be announced before the rows are built again.
    EXPECT_TRUE(s->timelineCache);
    s->notifyListeners();
    EXPECT_FALSE(s->timelineCache);
}

TEST_F(Verknuepfung, Fokuspunkte) {
    s->addFocusPoint("s1", "q1", 2, 0.1, 1.5);
    ASSERT_EQ(cue("q1")->focusPoints.size(), 1);
    // A copy, not a reference: the id is still needed after the list has grown and the point
    // itself has been deleted.
    const FocusPoint f = cue("q1")->focusPoints[0];
    EXPECT_EQ(f.color, 2);
    EXPECT_EQ(f.y, 1.5);  // stored unclamped
    s->moveFocusPoint("s1", "q1", f.id, 0.3, 0.4);
    EXPECT_EQ(cue("q1")->focusPoints[0].x, 0.3);
    s->addFocusPoint("s1", "q1", 1, 0, 0);
    s->deleteFocusPoint("s1", "q1", f.id);
    // Only the point with the given id goes; the second one stays.
    EXPECT_EQ(cue("q1")->focusPoints.size(), 1);
    s->clearFocusPoints("s1", "q1");
    EXPECT_TRUE(cue("q1")->focusPoints.isEmpty());
    gespeichert();
    // An unknown scene adds no point but still counts as a save.
    s->addFocusPoint("nix", "q1", 1, 0, 0);
    EXPECT_TRUE(gespeichert());
}

}  // namespace
}  // namespace kulisso::test
