#pragma once
// Fixtures on the light department's stage plans seen from above. A plan is named by
// the id of its ground plan; the main plan ("" without a ground plan) keeps a fixture's
// place in its own fields, further plans in `planOrte`.

#include "models/production.h"
#include "utils/ton_video/stageplot.h"

#include <optional>

namespace kulisso {

// The main plan first (also ""), then the further plans in order.
QStringList buehnenplaene(const Production& p);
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

}  // namespace kulisso
