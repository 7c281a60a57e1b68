// Show files (".kulisso", a production's JSON text) and show packages (".kulissozip",
// the JSON with its media and prompt-book PDF) as the state writes and reads them. The
// packing and the zip work are in utils/show_paket; this file adds the state's part:
// which production, the folders, the crash log and taking the read production in.

#include "l10n/app_localizations.h"

#include "models/gewerk_plaene.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/show_paket.h"

#include <QDir>

namespace kulisso {

namespace {

// The pointer leads into the list itself and holds only until that list changes. An unknown id
// gives null, which both exports below turn into an empty result.
const Production* finde(const QList<Production>& l, const QString& id) {
    for (const Production& p : l)
        if (p.id == id) return &p;
    return nullptr;
}

// A production that cannot be read is refused before the package writes anything.
struct Unlesbar : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// An exception while the production is turned into text ends here: it is logged, and the caller
// gets the same nullopt as for an unknown id, so only the log tells the two cases apart.
std::optional<QString> AppState::exportProductionJson(const QString& id) const {
    const Production* p = finde(productions, id);
    if (!p) return std::nullopt;
    try {
        return QString::fromStdString(p->toJson().dump());
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("show-paket-export"));
        return std::nullopt;
    }
}

// The result is built up from an empty object and takes over only the keys named below, so a new
// top-level field of a production stays out of this export until it is added here. Scenes are the
// exception: each is copied whole and only its cues are filtered. An unknown id gives a null
// string.
QString AppState::exportProductionGefiltert(const QString& id, bool contacts, const QStringList& gewerke, bool pages,
                                            bool groundPlans, bool cast, bool schedule) const {
    const Production* p = finde(productions, id);
    if (!p) return QString();
    const Json voll = p->toJson();
    // A missing key becomes a JSON null, so "id" and "name" are present in the result in every
    // case.
    const auto wert = [&](const char* k) -> Json {
        const auto it = voll.find(k);
        return it == voll.end() ? Json() : *it;
    };

    Json r = Json::object();
    r["id"] = wert("id");
    r["name"] = wert("name");
    Json szenen = Json::array();
    if (const auto it = voll.find("scenes"); it != voll.end() && it->is_array()) {
        for (const Json& s : *it) {
            if (!s.is_object()) continue;
            Json kopie = s;
            Json cues = Json::array();
            // With no gewerk chosen, every scene still goes out, each with an empty cue list.
            if (!gewerke.isEmpty()) {
                if (const auto c = s.find("cues"); c != s.end() && c->is_array())
                    for (const Json& cue : *c) {
                        if (!cue.is_object()) continue;
                        // A cue without "gewerk", or with null there, counts as "licht". With
                        // gewerke = {"ton"} such a cue is dropped, with {"licht"} it is kept. A
                        // value of another type, such as a number, becomes an empty text and so
                        // matches no named gewerk.
                        const auto g = cue.find("gewerk");
                        const QString gewerk = g == cue.end() || g->is_null() ? QStringLiteral("licht")
                                               : g->is_string()                ? qText(*g)
                                                                               : QString();
                        if (gewerke.contains(gewerk)) cues.push_back(cue);
                    }
            }
            // Overwrites the cues that came along with the copied scene; a scene that had no
            // "cues" gets an empty array.
            kopie["cues"] = std::move(cues);
            szenen.push_back(std::move(kopie));
        }
    }
    r["scenes"] = std::move(szenen);
    if (groundPlans) r["grundbuehnen"] = wert("grundbuehnen");
    if (cast) r["roles"] = wert("roles");
    if (schedule) r["schedule"] = wert("schedule");
    if (contacts) r["contacts"] = wert("contacts");
    // Plan pages follow the chosen gewerke: each one names its own keys in gewerkPlanSchluessel. A
    // key the production lacks is left out here and not written as null.
    if (pages)
        for (const QString& g : gewerke)
            if (const QStringList* schluessel = gewerkPlanSchluessel().find(g))
                for (const QString& k : *schluessel)
                    if (const auto it = voll.find(k.toStdString()); it != voll.end()) r[k.toStdString()] = *it;
    return QString::fromStdString(r.dump(2));
}

QString AppState::_paketMedienDir() const {
    const QString pfad = supportDir + QStringLiteral("/kulisso/paket_medien");
    QDir().mkpath(pfad);
    return pfad;
}

// The production's text comes from the caller; this call adds the prompt-book folder and the
// progress callback. The technical cause goes to the log, while the caller gets the missing media
// and the error to show.
PaketExport AppState::exportProductionZip(const QString& path, const Fortschritt& fortschritt, const QString& text) {
    flushPendingSave();
    const PaketSchreibErgebnis r = schreibeShowPaket(path, text, AppStateTextbookOps::_textbookDir(*this), fortschritt);
    if (!r.ursache.isEmpty()) CrashLog::record(r.ursache, std::nullopt, QStringLiteral("show-paket-export"));
    return PaketExport{r.fehlend, r.fehler};
}

PaketGelesen AppState::leseShowPaket(const QString& path, const Fortschritt& fortschritt) {
    // The kulisso:: is needed: without it the name would find this member function, which hides
    // the free function of the same name.
    const PaketLeseErgebnis r =
        kulisso::leseShowPaket(path, _paketMedienDir(), AppStateTextbookOps::_textbookDir(*this), fortschritt);
    if (!r.ursache.isEmpty()) CrashLog::record(r.ursache, std::nullopt, QStringLiteral("show-paket-import"));
    return PaketGelesen{r.fehler, r.json, r.neueDateien};
}

// Reads a package using only its arguments, with both folders handed in. `unlesbar` may be null;
// otherwise it tells whether the production itself was refused, as distinct from any other package
// error in `r.fehler`.
PaketLeseErgebnis AppState::_paketLesen(const QString& path, const QString& medienDir, const QString& textbookDir,
                                        const Fortschritt& fortschritt, bool* unlesbar) {
    // The production is read before the package writes a single media file, so a
    // package whose production cannot be read leaves nothing behind.
    bool nichtLesbar = false;
    PaketLeseErgebnis r = kulisso::leseShowPaket(path, medienDir, textbookDir, fortschritt, [&](const Json& j) {
        // Only whether fromJson throws matters here, so its result is dropped. The production that
        // is kept is read later from r.json, with its media paths adapted.
        try {
            (void)Production::fromJson(j);
        } catch (const std::exception& e) {
            // Set before the throw, since the exception itself does not reach the caller of
            // _paketLesen as a separate kind of error.
            nichtLesbar = true;
            throw Unlesbar(e.what());
        }
    });
    if (unlesbar) *unlesbar = nichtLesbar;
    return r;
}

// Ends an import; nullopt means success, otherwise the text to show. The cause is logged before
// any return. A refused production is checked ahead of r.fehler so that its own wording wins over
// the package's.
std::optional<QString> AppState::_paketUebernehmen(const PaketLeseErgebnis& r, bool unlesbar,
                                                   std::optional<Production> produktion) {
    // In the window's language, like the package's own notices.
    const QString nichtLesbar = AppLocalizations::of(nullptr).waehle(QStringLiteral("Die Produktion im Paket ist nicht lesbar."),
                                                                     QStringLiteral("The production in the package cannot be read."));
    if (!r.ursache.isEmpty()) CrashLog::record(r.ursache, std::nullopt, QStringLiteral("show-paket-import"));
    if (unlesbar) return nichtLesbar;
    if (r.fehler) return r.fehler;
    if (!_produktionAufnehmen(std::move(produktion))) {
        // The package was unpacked but its production was not taken in, so the files listed as new
        // would belong to nothing. An empty `produktion` ends here too.
        for (const QString& d : r.neueDateien) entferneDateiStill(d);
        return nichtLesbar;
    }
    return std::nullopt;
}

std::optional<QString> AppState::importProductionZip(const QString& path, const Fortschritt& fortschritt) {
    bool unlesbar = false;
    const QString medien = _paketMedienDir();
    const PaketLeseErgebnis r = _paketLesen(path, medien, AppStateTextbookOps::_textbookDir(*this), fortschritt, &unlesbar);
    std::optional<Production> p;
    // Read only after a good package. In the other cases p stays empty, and _paketUebernehmen
    // returns before it looks at p.
    if (!unlesbar && !r.fehler) p = _showDateiLesen(r.json, {medien});
    return _paketUebernehmen(r, unlesbar, std::move(p));
}

std::optional<Production> AppState::_showDateiLesen(const QString& text, const QStringList& medienOrte) {
    try {
        // The parse may throw and is caught here. The overload for Json catches its own errors, so
        // a failure is logged once.
        return _showDateiLesen(liesJsonBegrenzt(text.toStdString()), medienOrte);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("import-json"));
        return std::nullopt;
    }
}

std::optional<Production> AppState::_showDateiLesen(const Json& roh, const QStringList& medienOrte) {
    try {
        // Refused before the media paths are touched: a text such as "[]" is valid JSON but no
        // production. The throw lands in the catch below, which logs it and returns nullopt.
        if (!roh.is_object()) throw JsonTypFehler("Production", "Objekt erwartet, " + jsonTypName(roh).toStdString() + " gefunden");
        return Production::fromJson(medienAufEigeneOrte(roh, medienOrte));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("import-json"));
        return std::nullopt;
    }
}

// The package media folder is added to the caller's places on a copy of the list, so media
// unpacked earlier can be found as well.
bool AppState::importProductionJson(const QString& text, const QStringList& medienOrte) {
    return _produktionAufnehmen(_showDateiLesen(text, QStringList(medienOrte) << _paketMedienDir()));
}

bool AppState::_produktionAufnehmen(std::optional<Production> gelesen) {
    if (!gelesen) return false;
    try {
        Production p = std::move(*gelesen);
        // A snapshot still waiting belongs to the production shown until now.
        _flushPendingUndo();
        // Only the id decides, not the name. Importing the file of "Faust" while that production
        // is in the list gives a second one, "Faust (Import)", with a fresh id; a different
        // production that happens to be called "Faust" keeps its name.
        if (productionById(p.id)) {
            p.id = neueId();
            p.name += QStringLiteral(" (Import)");
        }
        // The id and the first scene are read while p still holds them; the append below moves p
        // away. A production without scenes leaves no scene selected.
        currentProd = p.id;
        currentSceneId = p.scenes.isEmpty() ? std::nullopt : std::optional<QString>(p.scenes.first().id);
        currentCueId.reset();
        productions.append(std::move(p));
        _undoAusgangsstand();
        _save();
        notifyListeners();
        return true;
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("import-json"));
        return false;
    }
}

}  // namespace kulisso
