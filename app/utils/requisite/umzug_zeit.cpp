/*
 * Formats seconds with a single cut at 60: 59 gives "59 s", 60 gives "1:00".
 */
#include "utils/requisite/umzug_zeit.h"

namespace kulisso {

QString umzugZeit(qint64 sekunden) {
    if (sekunden < 60) return QString::number(sekunden) + QStringLiteral(" s");
    return QString::number(sekunden / 60) + QLatin1Char(':') + QString::number(sekunden % 60).rightJustified(2, QLatin1Char('0'));
}

}  // namespace kulisso
