// JACK clients of the process open and close one at a time.
//
// JACK 1's client library keeps per-process state that an open and a close change
// without a lock: the thread that writes its messages is started when a client opens
// and stopped and joined when one closes, so a start on one thread while another stops
// it leaves the stop joining a thread that never ends (two threads opening and closing
// clients against one server hang within a few hundred rounds), and an open beside
// another open or close now and then fails although the server is there. The program
// opens clients on several threads: the MIDI thread (the remote, the chase inputs, the
// outputs, device listings, the server watch) and libmpv's threads when a sound cue
// plays through JACK, where no lock of ours reaches; a sound cue then fell back to no
// sound, or the opener hung.
//
// So the library defines both functions itself, as it does mlockall (speicher_sperre.cpp):
// the dynamic linker binds every caller in the process, libmpv and RtMidi included, to
// these, which call JACK's own under one lock. Both are quick against a running server;
// an open that finds none fails at once.

#include <jack/jack.h>

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace {

// Recursive: a library may close a client from within its own open. Never destroyed: a
// client may still close while the process's statics are torn down.
std::recursive_mutex& jackKlientSperre() {
    static auto* sperre = new std::recursive_mutex;
    return *sperre;
}

template <class F>
F echteFunktion(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) jack_client_t* jack_client_open(const char* name, jack_options_t optionen,
                                                                                   jack_status_t* status, ...) {
    using Oeffnen = jack_client_t* (*)(const char*, jack_options_t, jack_status_t*, ...);
    static const Oeffnen echt = echteFunktion<Oeffnen>("jack_client_open");
    if (!echt) {
        if (status) *status = JackFailure;
        return nullptr;
    }
    // The arguments after `status` are strings, one for each of these options, in this
    // order; handed on as they came (one read more than the options name is never used).
    const char* weitere[4] = {nullptr, nullptr, nullptr, nullptr};
    va_list liste;
    va_start(liste, status);
    int n = 0;
    for (const int option : {JackServerName, JackLoadName, JackLoadInit, JackSessionID})
        if (optionen & option) weitere[n++] = va_arg(liste, const char*);
    va_end(liste);
    std::lock_guard sperre(jackKlientSperre());
    return echt(name, optionen, status, weitere[0], weitere[1], weitere[2], weitere[3]);
}

extern "C" __attribute__((visibility("default"))) int jack_client_close(jack_client_t* client) {
    using Schliessen = int (*)(jack_client_t*);
    static const Schliessen echt = echteFunktion<Schliessen>("jack_client_close");
    if (!echt) return -1;
    std::lock_guard sperre(jackKlientSperre());
    return echt(client);
}
