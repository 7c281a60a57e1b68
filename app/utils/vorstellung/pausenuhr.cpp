/*
 * Turns typed text into a wait in milliseconds, trying a time of day first and a count of minutes
 * second, and sorts a remaining time into warning levels. A time of day that matches but is out of
 * range gives none at once.
 */
#include "utils/vorstellung/pausenuhr.h"

#include <QRegularExpression>
#include <QTime>

namespace kulisso {

std::optional<int64_t> zielAusEingabe(const QString& eingabe, const QDateTime& jetzt) {
    const QString text = eingabe.trimmed().toLower();
    if (text.isEmpty()) return std::nullopt;

    static const QRegularExpression uhrzeit(QStringLiteral("^(\\d{1,2})[:.](\\d{2})$"));
    if (const QRegularExpressionMatch m = uhrzeit.match(text); m.hasMatch()) {
        const int stunde = m.captured(1).toInt();
        const int minute = m.captured(2).toInt();
        if (stunde > 23 || minute > 59) return std::nullopt;
        QDateTime ziel(jetzt.date(), QTime(stunde, minute, 0), jetzt.timeSpec());
        // A time equal to now or already past means tomorrow: at 23:50, "0:10" gives 20 minutes,
        // while at 20:00, "19:00" lies 23 hours off and exceeds the limit.
        if (ziel <= jetzt) ziel = ziel.addSecs(24 * 3600);
        const int64_t ms = jetzt.msecsTo(ziel);
        if (ms > kPauseHoechstMs) return std::nullopt;
        return ms;
    }

    // Three digits at most, so neither `toInt` nor the product can overflow.
    static const QRegularExpression dauer(QStringLiteral("^(\\d{1,3})(?:\\s*(?:m|min|minuten))?$"));
    if (const QRegularExpressionMatch m = dauer.match(text); m.hasMatch()) {
        const int64_t minuten = m.captured(1).toInt();
        const int64_t ms = minuten * 60'000;
        if (minuten < 1 || ms > kPauseHoechstMs) return std::nullopt;
        return ms;
    }
    return std::nullopt;
}

QString uhrzeitKurz(const QDateTime& zeit) { return zeit.time().toString(QStringLiteral("HH:mm")); }

PausenStufe pausenStufe(int64_t restMs) {
    // Bounds are tested from the smallest up, so 180,000 ms is `drei` and 180,001 is `fuenf`.
    if (restMs <= 0) return PausenStufe::ueberzogen;
    if (restMs <= 3 * 60'000) return PausenStufe::drei;
    if (restMs <= 5 * 60'000) return PausenStufe::fuenf;
    if (restMs <= 10 * 60'000) return PausenStufe::zehn;
    return PausenStufe::ruhig;
}

}  // namespace kulisso
