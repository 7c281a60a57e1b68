#pragma once
// The pacing of an MTC master: which messages are due at a moment, taken from a
// monotonic clock since the start, not from counting timer ticks, so a late wake-up
// never makes the time code fall behind.
//
// Quarter frame q is due at start + q ÷ (4 × frames per second); the eight pieces of a
// run carry one time, the frame at the run's first piece, and a run moves the time
// by two frames. After a gap longer than a run a full frame of the present time goes
// out instead of a burst, and quarter frames resume with the next run. Pure; the
// caller supplies the clock and sends the bytes.

#include "utils/showcontrol/mtc.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace kulisso {

class MtcTakt {
public:
    // Starts at `t0Ns` with frame index `startFrame` at `rate`; a full frame of that
    // time is due at once.
    void starten(qint64 t0Ns, qint64 startFrame, SmpteRate rate);

    struct Faellig {
        QList<QByteArray> nachrichten;
        std::optional<SmpteTime> zeit;  // the new time, when a run completed or a full frame went out
    };
    // The messages due up to `jetztNs` that have not been handed out yet.
    Faellig bis(qint64 jetztNs);
    // When the next quarter frame is due.
    qint64 naechsteNs() const;
    // The frame index and time at a moment.
    qint64 frameBei(qint64 ns) const;
    SmpteTime zeitBei(qint64 ns) const { return SmpteTime::fromTotalFrames(frameBei(ns), m_rate); }
    SmpteRate rate() const { return m_rate; }

private:
    qint64 viertelBei(qint64 ns) const;
    qint64 viertelZeit(qint64 q) const;

    qint64 m_t0 = 0;
    qint64 m_start = 0;
    SmpteRate m_rate = SmpteRate::fps25;
    qint64 m_naechstes = 0;  // the next quarter frame not handed out
    bool m_vollbild = false;
};

}  // namespace kulisso
