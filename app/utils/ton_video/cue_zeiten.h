#pragma once
// The running order of cues within a scene as the department plans see it: by their
// earliest place on the media timeline where both have one, else by their place in
// the scene.

#include "models/production.h"

#include <QHash>
#include <QList>

#include <optional>

namespace kulisso {

// Cue id -> the smallest time of the "cue" markers naming it, in milliseconds.
QHash<QString, int64_t> cueZeiten(const Production& p);

// The cues in running order. Two cues with times that differ go by time; any other
// pair keeps its order in the list given. That rule is no strict weak order when cues
// with and without a time alternate, so a standard sort is undefined on it; an
// insertion sort keeps the rule wherever it is consistent.
QList<const Cue*> inZeitReihe(QList<const Cue*> cues, const QHash<QString, int64_t>& zeiten);

}  // namespace kulisso
