#pragma once
// The painters of a prompt-book page: stored pen strokes, the stroke in progress,
// leader lines, strike lines, the highlighter stroke and the eraser icon. Each draws
// with a QPainter onto a canvas of the given size (a widget, a QImage or a PDF page
// alike) and says whether it must be drawn again when it replaces an older painter.

#include "models/textbook.h"
#include "utils/regiebuch/stift.h"

#include <QColor>
#include <QPen>
#include <QPolygonF>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace kulisso {

// The stored strokes of one page.
struct StiftMaler {
    QList<TextbookZeichnung> striche;
    void male(QPainter& p, QSizeF groesse) const;
    bool mussNeu(const StiftMaler& alt) const;
};

// The stroke in progress, drawn as it will look once stored.
struct StiftVorschauMaler {
    const StiftEntwurf* entwurf = nullptr;
    int64_t seite = 0;
    int64_t farbe = kZeichnungFarbe;
    double staerke = 0.0035;
    void male(QPainter& p, QSizeF groesse) const;
    bool mussNeu(const StiftVorschauMaler& alt) const;
};

// The leader line from a plate to its mark; a gradient over the block's colours when
// it has two or more.
struct LeaderPainter {
    QPointF start, ende;
    QColor farbe;
    std::optional<QList<QColor>> farben;
    double breite = 1.5;
    bool geknickt = false;
    void male(QPainter& p, QSizeF groesse) const;
    bool mussNeu(const LeaderPainter& alt) const;
    // The line's points and pen, for callers that keep them between paints.
    QPolygonF punkte() const;
    QPen stift() const;
};

// One strike line; ends as fractions of the page, width in canvas units.
struct StrikeLinePainter {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double breite = 4;
    double seitenBreite = 0, seitenHoehe = 0;
    QColor farbe;
    void male(QPainter& p, QSizeF groesse) const;
    bool mussNeu(const StrikeLinePainter& alt) const;
};

// The highlighter stroke being drawn; width as a fraction of the page height.
struct BrushStrokePainter {
    QList<QPointF> punkte;
    QColor farbe;
    double groesse = 0.025;
    double seitenBreite = 0, seitenHoehe = 0;
    void male(QPainter& p, QSizeF canvas) const;
    bool mussNeu(const BrushStrokePainter&) const { return true; }
};

// The eraser icon of the toolbar (16 x 16).
struct RadiererBild {
    QColor farbe;
    void male(QPainter& p, QSizeF groesse) const;
    bool mussNeu(const RadiererBild& alt) const { return alt.farbe != farbe; }
};

// The red of a strike being dragged.
inline constexpr uint32_t kStrichVorschauFarbe = 0xCCE53935;

}  // namespace kulisso
