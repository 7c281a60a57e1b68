#pragma once
// The rehearsal note typed and not yet added, kept over the end of the program: one
// text per production, beside the settings in the box (no production data, no undo
// step, no notice). The write goes to the store's writer thread and returns at once.
//
// Drafts kept before they belonged to a production (one text for all) are read as the
// draft of the first production that asks for its own while it has none, and then kept
// as that production's.

#include <QString>

namespace kulisso {

class AppState;

// The kept text of the production `produktionId`; empty when there is none, for an
// empty id, or while the box is not open. Takes an old draft of all productions over
// into this production's (see above).
QString notizEntwurf(AppState& s, const QString& produktionId);
// Keeps `text` as the draft of `produktionId` (an empty text forgets it). Does nothing
// for an empty id or while the box is not open.
void notizEntwurfSetzen(AppState& s, const QString& produktionId, const QString& text);

}  // namespace kulisso
