/*
 * Works out a set change's length as a running maximum that begins at 0.
 */
#include "utils/technik/umbau_zeit.h"

#include <algorithm>

namespace kulisso {

int64_t umbauNoetig(const Umbau& umbau) {
    int64_t ende = 0;
    for (const UmbauAufgabe& a : umbau.aufgaben) ende = std::max(ende, a.start + a.dauer.value_or(0));
    return ende;
}

}  // namespace kulisso
