#include "utils/requisite/requisitentische.h"

namespace kulisso {

QList<const PropItem*> requisitenAmCue(const Production& production, const QString& cueId) {
    QList<const PropItem*> r;
    for (const PropItem& p : production.propPlan)
        if (p.cueId == cueId) r.append(&p);
    return r;
}

QString requisitSzeneKurz(const Production& production, const QString& szeneId) {
    for (qsizetype i = 0; i < production.scenes.size(); ++i) {
        if (production.scenes[i].id != szeneId) continue;
        const QString kurz = production.scenes[i].title.section(u':', 0, 0).trimmed();
        return kurz.isEmpty() ? QString::number(i + 1) : kurz;
    }
    return {};
}

}  // namespace kulisso
