/*
 * Scans the set of finished pages forward, then backward, from the shown page.
 */
#include "utils/regiebuch/seiten_zeichnen.h"

#include <algorithm>

namespace kulisso {

std::optional<int> naechsteSeite(int aufgeschlagen, const QSet<int>& fertig, int seitenZahl) {
    // Must come first: without pages the clamp below would get an upper bound under its lower one.
    if (seitenZahl <= 0) return std::nullopt;
    const int mitte = std::clamp(aufgeschlagen, 0, seitenZahl - 1);
    if (!fertig.contains(mitte)) return mitte;
    for (int s = mitte + 1; s < seitenZahl; ++s)
        if (!fertig.contains(s)) return s;
    for (int s = mitte - 1; s >= 0; --s)
        if (!fertig.contains(s)) return s;
    return std::nullopt;
}

}  // namespace kulisso
