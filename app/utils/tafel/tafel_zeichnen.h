#pragma once
// The drawing of the whiteboard that is not a laid-out view: the smooth path of freehand
// strokes, arrow heads and dashes, the body of shape and drawing cards, theatre shapes,
// the dot grid, guides, the selection frame, the drawing in progress and connectors.
//
// Card bodies paint in the card's own space (board units); the canvas layers paint in
// screen points and convert board points themselves: screen = board × zoom + versatz.

#include "models/tafel.h"
#include "utils/grundbuehne/align_guides.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QPen;

namespace kulisso {

// A path through the points: quadratic curves through the midpoints, straight at the ends.
QPainterPath weicherPfad(const QList<QPointF>& punkte);
// An open arrow head of two strokes at `spitze` for a line coming from `von`; its size
// follows the pen's width.
void pfeilspitze(QPainter& p, const QPointF& von, const QPointF& spitze, const QPen& stift);
// The segment as dashes of 9 and gaps of 6, starting anew with a full dash.
void gestrichelt(QPainter& p, const QPointF& a, const QPointF& b, const QPen& stift);

// The body of a shape or drawing card ("rechteck", "ellipse", "linie", "pfeil", "mass",
// anything else freehand) in a card of `groesse`.
void formZeichnen(QPainter& p, const QSizeF& groesse, const QString& art, QColor farbe, double staerke,
                  const QList<QList<double>>& striche);
// A theatre-library shape in `bereich`, kept at `verhaeltnis` when given; a key the
// library does not know is drawn as a filled and outlined rectangle.
void theaterFormZeichnen(QPainter& p, const QRectF& bereich, const QString& form, QColor farbe, double staerke,
                         std::optional<double> verhaeltnis);

// Spacing of the dot grid in screen points: 32 units, doubled until at least 14 points.
double rasterAbstand(double zoom);
void rasterZeichnen(QPainter& p, const QSizeF& groesse, const QPointF& versatz, double zoom, QColor farbe);
void hilfslinienZeichnen(QPainter& p, const QList<GuideLine>& linien, const QPointF& versatz, double zoom,
                         QColor farbe);
void rahmenZeichnen(QPainter& p, const QPointF& start, const QPointF& ende, const QPointF& versatz, double zoom,
                    QColor farbe);
// The stroke or shape being drawn; `art` is the shape's kind, empty for no shape.
void entwurfZeichnen(QPainter& p, const QList<QPointF>& strich, std::optional<QPointF> start,
                     std::optional<QPointF> ende, const QString& art, const QPointF& versatz, double zoom,
                     QColor farbe, double staerke);

// The box of an element in board units.
QRectF tafelKasten(const TafelElement& e);
// The route of a connector between its two cards, looked up in `nachId`; empty when a
// card is missing or both centres coincide.
QList<QPointF> verbinderRoute(const TafelElement& v, const QHash<QString, const TafelElement*>& nachId);
// One stored connector: its halo while selected, the line (dashed or solid) and heads.
void verbinderZeichnen(QPainter& p, const TafelElement& v, const QHash<QString, const TafelElement*>& nachId,
                       bool gewaehlt, const QPointF& versatz, double zoom, QColor tafelFarbe);
// The connection being dragged out of `von` to the board point `punkt`.
void verbindungsEntwurfZeichnen(QPainter& p, const QRectF& von, const QPointF& punkt, const QPointF& versatz,
                                double zoom, QColor tafelFarbe);

}  // namespace kulisso
