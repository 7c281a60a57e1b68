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

// Whether another entry of `zuege` (bar or wing, not the one with id `id`) has the
// name, compared trimmed and without regard to case.
bool zugNameBelegt(const Production& p, const QString& id, const QString& name);
// Whether fixtures or scenery stand at a place of that name that is not the bar's own
// (names compared trimmed and without regard to case). Renaming the bar onto it would
// pull them onto the bar, also on the way while a longer name is typed ("Boden" on the
// way to "Bodenzug").
bool zugNameOrtBelegt(const Production& p, const Zug& zug, const QString& name);

// The bar `zugZumOrt` finds for a place, none when that is a wing.
const Zug* technikZug(const Production& p, const QString& ort);
// The scenery items on the bar (place agreeing with its name), in list order.
QList<const RigItem*> rigAmZug(const Production& p, const Zug& zug);
QList<RigItem*> rigAmZug(Production& p, const Zug& zug);
// The group of a scenery item: the id of its real bar, else "ort:" and its place
// trimmed and lower-cased.
QString buehnenbildSchluessel(const Production& p, const RigItem& teil);
// Whether `wort` occurs in `text` with no ASCII letter, digit or "_" on either side.
bool kommtAlsWortVor(const QString& text, const QString& wort);

}  // namespace kulisso
