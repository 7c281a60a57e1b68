#pragma once
// AppStateScheduleOps: schedule operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include "models/termine.h"

#include <QList>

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

}  // namespace AppStateScheduleOps
}  // namespace kulisso
