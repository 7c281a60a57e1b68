#pragma once
// The stage plot as paperwork: the schematic stage seen from above (or the chosen ground
// plan) with a labelled box for every place and every stage box in use, then a table of
// the places and a line with the inputs that have no place. `pdfBuehne`, the stage
// drawing, is shared with the light department's setup plan, which passes its own
// elements.

#include "utils/pdf/pdf_seiten.h"
#include "utils/ton_video/stageplot.h"

#include <QByteArray>
#include <QFuture>
#include <QRectF>

#include <optional>

namespace kulisso {

struct Grundbuehne;
struct Production;

// An element drawn on the stage, already placed in the drawing's points (from its top
// left corner); its height is the block's own when `rahmen` has none.
struct BuehnenElement {
    pdf::BlockPtr block;
    QRectF rahmen;
};

// The drawing W wide and W × hoehe / breite of the mass high: the schematic stage with
// its labels, unless the plan brings a stage of its own; the plan's picture where the
// plan sits; the elements on top, all clipped to the drawing.
pdf::BlockPtr pdfBuehne(const QList<BuehnenElement>& elemente, const Grundbuehne* plan, const QByteArray& png,
                        const PlotMass& mass, double W);

// One box of the stage plot placed on a drawing W × H points: 118 wide, kept 2 points
// inside the edges; a box taller than the drawing stands at the top.
BuehnenElement stageplotKasten(const PlotKasten& kasten, double W, double H);
// The lines of a box: six inputs, "+n" for more, then its outputs ("> ", the socket for a
// stage box, send and kind).
QStringList stageplotKastenZeilen(const PlotKasten& kasten);

// The document's bytes; `png` is the picture of the stage plot's ground plan or empty.
// Runs on any thread.
QByteArray stageplotPdfBytes(const Production& p, const QByteArray& png);
QFuture<QByteArray> stageplotPdf(const Production& p, const QByteArray& png);

}  // namespace kulisso
