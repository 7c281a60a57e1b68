#pragma once
// A deletion with its way back. The undo notice after a deletion must appear only when
// the deletion changed something (a refused or empty one changes nothing), and its
// button must take back exactly that deletion: not an earlier change that happens to
// be on top of the undo history, and nothing once the production changed again.

#include "views/dialoge/hinweise.h"

#include <functional>
#include <optional>

namespace kulisso {

class AppState;

// Runs `loeschen` on the current production. Nothing when there is no current
// production or the production is unchanged afterwards; otherwise the target for
// `showUndoSnack`: it can take back while the production is still exactly as the
// deletion left it (the same production current, the same content, the deletion the
// newest step of its undo history).
std::optional<UndoZiel> loeschenMitRueckweg(AppState& state, const std::function<void()>& loeschen);

}  // namespace kulisso
