#pragma once
// What a cue trigger becomes on the wire, per kind of target: the OSC message for
// consoles and playback programs, the line of text for projectors (PJLink), media
// servers (Watchout) and Yamaha desks (RCP). Pure; nothing here fails or throws: a
// trigger that fits no pattern falls back to the protocol's plain GO.

#include "utils/showcontrol/osc.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace kulisso {

// ---- Protocol keys ---------------------------------------------------------------

// "eos" and "qlab": the only kinds that may take OSC over TCP.
bool supportsTcpOsc(QStringView protocol);
// "msc" and "midi".
bool isMidiProtocol(QStringView protocol);
// "yamaha", "watchout" and "pjlink": one line of text per TCP connection.
bool isTcpProtocol(QStringView protocol);
// The framing an OSC-over-TCP peer reads: SLIP for QLab, the length prefix otherwise.
OscTcpRahmung oscTcpRahmungFuer(QStringView protocol);

// The whole text as an integer: optional sign, decimal digits or hexadecimal digits
// after "0x", white space around it ignored. Nothing for any other text or when the
// value does not fit in 64 bits.
std::optional<qint64> ganzzahlLesen(QStringView text);

// ---- OSC payloads ----------------------------------------------------------------

// The per-target settings that shape a console's address. Absent and empty mean the
// same: Eos list 1, no grandMA prefix, no grandMA sequence.
struct OscZielAngaben {
    std::optional<QString> eosList;
    std::optional<QString> oscPrefix;
    std::optional<QString> maSeq;
};

// The GO message of a trigger for a protocol. A trigger that starts with "/" is sent
// as the address itself (no arguments) whatever the protocol.
OscNachricht oscPayloadFor(const QString& protocol, const QString& trigger, const OscZielAngaben& angaben = {});

// Per product; each takes the one-line trigger.
OscNachricht abletonPayload(const QString& trigger);
OscNachricht resolumePayload(const QString& trigger);
OscNachricht milluminPayload(const QString& trigger);
OscNachricht x32Payload(const QString& trigger);

// The stop message of an OSC protocol ("/stop" for the generic ones).
OscNachricht stopPayloadFor(QStringView protocol);

// ---- TCP text commands -------------------------------------------------------------

// PJLink: a raw command starting with "%" is sent as it is; otherwise a few words
// (on/off, shutter/open and their German forms) are known, anything else powers on.
QString pjlinkCommandFor(const QString& trigger);
// Watchout: a single word becomes a jump to that control cue; anything else is sent as typed.
QString watchoutCommandFor(const QString& trigger);
// Yamaha RCP: a scene number (no blank, no colon) becomes a scene recall; anything
// else is sent as typed.
QString yamahaCommandFor(const QString& trigger);

}  // namespace kulisso
