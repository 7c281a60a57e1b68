#pragma once
// AppStateChecklistOps: checklist operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

namespace kulisso {

class AppState;
struct Checklist;

namespace AppStateChecklistOps {

// Appends the checklist to the current production's checklists, then the save step and
// a notification; without a current production the checklist is dropped.
void addChecklist(AppState& s, const Checklist& liste);

}  // namespace AppStateChecklistOps
}  // namespace kulisso
