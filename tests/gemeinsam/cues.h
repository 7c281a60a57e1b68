#pragma once
// Cues as the tests build them: only what a card, a row or a list needs to show.

#include "models/scene.h"

#include <QString>

namespace kulisso::test {

inline Cue einCue(const QString& id, const QString& num, const QString& gewerk, const QString& titel = {}) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = gewerk;
    c.title = titel;
    return c;
}

}  // namespace kulisso::test
