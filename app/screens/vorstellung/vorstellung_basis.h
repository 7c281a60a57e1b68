#pragma once
// What the parts of the performance screen (header, console bar, clock dock, call list,
// time view, banner, running media, timecode card) ask of the screen: the call list and
// its position, GO and the caller's actions, the clocks and stopwatches, the running
// segment, the switches of the view, and the session. The screen implements it; the
// parts know only this, so the screen's header stays above them. It is the screen's
// widget as well: the parts lie on it.

#include "views/stand_ansicht.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

class AppState;
class NebenherLaeufe;
class SyncService;
struct Cue;
struct TimeMarker;

// One entry of the call list: one cue, or a block of cues called together. Ids only;
// its texts are read when a row is drawn (`ansageTexte`), so a list of thousands of
// entries is cheap to make. Never kept past a notify.
struct AnsageEintrag {
    QString szeneId;
    QStringList cueIds;   // not empty; the first one leads
    QString notiz;

    bool enthaelt(const QString& cueId) const { return !cueId.isEmpty() && cueIds.contains(cueId); }
};

// What a row of the call list shows of its entry.
struct AnsageTexte {
    QString szeneTitel;
    QString nummern;      // display numbers joined by " · "
    QString titel;        // the non-empty titles joined by " · "
    QString gewerk;       // of the first cue
    QString position;     // script position of the first cue
    QString ersterTitel;  // title of the first cue
    bool verankert = false;  // first cue is audio/video and anchored on the timeline
};

// Where the call list stands (`listenStand`): the entry running and the one the next
// GO fires.
struct VorstellungListenStand {
    int laeuft = -1;     // -1: no entry holds the fired cue
    int naechster = -1;  // -1: the last entry runs, GO fires nothing
};

class VorstellungSteuerung : public StandAnsicht {
public:
    using StandAnsicht::StandAnsicht;

    virtual AppState& state() const = 0;
    virtual QString letzterCue() const = 0;
    virtual bool folgt() const = 0;
    virtual QString effektiveAnsicht() const = 0;
    virtual bool feuertAnPulte() const = 0;
    virtual void listenGo() = 0;
    virtual void listenPosition(int index) = 0;
    virtual void addLiveNote() = 0;
    virtual void zumAnfang() = 0;
    virtual void signaleStopp() = 0;
    virtual void _openReportEditor() = 0;
    virtual void setAnsicht(const QString& ansicht) = 0;
    virtual bool autoPilot() const = 0;
    virtual void setAutoPilot(bool an) = 0;
    virtual bool autoSwitch() const = 0;
    virtual void setAutoSwitch(bool an) = 0;
    virtual void setKonsolenStatus(bool an) = 0;
    virtual void setStoppuhrenZeigen(bool an) = 0;
    virtual AnsageTexte ansageTexte(const AnsageEintrag& e) const = 0;
    virtual QList<QWidget*> tcFreiHalten() const = 0;
    virtual VorstellungListenStand listenStand(const QList<AnsageEintrag>& liste) const = 0;
    virtual qint64 sw1Ms() const = 0;
    virtual qint64 hdr1Ms() const = 0;
    virtual bool sw1Laeuft() const = 0;
    virtual bool hdr1Laeuft() const = 0;
    virtual qint64 sw2Ms() const = 0;
    virtual bool sw2Laeuft() const = 0;
    virtual qint64 ziel1Ms() const = 0;
    virtual void hdr1Toggle() = 0;
    virtual void setElapsed1(qint64 ms, bool natuerlich = false) = 0;
    virtual qint64 ziel2Ms() const = 0;
    virtual void hdr1Reset() = 0;
    virtual void swToggle() = 0;
    virtual void hdr1Runde() = 0;
    virtual void swReset() = 0;
    virtual void sw2Toggle() = 0;
    virtual void sw2Reset() = 0;
    virtual const QList<qint64>& hdr1Runden() const = 0;
    virtual void pausenFensterZeigen(int uhr) = 0;
    virtual void sw2Runde() = 0;
    virtual const QList<qint64>& sw2Runden() const = 0;
    virtual QString laufendesSegment() const = 0;
    virtual const NebenherLaeufe& nebenher() const = 0;
    virtual void stopRunningSegment() = 0;
    virtual void nebenherStoppen(const QString& segmentId) = 0;
    virtual std::optional<QString> resumeAngebot() const = 0;
    virtual void liveUebernehmen() = 0;
    virtual void weitermachen() = 0;
    virtual void vonVorn() = 0;
    virtual std::optional<qint64> laufendesSegmentEnde() const = 0;
    virtual qint64 laufendesSegmentDauer() const = 0;
    virtual QList<TimeMarker> zeitCuesImSegment() const = 0;
    virtual const Cue* listenCue(const QString& cueId) const = 0;
    // The header's switches (console status, stopwatches), the crashes counted at this
    // start, and the live session (none outside the program).
    virtual bool konsolenStatusZeigen() const = 0;
    virtual bool stoppuhrenZeigen() const = 0;
    virtual int absturzAmStart() const = 0;
    virtual SyncService* sitzung() const = 0;
};

}  // namespace kulisso
