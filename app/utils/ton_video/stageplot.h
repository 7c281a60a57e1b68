#pragma once
// The size of a stage drawing and the shares of its fixed strips (wings, downstage
// edge, house), shared by the stage plot and the light department's stage plan.

namespace kulisso {

struct PlotMass {
    double breite = 840;
    double hoehe = 520;
    double massstab = 1;

    // Relative y of the downstage edge.
    double rampeAnteil() const { return (hoehe - 120 * massstab) / hoehe; }
    // Relative y below which the house begins.
    double grabenAnteil() const { return (hoehe - 55 * massstab) / hoehe; }
    // Relative width of each wing strip.
    double seiteAnteil() const { return 56 * massstab / breite; }
};

}  // namespace kulisso
