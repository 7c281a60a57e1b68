#pragma once
// A text field that is neither a `StandFeld` nor a department list's cell tells the
// state of its typing through this (see providers/geteilt/eingabe_lauf.h): the typing
// begins when the field takes the focus and ends once the focus has gone elsewhere in
// the window and the field has handled the leaving; a window going to the background
// or a popup opening leave it under way. The code that commits what is typed marks
// the commit (`EingabeUebernahme`) where it makes it.

class QWidget;

namespace kulisso {

// Watches `feld` for as long as it lives. User-interface thread only.
void eingabeVerfolgen(QWidget* feld);

}  // namespace kulisso
