#pragma once
// Small questions about video cues that the running order and the cue planner ask.

#include "models/scene.h"

#include <QSet>

namespace kulisso {

// Whether the cue stops its outputs: one of its "vi_aktion" values, trimmed and
// lower-cased, is a stop word ("ausblenden", "stopp", "stop", "aus", "fade out",
// "fadeout", "off").
bool videoCueBeendet(const Cue& cue);

// A free number for a cue placed right after the cue numbered `nummer`: the first of
// N.5 … N.9 (N5 … N9 when N has a point), then Na … Nz, not among `vergeben`; "" when
// the number is blank or all are taken.
QString videoNummerNach(const QString& nummer, const QSet<QString>& vergeben);

}  // namespace kulisso
