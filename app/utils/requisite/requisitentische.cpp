#include "utils/requisite/requisitentische.h"

namespace kulisso {

QList<const PropItem*> requisitenAmCue(const Production& production, const QString& cueId) {
    QList<const PropItem*> r;
    for (const PropItem& p : production.propPlan)
        if (p.cueId == cueId) r.append(&p);
    return r;
}

}  // namespace kulisso
