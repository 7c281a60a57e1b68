#pragma once
// Moments written as ISO 8601 texts, with microseconds.
//
// QDateTime keeps only milliseconds; texts written by earlier versions carry six
// fraction digits, so a moment here is kept in microseconds to write them back as read.

#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

struct Zeitpunkt {
    int64_t mikrosSeitEpoche = 0;  // since 1970-01-01 UTC
    bool utc = false;              // written with "Z"; else as local time without a zone

    static Zeitpunkt jetzt();  // the current local time
    bool operator==(const Zeitpunkt&) const = default;
};

// Reads "YYYY-MM-DD", optionally followed by "T" or a blank and "hh:mm", "hh:mm:ss" or
// "hh:mm:ss.f…" (up to six fraction digits kept), optionally followed by "Z" or an
// offset (±hh, ±hhmm, ±hh:mm). Without a zone the time is local; with one the moment is
// UTC. None for anything else, including dates and times that do not exist.
std::optional<Zeitpunkt> isoZeitLesen(const QString& text);

// "YYYY-MM-DDThh:mm:ss.mmm", three more digits when the microseconds are not zero,
// then "Z" for a UTC moment.
QString isoZeitText(const Zeitpunkt& z);

}  // namespace kulisso
