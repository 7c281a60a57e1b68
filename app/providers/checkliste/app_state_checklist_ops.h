#pragma once
// AppStateChecklistOps: checklist operations on the application state (a namespace of
// free functions taking the state first, see app_state.h).
//
// Every change ends in one save and one notification naming the checklist (kind
// `Produktion`). A missing production, checklist or item ends an operation quietly,
// without saving, except where a comment says otherwise. Equipment checks store one
// entry per row key with the id "plan-" + key, so every computer of a live session
// gives a row's entry the same id.

#include "models/checkliste.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kulisso {

class AppState;
struct RehearsalNote;

namespace AppStateChecklistOps {

// Appends the checklist to the current production's checklists, then the save step and
// a notification; without a current production the checklist is dropped.
void addChecklist(AppState& s, const Checklist& liste);
void addChecklistItem(AppState& s, const QString& checklistId, const QString& text);
// Saves also when no item had the id.
void removeChecklistItem(AppState& s, const QString& checklistId, const QString& itemId);
std::optional<bool> checklistItemDone(const AppState& s, const QString& checklistId, const QString& itemId);
void toggleChecklistItem(AppState& s, const QString& checklistId, const QString& itemId);
// Clears every tick, group heads and plan entries included.
void resetChecklist(AppState& s, const QString& checklistId);
void renameChecklist(AppState& s, const QString& checklistId, const QString& name);
// Saves whenever a production is current, also when nothing was removed.
void deleteChecklist(AppState& s, const QString& checklistId);
// The automatic grouping of an equipment check ("", "ort", "aus"); an equal mode saves nothing.
void checklisteGruppierung(AppState& s, const QString& checklistId, const QString& modus);
// A new group head before the first of the items, which join the group in place.
void groupChecklistItems(AppState& s, const QString& checklistId, const QStringList& itemIds, const QString& name);
// Removes the head; its members stay where they are, without group.
void ungroupChecklistItems(AppState& s, const QString& checklistId, const QString& kopfId);
// Moves the items behind the group's last remaining member (to the end when every
// member moves); a group without members takes none.
void moveItemsToGroup(AppState& s, const QString& checklistId, const QString& groupId, const QStringList& itemIds);

Checklist* _checkliste(AppState& s, const QString& checklistId);
// The entry of a row, appended when missing; not saved.
ChecklistItem& _planEintrag(Checklist& liste, const QString& zeilenSchluessel);
// A new equipment check of the kind with one entry per row, added and returned.
Checklist _planCheck(AppState& s, const QString& kind, const QString& name);
// Inverts a row's tick; the entry as it is now, none without the checklist.
std::optional<ChecklistItem> planCheckUmschalten(AppState& s, const QString& checklistId, const QString& zeilenSchluessel);
// Sets the rows' ticks; their entries as they are now, in key order. Saves also for no key.
QList<ChecklistItem> planCheckAlleSetzen(AppState& s, const QString& checklistId, const QStringList& schluessel, bool done);
// The fields given (an empty text is a value) on every row's entry. Saves also for no key.
struct PlanFelder {
    std::optional<QString> notiz;
    std::optional<QString> filterBrand;
    std::optional<QString> filterCode;
    std::optional<QString> filterInfo;
};
void planCheckSetzen(AppState& s, const QString& checklistId, const QStringList& schluessel, const PlanFelder& felder);
// The ids of the rows' entries, in key order, made where missing; not saved.
QStringList planCheckEintraege(AppState& s, const QString& checklistId, const QStringList& schluessel);
// Writes the note of the department-list object the row shows; kinds whose list has no
// note change nothing.
void planNotizSetzen(AppState& s, const QString& kind, const QString& zeilenSchluessel, const QString& text);

// A note taken during a performance, filed with the rehearsal notes: under the note
// category of the cues' department when the given cues that exist share one, else
// "allgemein"; its cue is the first given id; the roles named in the text are tagged;
// dated today. Saves and notifies. None, and nothing filed, without a production.
std::optional<RehearsalNote> addShowIncident(AppState& s, const QStringList& cueIds, int64_t elapsedMs,
                                             const std::optional<QString>& sceneId, const QString& text,
                                             const QString& zeitLabel);

// A tick from another computer of the live session. Saves and notifies only when the
// item's flag changes, so a tick already in place sends nothing back. An id of an
// equipment-check row ("plan-" + row key) without item finds or makes the row's entry.
void applyRemoteChecklistDone(AppState& s, const QString& checklistId, const QString& itemId, bool done);

}  // namespace AppStateChecklistOps
}  // namespace kulisso
