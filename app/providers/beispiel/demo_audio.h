#pragma once
// The ambience sound of the example production: 30 s of a low two-tone drone with
// filtered noise, mono 16-bit PCM at 22050 Hz, as the bytes of a RIFF/WAVE file.

#include <QByteArray>

namespace kulisso {

inline constexpr int kDemoAbtastrate = 22050;
inline constexpr int kDemoSamples = 661'500;  // 30 s

// Made synchronously. The noise comes from a generator seeded alike on every call, so
// every call gives the same bytes.
QByteArray buildDemoAmbienceWav();

}  // namespace kulisso
