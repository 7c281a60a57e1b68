#pragma once
// The clock and the timers of the live session, behind a small seam.
//
// The session's rules are counted in seconds (a guest dropped after 15 s of silence, a
// successor taking over 5 s or 30 s per rank after its host vanished, a connection
// without hello closed after 10 s). The service asks this seam for the time and for
// its timers, so a test runs a host and several guests in one process and moves their
// common clock forward instead of waiting. The real one reads the system clock and
// uses QTimer on the calling thread's event loop.
//
// Threads: the GUI thread (the service's own). A timer's action runs on the event
// loop; destroying a timer inside its own action is allowed.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace kulisso {

class SyncWecker {
public:
    virtual ~SyncWecker() = default;
    // (Re)arms the timer: once after `ms`, or every `ms` when `wiederholt`.
    virtual void starte(int ms, bool wiederholt) = 0;
    virtual void halte() = 0;
    virtual bool laeuft() const = 0;
    // What runs when the timer fires.
    std::function<void()> wenn;
};

class SyncZeit {
public:
    virtual ~SyncZeit() = default;
    // Milliseconds since the epoch.
    virtual qint64 jetztMs() const = 0;
    virtual std::unique_ptr<SyncWecker> wecker() = 0;
};

// The system clock with QTimer.
std::shared_ptr<SyncZeit> echteSyncZeit();

}  // namespace kulisso
