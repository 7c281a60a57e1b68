#pragma once
// The schedule as iCalendar text (RFC 5545): the writer and the reader. The writer
// gives floating local times, CRLF line ends, lines folded at 75 octets and a DTSTAMP;
// the reader takes UTC times and time zones Qt knows to local wall-clock time.

#include "models/termine.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace kulisso {

struct KalenderQuelle {
    // The entries in the order to write them; undated ones are left out.
    const QList<ScheduleEntry>* eintraege = nullptr;
    // The label of the entry's type, for an entry without title.
    std::function<QString(const ScheduleEntry&)> typLabel;
    // The called-roles text of the entry (may be empty).
    std::function<QString(const ScheduleEntry&)> werKommt;
    // The time of writing (DTSTAMP, written in UTC).
    QDateTime jetzt;
};
QString kalenderSchreiben(const KalenderQuelle& q);

// The events of a calendar as new entries (new ids, type guessed from the title);
// events with neither title nor date are left out. Never throws.
QList<ScheduleEntry> kalenderLesen(const QString& text);

// Text value escaping of the format: backslash, comma, semicolon, line feed.
QString kalenderMaskieren(const QString& text);
// The reverse; an escaped line break becomes a blank.
QString kalenderDemaskieren(const QString& text);

}  // namespace kulisso
