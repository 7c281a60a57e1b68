#include "utils/zeitplan/audio_mark_zeit.h"

#include <algorithm>

namespace kulisso {

QString audioMarkUhr(int64_t ms) {
    const int64_t s = std::max<int64_t>(ms, 0) / 1000;
    const auto zwei = [](int64_t n) { return QString::number(n).rightJustified(2, u'0'); };
    return zwei(s / 3600) + u':' + zwei((s % 3600) / 60) + u':' + zwei(s % 60);
}

int64_t audioMarkDauer(const TimelineEntry& e) { return std::max<int64_t>(e.durationMs, 0); }

int64_t audioMarkStart(const QList<TimelineEntry>& entries, int index) {
    int64_t s = 0;
    for (int i = 0; i < index && i < entries.size(); ++i) s += audioMarkDauer(entries[i]);
    return s;
}

int64_t audioMarkGesamt(const QList<TimelineEntry>& entries) { return audioMarkStart(entries, int(entries.size())); }

std::optional<AudioMarkStelle> audioMarkStelle(const QList<TimelineEntry>& entries, int64_t ms) {
    int64_t s = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const int64_t d = audioMarkDauer(entries[i]);
        if (s + d > ms && ms >= s) return AudioMarkStelle{i, s, ms - s};
        s += d;
    }
    return std::nullopt;
}

SpulSchritt spulSchritt(bool selbesEntryMitPlayer, int64_t playerDauerMs) {
    if (!selbesEntryMitPlayer) return SpulSchritt::oeffnen;
    return playerDauerMs >= 1 ? SpulSchritt::springen : SpulSchritt::merken;
}

}  // namespace kulisso
