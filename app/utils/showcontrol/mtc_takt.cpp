#include "utils/showcontrol/mtc_takt.h"

namespace kulisso {

namespace {

constexpr __int128 kNsProS = 1'000'000'000;

// Frames per second as a fraction.
std::pair<qint64, qint64> taktBruch(SmpteRate r) {
    if (r == SmpteRate::fps2997df) return {30000, 1001};
    return {smpteNominalFps(r), 1};
}

}  // namespace

void MtcTakt::starten(qint64 t0Ns, qint64 startFrame, SmpteRate rate) {
    m_t0 = t0Ns;
    m_start = startFrame < 0 ? 0 : startFrame;
    m_rate = rate;
    m_naechstes = 0;
    m_vollbild = true;
}

qint64 MtcTakt::viertelBei(qint64 ns) const {
    if (ns <= m_t0) return 0;
    const auto [z, n] = taktBruch(m_rate);
    return qint64(__int128(ns - m_t0) * z * 4 / (kNsProS * n));
}

qint64 MtcTakt::viertelZeit(qint64 q) const {
    const auto [z, n] = taktBruch(m_rate);
    // Rounded up, so that at this moment the quarter frame counts as due.
    const __int128 zaehler = __int128(q) * kNsProS * n;
    const __int128 nenner = __int128(z) * 4;
    return m_t0 + qint64((zaehler + nenner - 1) / nenner);
}

qint64 MtcTakt::frameBei(qint64 ns) const {
    if (ns <= m_t0) return m_start;
    const auto [z, n] = taktBruch(m_rate);
    return m_start + qint64(__int128(ns - m_t0) * z / (kNsProS * n));
}

MtcTakt::Faellig MtcTakt::bis(qint64 jetzt) {
    Faellig f;
    const qint64 q = viertelBei(jetzt);
    if (m_vollbild) {
        m_vollbild = false;
        const SmpteTime t = zeitBei(jetzt);
        f.nachrichten << Mtc::fullFrame(t);
        f.zeit = t;
        // Begun more than a run late: the pieces start with the next run.
        if (q >= 8) m_naechstes = (q / 8 + 1) * 8;
    }
    if (q < m_naechstes) return f;
    if (q - m_naechstes + 1 > 8) {
        // Late by more than a run (the machine was busy): a burst of stale pieces would
        // lie about the time, a full frame tells it.
        const SmpteTime t = zeitBei(jetzt);
        f.nachrichten << Mtc::fullFrame(t);
        f.zeit = t;
        m_naechstes = (q / 8 + 1) * 8;
        return f;
    }
    for (qint64 i = m_naechstes; i <= q; ++i) {
        const qint64 lauf = i / 8;
        const int stueck = int(i % 8);
        f.nachrichten << Mtc::quarterFrame(SmpteTime::fromTotalFrames(m_start + 2 * lauf, m_rate), stueck);
        if (stueck == 7) f.zeit = SmpteTime::fromTotalFrames(m_start + 2 * (lauf + 1), m_rate);
    }
    m_naechstes = q + 1;
    return f;
}

qint64 MtcTakt::naechsteNs() const { return viertelZeit(m_naechstes); }

}  // namespace kulisso
