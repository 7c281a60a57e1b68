#pragma once
// The painters of the light stage plan seen from above: one fixture symbol, the beams of
// all fixtures with a direction, and the dark stage under them. Each paints into any
// QPainter device in drawing units; the screen scales the painter for zoom.
//
// Glows are blurred once per shape, colour, highlight and size and kept as images (a
// blur per frame is too slow while a fixture is dragged); the cache is shared by all
// threads and holds at most a few hundred images.

#include "utils/ton_video/stageplot.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;
class QPainterPath;

namespace kulisso {

class _SymbolMaler {
public:
    QString symbol;         // "" counts as "kreis"
    QColor farbe;           // the mark colour
    bool hervor = false;    // selected, or the ghost of a copy being dragged
    double winkel = 0;      // turns "leiste", "stripe" and "nebel"
    bool kompakt = false;   // in a small box of a list or picker
    bool ohnePlanFarbe = false;  // the fixture has no plan colour (a hazer is grey then)

    // Paints the symbol centred in the box (0, 0, groesse).
    void paint(QPainter& p, const QSizeF& groesse) const;
    bool shouldRepaint(const _SymbolMaler& alt) const;
};

struct Strahl {
    QColor farbe;
    double laenge = 40;  // the nominal length in drawing units
    QPointF ort;         // the fixture's centre
    double rand = 15;    // where the beam starts (`symbolRand`)
    double winkel = 0;   // degrees, 0 upstage, clockwise
};

class _RichtungMaler {
public:
    QList<Strahl> strahlen;

    void paint(QPainter& p, const QSizeF& groesse) const;
    bool shouldRepaint(const _RichtungMaler&) const { return true; }
};

class _NachtBuehneMaler {
public:
    PlotMass mass;
    std::optional<QColor> hervor;  // while a fixture is dragged over the stage
    bool ausPdf = false;           // the ground plan is a PDF page, drawn on top

    // Paints the stage kept as an image (made on first use for each size, highlight,
    // kind and device scale).
    void paint(QPainter& p, const QSizeF& groesse) const;
    bool shouldRepaint(const _NachtBuehneMaler& alt) const;
    // The same painted directly.
    void malenOhneAblage(QPainter& p, const QSizeF& groesse) const;
};

struct Fixture;

// One fixture as its plan mark in the box (0, 0, groesse × groesse): the numbered disc
// with its shadow, or the symbol with the channel inside where it has room. `farbe` is
// `_farbeVon(fixture, department colour)`.
struct LichtMarkeAngaben {
    QColor farbe;
    double groesse = 28;
    bool hervor = false;
    std::optional<double> winkel;
    std::optional<QString> symbol;  // shown instead of the fixture's own
    bool kompakt = false;
};
void lichtMarkeMalen(QPainter& p, const Fixture& f, const LichtMarkeAngaben& a);

// A filled shape blurred with a normal blur of `sigma`, drawn at `ort` (the shape's
// local origin); cached under the shape's key, colour, sigma and scale of `p`.
void glowMalen(QPainter& p, const QString& schluessel, const QPainterPath& form, const QColor& farbe,
               double sigma, QPointF ort);
// How many blurred glows the cache has made so far (for tests and benchmarks).
int glowBilderGemacht();

}  // namespace kulisso
