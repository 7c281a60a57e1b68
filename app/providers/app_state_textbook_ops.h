#pragma once
// AppStateTextbookOps: prompt-book operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include <QString>

namespace kulisso {

class AppState;
struct Role;

namespace AppStateTextbookOps {

// The prompt-book folder, "kulisso/textbooks" in the support folder, created with its
// parents when missing. Prompt-book PDFs lie there under their bare file names.
QString _textbookDir(const AppState& s);

// Removes every prompt-book mark with the id. The marks that hung on it (for a cue
// mark also those hanging on its cue) are hung together on one new target first, so
// a chain is not torn apart. Saves and notifies; nothing without a production.
void removeTextbookMarker(AppState& s, const QString& markerId);

// Appends a role with the next palette colour; saves and notifies. The new role's
// id, "" without a current production.
QString addRole(AppState& s, const QString& name = {}, bool gruppe = false);

// The first role of the current production with this id; null without a production
// or such a role. Valid until the next change of the roles.
const Role* roleById(const AppState& s, const QString& id);

}  // namespace AppStateTextbookOps
}  // namespace kulisso
