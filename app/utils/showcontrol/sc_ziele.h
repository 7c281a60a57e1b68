#pragma once
// The stored target map of show control (box key "scTargets"): one JSON object from
// routing key to target, in the order the targets were made.

#include "models/ausserhalb.h"
#include "models/json_lesen.h"

#include <QString>
#include <QStringList>

namespace kulisso {

// Reads the stored text. A text that is not a JSON object is ignored whole. An entry
// that cannot be read is skipped and named in `uebersprungen` (key and error), and
// every other entry is kept, so the next save does not lose the targets after a bad
// one. Then each department without a target gets its default target.
OrdMap<ScTarget> scTargetsLesen(const QString& text, QStringList* uebersprungen = nullptr);

// The whole map as compact JSON text, in its order.
QString scTargetsText(const OrdMap<ScTarget>& ziele);

}  // namespace kulisso
