#pragma once
// Lookups on the fly bars of a production that several departments share.

#include "models/production.h"

#include <QList>
#include <QString>

namespace kulisso {

// The first bar of `zuege` (wings included) whose trimmed, lower-case name equals the
// trimmed, lower-case `name`; null for a blank name or when none matches.
Zug* zugZumOrt(Production& p, const QString& name);
const Zug* zugZumOrt(const Production& p, const QString& name);

// The bars above the stage (not wings), in their order; the production's own objects.
QList<Zug*> technikZuege(Production& p);
QList<const Zug*> technikZuege(const Production& p);

// The bar whose name occurs in the title as a whole word (case ignored); of several the
// one with the longest name; none when no name occurs.
Zug* zugImTitel(Production& production, const QString& title);

}  // namespace kulisso
