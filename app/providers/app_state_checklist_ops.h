#pragma once
// AppStateChecklistOps: checklist operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppState;
struct Checklist;
struct ChecklistItem;
struct RehearsalNote;

namespace AppStateChecklistOps {

// Appends the checklist to the current production's checklists, then the save step and
// a notification; without a current production the checklist is dropped.
void addChecklist(AppState& s, const Checklist& liste);

// A note taken during a performance, filed with the rehearsal notes: under the note
// category of the cues' department when the given cues that exist share one, else
// "allgemein"; its cue is the first given id; the roles named in the text are tagged;
// dated today. Saves and notifies. None, and nothing filed, without a production.
std::optional<RehearsalNote> addShowIncident(AppState& s, const QStringList& cueIds, int64_t elapsedMs,
                                             const std::optional<QString>& sceneId, const QString& text,
                                             const QString& zeitLabel);

// A tick from another computer of the live session. Saves and notifies only when the
// item's flag changes, so a tick already in place sends nothing back. An id of an
// equipment-check row ("plan-" + row key) goes to `_planEintragFuerSitzung`.
void applyRemoteChecklistDone(AppState& s, const QString& checklistId, const QString& itemId, bool done);
// The entry of an equipment-check row for a remote tick, created when missing; null
// while equipment checks keep no entries of their own.
ChecklistItem* _planEintragFuerSitzung(Checklist& liste, const QString& zeilenSchluessel);

}  // namespace AppStateChecklistOps
}  // namespace kulisso
