/*
 * Widens the plan in place; an immediate second call changes nothing, as 24.0 no longer matches.
 */
#include "utils/technik/zugplan_vorgabe.h"

#include "models/production.h"

namespace kulisso {

void zugplanAlteVorgabeAnheben(Production& p) {
    if (p.zugplanBreite == 16.0) p.zugplanBreite = 24.0;
}

}  // namespace kulisso
