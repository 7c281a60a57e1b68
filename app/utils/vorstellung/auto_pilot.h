#pragma once
// Which time markers the auto-pilot fires when the timeline clock moves on.

#include "models/probe.h"

#include <QList>

#include <cstdint>

namespace kulisso {

// The longest clock step that still fires: a longer one (the computer slept) fires
// nothing.
inline constexpr int64_t kAutoPilotMaxSchrittMs = 10'000;

// The markers of type "cue" with a cue id that the clock passed from `vonMs`
// (excluded) to `bisMs` (included), in the given order; none for a step below 1 ms or
// above `kAutoPilotMaxSchrittMs`.
QList<TimeMarker> autoPilotFaellig(const QList<TimeMarker>& marker, int64_t vonMs, int64_t bisMs);

// Whether a time marker can fire a cue at all.
bool feuertCue(const TimeMarker& m);

}  // namespace kulisso
