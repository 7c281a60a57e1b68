#pragma once
// Metres along the fly bars and the colours of bars and wings.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// The colours of real bars (16) and of wings (14), in the order new ones take them.
const QList<int64_t>& kZugFarben();
const QList<int64_t>& kGassenFarben();

namespace zugplan {

// A metre value with at most two decimals and a decimal comma, trailing zeros and
// point dropped: 1.5 gives "1,5", 2 gives "2"; "" without a value.
QString meterText(std::optional<double> m);
// A typed metre value ("2,5 m", "2.5M"); none for an empty text, for one that is no
// number, and for anything that is not a finite number ("inf", "1e999").
std::optional<double> meterAus(const QString& text);
// A dragged position snapped to the plan's grid: 0 below 0.15 m, else a multiple of
// 0.05 m (halves away from zero).
double ziehMeter(double m);

}  // namespace zugplan
}  // namespace kulisso
