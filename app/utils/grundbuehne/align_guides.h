#pragma once
// Alignment guides: where a moving rectangle snaps to the edges and centres of other
// rectangles (and of a stage) within a threshold, and the lines that show it.
// Shared by the ground-plan editor and the whiteboard.

#include <QList>
#include <QRectF>

#include <optional>

namespace kulisso {

struct GuideLine {
    bool vertical = false;  // true: at x = pos from y = start to end; false: at y = pos
    double pos = 0;
    double start = 0;
    double end = 0;
    bool operator==(const GuideLine&) const = default;
};

struct SnapGuides {
    double dx = 0;  // correction that aligns horizontally; 0 when nothing aligns
    double dy = 0;
    QList<GuideLine> guides;  // at most two: the vertical one first
};

// `moving` at its tentative place; a distance of exactly `threshold` still aligns. Of
// equal distances the first met wins: the moving left, centre, right (top, centre,
// bottom) in that order against each other rectangle's, then the stage's centre and
// edges.
SnapGuides computeAlignGuides(const QRectF& moving, const QList<QRectF>& others, double threshold,
                              const std::optional<QRectF>& stage = std::nullopt);

}  // namespace kulisso
