#pragma once
// AppStateScheduleOps: schedule operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include "providers/app_state_erweiterungen.h"
#include "models/termine.h"
#include "utils/termine/kalender.h"
#include "utils/termine/termine.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppState;

namespace AppStateScheduleOps {

// ---- Contacts of a department ----------------------------------------------------------
//
// On the current production; nothing without one, and a refusal (nothing changed)
// while it is linked read-only.

// The production's contacts of the department, in stored order.
QList<Contact> contactsForGewerk(const AppState& s, const QString& gewerk);
// An empty contact of the department.
void addContact(AppState& s, const QString& gewerk);
struct ContactAenderung {
    std::optional<QString> role, name, phone, note;
};
// The first contact with the id; nothing saved when there is none.
void updateContact(AppState& s, const QString& id, const ContactAenderung& a);
// Every contact with the id; saves in any case.
void deleteContact(AppState& s, const QString& id);
// A copy of a house contact with a new id, for the department.
void importHouseContact(AppState& s, const Contact& hausKontakt, const QString& gewerk);

// The colours offered for appointment types, in the order the lists step through them.
const QList<int64_t>& terminFarben();
// The palette colour after `farbe`; after the last the first, and the first for a
// colour outside the palette.
int64_t naechsteTerminFarbe(int64_t farbe);

// Adds a house-wide appointment type (stores the house and notifies); returns its key.
QString addScheduleType(AppState& s, const QString& label, int64_t color);
// Changes every definition of `key` in the house and in the current production, then
// stores and notifies; nothing when no definition has the key.
void updateScheduleType(AppState& s, const QString& key, const std::optional<QString>& label,
                        std::optional<int64_t> color);
// Removes the type from the house and the current production; the current production's
// dates of that type become "sonstiges".
void deleteScheduleType(AppState& s, const QString& key);

// ---- Schedule entries ------------------------------------------------------------------
//
// On the current production; nothing without one. Every change saves and notifies
// (`Aenderung::Produktion` with the entry's id).

// Appends the entry; the production receives a copy of its house-wide type.
void addScheduleEntry(AppState& s, const ScheduleEntry& e);
struct TerminAenderung {
    std::optional<QString> type, title, date, time, endTime, location, note;
    std::optional<bool> done;
    std::optional<QStringList> szenen, rollen;
};
// Sets the fields given on the entry with the id; nothing (no save) without one.
void updateScheduleEntry(AppState& s, const QString& id, const TerminAenderung& a);
// Removes every entry with the id; saves and notifies in any case.
void deleteScheduleEntry(AppState& s, const QString& id);
// The current production's entries in date order (copies); empty without one.
QList<ScheduleEntry> scheduleSorted(const AppState& s);
// Appends the eight undated entries of the standard rehearsal plan.
void insertStandardSchedule(AppState& s);

// ---- Appointment types -----------------------------------------------------------------

// The custom type of the key: the production's copy first, then the house's.
const ScheduleTypeDef* _customType(const AppState& s, const QString& key);
bool isCustomScheduleType(const AppState& s, const QString& key);
// The custom label, else the built-in one, else the key itself.
QString schedTypeLabel(const AppState& s, const QString& key);
// The custom colour, else the built-in one, else the colour of "sonstiges".
int64_t schedTypeColor(const AppState& s, const QString& key);
// The built-in keys but "sonstiges", the house's ids, the production's own ids, then
// "sonstiges".
QStringList schedTypeOrder(const AppState& s);
// Copies the house-wide type of the key into the current production when it lacks it;
// neither saves nor notifies.
void _typInProduktion(AppState& s, const QString& key);

// ---- Called roles and double bookings ----------------------------------------------------

QList<const Role*> terminGerufen(const AppState& s, const ScheduleEntry& e);
// In the language of the settings; empty without a current production.
QString terminWerKommt(const AppState& s, const ScheduleEntry& e);
TerminKonflikte terminKonflikteAktuell(const AppState& s);

// ---- iCalendar -------------------------------------------------------------------------

// The current production's dated entries as a calendar; `jetzt` is the time stamp
// (the schedule clock when not given).
QString exportScheduleIcs(const AppState& s, const std::optional<QDateTime>& jetzt = std::nullopt);
// What an import did: entries added, entries of the same UID updated, and the time
// values that could not be read (their lines).
struct IcsImport {
    int neu = 0;
    int aktualisiert = 0;
    QStringList verworfen;
    int gesamt() const { return neu + aktualisiert; }
};
// Takes the events read: an event with the UID (and RECURRENCE-ID) an entry came
// with, or the UID its export writes, updates that entry, any other is appended with
// its UID; each entry takes at most one event of the calendar. Saves and notifies when it took any (nothing without a current production).
IcsImport importIcs(AppState& s, const KalenderLesung& lesung);
// The same for a calendar text read on the calling thread; raises UnlesbarFehler past
// the event bound.
IcsImport importIcs(AppState& s, const QString& text);
QString _guessScheduleType(const QString& titel);

}  // namespace AppStateScheduleOps
}  // namespace kulisso
