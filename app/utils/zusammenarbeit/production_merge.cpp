#include "utils/zusammenarbeit/production_merge.h"

#include "utils/zusammenarbeit/show_stand.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace kulisso {

namespace {

const Json kMergeNull = nullptr;
const Json kMergeLeereListe = Json::array();

using IdIndex = std::unordered_map<std::string, const Json*>;

// Where the conflicts of one list go, and what they belong to.
struct KonfliktSammler {
    MergeKonflikte* ziel = nullptr;
    std::string liste;
    std::string eltern;
    // A field merged on its own afterwards (a checklist's "items"): no conflict of its own.
    const char* ohneFeld = nullptr;
};

// The id as the record holds it: a text as it stands, anything else as JSON text.
std::string konfliktIdText(const Json& e) {
    const auto it = e.is_object() ? e.find("id") : e.end();
    if (!e.is_object() || it == e.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

void konfliktMelden(const KonfliktSammler* s, const std::string& id, const std::string& feld, const Json& gewinnt,
                    const Json& verliert) {
    if (!s || !s->ziel) return;
    s->ziel->push_back({s->liste, s->eltern, id, feld, gewinnt, verliert});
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

// `a` followed by the records of `b` whose id `a` lacks.
Json mergeErgaenze(const Json& a, const Json& b) {
    Json r = Json::array();
    std::unordered_set<std::string> da;
    for (const Json& e : mergeListe(a)) {
        r.push_back(e);
        std::string id = mergeIdOf(e);
        if (!id.empty()) da.insert(std::move(id));
    }
    for (const Json& e : mergeListe(b)) {
        std::string id = mergeIdOf(e);
        if (id.empty() || da.count(id)) continue;
        da.insert(std::move(id));
        r.push_back(e);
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

// The checklists of `merged` that both sides hold get their "items" merged by id.
Json mergeListeMit(const Json& theirs, const Json& mine, bool deletions, const Json* base, bool behalteAlleMeine,
                   const KonfliktSammler* sammler);

Json mergeMitEintraegen(const Json& merged, const Json& theirs, const Json& mine, const Json* base, bool marked,
                        MergeKonflikte* konflikte = nullptr) {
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
        const auto bi = base ? b.find(id) : b.end();
        Json neu = c;
        if (bi != b.end()) {
            const Json& bItems = mergeListe(mergeWert(*bi->second, "items"));
            const KonfliktSammler sammler{konflikte, "checklists.items", konfliktIdText(c)};
            neu["items"] = _ordne(mergeListeMit(tItems, mItems, marked, &bItems, !marked, &sammler), tItems, mItems, bItems);
        } else {
            neu["items"] = _mergeListById(tItems, mItems, marked, nullptr, !marked);
        }
        r.push_back(std::move(neu));
    }
    return r;
}

Json feldweiseMit(const Json& theirs, const Json& mine, const Json& base, const KonfliktSammler* sammler,
                  const std::string& id, const std::string& vorsilbe) {
    if (!(theirs.is_object() && mine.is_object() && base.is_object())) {
        if (_gleichJson(mine, base)) return theirs;
        // Both changed the whole value (the caller saw theirs differ from base).
        if (!_gleichJson(theirs, mine)) konfliktMelden(sammler, id, vorsilbe, mine, theirs);
        return mine;
    }
    Json r = Json::object();
    auto feld = [&](const std::string& k) {
        const auto ti = theirs.find(k);
        const auto mi = mine.find(k);
        const auto bi = base.find(k);
        const bool tHat = ti != theirs.end(), mHat = mi != mine.end(), bHat = bi != base.end();
        const bool geaendert = (mHat != bHat) || (mHat && bHat && !_gleichJson(*mi, *bi));
        const std::string pfad = vorsilbe.empty() ? k : vorsilbe + "." + k;
        // Theirs changed the field too and holds a value that mine's change replaces.
        const bool auchDort = tHat && (!bHat || !_gleichJson(*ti, *bi)) && (!mHat || !_gleichJson(*ti, *mi)) &&
                              !(sammler && sammler->ohneFeld && vorsilbe.empty() && k == sammler->ohneFeld);
        if (geaendert) {
            if (!mHat) {  // mine removed it
                if (auchDort) konfliktMelden(sammler, id, pfad, Json(), *ti);
                return;
            }
            if (tHat && bHat && ti->is_object() && mi->is_object() && bi->is_object()) {
                r[k] = feldweiseMit(*ti, *mi, *bi, sammler, id, pfad);
            } else {
                r[k] = *mi;
                if (auchDort) konfliktMelden(sammler, id, pfad, *mi, *ti);
            }
        } else if (tHat) {
            r[k] = *ti;
        }
    };
    for (auto it = theirs.begin(); it != theirs.end(); ++it) feld(it.key());
    for (auto it = mine.begin(); it != mine.end(); ++it)
        if (!theirs.contains(it.key())) feld(it.key());
    return r;
}

Json mergeListeMit(const Json& theirs, const Json& mine, bool deletions, const Json* base, bool behalteAlleMeine,
                   const KonfliktSammler* sammler) {
    const IdIndex m = mergeById(mine);
    const IdIndex b = base ? mergeById(*base) : IdIndex{};
    Json r = Json::array();
    std::unordered_set<std::string> imErgebnis;
    for (const Json& t : mergeListe(theirs)) {
        const std::string id = mergeIdOf(t);
        if (id.empty()) {
            r.push_back(t);
            continue;
        }
        const auto mi = m.find(id);
        if (mi != m.end()) {
            const Json& mr = *mi->second;
            const auto bi = b.find(id);
            if (!base) r.push_back(t);
            else if (bi == b.end()) r.push_back(mr);
            else if (_gleichJson(mr, *bi->second)) r.push_back(t);
            else if (_gleichJson(t, *bi->second)) r.push_back(mr);
            else r.push_back(feldweiseMit(t, mr, *bi->second, sammler, konfliktIdText(t), {}));
        } else {
            if (deletions && base && b.count(id)) continue;  // mine deleted it
            r.push_back(t);
        }
        imErgebnis.insert(id);
    }
    for (const Json& e : mergeListe(mine)) {
        std::string id = mergeIdOf(e);
        if (id.empty() || imErgebnis.count(id)) continue;
        if (!behalteAlleMeine && base && b.count(id)) continue;  // theirs deleted it
        r.push_back(e);
        imErgebnis.insert(std::move(id));
    }
    return r;
}

const char* const kMergeGanzWert[] = {"fixtureCsvHeaders", "eosChannelNames", "zugplanBreite", "buehnenplanGb",
                                      "buehnenplanWeitere", "stageplotGb", "textbook", "scheduleTypes",
                                      "focusColors", "timelineOrderMode", "uebertitelMaxZeichen",
                                      "uebertitelMaxZeilen"};

}  // namespace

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
        "sicherheitsGruppen", "umzuege", "showReports"};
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

Json _mergeListById(const Json& theirs, const Json& mine, bool deletions, const Json* base, bool behalteAlleMeine) {
    return mergeListeMit(theirs, mine, deletions, base, behalteAlleMeine, nullptr);
}

Json _feldweise(const Json& theirs, const Json& mine, const Json& base) {
    return feldweiseMit(theirs, mine, base, nullptr, {}, {});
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
    static const Json leer = Json::object();
    const Json& t = theirs && theirs->is_object() ? *theirs : leer;
    const Json& m = mine && mine->is_object() ? *mine : leer;
    const Json* b = nullptr;
    if (base && !base->is_null()) b = base->is_object() ? base : &leer;
    Json r = t;
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (!b) {
            if (!t.contains(it.key())) r[it.key()] = it.value();
            continue;
        }
        const auto bi = b->find(it.key());
        if (bi != b->end() && _gleichJson(*bi, it.value())) continue;
        r[it.key()] = it.value();
    }
    if (deletions && b)
        for (auto it = b->begin(); it != b->end(); ++it)
            if (!m.contains(it.key())) r.erase(it.key());
    return r;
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
    const bool alleMarkiert = traegtGueltigeMarke(theirs) && traegtGueltigeMarke(mine) && traegtGueltigeMarke(base);
    Json r = theirs.is_object() ? theirs : Json::object();

    for (const char* k : kMergeGanzWert) {
        const Json& mv = mergeWert(mine, k);
        const Json& bv = mergeWert(base, k);
        if (_gleichJson(mv, bv)) continue;
        r[k] = mv;
        const Json& tv = mergeWert(theirs, k);
        if (konflikte && mergeHat(theirs, k) && !_gleichJson(tv, bv) && !_gleichJson(tv, mv))
            konflikte->push_back({k, {}, {}, {}, mv, tv});
    }
    auto listenMerge = [&](const std::string& k, bool deletions, bool behalte) {
        const Json& t = mergeListe(mergeWert(theirs, k));
        const Json& m = mergeListe(mergeWert(mine, k));
        const Json& b = mergeListe(mergeWert(base, k));
        const KonfliktSammler sammler{konflikte, k, {}, k == "checklists" ? "items" : nullptr};
        r[k] = _ordne(mergeListeMit(t, m, deletions, &b, behalte, &sammler), t, m, b);
    };
    for (const char* k : {"sections", "customSections"})
        if (mergeHat(mine, k)) listenMerge(k, true, false);
    const auto& vereinigt = unionKeys();
    for (const auto& k : idListKeys()) {
        if (!mergeHat(mine, k)) continue;
        const bool vereinigung = !alleMarkiert && mergeIstIn(vereinigt, k);
        listenMerge(k, !vereinigung, vereinigung);
    }
    for (const char* k : {"tafelBudget", "tafelMassstab"})
        if (mergeHat(mine, k) || mergeHat(base, k))
            r[k] = _mergeJeSchluessel(mergeWertOderNichts(theirs, k), mergeWertOderNichts(mine, k),
                                      mergeWertOderNichts(base, k), alleMarkiert);
    if (mergeHat(mine, "cueNummern"))
        r["cueNummern"] = _mergeJeSchluessel(mergeWertOderNichts(theirs, "cueNummern"),
                                             mergeWertOderNichts(mine, "cueNummern"),
                                             mergeWertOderNichts(base, "cueNummern"), true);
    if (mergeHat(mine, "checklists")) {
        const Json& b = mergeListe(mergeWert(base, "checklists"));
        r["checklists"] = mergeMitEintraegen(mergeWert(r, "checklists"), mergeListe(mergeWert(theirs, "checklists")),
                                             mergeListe(mergeWert(mine, "checklists")), &b, alleMarkiert, konflikte);
    }
    if (mergeHat(mine, "textbookPdfFile")) r["textbookPdfFile"] = mine["textbookPdfFile"];

    // Scenes: first the scene records without their cues, then each scene's cues.
    const Json& tS = mergeListe(mergeWert(theirs, "scenes"));
    const Json& mS = mergeListe(mergeWert(mine, "scenes"));
    const Json& bS = mergeListe(mergeWert(base, "scenes"));
    const Json tO = mergeOhneCues(tS), mO = mergeOhneCues(mS), bO = mergeOhneCues(bS);
    const KonfliktSammler szenenSammler{konflikte, "scenes", {}};
    const Json szenen = _ordne(mergeListeMit(tO, mO, true, &bO, false, &szenenSammler), tO, mO, bO);
    const IdIndex tIx = mergeById(tS), mIx = mergeById(mS), bIx = mergeById(bS);
    Json neu = Json::array();
    for (const Json& s : szenen) {
        const std::string id = mergeIdOf(s);
        if (id.empty()) {
            neu.push_back(s);
            continue;
        }
        const Json& tc = mergeCuesVon(tIx, id);
        const Json& mc = mergeCuesVon(mIx, id);
        const Json& bc = mergeCuesVon(bIx, id);
        Json mit = s;
        const KonfliktSammler cueSammler{konflikte, "cues", konfliktIdText(s)};
        mit["cues"] = _ordne(mergeListeMit(tc, mc, true, &bc, false, &cueSammler), tc, mc, bc);
        neu.push_back(std::move(mit));
    }
    r["scenes"] = std::move(neu);

    neuererStand(r, theirs, mine);
    return markiereGeteilt(r);
}

Json _vereinigeOhneReferenz(const Json& theirs, const Json& mine) {
    Json r = theirs.is_object() ? theirs : Json::object();
    if (mergeHat(theirs, "scenes") || mergeHat(mine, "scenes")) {
        const Json& tS = mergeListe(mergeWert(theirs, "scenes"));
        const Json& mS = mergeListe(mergeWert(mine, "scenes"));
        const IdIndex mIx = mergeById(mS);
        Json neu = Json::array();
        std::unordered_set<std::string> da;
        for (const Json& s : tS) {
            const std::string id = mergeIdOf(s);
            if (id.empty()) {
                neu.push_back(s);
                continue;
            }
            da.insert(id);
            Json mit = s;
            mit["cues"] = mergeErgaenze(mergeWert(s, "cues"), mergeCuesVon(mIx, id));
            neu.push_back(std::move(mit));
        }
        for (const Json& s : mS) {
            std::string id = mergeIdOf(s);
            if (id.empty() || da.count(id)) continue;
            da.insert(std::move(id));
            neu.push_back(s);
        }
        r["scenes"] = std::move(neu);
    }
    for (const auto& k : idListKeys())
        if (mergeHat(mine, k)) r[k] = mergeErgaenze(mergeWert(r, k), mine[k]);
    auto leerNehmen = [&](const std::string& k) {
        if (mergeHat(mine, k) && _istLeer(mergeWertOderNichts(r, k))) r[k] = mine[k];
    };
    for (const auto& [gewerk, keys] : gewerkKeys())
        for (const auto& k : keys) leerNehmen(k);
    for (const char* k : {"sections", "customSections", "customModules"}) leerNehmen(k);
    for (const auto& k : settingKeys()) leerNehmen(k);
    for (const char* k : {"tafelBudget", "tafelMassstab", "cueNummern"})
        if (mergeHat(mine, k))
            r[k] = _mergeJeSchluessel(mergeWertOderNichts(r, k), mergeWertOderNichts(mine, k), nullptr, false);
    if (mergeHat(mine, "checklists"))
        r["checklists"] = mergeMitEintraegen(mergeWert(r, "checklists"), mergeListe(mergeWert(theirs, "checklists")),
                                             mergeListe(mergeWert(mine, "checklists")), nullptr, false);
    if (mergeHat(mine, "textbookPdfFile")) r["textbookPdfFile"] = mine["textbookPdfFile"];
    neuererStand(r, theirs, mine);
    return markiereGeteilt(r);
}

Json mergeForRole(const Json& theirs, const Json& mine, const QString& role, const Json* baseline,
                  MergeKonflikte* konflikte) {
    if (roleCanWrite(role))
        return baseline ? mergeMaster(theirs, mine, *baseline, konflikte) : _vereinigeOhneReferenz(theirs, mine);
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
