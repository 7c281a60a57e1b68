#pragma once
// The Audio Mark's one clock: the timeline's entries lie end to end in list order from
// 0, each as long as its `durationMs` (0 while unmeasured, so it takes no time; a
// negative length read from a file counts as 0). Times are whole milliseconds.

#include "models/production.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// Hours, minutes and seconds, each at least two digits, hours not capped; the
// milliseconds are dropped ("01:02:05", "100:00:00"). Negative values show as 0.
QString audioMarkUhr(int64_t ms);

// An entry's length on the clock.
int64_t audioMarkDauer(const TimelineEntry& e);
// The start of the entry at `index` (the lengths of the entries before it).
int64_t audioMarkStart(const QList<TimelineEntry>& entries, int index);
int64_t audioMarkGesamt(const QList<TimelineEntry>& entries);

// Where a global time lies: the first entry whose span holds it and the offset inside.
struct AudioMarkStelle {
    int index = -1;
    int64_t startMs = 0;
    int64_t offsetMs = 0;
};
// None at or past the total, or when every length is 0.
std::optional<AudioMarkStelle> audioMarkStelle(const QList<TimelineEntry>& entries, int64_t ms);

// The three ways of reaching a global time: open the entry's file, remember the offset
// until the open player knows its length, or seek the open player now.
// Marker times the Audio Mark writes lie from 0 to 2^31 ms (not 2^31 - 1).
inline constexpr int64_t kAmHoechstMs = int64_t(1) << 31;
int64_t amZeitKlemmen(int64_t ms);

// A typed time: whole seconds, minutes:seconds or hours:minutes:seconds, blanks
// around the parts allowed, no range per part, a leading sign allowed (its users
// clamp). Refused: empty, fractions, empty parts, other part counts. Saturates in 64
// bits instead of overflowing.
std::optional<int64_t> _parseTimeInput(const QString& text);

// A duration as seconds: whole seconds without decimals, else one decimal (rounded),
// with a decimal comma in German.
QString _sekText(int64_t ms, bool deutsch);

enum class SpulSchritt { oeffnen, merken, springen };
SpulSchritt spulSchritt(bool selbesEntryMitPlayer, int64_t playerDauerMs);

}  // namespace kulisso
