/*
 * Fingerprints a production, carries its change stamp through a merge and formats moments as text.
 * The fingerprint hashes the JSON text without the stamp, so a new stamp alone does not count as a
 * change. Both date texts and the clock text go through local time and share the two-digit
 * padding.
 */
#include "utils/zusammenarbeit/show_stand.h"

#include <QDateTime>

#include <cmath>

namespace kulisso {

namespace {

// FNV-1a, 64 bit: deterministic across runs, fast enough for a few megabytes.
int64_t fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return int64_t(h);
}

// Reads the stamp leniently: anything missing, non-numeric or not finite counts as 0, the same as
// no stamp.
int64_t stempel(const Json& o) {
    if (!o.is_object()) return 0;
    const auto it = o.find("geaendert");
    if (it == o.end() || !it->is_number()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    const double d = it->get<double>();
    return std::isfinite(d) ? jsonTruncated(d) : 0;
}

const char* const kMonate[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int64_t showAbdruck(const Json& map) {
    // Without a stamp the text can be hashed directly, which spares copying the whole production.
    if (!map.is_object() || !map.contains("geaendert")) return fnv1a(map.dump());
    Json kopie = map;
    kopie.erase("geaendert");
    return fnv1a(kopie.dump());
}

void neuererStand(Json& merged, const Json& a, const Json& b) {
    const int64_t sa = stempel(a);
    const int64_t sb = stempel(b);
    // Example: stamps 500 and 0 give 500, while 0 and -3 give 0, so the key is removed instead of
    // stored.
    const int64_t s = sb < sa ? sa : sb;
    if (s < 1) merged.erase("geaendert");
    else merged["geaendert"] = s;
}

QString _zwei(int64_t n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString standDatum(int64_t ms, const QString& language) {
    // The current year is asked on each call, so a text made in December gains its year once
    // January begins.
    const QDate d = QDateTime::fromMSecsSinceEpoch(ms).date();
    const bool diesesJahr = d.year() == QDate::currentDate().year();
    if (language == u"en") {
        QString t = QLatin1String(kMonate[d.month() - 1]) + QLatin1Char(' ') + QString::number(d.day());
        if (!diesesJahr) t += QStringLiteral(", ") + QString::number(d.year());
        return t;
    }
    QString t = _zwei(d.day()) + QLatin1Char('.') + _zwei(d.month()) + QLatin1Char('.');
    if (!diesesJahr) t += QString::number(d.year());
    return t;
}

QString standDatumLang(int64_t ms, const QString& language) {
    const QDate d = QDateTime::fromMSecsSinceEpoch(ms).date();
    if (language == u"en")
        return QLatin1String(kMonate[d.month() - 1]) + QLatin1Char(' ') + QString::number(d.day()) +
               QStringLiteral(", ") + QString::number(d.year());
    return _zwei(d.day()) + QLatin1Char('.') + _zwei(d.month()) + QLatin1Char('.') + QString::number(d.year());
}

QString standUhrzeit(int64_t ms) {
    const QTime t = QDateTime::fromMSecsSinceEpoch(ms).time();
    return _zwei(t.hour()) + QLatin1Char(':') + _zwei(t.minute());
}

}  // namespace kulisso
