#pragma once
// The schedule as iCalendar text (RFC 5545): the writer and the reader. The writer
// gives floating local times, CRLF line ends, lines folded at 75 octets and a DTSTAMP;
// the reader takes UTC times and time zones Qt knows to local wall-clock time.

#include "models/termine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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

// Bounds of a calendar read from a file: a venue's calendar of many seasons holds a
// few thousand events; the bounds keep a file of millions (gigabytes in memory) out.
inline constexpr qint64 kKalenderHoechstBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kKalenderHoechstTermine = 200'000;

struct KalenderLesung {
    // New entries (new ids, type guessed from the title; `uid`, `recurrenceId` and
    // `wiederholt` as the event gave them, when they can be kept).
    QList<ScheduleEntry> eintraege;
    // Time values refused, each as its line ("DTSTART:20261399T256199"): those of a
    // shape that is no DATE or DATE-TIME ("DTSTART:-20260105") and those no calendar
    // holds (month 13, 25:61). An event whose start is refused is left out.
    QStringList verworfen;
};

// The events of a calendar; events with neither title nor date are left out. Raises
// UnlesbarFehler when the text holds more than `hoechstTermine` events, before their
// entries are made. `fortschritt` (may be empty) gets the share read, 0 to 100.
KalenderLesung kalenderAuswerten(const QString& text, qint64 hoechstTermine = kKalenderHoechstTermine,
                                 const std::function<void(int)>& fortschritt = {});

// A calendar file read as strict UTF-8 and evaluated. Raises UnlesbarFehler (with the
// bound in its text) for a file that is no regular file, is larger than `hoechstBytes`,
// is not UTF-8 or has too many events. Runs on any thread.
KalenderLesung kalenderDateiLesen(const QString& pfad, qint64 hoechstBytes = kKalenderHoechstBytes,
                                  qint64 hoechstTermine = kKalenderHoechstTermine,
                                  const std::function<void(int)>& fortschritt = {});

// The UIDs the entries are written with, one per entry in their order, each once: the
// UID an entry was imported with when that event stood alone (no series, no moved
// occurrence) and no earlier entry has it; otherwise the entry's id + "@kulisso".
// The importer finds the entries of our own export by them.
QStringList kalenderUids(const QList<ScheduleEntry>& eintraege);

// Text value escaping of the format: backslash, comma, semicolon, a line break (LF, CR
// or CR LF) as "\n"; other control characters but the tab are left out.
QString kalenderMaskieren(const QString& text);
// The reverse; an escaped line break becomes a blank.
QString kalenderDemaskieren(const QString& text);

}  // namespace kulisso
