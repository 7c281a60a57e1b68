#pragma once
// Keeping a position or size between two bounds.

namespace kulisso {

// `wert` clamped to [unten, oben]. Never fails, whatever the bounds: a negative bound
// is raised to 0 (upper first), a lower bound above the upper one is lowered to it,
// and a value that is not a number gives the lower bound.
double eingegrenzt(double wert, double unten, double oben);

}  // namespace kulisso
