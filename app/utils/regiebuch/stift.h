#pragma once
// Pen strokes on prompt-book pages: the stroke being drawn, its simplification when
// the pen is lifted, the eraser's hit test and the drawing of stored strokes. Points
// are fractions of the page (x of its width, y of its height).

#include "models/textbook.h"

#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace kulisso {

// The stroke in progress; tells its listeners of every change so that only the preview
// repaints while drawing.
class StiftEntwurf : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<int64_t> seite;
    std::optional<int> zeiger;
    QList<QPointF> punkte;

    // Starts a stroke with one point.
    void beginne(int64_t seite, int zeiger, QPointF punkt);
    // Adds the point for the drawing pointer when it lies at least 0.001 from the last.
    void weiter(int zeiger, QPointF punkt);
    // The points; the stroke is cleared.
    QList<QPointF> ende();

signals:
    void geaendert();
};

// Distance of p from the segment a-b.
double abstandPunktStrecke(QPointF p, QPointF a, QPointF b);
// (a - o) x (b - o).
double kreuz(QPointF o, QPointF a, QPointF b);
// Distance between the segments a1-a2 and b1-b2 (0 when they cross).
double abstandStrecken(QPointF a1, QPointF a2, QPointF b1, QPointF b2);

// Keeps the shape within 0.0005 page widths and splits straight stretches longer than
// 0.012; `aspect` = page height / width (y counts in page widths).
QList<QPointF> strichVereinfachen(const QList<QPointF>& punkte, double aspect);

// Whether the eraser segment von-bis passes within `toleranz` plus half the stroke
// width of the drawing.
bool strichGetroffen(const TextbookZeichnung& z, QPointF von, QPointF bis, double aspect, double toleranz);

// The flat list x0, y0, x1, y1, ... each to the nearest 0.0001.
QList<double> alsPunkte(const QList<QPointF>& punkte);

// The turning angle at b in radians (0 straight on, pi a full reversal).
double knick(QPointF a, QPointF b, QPointF c);

// The smoothed path of one stroke scaled to the canvas: corners sharper than 55 degrees
// stay, the rest is curved through the midpoints.
QPainterPath stiftPfad(const QList<double>& punkte, QSizeF groesse);

// Draws the strokes onto a canvas of the page's size.
void stiftZeichnen(QPainter& painter, const QList<TextbookZeichnung>& striche, QSizeF groesse);

}  // namespace kulisso
