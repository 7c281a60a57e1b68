#pragma once
// The rehearsal note typed and not yet added, kept over the end of the program: one
// text for the note field, beside the settings in the box (no production data, no undo
// step, no notice). The write goes to the store's writer thread and returns at once.

#include <QString>

namespace kulisso {

class AppState;

// The kept text; empty when there is none or the box is not open.
QString notizEntwurf(const AppState& s);
// Keeps `text` (an empty text forgets the draft). Does nothing while the box is not open.
void notizEntwurfSetzen(AppState& s, const QString& text);

}  // namespace kulisso
