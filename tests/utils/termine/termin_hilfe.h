#pragma once
// A schedule entry of a title, a day and times, for the tests of this folder.

#include "models/termine.h"

namespace kulisso::test {

inline ScheduleEntry termin(const QString& titel, const QString& datum, const QString& zeit = {}, const QString& ende = {}) {
    ScheduleEntry e;
    e.title = titel;
    e.date = datum;
    e.time = zeit;
    e.endTime = ende;
    return e;
}

}  // namespace kulisso::test
