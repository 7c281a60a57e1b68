#pragma once
// The interval clock: reading the interval the stage manager types (minutes or the
// time of day the show resumes) and the warning level of the time that remains.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

// The longest interval: twelve hours.
inline constexpr int64_t kPauseHoechstMs = 43'200'000;

// "25", "25 min", "25m", "25 Minuten" (1 to 720 minutes) or a time of day "20:38" /
// "8.05" within the next twelve hours → the interval in ms from `jetzt`; none for
// anything else.
std::optional<int64_t> zielAusEingabe(const QString& eingabe, const QDateTime& jetzt);

// Hour and minute of a local time, two digits each: "20:38".
QString uhrzeitKurz(const QDateTime& zeit);

// Warning levels of the remaining time, calmest first.
enum class PausenStufe { ruhig, zehn, fuenf, drei, ueberzogen };

// Over 10 min `ruhig`, up to 10 `zehn`, up to 5 `fuenf`, up to 3 `drei`, 0 or less
// `ueberzogen`.
PausenStufe pausenStufe(int64_t restMs);

}  // namespace kulisso
