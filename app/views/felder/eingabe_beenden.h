#pragma once
// Ends the edit under way in a text field as leaving it would, for the quit: a field
// commits what was typed when the focus leaves it (Enter, Tab, a click elsewhere, a page
// or a window going), but a quit by signal ends the event loop with the caret still in
// the field, and a window closed for the quit leaves a field that keeps its edit while
// its window is in the background (a list cell) without a leave. Called before the last
// save, so the typed value is in it.

namespace kulisso {

// Every window's focus widget that is a text input gets the focus-out a move of the
// focus would give it (the one that holds the application's focus loses it for real);
// then the calls that a commit put on the next turn of the event loop run, since the
// loop takes no further turn. User-interface thread only.
void laufendeEingabenBeenden();

}  // namespace kulisso
