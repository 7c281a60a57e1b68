#include "providers/app_state_checklist_ops.h"

#include "providers/app_state.h"
#include "models/checkliste.h"

namespace kulisso::AppStateChecklistOps {

void addChecklist(AppState& s, const Checklist& liste) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->checklists.append(liste);
    s._save();
    s.notifyListeners();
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
