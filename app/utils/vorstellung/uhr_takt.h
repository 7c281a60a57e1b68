#pragma once
// The 100 ms tick of a running clock (the stopwatches, the performance clock, the
// background runs).
//
// A tick adds the whole milliseconds since its reference and moves the reference on
// by exactly those milliseconds, so the sub-millisecond rest carries over to the next
// tick instead of being dropped: an hour of ticks adds an hour. A late tick adds the
// real time that passed. A stop adds the time since the last tick as one last tick.

#include <cstdint>

namespace kulisso {

class UhrTakt {
public:
    // The clock starts at `jetztUs` (microseconds of the wall clock).
    void start(int64_t jetztUs) { m_bezugUs = jetztUs; }
    // Whole milliseconds since the reference; the reference moves on by as many.
    int64_t takt(int64_t jetztUs) {
        const int64_t ms = (jetztUs - m_bezugUs) / 1000;
        m_bezugUs += ms * 1000;
        return ms;
    }

private:
    int64_t m_bezugUs = 0;
};

// One step of a clock's position, for the checks a tick runs (auto-pilot, ends).
struct UhrSchritt {
    int64_t vonMs = 0;
    int64_t bisMs = 0;
};

// A stopwatch position moved by `UhrTakt`. Used on the user-interface thread.
class Stoppuhr {
public:
    int64_t ms() const { return m_ms; }
    bool laeuft() const { return m_laeuft; }

    void starte(int64_t jetztUs) {
        if (m_laeuft) return;
        m_takt.start(jetztUs);
        m_laeuft = true;
    }
    // The regular tick; a stopped clock does not move.
    UhrSchritt takt(int64_t jetztUs) {
        if (!m_laeuft) return {m_ms, m_ms};
        const UhrSchritt s{m_ms, m_ms + m_takt.takt(jetztUs)};
        m_ms = s.bisMs;
        return s;
    }
    // Stops after adding the time since the last tick (the caller runs the same
    // checks on it as on a tick).
    UhrSchritt stoppe(int64_t jetztUs) {
        const UhrSchritt s = takt(jetztUs);
        m_laeuft = false;
        return s;
    }
    // Setting the position is a jump: no step, the reference stays.
    void setze(int64_t ms) { m_ms = ms; }
    void haltAn() { m_laeuft = false; }

private:
    UhrTakt m_takt;
    int64_t m_ms = 0;
    bool m_laeuft = false;
};

}  // namespace kulisso
