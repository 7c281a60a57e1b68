/*
 * Tallies findings by kind and stores the first three of a kind as samples, and counts the empty
 * titles of a result.
 */
#include "utils/uebertitel/einlesen_typen.h"

#include <algorithm>

namespace kulisso {

int EinleseErgebnis::leertitel() const {
    return int(std::count_if(titel.begin(), titel.end(), [](const UebertitelTitel& t) { return t.leer(); }));
}

void _FundZaehler::zaehlen(FundArt art, const QString& text, const QString& wert, bool gestrichen) {
    // The count runs on after storing stops. m_zahl has twelve slots, one per FundArt, so a new
    // kind needs another slot.
    if (m_zahl[int(art)]++ < 3) m_funde.append(EinleseFund{art, text, wert, gestrichen});
}

int _FundZaehler::anzahl(FundArt art) const { return m_zahl[int(art)]; }

}  // namespace kulisso
