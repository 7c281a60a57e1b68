/*
 * Scales the column linearly with the font size: at `basis` 230, size 18 gives 345 and size 24
 * stops at 414.
 */
#include "utils/ansicht/notiz_spalte.h"

#include <algorithm>

namespace kulisso {

double notizSpalteBreite(double groesse, double basis) {
    const double breite = groesse * basis / 12;
    const double unten = std::min(basis, 1.8 * basis);
    const double oben = std::max(basis, 1.8 * basis);
    return std::min(std::max(breite, unten), oben);
}

}  // namespace kulisso
