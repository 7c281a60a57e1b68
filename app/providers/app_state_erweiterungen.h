#pragma once
// The operations of AppState's extensions that AppState itself calls: at start, at
// every save and at quit. They are declared here, beneath AppState and beneath the
// extensions, so that AppState's own files include none of the extensions' headers and
// every extension includes app_state.h one way only. Each is implemented with the rest
// of its extension (app_state_papierkorb.cpp, app_state_fixture_ops.cpp,
// app_state_schedule_ops.cpp, app_state_textbook_ops.cpp), whose header includes this
// one, so that a caller of the extension sees its whole namespace.

#include <QSet>
#include <QString>

namespace kulisso {

class AppState;
struct Production;

namespace AppStatePapierkorb {

// Reads "prodOrdnerBasis", "prodOrdnerAn" and "prodOrdnerVon" at start.
void _ordnerLaden(AppState& s);
// Chooses the default root when none was chosen and arms the first write of every
// folder, 4 s after start.
void _ordnerEinrichten(AppState& s);
// Marks a production's folder for writing and re-arms the one debounce timer.
void _ordnerVormerken(AppState& s, const QString& produktionId, int warteMs = 2500);
// Reads the stored trash at start.
void _papierkorbLaden(AppState& s);

}  // namespace AppStatePapierkorb

namespace AppStateFixtureOps {

// Brings the tag-made entries of the production's department lists in line with the
// tag effects of its cues; true when it changed anything. Neither saves nor notifies.
// With `nur`, only the entries of those cues (and those cues' tag values) are looked
// at: enough when the lists were in line before and only those cues changed since.
bool etikettFolgenIn(AppState& s, Production& p, const QSet<QString>* nur = nullptr);
// `etikettFolgenIn` over every cue of `kopie`, which reads nothing but the production
// (a snapshot a worker may own).
bool etikettFolgenInKopie(Production& kopie);

}  // namespace AppStateFixtureOps

namespace AppStateScheduleOps {

// Copies every appointment type of every production into the house profile unless the
// house has one with the same id or the same label (trimmed, ignoring case); the first
// of several same-named types wins. Stores the house without notifying when it added
// any. Returns the number added; productions are not changed.
int termintypenInsHausUebernehmen(AppState& s);

}  // namespace AppStateScheduleOps

namespace AppStateTextbookOps {

// At quit: deletes the replaced or removed copies of this run that no production and
// no trash entry names any more. Returns how many were deleted.
int abgeloesteTextbuecherLoeschen(AppState& s);

}  // namespace AppStateTextbookOps

}  // namespace kulisso
