// Operations on the list of productions: create, switch, rename, delete into the
// trash, read one from show-file text, and copy chosen parts of another production into
// the current one. Each change ends in the save step with an undo snapshot and a
// notification; the ones that replace the current production seed the undo list.

#include "l10n/app_localizations.h"

#include "models/gewerk_plaene.h"
#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "utils/absturz/crash_log.h"

#include <QDateTime>

namespace kulisso {

namespace {

// A count of what an import took, with the word after it in the singular for one.
QString uebernommenZahl(qsizetype n, const QString& eins, const QString& viele) {
    // The callers' words begin with a space, so " Szene" becomes the pattern "%1 Szene".
    return AppLocalizations::anzahlIn(n, QStringLiteral("%1") + eins, QStringLiteral("%1") + viele);
}

// A copy of a record through its JSON form, with a new id.
template <class T>
T mitNeuerId(const T& r) {
    Json j = r.toJson();
    // The id is swapped in the JSON before parsing, so the record is built with its new id and the
    // source keeps its own.
    j["id"] = jText(neueId());
    return T::fromJson(j);
}

template <class T>
void uebernehmen(QList<T>& ziel, const QList<T>& quelle, bool ersetzen) {
    // The target is emptied before the source is read, so the two must not be the same list;
    // importFromProduction ensures this by reading from its own copy.
    if (ersetzen) ziel.clear();
    for (const T& r : quelle) ziel.append(mitNeuerId(r));
}

// Accepts null, so callers can pass the result of a lookup directly; no production and a
// production without scenes both give no selection.
std::optional<QString> ersteSzene(const Production* p) {
    if (!p || p->scenes.isEmpty()) return std::nullopt;
    return p->scenes.first().id;
}

}  // namespace

void AppState::newProduction(const std::optional<QString>& name) {
    CrashLog::spur(QStringLiteral("Neue Produktion angelegt"));
    // Runs while the previous production is still current, before currentProd changes and the undo
    // list is seeded anew.
    _flushPendingUndo();

    QString n = name.value_or(QString()).trimmed();
    // A name that is missing or only spaces gets a number from the list size: with two productions
    // present the new one is number 3.
    if (n.isEmpty()) n = waehle(QStringLiteral("Produktion "), QStringLiteral("Production ")) + QString::number(productions.size() + 1);

    Production p;
    p.name = n;
    p.sections = defaultSections(tr());
    p.geaendertMs = QDateTime::currentMSecsSinceEpoch();
    for (const HousePerson& person : houseProfile.ensemble) {
        const QString darsteller = person.name.trimmed();
        if (darsteller.isEmpty()) continue;
        Role r;
        r.actor = darsteller;
        // The size is read before the append, so the first role takes colour 0 and the next colour
        // 1. Blank ensemble names were skipped above and use up no colour.
        r.color = rollenFarbe(p.roles.size());
        p.roles.append(std::move(r));
    }
    // The id must be read here, because the next line moves the production into the list.
    currentProd = p.id;
    productions.append(std::move(p));
    currentSceneId.reset();
    currentCueId.reset();
    _undoAusgangsstand();
    _save();
    notifyListeners();
}

void AppState::switchProduction(const QString& id) {
    CrashLog::spur(QStringLiteral("Produktion gewechselt"));
    _flushPendingUndo();
    currentProd = id;
    // Depends on currentProd being set just above, since currentProduction() has to resolve to the
    // new production for its first scene to be selected.
    currentSceneId = ersteSzene(currentProduction());
    currentCueId.reset();
    _undoAusgangsstand();
    _save();
    notifyListeners();
}

void AppState::renameProduction(const QString& id, const QString& name) {
    const Production* cur = currentProduction();
    // Only the linked current production is refused; another production can be renamed even while
    // this one is view-only. nurAnsehen() is false on tabs 9 and 10, so the rename goes through
    // there.
    if (nurAnsehen() && cur && cur->id == id) {
        _nurAnsehenMelden();
        return;
    }
    if (Production* p = productionById(id)) {
        p->name = name;
        // Called after the name is set, because the folder is named after the production's present
        // name.
        AppStatePapierkorb::_ordnerUmbenennen(*this, id);
    }
    _save();
    notifyListeners();
}

void AppState::deleteProduction(const QString& id) {
    CrashLog::spur(QStringLiteral("Produktion in den Papierkorb"));
    _flushPendingUndo();
    // The last production is never deleted.
    if (productions.size() <= 1) return;
    const Production* p = productionById(id);
    if (!p) return;
    // Asked before the removal, while the production can still be found as the current one.
    const bool warAktuell = currentProduction()->id == id;
    // Must come before removeIf: p points into the list and is no longer valid once the element is
    // gone.
    AppStatePapierkorb::_inPapierkorbLegen(*this, *p);
    productions.removeIf([&](const Production& x) { return x.id == id; });
    // Deleting another production leaves the selection and the undo list alone. Otherwise the
    // first remaining production takes over, and the size check above guarantees that there is
    // one.
    if (warAktuell) {
        currentProd = productions.first().id;
        currentSceneId = ersteSzene(&productions.first());
        currentCueId.reset();
        _undoAusgangsstand();
    }
    _save();
    notifyListeners();
}

std::optional<Production> AppState::leseProduktionAusDatei(const QString& text) const {
    try {
        const Json j = liesJsonBegrenzt(text.toStdString());
        // Valid JSON that is not an object, such as a list, is turned down here; text that makes
        // the parser throw ends in the catch. Both give the caller an empty result, and the
        // production list is not touched.
        if (!j.is_object()) return std::nullopt;
        return leseProduktionAusMap(j);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Production> AppState::leseProduktionAusMap(const Json& map) const {
    try {
        return Production::fromJson(map);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Copies the chosen parts into the current production and returns a summary such as "3 Szenen, 2
// Rollen". A given source takes precedence over sourceId, which allows a production that is not in
// the list. The result is empty when the import is refused and also when the chosen parts hold
// nothing.
QString AppState::importFromProduction(const QString& sourceId, bool contacts, bool replace, const QStringList& gewerke,
                                       bool pages, bool groundPlans, const Production* source, bool roles, bool scenes,
                                       bool schedule) {
    if (!source) source = productionById(sourceId);
    Production* ziel = currentProduction();
    if (!source || !ziel || source->id == ziel->id || sharedEditLocked()) return QString();
    // The source may be an element of the list that the department pages replace below.
    const Production quelle = *source;

    QStringList teile;
    if (groundPlans && !quelle.grundbuehnen.isEmpty()) {
        uebernehmen(ziel->grundbuehnen, quelle.grundbuehnen, replace);
        teile << uebernommenZahl(quelle.grundbuehnen.size(), waehle(QStringLiteral(" Grundbühne"), QStringLiteral(" stage layout")),
                                 waehle(QStringLiteral(" Grundbühnen"), QStringLiteral(" stage layouts")));
    }
    if (scenes && !quelle.scenes.isEmpty()) {
        if (replace) ziel->scenes.clear();
        for (const Scene& s : quelle.scenes) {
            Json sj = s.toJson();
            sj["id"] = jText(neueId());
            Json cues = Json::array();
            for (const Cue& c : s.cues) {
                // An empty gewerke means no filter. With only licht chosen, a scene with two licht
                // cues and one audio cue arrives with two; a scene left without cues is still
                // copied and counted.
                if (!gewerke.isEmpty() && !gewerke.contains(c.gewerk)) continue;
                Json cj = c.toJson();
                cj["id"] = jText(neueId());
                cues.push_back(std::move(cj));
            }
            sj["cues"] = std::move(cues);
            Scene kopie = Scene::fromJson(sj);
            if (!groundPlans) kopie.gbId.clear();
            ziel->scenes.append(std::move(kopie));
        }
        teile << uebernommenZahl(quelle.scenes.size(), waehle(QStringLiteral(" Szene"), QStringLiteral(" scene")),
                                 waehle(QStringLiteral(" Szenen"), QStringLiteral(" scenes")));
    }
    if (roles && !quelle.roles.isEmpty()) {
        uebernehmen(ziel->roles, quelle.roles, replace);
        teile << uebernommenZahl(quelle.roles.size(), waehle(QStringLiteral(" Rolle"), QStringLiteral(" role")),
                                 waehle(QStringLiteral(" Rollen"), QStringLiteral(" roles")));
    }
    if (schedule && !quelle.schedule.isEmpty()) {
        uebernehmen(ziel->schedule, quelle.schedule, replace);
        teile << uebernommenZahl(quelle.schedule.size(), waehle(QStringLiteral(" Termin"), QStringLiteral(" date")),
                                 waehle(QStringLiteral(" Termine"), QStringLiteral(" dates")));
    }
    if (contacts && !quelle.contacts.isEmpty()) {
        uebernehmen(ziel->contacts, quelle.contacts, replace);
        teile << uebernommenZahl(quelle.contacts.size(), waehle(QStringLiteral(" Kontakt"), QStringLiteral(" contact")),
                                 waehle(QStringLiteral(" Kontakte"), QStringLiteral(" contacts")));
    }

    if (pages) {
        const Json qj = quelle.toJson();
        // Taken after the parts above were added, so they are contained in it and survive when the
        // whole production is replaced further down.
        Json zj = ziel->toJson();
        qsizetype anzahl = 0;
        const QStringList abteilungen = gewerke.isEmpty() ? gewerkPlanSchluessel().keys() : gewerke;
        for (const QString& g : abteilungen) {
            const QStringList* schluessel = gewerkPlanSchluessel().find(g);
            if (!schluessel) continue;
            for (const QString& k : *schluessel) {
                const auto it = qj.find(k.toStdString());
                if (it == qj.end() || !it->is_array() || it->empty()) continue;
                // The source list takes the place of the target's list whatever replace says, and
                // its rows keep their ids. Empty or missing source lists were skipped above, so
                // they do not wipe rows of the target.
                zj[k.toStdString()] = *it;
                anzahl += qsizetype(it->size());
            }
        }
        // Without any rows the production is not rebuilt from JSON at all. Lists of 4 and 3 rows
        // count as 7 in the summary.
        if (anzahl > 0) {
            Production neu = Production::fromJson(zj);
            // The id has to stay the same, since currentProd refers to the production by it. The
            // assignment below replaces the content in place, so the position in the list is kept
            // too.
            neu.id = ziel->id;
            *ziel = std::move(neu);
            teile << uebernommenZahl(anzahl, waehle(QStringLiteral(" Eintrag der Gewerke-Seite"), QStringLiteral(" row from the departments page")),
                                     waehle(QStringLiteral(" Einträge der Gewerke-Seite"), QStringLiteral(" rows from the departments page")));
        }
    }

    _save();
    notifyListeners();
    return teile.join(QStringLiteral(", "));
}

}  // namespace kulisso
