#pragma once
// Quick changes seen in show order.

#include "models/production.h"

#include <cstdint>
#include <optional>

namespace kulisso {

// The one text form of a change time in whole seconds: "45 s" below a minute (a
// negative number too), else minutes and two-digit seconds, "1:05", "60:00".
QString umzugZeit(int64_t sekunden);
// Reads what `umzugZeit` writes, and what people type: "90", "1:30", "1:5", "01:30"
// (seconds below 60), surrounded by blanks or not. Anything else, and a number that
// does not fit 64 bits, is none. Only the ASCII digits count.
std::optional<int64_t> zeitAusText(const QString& text);

struct UmzugCueOrt {
    const Cue* cue = nullptr;
    const Scene* szene = nullptr;
};

// The change's cue: the first cue, scenes in show order, whose id is its `cueId`;
// none for an empty `cueId` or one that no cue has.
std::optional<UmzugCueOrt> umzugCue(const Production& p, const Umzug& u);
// The scene of the change's cue when it has one, else its `vorSzene`.
QString umzugSzene(const Production& p, const Umzug& u);
// Tied to a cue inside its scene rather than before the scene.
inline bool umzugInSzene(const Umzug& u) { return !u.cueId.isEmpty(); }

// One quick change in show order: its scene's index (-1 when no scene of the
// production has it) and its cue.
struct UmzugInFolge {
    const Umzug* umzug = nullptr;
    std::optional<UmzugCueOrt> cue;
    int szeneIndex = -1;
};
// Every quick change once, in show order: by scene (changes without a scene last),
// before the scene ahead of those at cues in cue order (a cue that no longer exists
// after the scene's other cues), then in stored order.
QList<UmzugInFolge> umzuegeInShowFolge(const Production& p);

}  // namespace kulisso
