#pragma once
// The schedule of dates, the appointment types of a production (also kept by the
// house profile) and the contacts of the departments. Days are "YYYY-MM-DD" and times
// of day "19:30" texts as typed; these records do not check them. `Production` owns
// the three lists and changes them in place.

#include "models/json_lesen.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kulisso {

// One date of the schedule. `type` is a built-in key ("modellberatung", "bauprobe",
// "werkstattabgabe", "konzeptionsprobe", "leseprobe", "stellprobe",
// "technische_einrichtung", "beleuchtungsprobe", "hauptprobe", "generalprobe",
// "premiere", "vorstellung", "sonstiges") or the id of an appointment type.
struct ScheduleEntry {
    QString id = neueId();
    QString type = QStringLiteral("sonstiges");
    QString title;
    QString date;
    QString time;       // empty for a whole-day date
    QString endTime;
    QString location;
    QString note;
    bool done = false;
    QStringList szenen;  // ids of the scenes rehearsed
    QStringList rollen;  // ids of the roles called
    // The UID of the calendar event the entry was imported from ("" for one made
    // here): a later import of that event updates the entry, and the export writes it
    // back for an event that stands alone. Read only when `kalenderKennungGueltig`.
    QString uid;
    // With `uid`: the RECURRENCE-ID of the one changed occurrence of a repeating event
    // the entry is ("" for none), and whether the event repeats (RRULE or RDATE; the
    // entry holds its first day only). Such an entry is exported under an id of its own.
    QString recurrenceId;
    bool wiederholt = false;

    static ScheduleEntry fromJson(const Json& j);
    Json toJson() const;
};

// Longest UID or RECURRENCE-ID kept; calendars write a few dozen characters.
inline constexpr qsizetype kKalenderKennungHoechstens = 1024;
// Whether a UID or RECURRENCE-ID can be kept and written back: not empty, at most
// `kKalenderKennungHoechstens` characters, no control character (a CR or LF would end
// the line it is written on and start a line of the file's own).
bool kalenderKennungGueltig(const QString& kennung);

// An appointment type of a production or of the house.
struct ScheduleTypeDef {
    ScheduleTypeDef(int64_t color, QString label, QString id = neueId())
        : id(std::move(id)), label(std::move(label)), color(color) {}

    QString id;
    QString label;
    int64_t color;  // ARGB

    static ScheduleTypeDef fromJson(const Json& j);
    Json toJson() const;
};

// One contact person; `gewerk` is a department code or empty for the whole production.
struct Contact {
    QString id = neueId();
    QString gewerk;
    QString role;
    QString name;
    QString phone;
    QString note;

    static Contact fromJson(const Json& j);
    Json toJson() const;
};

}  // namespace kulisso
