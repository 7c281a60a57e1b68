#pragma once
// What a GO, a stop or a connection test of show control sends, decided as pure
// functions of the cue, its target and the switches: the routing of a cue to a
// target, the trigger, the refusals with their texts, and the switch over the
// fifteen protocol kinds. Executing a plan (transports and log) is
// services/showcontrol/sc_versand.h; this file opens no socket.

#include "l10n/app_localizations.h"
#include "models/ausserhalb.h"
#include "models/scene.h"
#include "utils/showcontrol/osc.h"
#include "utils/showcontrol/showcontrol.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace kulisso {

// ---- Inputs ------------------------------------------------------------------------

// The switches of show control.
struct ScSchalter {
    bool scEnabled = false;             // master switch
    bool scLive = true;                 // console output of the performance armed
    bool scDefaultTriggerToCue = true;  // a cue without trigger sends its number
};

// ---- Outputs -----------------------------------------------------------------------

// One message to send, with the log line it leaves after it completes.
struct ScSendung {
    enum class Weg { OscUdp, OscTcp, Midi, Yamaha, Watchout, Pjlink };
    Weg weg = Weg::OscUdp;
    QString host;
    qint64 port = 0;
    OscNachricht osc;                                             // OscUdp, OscTcp
    OscTcpRahmung rahmung = OscTcpRahmung::Laengenpraefix;        // OscTcp
    QString befehl;                                               // Yamaha, Watchout, Pjlink
    QString midiGeraet;                                           // Midi
    QByteArray midiBytes;                                         // Midi
    std::optional<QString> fehlerVorab;  // the send fails with this at once, nothing leaves

    bool loggen = true;
    QString gegenstelle;
    QString adresse;
    QString argsText;
};

// Refused by a precondition: logged as "nicht gesendet" with the reason; the caller
// hears nothing.
struct ScVerweigert {
    QString gegenstelle;
    QString grund;
};

// Not sendable, reported to the caller and not logged (an invalid MIDI trigger).
struct ScUngueltig {
    QString text;
};

using ScGoPlan = std::variant<ScSendung, ScVerweigert, ScUngueltig>;
// std::monostate: no stop applies to this target.
using ScStopPlan = std::variant<std::monostate, ScSendung, ScVerweigert>;

// ---- Routing and trigger -------------------------------------------------------------

// Department labels inside log lines, the same in both languages ("Licht", …); any
// other key unchanged.
QString scGewerkLabel(const QString& key);

// `extTarget` when it is not empty, else the cue's department.
QString scRoutingKey(const Cue& cue);

// The trigger to send: `extTrigger` trimmed; nothing for "-" or "off" (any case); the
// cue number when it is empty and the default switch is on; else nothing.
std::optional<QString> effectiveScTrigger(const Cue& cue, bool scDefaultTriggerToCue);

// The new target of a key that has none: switched off, on this computer, generic OSC
// on 53000 except light (Eos, 8000), audio (QLab, 53000) and video (OSC, 7000).
ScTarget defaultScTarget(const QString& key);

// The console settings of a target that shape its OSC address. Everything that shows
// what a GO will send takes them from here, so it shows exactly what GO sends.
OscZielAngaben oscAngabenVon(const ScTarget& ziel);

// The endpoint of a log line: the key's label, " → ", then the MIDI device (or "kein
// Gerät") or host:port.
QString scGegenstelle(const QString& key, const ScTarget& ziel, const AppLocalizations& tr);

// ---- GO -------------------------------------------------------------------------------

// The GO of a cue to its target (the caller looks the target up by `scRoutingKey`).
// Preconditions in this order: master switch, console armed, a trigger, target on.
ScGoPlan scGoPlan(const Cue& cue, const ScTarget& ziel, const ScSchalter& schalter, const AppLocalizations& tr);

// ---- Stop ----------------------------------------------------------------------------

// What the receiving side knows of an Eos console's fade: the last percentage
// reported, when it came (µs on the caller's clock) and a counter raised each time
// the reported percentage changed.
struct EosFadeStand {
    std::optional<double> prozent;
    std::optional<qint64> prozentSeitUs;
    qint64 prozentWechsel = 0;
};

// A fade is running: a percentage below 100 reported within the last 5 s, and not the
// same report that allowed the last Eos stop.
bool eosUeberblendet(const std::optional<EosFadeStand>& stand, qint64 jetztUs,
                     const std::optional<qint64>& wechselBeimLetztenStopp);

// Whether a stop may go to a target. An Eos console's Stop/Back key goes back a cue
// when no fade runs, so it is stopped only during a reported fade, once per report; a
// grandMA does not report fades and is never stopped. Keeps the one report that
// allowed the last Eos stop.
class ScStoppRegel {
public:
    // The refusal text, or nothing when the stop may go.
    std::optional<QString> pruefen(const QString& protocol, const std::optional<EosFadeStand>& eos, qint64 jetztUs,
                                   const AppLocalizations& tr);

private:
    std::optional<qint64> m_wechselBeimLetztenStopp;
};

// The stop of one target whose refusal (if any) is already known. Nothing for the
// text protocols, the X32 and the DiGiCo.
ScStopPlan scStopPlan(const QString& gegenstelle, const ScTarget& ziel, const std::optional<QString>& verweigerung);

// The stop of a cue: nothing with the master switch off (console arming is not asked)
// or the target off; else the stop under the rule, named by the cue's department.
ScStopPlan scStopPlanFuerCue(const Cue& cue, const ScTarget& ziel, const ScSchalter& schalter,
                             ScStoppRegel& regel, const std::optional<EosFadeStand>& eos, qint64 jetztUs,
                             const AppLocalizations& tr);

// The stop of one target of the emergency stop: switches are not asked; nothing when
// the target is off; named by the routing key.
ScStopPlan scStopPlanFuerZiel(const QString& key, const ScTarget& ziel, ScStoppRegel& regel,
                              const std::optional<EosFadeStand>& eos, qint64 jetztUs, const AppLocalizations& tr);

// ---- Connection test ----------------------------------------------------------------

// The one test message of a target, whatever its switches say. Only the OSC tests
// are logged (with "Test" as their arguments).
ScSendung scTestSendung(const QString& key, const ScTarget& ziel, const AppLocalizations& tr);

}  // namespace kulisso
