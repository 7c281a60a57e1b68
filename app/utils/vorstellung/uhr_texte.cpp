/*
 * Formats millisecond counts for display: `_fmtClock` drops partial seconds and keeps the sign,
 * while `_restKurz` rounds up, so a remainder reads 0:00 only once nothing is left.
 */
#include "utils/vorstellung/uhr_texte.h"

#include <QLatin1Char>

#include <algorithm>

namespace kulisso {

QString _fmtClock(int64_t ms) {
    // Through unsigned so that the lowest value has an absolute value too.
    const uint64_t betrag = ms < 0 ? 0 - uint64_t(ms) : uint64_t(ms);
    const uint64_t sekunden = betrag / 1000;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(sekunden / 3600, 2, 10, QLatin1Char('0'))
                             .arg((sekunden / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(sekunden % 60, 2, 10, QLatin1Char('0'));
    // The sign follows `ms`, not the digits shown: -500 gives "-00:00:00".
    return ms < 0 ? QLatin1Char('-') + text : text;
}

QString _restKurz(int64_t ms) {
    constexpr int64_t kGrenze = 2'147'483'648LL;
    // Rounding up by the remainder cannot overflow, as adding 999 first could near the highest
    // value.
    int64_t sekunden = ms <= 0 ? 0 : ms / 1000 + (ms % 1000 != 0 ? 1 : 0);
    sekunden = std::clamp<int64_t>(sekunden, 0, kGrenze);
    // Minutes do not wrap into hours: 3,600,000 gives "60:00".
    return QStringLiteral("%1:%2").arg(sekunden / 60).arg(sekunden % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace kulisso
