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

// The rows of the merge: how two copies of one value (a field, a record, a whole value,
// a key of the production itself) stand against the last state both shared. Every
// decision of the merges below is one of these rows; a missing value is one too.
enum class MergeZeile {
    gleich,            // both hold the same (neither changed it, or both alike): either
    nurHier,           // only mine changed it since the base (added, changed, removed): mine's
    nurDort,           // only theirs changed it: theirs'
    beideVerschieden,  // both changed it, to different values: a conflict
    ohneBezug,         // there is no base, and the two differ: a conflict
};
// The row of one value; a null pointer is a missing value. Without a base (`mitBasis`
// false) no change can be told apart: a value one side lacks is an addition.
MergeZeile mergeZeile(const Json* theirs, const Json* mine, const Json* base, bool mitBasis = true);

// The ids of the merge's own notes (the conflict notes of abgleich_konflikt) begin with
// this; two copies of such a note never make a conflict of their own.
inline constexpr char kKonfliktNotizVorsilbe[] = "abgleich-konflikt-";

// A value that did not win: what gave way, and what stands instead. The caller keeps
// `verliert` where the user can take it back (a conflict note) and tells the user.
struct MergeKonflikt {
    enum class Art {
        beide,          // both changed the field differently: mine's holds
        dortGeloescht,  // theirs deleted the record that mine changed: it is gone
        hierGeloescht,  // mine deleted the record that theirs changed: it is gone
        ohneBezug,      // no shared state to tell changes apart: theirs' holds
    };
    std::string liste;   // "scenes", "cues", "checklists.items", a list key, a whole-value or map key
    std::string eltern;  // the record holding it: a cue's scene, an item's checklist
    std::string id;      // the record's id, or a map key ("" for a whole value)
    std::string feld;    // the field, nested ones joined by "." ("" for a whole record or value)
    Json gewinnt;        // the value now in force (null when the field or record is gone)
    Json verliert;       // the value that gave way (a whole record for a deletion)
    Art art = Art::beide;
    Json basis;          // the value both last shared (null when none)
    // This computer's value (mine) is the one that gave way.
    bool meinesGabNach() const { return art == Art::dortGeloescht || art == Art::ohneBezug; }
};
using MergeKonflikte = std::vector<MergeKonflikt>;

// The three-way merge; `base` is the last state both sides shared (a non-map counts as
// an empty map). The result is marked. `konflikte`, when given, receives every value
// that gave way: a field both changed differently, a record deleted on one side and
// changed on the other.
Json mergeMaster(const Json& theirs, const Json& mine, const Json& base, MergeKonflikte* konflikte = nullptr);
// The merge the role may make: a writing role merges three-way with a baseline and
// without reference otherwise; "readonly" takes theirs and keeps only mine's own PDF
// name. `baseline` may be null (no baseline).
Json mergeForRole(const Json& theirs, const Json& mine, const QString& role, const Json* baseline = nullptr,
                  MergeKonflikte* konflikte = nullptr);
// Without a shared state: nothing deleted, mine only adds, theirs holds where the two
// differ, and every such difference is a conflict. The result is marked.
Json _vereinigeOhneReferenz(const Json& theirs, const Json& mine, MergeKonflikte* konflikte = nullptr);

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
