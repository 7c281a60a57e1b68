#pragma once
// Stacking labels and margin notes in a column so that none overlaps another: each
// wants to stand centred at `mitte`, and is pushed down and then back up as little as
// needed to keep the gaps and stay inside 0 … `grenze`.

#include <QList>

#include <optional>

namespace kulisso {

struct StapelItem {
    double mitte = 0.0;  // wished vertical centre
    double hoehe = 0.0;
};

// One top per item, in input order. Items are placed in the order of `reihenfolge`
// (one key per item) when given, else of their `mitte`; equal keys keep input order.
// When everything fits nothing overlaps and every gap is at least `abstand`; when it
// does not, the top items end at 0 and overlap.
QList<double> stapelOhneUeberlappen(const QList<StapelItem>& items, double grenze, double abstand = 6.0,
                                    const std::optional<QList<double>>& reihenfolge = std::nullopt);

}  // namespace kulisso
