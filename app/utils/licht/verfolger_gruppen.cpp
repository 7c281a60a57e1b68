/*
 * Groups follow-spot entries by a normalised name and derives each spot's colour from the position
 * of its group. Nothing is kept between calls: the colour lookup builds the groups again, so a
 * colour can move to another spot when a new name sorts in before it.
 */
#include "utils/licht/verfolger_gruppen.h"

#include "utils/cues/reihenfolge.h"

#include <algorithm>

namespace kulisso {

QString verfolgerSchluessel(const QString& name) {
    const QString s = name.trimmed().toUpper();
    return s.isEmpty() ? QStringLiteral("?") : s;
}

QList<VerfolgerGruppe> verfolgerGruppen(const QList<VerfolgerEinsatz>& einsaetze) {
    QList<VerfolgerGruppe> gruppen;  // in order of first appearance until sorted
    for (const VerfolgerEinsatz& e : einsaetze) {
        const QString s = verfolgerSchluessel(e.verfolger);
        auto g = std::find_if(gruppen.begin(), gruppen.end(), [&](const VerfolgerGruppe& x) { return x.schluessel == s; });
        if (g == gruppen.end()) {
            gruppen << VerfolgerGruppe{{}, s == u"?" ? s : e.verfolger.trimmed(), s};
            // The iterator is fetched anew because appending may reallocate the list and leave the
            // old one dangling.
            g = gruppen.end() - 1;
        }
        g->einsaetze << &e;
    }
    std::stable_sort(gruppen.begin(), gruppen.end(), [](const VerfolgerGruppe& a, const VerfolgerGruppe& b) {
        return vergleicheNatuerlich(a.schluessel, b.schluessel) < 0;
    });
    return gruppen;
}

const QList<uint32_t>& kVerfolgerFarben() {
    static const QList<uint32_t> farben{0xFFFFB300, 0xFF42A5F5, 0xFFEC407A, 0xFF66BB6A,
                                        0xFFAB47BC, 0xFFFF7043, 0xFF26C6DA, 0xFF8D6E63};
    return farben;
}

uint32_t verfolgerFarbe(const QList<VerfolgerEinsatz>& einsaetze, const QString& verfolger) {
    const QString s = verfolgerSchluessel(verfolger);
    const QList<VerfolgerGruppe> gruppen = verfolgerGruppen(einsaetze);
    // Positions wrap round the palette: the ninth group, i = 8, gets 8 % 8 = 0 and shares the
    // first group's colour.
    for (int i = 0; i < gruppen.size(); ++i)
        if (gruppen[i].schluessel == s) return kVerfolgerFarben()[i % kVerfolgerFarben().size()];
    return 0xFF9E9E9E;
}

}  // namespace kulisso
