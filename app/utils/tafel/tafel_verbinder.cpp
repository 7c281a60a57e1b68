/*
 * Computes the route of a connector from the two card boxes alone. The straight line between the
 * centres supplies the border points, a named side replaces the point at its end, and the angled
 * variant adds a stub out of each card and joins the stubs with one or two corners. The label
 * position is taken from the finished route.
 */
#include "utils/tafel/tafel_verbinder.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kulisso {

std::optional<std::pair<QPointF, QPointF>> verbinderStrecke(const QRectF& a, const QRectF& b) {
    const QPointF ca = a.center();
    const QPointF cb = b.center();
    const QPointF d = cb - ca;
    if (d.x() == 0 && d.y() == 0) return std::nullopt;
    // The share of d that reaches the border of a box from its centre; the side met first wins. A
    // box of 100 by 60 and d = (200, 60) give min(50 / 200, 30 / 60) = 0.25, a border point (50,
    // 15) away from the centre. Infinity takes an axis without movement out of the choice and
    // avoids dividing by zero.
    const auto faktor = [&d](const QRectF& r) {
        constexpr double unendlich = std::numeric_limits<double>::infinity();
        const double tx = d.x() == 0 ? unendlich : (r.width() / 2) / std::abs(d.x());
        const double ty = d.y() == 0 ? unendlich : (r.height() / 2) / std::abs(d.y());
        return std::min(tx, ty);
    };
    return std::pair(ca + d * faktor(a), cb - d * faktor(b));
}

std::optional<QPointF> seitenPunkt(const QRectF& k, const QString& seite) {
    if (seite == u"oben") return QPointF(k.center().x(), k.top());
    if (seite == u"unten") return QPointF(k.center().x(), k.bottom());
    if (seite == u"links") return QPointF(k.left(), k.center().y());
    if (seite == u"rechts") return QPointF(k.right(), k.center().y());
    return std::nullopt;
}

QPointF _hinaus(const QRectF& k, const QPointF& p, const QString& seite) {
    if (seite == u"oben") return {0, -1};
    if (seite == u"unten") return {0, 1};
    if (seite == u"links") return {-1, 0};
    if (seite == u"rechts") return {1, 0};
    const std::pair<double, QPointF> seiten[] = {
        {std::abs(p.x() - k.left()), {-1, 0}},
        {std::abs(p.x() - k.right()), {1, 0}},
        {std::abs(p.y() - k.top()), {0, -1}},
        {std::abs(p.y() - k.bottom()), {0, 1}},
    };
    // The first of equal distances wins.
    const auto* best = std::min_element(std::begin(seiten), std::end(seiten),
                                        [](const auto& l, const auto& r) { return l.first < r.first; });
    return best->second;
}

QList<QPointF> verbinderWeg(const QRectF& von, const QRectF& nach, const QString& vonSeite,
                            const QString& nachSeite, bool winkel) {
    const auto rand = verbinderStrecke(von, nach);
    if (!rand) return {};
    const QPointF s = seitenPunkt(von, vonSeite).value_or(rand->first);
    const QPointF e = seitenPunkt(nach, nachSeite).value_or(rand->second);
    if (!winkel) return {s, e};
    const QPointF ds = _hinaus(von, s, vonSeite);
    const QPointF de = _hinaus(nach, e, nachSeite);
    const QPointF s1 = s + ds * 24;
    const QPointF e1 = e + de * 24;
    const bool startWaagerecht = ds.x() != 0;
    const bool endeWaagerecht = de.x() != 0;
    QList<QPointF> roh{s, s1};
    // Both stubs run horizontally, so the route crosses over on a vertical halfway between them:
    // stub ends at x = 124 and x = 276 turn at x = 200.
    if (startWaagerecht && endeWaagerecht) {
        const double m = (s1.x() + e1.x()) / 2;
        roh << QPointF(m, s1.y()) << QPointF(m, e1.y());
    } else if (startWaagerecht) {
        // With one horizontal and one vertical stub a single corner is enough: it keeps the height
        // of the first stub and takes the x of the second.
        roh << QPointF(e1.x(), s1.y());
    } else if (endeWaagerecht) {
        roh << QPointF(s1.x(), e1.y());
    } else {
        const double m = (s1.y() + e1.y()) / 2;
        roh << QPointF(s1.x(), m) << QPointF(e1.x(), m);
    }
    roh << e1 << e;
    // Points that coincide with the one before them drop out.
    QList<QPointF> weg{roh.first()};
    // Cards at the same height make the two corner points equal, for example. Segments without
    // length must go, since arrow heads take their direction from neighbouring points of the
    // route.
    for (qsizetype i = 1; i < roh.size(); ++i)
        if (QLineF(roh[i - 1], roh[i]).length() > 0.01) weg << roh[i];
    return weg;
}

QPointF wegMitte(const QList<QPointF>& weg) {
    if (weg.isEmpty()) return {};
    if (weg.size() == 1) return weg.first();
    // Six points give k = 3, the stretch between the third and fourth point; two points give k =
    // 1, the whole line.
    const qsizetype k = weg.size() / 2;
    return (weg[k - 1] + weg[k]) / 2;
}

}  // namespace kulisso
