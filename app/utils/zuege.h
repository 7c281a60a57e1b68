#pragma once
// Fly bars as the cue tags see them.

#include "models/production.h"

#include <QList>

namespace kulisso {

// The production's bars that are not wings, in list order (the production's objects).
QList<Zug*> technikZuege(Production& production);
// The bar whose name occurs in the title as a whole word (case ignored); of several the
// one with the longest name; none when no name occurs.
Zug* zugImTitel(Production& production, const QString& title);

}  // namespace kulisso
