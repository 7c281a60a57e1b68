#pragma once
// AppStateFixtureOps: operations of the department lists on the application state
// (a namespace of free functions taking the state first, see app_state.h).

namespace kulisso {

class AppState;
struct Production;

namespace AppStateFixtureOps {

// Brings the entries of the production's department lists that cue tags create (ids
// beginning "tag-") in line with the tag effects of its cues; true when it changed
// anything. Neither saves nor notifies. Until the tag effects arrive it changes
// nothing and answers false.
bool etikettFolgenIn(AppState& s, Production& p);

}  // namespace AppStateFixtureOps
}  // namespace kulisso
