#pragma once
// The order in which the marks of one prompt-book page are called: top to bottom in
// lines, left to right within a line, linked marks together, a heads-up or stand-by
// just before the cue it announces.

#include "models/textbook.h"

#include <QList>

namespace kulisso {

// Scene marks and exits are never called; every other mark is.
bool wirdAngesagt(const TextbookMarker& marke);
// Heads-ups and stand-bys.
bool istVorwarnung(const TextbookMarker& marke);

// The marks in call order. `marken`: the marks of one page in stored order; `gruppen`:
// their link groups (a mark that several groups hold is taken by the first).
QList<TextbookMarker> ansageReihenfolge(const QList<TextbookMarker>& marken,
                                        const QList<QList<TextbookMarker>>& gruppen);

}  // namespace kulisso
