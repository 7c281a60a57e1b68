// The shared production file as the state keeps it: links and roles, this computer's
// identity and role claim, baselines, the view-only mode while the file is out of reach,
// the media places and the server form, and the wiring of the cycles (SharedAbgleich),
// which do every file call on a worker.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/geteilt/app_state_geteilt.h"
#include "providers/geteilt/eingabe_lauf.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "services/geteilt/shared_abgleich.h"
#include "services/geteilt/shared_file.h"
#include "utils/absturz/crash_log.h"
#include "utils/host/abschluss.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSysInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace kulisso {

namespace {

// Gives an object in every case: a missing box, a missing or empty entry, text that does not parse
// and JSON of another kind all end as an empty table. linkShared, unlinkShared and setSharedRole
// can therefore index or search the result without testing its type.
Json geteiltLinkTabelle(const AppState& s) {
    if (!s._box) return Json::object();
    const QuelmValue wert = s._boxWert(QStringLiteral("sharedLinks"));
    const QuelmText* t = wert.getIf<QuelmText>();
    const QString text = t ? t->toQString() : QString();
    if (text.isEmpty()) return Json::object();
    try {
        Json j = Json::parse(text.toStdString());
        return j.is_object() ? j : Json::object();
    } catch (const std::exception&) {
        return Json::object();
    }
}

// Writes the whole table as one text. A caller changing one production's link has to start from
// geteiltLinkTabelle, or the links of the other productions are lost. Until the box is ready
// nothing is written.
void geteiltLinkTabelleSchreiben(AppState& s, const Json& tabelle) {
    if (!s.boxReady) return;
    s._put(QStringLiteral("sharedLinks"), QString::fromStdString(tabelle.dump()));
}

// For display only; the link table and the file's claims keep the lower-case key. A role missing
// from the table is shown by its key, so an unknown role still gives a readable text.
QString geteiltRollenName(const QString& rolle) {
    static const QHash<QString, QString> namen{
        {QStringLiteral("licht"), QStringLiteral("Licht")},
        {QStringLiteral("audio"), QStringLiteral("Audio")},
        {QStringLiteral("video"), QStringLiteral("Video")},
        {QStringLiteral("technik"), QStringLiteral("Technik")},
        {QStringLiteral("requisiten"), QStringLiteral("Requisiten")},
        {QStringLiteral("sonstige"), QStringLiteral("Sonstige")},
        {QStringLiteral("master"), QStringLiteral("Master (alles)")},
        {QStringLiteral("regie"), QStringLiteral("Regie")},
        {QStringLiteral("inspizienz"), QStringLiteral("Inspizienz")},
        {QStringLiteral("readonly"), QStringLiteral("Nur lesen")}};
    return namen.value(rolle, rolle);
}

QString geteiltKeineProduktion() { return tr2(QStringLiteral("Keine Produktion geöffnet."), QStringLiteral("No production is open.")); }
QString geteiltNichtVerknuepft() {
    return tr2(QStringLiteral("Diese Produktion ist mit keinem Ordner verknüpft."),
               QStringLiteral("This production is not linked to any folder."));
}

// What the worker in openSharedFile hands back in one piece. An empty karte means the file could
// not be read, and the state is then left as it was.
struct GeoeffneteDatei {
    std::optional<Json> karte;
    std::optional<QString> stempel;
};

}  // namespace

// ---- Setting up the cycles ------------------------------------------------------------

void AppState::_abgleichEinrichten() {
    // The cycles know nothing of AppState; they reach it through these callbacks alone. The
    // callbacks look up the current production when they are called, since another one may have
    // been opened since the wiring.
    SharedAbgleich::Haken h;
    h.gesendeteForm = [this]() -> std::optional<Json> {
        const Production* p = currentProduction();
        if (!p || !sharedLinkFor(p->id)) return std::nullopt;
        // A fresh map, because _fuerServer rewrites its argument in place. The production itself
        // keeps this computer's full paths.
        Json f = p->toJson();
        return _fuerServer(f);
    };
    h.uebernehmen = [this](const Json& karte) {
        // What it overtakes under a field being typed in is named after the computer that
        // wrote the file last, as the file's own conflicts are.
        m_mergeVon = letzterAndererSchreiber(karte, _machineId());
        // Clears the name on the exception path too; otherwise a later merge by another route
        // would be credited to this writer.
        const auto ohneVon = qScopeGuard([this] { m_mergeVon.clear(); });
        try {
            // The paths are read before the map replaces the production. The form sent to the file
            // holds names in place of paths, so afterwards there would be nothing left to restore
            // them from.
            const Production* p = currentProduction();
            _karteEinsetzen(karte, p ? _medienPfadeVon(*p) : QHash<QString, QString>());
        } catch (const std::exception& f) {
            CrashLog::record(f, std::nullopt, QStringLiteral("shared-pull"));
        }
    };
    h.eingefroren = [this] { return sharedSyncFrozen(); };
    h.anspruchGeben = [this] { return _roleClaim(); };
    h.medienAuftrag = [this] { return _medienAuftrag(); };
    h.vorher = [this](const MedienErgebnis& e) { _medienAnwenden(e, true); };
    h.nachher = [this](const MedienErgebnis& e) { _medienAnwenden(e, true); };
    // The baseline goes to the production the cycles are linked to, which need not be the one on
    // screen at this moment. An empty id means no link, and then nothing is stored.
    h.basisNeu = [this](const Json& basis) {
        if (!m_abgleichProd.isEmpty()) _setBaseline(m_abgleichProd, basis);
    };
    h.nachAbgleich = [this](const Json& karte) {
        if (m_abgleichProd.isEmpty()) return;
        _sharedGesehenMerken(m_abgleichProd);
        _checkRoleConflict(karte, m_abgleich->rolle());
    };
    // The state is the QObject parent and so deletes the cycles with itself. The callbacks capture
    // this and rely on that lifetime.
    m_abgleich = new SharedAbgleich(std::move(h), this);
    connect(m_abgleich, &SharedAbgleich::geaendert, this, &AppState::_abgleichGeaendert);
    // Quitting: what the automatic save still holds goes to the file now, not after its
    // delay, which the end of the process would outrun.
    beimAbschluss(AbschlussStufe::sitzung, this, [this] {
        if (m_abgleich) m_abgleich->zumSchluss(3000);
    });
}

void AppState::_abgleichGeaendert() {
    // Conflict notes a cycle brought are told as every merge's are.
    if (m_abgleich->konfliktNummer() != m_gezeigteAbgleichKonflikte) {
        // The number is remembered before the notes are told, so each batch is reported once,
        // however often the signal fires for other reasons.
        m_gezeigteAbgleichKonflikte = m_abgleich->konfliktNummer();
        _konflikteMelden(m_abgleich->konflikte());
    }
    // Acts only when the file goes missing or comes back. Taking the snapshot on every signal
    // would move the view-only reference along with the content, and _nurAnsehenZuruecknehmen
    // would find nothing to take back.
    const bool fehlt = m_abgleich->dateiFehlt();
    if (fehlt != m_fehltGemeldet) {
        m_fehltGemeldet = fehlt;
        _sperrStandMerken();
    }
    // Only the notification is held back while the state itself is driving the cycles. The
    // conflict notes and the lock snapshot above must be handled even then.
    if (m_imAbstimmen) return;
    // The sync's status; a production taken from the server notifies on its own.
    aendern(Aenderung::Zustand);
    notifyListeners();
}

// Brings the cycles in line with the open production and its link. Many callers run it before
// touching m_abgleich, so it has to be cheap when nothing has changed. With erzwingen it links
// again even for the same path and role, which is needed when the stored baseline was replaced or
// dropped.
void AppState::_abgleichAbstimmen(bool erzwingen) {
    if (!m_abgleich || m_imAbstimmen) return;
    const Production* p = currentProduction();
    const QString id = p ? p->id : QString();
    const std::optional<SharedLink> link = p ? sharedLinkFor(id) : std::nullopt;
    const QString pfad = link ? link->path : QString();
    const QString rolle = link ? link->role : QString();
    if (!erzwingen && id == m_abgleichFuer && pfad == m_abgleich->pfad() && rolle == m_abgleich->rolle()) return;
    const bool andereProduktion = id != m_abgleichFuer;
    // Two ids with different meanings: m_abgleichFuer is the production last looked at, linked or
    // not, and serves the early return above. m_abgleichProd is filled only with a link and names
    // the owner of baseline, seen marker and media results.
    m_abgleichFuer = id;
    m_abgleichProd = link ? id : QString();
    // Set across the call because verknuepfe can emit geaendert: the flag keeps the slot from
    // notifying and stops a nested call from linking again halfway through.
    m_imAbstimmen = true;
    // The last argument is true only on a change to another production that has a link, and not
    // when forced. Opening a linked production gives true; a new role for the same production
    // gives false.
    m_abgleich->verknuepfe(pfad, rolle, link ? _storedBaseline(id) : std::nullopt, link && _sharedGesehen(id),
                           andereProduktion && link && !erzwingen);
    m_imAbstimmen = false;
    // The same comparison as in _abgleichGeaendert, for the file state that linking left behind.
    // If the slot has already dealt with it, both values agree and nothing happens twice.
    const bool fehlt = m_abgleich->dateiFehlt();
    if (fehlt != m_fehltGemeldet) {
        m_fehltGemeldet = fehlt;
        _sperrStandMerken();
    }
}

// ---- Seams of the save step, the tabs and the lifecycle ---------------------------------

void AppState::_scheduleSharedAutoSave() {
    // Reconciling comes first, so that the planned save belongs to the production just edited and
    // not to the one linked before it.
    _abgleichAbstimmen();
    // The edit that saved notifies itself; the armed timer needs no second notice.
    const bool vorher = m_imAbstimmen;
    // The former value is put back rather than false, because this can run inside
    // _abgleichAbstimmen, which still needs its flag.
    m_imAbstimmen = true;
    m_abgleich->planeSpeichern();
    m_imAbstimmen = vorher;
}

void AppState::_startSharedPoll() {
    // Link and sync setting are in place before the start, so the first cycle already runs with
    // the right path, role and mode. m_abgleich must have been created by then.
    _abgleichAbstimmen();
    m_abgleich->setzeAutoSync(sharedAutoSync);
    m_abgleich->starte();
}

void AppState::_sharedSaveNachholen() {
    _abgleichAbstimmen();
    m_abgleich->nachholen();
}

bool AppState::sharedFileMissing() const { return m_abgleich && m_abgleich->dateiFehlt() && !m_abgleichProd.isEmpty(); }

// The comparison with m_abgleichProd matters just after a change of production: until the next
// reconcile the missing flag still describes the earlier production's file and must not lock the
// new one.
bool AppState::sharedEditLocked() const {
    const Production* p = currentProduction();
    return p && sharedFileMissing() && m_abgleichProd == p->id && sharedLinkFor(p->id).has_value();
}

bool AppState::isCurrentShared() const {
    const Production* p = currentProduction();
    return p && sharedLinkFor(p->id).has_value();
}

// An error counts only while a link is active; without one m_abgleichProd is empty and the answer
// is no error.
std::optional<QString> AppState::sharedSyncError() const {
    return m_abgleich && !m_abgleichProd.isEmpty() ? m_abgleich->fehler() : std::nullopt;
}

std::optional<QDateTime> AppState::sharedLastSync() const { return m_abgleich ? m_abgleich->zuletzt() : std::nullopt; }

// The order of the tests is the precedence: a frozen sync hides an error, and an error hides
// running work. An edit that waits while automatic sync is off gives "manual", not "pending",
// because nothing will send it by itself; a cycle actually running gives "pending" in both modes.
QString AppState::sharedSyncStatus() const {
    if (!isCurrentShared()) return QStringLiteral("off");
    if (sharedSyncFrozen()) return QStringLiteral("paused");
    if (sharedSyncError()) return QStringLiteral("error");
    if (m_abgleich->laeuft() || (m_abgleich->ausstehend() && sharedAutoSync)) return QStringLiteral("pending");
    return sharedAutoSync ? QStringLiteral("ok") : QStringLiteral("manual");
}

void AppState::setSharedAutoSync(bool an) {
    // The setting takes effect for this session even if the box is not ready; it is then just not
    // stored.
    sharedAutoSync = an;
    if (boxReady) _put(QStringLiteral("sharedAutoSync"), an);
    m_abgleich->setzeAutoSync(an);
    notifyListeners();
}

// ---- Links, roles, identity --------------------------------------------------------------

void AppState::linkShared(const QString& productionId, const QString& path, const QString& role) {
    // Read, change one entry, write back: linking a production again replaces its path and role
    // and leaves the others alone. The role is stored under "gewerk", as in setSharedRole.
    Json tabelle = geteiltLinkTabelle(*this);
    tabelle[productionId.toStdString()] = {{"path", path.toStdString()}, {"gewerk", role.toStdString()}};
    geteiltLinkTabelleSchreiben(*this, tabelle);
    CrashLog::spur(QStringLiteral("Geteilte Datei verknüpft"));
    // Forced, because linking to the same path with the same role would otherwise count as no
    // change and return early.
    _abgleichAbstimmen(true);
    notifyListeners();
}

void AppState::unlinkShared(const QString& productionId) {
    Json tabelle = geteiltLinkTabelle(*this);
    tabelle.erase(productionId.toStdString());
    geteiltLinkTabelleSchreiben(*this, tabelle);
    // Baseline, its version and the seen marker describe the agreement with the file now left.
    // Kept, they would make a later link to a different file merge against a state that file never
    // had.
    if (boxReady) {
        _put(QStringLiteral("sharedBaseline_") + productionId, QuelmValue());
        _put(QStringLiteral("sharedBaselineV_") + productionId, QuelmValue());
        _put(QStringLiteral("sharedSeen_") + productionId, QuelmValue());
    }
    _abgleichAbstimmen(true);
    notifyListeners();
}

void AppState::setSharedRole(const QString& productionId, const QString& role) {
    CrashLog::spur(QStringLiteral("Rolle gesetzt: ") + role);
    Json tabelle = geteiltLinkTabelle(*this);
    const auto it = tabelle.find(productionId.toStdString());
    const std::optional<SharedLink> link = sharedLinkFor(productionId);
    // Also returns when the role is unchanged, which spares a needless relinking and keeps a role
    // conflict already found.
    if (!link || it == tabelle.end() || link->role == role) return;
    *it = {{"path", link->path.toStdString()}, {"gewerk", role.toStdString()}};
    geteiltLinkTabelleSchreiben(*this, tabelle);
    // The baseline stays: it is the state last agreed with the file, whatever the role
    // (every writing role merges three-way against it). Without it the next merge could
    // not tell an edit made here a moment ago from a stale copy.
    sharedRoleConflict.reset();
    _abgleichAbstimmen(true);
    notifyListeners();
}

void AppState::resetSharedBaseline(const QString& productionId) {
    // Only the agreed state is dropped; link and seen marker stay. The forced reconcile below then
    // links again with no baseline, which an unforced one would skip because path and role are the
    // same.
    if (boxReady) {
        _put(QStringLiteral("sharedBaseline_") + productionId, QuelmValue());
        _put(QStringLiteral("sharedBaselineV_") + productionId, QuelmValue());
    }
    _abgleichAbstimmen(true);
    notifyListeners();
}

std::optional<QString> AppState::_gespeicherteMachineId() const {
    if (!_box) return std::nullopt;
    const QuelmValue wert = _boxWert(QStringLiteral("machineId"));
    if (const QuelmText* t = wert.getIf<QuelmText>(); t && !t->toQString().isEmpty()) return t->toQString();
    return std::nullopt;
}

// The id is created on first need and stored, so later claims from this computer carry the same
// one. With the box not ready it is not kept, and the next call creates another.
QString AppState::_machineId() {
    if (const std::optional<QString> da = _gespeicherteMachineId()) return *da;
    const QString neu = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (boxReady) _put(QStringLiteral("machineId"), neu);
    return neu;
}

// The time is in milliseconds since the epoch, as _checkRoleConflict expects. The substitute for
// an empty host name must be the same word there, or a computer without a name would take its own
// claim for a stranger's.
Json AppState::_roleClaim() {
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty()) host = QStringLiteral("Unbekannt");
    return {{"host", host.toStdString()}, {"mid", _machineId().toStdString()}, {"ts", QDateTime::currentMSecsSinceEpoch()}};
}

// Looks up the claim stored for this role under "_collabRoles". The old warning is dropped first,
// so it disappears as soon as the claim is this computer's own, too old or incomplete; each
// missing or wrongly typed part simply ends the check.
void AppState::_checkRoleConflict(const Json& map, const QString& role) {
    // Every role is checked, "master" too: two computers writing the file as master
    // (a second one set up, or one moved with the other's data) each hear of the other.
    sharedRoleConflict.reset();
    if (!map.is_object()) return;
    const auto rollen = map.find("_collabRoles");
    if (rollen == map.end() || !rollen->is_object()) return;
    const auto anspruch = rollen->find(role.toStdString());
    if (anspruch == rollen->end() || !anspruch->is_object()) return;
    const auto mid = anspruch->find("mid");
    if (mid == anspruch->end() || !mid->is_string()) return;
    QString eigenerHost = QSysInfo::machineHostName();
    if (eigenerHost.isEmpty()) eigenerHost = QStringLiteral("Unbekannt");
    const auto anspruchHost = anspruch->find("host");
    // A claim under this computer's id from another host: a computer that came with
    // this one's data (a move file of before) writes as this one.
    const bool fremderHost = anspruchHost != anspruch->end() && anspruchHost->is_string() &&
                             QString::fromStdString(anspruchHost->get<std::string>()) != eigenerHost;
    // The id alone does not settle it: the claim is this computer's own only if the host does not
    // contradict it. A claim with the same id and no host still counts as its own.
    if (QString::fromStdString(mid->get<std::string>()) == _machineId() && !fremderHost) return;
    const auto ts = anspruch->find("ts");
    // A claim without a usable time counts as written at the epoch, far outside the window below,
    // and so raises no warning.
    const double tsMs = ts != anspruch->end() && ts->is_number() ? ts->get<double>() : 0.0;
    const double minuten = (double(QDateTime::currentMSecsSinceEpoch()) - tsMs) / 60000.0;
    // Only a claim under 30 minutes old warns; one dated in the future, from a clock running
    // ahead, gives a negative age and is ignored. The test uses the exact value and the message
    // the rounded one: 12.4 minutes shows as 12, and 29.6 still passes and shows as 30.
    if (!(minuten >= 0 && minuten < 30)) return;
    const auto host = anspruch->find("host");
    const QString hostText = host != anspruch->end() && host->is_string() && !host->get<std::string>().empty()
                                 ? QString::fromStdString(host->get<std::string>())
                                 : QString();
    sharedRoleConflict = GeteiltRollenKonflikt{geteiltRollenName(role), hostText, qRound64(minuten)};
}

QString rollenKonfliktText(const AppLocalizations& l, const GeteiltRollenKonflikt& k) {
    const QString min = QString::number(k.minuten);
    return l.waehle(QStringLiteral("Achtung: Rolle „") + k.rolle + QStringLiteral("“ wird auch von „") +
                        (k.rechner.isEmpty() ? QStringLiteral("anderem Gerät") : k.rechner) + QStringLiteral("“ verwendet (vor ") +
                        min + QStringLiteral(" Min)."),
                    QStringLiteral("Careful: the role “") + k.rolle + QStringLiteral("” is also in use by “") +
                        (k.rechner.isEmpty() ? QStringLiteral("another device") : k.rechner) + QStringLiteral("” (") + min +
                        QStringLiteral(" min ago)."));
}

// ---- Baseline, seen marker, prompt-book stamp ---------------------------------------------

void AppState::_setBaseline(const QString& productionId, const Json& map) {
    if (!boxReady) return;
    // Text and version belong together, since _storedBaseline accepts a text only beside version
    // 3. A failed write is recorded and not raised, so the cycle that called goes on.
    const bool a = _put(QStringLiteral("sharedBaseline_") + productionId, QString::fromStdString(map.dump()));
    const bool b = _put(QStringLiteral("sharedBaselineV_") + productionId, qint64(3));
    if (!a || !b) CrashLog::record(QStringLiteral("Bezugsstand nicht gespeichert"), std::nullopt, QStringLiteral("baseline-save"));
}

std::optional<Json> AppState::_storedBaseline(const QString& productionId) {
    if (!_box) return std::nullopt;
    const QuelmValue version = _boxWert(QStringLiteral("sharedBaselineV_") + productionId);
    const QuelmValue wert = _boxWert(QStringLiteral("sharedBaseline_") + productionId);
    const qint64* v = version.getIf<qint64>();
    const QuelmText* t = wert.getIf<QuelmText>();
    // Any version but 3, a missing text or an empty one makes the pair unusable. Both entries are
    // then cleared, unless both are empty already, which avoids a write on every call for
    // productions without a baseline.
    if (!v || *v != 3 || !t || t->toQString().isEmpty()) {
        if (boxReady && (!version.isNull() || !wert.isNull())) {
            _put(QStringLiteral("sharedBaseline_") + productionId, QuelmValue());
            _put(QStringLiteral("sharedBaselineV_") + productionId, QuelmValue());
        }
        return std::nullopt;
    }
    try {
        Json j = Json::parse(t->toQString().toStdString());
        if (!j.is_object()) return std::nullopt;
        // A baseline is what was agreed with the file: it gets the same suspicion.
        medienPfadeZuNamen(j);
        return j;
    } catch (const std::exception& f) {
        CrashLog::record(f, std::nullopt, QStringLiteral("baseline-load"));
        return std::nullopt;
    }
}

bool AppState::_sharedGesehen(const QString& productionId) const {
    const QuelmValue w = _boxWert(QStringLiteral("sharedSeen_") + productionId);
    const bool* b = w.getIf<bool>();
    return b && *b;
}

void AppState::_sharedGesehenMerken(const QString& productionId) {
    // Written once; later cycles find the marker set and leave the box alone.
    if (boxReady && !_sharedGesehen(productionId)) _put(QStringLiteral("sharedSeen_") + productionId, true);
}

std::optional<QString> AppState::_regiebuchStempel(const QString& productionId) const {
    if (!_box) return std::nullopt;
    const QuelmValue w = _boxWert(QStringLiteral("regiebuchStempel_") + productionId);
    const QuelmText* t = w.getIf<QuelmText>();
    // No value means no stamp was ever stored, which is distinct from a stored empty text.
    return t ? std::optional<QString>(t->toQString()) : std::nullopt;
}

void AppState::_setRegiebuchStempel(const QString& productionId, const QString& stempel) {
    if (boxReady) _put(QStringLiteral("regiebuchStempel_") + productionId, stempel);
}

// ---- Media places and the server form ---------------------------------------------------

QList<MedienStelle> AppState::_dateiStellen(const Production& p) {
    // The key joins the kind and the element's id, not its position, so a place is found again
    // after a merge has reordered or replaced the lists. Places with an empty path are listed too;
    // only notes without a photo are left out.
    QList<MedienStelle> r;
    for (const TimelineEntry& e : p.timePlan) r.append({QStringLiteral("plan:") + e.id, e.filePath});
    for (const TafelElement& t : p.tafel) r.append({QStringLiteral("tafel:") + t.id, t.datei});
    for (const RehearsalNote& n : p.rehearsalNotes)
        if (n.photoPath) r.append({QStringLiteral("notiz:") + n.id, *n.photoPath});
    for (const VideoClip& c : p.videoClips) r.append({QStringLiteral("clip:") + c.id, c.file});
    return r;
}

bool AppState::_setzeDateiStelle(Production& p, const QString& schluessel, const QString& pfad) {
    // Splits at the first colon only, so an id may contain colons itself: "plan:a:b" gives the
    // kind "plan" and the id "a:b". An unknown kind or an element that has since been deleted
    // gives false, and nothing is changed.
    const qsizetype doppelpunkt = schluessel.indexOf(QLatin1Char(':'));
    if (doppelpunkt < 0) return false;
    const QString art = schluessel.left(doppelpunkt), id = schluessel.mid(doppelpunkt + 1);
    if (art == u"plan") {
        for (TimelineEntry& e : p.timePlan)
            if (e.id == id) return e.filePath = pfad, true;
    } else if (art == u"tafel") {
        for (TafelElement& t : p.tafel)
            if (t.id == id) return t.datei = pfad, true;
    } else if (art == u"notiz") {
        for (RehearsalNote& n : p.rehearsalNotes)
            if (n.id == id) return n.photoPath = pfad, true;
    } else if (art == u"clip") {
        for (VideoClip& c : p.videoClips)
            if (c.id == id) return c.file = pfad, true;
    }
    return false;
}

QString AppState::medienName(const QString& pfad) { return medienNameVon(pfad); }

// Changes the map it is given and returns that same map. Whoever still needs the full paths has to
// pass a copy.
Json& AppState::_fuerServer(Json& map) {
    medienPfadeZuNamen(map);
    return markiereGeteilt(map);
}

QHash<QString, QString> AppState::_medienPfadeVon(const Production& p) {
    QHash<QString, QString> r;
    for (const MedienStelle& s : _dateiStellen(p))
        if (!s.pfad.trimmed().isEmpty()) r.insert(s.schluessel, s.pfad);
    return r;
}

// Puts this computer's paths back after the content was replaced. A path returns only if its place
// still exists, medienName gives the same for both and the file is there. If the production now
// names "regen.wav", a kept path ending in that name returns; if it names "donner.wav", that
// change stands.
void AppState::_stelleMedienPfadeHer(const QHash<QString, QString>& pfade) {
    Production* p = currentProduction();
    if (!p || pfade.isEmpty()) return;
    // The list is a copy, so writing into the production during the loop does not disturb it.
    for (const MedienStelle& s : _dateiStellen(*p)) {
        const auto it = pfade.constFind(s.schluessel);
        if (it == pfade.cend() || *it == s.pfad) continue;
        if (medienName(*it) != medienName(s.pfad)) continue;
        if (!QFileInfo(*it).isFile()) continue;
        _setzeDateiStelle(*p, s.schluessel, *it);
    }
}

QString AppState::_sharedMediaDir() const { return supportDir + QStringLiteral("/kulisso/shared_media"); }

std::optional<MedienAuftrag> AppState::_medienAuftrag() {
    const Production* p = currentProduction();
    if (!p) return std::nullopt;
    // Collects everything the media work needs in one value, so pushRegiebuch can pass it to a
    // worker that never has to look at the production. A prompt book without a local copy leaves
    // an empty path.
    MedienAuftrag a;
    a.produktionId = p->id;
    a.sharedMediaDir = _sharedMediaDir();
    a.textbookDir = supportDir + QStringLiteral("/kulisso/textbooks");
    a.machineId = _machineId();
    a.stellen = _dateiStellen(*p);
    a.textbookPdfFile = p->textbookPdfFile;
    if (!p->textbookPdfFile.isEmpty())
        a.lokalesTextbuch = AppStateTextbookOps::textbookPfad(*this, p->textbookPdfFile).value_or(QString());
    a.regiebuchStempel = _regiebuchStempel(p->id);
    a.darfSchreiben = _darfSchreiben();
    return a;
}

void AppState::_medienAnwenden(const MedienErgebnis& e, bool speichern) {
    // Errors are recorded before the production is checked, so they are kept even when the result
    // itself is discarded below.
    for (const auto& [tag, text] : e.fehler) CrashLog::record(text, std::nullopt, tag);
    Production* p = currentProduction();
    // The result may arrive after another production was opened or the link removed. Its paths and
    // stamp belong to the linked production alone and are dropped then.
    if (!p || p->id != m_abgleichProd) return;
    if (e.neuerStempel) _setRegiebuchStempel(p->id, *e.neuerStempel);
    // A refreshed file counts as a change although no field differs, so listeners are told to show
    // the new content.
    bool geaendert = e.aufgefrischt;
    if (e.neuesTextbuch && *e.neuesTextbuch != p->textbookPdfFile) {
        // The earlier copy stays until quit: an undo may name it again.
        if (!p->textbookPdfFile.isEmpty() && !_abgeloesteTextbuecher.contains(p->textbookPdfFile))
            _abgeloesteTextbuecher.append(p->textbookPdfFile);
        p->textbookPdfFile = *e.neuesTextbuch;
        geaendert = true;
    }
    const QHash<QString, QString> vorher = _medienPfadeVon(*p);
    // A place without a path reads as empty here. Only a path that differs and whose place still
    // exists counts as a change, so an unchanged result causes no save.
    for (auto it = e.neuePfade.cbegin(); it != e.neuePfade.cend(); ++it)
        if (vorher.value(it.key()) != it.value() && _setzeDateiStelle(*p, it.key(), it.value())) geaendert = true;
    if (geaendert && speichern) {
        _save();
        notifyListeners();
    }
}

// ---- Applying a map, view-only mode --------------------------------------------------------

void AppState::_applyMergedToCurrent(const Json& map) { _karteEinsetzen(map, {}); }

// Replaces the open production with the one built from the map. The order matters: typed input is
// captured before the exchange and reconciled after it, and local paths are back before the save.
// With empty pfade, as from _applyMergedToCurrent, no paths are restored.
void AppState::_karteEinsetzen(const Json& map, const QHash<QString, QString>& pfade) {
    Production* cur = currentProduction();
    if (!cur) return;
    const QString id = cur->id;
    qsizetype stelle = -1;
    for (qsizetype i = 0; i < productions.size(); ++i)
        if (productions[i].id == id) stelle = i;
    if (stelle < 0) return;
    // What the map changes under a field being typed in meets the field's commit.
    const std::optional<Json> vorher = _eingabeVorDemMerge();
    Production neu = Production::fromJson(map);
    // The local id wins over the map's, because link, baseline and seen marker are all stored
    // under it.
    neu.id = id;
    productions[stelle] = std::move(neu);
    Production& p = productions[stelle];
    if (!pfade.isEmpty()) _stelleMedienPfadeHer(pfade);
    _eingabeNachDemMerge(vorher, m_mergeVon);
    // The new content becomes the view-only reference; otherwise _nurAnsehenZuruecknehmen would
    // take the merge for a forbidden edit and undo it.
    if (bearbeitenGesperrt()) _sperrStandMerken();
    bool szeneDa = false;
    for (const Scene& s : p.scenes)
        if (currentSceneId && s.id == *currentSceneId) szeneDa = true;
    // A selected scene that the map no longer has gives way to the first one, or to none if the
    // production has no scenes.
    if (!szeneDa) currentSceneId = p.scenes.isEmpty() ? std::nullopt : std::optional<QString>(p.scenes.first().id);
    // Has to be a named object: it lives to the end of the function, so both the save and the
    // notification run while it exists. A temporary would be gone before either.
    const MergeEinsetzen einsetzen;
    _save();
    notifyListeners();
}

// Keeps the content as text beside the production's id, so a snapshot is never applied to another
// production. Without a lock it is discarded.
void AppState::_sperrStandMerken() {
    const Production* p = currentProduction();
    if (p && sharedEditLocked())
        _sperrStand = std::pair{p->id, p->toJson().dump()};
    else
        _sperrStand.reset();
}

bool AppState::_nurAnsehenZuruecknehmen() {
    // Returns true only if an edit was really undone. Without a snapshot for this very production
    // there is nothing to go back to, and the content is left as it is.
    if (!nurAnsehen()) return false;
    Production* p = currentProduction();
    if (!p || !_sperrStand || _sperrStand->first != p->id) return false;
    const Json jetzt = p->toJson();
    if (jetzt.dump() == _sperrStand->second) return false;
    Json stand = Json::parse(_sperrStand->second);
    // Two copies, because _fuerServer rewrites its argument and the full paths are still needed.
    // Compared in server form, two states that differ only in where a file lies on this computer
    // are equal.
    Json jetztServer = jetzt, standServer = stand;
    if (_fuerServer(jetztServer).dump() == _fuerServer(standServer).dump()) {
        // Only media paths this computer filled in itself: they stay.
        _sperrStand->second = jetzt.dump();
        return false;
    }
    // The snapshot may hold older paths than the production does now, so the present ones are
    // collected before going back. The new snapshot below then includes them, and the next call
    // finds no difference.
    const QHash<QString, QString> pfade = _medienPfadeVon(*p);
    Production zurueck = Production::fromJson(stand);
    zurueck.id = p->id;
    *p = std::move(zurueck);
    _stelleMedienPfadeHer(pfade);
    _sperrStandMerken();
    // The undone edit may have created the selected scene or cue, so both ids are looked up in the
    // restored content and dropped if they are gone.
    bool szeneDa = false, cueDa = false;
    for (const Scene& s : p->scenes) {
        if (currentSceneId && s.id == *currentSceneId) szeneDa = true;
        for (const Cue& c : s.cues)
            if (currentCueId && c.id == *currentCueId) cueDa = true;
    }
    if (!szeneDa) {
        currentSceneId = p->scenes.isEmpty() ? std::nullopt : std::optional<QString>(p->scenes.first().id);
        currentCueId.reset();
    }
    if (!cueDa) currentCueId.reset();
    _nurAnsehenMelden();
    return true;
}

// ---- The user's operations ----------------------------------------------------------------

void AppState::saveCurrentToShared(std::function<void(std::optional<QString>)> fertig) {
    const Production* p = currentProduction();
    if (!p) return fertig(geteiltKeineProduktion());
    if (!sharedLinkFor(p->id)) return fertig(geteiltNichtVerknuepft());
    // Reconciled first, so that the request goes to the file of the open production. Without a
    // production or a link, fertig has already received its message before this function returned.
    _abgleichAbstimmen();
    m_abgleich->speichernJetzt(std::move(fertig));
}

void AppState::pullCurrentFromShared(std::function<void(std::optional<QString>)> fertig) {
    const Production* p = currentProduction();
    if (!p) return fertig(geteiltKeineProduktion());
    if (!sharedLinkFor(p->id)) return fertig(geteiltNichtVerknuepft());
    _abgleichAbstimmen();
    m_abgleich->ladenJetzt(std::move(fertig));
}

void AppState::openSharedFile(const QString& path, const QString& role, std::function<void(std::optional<QString>)> fertig) {
    // The state may be destroyed while the worker reads a slow folder; the continuation tests this
    // pointer before using anything.
    QPointer<AppState> selbst(this);
    // The worker gets nothing but the path. Everything that changes the state happens in the
    // continuation, which Qt runs in this object's thread.
    auto lesen = QtConcurrent::run([path] {
        GeoeffneteDatei g;
        g.karte = SharedFile::read(path);
        g.stempel = SharedFile::changeStamp(path);
        return g;
    });
    lesen.then(this, [selbst, path, role, fertig](const GeoeffneteDatei& g) {
        if (!selbst) return;
        AppState& s = *selbst;
        if (!g.karte) {
            if (fertig) fertig(s.waehle(QStringLiteral("Datei nicht lesbar oder leer."), QStringLiteral("File not readable or empty.")));
            return;
        }
        try {
            Production neu = Production::fromJson(*g.karte);
            if (Production* alt = s.productionById(neu.id)) {
                // The local version goes to the trash first when it holds anything the
                // file lacks: opening never costs local work.
                Json lokal = alt->toJson();
                _fuerServer(lokal);
                Json datei = *g.karte;
                // The same marking that _fuerServer gave the local map; without it the mark alone
                // could make the texts below differ.
                markiereGeteilt(datei);
                // Merges the local version into the file's as master. If the outcome equals the
                // file, the local version adds nothing and is replaced without a copy in the
                // trash.
                if (mergeForRole(*g.karte, lokal, QStringLiteral("master")).dump() != datei.dump())
                    AppStatePapierkorb::_inPapierkorbLegen(s, *alt);
                *alt = neu;
            } else {
                s.productions.append(neu);
            }
            s.currentProd = neu.id;
            s.currentSceneId = neu.scenes.isEmpty() ? std::nullopt : std::optional<QString>(neu.scenes.first().id);
            s.currentCueId.reset();
            s._undoAusgangsstand();
            // Linking still uses whatever baseline was stored before. Seen marker and baseline are
            // therefore written next, and the cycles are linked once more below with the map just
            // read.
            s.linkShared(neu.id, path, role);
            s._sharedGesehenMerken(neu.id);
            s._setBaseline(neu.id, *g.karte);
            s._save();
            s.notifyListeners();
            // Both ids are set by hand, so the next _abgleichAbstimmen finds production, path and
            // role unchanged and does not replace this link.
            s.m_abgleichProd = s.m_abgleichFuer = neu.id;
            s.m_abgleich->verknuepfe(path, role, *g.karte, true);
            s.m_abgleich->setzeStempel(g.stempel);
            s.m_abgleich->stimmtMitDatei();
            if (fertig) fertig(std::nullopt);
        } catch (const std::exception& f) {
            CrashLog::record(f, std::nullopt, QStringLiteral("shared-open"));
            if (fertig)
                fertig(s.waehle(QStringLiteral("Öffnen fehlgeschlagen: "), QStringLiteral("Opening failed: ")) +
                       QString::fromUtf8(f.what()));
        }
    });
}

// ---- The list of links ------------------------------------------------------------------

void AppStateGeteilt::verknuepfungenPruefen(AppState& s, std::function<void(const QList<GeteilteVerknuepfung>&)> fertig) {
    // The links are collected here and only the folder test goes to a worker, because a network
    // folder out of reach can block for a long time. The worker holds its own list and does not
    // touch the state.
    QList<GeteilteVerknuepfung> liste;
    for (const Production& p : s.productions)
        if (const std::optional<SharedLink> link = s.sharedLinkFor(p.id))
            liste.append({p.id, p.name, link->path, link->role, false});
    QPointer<AppState> selbst(&s);
    QtConcurrent::run([liste]() mutable {
        // Tests the folder, not the file: for "/buehne/stueck/p.json" it asks whether
        // "/buehne/stueck" exists. A file not yet written there does not count as a missing
        // folder.
        for (GeteilteVerknuepfung& v : liste) v.ordnerDa = QFileInfo(QFileInfo(v.pfad).absolutePath()).isDir();
        return liste;
    }).then(&s, [selbst, fertig = std::move(fertig)](const QList<GeteilteVerknuepfung>& l) {
        if (selbst) fertig(l);
    });
}

QString AppStateGeteilt::verknuepfungenText(const QList<GeteilteVerknuepfung>& liste, bool autoSync) {
    // No links give an empty text, so the caller can tell from it that there is nothing to show.
    // ordnerDa must have been filled by verknuepfungenPruefen, or each link is reported as having
    // no folder.
    if (liste.isEmpty()) return {};
    QString r = autoSync ? tr2(QStringLiteral("Mit einer geteilten Datei verknüpft, automatischer Abgleich an:"),
                               QStringLiteral("Linked to a shared file, automatic sync on:"))
                         : tr2(QStringLiteral("Mit einer geteilten Datei verknüpft, automatischer Abgleich aus:"),
                               QStringLiteral("Linked to a shared file, automatic sync off:"));
    for (const GeteilteVerknuepfung& v : liste) {
        r += QStringLiteral("\n• ") + tr2(QStringLiteral("„"), QStringLiteral("“")) + v.name +
             tr2(QStringLiteral("“: "), QStringLiteral("”: ")) + v.pfad + tr2(QStringLiteral(", Rolle "), QStringLiteral(", role ")) +
             geteiltRollenName(v.rolle);
        if (!v.ordnerDa)
            r += tr2(QStringLiteral(", Ordner auf diesem Rechner nicht gefunden"), QStringLiteral(", folder not found on this computer"));
    }
    r += QStringLiteral("\n") +
         tr2(QStringLiteral("Prüfe unter „Geteilte Produktion (Server-Ordner)“, ob diese Verknüpfungen hier stimmen, "
                            "sonst löse sie dort."),
             QStringLiteral("Check under “Shared production (server folder)” whether these links are right here, "
                            "else unlink them there."));
    return r;
}

void AppState::pushRegiebuch() {
    const Production* p = currentProduction();
    if (!p || p->textbookPdfFile.isEmpty()) return;
    const std::optional<SharedLink> link = sharedLinkFor(p->id);
    if (!link || !roleCanWrite(link->role)) return;
    std::optional<MedienAuftrag> a = _medienAuftrag();
    if (!a) return;
    // The right to write was decided just above from the link's role, so this push replaces the
    // general answer that _medienAuftrag filled in.
    a->darfSchreiben = true;
    // The id is kept with the job: if another production is open when the result arrives, the
    // stamp is still stored for the one whose prompt book was pushed.
    const QString pfad = link->path, id = p->id;
    QPointer<AppState> selbst(this);
    QtConcurrent::run([pfad, a] { return regiebuchSchieben(pfad, *a); }).then(this, [selbst, id](const MedienErgebnis& e) {
        if (!selbst) return;
        for (const auto& [tag, text] : e.fehler) CrashLog::record(text, std::nullopt, tag);
        if (e.neuerStempel) selbst->_setRegiebuchStempel(id, *e.neuerStempel);
    });
}

}  // namespace kulisso
