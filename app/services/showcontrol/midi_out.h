#pragma once
// MIDI out of show control on RtMidi: the outputs of ALSA (the sequencer every Linux
// desktop has) and, when a JACK server runs, those of JACK, side by side.
//
// The platform calls (listing, connecting, sending) can block, so they run on one
// MIDI thread of their own; requests and answers pass through the caller's event
// loop, in order, and each request is answered exactly once. A device once connected
// stays connected, unless its JACK server goes away (jack_wache.h): the next send then
// connects anew, or says why it cannot.

#include "services/showcontrol/midi_geraete_liste.h"
#include "services/showcontrol/sende_ergebnis.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kulisso {

// The list of MIDI outputs, read once and kept; `neuLaden` forgets it and reads again
// (for a device plugged in later). A failed reading gives an empty list and is not kept.
// Answers arrive on the caller's event loop.
class MidiGeraete {
public:
    static void liste(std::function<void(QList<MidiGeraet>)> antwort);
    static void namen(std::function<void(QStringList)> antwort);
    static void neuLaden(std::function<void(QList<MidiGeraet>)> antwort);
};

// The one MIDI sender of the process.
class MidiOut {
public:
    static MidiOut& instance();

    // Sends the bytes to the output of that exact name: the kept device list is asked
    // first, then a freshly read one. The first send to a device connects it and waits
    // until the connection is made; the bytes never go out before that. Completes with
    // nothing, or with the error text (no device chosen, not found, connection
    // failed, no answer from the interface within 2 s).
    void send(const QString& geraet, const QByteArray& bytes, SendeFertig fertig);

private:
    MidiOut() = default;
    void senden(const MidiGeraet& g, const QByteArray& bytes, const std::shared_ptr<std::optional<SendeFertig>>& offen);
};

}  // namespace kulisso
