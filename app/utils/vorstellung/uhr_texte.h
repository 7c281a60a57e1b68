#pragma once
// Clock texts of the performance.

#include <QString>

#include <cstdint>

namespace kulisso {

// HH:MM:SS of the absolute value, hours not limited to 24, every part truncated; a
// leading "-" for a negative value: 90,061,000 → "25:01:01", −61,000 → "-00:01:01".
QString _fmtClock(int64_t ms);
// m:ss with the seconds rounded up and never below 0: 1 → "0:01", 61,000 → "1:01".
QString _restKurz(int64_t ms);

}  // namespace kulisso
