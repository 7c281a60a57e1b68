/*
 * Converts between ISO 8601 texts and moments counted in microseconds since 1970. isoZeitLesen
 * moves a Leser from left to right over the text and gives up at the first part that does not fit.
 * QDateTime handles calendar and zone in whole milliseconds, while the microseconds are carried
 * beside it and added at the end. isoZeitText splits them off again in the same way.
 */
#include "models/iso_zeit.h"

#include <QDateTime>

#include <chrono>

namespace kulisso {

namespace {

// Floor division and modulo, so moments before 1970 split into whole milliseconds
// below and a non-negative microsecond remainder.
int64_t abwaerts(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A cursor over a text it only refers to, so the text must outlive it. nimm moves on only when the
// character matches. ziffern may stop partway after a failure, so the caller must then give up. At
// the end jetzt returns a null character, which is neither a digit nor a separator, so callers
// need no length check.
class Leser {
public:
    explicit Leser(const QString& s) : m_s(s) {}
    bool amEnde() const { return m_i >= m_s.size(); }
    QChar jetzt() const { return amEnde() ? QChar() : m_s.at(m_i); }
    bool nimm(QChar c) {
        if (jetzt() != c) return false;
        ++m_i;
        return true;
    }
    // Exactly n decimal digits.
    std::optional<int> ziffern(int n) {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            const QChar c = jetzt();
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            v = v * 10 + (c.unicode() - '0');
            ++m_i;
        }
        return v;
    }
    bool istZiffer() const { return jetzt() >= QLatin1Char('0') && jetzt() <= QLatin1Char('9'); }

private:
    const QString& m_s;
    qsizetype m_i = 0;
};

}  // namespace

Zeitpunkt Zeitpunkt::jetzt() {
    const auto seit = std::chrono::system_clock::now().time_since_epoch();
    // system_clock counts from the Unix epoch, so the number needs no zone shift; utc = false only
    // makes it be written as local time.
    return {std::chrono::duration_cast<std::chrono::microseconds>(seit).count(), false};
}

std::optional<Zeitpunkt> isoZeitLesen(const QString& text) {
    Leser l(text);
    const auto jahr = l.ziffern(4);
    if (!jahr || !l.nimm(QLatin1Char('-'))) return std::nullopt;
    const auto monat = l.ziffern(2);
    if (!monat || !l.nimm(QLatin1Char('-'))) return std::nullopt;
    const auto tag = l.ziffern(2);
    if (!tag) return std::nullopt;
    // Refuses days the calendar lacks, such as 2023-02-29.
    const QDate datum(*jahr, *monat, *tag);
    if (!datum.isValid()) return std::nullopt;

    int stunde = 0, minute = 0, sekunde = 0;
    int64_t mikro = 0;
    // Once the separator is taken, hours and minutes are required: "2024-03-07T" gives none.
    if (l.nimm(QLatin1Char('T')) || l.nimm(QLatin1Char(' '))) {
        const auto h = l.ziffern(2);
        if (!h || !l.nimm(QLatin1Char(':'))) return std::nullopt;
        const auto m = l.ziffern(2);
        if (!m) return std::nullopt;
        stunde = *h;
        minute = *m;
        if (l.nimm(QLatin1Char(':'))) {
            const auto s = l.ziffern(2);
            if (!s) return std::nullopt;
            sekunde = *s;
            if (l.nimm(QLatin1Char('.')) || l.nimm(QLatin1Char(','))) {
                if (!l.istZiffer()) return std::nullopt;
                // Digits beyond the sixth are below a microsecond and dropped.
                int stellen = 0;
                while (l.istZiffer()) {
                    const int d = l.jetzt().unicode() - '0';
                    l.nimm(l.jetzt());
                    if (stellen < 6) mikro = mikro * 10 + d;
                    ++stellen;
                }
                // Fills up to six digits, so ".5" becomes 500000. For ".1234567" mikro stays
                // 123456 and stellen is already 7, so nothing is added.
                for (; stellen < 6; ++stellen) mikro *= 10;
            }
        }
        // Hour 24 and second 60 are refused too.
        if (stunde > 23 || minute > 59 || sekunde > 59) return std::nullopt;
    }

    std::optional<int> versatzSek;  // set when a zone designator is given
    if (l.nimm(QLatin1Char('Z')) || l.nimm(QLatin1Char('z'))) {
        versatzSek = 0;
    } else if (l.jetzt() == QLatin1Char('+') || l.jetzt() == QLatin1Char('-')) {
        const int vorzeichen = l.jetzt() == QLatin1Char('-') ? -1 : 1;
        l.nimm(l.jetzt());
        const auto vh = l.ziffern(2);
        if (!vh) return std::nullopt;
        int vm = 0;
        const bool doppelpunkt = l.nimm(QLatin1Char(':'));
        // After a colon the minutes are required: "+02", "+0230" and "+02:30" are read, "+02:" is
        // not.
        if (doppelpunkt || l.istZiffer()) {
            const auto m = l.ziffern(2);
            if (!m) return std::nullopt;
            vm = *m;
        }
        if (*vh > 23 || vm > 59) return std::nullopt;
        versatzSek = vorzeichen * (*vh * 3600 + vm * 60);
    }
    if (!l.amEnde()) return std::nullopt;

    const QTime zeit(stunde, minute, sekunde);
    int64_t ms;
    if (versatzSek) {
        // A positive offset is ahead of UTC, so it is subtracted: 12:00+02:30 has 9000 seconds and
        // becomes 09:30 UTC.
        ms = QDateTime(datum, zeit, Qt::UTC).toMSecsSinceEpoch() - int64_t(*versatzSek) * 1000;
    } else {
        const QDateTime lokal(datum, zeit, Qt::LocalTime);
        if (!lokal.isValid()) return std::nullopt;
        ms = lokal.toMSecsSinceEpoch();
    }
    // The fraction counts forward before 1970 too: 1969-12-31T23:59:59.5Z is -1000 ms, so -1000000
    // + 500000 = -500000. The offset itself is not kept; such a moment is written back with "Z".
    return Zeitpunkt{ms * 1000 + mikro, versatzSek.has_value()};
}

QString isoZeitText(const Zeitpunkt& z) {
    // Rounding down keeps mikro within 0 to 999: -1 splits into -1 ms and 999, written as
    // 23:59:59.999999 in UTC. Plain division would give 0 and -1.
    const int64_t ms = abwaerts(z.mikrosSeitEpoche, 1000);
    const int64_t mikro = z.mikrosSeitEpoche - ms * 1000;
    const QDateTime dt = z.utc ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
                               : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString s = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                    .arg(d.year(), 4, 10, QLatin1Char('0'))
                    .arg(d.month(), 2, 10, QLatin1Char('0'))
                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                    .arg(t.hour(), 2, 10, QLatin1Char('0'))
                    .arg(t.minute(), 2, 10, QLatin1Char('0'))
                    .arg(t.second(), 2, 10, QLatin1Char('0'))
                    .arg(t.msec(), 3, 10, QLatin1Char('0'));
    // Padding to three digits keeps the place value: 500001 microseconds within a second give
    // ".500" and then "001".
    if (mikro != 0) s += QStringLiteral("%1").arg(mikro, 3, 10, QLatin1Char('0'));
    if (z.utc) s += QLatin1Char('Z');
    return s;
}

}  // namespace kulisso
