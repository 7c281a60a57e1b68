#pragma once
// Lookups of scenes and cues by id inside one production, for the state's operations.
// Pointers into the production, valid until it changes shape (a scene or cue added,
// removed or moved).

#include "models/production.h"

namespace kulisso {

inline Scene* szeneMitId(Production* p, const QString& id) {
    if (!p) return nullptr;
    for (Scene& s : p->scenes)
        if (s.id == id) return &s;
    return nullptr;
}

inline Cue* cueMitId(Scene* s, const QString& id) {
    if (!s) return nullptr;
    for (Cue& c : s->cues)
        if (c.id == id) return &c;
    return nullptr;
}

// The cue `cueId` of the scene `sceneId`; null where either is missing.
inline Cue* cueIn(Production* p, const QString& sceneId, const QString& cueId) {
    return cueMitId(szeneMitId(p, sceneId), cueId);
}

}  // namespace kulisso
