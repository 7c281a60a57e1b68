#pragma once
// Three-way merge of two copies of one production, as JSON maps (never as model
// objects): theirs is the starting point, mine's changes since the shared base win,
// a deletion beats a change on the other side. Used by the shared production file and
// the live session.
//
// Everything here is pure and synchronous: inputs are never changed (but for the map
// given to `markiereGeteilt`), and every value placed into a result is a copy.
// "Equal" means equal compact JSON text: key order counts, and 1 is not 1.0.

#include "models/json_lesen.h"

#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kulisso {

// The production keys each department owns, in order.
const std::vector<std::pair<std::string, std::vector<std::string>>>& gewerkKeys();
// Whole values merged as one.
const std::vector<std::string>& settingKeys();
// Lists of records merged by id.
const std::vector<std::string>& idListKeys();
// Department lists merged as a union unless all three copies carry a valid mark.
const std::vector<std::string>& unionKeys();
// The keys covered by the shared mark "_geteilt".
const std::vector<std::string>& markedKeys();

// One field that both sides changed since the base, to different values: mine's value
// won, theirs' is gone from the result unless the caller keeps it somewhere.
struct MergeKonflikt {
    std::string liste;   // "scenes", "cues", "checklists.items", another list key or a whole-value key
    std::string eltern;  // the record holding it: a cue's scene, an item's checklist
    std::string id;      // the record's id ("" for a whole value)
    std::string feld;    // the field, nested ones joined by "." ("" for a whole record or value)
    Json gewinnt;        // mine's value (null when mine removed the field)
    Json verliert;       // theirs' value
};
using MergeKonflikte = std::vector<MergeKonflikt>;

// The three-way merge; `base` is the last state both sides shared (a non-map counts as
// an empty map). The result is marked. `konflikte`, when given, receives every field
// where theirs' change gave way to mine's.
Json mergeMaster(const Json& theirs, const Json& mine, const Json& base, MergeKonflikte* konflikte = nullptr);
// The merge the role may make: a writing role merges three-way with a baseline and
// without reference otherwise; "readonly" takes theirs and keeps only mine's own PDF
// name. `baseline` may be null (no baseline). Without a baseline nothing can be told
// apart as a change, so no conflict is reported.
Json mergeForRole(const Json& theirs, const Json& mine, const QString& role, const Json* baseline = nullptr,
                  MergeKonflikte* konflikte = nullptr);
// Nothing deleted, theirs wins every conflict, mine only adds. The result is marked.
Json _vereinigeOhneReferenz(const Json& theirs, const Json& mine);

// Stores the fingerprint under "_geteilt" and returns the same map.
Json& markiereGeteilt(Json& map);
bool traegtGueltigeMarke(const Json& map);
// 32-bit FNV-1a over the compact JSON text of the values of `markedKeys` (null for a
// missing key), as 8 lower-case hex digits.
std::string _fingerabdruck(const Json& map);

bool roleCanWrite(const QString& role);
bool isMasterRole(const QString& role);
// The role without one trailing "+".
QString baseGewerk(const QString& role);
bool isGewerkRole(const QString& role);

// Internal steps, open for the tests.
bool _gleichJson(const Json& a, const Json& b);
bool _istLeer(const Json* wert);
Json _mergeListById(const Json& theirs, const Json& mine, bool deletions, const Json* base,
                    bool behalteAlleMeine = false);
Json _feldweise(const Json& theirs, const Json& mine, const Json& base);
Json _ordne(const Json& merged, const Json& theirs, const Json& mine, const Json& base);
Json _mergeJeSchluessel(const Json* theirs, const Json* mine, const Json* base, bool deletions);

}  // namespace kulisso
