#pragma once
// The MIDI thread: every RtMidi object of show control that lists, connects or opens
// ports is made, used and destroyed here, because those platform calls can block.
// Requests run in the order given. The thread ends when the application object goes
// away; what is registered with `midiBeimEnde` runs on it first, so no RtMidi client
// outlives the event loop.

#include <RtMidi.h>

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kulisso {

// Runs `f` on the MIDI thread after every earlier request. Once the quit has stopped
// the thread (its last job closed every port), `f` is dropped.
void midiAuftrag(std::function<void()> f);
// Registers `f` to run on the MIDI thread when it ends (call on the MIDI thread).
void midiBeimEnde(std::function<void()> f);
// Runs `f` on the main event loop.
void midiAufHauptschleife(std::function<void()> f);

// The interfaces compiled into RtMidi that show control uses: ALSA, then JACK.
std::vector<RtMidi::Api> midiSchnittstellen();
// The prefix of a device id of an interface ("alsa:", "jack:").
QString midiIdPraefix(RtMidi::Api api);

// JACK 1's client library starts and stops a per-process message thread when a client
// opens and closes, without a lock: two threads doing so at once (the MIDI thread and
// the time-code sender) could hang for good. Every open and close of the process now goes
// under one lock of the library (utils/host/jack_klienten.cpp), libmpv's as well; an
// RtMidi object is still made (which opens its client) and destroyed (which closes it)
// under this lock, which also keeps its other first calls to the server apart.
std::mutex& rtMidiKlientSperre();

template <class T>
struct RtMidiLoeschen {
    void operator()(T* p) const {
        std::lock_guard sperre(rtMidiKlientSperre());
        delete p;
    }
};
template <class T>
using RtMidiZeiger = std::unique_ptr<T, RtMidiLoeschen<T>>;

// A JACK client tells its server what it does through a socket with plain writes: a
// server that crashed or was quit while we were connected would end the whole program
// with SIGPIPE at the next of them (closing a port, listing devices). The process
// ignores that signal from its first MIDI client on; the write then fails with EPIPE,
// which the client reports as an error of its own.
void midiServerTodUeberleben();

template <class T>
RtMidiZeiger<T> rtMidiNeu(RtMidi::Api api, const std::string& client) {
    midiServerTodUeberleben();
    std::lock_guard sperre(rtMidiKlientSperre());
    return RtMidiZeiger<T>(new T(api, client));
}

// An RtMidi JACK object made while no server ran connects later, in the first call that
// needs the server (listing, naming, opening a port): such calls open a client too and go
// under the same lock. Nothing that takes the lock itself (making or destroying an RtMidi
// object, `jackWacheSichern`) may run inside `f`.
template <class F>
decltype(auto) rtMidiGesperrt(F&& f) {
    std::lock_guard sperre(rtMidiKlientSperre());
    return std::forward<F>(f)();
}

}  // namespace kulisso
