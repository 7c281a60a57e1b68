#pragma once
// MIDI messages of show control: notes and control changes for playback programs,
// and MIDI Show Control (universal real-time system exclusive) for consoles.
// Channels are counted 1 to 16 as users see them; data bytes keep their low seven bits.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kulisso {

QByteArray midiNoteOn(qint64 kanal, qint64 note, qint64 velocity);
QByteArray midiCC(qint64 kanal, qint64 controller, qint64 wert);
// Control change 123 with value 0.
QByteArray midiAllNotesOff(qint64 kanal);

// A trigger typed on a cue: "cc:<controller>[:<value>]", "note:<note>[:<velocity>]"
// or a bare note number; value and velocity default to 127. Nothing when the trigger
// is none of these or a part is not an integer.
std::optional<QByteArray> midiTriggerBytes(qint64 kanal, const QString& trigger);

// MSC GO of one cue number (trimmed, one ASCII byte per character): F0 7F <device>
// 02 <format> 01 <cue> F7. Nothing when the cue number holds a character outside ASCII.
std::optional<QByteArray> mscGo(qint64 geraet, const QString& cue, qint64 format);
// MSC STOP of all running cues: F0 7F <device> 02 <format> 02 F7.
QByteArray mscStop(qint64 geraet, qint64 format);

}  // namespace kulisso
