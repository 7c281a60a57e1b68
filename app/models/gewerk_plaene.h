#pragma once
// The production's JSON keys of each department's own plans, by department code: what
// a show file filtered to some departments keeps, and what copying plans takes over.

#include "models/json_lesen.h"

#include <QStringList>

namespace kulisso {

const OrdMap<QStringList>& gewerkPlanSchluessel();

}  // namespace kulisso
