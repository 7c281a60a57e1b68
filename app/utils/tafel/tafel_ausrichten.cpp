/*
 * Computes where whiteboard cards move when they are aligned or distributed. A first pass takes
 * the bounding box of all boxes as the reference. Distributing then sorts the boxes along one axis
 * and lays them out with equal gaps, while aligning sets each box against an edge or the centre of
 * that reference. Both branches report through one helper that drops boxes already in place, so an
 * empty result means that nothing moves.
 */
#include "utils/tafel/tafel_ausrichten.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

using Lagen = QList<std::pair<QString, QPointF>>;

// The tolerance keeps rounding noise from counting as a move: a shift of 0.005 on both axes is
// dropped.
void merke(Lagen& r, const QString& id, const QRectF& k, double x, double y) {
    if (std::abs(x - k.left()) < 0.01 && std::abs(y - k.top()) < 0.01) return;
    r.append({id, QPointF(x, y)});
}

}  // namespace

QList<std::pair<QString, QPointF>> neueLagen(const TafelKaesten& kaesten, Ausrichtung a) {
    Lagen r;
    if (kaesten.size() < 2) return r;
    // By hand: QRectF::united skips boxes of no size.
    double l = kaesten.first().second.left(), t = kaesten.first().second.top();
    double rr = kaesten.first().second.right(), b = kaesten.first().second.bottom();
    for (const auto& [id, k] : kaesten) {
        l = std::min(l, k.left()), t = std::min(t, k.top());
        rr = std::max(rr, k.right()), b = std::max(b, k.bottom());
    }
    const QRectF ref(QPointF(l, t), QPointF(rr, b));

    if (a == Ausrichtung::verteileWaagerecht || a == Ausrichtung::verteileSenkrecht) {
        if (kaesten.size() < 3) return r;
        const bool waagerecht = a == Ausrichtung::verteileWaagerecht;
        TafelKaesten sortiert = kaesten;
        // Stable, so boxes that start at the same coordinate keep the order in which they were
        // collected.
        std::stable_sort(sortiert.begin(), sortiert.end(), [waagerecht](const auto& x, const auto& y) {
            return waagerecht ? x.second.left() < y.second.left() : x.second.top() < y.second.top();
        });
        double summe = 0;
        for (const auto& [id, k] : sortiert) summe += waagerecht ? k.width() : k.height();
        const double spanne = waagerecht ? ref.width() : ref.height();
        // Negative when the boxes together are longer than the span; they then overlap evenly.
        // Widths 10, 20 and 10 over a span of 100 give (100 - 40) / 2 = 30, so the left edges land
        // at 0, 40 and 90.
        const double luecke = (spanne - summe) / double(sortiert.size() - 1);
        double p = waagerecht ? ref.left() : ref.top();
        for (const auto& [id, k] : sortiert) {
            if (waagerecht) merke(r, id, k, p, k.top());
            else merke(r, id, k, k.left(), p);
            p += (waagerecht ? k.width() : k.height()) + luecke;
        }
        return r;
    }

    for (const auto& [id, k] : kaesten) {
        double x = k.left();
        double y = k.top();
        switch (a) {
        case Ausrichtung::links: x = ref.left(); break;
        case Ausrichtung::mitteWaagerecht: x = ref.center().x() - k.width() / 2; break;
        case Ausrichtung::rechts: x = ref.right() - k.width(); break;
        case Ausrichtung::oben: y = ref.top(); break;
        case Ausrichtung::mitteSenkrecht: y = ref.center().y() - k.height() / 2; break;
        case Ausrichtung::unten: y = ref.bottom() - k.height(); break;
        default: break;
        }
        merke(r, id, k, x, y);
    }
    return r;
}

}  // namespace kulisso
