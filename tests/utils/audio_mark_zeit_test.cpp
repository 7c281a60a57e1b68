// The Audio Mark's clock: its text, where entries start and which entry a time lies in.

#include "utils/zeitplan/audio_mark_zeit.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Builds entries with the given lengths in milliseconds; their ids count up from "0".
QList<TimelineEntry> eintraege(std::initializer_list<int64_t> laengen) {
    QList<TimelineEntry> l;
    int i = 0;
    for (int64_t d : laengen) {
        TimelineEntry e;
        e.id = QString::number(i++);
        e.durationMs = d;
        l.append(e);
    }
    return l;
}

TEST(AudioMarkUhr, Format) {
    // Parts of a second are dropped, not rounded: 999 ms still shows 0 seconds. Hours run on past
    // 24 and past two digits, and a negative time shows as zero.
    const std::pair<int64_t, const char*> faelle[] = {
        {0, "00:00:00"},          {999, "00:00:00"},          {187000, "00:03:07"},       {3725000, "01:02:05"},
        {360000000, "100:00:00"}, {450000000, "125:00:00"}, {-5000, "00:00:00"},
    };
    for (const auto& [ms, text] : faelle) EXPECT_EQ(audioMarkUhr(ms), QString::fromLatin1(text)) << ms;
}

TEST(AudioMarkUhr, StartsGesamtUndStelle) {
    // An unmeasured entry takes no time; a negative length from a file counts as 0.
    const auto l = eintraege({10000, 0, 5000, -300});
    EXPECT_EQ(audioMarkStart(l, 0), 0);
    EXPECT_EQ(audioMarkStart(l, 1), 10000);
    EXPECT_EQ(audioMarkStart(l, 2), 10000);
    EXPECT_EQ(audioMarkGesamt(l), 15000);

    // An entry includes its start but not its end. Entry 0 covers 0 to 9999, entry 1 has no length
    // and is passed over, so 10000 already lies in entry 2. At 15000, the total, no entry is left.
    const std::pair<int64_t, int> faelle[] = {{0, 0}, {9999, 0}, {10000, 2}, {14999, 2}, {15000, -1}, {99999, -1}};
    for (const auto& [ms, index] : faelle) {
        const auto stelle = audioMarkStelle(l, ms);
        EXPECT_EQ(stelle ? stelle->index : -1, index) << ms;
    }
    EXPECT_EQ(audioMarkStelle(l, 12500)->offsetMs, 2500);
    // With no entry of any length, not even time 0 lies in one.
    EXPECT_FALSE(audioMarkStelle(eintraege({0, 0}), 0));
}

// The first argument decides before the length does: false means opening even with 5000 ms known.
// After that, a length of 0 only remembers the target and any positive one jumps.
TEST(AudioMarkUhr, SpulSchritt) {
    EXPECT_EQ(spulSchritt(false, 5000), SpulSchritt::oeffnen);
    EXPECT_EQ(spulSchritt(true, 0), SpulSchritt::merken);
    EXPECT_EQ(spulSchritt(true, 1), SpulSchritt::springen);
}

}  // namespace
