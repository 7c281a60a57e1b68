#pragma once
// Set changes seen from their cues, computed on demand and never stored.

#include "models/production.h"

#include <QStringList>

#include <optional>

namespace kulisso {

struct UmbauCueOrt {
    const Cue* cue = nullptr;
    const Scene* szene = nullptr;
};

// The first cue (scenes in order) whose id is the change's `cueId`; none for an empty
// `cueId` or one that no cue has.
std::optional<UmbauCueOrt> umbauCue(const Production& p, const Umbau& umbau);

// Texts offered for a task: every scenery item on a real bar as "bar · content"
// (blank parts left out, each text once), then every real bar's name that no text so
// far equals or begins with followed by " ·".
QStringList umbauVorschlaege(const Production& p);

}  // namespace kulisso
