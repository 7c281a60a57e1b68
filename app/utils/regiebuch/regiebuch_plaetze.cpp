/*
 * Finds free rows by trying the fixed heights page by page, and lists linkable cues by filtering
 * the scenes' cues through a set of marked ids.
 */
#include "utils/regiebuch/regiebuch_plaetze.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kulisso {

double regiebuchZeileY(int i) { return 0.14 + 0.18 * std::clamp(i, 0, 4); }

std::pair<int64_t, double> naechsterPlatz(int64_t letzteSeite, int64_t ersteSeite, const QList<TextbookMarker>& marken) {
    // Without this the loop would not run and the fallback could name a page before the first.
    if (letzteSeite < ersteSeite) letzteSeite = ersteSeite;
    for (int64_t seite = ersteSeite; seite <= letzteSeite; ++seite) {
        for (int i = 0; i < 5; ++i) {
            const double y = regiebuchZeileY(i);
            // The limit is half the row distance of 0.18: a mark at 0.20 takes row 0.14 but leaves
            // 0.32 free.
            const bool belegt = std::any_of(marken.begin(), marken.end(), [&](const TextbookMarker& m) {
                return m.page == seite && (m.type == u"cue" || m.type == u"auftritt" || m.type == u"abgang") &&
                       std::abs(m.y - y) < 0.09;
            });
            if (!belegt) return {seite, y};
        }
    }
    return {letzteSeite, regiebuchZeileY(4)};
}

QList<VerknuepfbarerCue> cuesZumVerknuepfen(const Production& production) {
    // Walking the scenes against this set lists a cue with several marks once, in production
    // order.
    QSet<QString> markiert;
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"cue" && !m.cueId.isEmpty()) markiert.insert(m.cueId);
    QList<VerknuepfbarerCue> out;
    for (const Scene& s : production.scenes)
        for (const Cue& c : s.cues) {
            if (!markiert.contains(c.id)) continue;
            QString text = c.displayNum();
            if (!c.title.isEmpty()) text += QStringLiteral(" · ") + c.title;
            out.append({c.id, text});
        }
    return out;
}

}  // namespace kulisso
