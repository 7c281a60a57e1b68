#pragma once
// Aligning and distributing whiteboard cards: the new top-left corners of boxes, pure.
// Boxes move, they are never resized.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <utility>

namespace kulisso {

enum class Ausrichtung {
    links,
    mitteWaagerecht,
    rechts,
    oben,
    mitteSenkrecht,
    unten,
    verteileWaagerecht,
    verteileSenkrecht,
};

// Boxes by element id, in the order they were collected.
using TafelKaesten = QList<std::pair<QString, QRectF>>;
// New top-left corners of the elements that move (by 0.01 units or more on an axis), in
// the order the rule visits them. Aligning needs two boxes, distributing three; the
// reference is the union of all boxes.
QList<std::pair<QString, QPointF>> neueLagen(const TafelKaesten& kaesten, Ausrichtung ausrichtung);

}  // namespace kulisso
