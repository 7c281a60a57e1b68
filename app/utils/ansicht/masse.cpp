#include "utils/ansicht/masse.h"

#include <cmath>

namespace kulisso {

double eingegrenzt(double wert, double unten, double oben) {
    if (oben < 0) oben = 0;
    if (unten < 0) unten = 0;
    if (unten > oben) unten = oben;
    if (std::isnan(wert)) return unten;
    // Plain comparisons, so that bounds that are not numbers let the value through
    // instead of failing.
    if (wert < unten) return unten;
    if (wert > oben) return oben;
    return wert;
}

}  // namespace kulisso
