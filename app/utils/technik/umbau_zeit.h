#pragma once
// Times of a set change, worked out from its tasks and never stored.

#include "models/licht_technik.h"

#include <cstdint>

namespace kulisso {

// The whole seconds a set change needs: the latest end (start + duration, a missing
// duration counting 0) of its tasks; never below 0, and 0 without tasks.
int64_t umbauNoetig(const Umbau& umbau);

}  // namespace kulisso
