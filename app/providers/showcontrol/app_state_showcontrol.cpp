// Show control on the application state: GO, stop and connection test of the targets,
// the log, the settings of show control and the show clock.
//
// What a GO or stop sends is decided by the pure planning of utils/showcontrol
// (sc_plan); the transports and the logging of each completed send are
// services/showcontrol (sc_versand). Here the state supplies the targets, the switches
// and its language, and owns the log.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/box_werte.h"
#include "services/showcontrol/midi_out.h"
#include "services/showcontrol/sc_versand.h"
#include "services/showcontrol/tcp_kurz.h"
#include "utils/absturz/crash_log.h"
#include "models/iso_zeit.h"
#include "utils/showcontrol/sc_ziele.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

namespace {

// Nothing a caller of show control gets may throw; an unexpected error still ends the
// request with its text.
template <class F>
void ohneAusnahme(const SendeFertig& fertig, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        scSpaeterMelden(fertig, QString::fromUtf8(e.what()));
    } catch (...) {
        scSpaeterMelden(fertig, u"Unbekannter Fehler"_s);
    }
}

}  // namespace

// ---- GO ----------------------------------------------------------------------------

ScSchalter AppState::_scSchalter() const { return {scEnabled, scLive, scDefaultTriggerToCue}; }

std::optional<QString> AppState::effectiveScTrigger(const Cue& cue) const {
    return kulisso::effectiveScTrigger(cue, scDefaultTriggerToCue);
}

ScTarget AppState::scTargetForCue(const Cue& cue) { return scTargetFor(scRoutingKey(cue)); }

ScTarget AppState::scTargetFor(const QString& key) {
    if (const ScTarget* z = scTargets.find(key)) return *z;
    ScTarget neu = _defaultScTarget(key);
    scTargets.insert(key, neu);
    return neu;
}

QString AppState::_scGegenstelle(const QString& gewerk, const ScTarget& ziel) const {
    return scGegenstelle(gewerk, ziel, tr());
}

void AppState::_scGesendet(const ScSendung& sendung, SendeFertig fertig) {
    scGesendet(&_scLog(), sendung, std::move(fertig));
}

void AppState::fireCueExternal(const Cue& cue, SendeFertig fertig) {
    ohneAusnahme(fertig, [&] {
        const ScTarget ziel = scTargetForCue(cue);
        const AppLocalizations& sprache = tr();  // the language at the moment of the attempt
        // A message leaves inside scGo (an IP address needs no look-up): nothing waits
        // for an earlier send to this or another target.
        scGo(&_scLog(), scGoPlan(cue, ziel, _scSchalter(), sprache), sprache, fertig);
    });
}

// ---- Stop ----------------------------------------------------------------------------

bool AppState::_stoppErlaubt(const QString& gegenstelle, const ScTarget& ziel) {
    const std::optional<QString> grund = _scStoppRegel.pruefen(ziel.protocol, scEosStatus, _scJetztUs(), tr());
    if (!grund) return true;
    scLogEintragen(scVerweigerungsZeile(ScVerweigert{gegenstelle, *grund}, tr()));
    return false;
}

void AppState::stopCueExternal(const Cue& cue, SendeFertig fertig) {
    ohneAusnahme(fertig, [&] {
        // Console arming is not asked: a stop never starts anything.
        const ScTarget ziel = scTargetForCue(cue);
        if (!scEnabled || !ziel.enabled) return scSpaeterMelden(fertig, std::nullopt);
        // The cue's department names the line, as for its GO.
        const QString gegenstelle = _scGegenstelle(cue.gewerk, ziel);
        if (!_stoppErlaubt(gegenstelle, ziel)) return scSpaeterMelden(fertig, std::nullopt);
        scStop(&_scLog(), scStopPlan(gegenstelle, ziel, std::nullopt), tr(), fertig);
    });
}

void AppState::stopAllExternal(ScStoppAlleFertig fertig) {
    QList<std::pair<QString, ScTarget>> ziele;
    for (const auto& [key, ziel] : scTargets) ziele.append({key, ziel});
    QPointer<AppState> selbst(this);
    // Each target is judged at its turn, so an Eos console by the status it reports
    // then; here the routing key names the line.
    auto planen = [selbst](const QString& key, const ScTarget& ziel) -> ScStopPlan {
        if (!selbst || !ziel.enabled) return std::monostate{};
        const QString gegenstelle = selbst->_scGegenstelle(key, ziel);
        // A refusal goes to the log through the stop itself and is told with its reason.
        return scStopPlan(gegenstelle, ziel,
                          selbst->_scStoppRegel.pruefen(ziel.protocol, selbst->scEosStatus, selbst->_scJetztUs(),
                                                        selbst->tr()));
    };
    try {
        scStopAlle(&_scLog(), std::move(ziele), std::move(planen), tr(), std::move(fertig));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, u"showcontrol-stopp"_s);
    }
}

// ---- Log ------------------------------------------------------------------------------

ScLog& AppState::_scLog() {
    if (!m_scLog) {
        m_scLog = new ScLog(this);
        // The log is status, not data: a GO's entry rebuilds no screen, only the log's views.
        connect(m_scLog, &ScLog::geaendert, this, &AppState::scLogGeaendert);
    }
    return *m_scLog;
}

void AppState::scLogEintragen(ScLogEintrag eintrag) { _scLog().eintragen(std::move(eintrag)); }

void AppState::scLogLeeren() { _scLog().leeren(); }

const QList<ScLogEintrag>& AppState::scLogZeilen() const {
    static const QList<ScLogEintrag> leer;
    return m_scLog ? m_scLog->eintraege() : leer;
}

// ---- Settings ---------------------------------------------------------------------------

void AppState::setScMaster(bool an) {
    CrashLog::spur(u"Showcontrol "_s + (an ? u"eingeschaltet"_s : u"ausgeschaltet"_s));
    scEnabled = an;
    _put(u"scEnabled"_s, an);
    notifyListeners();
}

void AppState::setScLive(bool scharf) {
    scLive = scharf;
    _put(u"scLive"_s, scharf);
    notifyListeners();
}

void AppState::setScDefaultTriggerToCue(bool an) {
    scDefaultTriggerToCue = an;
    _put(u"scDefaultTriggerToCue"_s, an);
    notifyListeners();
}

void AppState::setScReceive(std::optional<bool> enabled, std::optional<int64_t> port) {
    if (enabled) scReceive = *enabled;
    // A port no socket can listen on would leave the receiver silent at the show.
    if (port && *port >= 1 && *port <= 65535) scReceivePort = *port;
    _put(u"scReceive"_s, scReceive);
    _put(u"scReceivePort"_s, qint64(scReceivePort));
    _applyScReceiver();
    notifyListeners();
}

void AppState::setScTarget(const QString& key, const ScTargetWerte& werte) {
    ScTarget ziel = scTargetFor(key);
    scTargetAendern(ziel, werte);
    scTargets.insert(key, ziel);
    _put(u"scTargets"_s, scTargetsText(scTargets));
    if (scReceive && werte.betrifftEmpfang()) _applyScReceiver();
    notifyListeners();
}

void AppState::bestaetigeScHinweis(const QString& version) {
    if (!boxReady || !_box) return;
    _put(u"scHinweisBestaetigt"_s, true);
    _put(u"scHinweisAm"_s, isoZeitText(Zeitpunkt::jetzt()));
    _put(u"scHinweisVersion"_s, version);
    CrashLog::record(u"Showcontrol-Sicherheitshinweis bestätigt (Fassung "_s + version +
                         u"). Kulisso ist ein Planungs- und Einsatzhilfsmittel, kein Sicherheitssystem und keine "
                         u"Steuerung für Bühnenmaschinerie. Nicht anzuschließen an Pyrotechnik, Flammen-, Schuss- und "
                         u"Knallanlagen oder Lasersteuerungen."_s,
                     std::nullopt, u"showcontrol-hinweis"_s, true);
    notifyListeners();
}

bool AppState::scHinweisBestaetigt() const {
    if (!boxReady || !_box) return false;
    return _boxWert(u"scHinweisBestaetigt"_s).toBool(false);
}

void AppState::testScTarget(const QString& key, SendeFertig fertig) {
    ohneAusnahme(fertig, [&] { _scGesendet(scTestSendung(key, scTargetFor(key), tr()), fertig); });
}

void AppState::midiOutputs(std::function<void(QStringList)> antwort) {
    MidiOut::instance();
    MidiGeraete::namen(std::move(antwort));
}

// ---- Show clock -------------------------------------------------------------------------

void AppState::setVorstellungUhr(qint64 ms, bool laeuft) {
    if (ms == vorstellungUhr.ms && laeuft == vorstellungUhr.laeuft) return;
    const bool laufWechsel = laeuft != vorstellungUhr.laeuft;
    vorstellungUhr = {ms, QDateTime::currentMSecsSinceEpoch(), laeuft};
    if (laufWechsel) notifyListeners();
}

qint64 AppState::vorstellungUhrMs() const {
    if (!vorstellungUhr.laeuft) return vorstellungUhr.ms;
    return vorstellungUhr.ms + (QDateTime::currentMSecsSinceEpoch() - vorstellungUhr.gesetztAmMs);
}

qint64 AppState::_scJetztUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kulisso
