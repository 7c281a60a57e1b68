#include "utils/zusammenarbeit/production_merge.h"

#include "utils/zusammenarbeit/show_stand.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace kulisso {

namespace {

const Json kMergeNull = nullptr;
const Json kMergeLeereListe = Json::array();

using IdIndex = std::unordered_map<std::string, const Json*>;

// The id as the record holds it: a text as it stands, anything else as JSON text.
std::string konfliktIdText(const Json& e) {
    const auto it = e.is_object() ? e.find("id") : e.end();
    if (!e.is_object() || it == e.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// The id of a record as text ("" for an entry without id). The JSON text keeps "1" and
// 1 apart, as the ids of both sides must be.
std::string mergeIdOf(const Json& e) {
    if (!e.is_object()) return {};
    const auto it = e.find("id");
    if (it == e.end() || it->is_null()) return {};
    return it->dump();
}

// A value of the map, or null when it is missing or the map is none.
const Json& mergeWert(const Json& map, const std::string& key) {
    if (!map.is_object()) return kMergeNull;
    const auto it = map.find(key);
    return it == map.end() ? kMergeNull : *it;
}

const Json* mergeWertOderNichts(const Json& map, const std::string& key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

bool mergeHat(const Json& map, const std::string& key) { return map.is_object() && map.contains(key); }

// A list, or the empty list for anything else.
const Json& mergeListe(const Json& v) { return v.is_array() ? v : kMergeLeereListe; }

// Later records win, as in a map literal built from the list.
IdIndex mergeById(const Json& liste) {
    IdIndex ix;
    if (!liste.is_array()) return ix;
    ix.reserve(liste.size());
    for (const Json& e : liste) {
        std::string id = mergeIdOf(e);
        if (!id.empty()) ix[std::move(id)] = &e;
    }
    return ix;
}

std::vector<std::string> mergeIds(const Json& liste) {
    std::vector<std::string> r;
    if (!liste.is_array()) return r;
    r.reserve(liste.size());
    for (const Json& e : liste) {
        std::string id = mergeIdOf(e);
        if (!id.empty()) r.push_back(std::move(id));
    }
    return r;
}

// Each scene without its "cues" entry; entries that are no maps stay as they are.
Json mergeOhneCues(const Json& szenen) {
    Json r = Json::array();
    for (const Json& s : mergeListe(szenen)) {
        if (s.is_object() && s.contains("cues")) {
            Json k = s;
            k.erase("cues");
            r.push_back(std::move(k));
        } else {
            r.push_back(s);
        }
    }
    return r;
}

const Json& mergeCuesVon(const IdIndex& ix, const std::string& id) {
    const auto it = ix.find(id);
    if (it == ix.end()) return kMergeLeereListe;
    return mergeListe(mergeWert(*it->second, "cues"));
}

bool mergeIstIn(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& e : v)
        if (e == s) return true;
    return false;
}

bool mergeGleichOderBeideFehlen(const Json* a, const Json* b) {
    if (!a || !b) return a == b;
    return _gleichJson(*a, *b);
}

const char* const kMergeGanzWert[] = {"fixtureCsvHeaders", "eosChannelNames", "zugplanBreite", "buehnenplanGb",
                                      "buehnenplanWeitere", "stageplotGb", "textbook", "scheduleTypes",
                                      "focusColors", "timelineOrderMode", "uebertitelMaxZeichen",
                                      "uebertitelMaxZeilen"};

// Keys every computer writes for itself, or that a caller sets after the merge: no
// row of the table decides them.
const char* const kMergeEigene[] = {"id", "_geteilt", "_collabRoles", "_sitzung", "geaendert", "textbookPdfFile"};

// The keys with a rule of their own; every other key of the production (its name, and
// any key a newer version writes) is one value merged by the rows as it stands.
bool mergeHatEigeneRegel(const std::string& k) {
    for (const char* e : kMergeEigene)
        if (k == e) return true;
    for (const char* e : kMergeGanzWert)
        if (k == e) return true;
    for (const char* e : {"scenes", "sections", "customSections", "tafelBudget", "tafelMassstab", "cueNummern"})
        if (k == e) return true;
    return mergeIstIn(idListKeys(), k);
}

// Where a value stands: its list, the record holding it and the record's id. `stumm`:
// what is decided here is told by a later step (a checklist's items) or is the merge's
// own (a conflict note), so it raises no conflict.
struct MergeOrt {
    std::string liste;
    std::string eltern;
    std::string id;
    const char* ohneFeld = nullptr;  // a field merged on its own afterwards
    bool stumm = false;
};

// A field that says how another field of its record is read goes with that field: it
// takes the side whose value the merge keeps there, so that a merged record never reads
// one side's text by the other side's rule ("1.200 kg" typed in German, read with an
// English computer's language as 1.2 kg). Its own conflict is the other field's.
struct MergeBegleiter {
    const char* liste;
    const char* feld;
    const char* leiter;
};
const MergeBegleiter kMergeBegleiter[] = {{"rigPlan", "lastSprache", "load"}};

const char* mergeLeiterVon(const MergeOrt& o, const std::string& feld) {
    for (const MergeBegleiter& b : kMergeBegleiter)
        if (o.liste == b.liste && feld == b.feld) return b.leiter;
    return nullptr;
}

// One merge: the rows applied to every value of two productions, and the conflicts
// collected on the way. `mitBasis` false: there is no state both shared.
class MergeLauf {
public:
    MergeLauf(MergeKonflikte* ziel, bool mitBasis) : m_ziel(ziel), m_mitBasis(mitBasis) {}

    bool mitBasis() const { return m_mitBasis; }

    void melde(MergeKonflikt::Art art, const MergeOrt& o, const std::string& feld, const Json* gewinnt,
               const Json* verliert, const Json* basis) {
        if (!m_ziel || o.stumm) return;
        m_ziel->push_back({o.liste, o.eltern, o.id, feld, gewinnt ? *gewinnt : Json(), verliert ? *verliert : Json(), art,
                           basis ? *basis : Json()});
    }

    // The merged value of one field; nothing when it is gone. `b` is the base's value
    // (null when the base lacks it); without a base it is not looked at.
    std::optional<Json> feld(const Json* t, const Json* m, const Json* b, bool mitBasis, const MergeOrt& o,
                             const std::string& pfad) {
        switch (mergeZeile(t, m, b, mitBasis)) {
        case MergeZeile::gleich:
        case MergeZeile::nurDort:
            return t ? std::optional<Json>(*t) : std::nullopt;
        case MergeZeile::nurHier:
            return m ? std::optional<Json>(*m) : std::nullopt;
        case MergeZeile::beideVerschieden:
            if (t && m && b && t->is_object() && m->is_object() && b->is_object()) return feldweise(*t, *m, b, true, o, pfad);
            // Mine's change holds; what theirs put there gives way (nothing to keep when
            // theirs removed it).
            if (t) melde(MergeKonflikt::Art::beide, o, pfad, m, t, b);
            return m ? std::optional<Json>(*m) : std::nullopt;
        case MergeZeile::ohneBezug:
            if (t->is_object() && m->is_object()) return feldweise(*t, *m, nullptr, false, o, pfad);
            melde(MergeKonflikt::Art::ohneBezug, o, pfad, t, m, nullptr);
            return *t;
        }
        return std::nullopt;
    }

    // Two maps field by field: theirs' keys in their order, then mine's that theirs lacks.
    Json feldweise(const Json& t, const Json& m, const Json* b, bool mitBasis, const MergeOrt& o,
                   const std::string& vorsilbe) {
        Json r = Json::object();
        auto eins = [&](const std::string& k) {
            const std::string pfad = vorsilbe.empty() ? k : vorsilbe + "." + k;
            MergeOrt ort = o;
            if (o.ohneFeld && vorsilbe.empty() && k == o.ohneFeld) ort.stumm = true;
            if (const char* leiter = vorsilbe.empty() ? mergeLeiterVon(o, k) : nullptr)
                if (const std::optional<const Json*> wert = begleiter(t, m, b, mitBasis, o, k, leiter)) {
                    if (*wert) r[k] = **wert;
                    return;
                }
            const Json* bv = mitBasis && b ? mergeWertOderNichts(*b, k) : nullptr;
            if (std::optional<Json> v = feld(mergeWertOderNichts(t, k), mergeWertOderNichts(m, k), bv, mitBasis, ort, pfad))
                r[k] = std::move(*v);
        };
        for (auto it = t.begin(); it != t.end(); ++it) eins(it.key());
        for (auto it = m.begin(); it != m.end(); ++it)
            if (!t.contains(it.key())) eins(it.key());
        return r;
    }

    // The value of the field `name` that goes with `leiter` (`kMergeBegleiter`): the one
    // of the side whose `leiter` the merge keeps (null when that side has none). Nothing
    // when both sides hold the same `leiter`: then the field goes by its own rows.
    std::optional<const Json*> begleiter(const Json& t, const Json& m, const Json* b, bool mitBasis, const MergeOrt& o,
                                         const std::string& name, const char* leiter) {
        const Json* tl = mergeWertOderNichts(t, leiter);
        const Json* ml = mergeWertOderNichts(m, leiter);
        if (mergeGleichOderBeideFehlen(tl, ml)) return std::nullopt;
        // Decided as the field's own step decides it, which tells its conflict.
        MergeOrt still = o;
        still.stumm = true;
        const Json* bl = mitBasis && b ? mergeWertOderNichts(*b, leiter) : nullptr;
        const std::optional<Json> gewonnen = feld(tl, ml, bl, mitBasis, still, leiter);
        const bool meines = gewonnen ? ml && _gleichJson(*gewonnen, *ml) : !ml;
        return mergeWertOderNichts(meines ? m : t, name);
    }

    // Every field where two records that share nothing as a base differ: mine's record
    // stands (both added it under one id), theirs' differing fields give way.
    void beideNeu(const Json& t, const Json& m, const MergeOrt& o) {
        if (!t.is_object() || !m.is_object()) {
            if (!_gleichJson(t, m)) melde(MergeKonflikt::Art::beide, o, {}, &m, &t, nullptr);
            return;
        }
        for (auto it = t.begin(); it != t.end(); ++it) {
            const Json* mv = mergeWertOderNichts(m, it.key());
            if (!mergeGleichOderBeideFehlen(&it.value(), mv) && !(o.ohneFeld && it.key() == o.ohneFeld))
                melde(MergeKonflikt::Art::beide, o, it.key(), mv, &it.value(), nullptr);
        }
    }

    // A list of records merged by id. `base` null: no base for this list.
    Json liste(const Json& theirs, const Json& mine, const Json* base, bool deletions, bool behalteAlleMeine,
               const MergeOrt& o) {
        const IdIndex m = mergeById(mine);
        const IdIndex b = base ? mergeById(*base) : IdIndex{};
        Json r = Json::array();
        std::unordered_set<std::string> imErgebnis;
        const auto ortVon = [&](const Json& e) {
            MergeOrt ort = o;
            ort.id = konfliktIdText(e);
            if (o.liste == "rehearsalNotes" && ort.id.rfind(kKonfliktNotizVorsilbe, 0) == 0) ort.stumm = true;
            return ort;
        };
        for (const Json& t : mergeListe(theirs)) {
            const std::string id = mergeIdOf(t);
            if (id.empty()) {
                r.push_back(t);
                continue;
            }
            const MergeOrt ort = ortVon(t);
            const auto mi = m.find(id);
            const auto bi = b.find(id);
            const Json* bv = bi == b.end() ? nullptr : bi->second;
            if (mi != m.end()) {
                const Json& mr = *mi->second;
                if (!base) {
                    r.push_back(*feld(&t, &mr, nullptr, false, ort, {}));
                } else if (!bv) {
                    beideNeu(t, mr, ort);
                    r.push_back(mr);
                } else {
                    r.push_back(*feld(&t, &mr, bv, true, ort, {}));
                }
            } else if (deletions && bv) {
                // Mine deleted it: gone, and what theirs changed in it meanwhile is told.
                if (!_gleichJson(t, *bv)) melde(MergeKonflikt::Art::hierGeloescht, ort, {}, nullptr, &t, bv);
                continue;
            } else {
                r.push_back(t);
            }
            imErgebnis.insert(id);
        }
        for (const Json& e : mergeListe(mine)) {
            std::string id = mergeIdOf(e);
            if (id.empty() || imErgebnis.count(id)) continue;
            const auto bi = b.find(id);
            if (!behalteAlleMeine && base && bi != b.end()) {
                // Theirs deleted it: gone, and what mine changed in it is told and kept.
                if (!_gleichJson(e, *bi->second)) melde(MergeKonflikt::Art::dortGeloescht, ortVon(e), {}, nullptr, &e, bi->second);
                continue;
            }
            r.push_back(e);
            imErgebnis.insert(std::move(id));
        }
        return r;
    }

    // A map from text keys to values (department budgets, numbering settings). Without
    // `base` mine only adds keys theirs lacks. `deletions`: a key mine removed since the
    // base goes.
    Json jeSchluessel(const Json* theirs, const Json* mine, const Json* base, bool deletions, const MergeOrt& o) {
        static const Json leer = Json::object();
        const Json& t = theirs && theirs->is_object() ? *theirs : leer;
        const Json& m = mine && mine->is_object() ? *mine : leer;
        const Json* b = nullptr;
        if (base && !base->is_null()) b = base->is_object() ? base : &leer;
        Json r = t;
        for (auto it = m.begin(); it != m.end(); ++it) {
            MergeOrt ort = o;
            ort.id = it.key();
            const Json* tv = mergeWertOderNichts(t, it.key());
            const Json* bv = b ? mergeWertOderNichts(*b, it.key()) : nullptr;
            switch (mergeZeile(tv, &it.value(), bv, b != nullptr)) {
            case MergeZeile::nurHier:
                r[it.key()] = it.value();
                break;
            case MergeZeile::beideVerschieden:
                r[it.key()] = it.value();
                if (tv) melde(MergeKonflikt::Art::beide, ort, {}, &it.value(), tv, bv);
                break;
            case MergeZeile::ohneBezug:
                melde(MergeKonflikt::Art::ohneBezug, ort, {}, tv, &it.value(), nullptr);
                break;
            default:
                break;
            }
        }
        if (deletions && b)
            for (auto it = b->begin(); it != b->end(); ++it) {
                if (m.contains(it.key())) continue;
                const Json* tv = mergeWertOderNichts(t, it.key());
                if (tv && !_gleichJson(*tv, it.value())) {
                    MergeOrt ort = o;
                    ort.id = it.key();
                    melde(MergeKonflikt::Art::beide, ort, {}, nullptr, tv, &it.value());
                }
                r.erase(it.key());
            }
        return r;
    }

    // The checklists of `merged` that both sides hold get their "items" merged by id.
    Json mitEintraegen(const Json& merged, const Json& theirs, const Json& mine, const Json* base, bool marked) {
        const IdIndex t = mergeById(theirs);
        const IdIndex m = mergeById(mine);
        const IdIndex b = base ? mergeById(*base) : IdIndex{};
        Json r = Json::array();
        for (const Json& c : mergeListe(merged)) {
            const std::string id = mergeIdOf(c);
            const auto ti = t.find(id);
            const auto mi = m.find(id);
            if (id.empty() || ti == t.end() || mi == m.end()) {
                r.push_back(c);
                continue;
            }
            const Json& tItems = mergeListe(mergeWert(*ti->second, "items"));
            const Json& mItems = mergeListe(mergeWert(*mi->second, "items"));
            const auto bi = b.find(id);
            const MergeOrt ort{"checklists.items", konfliktIdText(c)};
            Json neu = c;
            if (bi != b.end()) {
                const Json& bItems = mergeListe(mergeWert(*bi->second, "items"));
                neu["items"] = _ordne(liste(tItems, mItems, &bItems, marked, !marked, ort), tItems, mItems, bItems);
            } else {
                neu["items"] = liste(tItems, mItems, nullptr, marked, !marked, ort);
            }
            r.push_back(std::move(neu));
        }
        return r;
    }

    // A scene one side deleted takes its cues with it: each cue the other side changed
    // or added in it since the base is told (and kept by the caller).
    void cuesGeloeschterSzenen(const Json& tS, const Json& mS, const Json& bS) {
        const IdIndex t = mergeById(tS), m = mergeById(mS), b = mergeById(bS);
        const auto weg = [&](const IdIndex& bleibt, const IdIndex& geloescht, MergeKonflikt::Art art) {
            for (const auto& [id, szene] : bleibt) {
                const auto bi = b.find(id);
                if (bi == b.end() || geloescht.count(id)) continue;
                const IdIndex basisCues = mergeById(mergeCuesVon(b, id));
                const MergeOrt ort{"cues", konfliktIdText(*szene)};
                for (const Json& c : mergeCuesVon(bleibt, id)) {
                    const std::string cid = mergeIdOf(c);
                    if (cid.empty()) continue;
                    const auto alt = basisCues.find(cid);
                    if (alt != basisCues.end() && _gleichJson(c, *alt->second)) continue;
                    MergeOrt o = ort;
                    o.id = konfliktIdText(c);
                    melde(art, o, {}, nullptr, &c, alt == basisCues.end() ? nullptr : alt->second);
                }
            }
        };
        weg(m, t, MergeKonflikt::Art::dortGeloescht);
        weg(t, m, MergeKonflikt::Art::hierGeloescht);
    }

    Json produktion(const Json& theirs, const Json& mine, const Json& base);

private:
    MergeKonflikte* m_ziel;
    bool m_mitBasis;
};

}  // namespace

Json MergeLauf::produktion(const Json& theirs, const Json& mine, const Json& base) {
    const bool mit = m_mitBasis;
    const bool alleMarkiert = mit && traegtGueltigeMarke(theirs) && traegtGueltigeMarke(mine) && traegtGueltigeMarke(base);
    Json r = theirs.is_object() ? theirs : Json::object();
    const Json& tS = mergeListe(mergeWert(theirs, "scenes"));
    const Json& mS = mergeListe(mergeWert(mine, "scenes"));
    const Json& bS = mergeListe(mergeWert(base, "scenes"));

    // Scenes: first the scene records without their cues, then each scene's cues.
    auto szenen = [&] {
        const Json tO = mergeOhneCues(tS), mO = mergeOhneCues(mS), bO = mergeOhneCues(bS);
        const MergeOrt szenenOrt{"scenes"};
        const Json gemerged = mit ? _ordne(liste(tO, mO, &bO, true, false, szenenOrt), tO, mO, bO)
                                  : liste(tO, mO, nullptr, false, true, szenenOrt);
        if (mit) cuesGeloeschterSzenen(tS, mS, bS);
        const IdIndex tIx = mergeById(tS), mIx = mergeById(mS), bIx = mergeById(bS);
        Json neu = Json::array();
        for (const Json& s : gemerged) {
            const std::string id = mergeIdOf(s);
            if (id.empty()) {
                neu.push_back(s);
                continue;
            }
            const Json& tc = mergeCuesVon(tIx, id);
            const Json& mc = mergeCuesVon(mIx, id);
            const Json& bc = mergeCuesVon(bIx, id);
            Json mitCues = s;
            const MergeOrt cueOrt{"cues", konfliktIdText(s)};
            mitCues["cues"] = mit ? _ordne(liste(tc, mc, &bc, true, false, cueOrt), tc, mc, bc)
                                  : liste(tc, mc, nullptr, false, true, cueOrt);
            neu.push_back(std::move(mitCues));
        }
        r["scenes"] = std::move(neu);
    };
    auto listen = [&](const std::string& k, bool deletions, bool behalte) {
        const Json& t = mergeListe(mergeWert(theirs, k));
        const Json& m = mergeListe(mergeWert(mine, k));
        const MergeOrt ort{k, {}, {}, k == "checklists" ? "items" : nullptr};
        if (!mit) {
            r[k] = liste(t, m, nullptr, false, true, ort);
            return;
        }
        const Json& b = mergeListe(mergeWert(base, k));
        r[k] = _ordne(liste(t, m, &b, deletions, behalte, ort), t, m, b);
    };
    // A list that mine's writer leaves out when empty and the base still held: mine
    // deleted its last entries, which travels like any other deletion.
    auto listeDa = [&](const std::string& k) { return mergeHat(mine, k) || (mit && mergeHat(base, k)); };
    auto tafelUndNummern = [&] {
        for (const char* k : {"tafelBudget", "tafelMassstab"})
            if (mergeHat(mine, k) || (mit && mergeHat(base, k)))
                r[k] = jeSchluessel(mergeWertOderNichts(mit ? theirs : r, k), mergeWertOderNichts(mine, k),
                                    mit ? mergeWertOderNichts(base, k) : nullptr, alleMarkiert, MergeOrt{k});
        if (mergeHat(mine, "cueNummern"))
            r["cueNummern"] = jeSchluessel(mergeWertOderNichts(mit ? theirs : r, "cueNummern"),
                                           mergeWertOderNichts(mine, "cueNummern"),
                                           mit ? mergeWertOderNichts(base, "cueNummern") : nullptr, true,
                                           MergeOrt{"cueNummern"});
    };
    auto checklisten = [&] {
        if (!mergeHat(mine, "checklists")) return;
        const Json& b = mergeListe(mergeWert(base, "checklists"));
        r["checklists"] = mitEintraegen(mergeWert(r, "checklists"), mergeListe(mergeWert(theirs, "checklists")),
                                        mergeListe(mergeWert(mine, "checklists")), mit ? &b : nullptr, alleMarkiert);
    };
    // The production's own keys that no table names (its name, a key a newer version
    // writes): one value each, by the same rows. A key mine lacks is one this version
    // does not write, not a deletion: theirs' stands.
    auto eigeneSchluessel = [&] {
        if (!mine.is_object()) return;
        for (auto it = mine.begin(); it != mine.end(); ++it) {
            if (mergeHatEigeneRegel(it.key())) continue;
            const MergeOrt ort{it.key()};
            const Json* tv = mergeWertOderNichts(theirs, it.key());
            if (!mit) {
                if (_istLeer(tv)) r[it.key()] = it.value();
                else if (!_gleichJson(*tv, it.value()) && !_istLeer(&it.value()))
                    melde(MergeKonflikt::Art::ohneBezug, ort, {}, tv, &it.value(), nullptr);
                continue;
            }
            const Json* bv = mergeWertOderNichts(base, it.key());
            switch (mergeZeile(tv, &it.value(), bv)) {
            case MergeZeile::nurHier:
                r[it.key()] = it.value();
                break;
            case MergeZeile::beideVerschieden:
                r[it.key()] = it.value();
                if (tv) melde(MergeKonflikt::Art::beide, ort, {}, &it.value(), tv, bv);
                break;
            default:
                break;
            }
        }
    };

    if (!mit) {
        // Nothing deleted: mine only adds, theirs holds where the two differ, and each
        // such difference is told.
        if (mergeHat(theirs, "scenes") || mergeHat(mine, "scenes")) szenen();
        for (const char* k : {"sections", "customSections"})
            if (mergeHat(mine, k)) listen(k, false, true);
        for (const auto& k : idListKeys())
            if (mergeHat(mine, k)) listen(k, false, true);
        for (const char* k : kMergeGanzWert) {
            if (!mergeHat(mine, k)) continue;
            const Json* tv = mergeWertOderNichts(r, k);
            if (_istLeer(tv)) r[k] = mine[k];
            else if (!_gleichJson(*tv, mine[k]) && !_istLeer(&mine[k]))
                melde(MergeKonflikt::Art::ohneBezug, MergeOrt{k}, {}, tv, &mine[k], nullptr);
        }
        tafelUndNummern();
        checklisten();
        eigeneSchluessel();
    } else {
        for (const char* k : kMergeGanzWert) {
            const Json& tv = mergeWert(theirs, k);
            const Json& mv = mergeWert(mine, k);
            const Json& bv = mergeWert(base, k);
            if (_gleichJson(mv, bv)) continue;
            // Mine changed it: a key mine lacks and base has becomes null.
            r[k] = mv;
            if (mergeHat(theirs, k) && mergeZeile(&tv, &mv, &bv) == MergeZeile::beideVerschieden)
                melde(MergeKonflikt::Art::beide, MergeOrt{k}, {}, &mv, &tv, &bv);
        }
        for (const char* k : {"sections", "customSections"})
            if (listeDa(k)) listen(k, true, false);
        const auto& vereinigt = unionKeys();
        for (const auto& k : idListKeys()) {
            if (!listeDa(k)) continue;
            const bool vereinigung = !alleMarkiert && mergeIstIn(vereinigt, k);
            listen(k, !vereinigung, vereinigung);
        }
        tafelUndNummern();
        checklisten();
        eigeneSchluessel();
    }
    if (mergeHat(mine, "textbookPdfFile")) r["textbookPdfFile"] = mine["textbookPdfFile"];
    if (mit) szenen();
    neuererStand(r, theirs, mine);
    return markiereGeteilt(r);
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& gewerkKeys() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> k = {
        {"licht",
         {"fixtures", "fixtureCsvHeaders", "eosCues", "eosChannelNames", "zugplanBreite", "buehnenplanGb",
          "buehnenplanWeitere"}},
        {"audio", {"micPlan", "inputliste", "ausgaenge", "stageboxen", "stageplot", "stageplotGb"}},
        {"video", {"videoOutputs", "videoClips"}},
        {"technik", {"rigPlan", "umbauten"}},
        {"requisiten", {"propPlan"}},
        {"sonstige", {"umzuege"}},
    };
    return k;
}

const std::vector<std::string>& settingKeys() {
    static const std::vector<std::string> k = {"textbook",          "scheduleTypes",        "focusColors",
                                               "timelineOrderMode", "uebertitelMaxZeichen", "uebertitelMaxZeilen"};
    return k;
}

const std::vector<std::string>& idListKeys() {
    static const std::vector<std::string> k = {
        "rehearsalNotes", "grundbuehnen",   "textbookNotes",      "timePlan",         "timeMarkers",
        "textbookMarkers", "schedule",      "roles",              "textbookHighlights", "checklists",
        "fixtures",       "eosCues",        "verfolgerplan",      "micPlan",          "videoOutputs",
        "videoClips",     "rigPlan",        "propPlan",           "customModules",    "tafel",
        "textbookStrikes", "textbookZeichnungen", "uebertitel",   "uebertitelRollen", "zuege",
        "inputliste",     "stageboxen",     "stageplot",          "ausgaenge",        "umbauten",
        "sicherheitsGruppen", "umzuege", "showReports", "contacts"};
    return k;
}

const std::vector<std::string>& unionKeys() {
    static const std::vector<std::string> k = {"checklists", "fixtures", "eosCues",  "verfolgerplan",
                                               "micPlan",    "videoOutputs", "videoClips", "rigPlan",
                                               "propPlan",   "customModules", "tafel"};
    return k;
}

const std::vector<std::string>& markedKeys() {
    static const std::vector<std::string> k = {"checklists", "fixtures",  "fixtureCsvHeaders", "eosCues",
                                               "eosChannelNames", "verfolgerplan", "micPlan", "videoOutputs",
                                               "videoClips", "rigPlan",  "propPlan",  "customModules",
                                               "tafel",      "tafelBudget", "tafelMassstab"};
    return k;
}

bool _gleichJson(const Json& a, const Json& b) {
    // Cheap answers first; the text decides the rest.
    if (a.type() != b.type()) {
        // 1 (integer) and 1 (unsigned) print alike; 1 and 1.0 do not.
        if (!(a.is_number() && b.is_number())) return false;
    }
    if (a.is_array() && a.size() != b.size()) return false;
    if (a.is_object() && a.size() != b.size()) return false;
    return a.dump() == b.dump();
}

bool _istLeer(const Json* w) {
    if (!w || w->is_null()) return true;
    if (w->is_string()) return QString::fromStdString(w->get_ref<const std::string&>()).trimmed().isEmpty();
    if (w->is_array() || w->is_object()) return w->empty();
    return false;
}
MergeZeile mergeZeile(const Json* theirs, const Json* mine, const Json* base, bool mitBasis) {
    if (mergeGleichOderBeideFehlen(theirs, mine)) return MergeZeile::gleich;
    if (!mitBasis) {
        if (!theirs) return MergeZeile::nurHier;
        if (!mine) return MergeZeile::nurDort;
        return MergeZeile::ohneBezug;
    }
    const bool hier = !mergeGleichOderBeideFehlen(mine, base);
    const bool dort = !mergeGleichOderBeideFehlen(theirs, base);
    if (hier && dort) return MergeZeile::beideVerschieden;
    return hier ? MergeZeile::nurHier : MergeZeile::nurDort;
}

Json _mergeListById(const Json& theirs, const Json& mine, bool deletions, const Json* base, bool behalteAlleMeine) {
    return MergeLauf(nullptr, base != nullptr).liste(theirs, mine, base, deletions, behalteAlleMeine, MergeOrt{});
}

Json _feldweise(const Json& theirs, const Json& mine, const Json& base) {
    if (theirs.is_object() && mine.is_object() && base.is_object())
        return MergeLauf(nullptr, true).feldweise(theirs, mine, &base, true, MergeOrt{}, {});
    return _gleichJson(mine, base) ? theirs : mine;
}

Json _ordne(const Json& merged, const Json& theirs, const Json& mine, const Json& base) {
    if (!merged.is_array()) return merged;
    for (const Json& e : merged)
        if (mergeIdOf(e).empty()) return merged;
    const std::vector<std::string> tIds = mergeIds(theirs), mIds = mergeIds(mine), bIds = mergeIds(base);
    const std::unordered_set<std::string> mSet(mIds.begin(), mIds.end()), bSet(bIds.begin(), bIds.end());
    std::vector<std::string> mGemein, bGemein;
    for (const auto& id : mIds)
        if (bSet.count(id)) mGemein.push_back(id);
    for (const auto& id : bIds)
        if (mSet.count(id)) bGemein.push_back(id);
    const bool mineBehielt = mGemein == bGemein;
    const std::vector<std::string>& primaer = mineBehielt ? tIds : mIds;
    const std::vector<std::string>& sekundaer = mineBehielt ? mIds : tIds;

    std::unordered_map<std::string, const Json*> rec;
    std::vector<std::string> mergedIds;
    for (const Json& e : merged) {
        std::string id = mergeIdOf(e);
        if (rec.emplace(id, &e).second) mergedIds.push_back(std::move(id));
    }
    std::vector<std::string> ordnung;
    std::unordered_set<std::string> drin;
    for (const auto& id : primaer)
        if (rec.count(id) && drin.insert(id).second) ordnung.push_back(id);
    auto einfuegen = [&](const std::vector<std::string>& folge) {
        for (size_t i = 0; i < folge.size(); ++i) {
            const std::string& id = folge[i];
            if (!rec.count(id) || drin.count(id)) continue;
            size_t pos = 0;
            for (size_t j = i; j-- > 0;) {
                if (drin.count(folge[j])) {
                    for (size_t k = 0; k < ordnung.size(); ++k)
                        if (ordnung[k] == folge[j]) {
                            pos = k + 1;
                            break;
                        }
                    break;
                }
            }
            ordnung.insert(ordnung.begin() + std::ptrdiff_t(pos), id);
            drin.insert(id);
        }
    };
    einfuegen(sekundaer);
    einfuegen(mergedIds);
    Json r = Json::array();
    for (const auto& id : ordnung) r.push_back(*rec.at(id));
    return r;
}

Json _mergeJeSchluessel(const Json* theirs, const Json* mine, const Json* base, bool deletions) {
    return MergeLauf(nullptr, base != nullptr).jeSchluessel(theirs, mine, base, deletions, MergeOrt{});
}

std::string _fingerabdruck(const Json& map) {
    Json werte = Json::array();
    for (const auto& k : markedKeys()) werte.push_back(mergeWert(map, k));
    const std::string text = werte.dump();
    uint32_t h = 0x811C9DC5u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    char puffer[9];
    std::snprintf(puffer, sizeof puffer, "%08x", h);
    return puffer;
}

Json& markiereGeteilt(Json& map) {
    if (map.is_object()) map["_geteilt"] = _fingerabdruck(map);
    return map;
}

bool traegtGueltigeMarke(const Json& map) {
    const Json* m = mergeWertOderNichts(map, "_geteilt");
    return m && m->is_string() && m->get_ref<const std::string&>() == _fingerabdruck(map);
}

Json mergeMaster(const Json& theirs, const Json& mine, const Json& base, MergeKonflikte* konflikte) {
    return MergeLauf(konflikte, true).produktion(theirs, mine, base);
}

Json _vereinigeOhneReferenz(const Json& theirs, const Json& mine, MergeKonflikte* konflikte) {
    return MergeLauf(konflikte, false).produktion(theirs, mine, kMergeNull);
}

Json mergeForRole(const Json& theirs, const Json& mine, const QString& role, const Json* baseline,
                  MergeKonflikte* konflikte) {
    if (roleCanWrite(role))
        return baseline ? mergeMaster(theirs, mine, *baseline, konflikte) : _vereinigeOhneReferenz(theirs, mine, konflikte);
    Json r = theirs.is_object() ? theirs : Json::object();
    if (mergeHat(mine, "textbookPdfFile")) r["textbookPdfFile"] = mine["textbookPdfFile"];
    return r;
}

bool roleCanWrite(const QString& role) { return role != u"readonly"; }
bool isMasterRole(const QString& role) { return role == u"master"; }

QString baseGewerk(const QString& role) { return role.endsWith(QLatin1Char('+')) ? role.chopped(1) : role; }

bool isGewerkRole(const QString& role) {
    const std::string g = baseGewerk(role).toStdString();
    for (const auto& [gewerk, keys] : gewerkKeys())
        if (gewerk == g) return true;
    return false;
}

}  // namespace kulisso
