#pragma once
// Free places for cue marks laid down in one step: five fixed heights per page.

#include "models/production.h"

#include <QList>

#include <utility>

namespace kulisso {

// The height of mark row i (clamped to 0..4): 0.14, 0.32, 0.5, 0.68, 0.86.
double regiebuchZeileY(int i);

// The first free row (page, height) from `ersteSeite` to `letzteSeite`; a row is taken
// by a cue, entrance or exit mark less than 0.09 from it. All taken: the last page's
// bottom row.
std::pair<int64_t, double> naechsterPlatz(int64_t letzteSeite, int64_t ersteSeite, const QList<TextbookMarker>& marken);

// The cues a new cue mark may be linked to: every cue of the production (scenes in
// order, cues in order) that has a cue mark in the prompt book, with its entry text
// ("Q12 · Title", or only the number without a title).
struct VerknuepfbarerCue {
    QString cueId;
    QString text;
};
QList<VerknuepfbarerCue> cuesZumVerknuepfen(const Production& production);

}  // namespace kulisso
