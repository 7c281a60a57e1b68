#pragma once
// Small questions about video cues that the running order and the cue planner ask.

#include "models/scene.h"

namespace kulisso {

// Whether the cue stops its outputs: one of its "vi_aktion" values, trimmed and
// lower-cased, is a stop word ("ausblenden", "stopp", "stop", "aus", "fade out",
// "fadeout", "off").
bool videoCueBeendet(const Cue& cue);

}  // namespace kulisso
