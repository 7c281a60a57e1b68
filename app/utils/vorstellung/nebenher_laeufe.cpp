/*
 * Keeps a list of runs with at most one entry per segment id, since `uebernehmen` removes the old
 * one before appending. `weiter` moves each run, collects the markers it passed and drops finished
 * runs last, so a marker exactly at a run's end still comes out.
 */
#include "utils/vorstellung/nebenher_laeufe.h"

#include "utils/vorstellung/auto_pilot.h"

#include <algorithm>

namespace kulisso {

double Lauf::anteil() const {
    // Also keeps the division below from a zero length.
    if (startMs >= endMs) return 1.0;
    return std::clamp(double(posMs - startMs) / double(endMs - startMs), 0.0, 1.0);
}

void NebenherLaeufe::uebernehmen(const QString& cueId, int64_t endMs, int64_t posMs, const QString& segmentId,
                                 int64_t startMs) {
    if (posMs >= endMs) return;
    entferne(segmentId);
    m_laeufe.append(Lauf{segmentId, cueId, startMs, endMs, posMs});
}

void NebenherLaeufe::entferne(const QString& segmentId) {
    m_laeufe.removeIf([&](const Lauf& l) { return l.segmentId == segmentId; });
}

QList<TimeMarker> NebenherLaeufe::weiter(int64_t deltaMs, const QList<TimeMarker>& markers) {
    QList<TimeMarker> faellig;
    if (deltaMs < 1) return faellig;
    const bool feuert = deltaMs <= kAutoPilotMaxSchrittMs;
    for (Lauf& l : m_laeufe) {
        const int64_t alt = l.posMs;
        l.posMs = std::clamp(alt + deltaMs, l.startMs, std::max(l.startMs, l.endMs));
        if (!feuert) continue;
        for (const TimeMarker& m : markers) {
            const int64_t t = m.timestampMs;
            if (t < l.startMs || t > l.endMs || !feuertCue(m)) continue;
            // From 900 by 200 with an end at 1000, the position stops at 1000 and a marker there
            // is due. Runs that overlap can each append the same marker.
            if (alt < t && t <= alt + deltaMs && t <= l.posMs) faellig.append(m);
        }
    }
    m_laeufe.removeIf([](const Lauf& l) { return l.posMs >= l.endMs; });
    return faellig;
}

}  // namespace kulisso
