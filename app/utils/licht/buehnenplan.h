#pragma once
// Fixtures on the light department's stage plans seen from above. A plan is named by
// the id of its ground plan; the main plan ("" without a ground plan) keeps a fixture's
// place in its own fields, further plans in `planOrte`.

#include "models/production.h"
#include "utils/ton_video/stageplot.h"

#include <QColor>
#include <QPointF>
#include <QStringList>

#include <optional>
#include <utility>

namespace kulisso {

class AppLocalizations;

// The main plan first (also ""), then the further plans in order.
QStringList buehnenplaene(const Production& p);
// The production's first ground plan with that id; none for "" and for a deleted one.
const Grundbuehne* planGrundbuehne(const Production& p, const QString& plan);
// The fixture's place on the plan; none where it has none.
std::optional<PlanOrt> ortAufPlan(const Fixture& f, const Production& p, const QString& plan);
// Sets or, with none, clears the fixture's place on the plan.
void ortSetzen(Fixture& f, const Production& p, const QString& plan, const std::optional<PlanOrt>& ort);
// The same direction within 0 ≤ a < 360.
double winkelNormal(double a);

// A channel for a new fixture: one above the highest numeric channel ("1" without
// one); with `nach`, the first number above it whose text no channel has. Channels
// read as whole numbers with an optional sign, "0x" for hexadecimal.
QString naechsteFixtureNummer(const QList<Fixture>& fixtures, const std::optional<QString>& nach = std::nullopt);

struct PlanOrtNamen {
    QString boden, gasseLinks, rampe, gasseRechts, saal;
};
// The area of the drawing that holds the relative point (x, y).
QString planOrt(const PlotMass& mass, const PlanOrtNamen& namen, double x, double y);

// The direction from one point of a drawing (y growing downwards) to another in 5°
// steps within 0 … 355: 0 upstage, 90 to the right.
int richtungZu(QPointF von, QPointF zu);

// ---------------------------------------------------------------------------
// Symbols of the stage plan

// The twelve symbol keys in the order the picker shows them.
const QStringList& planSymbole();
// Whether the symbol carries the channel inside ("" counts as "kreis").
bool symbolMitNummer(const QString& symbol);
// How far from the centre a beam starts, in units of the 28-unit mark; 15 for "" and
// for unknown keys.
double symbolRand(const QString& symbol);
// The symbol's name in the language of `l`; unknown keys get the circle's.
QString _symbolName(const AppLocalizations& l, const QString& symbol);
// The fixture's plan colour, or `ersatz` when it has none.
QColor _farbeVon(const Fixture& f, const QColor& ersatz);
// Relative luminance of a colour as WCAG 2.0 defines it (0 black … 1 white).
double relativeLuminanz(const QColor& c);
// The text colour on a mark: dark brown on a light colour (luminance above 0.3), else
// white.
QColor _schriftAuf(const QColor& farbe);
// The two lines of a fixture's label: name and type, a name "A · B" split when the
// type is empty; the position when both are empty.
std::pair<QString, QString> _zweiZeilen(const Fixture& f);
// A colour mixed with black by the share `anteil`.
QColor abgedunkelt(const QColor& farbe, double anteil);

}  // namespace kulisso
