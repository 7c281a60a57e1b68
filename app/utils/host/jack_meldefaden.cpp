// JACK's message thread lives as long as the process.
//
// JACK 1's client library writes its messages through a thread of the process, which
// it starts when a client opens (jack_messagebuffer_init) and stops and joins when any
// client closes or an open fails (jack_messagebuffer_exit), without a lock: a start on
// one thread while another stops it overwrites the thread the stop is joining, and the
// stop then waits for good. The program opens JACK clients on several threads: the MIDI
// thread (the remote, the chase inputs, the outputs and device listings, under a lock of
// its own) and libmpv's threads when a sound cue plays through JACK, which no lock of
// ours reaches. A sound cue starting while the MIDI thread opened or closed a client
// could hang either of them for good (two threads opening and closing clients against
// one server hang within a few hundred rounds).
//
// So the library defines both itself, as it does mlockall (speicher_sperre.cpp): the
// dynamic linker binds libjack's own calls to these. The thread is started once, by the
// first client, and never stopped; a process ends with it still waiting for messages,
// which costs nothing. A JACK library that has no such functions (JACK 2's) never calls
// them.

#include <dlfcn.h>

#include <mutex>

extern "C" __attribute__((visibility("default"))) void jack_messagebuffer_init() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        using Start = void (*)();
        if (auto start = reinterpret_cast<Start>(::dlsym(RTLD_NEXT, "jack_messagebuffer_init"))) start();
    });
}

extern "C" __attribute__((visibility("default"))) void jack_messagebuffer_exit() {}
