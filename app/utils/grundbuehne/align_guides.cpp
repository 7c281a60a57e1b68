/*
 * Finds the smallest shift that lines a moving rectangle up with others, separately for x and y,
 * and the guide lines to draw for it. Candidate coordinates are collected per axis, besteWahl
 * picks the nearest pair, and the lines are then measured on the rectangle as already shifted.
 */
#include "utils/grundbuehne/align_guides.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// A candidate coordinate and the rectangle it came from.
struct _T {
    double wert;
    QRectF rechteck;
};

// korrektur is candidate minus moving coordinate, the amount to add: a left edge at 103 against a
// candidate at 100 gives -3. It counts only while kandidat is set.
struct Wahl {
    double korrektur = 0;
    std::optional<_T> kandidat;
};

Wahl besteWahl(const double (&werte)[3], const QList<_T>& kandidaten, double grenze) {
    Wahl w;
    double best = grenze;
    for (double v : werte)
        for (const _T& c : kandidaten) {
            const double d = std::abs(v - c.wert);
            // Strictly smaller, so of equal distances the first stays. It also makes grenze itself
            // exclusive, which the caller makes up for.
            if (d < best) {
                best = d;
                w.korrektur = c.wert - v;
                w.kandidat = c;
            }
        }
    return w;
}

}  // namespace

SnapGuides computeAlignGuides(const QRectF& m, const QList<QRectF>& others, double threshold,
                              const std::optional<QRectF>& stage) {
    QList<_T> senkrecht, waagrecht;
    senkrecht.reserve(others.size() * 3 + 3);
    waagrecht.reserve(others.size() * 3 + 3);
    for (const QRectF& o : others) {
        senkrecht << _T{o.left(), o} << _T{o.left() + (o.right() - o.left()) / 2, o} << _T{o.right(), o};
        waagrecht << _T{o.top(), o} << _T{o.top() + (o.bottom() - o.top()) / 2, o} << _T{o.bottom(), o};
    }
    if (stage) {
        const QRectF& s = *stage;
        // Appended last, so at equal distance to the same moving coordinate another rectangle wins
        // over the stage.
        senkrecht << _T{s.center().x(), s} << _T{s.left(), s} << _T{s.right(), s};
        waagrecht << _T{s.center().y(), s} << _T{s.top(), s} << _T{s.bottom(), s};
    }
    // The small addition lets a distance of exactly threshold pass the strict comparison in
    // besteWahl, rounding included.
    const double grenze = threshold + 1e-9;
    const double xs[3] = {m.left(), m.center().x(), m.right()};
    const double ys[3] = {m.top(), m.center().y(), m.bottom()};
    const Wahl h = besteWahl(xs, senkrecht, grenze);
    const Wahl v = besteWahl(ys, waagrecht, grenze);

    SnapGuides g;
    g.dx = h.kandidat ? h.korrektur : 0;
    g.dy = v.kandidat ? v.korrektur : 0;
    if (h.kandidat) {
        const QRectF& r = h.kandidat->rechteck;
        // Both corrections must be set before this. The line spans both rectangles: moving 10 to
        // 30 with dy 2 and the other 50 to 80 gives 12 to 80.
        g.guides << GuideLine{true, h.kandidat->wert, std::min(m.top() + g.dy, r.top()),
                              std::max(m.bottom() + g.dy, r.bottom())};
    }
    if (v.kandidat) {
        const QRectF& r = v.kandidat->rechteck;
        g.guides << GuideLine{false, v.kandidat->wert, std::min(m.left() + g.dx, r.left()),
                              std::max(m.right() + g.dx, r.right())};
    }
    return g;
}

}  // namespace kulisso
