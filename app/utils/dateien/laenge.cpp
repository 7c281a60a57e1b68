#include "utils/dateien/laenge.h"

#include "l10n/zahlen.h"

#include <QStringList>

#include <cmath>

namespace kulisso {

QString formatLength(int64_t ms) {
    if (ms < 1) return QString();
    // Halves away from zero; ms is positive here, so adding 500 and dividing does it
    // without going through a double (exact for every 64-bit length).
    const int64_t s = ms / 1000 + (ms % 1000 >= 500 ? 1 : 0);
    return QString::number(s / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

int64_t parseLength(const QString& text, const AppLocalizations& l) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    if (t.contains(QLatin1Char(':'))) {
        const QStringList teile = t.split(QLatin1Char(':'));
        bool ok = false;
        int64_t minuten = teile.value(0).trimmed().toLongLong(&ok);
        if (!ok) minuten = 0;
        const int64_t sekunden = teile.value(1).trimmed().toLongLong(&ok);
        if (!ok) return minuten * 60'000;
        return minuten * 60'000 + sekunden * 1'000;
    }
    const std::optional<double> zahl = zahlLesen(t, l);
    if (!zahl) return 0;
    const double s = *zahl;
    const double ms = std::round(s * 1000.0);  // std::round takes halves away from zero
    // Outside the 64-bit range the conversion would be undefined: clamp.
    if (ms >= 9.2e18) return INT64_MAX;
    if (ms <= -9.2e18) return INT64_MIN;
    return int64_t(ms);
}

}  // namespace kulisso
