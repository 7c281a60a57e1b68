/*
 * Picks the cue markers inside one clock step; adjoining steps share a boundary without firing its
 * marker twice.
 */
#include "utils/vorstellung/auto_pilot.h"

namespace kulisso {

bool feuertCue(const TimeMarker& m) {
    return m.type == QLatin1String("cue") && m.cueId.has_value() && !m.cueId->isEmpty();
}

QList<TimeMarker> autoPilotFaellig(const QList<TimeMarker>& marker, int64_t vonMs, int64_t bisMs) {
    QList<TimeMarker> faellig;
    const int64_t schritt = bisMs - vonMs;
    if (schritt < 1 || schritt > kAutoPilotMaxSchrittMs) return faellig;
    for (const TimeMarker& m : marker) {
        // From 1000 to 1100, a marker at 1000 stays out and one at 1100 is due.
        if (feuertCue(m) && vonMs < m.timestampMs && m.timestampMs <= bisMs) faellig.append(m);
    }
    return faellig;
}

}  // namespace kulisso
