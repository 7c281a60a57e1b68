/*
 * Builds a mono 16-bit WAV in memory: a 44-byte header, then two swelling sine tones over soft
 * noise, faded at both ends. The sizes in the header are computed from the sample count before any
 * sample is written, so the loop has to write exactly kDemoSamples values.
 */
#include "providers/beispiel/demo_audio.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace kulisso {

namespace {

void u32(QByteArray& b, uint32_t v) {
    char d[4];
    // WAV fields are little-endian whatever the machine's byte order.
    qToLittleEndian(v, d);
    b.append(d, 4);
}

void u16(QByteArray& b, uint16_t v) {
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

}  // namespace

QByteArray buildDemoAmbienceWav() {
    constexpr uint32_t datenBytes = uint32_t(kDemoSamples) * 2;
    QByteArray b;
    b.reserve(44 + qsizetype(datenBytes));
    b.append("RIFF", 4);
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    u32(b, 36 + datenBytes);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    u32(b, 16);
    u16(b, 1);  // PCM
    u16(b, 1);  // mono
    u32(b, kDemoAbtastrate);
    u32(b, kDemoAbtastrate * 2);  // bytes per second
    u16(b, 2);                    // block size
    u16(b, 16);                   // bits per sample
    b.append("data", 4);
    u32(b, datenBytes);

    // The fixed seed yields the same noise on every call.
    std::mt19937 zufall(42);
    const double w110 = 2.0 * std::numbers::pi * 110.0;
    const double w165 = 2.0 * std::numbers::pi * 165.0;
    const double wSchwell = 2.0 * std::numbers::pi * 0.12;
    double s = 0.0;
    for (int i = 0; i < kDemoSamples; ++i) {
        const double t = double(i) / kDemoAbtastrate;
        const double ton = 0.16 * std::sin(w110 * t) + 0.10 * std::sin(w165 * t);
        // Swings between 0.2 and 1.0, once in about 8.3 seconds.
        const double schwell = 0.4 * std::sin(wSchwell * t) + 0.6;
        // 53 random bits, 26 and then 27, as one uniform number in [0, 1).
        const uint64_t a = zufall() >> 6;
        const uint64_t bb = zufall() >> 5;
        const double u = double((a << 27) + bb) / 9007199254740992.0;  // 2^53
        const double rauschen = 2.0 * u - 1.0;
        // A simple low-pass: each value keeps 97 percent of the last, which softens the hiss.
        s = 0.97 * s + 0.03 * rauschen;
        double v = ton * schwell + 0.5 * s;
        // At t = 0.5 and at t = 29.5 the factor is 0.5. Past 30 seconds it would turn negative.
        if (t < 1.0) v *= t;
        else if (t > 29.0) v *= 30.0 - t;
        v = std::clamp(v, -1.0, 1.0);
        u16(b, uint16_t(int16_t(std::lround(v * 32767.0))));
    }
    return b;
}

}  // namespace kulisso
