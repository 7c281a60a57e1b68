// Members of AppState whose work belongs to subsystems that arrive later: the live
// session, the production folders, show control and the
// look of the views. Each says what replaces it; until then each does nothing (or
// answers as a state without that feature would).

#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "services/geteilt/shared_abgleich.h"

namespace kulisso {


// Production folders: writes the folders marked for writing at once.
void AppState::_ordnerSchreibenSofort() { AppStatePapierkorb::ordnerJetztSchreiben(*this); }

// Stops the timers that the later subsystems keep on this object (the folder writer,
// the session push and the pending change notice of the show-control log).
void AppState::_spaetereZeitgeberAnhalten() {
    _ordnerTimer.stop();
    if (m_abgleich) m_abgleich->anhalten();
    m_sessionPushTimer.stop();
    if (m_scLog) m_scLog->anhalten();
    _empfangAnhalten();
}

// Puts the fields of the later subsystems back to their start values. Folder jobs
// already queued run on; they find their productions by id. The show-control log is a
// record of this run and stays.
void AppState::_spaetereFelderZuruecksetzen() {
    _prodOrdnerBasis.clear();
    _prodOrdnerAn = true;
    _ordnerBereit = false;
    _ordnerDienst.reset();
    _ordnerVon.clear();
    _ordnerVorgemerkt.clear();
    _ordnerNachholen.clear();
    ordnerFehler.reset();
    ordnerNichtKopiert.clear();
    ordnerZuletzt.reset();
    papierkorb.clear();
    if (m_abgleich) {
        // Quietly: the state is being loaded afresh, nobody is to hear of it yet.
        m_imAbstimmen = true;
        m_abgleich->verknuepfe(QString(), QString(), std::nullopt, false);
        m_abgleich->setzeAutoSync(true);
        m_imAbstimmen = false;
    }
    m_abgleichProd.clear();
    m_abgleichFuer.clear();
    m_fehltGemeldet = false;
    sharedRoleConflict.reset();
    _sperrStand.reset();
    gleicheShowFrage.reset();
    sessionUebernommenName.reset();
    sessionEmpfaengt = false;
    vorstellungUhr = {};
    scEosStatus.reset();
    _scStoppRegel = {};
    scStatus.clear();
    lokaleAdressen.clear();
    lokaleAdressenAm.reset();
    abletonLaeuft.reset();
    abletonSzene.reset();
    qlabPlayheadNummer.clear();
    qlabPlayheadName.clear();
    scEmpfangsFehler.reset();
    scAbletonEmpfangsFehler.reset();
    midiCtrlFehler.reset();
}

// ---- Small parts of collaboration and show control that this object answers itself --

bool AppState::sharedSyncFrozen() const { return currentTab == 9; }

bool AppState::nurAnsehen() const { return sharedEditLocked() && currentTab != 9 && currentTab != 10; }

void AppState::_nurAnsehenMelden() {
    nurAnsehenAbgelehnt = true;
    notifyListeners();
}

ScTarget AppState::_defaultScTarget(const QString& gewerk) {
    ScTarget t;
    t.enabled = false;
    t.host = QStringLiteral("127.0.0.1");
    if (gewerk == u"licht") {
        t.protocol = QStringLiteral("eos");
        t.port = 8000;
    } else if (gewerk == u"audio") {
        t.protocol = QStringLiteral("qlab");
        t.port = 53000;
    } else if (gewerk == u"video") {
        t.protocol = QStringLiteral("osc");
        t.port = 7000;
    } else {
        t.protocol = QStringLiteral("osc");
        t.port = 53000;
    }
    t.midiPort.clear();
    t.midiChannel = 1;
    t.mscDevice = 0;
    t.mscFormat = 127;
    t.eosList = QStringLiteral("1");
    t.oscPrefix.clear();
    t.maSeq.clear();
    t.useTcp = false;
    t.abfragen = false;
    return t;
}

}  // namespace kulisso
