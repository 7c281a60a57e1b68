#pragma once
// The leader line from a label plate to its mark's point.

#include <QList>
#include <QPointF>

#include <optional>

namespace kulisso {

// The corner points of the open line from `start` (at the plate) to `ende` (the
// mark's point). Bent: flat for 6 units past `kante` (default the start's x), slanting
// to the end's height by 20 units past it, flat to the end; only when the end lies
// more than 26 units past `kante`. Otherwise through the middle at the start's height.
QList<QPointF> schildLinie(QPointF start, QPointF ende, bool geknickt, std::optional<double> kante = std::nullopt);

}  // namespace kulisso
