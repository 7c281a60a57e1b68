#pragma once
// The clocks the performance runner reads. Each piece takes its clock as a function,
// so tests drive time by hand instead of waiting for it.

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>

namespace kulisso {

// Local wall-clock time (the double-fire guard, the resume position, the interval
// clock).
using WandUhr = std::function<QDateTime()>;
// Wall-clock time in microseconds since the epoch (the 100 ms ticks of the clocks).
using MikroUhr = std::function<int64_t()>;

inline QDateTime wandJetzt() { return QDateTime::currentDateTime(); }
// The same instant in UTC, for comparing times only: local time looks up the time zone
// on every call, which a GO should not wait for.
inline QDateTime wandJetztUtc() { return QDateTime::currentDateTimeUtc(); }
inline int64_t mikroJetzt() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace kulisso
