#pragma once
// The sound department's stage plot seen from above: the size of a stage drawing and
// the shares of its fixed strips (wings, downstage edge, house), shared with the light
// department's stage plan, and the boxes the plot shows (one per place where somebody
// plays, one per stage box in use) with their positions.

#include <QList>
#include <QString>

namespace kulisso {

struct Grundbuehne;
struct Production;
struct TonAusgang;
struct TonEingang;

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
    // The drawing zoomed: all three numbers times the factor, the shares unchanged.
    PlotMass mal(double faktor) const { return {breite * faktor, hoehe * faktor, massstab * faktor}; }
};

// 520 × 860 under an upright ground plan, else (and without one) 840 × 520; scale 1.
PlotMass plotMass(const Grundbuehne* grundbuehne);
// The ground plan chosen under the stage plot, or none.
const Grundbuehne* stageplotGrundbuehne(const Production& p);

struct PlotKasten {
    QString name;
    QString art;  // "platz" or "stagebox"
    QList<const TonEingang*> eingaenge;
    QList<const TonAusgang*> ausgaenge;
    double x = 0.5;  // centre, 0..1 of the drawing
    double y = 0.5;
    bool gesetzt = false;  // the position was saved, not the default
};

struct Stageplot {
    QList<PlotKasten> kaesten;  // places first, then stage boxes
    QList<const TonEingang*> ohnePlatz;
};
// The boxes of the plot; they point into the production.
Stageplot stageplotKaesten(const Production& p);

// Channel and source, trimmed, joined by a blank; empty parts left out.
QString eingangKurz(const TonEingang& e);
// Send and kind, trimmed, joined by a blank; empty parts left out.
QString ausgangKurz(const TonAusgang& a);

}  // namespace kulisso
