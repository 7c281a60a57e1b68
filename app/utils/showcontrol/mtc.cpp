/*
 * Converts SMPTE time between labels, running frame indices and the bytes of MIDI time code.
 * Arithmetic runs on frame indices, with the drop-frame numbering corrected on the way in and out.
 * Sending packs a time into one full frame or eight quarter-frame pieces; receiving joins the
 * fields again and passes them through one range check, since the bit fields can hold values no
 * clock shows. Only the quarter-frame assembler keeps state between calls.
 */
#include "utils/showcontrol/mtc.h"

#include <QHashFunctions>

namespace kulisso {

namespace {

constexpr qint64 kDfProZehnMinuten = 17982;  // 10 × 60 × 30 − 9 × 2
constexpr qint64 kDfProMinute = 1798;        // 60 × 30 − 2

}  // namespace

int smpteRateCode(SmpteRate r) { return int(r); }

int smpteNominalFps(SmpteRate r) {
    switch (r) {
    case SmpteRate::fps24: return 24;
    case SmpteRate::fps25: return 25;
    default: return 30;
    }
}

double smpteEchteFps(SmpteRate r) {
    return r == SmpteRate::fps2997df ? 30000.0 / 1001.0 : double(smpteNominalFps(r));
}

// The second modulo keeps negative codes in range: -1 gives 3, and 4 gives 0.
SmpteRate smpteRateFromCode(qint64 code) { return SmpteRate(int(((code % 4) + 4) % 4)); }

QString smpteRateLabel(SmpteRate r) {
    switch (r) {
    case SmpteRate::fps24: return QStringLiteral("24 fps");
    case SmpteRate::fps25: return QStringLiteral("25 fps");
    case SmpteRate::fps2997df: return QStringLiteral("29.97 fps (df)");
    case SmpteRate::fps30: return QStringLiteral("30 fps");
    }
    return {};
}

qint64 smpteFramesProTag(SmpteRate r) {
    if (r == SmpteRate::fps2997df) return 24 * 6 * kDfProZehnMinuten;
    return qint64(24) * 3600 * smpteNominalFps(r);
}

qint64 SmpteTime::totalFrames() const {
    const qint64 f = smpteNominalFps(rate);
    qint64 n = (qint64(hours) * 3600 + qint64(minutes) * 60 + seconds) * f + frames;
    if (rate == SmpteRate::fps2997df) {
        const qint64 minutenGesamt = qint64(hours) * 60 + minutes;
        // Two numbers are skipped in each minute begun except every tenth: 00:01:00:02 counts 1802
        // − 2 = 1800, and 00:10:00:00 counts 18000 − 2 × (10 − 1) = 17982.
        n -= 2 * (minutenGesamt - minutenGesamt / 10);
    }
    return n;
}

SmpteTime SmpteTime::fromTotalFrames(qint64 n, SmpteRate rate) {
    if (n < 0) n = 0;
    n %= smpteFramesProTag(rate);
    if (rate == SmpteRate::fps2997df) {
        // Back to the label numbering: add the numbers skipped before this frame.
        const qint64 zehner = n / kDfProZehnMinuten;
        const qint64 rest = n % kDfProZehnMinuten;
        // Each full ten minutes skipped 18 numbers. Within the rest, the first minute holds 1800
        // frames and the others 1798, so subtracting 2 before dividing puts the step in the right
        // place: rest 1799 adds nothing and stays 00:00:59:29, rest 1800 adds 2 and becomes
        // 00:01:00:02.
        n += 18 * zehner + (rest > 1 ? 2 * ((rest - 2) / kDfProMinute) : 0);
    }
    const qint64 f = smpteNominalFps(rate);
    const qint64 s = n / f;
    return {int((s / 3600) % 24), int((s / 60) % 60), int(s % 60), int(n % f), rate};
}

QString SmpteTime::label() const {
    auto zwei = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return zwei(hours) + u':' + zwei(minutes) + u':' + zwei(seconds) + u':' + zwei(frames);
}

size_t qHash(const SmpteTime& t, size_t seed) {
    return qHashMulti(seed, t.hours, t.minutes, t.seconds, t.frames, int(t.rate));
}

std::optional<SmpteTime> smpteNurWennMoeglich(const SmpteTime& t) {
    if (t.hours < 0 || t.hours > 23 || t.minutes < 0 || t.minutes > 59 || t.seconds < 0 || t.seconds > 59 ||
        t.frames < 0 || t.frames >= smpteNominalFps(t.rate))
        return std::nullopt;
    return t;
}

namespace Mtc {

QByteArray fullFrame(const SmpteTime& t) {
    QByteArray b;
    b.reserve(10);
    b.append(char(0xF0)).append(char(0x7F)).append(char(0x7F)).append(char(0x01)).append(char(0x01));
    // The rate sits above five bits of hour: hour 10 at 25 fps gives 1 << 5 | 10 = 2A.
    b.append(char(((smpteRateCode(t.rate) << 5) | (t.hours & 0x1F)) & 0x7F));
    b.append(char(t.minutes & 0x3F)).append(char(t.seconds & 0x3F)).append(char(t.frames & 0x1F));
    b.append(char(0xF7));
    return b;
}

QByteArray quarterFrame(const SmpteTime& t, int piece) {
    piece = ((piece % 8) + 8) % 8;
    int wert = 0;
    switch (piece) {
    case 0: wert = t.frames & 0x0F; break;
    case 1: wert = (t.frames >> 4) & 0x01; break;
    case 2: wert = t.seconds & 0x0F; break;
    case 3: wert = (t.seconds >> 4) & 0x03; break;
    case 4: wert = t.minutes & 0x0F; break;
    case 5: wert = (t.minutes >> 4) & 0x03; break;
    case 6: wert = t.hours & 0x0F; break;
    case 7: wert = ((smpteRateCode(t.rate) << 1) | ((t.hours >> 4) & 0x01)) & 0x0F; break;
    }
    QByteArray b;
    b.append(char(0xF1)).append(char(piece * 16 + wert));
    return b;
}

std::optional<SmpteTime> parseFullFrame(const QByteArray& b) {
    if (b.size() != 10) return std::nullopt;
    // char may be signed, and then F0 would be read as a negative number and never match.
    auto u = [&](int i) { return quint8(b[i]); };
    if (u(0) != 0xF0 || u(1) != 0x7F || u(3) != 0x01 || u(4) != 0x01 || u(9) != 0xF7) return std::nullopt;
    const SmpteTime t{u(5) & 0x1F, u(6) & 0x3F, u(7) & 0x3F, u(8) & 0x1F, smpteRateFromCode((u(5) >> 5) & 0x03)};
    return smpteNurWennMoeglich(t);
}

}  // namespace Mtc

std::optional<SmpteTime> MtcQuarterFrameAssembler::feed(quint8 d) {
    const int piece = (d >> 4) & 0x07;
    // Piece 0 opens a new run and discards a broken one. Each piece sets its bit, so a receiver
    // that joins at piece 3 reaches piece 7 with mask F8, gets nothing, and begins afresh with the
    // next piece 0.
    if (piece == 0) m_gesehen = 0;
    m_werte[piece] = d & 0x0F;
    m_letztes = piece;
    m_gesehen |= quint8(1u << piece);
    if (piece != 7) return std::nullopt;
    const bool vollstaendig = m_gesehen == 0xFF;
    m_gesehen = 0;
    if (!vollstaendig) return std::nullopt;
    // Even pieces hold the low four bits, odd ones the rest: frame 29 comes as 13 and 1, and 13 |
    // 1 << 4 = 29.
    const SmpteTime t{m_werte[6] | ((m_werte[7] & 0x01) << 4), m_werte[4] | ((m_werte[5] & 0x03) << 4),
                      m_werte[2] | ((m_werte[3] & 0x03) << 4), m_werte[0] | ((m_werte[1] & 0x01) << 4),
                      smpteRateFromCode((m_werte[7] >> 1) & 0x03)};
    return smpteNurWennMoeglich(t);
}

void MtcQuarterFrameAssembler::reset() {
    m_gesehen = 0;
    m_letztes = -1;
    for (quint8& w : m_werte) w = 0;
}

}  // namespace kulisso
