/*
 * Keeps a production's cue numbering settings per department and the start numbers of its scenes.
 * The setters for step and per-scene mode build a changed copy of the present setting and pass it
 * to _nummerungSetzen, which checks the write right, stores, saves and notifies. Without a current
 * production the setters do nothing.
 */
#include "providers/cues/app_state_nummern.h"

#include "providers/app_state.h"
#include "utils/cues/cue_nummern.h"

namespace kulisso::AppStateNummern {

CueNummerung cueNummerung(const AppState& s, const QString& gewerk) {
    const Production* p = s.currentProduction();
    return p ? cueNummerungVon(*p, gewerk) : CueNummerung{};
}

void _nummerungSetzen(AppState& s, const QString& gewerk, const CueNummerung& n) {
    Production* p = s.currentProduction();
    if (!p) return;
    if (!s._darfSchreiben()) {
        s._denyGewerk(gewerk);
        return;
    }
    // Step 10, or step 1 with per-scene numbering, is stored; plain step 1 removes the entry.
    if (n.schritt != 1 || n.jeSzene) p->cueNummern.insert(gewerk, n);
    else p->cueNummern.remove(gewerk);
    s._save();
    s.notifyListeners();
}

void cueSchrittSetzen(AppState& s, const QString& gewerk, int64_t schritt) {
    _nummerungSetzen(s, gewerk, cueNummerung(s, gewerk).mit(std::max<int64_t>(schritt, 1)));
}

void cueJeSzeneSetzen(AppState& s, const QString& gewerk, bool jeSzene) {
    Production* p = s.currentProduction();
    if (!p) return;
    // The spread changes scenes before _nummerungSetzen makes its own check, so the right is
    // tested here too. A single existing start number is enough to skip it.
    if (jeSzene && s._darfSchreiben() &&
        std::none_of(p->scenes.begin(), p->scenes.end(), [](const Scene& sc) { return sc.startNummer.has_value(); }))
        startnummernVerteilen(*p, 100);
    _nummerungSetzen(s, gewerk, cueNummerung(s, gewerk).mit(std::nullopt, jeSzene));
}

void szenenStartsVerteilen(AppState& s, int64_t abstand) {
    Production* p = s.currentProduction();
    if (!p) return;
    startnummernVerteilen(*p, abstand);
    s._save();
    s.notifyListeners();
}

void szenenStartSetzen(AppState& s, const QString& sceneId, std::optional<double> start) {
    Production* p = s.currentProduction();
    if (!p) return;
    for (Scene& sc : p->scenes)
        if (sc.id == sceneId) {
            // 0 is kept as a valid start.
            sc.startNummer = start && *start >= 0 ? start : std::nullopt;
            s._save();
            s.notifyListeners();
            return;
        }
}

QString naechsteNummerFuer(const AppState& s, const QString& gewerk, const QString& sceneId, bool neueSzene) {
    const Production* p = s.currentProduction();
    if (!p) return QStringLiteral("1");
    if (neueSzene) return naechsteCueNummerNeueSzene(*p, gewerk);
    const bool da =
        std::any_of(p->scenes.begin(), p->scenes.end(), [&](const Scene& sc) { return sc.id == sceneId; });
    // An id no scene carries is passed on as empty.
    return naechsteCueNummer(*p, gewerk, da ? sceneId : QString());
}

}  // namespace kulisso::AppStateNummern
