#pragma once
// The numbering window: step, own range per scene and the scene start numbers of one
// department. It stores nothing itself; every choice goes to the numbering operations
// of the state, and the window builds again on every notification.

class QDialog;
class QWidget;

namespace kulisso {

class AppState;

// Opens the window for the state's active department (modeless towards the caller:
// returns the dialog at once; it deletes itself when closed).
QDialog* showCueNummern(QWidget* kontext, AppState& state);

}  // namespace kulisso
