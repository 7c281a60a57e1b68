// What the live session needs of the shared production file's helpers: the server
// form of a production, its media paths, and applying a merged production. The session
// uses the shared file's own; only putting paths back works on a given production
// (the shared file's puts them into the current one).

#include "providers/app_state.h"
#include "services/geteilt/shared_file.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <functional>

namespace kulisso {

namespace {

// Every media path of a production's JSON: a non-empty text under "filePath",
// "photoPath" or "file", at any depth.
void sitzungStellenGehen(Json& j, const std::function<void(Json&)>& tun) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if ((k == "filePath" || k == "photoPath" || k == "file") && it->is_string()) {
                if (!it->get_ref<const std::string&>().empty()) tun(*it);
            } else {
                sitzungStellenGehen(*it, tun);
            }
        }
    } else if (j.is_array()) {
        for (Json& e : j) sitzungStellenGehen(e, tun);
    }
}

}  // namespace

Json AppState::_sitzungFuerServer(const Production& p) const {
    Json j = p.toJson();
    _fuerServer(j);
    return j;
}

QHash<QString, QString> AppState::_sitzungMedienPfadeVon(const Production& p) const { return _medienPfadeVon(p); }

void AppState::_sitzungMedienPfadeHer(Production& p, const QHash<QString, QString>& pfade) const {
    if (pfade.isEmpty()) return;
    Json j = p.toJson();
    bool geaendert = false;
    sitzungStellenGehen(j, [&](Json& wert) {
        const auto it = pfade.constFind(qText(wert));
        if (it == pfade.cend()) return;
        wert = jText(*it);
        geaendert = true;
    });
    if (geaendert) p = Production::fromJson(j);
}

void AppState::_sitzungMergedAnwenden(const Json& merged) { _applyMergedToCurrent(merged); }

}  // namespace kulisso
