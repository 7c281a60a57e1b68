/*
 * Checks four helpers for running clocks: the clock texts, a stopwatch, the stacking of items
 * without overlap, and the runs that go on beside the main one. The texts and the stacking are
 * plain functions of their input. The stopwatch and the runs keep state and read no clock
 * themselves: the test hands in the time or the step, so an hour passes in one loop. The stopwatch
 * takes microseconds and gives milliseconds, and must be started before its ticks count.
 */
#include "utils/vorstellung/nebenher_laeufe.h"
#include "utils/vorstellung/stapel_ohne_ueberlappen.h"
#include "utils/vorstellung/uhr_takt.h"
#include "utils/vorstellung/uhr_texte.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdint>
#include <limits>
#include <vector>

using namespace kulisso;

TEST(UhrTexte, FmtClock) {
    // Parts of a second are cut off, so 999 ms is still 00:00:00, and hours run on past 24:
    // 90'061'000 ms is 25:01:01. The smallest int64_t has no positive counterpart, so its sign
    // cannot simply be flipped before the division.
    const std::vector<std::pair<int64_t, const char*>> faelle = {
        {0, "00:00:00"},           {999, "00:00:00"},          {90'061'000, "25:01:01"},
        {-61'000, "-00:01:01"},    {3'599'999, "00:59:59"},    {360'000'000'000, "100000:00:00"},
        {std::numeric_limits<int64_t>::min(), "-2562047788015:12:55"},
    };
    for (const auto& [ms, text] : faelle) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(_fmtClock(ms), QString::fromLatin1(text));
    }
}

TEST(UhrTexte, RestKurz) {
    // Time left is rounded up: 1 ms shows 0:01, 1001 ms shows 0:02, and 0:00 means that nothing is
    // left. Minutes do not turn into hours. The clamp of 2147483648 s is 35791394 minutes and 8
    // seconds.
    const std::vector<std::pair<int64_t, const char*>> faelle = {
        {0, "0:00"},     {1, "0:01"},       {1000, "0:01"},  {1001, "0:02"},
        {61'000, "1:01"}, {-5'000, "0:00"}, {3'600'000, "60:00"},
        {std::numeric_limits<int64_t>::max(), "35791394:08"},  // clamped to 2^31 s
    };
    for (const auto& [ms, text] : faelle) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(_restKurz(ms), QString::fromLatin1(text));
    }
}

// The ticks of an hour, each a little more than 100 ms apart: no time gets lost
// between the ticks, and a stop adds the time since the last tick.
TEST(UhrTakt, EineStundeVerliertNichts) {
    struct Fall {
        const char* name;
        int64_t abstandUs;  // between two ticks
        int64_t stoppNachUs;  // after the last tick
    };
    // With 100.5 ms ticks, cutting each step to whole milliseconds would lose 0.5 ms a tick, about
    // 17.9 s over the 35820 ticks of the hour.
    const std::vector<Fall> faelle = {
        {"100.5 ms ticks", 100'500, 70'000},
        {"100.999 ms ticks", 100'999, 99'999},
        {"exact 100 ms ticks", 100'000, 0},
        {"late ticks of 12 s", 12'000'300, 400},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Stoppuhr uhr;
        int64_t jetzt = 1'700'000'000'000'000;
        const int64_t beginn = jetzt;
        uhr.starte(jetzt);
        int64_t summeDerSchritte = 0;
        // Stops before a tick that would pass the hour, so the last tick can lie short of it and
        // the stop adds more.
        while (jetzt - beginn + f.abstandUs <= 3'600'000'000LL) {
            jetzt += f.abstandUs;
            const UhrSchritt s = uhr.takt(jetzt);
            // A step has to begin where the one before ended; a gap would skip markers, an overlap
            // would fire them twice.
            EXPECT_EQ(s.vonMs, summeDerSchritte);
            summeDerSchritte = s.bisMs;
        }
        // Microseconds are divided once, over the whole time: 3'599'910'000 gives 3'599'910 ms
        // with 100.5 ms ticks.
        const int64_t beiDerLetztenTaktung = (jetzt - beginn) / 1000;
        EXPECT_EQ(uhr.ms(), beiDerLetztenTaktung);
        jetzt += f.stoppNachUs;
        // Stopping returns a step as well: the 70'000 µs after the last tick bring 3'599'910 ms to
        // 3'599'980 ms.
        const UhrSchritt letzter = uhr.stoppe(jetzt);
        EXPECT_EQ(letzter.vonMs, beiDerLetztenTaktung);
        EXPECT_EQ(uhr.ms(), (jetzt - beginn) / 1000);
        EXPECT_FALSE(uhr.laeuft());
        // A stopped clock does not move.
        EXPECT_EQ(uhr.takt(jetzt + 5'000'000).bisMs, uhr.ms());
    }
}

TEST(UhrTakt, NeustartZaehltDiePauseNicht) {
    Stoppuhr uhr;
    uhr.starte(0);
    uhr.stoppe(1'500'400);
    EXPECT_EQ(uhr.ms(), 1500);
    // The 58.5 s since the stop must not count: 1500 ms plus the 100 ms to the next tick make 1600
    // ms.
    uhr.starte(60'000'000);
    uhr.takt(60'100'000);
    EXPECT_EQ(uhr.ms(), 1600);
    // Set while the clock runs. The next tick starts from the new position and adds just the 100
    // ms since the last tick.
    uhr.setze(0);  // a jump
    EXPECT_EQ(uhr.takt(60'200'000).vonMs, 0);
    EXPECT_EQ(uhr.ms(), 100);
}

TEST(StapelOhneUeberlappen, Tabelle) {
    struct Fall {
        const char* name;
        // An item is its wished centre and its height, so {50, 20} wants its top at 40.
        QList<StapelItem> items;
        double grenze;
        double abstand;
        std::optional<QList<double>> reihenfolge;
        QList<double> erwartet;
    };
    // Items are placed downwards first: after a top at 40 the next one starts at 40 + 20 + 6 = 66.
    // What passes the limit is pushed back up: with 100 the lower item ends at 80 and the upper at
    // 80 - 6 - 20 = 54. If that leads below 0 the top stays at 0 and overlaps: 60, 14, then -32
    // becomes 0. Keys change who is placed first, not the order of the result.
    const std::vector<Fall> faelle = {
        {"apart items keep their wished tops", {{50, 20}, {150, 20}}, 500, 6, std::nullopt, {40, 140}},
        {"5 apart: pushed to the gap", {{50, 20}, {55, 20}}, 500, 6, std::nullopt, {40, 66}},
        {"input order kept in the result", {{55, 20}, {50, 20}}, 500, 6, std::nullopt, {66, 40}},
        {"top below 0 becomes 0", {{5, 20}}, 500, 6, std::nullopt, {0}},
        {"the bottom one is pushed up to the limit", {{95, 20}, {99, 20}}, 100, 6, std::nullopt, {54, 80}},
        {"too many: lowest ends at the bottom, the top ones at 0 overlap",
         {{10, 40}, {20, 40}, {30, 40}}, 100, 6, std::nullopt, {0, 14, 60}},
        {"equal keys in input order, 4 apart", {{30, 10}, {30, 10}, {30, 10}}, 500, 4, std::nullopt, {25, 39, 53}},
        {"placing order from the given keys", {{50, 20}, {50, 20}}, 500, 6, QList<double>{2, 1}, {66, 40}},
        {"no items", {}, 100, 6, std::nullopt, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(stapelOhneUeberlappen(f.items, f.grenze, f.abstand, f.reihenfolge), f.erwartet);
    }
}

namespace {

TimeMarker laufMarke(int64_t ms, const char* cue = "c", const char* typ = "cue") {
    TimeMarker m;
    m.id = QStringLiteral("m%1").arg(ms);
    m.timestampMs = ms;
    m.cueId = QString::fromLatin1(cue);
    m.type = QString::fromLatin1(typ);
    return m;
}

QStringList laufIds(const QList<TimeMarker>& ms) {
    QStringList r;
    for (const TimeMarker& m : ms) r << m.id;
    return r;
}

}  // namespace

TEST(NebenherLaeufe, Uebernehmen) {
    NebenherLaeufe n;
    // A run that has reached its end has nothing left to play and is not taken over.
    n.uebernehmen("c1", 5000, 5000, "s1", 1000);  // exactly at its end
    EXPECT_TRUE(n.leer());
    n.uebernehmen("c1", 5000, 2000, "s1", 1000);
    // One run per segment: this one takes the place of the run at 2000, so two remain after the
    // next call.
    n.uebernehmen("c1", 5000, 3000, "s1", 1000);  // replaces the older run of the segment
    n.uebernehmen("c2", 9000, 7000, "s2", 6000);
    ASSERT_EQ(n.laeufe().size(), 2);
    EXPECT_EQ(n.laeufe()[0].segmentId, "s1");
    EXPECT_EQ(n.laeufe()[0].posMs, 3000);
    // The share counts from the start of the entry: (3000 - 1000) / (5000 - 1000) = 0.5.
    EXPECT_DOUBLE_EQ(n.laeufe()[0].anteil(), 0.5);
    n.entferne("s1");
    ASSERT_EQ(n.laeufe().size(), 1);
    EXPECT_EQ(n.laeufe()[0].segmentId, "s2");
    n.alleStoppen();
    EXPECT_TRUE(n.leer());
    // Start and end are equal here, so the length is 0; the share is fixed at 1 instead of
    // dividing by it.
    EXPECT_DOUBLE_EQ((Lauf{"s", "c", 100, 100, 100}).anteil(), 1.0);
}

TEST(NebenherLaeufe, WeiterTabelle) {
    // The markers at 1600 and 1700 lie within the second case's step but stay silent, one for its
    // empty cue and one for its type.
    const QList<TimeMarker> marker = {laufMarke(1500), laufMarke(2000), laufMarke(1600, ""),
                                      laufMarke(1700, "c", "scene"), laufMarke(5000), laufMarke(900)};
    struct Fall {
        const char* name;
        int64_t posMs;
        int64_t delta;
        QStringList faellig;
        int64_t posDanach;  // -1: the run was removed
    };
    // A step of 12 s fires nothing, not even the marker at the end, yet still moves the run and so
    // removes it. A step of 9 s from 4000 is cut at the end, 5000, and fires the marker there.
    const std::vector<Fall> faelle = {
        {"0 ms moves and removes nothing", 1000, 0, {}, 1000},
        {"passes the markers in (old, old + delta]", 1400, 600, {"m1500", "m2000"}, 2000},
        {"a marker at the old position is not due", 1500, 100, {}, 1600},
        {"12 s step moves the run but fires nothing", 1000, 12'000, {}, -1},
        {"a marker exactly at the end fires, then the run ends", 4900, 100, {"m5000"}, -1},
        {"markers outside the entry never fire", 1000, 100, {}, 1100},
        {"a step past the end stops at the end", 4000, 9000, {"m5000"}, -1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        NebenherLaeufe n;
        n.uebernehmen("c", 5000, f.posMs, "seg", 1000);
        EXPECT_EQ(laufIds(n.weiter(f.delta, marker)), f.faellig);
        if (f.posDanach < 0) {
            EXPECT_TRUE(n.leer());
        } else {
            ASSERT_EQ(n.laeufe().size(), 1);
            EXPECT_EQ(n.laeufe()[0].posMs, f.posDanach);
        }
    }
}

TEST(NebenherLaeufe, ZweiLaeufeInIhrerReihenfolge) {
    NebenherLaeufe n;
    n.uebernehmen("c2", 9000, 7900, "s2", 6000);
    n.uebernehmen("c1", 5000, 1900, "s1", 1000);
    const QList<TimeMarker> marker = {laufMarke(2000, "a"), laufMarke(8000, "b")};
    // The result follows the order in which the runs were taken over, not the marker times: s2
    // goes from 7900 to 8000 and comes first. The markers carry cues other than those of the runs
    // and fire all the same.
    EXPECT_EQ(laufIds(n.weiter(100, marker)), (QStringList{"m8000", "m2000"}));
    EXPECT_EQ(n.laeufe().size(), 2);
}
