#pragma once
// Ground-plan geometry shared by the editor and the painters: the tools, element
// bounds, the box of a text element, grid snapping, hit tests, the resize arithmetic
// per kind and the point lists of the extra shape tools. All in plan units (y down,
// rotations in radians clockwise about the centre of the bounds).
//
// Pure functions; `textElemBox` keeps a cache of measured texts behind a lock, so every
// function here may run on any thread.

#include "models/grundbuehne.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

class QPainter;
class QTextLayout;

namespace kulisso {

class AppLocalizations;

// The editor's tools in their order.
enum class GBTool {
    pointer, rect, circle, line, poly, text, connector, audience, triangle, star, arrow,
    diamond, pentagon, hexagon, octagon, trapezoid, cross, curve
};
// "GBTool." followed by the tool's name.
QString gbToolText(GBTool t);
// The status bar's hint for a tool; `polyPunkte` counts the corners placed so far.
QString gbToolHinweis(const AppLocalizations& texte, GBTool t, bool snapToGrid, int polyPunkte);
// "Rechteck" / "Rectangle" and so on.
QString stageElemTypeLabel(const AppLocalizations& texte, StageElemType t);

// ---- Bounds ---------------------------------------------------------------------

// The bounds the editor measures, draws handles on and hit-tests with; none when the
// fields the kind needs are absent.
std::optional<QRectF> elemBounds(const StageElem& e);
// The looser bounds of the read-only preview, used only as its centre of rotation.
std::optional<QRectF> vorschauBounds(const StageElem& e);
// The points of `pts` (absent coordinates 0); empty when there are none.
QList<QPointF> elemPunkte(const StageElem& e);

// Sizes taken at paint and layout time: a damaged file's font size or stroke width
// never reaches the text layout or the stroker unbounded. Stored values stay.
double fontSizeBegrenzt(const StageElem& e);
double strokeWidthBegrenzt(double w);

// The box of a text element: the text's vertical offset inside the box, the box
// height and width (line height 1.15, centred, wrapped at the box width).
struct TextBox {
    double offset = 0;
    double hoehe = 0;
    double breite = 0;
};
TextBox textElemBox(const StageElem& e);
// Draws the text of a text element in `farbe` with its top left at (x, y + offset),
// laid out for the painter's device.
void zeichneElemText(QPainter& p, const StageElem& e, const QColor& farbe);

// ---- Snapping and hit tests -----------------------------------------------------

constexpr double kGridStep = 10;
// The value on the nearest multiple of 10 (halves away from zero) when `an`.
double gbSnap(double v, bool an);
QPointF gbSnap(QPointF p, bool an);

// `p` turned by −r about `c`.
QPointF unrotate(QPointF p, QPointF c, double r);
bool pointInPoly(QPointF q, const QList<QPointF>& pts);
double distToLine(QPointF p, QPointF a, QPointF b);
// Whether an existing layer of that id is hidden (a missing layer is not).
bool ebeneVersteckt(const Grundbuehne& plan, const QString& layerId);

// The topmost element under `p`, never the PDF base nor one of a hidden layer.
std::optional<QString> hitTest(const Grundbuehne& plan, QPointF p);
// The handle of `primary` under `p`: "rotate", then "tl", "tr", "bl", "br", "t", "b",
// "l", "r". `skala` is screen pixels per plan unit.
std::optional<QString> hitTestHandle(const StageElem& primary, QPointF p, double zoom, double skala);

// ---- Resizing and shapes --------------------------------------------------------

// Changes `e` by dragging `handle` by `d` (plan units); `shift` asks for proportional
// corners. `resizeBounds` is the running box of a point-list element. No value that is
// not finite is ever stored: such a step leaves the element as it was.
void applyResize(StageElem& e, const QString& handle, QPointF d, bool shift, std::optional<QRectF>& resizeBounds,
                 bool snapToGrid);

// The corners of an extra shape tool in the box (x, y, w, h); empty for other tools.
QList<StagePunkt> shapePts(GBTool tool, double x, double y, double w, double h);
QList<QPointF> alsPunkte(const QList<StagePunkt>& pts);
// A point of `pts`: {"x": x, "y": y}.
StagePunkt stagePunkt(double x, double y);

}  // namespace kulisso
