/*
 * Finds the earliest marker time of each cue and orders cues by it, falling back on their place in
 * the given list when a time is missing or equal.
 */
#include "utils/ton_video/cue_zeiten.h"

namespace kulisso {

QHash<QString, int64_t> cueZeiten(const Production& p) {
    QHash<QString, int64_t> r;
    for (const TimeMarker& m : p.timeMarkers) {
        if (m.type != u"cue" || !m.cueId || m.cueId->isEmpty()) continue;
        const auto it = r.find(*m.cueId);
        if (it == r.end()) r.insert(*m.cueId, m.timestampMs);
        else if (m.timestampMs < *it) *it = m.timestampMs;
    }
    return r;
}

QList<const Cue*> inZeitReihe(QList<const Cue*> cues, const QHash<QString, int64_t>& zeiten) {
    // Positions in the given list stand for the scene order.
    QList<std::pair<const Cue*, qsizetype>> a;
    for (qsizetype i = 0; i < cues.size(); ++i) a.append({cues[i], i});
    const auto vor = [&](const std::pair<const Cue*, qsizetype>& x, const std::pair<const Cue*, qsizetype>& y) {
        const auto tx = zeiten.constFind(x.first->id), ty = zeiten.constFind(y.first->id);
        if (tx != zeiten.constEnd() && ty != zeiten.constEnd() && *tx != *ty) return *tx < *ty;
        return x.second < y.second;
    };
    // Each cue moves left only while it comes before its direct neighbour. With A at 50, B without
    // a time and C at 10, C stops at B by position, so the order stays A, B, C.
    for (qsizetype i = 1; i < a.size(); ++i) {
        const auto x = a[i];
        qsizetype j = i;
        for (; j > 0 && vor(x, a[j - 1]); --j) a[j] = a[j - 1];
        a[j] = x;
    }
    QList<const Cue*> r;
    for (const auto& [c, i] : a) r.append(c);
    return r;
}

}  // namespace kulisso
