#pragma once
// The schedule's rules on times, spans, called roles and double bookings, and the
// built-in appointment types. Dates ("YYYY-MM-DD") and times ("HH:MM") are the texts
// the entries store; nothing here changes a production.

#include "models/production.h"
#include "utils/zeitplan/zeitmarken.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>

namespace kulisso {

// The schedule's clock (today's date, time stamps); tests set one of their own, an
// empty one gives back the system's.
QDateTime termineJetzt();
void setzeTermineUhr(std::function<QDateTime()> uhr);

struct EingebauterTermintyp {
    const char* key;
    const char* label;  // German in both languages
    int64_t farbe;      // ARGB
};
// The thirteen built-in types in their fixed order, "sonstiges" last.
const QList<EingebauterTermintyp>& eingebauteTermintypen();
const EingebauterTermintyp* eingebauterTermintyp(const QString& key);
inline constexpr int64_t kTerminFarbeSonstiges = 0xFF78909C;

// The built-in type whose label the title holds (ignoring case), by the fixed order;
// "sonstiges" when none does.
QString termintypRaten(const QString& titel);

// Whether `a` comes before `b` in time order: by the calendar day (undated entries
// last, a date that names no day just before them), then a day's whole-day entries,
// then its timed ones by the time of day ("9:00" before "10:00"). Every list of dates
// is in this order.
bool terminVor(const ScheduleEntry& a, const ScheduleEntry& b);

// The calendar day of a stored date "YYYY-MM-DD", as the screens show it: split at
// "-", every piece whole digits, the first three year, month and day (also with one
// digit, "2026-3-9", as other programs write them); a month or day past its range
// carries over (2026-13-05 is 5 January 2027). None for anything else.
std::optional<QDate> terminTagLesen(const QString& text);

// Minutes of the day of "H:MM" or "HH:MM" (blanks around allowed, up to 24:59); none
// for anything else.
std::optional<int> terminMinuten(const QString& text);
// "19:00", "19:00 bis 22:00" (with the word given), or empty without a start time.
QString terminZeit(const ScheduleEntry& e, const QString& wort);

struct TerminSpanne {
    int start = 0;
    int ende = 0;
    bool punkt() const { return start == ende; }
};
// The stretch of the day the entry occupies: the whole day (0, 1440) without a
// readable start, a point without an end after the start.
TerminSpanne terminSpanne(const ScheduleEntry& e);
bool termineUeberschneiden(const ScheduleEntry& a, const ScheduleEntry& b);

// The ids of the roles called to the entry: those on stage in its scenes, then the
// ones called by hand; each once, in that order. May hold ids of removed roles.
QStringList gerufeneRollen(const ScheduleEntry& e, const RollenJeSzene& rollenJeSzene);
// The production's roles among them, in the production's order.
QList<const Role*> terminGerufen(const Production& p, const ScheduleEntry& e, const RollenJeSzene& rollenJeSzene);
// "Szenen 1, 3 · Gerufen: Hamlet (Anna)" (English with `englisch`); empty when no
// scene and no role is called.
QString terminWerKommt(const Production& p, const ScheduleEntry& e, const RollenJeSzene& rollenJeSzene,
                       bool englisch);

// One double booking seen from one entry.
struct TerminKonflikt {
    const ScheduleEntry* anderer = nullptr;  // into the production's schedule
    bool istOrt = false;                     // a place, else a person
    QString name;                            // the place or the person's name
};
// Entry id -> its double bookings; entries without any have no key. Only open, dated
// entries take part; a place clashes by its trimmed text ignoring case, a person by
// its performer (or, without one, by its role) called to both entries.
using TerminKonflikte = QHash<QString, QList<TerminKonflikt>>;
TerminKonflikte terminKonflikte(const Production& p);
TerminKonflikte terminKonflikte(const Production& p, const RollenJeSzene& rollenJeSzene);

}  // namespace kulisso
