#pragma once
// AppStateTextbookOps: prompt-book operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include <QString>

namespace kulisso {

class AppState;

namespace AppStateTextbookOps {

// The prompt-book folder, "kulisso/textbooks" in the support folder, created with its
// parents when missing. Prompt-book PDFs lie there under their bare file names.
QString _textbookDir(const AppState& s);

}  // namespace AppStateTextbookOps
}  // namespace kulisso
