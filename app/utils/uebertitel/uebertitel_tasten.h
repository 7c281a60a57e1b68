#pragma once
// The surtitle actions a key press stands for. The surtitle screen asks with the
// application state's bindings, the enlarged view with the copy it took on opening.
//
// Actions: "go", "zurueck", "leer", "aus", "testbild", "gross", "suche".

#include "models/json_lesen.h"

#include <QString>

#include <optional>

class QKeyEvent;

namespace kulisso {

// The action bound to the key of a key-down event, walking the bindings (action name
// to key token) in their order; without a binding, the right arrow and page down are
// GO and page up is back. A binding always wins over those fixed keys. None when the
// key means nothing to the surtitles.
std::optional<QString> uebertitelAktion(const QKeyEvent& event, const OrdMap<QString>& tasten);

}  // namespace kulisso
