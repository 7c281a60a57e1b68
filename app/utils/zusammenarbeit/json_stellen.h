#pragma once
// Places in a production's JSON and the values two versions of it differ in, as the
// merge addresses them: a record of an id list by its id (so a list put in another
// order moves no place), a list without ids by position, a map by key.
//
// What a merge changed under a field being typed in is found here, and what the
// field's commit then writes is read at the same places (see AppState's typed-field
// comparison).
//
// Pure: no state, no file.

#include "models/json_lesen.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kulisso {

struct JsonSchritt {
    enum class Art { schluessel, id, stelle };
    Art art = Art::schluessel;
    std::string wert;      // the key, or the record's id
    std::size_t stelle = 0;  // the position in a list without ids
    bool operator==(const JsonSchritt&) const = default;
};
using JsonStelle = std::vector<JsonSchritt>;

// One place where two versions differ: the value before and after (none: the place is
// not there, a key or record missing).
struct JsonUnterschied {
    JsonStelle stelle;
    std::optional<Json> vorher;
    std::optional<Json> nachher;
};

// Every place at which `vorher` and `nachher` differ, as far down as both are maps or
// lists of the same kind: a list whose entries are all records with distinct ids is
// walked by id, any other list by position. A record or key on one side only is one
// place. The keys every computer writes for itself (the change stamp, the shared mark,
// the session block, its own PDF name) are left out at the top, and a record's own
// stamp of its last edit ("updatedAtMs") wherever it stands.
std::vector<JsonUnterschied> jsonUnterschiede(const Json& vorher, const Json& nachher);

// The value at the place, or null when the place is not there.
const Json* jsonBei(const Json& j, const JsonStelle& stelle);
// Sets the value at the place (none removes it); false when a map, record or position
// on the way is not there.
bool jsonSetzen(Json& j, const JsonStelle& stelle, const std::optional<Json>& wert);

// The record and field a place names, as a merge conflict names them ("cues" with the
// scene as `eltern`, "checklists.items" with the checklist, a list key with the record's
// id, a map key as `id`, nested fields joined by "."). Fills `liste`, `eltern`, `id`
// and `feld` of `k`.
void konfliktOrtSetzen(MergeKonflikt& k, const JsonStelle& stelle);

}  // namespace kulisso
