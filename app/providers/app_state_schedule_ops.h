#pragma once
// AppStateScheduleOps: schedule operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

namespace kulisso {

class AppState;

namespace AppStateScheduleOps {

// Copies every appointment type of every production into the house profile unless the
// house has one with the same id or the same label (trimmed, ignoring case); the first
// of several same-named types wins. Stores the house without notifying when it added
// any. Returns the number added; productions are not changed.
int termintypenInsHausUebernehmen(AppState& s);

}  // namespace AppStateScheduleOps
}  // namespace kulisso
