#pragma once
// The painters of a ground plan. Each paints into any QPainter (a widget, a QImage, a
// QPdfWriter) from its inputs alone and keeps nothing between paints: the owner makes a
// new painter whenever what it shows changes. Inputs are held by reference and must
// outlive the painter (a painter lives for one paint).
//
// Element drawing exists in two variants: the editor's (theatre shapes, rounded
// rectangles, arrowheads, picture placeholders with a symbol) and the preview's
// (plain shapes, used for cards, pictures and PDFs). Sizes taken from a file are bounded
// at paint time and dashed lines are dashed only where they can be seen, so a damaged
// plan never holds up a paint.

#include "models/grundbuehne.h"
#include "utils/grundbuehne/align_guides.h"
#include "utils/grundbuehne/gb_geometrie.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace kulisso {

using GbBilder = QHash<QString, QImage>;

// The colour with its alpha replaced by the opacity (0..1; not finite: opaque).
QColor mitDeckkraft(int64_t argb, double opacity);
QBrush elemFuellung(const StageElem& e);
QPen elemStift(const StageElem& e);

// One element by kind, in plan units; `editor` chooses the variant.
void drawShape(QPainter& p, const StageElem& e, const QBrush& fill, const QPen& stroke, const GbBilder& images,
               bool editor);
// The filled arrowhead of a connector ending at `to`: legs 10 long at ±0.5 radians.
void drawArrowHead(QPainter& p, QPointF from, QPointF to, const QColor& farbe);
// A dashed line; dashes are laid only along the part inside the painter's visible
// area, and a run of more dashes than can be told apart is drawn solid.
void drawDashedLine(QPainter& p, QPointF from, QPointF to, const QPen& pen, double dash, double gap);

// ---- The read-only preview -------------------------------------------------------

class GBPreviewPainter {
public:
    GBPreviewPainter(const Grundbuehne& plan, const GbBilder& images, bool hell = false)
        : plan_(plan), images_(images), hell_(hell) {}
    void paint(QPainter& p, QSizeF size) const;
    void _drawElem(QPainter& p, const StageElem& e) const;

private:
    const Grundbuehne& plan_;
    const GbBilder& images_;
    bool hell_;
};

// ---- The editor canvas ------------------------------------------------------------

struct GBEditorBild {
    std::optional<QString> selectedId;
    QSet<QString> activeIds;
    GBTool tool = GBTool::pointer;
    bool drawing = false;
    std::optional<QPointF> drawStart, drawCurrent;
    QList<QPointF> polyPoints;
    QColor currentFill = QColor::fromRgba(0xFFB5D4F4);
    QColor currentStroke = QColor::fromRgba(0xFF185FA5);
    bool currentNoFill = false;
    double zoom = 1;
    QPointF pan;
    bool snapToGrid = true;
    QList<GuideLine> guides;
    bool isResizing = false;
    // A paint over a kept picture of what lies under a moving element: the picture
    // holds the background and the elements before `ersterElem`, so those are left out,
    // and so are the elements whose drawing misses `nurIn` (plan units: the region that
    // changed, to which the paint is clipped). With `bisElem` at 0 or more only the
    // picture itself is painted: the background and the elements before `bisElem`,
    // nothing over them.
    int ersterElem = 0;
    int bisElem = -1;
    std::optional<QRectF> nurIn;
};

// Whether what the editor draws of the element (its shape, stroke, selection handles
// and rotation knob at a scale of `proEinheit` pixels per plan unit) may reach into `r`.
bool gbElemTrifft(const StageElem& e, const QRectF& r, double proEinheit);

class GBEditorPainter {
public:
    GBEditorPainter(const Grundbuehne& plan, const GbBilder& images, const GBEditorBild& bild)
        : plan_(plan), images_(images), b_(bild) {}
    void paint(QPainter& p, QSizeF size);
    // Plan units to screen pixels, horizontally and vertically; 1 until the first paint.
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // The text of the size badge, or none when there is no badge.
    std::optional<QString> badgeText() const;

private:
    void _drawSelectionHandles(QPainter& p, const StageElem& e) const;
    void _drawGroupHighlight(QPainter& p, const StageElem& e) const;
    void _drawPreview(QPainter& p) const;
    void _drawPolyPreview(QPainter& p) const;
    void _drawDimensionLabel(QPainter& p, const QRectF& r) const;
    std::optional<QRectF> badgeRechteck() const;

    const Grundbuehne& plan_;
    const GbBilder& images_;
    const GBEditorBild& b_;
    double scaleX_ = 1;
    double scaleY_ = 1;
};

// ---- Small painters ------------------------------------------------------------------

// The dashed frame around the inline text field: dashes 5 long every 8 along the top,
// right, bottom and left edges, 1 wide, the colour at 90 % opacity.
class DashedBoxPainter {
public:
    explicit DashedBoxPainter(QColor farbe = QColor::fromRgba(0xFF185FA5)) : farbe_(farbe) {}
    void paint(QPainter& p, QSizeF size) const;
    bool shouldRepaint(const DashedBoxPainter& old) const { return old.farbe_ != farbe_; }

private:
    QColor farbe_;
};

// The small stage picture of a cue card: background, grid, the plan simplified (no
// theatre shapes, arrowheads or placeholders), the stage outline and the front line.
class MiniStagePainter {
public:
    MiniStagePainter(const Grundbuehne* plan, const GbBilder& images) : plan_(plan), images_(images) {}
    void paint(QPainter& p, QSizeF size) const;
    void _drawGrundbuhne(QPainter& p, QSizeF size, const Grundbuehne& plan) const;
    bool shouldRepaint(const MiniStagePainter&) const { return true; }

private:
    const Grundbuehne* plan_;
    const GbBilder& images_;
};

// The cross inside a focus-point dot.
class CrossPainter {
public:
    explicit CrossPainter(QColor farbe) : farbe_(farbe) {}
    void paint(QPainter& p, QSizeF size) const;
    bool shouldRepaint(const CrossPainter& old) const { return old.farbe_ != farbe_; }

private:
    QColor farbe_;
};

}  // namespace kulisso
