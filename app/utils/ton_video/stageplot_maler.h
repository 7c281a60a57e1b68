#pragma once
// The painter of the sound stage plot's schematic stage seen from above: upstage at the
// top, the floor with a dashed centre line, hatched wings at both sides, the thick
// downstage edge and the pit below it. Over a ground plan from a PDF page it lays only
// a plain ground. While something is dragged over the plot it tints and frames the
// whole area.

#include "utils/ton_video/stageplot.h"

#include <QColor>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;

namespace kulisso {

class _PlotMaler {
public:
    QColor boden;     // the stage floor; the whole ground in plain mode
    QColor graben;    // the pit's fill
    QColor linie;     // every line
    QColor schraffur; // the wings' hatching
    std::optional<QColor> ziel;  // the drop highlight while something is dragged
    // The view keeps its drawing size and hands the same object to each new painter:
    // a new object, even an equal one, asks for a repaint.
    std::shared_ptr<const PlotMass> mass;
    bool nurFlaeche = false;  // plain mode: the ground plan shows the stage

    // The colours of the light or the dark theme, the sound colour as highlight.
    static _PlotMaler mitFarben(bool dunkel, std::shared_ptr<const PlotMass> mass, bool hervor, bool nurFlaeche);

    // Paints into (0, 0) to `groesse`, y growing downwards.
    void paint(QPainter& p, const QSizeF& groesse) const;
    bool shouldRepaint(const _PlotMaler& alt) const;
};

}  // namespace kulisso
