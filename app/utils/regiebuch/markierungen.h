#pragma once
// Geometry of strikes and highlighter strokes on a page: the hit test of the strike
// tool and the rectangles a highlighter stroke becomes.

#include "models/textbook.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace kulisso {

// Distance of p from the segment a-b.
double distToSegment(QPointF p, QPointF a, QPointF b);

// Whether a page point lies on a strike of that page: within 20 pixels of an end or
// 14 of the line, on a page shown at `groesse` pixels.
bool pointOnExistingStrike(const QList<TextbookStrike>& strikes, int64_t seite, QSizeF groesse, QPointF punkt);

// Whether a strike from a to b is long enough to keep (more than 0.01 of the page).
bool strichLangGenug(QPointF a, QPointF b);

// The highlight rectangles of a highlighter stroke on a page: the stroke thinned to at
// most about 40 points, cut into horizontal runs, one rectangle per run of at least
// 0.005 width. `groesse`: the band's height as a fraction of the page height. The
// rectangles get new ids, the page and the colour.
QList<TextbookHighlight> pinselRechtecke(const QList<QPointF>& punkte, double groesse, int64_t seite, int64_t farbe);

}  // namespace kulisso
