#include "providers/app_state_checklist_ops.h"

#include "providers/app_state.h"

namespace kulisso::AppStateChecklistOps {

void addChecklist(AppState& s, const Checklist& liste) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->checklists.append(liste);
    s._save();
    s.notifyListeners();
}

}  // namespace kulisso::AppStateChecklistOps
