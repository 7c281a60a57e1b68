#pragma once
// MIDI in on RtMidi, beside the MIDI out: the list of input devices, one opened input
// per reader, and the MIDI remote control built on it.
//
// Every reader opens a port of its own that is connected to exactly its one device,
// so the remote hears only the device chosen for it and the time-code chase only its
// own: a keyboard or another program's port never fires a GO. Ports are opened and
// closed on the MIDI thread; RtMidi's callback hands a copy of each message to the
// main loop at once (no polling). A reader whose device goes away closes its port and
// says so: when its JACK server ends, and when a reading of the inputs no longer lists
// the device.

#include "models/json_lesen.h"
#include "services/showcontrol/midi_out.h"
#include "services/showcontrol/sende_ergebnis.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kulisso {

// The list of MIDI inputs, as `MidiGeraete` keeps the outputs: read once and kept,
// read again by `neuLaden`. Answers arrive on the caller's event loop.
class MidiEingaenge {
public:
    static void liste(std::function<void(QList<MidiGeraet>)> antwort);
    static void namen(std::function<void(QStringList)> antwort);
    static void neuLaden(std::function<void(QList<MidiGeraet>)> antwort);
    // `neu` hears every fresh reading (after its caller's answer) while `kontext` lives:
    // a reader whose chosen device was missing connects once the device is listed.
    static void beobachten(QObject* kontext, std::function<void(const QList<MidiGeraet>&)> neu);
};

// One input device opened for one reader. Messages arrive as `nachricht` on the main
// loop, in order, one signal per MIDI message.
class MidiEingang : public QObject {
    Q_OBJECT
public:
    // Which messages RtMidi passes on besides channel messages: system exclusive and
    // time code (MIDI Show Control, MTC) are dropped unless asked for.
    struct Arten {
        bool sysex = false;
        bool zeitcode = false;
    };
    explicit MidiEingang(Arten arten, QObject* parent = nullptr);
    ~MidiEingang() override;

    // Opens the input of that exact name (the kept list first, then a fresh one),
    // closing the one before. Completes with nothing, or with the error text (no device
    // chosen, not found, could not be connected). A later `oeffnen` or `schliessen`
    // supersedes an earlier one that has not completed: it then completes with nothing
    // and opens nothing.
    void oeffnen(const QString& name, SendeFertig fertig);
    void schliessen();
    // The device open or being opened; empty when none.
    QString geraet() const { return m_geraet; }

    // After a reading of the inputs: a reader whose device is no longer listed by an
    // interface that answered has lost it.
    static void _geraeteGelesen(const QList<MidiGeraet>& geraete, const QStringList& befragt);
    // That JACK server has gone: every reader on one of its devices has lost it.
    static void _jackServerWeg(const QString& server);

signals:
    void nachricht(const QByteArray& bytes);
    // The open device went away (unplugged, its JACK server stopped): the port is
    // closed, `geraet()` is empty, and `fehler` says so as an open that did not find
    // it would. A later `oeffnen` connects again.
    void verloren(const QString& fehler);

private:
    struct Senke;
    void verlieren();
    Arten m_arten;
    QString m_geraet;
    quint64 m_stand = 0;  // raised by every open and close
    std::shared_ptr<Senke> m_senke;
    std::optional<MidiGeraet> m_offen;  // the device once its port is open
    QString m_server;                   // the JACK server it was opened on
};

// One remote event: a note-on (velocity above 0) or a control change.
struct MidiInEvent {
    bool isNote = true;
    int number = 0;
    int value = 0;
    // "n36", "c64": the channel is not part of it.
    QString key() const;
    bool operator==(const MidiInEvent&) const = default;
};

// The event of one message (its first three bytes), or nothing: short messages, a
// note-on with velocity 0, note-off, program change, system messages.
std::optional<MidiInEvent> midiInEventAus(const QByteArray& bytes);

// The action mapped to the event's key, in the mapping's order; nothing for a control
// change with value 0 (a pedal or button released).
std::optional<QString> midiAktionFuer(const MidiInEvent& e, const OrdMap<QString>& mapping);

// The remote input: listens on one device and turns its messages into events.
class MidiIn : public QObject {
    Q_OBJECT
public:
    explicit MidiIn(QObject* parent = nullptr);

    // Completes with nothing when listening, or with the error text. The same device
    // again while listening completes at once without reconnecting.
    void listen(const QString& name, SendeFertig fertig);
    void stop();
    QString geraet() const { return m_hoert ? m_name : QString(); }
    // The device listening or being connected; empty after a failure and after the
    // device went away.
    QString angefragt() const { return m_eingang.geraet(); }

signals:
    void events(const MidiInEvent& e);
    // The device it listened on went away; `fehler` says so. It listens again after the
    // next `listen`.
    void verloren(const QString& fehler);

private:
    MidiEingang m_eingang;
    QString m_name;
    bool m_hoert = false;
};

}  // namespace kulisso
