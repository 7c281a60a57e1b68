// The live session's side in the application state: pushing the production after
// edits, reconciling a production that arrives, taking a host's show over or asking
// whether it is the same show, and following the active cue of the computer that
// runs the show.

#include "providers/app_state.h"
#include "providers/app_state_papierkorb.h"
#include "services/geteilt/shared_file.h"
#include "utils/absturz/crash_log.h"
#include "utils/zusammenarbeit/production_merge.h"
#include "utils/zusammenarbeit/sitzungs_abgleich.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

namespace kulisso {

void AppState::_sitzungEinrichten() {
    sessionKennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // start() on a running single-shot timer begins the wait again, so a burst of edits ends in
    // one push 800 ms after the last of them.
    m_sessionPushTimer.setSingleShot(true);
    m_sessionPushTimer.setInterval(800);
    connect(&m_sessionPushTimer, &QTimer::timeout, this, &AppState::_sendeSession);
}

// Made on first use and bound to sessionKennung from then on, so _sitzungEinrichten has to run
// before the first call.
AbgleichGast& AppState::_sitzungGast() {
    if (!m_sitzungGast) m_sitzungGast = std::make_shared<AbgleichGast>(sessionKennung);
    return *m_sitzungGast;
}

// Made on first use and again after every reset. Without a set id it gets a random one, so each
// rebuild then starts under a new id. If a guest object exists, what it returns for a successor is
// passed in as well.
AbgleichGastgeber& AppState::_sitzungGastgeber() {
    if (!m_sitzungGastgeber) {
        const QString kennung = m_sessionGastgeberSitzung.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        const std::optional<QString> vorher = m_sitzungGast ? m_sitzungGast->sitzungFuerNachfolger() : std::nullopt;
        m_sitzungGastgeber = std::make_shared<AbgleichGastgeber>(kennung, vorher);
    }
    return *m_sitzungGastgeber;
}

// The host object takes its id only when it is made, so a new id means dropping it. The early
// return keeps the object and its state when the same id is set again.
void AppState::setSessionGastgeberSitzung(const std::optional<QString>& kennung) {
    if (kennung == m_sessionGastgeberSitzung) return;
    m_sessionGastgeberSitzung = kennung;
    m_sitzungGastgeber.reset();
}

// The guest object stays but forgets, while the host object is made anew on next use. Stopping the
// timer keeps an edit from before the reset from being pushed after it.
void AppState::resetSessionBaseline() {
    if (m_sitzungGast) m_sitzungGast->vergessen();
    m_sitzungGastgeber.reset();
    m_sessionPushTimer.stop();
}

// ---- Pushing ----------------------------------------------------------------------

bool AppState::sessionSyncAktiv() const {
    const Production* p = currentProduction();
    // A production with a shared link is neither pushed nor merged through the session.
    return p && sessionSenden && !sharedLinkFor(p->id);
}

void AppState::_scheduleSessionSync() {
    // While a received production is being applied, the changes that this makes must not start a
    // push of their own.
    if (!sessionSyncAktiv() || sessionEmpfaengt) return;
    m_sessionPushTimer.start();
}

void AppState::_sendeSession() {
    const Production* p = currentProduction();
    // Checked again because the production, its shared link or the callback may have changed
    // during the timer's wait. What goes out is the state at this moment, not the one at the time
    // of the edit.
    if (!p || !sessionSyncAktiv()) return;
    const Json form = _sitzungFuerServer(*p);
    sessionSenden(sessionIstGastgeber ? _sitzungGastgeber().ausgeben(form) : _sitzungGast().ausgeben(form));
}

void AppState::sessionGastIstDa() {
    if (sessionIstGastgeber) _sendeSession();
}

// ---- Receiving -----------------------------------------------------------------------

void AppState::applySessionProduction(const Json& prod) {
    Production* p = currentProduction();
    const auto idIt = prod.find("id");
    // A missing or non-string id counts as a different production, which leads to the takeover
    // path below.
    const bool gleicheId = p && idIt != prod.end() && idIt->is_string() && qText(*idIt) == p->id;
    if (gleicheId) {
        if (!sessionSyncAktiv()) return;
        sessionEmpfaengt = true;
        try {
            // The received form carries media names only, so the local paths are collected before
            // the merge replaces the production and are put back afterwards.
            const QHash<QString, QString> pfade = _sitzungMedienPfadeVon(*p);
            const Json lokal = _sitzungFuerServer(*p);
            Json empfangen = prod;
            medienPfadeZuNamen(empfangen);
            std::optional<Json> gemischt;
            if (sessionIstGastgeber)
                gemischt = _sitzungGastgeber().zusammenfuehren(empfangen, lokal);
            else
                gemischt = _sitzungGast().empfangen(empfangen, lokal);
            if (!gemischt) {
                sessionEmpfaengt = false;
                return;
            }
            _sitzungMergedAnwenden(*gemischt);
            // Looked up anew: p is from before the merge was applied and is not used past that
            // point.
            if (Production* neu = currentProduction()) {
                _sitzungMedienPfadeHer(*neu, pfade);
            }
            _sessionMedienNachfordern();
            // The host sends the merged state out at once. A guest pushes only if its state still
            // holds something open, and through the timer.
            if (sessionIstGastgeber) {
                _sendeSession();
            } else if (const Production* jetzt = currentProduction();
                       jetzt && _sitzungGast().nochOffen(_sitzungFuerServer(*jetzt))) {
                // Has to be cleared before the call below, since _scheduleSessionSync does nothing
                // while the flag is set.
                sessionEmpfaengt = false;
                _scheduleSessionSync();
            }
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("session-sync"));
        }
        // Reached after an exception too; a flag left set would block every later scheduled push.
        sessionEmpfaengt = false;
        return;
    }
    // A different production is taken over by guests only; a host keeps its own.
    if (sessionIstGastgeber || !sessionSenden) return;
    try {
        const Json kopie = _kopie(prod);
        if (!_gleicheShowFragen(kopie)) _uebernimmVomHost(kopie);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("session-uebernahme"));
    }
}

// ---- The same show under another copy ---------------------------------------------------

QString AppState::showNameKern(const QString& name) {
    // Matches any run of copy suffixes at the end. The name is lowercased first, so "Hamlet (2)
    // (Import)" becomes "hamlet", while a name that is only "(2)" becomes empty and matches no
    // show.
    static const QRegularExpression anhang(QStringLiteral("(\\s*\\((\\d+|import)\\))+$"));
    QString k = name.trimmed().toLower();
    k.remove(anhang);
    return k.trimmed();
}

const Production* AppState::_gleichnamigeShow(const Json& kopie) const {
    const auto n = kopie.find("name");
    const QString kern = showNameKern(n != kopie.end() && n->is_string() ? qText(*n) : QString());
    if (kern.isEmpty()) return nullptr;
    const auto i = kopie.find("id");
    const QString id = i != kopie.end() && i->is_string() ? qText(*i) : QString();
    const Production* aktuell = currentProduction();
    const Production* erster = nullptr;
    for (const Production& p : productions) {
        // An equal id is not another copy but the same production, and one with a shared link
        // stays out of the session.
        if (p.id == id || showNameKern(p.name) != kern || sharedLinkFor(p.id)) continue;
        // The current production wins over earlier matches in the list; without it the first match
        // is returned.
        if (&p == aktuell) return &p;
        if (!erster) erster = &p;
    }
    return erster;
}

// True means the question is open and the takeover has to wait for sessionGleicheShowAntwort;
// false lets the caller take the host's show over at once.
bool AppState::_gleicheShowFragen(const Json& kopie) {
    const auto i = kopie.find("id");
    const QString id = i != kopie.end() && i->is_string() ? qText(*i) : QString();
    for (const Production& p : productions)
        if (p.id == id) return false;
    if (gleicheShowFrage) {
        const auto hi = gleicheShowFrage->host.find("id");
        if (hi != gleicheShowFrage->host.end() && hi->is_string() && qText(*hi) == id) {
            // The host sent the same show again while the question is open: the answer will then
            // work with the newest copy, and the user is not asked twice.
            gleicheShowFrage->host = kopie;
            return true;
        }
        // The open question concerns another show of the host and no longer applies.
        gleicheShowFrage.reset();
        notifyListeners();
    }
    const Production* gleich = _gleichnamigeShow(kopie);
    if (!gleich) return false;
    gleicheShowFrage = GleicheShowFrage{gleich->id, gleich->name, kopie};
    notifyListeners();
    return true;
}

bool AppState::_gemeinsameCues(const Json& host, const Json& mine) {
    const auto ids = [](const Json& p) {
        QSet<QString> r;
        const auto sc = p.find("scenes");
        if (sc == p.end() || !sc->is_array()) return r;
        for (const Json& s : *sc) {
            if (!s.is_object()) continue;
            const auto cues = s.find("cues");
            if (cues == s.end() || !cues->is_array()) continue;
            for (const Json& c : *cues) {
                if (!c.is_object()) continue;
                const auto id = c.find("id");
                if (id != c.end() && id->is_string()) r.insert(qText(*id));
            }
        }
        return r;
    };
    const QSet<QString> h = ids(host);
    // A host show without cue ids gives nothing to compare and counts as matching, so the local
    // content is merged in rather than replaced.
    if (h.isEmpty()) return true;
    const QSet<QString> m = ids(mine);
    qsizetype beide = 0;
    for (const QString& id : h)
        if (m.contains(id)) ++beide;
    // At least a third of the host's cues must exist locally. With 10 host cues, 3 shared ones
    // give 9 < 10 and false, 4 give 12 and true. Multiplying avoids the rounding of an integer
    // division.
    return !(3 * beide < h.size());
}

void AppState::sessionGleicheShowAntwort(bool verbinden) {
    if (!gleicheShowFrage) return;
    // Copied out because the reset below destroys the question, while its host form is needed to
    // the end.
    const GleicheShowFrage frage = *gleicheShowFrage;
    gleicheShowFrage.reset();
    const Production* lokal = productionById(frage.lokalId);
    // The local production may have been deleted while the question was open; then only the
    // takeover is left.
    if (!verbinden || !lokal) {
        _uebernimmVomHost(frage.host);
        return;
    }
    Json lokalForm = _sitzungFuerServer(*lokal);
    // Both forms must name the same production before the merge, and the result has to live on
    // under the host's id.
    lokalForm["id"] = frage.host.value("id", std::string());
    Json gemischt = _gemeinsameCues(frage.host, lokalForm)
                        ? mergeForRole(frage.host, lokalForm, QStringLiteral("master"))
                        : _kopie(frage.host);
    gemischt["name"] = frage.host.value("name", std::string());
    // Must come before the removal: lokal points into productions and is invalid once the list
    // changes.
    AppStatePapierkorb::_inPapierkorbLegen(*this, *lokal);
    productions.removeIf([&](const Production& p) { return p.id == frage.lokalId; });
    _uebernimmVomHost(gemischt);
    // _uebernimmVomHost has just recorded the merged form as taken over, but the host holds only
    // its own. Recording that one instead keeps the local additions apart from it, and the push
    // scheduled next sends them.
    _sitzungGast().uebernommen(frage.host);
    _scheduleSessionSync();
}

// A local production that holds something the host's lacks is kept in the trash first:
// taking the host's version over replaces it whole.
static bool sitzungLokalHatMehr(const Json& host, const Json& lokal) {
    // If merging the local form into the host's leaves the text unchanged, the local one holds
    // nothing extra and needs no trash entry.
    const Json zusammen = mergeForRole(host, lokal, QStringLiteral("master"));
    return geteilterText(zusammen) != geteilterText(host);
}

void AppState::_uebernimmVomHost(Json map) {
    try {
        medienPfadeZuNamen(map);
        // Parsed before the list is touched, so a form that makes this throw leaves the
        // productions as they were.
        Production neu = Production::fromJson(map);
        // A prompt-book name that is not a bare safe name would name a path of the host.
        if (neu.textbookPdfFile != medienNameVon(neu.textbookPdfFile)) neu.textbookPdfFile.clear();
        QHash<QString, QString> pfade;
        bool ersetzt = false;
        for (Production& p : productions) {
            if (p.id != neu.id) continue;
            // Must be read before p is overwritten below; for a production that is new here the
            // hash stays empty.
            pfade = _sitzungMedienPfadeVon(p);
            if (sitzungLokalHatMehr(map, _sitzungFuerServer(p))) {
                // A copy for the trash; the folder stays with the production of this id.
                PapierkorbEintrag e;
                e.id = p.id;
                e.name = p.name;
                // Invalid UTF-8 is replaced instead of making dump() throw, which would end the
                // takeover.
                e.json = QString::fromStdString(p.toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
                papierkorb.prepend(e);
                AppStatePapierkorb::_papierkorbSpeichern(*this);
            }
            p = neu;
            ersetzt = true;
            break;
        }
        if (!ersetzt) productions.append(neu);
        // Set before _undoAusgangsstand, which takes its snapshot of the current production.
        currentProd = neu.id;
        _undoAusgangsstand();
        if (Production* p = productionById(neu.id)) {
            _sitzungMedienPfadeHer(*p, pfade);
            currentSceneId = p->scenes.isEmpty() ? std::nullopt : std::optional<QString>(p->scenes.first().id);
        }
        // The selected cue belonged to the state before the takeover and may not exist in the new
        // one.
        currentCueId.reset();
        _sperrStandMerken();
        _sitzungGast().uebernommen(map);
        sessionUebernommenName = neu.name;
        _sessionMedienNachfordern();
        _save();
        notifyListeners();
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("session-uebernahme"));
    }
}

// ---- The active cue of the computer that runs the show -------------------------------------

void AppState::remoteCueGemeldet(const QString& cueId) {
    if (followRemoteCue) {
        applyRemoteActiveCue(cueId);
        return;
    }
    // An id that findCue does not resolve is dropped, so the last known remote cue stays. Without
    // following, the user's own selection is not moved.
    if (!findCue(cueId)) return;
    remoteActiveCueId = cueId;
    notifyListeners();
}

// Moves scene, cue and department together, so the selected cue fits the department shown.
void AppState::applyRemoteActiveCue(const QString& cueId) {
    const std::optional<CueOrt> ort = findCue(cueId);
    if (!ort) return;
    remoteActiveCueId = cueId;
    currentSceneId = ort->scene->id;
    currentCueId = cueId;
    activeGewerk = ort->cue->gewerk;
    notifyListeners();
}

void AppState::remoteStelleGemeldet(const QString& markerId) {
    // A repeated report ends here and causes no further notification.
    if (markerId.isEmpty() || remoteMarkerId == markerId) return;
    remoteMarkerId = markerId;
    notifyListeners();
}

void AppState::setFollowRemoteCue(bool an) {
    followRemoteCue = an;
    // Before boxReady the choice holds in memory only and is not stored.
    if (boxReady) _put(QStringLiteral("followRemoteCue"), an);
    notifyListeners();
}

}  // namespace kulisso
