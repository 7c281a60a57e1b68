/*
 * Returns four points for the bent line, which with an edge at 100 turns at 106 and 120, and three
 * otherwise.
 */
#include "utils/regiebuch/schild_linie.h"

namespace kulisso {

QList<QPointF> schildLinie(QPointF start, QPointF ende, bool geknickt, std::optional<double> kante) {
    const double e = kante.value_or(start.x());
    if (geknickt && ende.x() > e + 26)
        return {start, QPointF(e + 6, start.y()), QPointF(e + 20, ende.y()), ende};
    return {start, QPointF((start.x() + ende.x()) / 2, start.y()), ende};
}

}  // namespace kulisso
