#pragma once
// The route of a whiteboard connector, computed from the boxes of the two cards it joins
// every time it is drawn, so it follows them when they move. Pure geometry in board
// units (x to the right, y downward).

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <utility>

namespace kulisso {

// Where the line between the centres of `a` and `b` leaves `a` and enters `b`; none when
// both centres coincide.
std::optional<std::pair<QPointF, QPointF>> verbinderStrecke(const QRectF& a, const QRectF& b);
// The middle of the named side ("oben", "unten", "links", "rechts"); none for another.
std::optional<QPointF> seitenPunkt(const QRectF& kasten, const QString& seite);
// The outward unit direction at a route end: the named side's, else that of the side of
// the box nearest to `punkt` (ties: left, right, top, bottom).
QPointF _hinaus(const QRectF& kasten, const QPointF& punkt, const QString& seite);
// The route from `von` to `nach`: straight, or with right angles after a stub of 24
// units out of each card. Empty when the centres coincide.
QList<QPointF> verbinderWeg(const QRectF& von, const QRectF& nach, const QString& vonSeite,
                            const QString& nachSeite, bool winkel);
// Where a route's label sits: the middle of its middle segment.
QPointF wegMitte(const QList<QPointF>& weg);

}  // namespace kulisso
