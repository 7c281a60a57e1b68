#pragma once
// How the Audio Mark shows a time marker, the same on the timeline strip's flags, in
// the marker rows and in the marker dialogs: its cue, whether it marks a scene, its
// sign's rank, icon and text, its accent colour and its plain-text label. Pure
// lookups through the state (cues through its cue index); none changes anything.

#include "models/production.h"
#include "views/stil/icons.h"

#include <QColor>
#include <QString>

namespace kulisso {

class AppState;

// The marker's cue: the one `cueId` names, when it names one.
const Cue* _cueVon(AppState& s, const TimeMarker& m);
// Type "scene", or type "cue" without a cue id (absent, not merely empty) and with a
// scene id.
bool _istSzenenMarke(const TimeMarker& m);
// Orders a row's signs: departments 0..5 in their order, another department 50,
// entrances and stand-bys without a cue 60, anything else without a cue 70.
int _schildRang(AppState& s, const TimeMarker& m);
Icon _schildIcon(AppState& s, const TimeMarker& m);
// In the interface language where it has words of its own.
QString _schildText(AppState& s, const TimeMarker& m);
QColor _markerAccent(AppState& s, const TimeMarker& m);
// The same words in both languages; empty without a production.
QString _markerLabel(AppState& s, const TimeMarker& m);

}  // namespace kulisso
