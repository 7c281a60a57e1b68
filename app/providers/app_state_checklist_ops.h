#pragma once
// AppStateChecklistOps: checklist operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include <QString>

namespace kulisso {

class AppState;
struct Checklist;
struct ChecklistItem;

namespace AppStateChecklistOps {

// Appends the checklist to the current production's checklists, then the save step and
// a notification; without a current production the checklist is dropped.
void addChecklist(AppState& s, const Checklist& liste);

// A tick from another computer of the live session. Saves and notifies only when the
// item's flag changes, so a tick already in place sends nothing back. An id of an
// equipment-check row ("plan-" + row key) goes to `_planEintragFuerSitzung`.
void applyRemoteChecklistDone(AppState& s, const QString& checklistId, const QString& itemId, bool done);
// The entry of an equipment-check row for a remote tick, created when missing; null
// while equipment checks keep no entries of their own.
ChecklistItem* _planEintragFuerSitzung(Checklist& liste, const QString& zeilenSchluessel);

}  // namespace AppStateChecklistOps
}  // namespace kulisso
