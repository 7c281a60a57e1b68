#pragma once
// The sample titles that run while the production has none of its own, so that outputs
// can be set up before any title is imported.

#include "models/uebertitel_titel.h"

#include <QList>

namespace kulisso {

// Eleven titles, the same list every time.
const QList<UebertitelTitel>& probeTitel();

}  // namespace kulisso
