#pragma once
// Measurements of ground-plan elements and where a plan goes inside another drawing.
//
// Pure computations in plan units (or the caller's units for the placement functions:
// PDF points or logical pixels, x to the right and y downward).

#include "models/grundbuehne.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace kulisso {

// Two sizes of an element in plan units, or one length (`laenge`, held in `a`).
struct ElemMasse {
    double a = 0;
    double b = 0;
    bool laenge = false;
};

// rect, text, image, triangle, star: (w, h); circle: the diameters; line, arrow, arc:
// the distance between the two end points; poly: the extent of its points. None when
// the element has no size.
std::optional<ElemMasse> elemMasse(const StageElem& e);
// "5,00 × 2,50 m", "3,20 m" for a length ("5.00 × 2.50 m" in English, by the
// process-wide language); none without a scale or a size.
std::optional<QString> elemMassText(const StageElem& e, double meterProPunkt);

namespace gb {
// Metres with exactly two decimals in the process-wide language: "12,50 m", "12.50 m".
// Not the light department's short form ("12,5"), hence the namespace.
QString meterText(double metres);
}  // namespace gb

// The size grown on one side so that width / height equals `ratio`.
QSizeF mitSeitenverhaeltnis(QSizeF size, double ratio);

// The box reserved for a ground plan inside a plan area `w` wide whose usable height,
// from its top, is `y`: 0.6 (upright) or 5:3 (lying) and as large as fits, centred
// across, its bottom on the baseline.
QRectF grundbuehnePlatz(const Grundbuehne& plan, double w, double y);
// The largest rectangle of the plan's own page ratio centred in a box of `size`,
// relative to the box's top left corner.
QRectF gbZeichenflaeche(const Grundbuehne& plan, QSizeF size);
// The plan's drawing area inside a plan area: the two above combined.
QRectF grundbuehneImPlan(const Grundbuehne& plan, double w, double y);
// Whether the plan carries a stage drawing of its own: an explicit page ratio (a PDF
// page laid under it) or a picture covering at least a third of the page.
bool grundbuehneAusPdf(const Grundbuehne& plan);

// The rectangle of the plan in which the stage is drawn, in plan units.
QRectF stageFrame(const Grundbuehne& plan);

}  // namespace kulisso
