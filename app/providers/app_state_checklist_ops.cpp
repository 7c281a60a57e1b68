/*
 * Files checklists and show notes in the current production and applies ticks that arrive from
 * another computer. The three operations each fetch the current production, give up without one,
 * edit it in place through the pointer, then save before they notify, so listeners hear of a
 * change after the save step has run.
 */
#include "providers/app_state_checklist_ops.h"

#include "providers/app_state.h"
#include "providers/app_state_reports.h"
#include "models/checkliste.h"
#include "models/probe.h"
#include "models/production.h"
#include "models/scene.h"
#include "utils/rollen/darsteller_notizen.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace kulisso::AppStateChecklistOps {

void addChecklist(AppState& s, const Checklist& liste) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->checklists.append(liste);
    s._save();
    s.notifyListeners();
}

std::optional<RehearsalNote> addShowIncident(AppState& s, const QStringList& cueIds, int64_t elapsedMs,
                                             const std::optional<QString>& sceneId, const QString& text,
                                             const QString& zeitLabel) {
    Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    // Maps cue id to department across the production's scenes, so each given id needs one lookup.
    // Ids without a cue here are skipped below and have no say in the category.
    QHash<QString, QString> gewerkVonCue;
    for (const Scene& szene : p->scenes)
        for (const Cue& c : szene.cues) gewerkVonCue.insert(c.id, c.gewerk);
    QSet<QString> gewerke;
    for (const QString& id : cueIds) {
        const auto it = gewerkVonCue.constFind(id);
        if (it != gewerkVonCue.cend()) gewerke.insert(it.value());
    }
    RehearsalNote notiz;
    // Two licht cues leave one entry in the set, so that department decides; a licht and an audio
    // cue leave two, and unknown ids leave none, which both give "allgemein". The size test also
    // keeps cbegin() from being read on an empty set.
    notiz.category = gewerke.size() == 1 ? notizBereichVonGewerk(*gewerke.cbegin()) : QStringLiteral("allgemein");
    notiz.elapsedMs = elapsedMs;
    notiz.sceneId = sceneId;
    notiz.text = text;
    notiz.timestamp = zeitLabel;
    if (!cueIds.isEmpty()) notiz.cueId = cueIds.first();
    notiz.fromShow = true;
    // The same day text the evening report is filed under, so the report finds the note.
    notiz.vorstellung = AppStateReportOps::_isoDate(QDateTime::currentDateTime());
    notiz.roleIds = rollenImText(text, p->roles);
    notiz.done = false;
    p->rehearsalNotes.append(notiz);
    s._save();
    s.notifyListeners();
    return notiz;
}

void applyRemoteChecklistDone(AppState& s, const QString& checklistId, const QString& itemId, bool done) {
    Production* p = s.currentProduction();
    if (!p) return;
    for (Checklist& liste : p->checklists) {
        if (liste.id != checklistId) continue;
        ChecklistItem* punkt = nullptr;
        for (ChecklistItem& i : liste.items)
            if (i.id == itemId) {
                punkt = &i;
                break;
            }
        // Stored items are searched first, so this runs only when none has the id. mid(5) cuts off
        // the prefix: "plan-abc" is looked up as "abc".
        if (!punkt && itemId.startsWith(QStringLiteral("plan-")))
            punkt = _planEintragFuerSitzung(liste, itemId.mid(5));
        if (!punkt || punkt->done == done) return;
        punkt->done = done;
        s._save();
        s.notifyListeners();
        return;
    }
}

// Equipment checks build their rows from the department lists; until they keep their
// own entries, a remote tick for a row that has none here changes nothing.
ChecklistItem* _planEintragFuerSitzung(Checklist&, const QString&) { return nullptr; }

}  // namespace kulisso::AppStateChecklistOps
