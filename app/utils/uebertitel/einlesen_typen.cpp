#include "utils/uebertitel/einlesen_typen.h"

#include <algorithm>

namespace kulisso {

int EinleseErgebnis::leertitel() const {
    return int(std::count_if(titel.begin(), titel.end(), [](const UebertitelTitel& t) { return t.leer(); }));
}

}  // namespace kulisso
