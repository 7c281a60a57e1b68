#pragma once
// The one text form of a quick-change time (whole seconds).

#include <QString>

namespace kulisso {

// Below 60 the number, a blank and "s" ("45 s", also for negative values); from 60 on
// the whole minutes, ":" and the remaining seconds with two digits ("1:05", "60:00":
// minutes are not carried into hours).
QString umzugZeit(qint64 sekunden);

}  // namespace kulisso
