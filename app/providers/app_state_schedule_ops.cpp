#include "providers/app_state_schedule_ops.h"

#include "providers/app_state.h"

namespace kulisso::AppStateScheduleOps {

int termintypenInsHausUebernehmen(AppState& s) {
    int neu = 0;
    for (const Production& p : s.productions) {
        for (const ScheduleTypeDef& typ : p.scheduleTypes) {
            const QString label = typ.label.trimmed();
            const bool da = std::any_of(s.houseProfile.terminTypen.begin(), s.houseProfile.terminTypen.end(),
                                        [&](const Json& h) {
                                            const QString id = h.contains("id") && h["id"].is_string() ? qText(h["id"]) : QString();
                                            const QString l = h.contains("label") && h["label"].is_string() ? qText(h["label"]) : QString();
                                            return id == typ.id || l.trimmed().toLower() == label.toLower();
                                        });
            if (da) continue;
            s.houseProfile.terminTypen.append(ScheduleTypeDef(typ.color, label, typ.id).toJson());
            ++neu;
        }
    }
    if (neu > 0) s._put(QStringLiteral("houseProfile"), QString::fromStdString(s.houseProfile.toJson().dump()));
    return neu;
}

}  // namespace kulisso::AppStateScheduleOps
