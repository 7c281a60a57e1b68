// The live session's side in the application state: pushing the production after
// edits, reconciling a production that arrives, taking a host's show over or asking
// whether it is the same show, and following the active cue of the computer that
// runs the show.

#include "providers/app_state.h"
#include "l10n/app_localizations.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "services/geteilt/shared_file.h"
#include "utils/absturz/crash_log.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"
#include "utils/zusammenarbeit/sitzungs_abgleich.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSysInfo>
#include <QUuid>

namespace kulisso {

void AppState::_sitzungEinrichten() {
    sessionKennung = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_sessionPushTimer.setSingleShot(true);
    m_sessionPushTimer.setInterval(800);
    connect(&m_sessionPushTimer, &QTimer::timeout, this, &AppState::_sendeSession);
}

AbgleichGast& AppState::_sitzungGast() {
    if (!m_sitzungGast) m_sitzungGast = std::make_shared<AbgleichGast>(sessionKennung);
    return *m_sitzungGast;
}

AbgleichGastgeber& AppState::_sitzungGastgeber() {
    if (!m_sitzungGastgeber) {
        const QString kennung = m_sessionGastgeberSitzung.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        const std::optional<QString> vorher = m_sitzungGast ? m_sitzungGast->sitzungFuerNachfolger() : std::nullopt;
        m_sitzungGastgeber = std::make_shared<AbgleichGastgeber>(kennung, vorher);
        // The guests of the host this computer followed still build on the base it had.
        if (vorher && m_sitzungGast->basis())
            m_sitzungGastgeber->vorherBasisSetzen(m_sitzungGast->basisVersion(), *m_sitzungGast->basis());
    }
    return *m_sitzungGastgeber;
}

void AppState::setSessionGastgeberSitzung(const std::optional<QString>& kennung) {
    if (kennung == m_sessionGastgeberSitzung) return;
    m_sessionGastgeberSitzung = kennung;
    m_sitzungGastgeber.reset();
}

// ---- What outlives a session ---------------------------------------------------------
//
// A computer that left (or quit) and joins again has no baseline: without one its
// edits made meanwhile, or those the session never got, would count as nothing and the
// host's version would win every field. The last state it shared is kept in the box,
// keyed by the production, and taken (once) by the first production of the next join.

namespace {

QString sitzungStandSchluessel(const QString& produktionsId) { return QStringLiteral("sitzungStand_") + produktionsId; }

// The labels of the cues `gemischt` holds other than `empfangen` ("107 Titel"); with
// `sonst` set when anything else differs as well. The cues and top-level keys of
// `konflikte` are left out: there the session had a value of its own.
QStringList sitzungEingebrachteCues(const Json& gemischt, const Json& empfangen, bool& sonst,
                                    const MergeKonflikte& konflikte = {}) {
    QSet<QString> strittig;
    for (const MergeKonflikt& k : konflikte)
        if (k.liste == "cues") strittig.insert(QString::fromStdString(k.id));
    QHash<QString, std::string> vorher;
    const auto szenen = [](const Json& p) {
        const auto it = p.find("scenes");
        return it != p.end() && it->is_array() ? *it : Json::array();
    };
    for (const Json& sc : szenen(empfangen)) {
        if (!sc.is_object() || !sc.contains("cues") || !sc["cues"].is_array()) continue;
        for (const Json& c : sc["cues"])
            if (c.is_object() && c.contains("id") && c["id"].is_string()) vorher.insert(qText(c["id"]), c.dump());
    }
    QStringList cues;
    for (const Json& sc : szenen(gemischt)) {
        if (!sc.is_object() || !sc.contains("cues") || !sc["cues"].is_array()) continue;
        for (const Json& c : sc["cues"]) {
            if (!c.is_object() || !c.contains("id") || !c["id"].is_string() || strittig.contains(qText(c["id"]))) continue;
            const auto alt = vorher.constFind(qText(c["id"]));
            if (alt != vorher.cend() && *alt == c.dump()) continue;
            const QString num = c.contains("num") && c["num"].is_string() ? qText(c["num"]) : QString();
            const QString titel = c.contains("title") && c["title"].is_string() ? qText(c["title"]) : QString();
            cues << (num + u' ' + titel).trimmed();
        }
    }
    Json a = gemischt, b = empfangen;
    for (Json* j : {&a, &b}) {
        j->erase("scenes");
        j->erase("geaendert");
        for (const MergeKonflikt& k : konflikte)
            if (k.liste != "cues" && k.liste != "scenes") j->erase(k.liste.substr(0, k.liste.find('.')));
    }
    sonst = geteilterText(a) != geteilterText(b);
    return cues;
}

// A copy of a production for the trash; the folder stays with the production of this id.
void sitzungFassungAufbewahren(AppState& s, const Production& p) {
    PapierkorbEintrag e;
    e.id = p.id;
    e.name = p.name;
    e.json = QString::fromStdString(p.toJson().dump(-1, ' ', false, Json::error_handler_t::replace));
    s.papierkorb.prepend(e);
    AppStatePapierkorb::_papierkorbSpeichern(s);
}

// What this computer brought into the session that the session did not have. What was
// a conflict is not among it (the session had it, with another value): the conflict
// notice names it.
void sitzungEingebrachtSetzen(std::optional<QStringList>& ziel, const Json& gemischt, const Json& hostStand,
                              const MergeKonflikte& konflikte) {
    bool sonst = false;
    const QStringList cues = sitzungEingebrachteCues(gemischt, hostStand, sonst, konflikte);
    if (!cues.isEmpty() || sonst) ziel = cues;
}

// The host name this computer's side of a conflict note is given, as the shared file's.
QString sitzungHostName() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Unbekannt") : host;
}

}  // namespace

void AppState::sessionStandMerken() {
    if (!boxReady) return;
    std::optional<std::string> text;
    if (sessionIstGastgeber) {
        if (m_sitzungGastgeber && m_sitzungGastgeber->version() > 0) {
            const auto it = m_sitzungGastgeber->staende().find(m_sitzungGastgeber->version());
            if (it != m_sitzungGastgeber->staende().end()) text = it->second;
        }
    } else if (m_sitzungGast && m_sitzungGast->basis()) {
        text = m_sitzungGast->basis()->dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    if (!text) return;
    try {
        const Json stand = Json::parse(*text);
        const auto id = stand.find("id");
        if (id == stand.end() || !id->is_string()) return;
        _put(sitzungStandSchluessel(qText(*id)), QString::fromStdString(*text));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("session-stand"));
    }
}

std::optional<Json> AppState::_sitzungStandNehmen(const QString& produktionsId) {
    if (!_box) return std::nullopt;
    const QuelmValue wert = _boxWert(sitzungStandSchluessel(produktionsId));
    if (wert.isNull()) return std::nullopt;
    // Once: a later join has a baseline of its own, or this one is outdated.
    if (boxReady) _put(sitzungStandSchluessel(produktionsId), QuelmValue());
    const QuelmText* t = wert.getIf<QuelmText>();
    if (!t) return std::nullopt;
    try {
        Json j = Json::parse(t->toQString().toStdString());
        if (!j.is_object()) return std::nullopt;
        medienPfadeZuNamen(j);
        return j;
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("session-stand"));
        return std::nullopt;
    }
}

void AppState::sessionJetztSenden() {
    if (!m_sessionPushTimer.isActive()) return;
    m_sessionPushTimer.stop();
    _sendeSession();
}

bool AppState::sessionNochOffen() {
    const Production* p = currentProduction();
    if (!p || !sessionSyncAktiv() || sessionIstGastgeber) return false;
    return m_sessionPushTimer.isActive() || _sitzungGast().nochOffen(_sitzungFuerServer(*p));
}

void AppState::resetSessionBaseline() {
    if (m_sitzungGast) m_sitzungGast->vergessen();
    m_sitzungGastgeber.reset();
    m_sessionPushTimer.stop();
}

// ---- Pushing ----------------------------------------------------------------------

bool AppState::sessionSyncAktiv() const {
    const Production* p = currentProduction();
    return p && sessionSenden && !sharedLinkFor(p->id);
}

void AppState::_scheduleSessionSync() {
    if (!sessionSyncAktiv() || sessionEmpfaengt) return;
    m_sessionPushTimer.start();
}

void AppState::_sendeSession() {
    const Production* p = currentProduction();
    if (!p || !sessionSyncAktiv()) return;
    const Json form = _sitzungFuerServer(*p);
    sessionSenden(sessionIstGastgeber ? _sitzungGastgeber().ausgeben(form) : _sitzungGast().ausgeben(form));
}

void AppState::sessionGastIstDa() {
    if (sessionIstGastgeber) _sendeSession();
}

// ---- Receiving -----------------------------------------------------------------------

void AppState::applySessionProduction(const Json& prod, const QString& von) {
    // The other side as the notes name it: a guest at the host, the host at a guest.
    m_sitzungAbsender = von.isEmpty()          ? QString()
                        : sessionIstGastgeber ? tr2(QStringLiteral("Gast „%1“"), QStringLiteral("guest “%1”")).arg(von)
                                              : tr2(QStringLiteral("Gastgeber „%1“"), QStringLiteral("host “%1”")).arg(von);
    Production* p = currentProduction();
    const auto idIt = prod.find("id");
    const bool gleicheId = p && idIt != prod.end() && idIt->is_string() && qText(*idIt) == p->id;
    if (gleicheId) {
        if (!sessionSyncAktiv()) return;
        sessionEmpfaengt = true;
        try {
            const QHash<QString, QString> pfade = _sitzungMedienPfadeVon(*p);
            const Json lokal = _sitzungFuerServer(*p);
            Json empfangen = prod;
            medienPfadeZuNamen(empfangen);
            std::optional<Json> gemischt;
            std::optional<Json> frueher;
            // What gave way in the merge, kept in conflict notes; the host merging a guest's
            // copy has the guest's as mine.
            MergeKonflikte konflikte;
            bool mineIstHier = true;
            if (!sessionIstGastgeber && !_sitzungGast().basis()) frueher = _sitzungStandNehmen(p->id);
            if (sessionIstGastgeber) {
                bool gastIstMine = false;
                gemischt = _sitzungGastgeber().zusammenfuehren(empfangen, lokal, &konflikte, &gastIstMine);
                mineIstHier = !gastIstMine;
            } else if (frueher) {
                // Joining again: what changed here since the state last shared wins, as a
                // live edit would; the host then gets it with the next push. Where the
                // session changed the same meanwhile, its value is kept in a note.
                const Json hostStand = _trenne(empfangen).second;
                gemischt = mergeMaster(hostStand, lokal, *frueher, &konflikte);
                _sitzungGast().uebernommen(empfangen);
                sitzungEingebrachtSetzen(sessionEingebracht, *gemischt, hostStand, konflikte);
            } else {
                const bool ohneBasis = !_sitzungGast().basis();
                // Without a base this computer's version goes to the trash below.
                gemischt = _sitzungGast().empfangen(empfangen, lokal, ohneBasis ? nullptr : &konflikte);
                // Without a state shared before, the host's version wins every field:
                // what differed here goes to the trash first, and a notice says so.
                bool sonst = false;
                const QStringList anders = ohneBasis ? sitzungEingebrachteCues(lokal, *gemischt, sonst) : QStringList();
                if (!anders.isEmpty() || sonst) {
                    sitzungFassungAufbewahren(*this, *p);
                    sessionAufbewahrt = anders;
                }
            }
            if (!gemischt) {
                sessionEmpfaengt = false;
                return;
            }
            if (mineIstHier)
                konfliktNotizenAnhaengen(*gemischt, konflikte, sitzungHostName(), m_sitzungAbsender, true);
            else
                konfliktNotizenAnhaengen(*gemischt, konflikte, m_sitzungAbsender, sitzungHostName(), false);
            // Told as every merge's: the notes found here and those the other side sent.
            _konflikteMelden(neueKonfliktNotizen(*gemischt, konfliktNotizIds(lokal)));
            m_mergeVon = m_sitzungAbsender;
            {
                const auto ohneVon = qScopeGuard([this] { m_mergeVon.clear(); });
                _sitzungMergedAnwenden(*gemischt);
            }
            if (Production* neu = currentProduction()) {
                _sitzungMedienPfadeHer(*neu, pfade);
            }
            _sessionMedienNachfordern();
            if (sessionIstGastgeber) {
                _sendeSession();
            } else if (const Production* jetzt = currentProduction();
                       jetzt && _sitzungGast().nochOffen(_sitzungFuerServer(*jetzt))) {
                sessionEmpfaengt = false;
                _scheduleSessionSync();
            }
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("session-sync"));
        }
        sessionEmpfaengt = false;
        return;
    }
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
        if (p.id == id || showNameKern(p.name) != kern || sharedLinkFor(p.id)) continue;
        if (&p == aktuell) return &p;
        if (!erster) erster = &p;
    }
    return erster;
}

bool AppState::_gleicheShowFragen(const Json& kopie) {
    const auto i = kopie.find("id");
    const QString id = i != kopie.end() && i->is_string() ? qText(*i) : QString();
    for (const Production& p : productions)
        if (p.id == id) return false;
    if (gleicheShowFrage) {
        const auto hi = gleicheShowFrage->host.find("id");
        if (hi != gleicheShowFrage->host.end() && hi->is_string() && qText(*hi) == id) {
            gleicheShowFrage->host = kopie;
            return true;
        }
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
    if (h.isEmpty()) return true;
    const QSet<QString> m = ids(mine);
    qsizetype beide = 0;
    for (const QString& id : h)
        if (m.contains(id)) ++beide;
    return !(3 * beide < h.size());
}

void AppState::sessionGleicheShowAntwort(bool verbinden) {
    if (!gleicheShowFrage) return;
    const GleicheShowFrage frage = *gleicheShowFrage;
    gleicheShowFrage.reset();
    const Production* lokal = productionById(frage.lokalId);
    if (!verbinden || !lokal) {
        _uebernimmVomHost(frage.host);
        return;
    }
    Json lokalForm = _sitzungFuerServer(*lokal);
    lokalForm["id"] = frage.host.value("id", std::string());
    Json gemischt = _gemeinsameCues(frage.host, lokalForm)
                        ? mergeForRole(frage.host, lokalForm, QStringLiteral("master"))
                        : _kopie(frage.host);
    gemischt["name"] = frage.host.value("name", std::string());
    AppStatePapierkorb::_inPapierkorbLegen(*this, *lokal);
    productions.removeIf([&](const Production& p) { return p.id == frage.lokalId; });
    _uebernimmVomHost(gemischt);
    _sitzungGast().uebernommen(frage.host);
    _scheduleSessionSync();
}

// A local production that holds something the host's lacks is kept in the trash first:
// taking the host's version over replaces it whole.
static bool sitzungLokalHatMehr(const Json& host, const Json& lokal) {
    const Json zusammen = mergeForRole(host, lokal, QStringLiteral("master"));
    return geteilterText(zusammen) != geteilterText(host);
}

void AppState::_uebernimmVomHost(Json map) {
    try {
        medienPfadeZuNamen(map);
        const Json hostMap = map;
        // This computer's copy of the show, with the state it last shared: what changed
        // here since goes into the show taken over (and with its push to the host).
        const QString hostId = map.contains("id") && map["id"].is_string() ? qText(map["id"]) : QString();
        bool gemischtMitStand = false;
        if (const Production* lokal = productionById(hostId)) {
            if (const std::optional<Json> frueher = _sitzungStandNehmen(hostId)) {
                const Json lokalForm = _sitzungFuerServer(*lokal);
                MergeKonflikte konflikte;
                map = mergeMaster(_trenne(hostMap).second, lokalForm, *frueher, &konflikte);
                sitzungEingebrachtSetzen(sessionEingebracht, map, _trenne(hostMap).second, konflikte);
                konfliktNotizenAnhaengen(map, konflikte, sitzungHostName(), m_sitzungAbsender, true);
                _konflikteMelden(neueKonfliktNotizen(map, konfliktNotizIds(lokalForm)));
                gemischtMitStand = true;
            }
        }
        Production neu = Production::fromJson(map);
        // A prompt-book name that is not a bare safe name would name a path of the host.
        if (neu.textbookPdfFile != medienNameVon(neu.textbookPdfFile)) neu.textbookPdfFile.clear();
        QHash<QString, QString> pfade;
        bool ersetzt = false;
        // The show open here taken over under a field being typed in: what changes
        // under the typing meets the field's commit.
        std::optional<Json> vorher;
        if (const Production* offen = currentProduction(); offen && offen->id == neu.id) vorher = _eingabeVorDemMerge();
        for (Production& p : productions) {
            if (p.id != neu.id) continue;
            pfade = _sitzungMedienPfadeVon(p);
            const Json lokal = _sitzungFuerServer(p);
            if (gemischtMitStand) {
                if (sitzungLokalHatMehr(hostMap, lokal)) sitzungFassungAufbewahren(*this, p);
            } else {
                // Replaced whole by the host's version: whatever differed here is kept
                // in the trash first, and a notice says so.
                bool sonst = false;
                const QStringList anders = sitzungEingebrachteCues(lokal, _trenne(hostMap).second, sonst);
                if (!anders.isEmpty() || sonst) {
                    sitzungFassungAufbewahren(*this, p);
                    sessionAufbewahrt = anders;
                }
            }
            p = neu;
            ersetzt = true;
            break;
        }
        if (!ersetzt) productions.append(neu);
        currentProd = neu.id;
        _undoAusgangsstand();
        if (Production* p = productionById(neu.id)) {
            _sitzungMedienPfadeHer(*p, pfade);
            currentSceneId = p->scenes.isEmpty() ? std::nullopt : std::optional<QString>(p->scenes.first().id);
        }
        _eingabeNachDemMerge(vorher, m_sitzungAbsender);
        currentCueId.reset();
        _sperrStandMerken();
        _sitzungGast().uebernommen(hostMap);
        sessionUebernommenName = neu.name;
        _sessionMedienNachfordern();
        const MergeEinsetzen einsetzen;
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
    if (!findCue(cueId)) return;
    remoteActiveCueId = cueId;
    notifyListeners();
}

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
    if (markerId.isEmpty() || remoteMarkerId == markerId) return;
    remoteMarkerId = markerId;
    notifyListeners();
}

void AppState::setFollowRemoteCue(bool an) {
    followRemoteCue = an;
    if (boxReady) _put(QStringLiteral("followRemoteCue"), an);
    notifyListeners();
}

}  // namespace kulisso
