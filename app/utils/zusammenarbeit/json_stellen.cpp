/*
 * Compares two JSON values and lists where they differ, and reads or writes a value at such a
 * place. A place is a path of steps from the root, each an object key, a record's id within a list
 * or a position in a list. jsonUnterschiede produces the paths, jsonBei and jsonSetzen follow
 * them, and konfliktOrtSetzen translates one into the list, parent, id and field by which a
 * conflict is named. Addressing records by id lets a path still hit its record after others were
 * inserted or moved.
 */
#include "utils/zusammenarbeit/json_stellen.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kulisso {

namespace {

// Keys left out of the comparison at the top level; deeper down, the same names are compared like
// any other.
const char* const kStellenEigene[] = {"geaendert", "_geteilt", "_sitzung", "textbookPdfFile", "_collabRoles"};
// The stamps an edit of a record writes beside what was typed (at any depth).
const char* const kStellenStempel[] = {"updatedAtMs"};

const std::string* stellenId(const Json& e) {
    if (!e.is_object()) return nullptr;
    const auto it = e.find("id");
    return it != e.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// Every entry a record, no id twice.
bool stellenMitIds(const Json& liste) {
    std::unordered_set<std::string> gesehen;
    gesehen.reserve(liste.size());
    for (const Json& e : liste) {
        const std::string* id = stellenId(e);
        if (!id || !gesehen.insert(*id).second) return false;
    }
    // An empty list also counts as having ids, so comparing [] with a list of records goes by id.
    return true;
}

// The type check makes 1 and 1.0 differ, which == alone calls equal.
bool stellenGleich(const Json& a, const Json& b) { return a.type() == b.type() && a == b; }

// An absent side becomes nullopt, which stays distinct from a JSON null that is really there.
void stellenMelden(std::vector<JsonUnterschied>& aus, const JsonStelle& pfad, const Json* a, const Json* b) {
    aus.push_back({pfad, a ? std::optional<Json>(*a) : std::nullopt, b ? std::optional<Json>(*b) : std::nullopt});
}

// pfad is one shared buffer: each push_back is paired with a pop_back around the visit, so on
// return it is as the caller left it, and reported paths are copies.
void stellenVergleichen(const Json* a, const Json* b, JsonStelle& pfad, std::vector<JsonUnterschied>& aus, bool oben) {
    // A value present on one side alone is reported whole and not descended into, including any
    // stamps within it.
    if (!a || !b) {
        if (a || b) stellenMelden(aus, pfad, a, b);
        return;
    }
    if (a->is_object() && b->is_object()) {
        const auto eigen = [&](const std::string& k) {
            for (const char* e : kStellenStempel)
                if (k == e) return true;
            if (!oben) return false;
            for (const char* e : kStellenEigene)
                if (k == e) return true;
            return false;
        };
        for (auto it = a->begin(); it != a->end(); ++it) {
            if (eigen(it.key())) continue;
            const auto dort = b->find(it.key());
            pfad.push_back({JsonSchritt::Art::schluessel, it.key(), 0});
            stellenVergleichen(&it.value(), dort == b->end() ? nullptr : &*dort, pfad, aus, false);
            pfad.pop_back();
        }
        for (auto it = b->begin(); it != b->end(); ++it) {
            if (eigen(it.key()) || a->contains(it.key())) continue;
            pfad.push_back({JsonSchritt::Art::schluessel, it.key(), 0});
            stellenMelden(aus, pfad, nullptr, &it.value());
            pfad.pop_back();
        }
        return;
    }
    if (a->is_array() && b->is_array()) {
        // Matched by id, the order plays no part: two lists with the same records in another order
        // give no difference.
        if (stellenMitIds(*a) && stellenMitIds(*b)) {
            std::unordered_map<std::string, const Json*> nachId;
            nachId.reserve(b->size());
            for (const Json& e : *b) nachId.emplace(*stellenId(e), &e);
            std::unordered_set<std::string> inA;
            inA.reserve(a->size());
            for (const Json& e : *a) {
                const std::string& id = *stellenId(e);
                inA.insert(id);
                const auto dort = nachId.find(id);
                pfad.push_back({JsonSchritt::Art::id, id, 0});
                stellenVergleichen(&e, dort == nachId.end() ? nullptr : dort->second, pfad, aus, false);
                pfad.pop_back();
            }
            for (const Json& e : *b) {
                const std::string& id = *stellenId(e);
                if (inA.count(id)) continue;
                pfad.push_back({JsonSchritt::Art::id, id, 0});
                stellenMelden(aus, pfad, nullptr, &e);
                pfad.pop_back();
            }
            return;
        }
        // Otherwise entries are matched by position, so an insertion shifts the rest: [1,2]
        // against [0,1,2] reports 1 to 0, 2 to 1 and an added 2.
        const std::size_t n = std::max(a->size(), b->size());
        for (std::size_t i = 0; i < n; ++i) {
            pfad.push_back({JsonSchritt::Art::stelle, {}, i});
            stellenVergleichen(i < a->size() ? &(*a)[i] : nullptr, i < b->size() ? &(*b)[i] : nullptr, pfad, aus, false);
            pfad.pop_back();
        }
        return;
    }
    if (!stellenGleich(*a, *b)) stellenMelden(aus, pfad, a, b);
}

// Yields null when the step does not fit the value, such as a key on an array, or leads nowhere.
// It creates nothing.
Json* stellenSchritt(Json& j, const JsonSchritt& s) {
    switch (s.art) {
    case JsonSchritt::Art::schluessel: {
        if (!j.is_object()) return nullptr;
        const auto it = j.find(s.wert);
        return it == j.end() ? nullptr : &*it;
    }
    case JsonSchritt::Art::id:
        if (!j.is_array()) return nullptr;
        for (Json& e : j)
            if (const std::string* id = stellenId(e); id && *id == s.wert) return &e;
        return nullptr;
    case JsonSchritt::Art::stelle:
        return j.is_array() && s.stelle < j.size() ? &j[s.stelle] : nullptr;
    }
    return nullptr;
}

std::string stellenText(const JsonSchritt& s) { return s.art == JsonSchritt::Art::stelle ? std::to_string(s.stelle) : s.wert; }

std::string stellenFeld(const JsonStelle& stelle, std::size_t ab) {
    std::string r;
    for (std::size_t i = ab; i < stelle.size(); ++i) {
        if (!r.empty()) r += '.';
        r += stellenText(stelle[i]);
    }
    return r;
}

bool stellenIstSchluessel(const JsonStelle& s, std::size_t i, const char* k) {
    return i < s.size() && s[i].art == JsonSchritt::Art::schluessel && s[i].wert == k;
}
bool stellenIstId(const JsonStelle& s, std::size_t i) { return i < s.size() && s[i].art == JsonSchritt::Art::id; }

}  // namespace

std::vector<JsonUnterschied> jsonUnterschiede(const Json& vorher, const Json& nachher) {
    std::vector<JsonUnterschied> aus;
    JsonStelle pfad;
    stellenVergleichen(&vorher, &nachher, pfad, aus, true);
    return aus;
}

const Json* jsonBei(const Json& j, const JsonStelle& stelle) {
    const Json* hier = &j;
    for (const JsonSchritt& s : stelle) {
        // The cast lets reading and writing share stellenSchritt, which looks up but does not
        // modify. An empty path leads to j itself.
        hier = stellenSchritt(const_cast<Json&>(*hier), s);
        if (!hier) return nullptr;
    }
    return hier;
}

// The parent must already exist: a gap on the way returns false and leaves j unchanged. An empty
// wert means removal, which the root does not allow.
bool jsonSetzen(Json& j, const JsonStelle& stelle, const std::optional<Json>& wert) {
    if (stelle.empty()) {
        if (!wert) return false;
        j = *wert;
        return true;
    }
    Json* eltern = &j;
    for (std::size_t i = 0; i + 1 < stelle.size(); ++i) {
        eltern = stellenSchritt(*eltern, stelle[i]);
        if (!eltern) return false;
    }
    const JsonSchritt& letzter = stelle.back();
    switch (letzter.art) {
    case JsonSchritt::Art::schluessel:
        if (!eltern->is_object()) return false;
        // A missing key is created. Removing one that is absent still returns true, unlike the
        // removal of an unknown id below.
        if (wert) (*eltern)[letzter.wert] = *wert;
        else eltern->erase(letzter.wert);
        return true;
    case JsonSchritt::Art::id: {
        if (!eltern->is_array()) return false;
        for (std::size_t i = 0; i < eltern->size(); ++i)
            if (const std::string* id = stellenId((*eltern)[i]); id && *id == letzter.wert) {
                if (wert) (*eltern)[i] = *wert;
                else eltern->erase(i);
                return true;
            }
        // An unknown id means the record is new here, so it goes to the end of the list.
        if (wert) eltern->push_back(*wert);
        return wert.has_value();
    }
    case JsonSchritt::Art::stelle:
        if (!eltern->is_array() || letzter.stelle >= eltern->size()) return false;
        // Erasing moves the later entries down by one, so positions noted earlier for this list no
        // longer fit.
        if (wert) (*eltern)[letzter.stelle] = *wert;
        else eltern->erase(letzter.stelle);
        return true;
    }
    return false;
}

void konfliktOrtSetzen(MergeKonflikt& k, const JsonStelle& s) {
    k.liste.clear();
    k.eltern.clear();
    k.id.clear();
    k.feld.clear();
    if (s.empty()) return;
    k.liste = stellenText(s[0]);
    // Cues lie inside scenes but are named as a list of their own: scenes, id s1, cues, id c3,
    // title gives liste cues, eltern s1, id c3 and feld title.
    if (stellenIstSchluessel(s, 0, "scenes") && stellenIstId(s, 1) && stellenIstSchluessel(s, 2, "cues") && stellenIstId(s, 3)) {
        k.liste = "cues";
        k.eltern = s[1].wert;
        k.id = s[3].wert;
        k.feld = stellenFeld(s, 4);
        return;
    }
    if (stellenIstSchluessel(s, 0, "checklists") && stellenIstId(s, 1) && stellenIstSchluessel(s, 2, "items") &&
        stellenIstId(s, 3)) {
        k.liste = "checklists.items";
        k.eltern = s[1].wert;
        k.id = s[3].wert;
        k.feld = stellenFeld(s, 4);
        return;
    }
    // These are keyed by name rather than holding records, so the second key takes the place of an
    // id, as konfliktWas expects.
    const bool jeSchluessel =
        stellenIstSchluessel(s, 0, "cueNummern") || stellenIstSchluessel(s, 0, "tafelBudget") || stellenIstSchluessel(s, 0, "tafelMassstab");
    if (stellenIstId(s, 1) || (jeSchluessel && s.size() > 1)) {
        k.id = stellenText(s[1]);
        k.feld = stellenFeld(s, 2);
        return;
    }
    // With id left empty, konfliktWas describes the place as a setting; for a path of one step
    // feld is empty too.
    k.feld = stellenFeld(s, 1);
}

}  // namespace kulisso
