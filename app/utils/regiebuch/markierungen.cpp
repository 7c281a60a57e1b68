/*
 * Tests points against strikes and reduces a highlighter stroke to rectangles. The hit test scales
 * page fractions to pixels before it calls `distToSegment`, so its tolerances are the same across
 * and down the page. `pinselRechtecke` thins the points, gathers them into runs and then pads and
 * clamps each run.
 */
#include "utils/regiebuch/markierungen.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

double distToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    // `t` is the foot of the perpendicular along a-b, held to the segment's ends. When a and b
    // coincide, `l2` is 0 and the distance to a is used instead of dividing by zero.
    const double t = l2 != 0 ? std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / l2, 0.0, 1.0) : 0.0;
    const QPointF f = a + t * d;
    return std::hypot(p.x() - f.x(), p.y() - f.y());
}

bool pointOnExistingStrike(const QList<TextbookStrike>& strikes, int64_t seite, QSizeF groesse, QPointF punkt) {
    const double w = groesse.width(), h = groesse.height();
    const QPointF p(punkt.x() * w, punkt.y() * h);
    for (const TextbookStrike& s : strikes) {
        if (s.page != seite) continue;
        const QPointF a(s.x1 * w, s.y1 * h), b(s.x2 * w, s.y2 * h);
        const auto ab = [](QPointF u, QPointF v) { return std::hypot(u.x() - v.x(), u.y() - v.y()); };
        if (ab(p, a) < 20 || ab(p, b) < 20 || distToSegment(p, a, b) < 14) return true;
    }
    return false;
}

bool strichLangGenug(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()) > 0.01; }

QList<TextbookHighlight> pinselRechtecke(const QList<QPointF>& punkte, double s, int64_t seite, int64_t farbe) {
    const qsizetype n = punkte.size();
    if (n < 2) return {};
    const qsizetype schritt = std::clamp<qsizetype>((n + 39) / 40, 1, 10);
    QList<QPointF> duenn;
    for (qsizetype i = 0; i < n; i += schritt) duenn.append(punkte[i]);
    // With 120 points the step is 3 and the last index picked is 117, so the stroke's end at 119
    // is added here.
    if (duenn.last() != punkte.last()) duenn.append(punkte.last());

    struct Lauf {
        double x0, y, x1;
    };
    QList<Lauf> laeufe;
    bool offen = false;
    double xmin = 0, xmax = 0, y = 0;
    for (const QPointF& q : duenn) {
        // The height is a running mean. With `s` 0.02 the limit is 0.03: 0.50 and 0.52 give 0.51,
        // and a point at 0.55 starts a new run.
        if (offen && std::abs(q.y() - y) <= 1.5 * s) {
            xmin = std::min(xmin, q.x());
            xmax = std::max(xmax, q.x());
            y = (y + q.y()) / 2;
        } else {
            if (offen) laeufe.append({xmin, y, xmax});
            xmin = xmax = q.x();
            y = q.y();
            offen = true;
        }
    }
    if (offen) laeufe.append({xmin, y, xmax});

    QList<TextbookHighlight> out;
    for (const Lauf& l : laeufe) {
        // A quarter of the band is added at each end, so a run of a single point still has a width
        // of half the band.
        const double w = std::abs(l.x1 - l.x0) + 0.5 * s;
        if (w < 0.005) continue;
        TextbookHighlight hl;
        hl.page = seite;
        hl.x = std::clamp(l.x0 - 0.25 * s, 0.0, 1.0);
        hl.y = std::clamp(l.y - s / 2, 0.0, 1.0);
        hl.w = std::clamp(w, 0.005, 1.0);
        hl.h = s;
        hl.color = farbe;
        out.append(hl);
    }
    return out;
}

}  // namespace kulisso
