#pragma once
// AppStateScheduleOps: schedule operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include "models/termine.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppState;

namespace AppStateScheduleOps {

// Copies every appointment type of every production into the house profile unless the
// house has one with the same id or the same label (trimmed, ignoring case); the first
// of several same-named types wins. Stores the house without notifying when it added
// any. Returns the number added; productions are not changed.
int termintypenInsHausUebernehmen(AppState& s);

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

}  // namespace AppStateScheduleOps
}  // namespace kulisso
