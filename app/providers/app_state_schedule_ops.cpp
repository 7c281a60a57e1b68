#include "providers/app_state_schedule_ops.h"

#include "providers/app_state.h"

namespace kulisso::AppStateScheduleOps {

int termintypenInsHausUebernehmen(AppState& s) {
    int neu = 0;
    for (const Production& p : s.productions) {
        for (const ScheduleTypeDef& typ : p.scheduleTypes) {
            const QString label = typ.label.trimmed().toLower();
            const bool da = std::any_of(s.houseProfile.terminTypen.begin(), s.houseProfile.terminTypen.end(),
                                        [&](const ScheduleTypeDef& h) {
                                            // The same id twice would make a date's type ambiguous.
                                            return h.id == typ.id || h.label.trimmed().toLower() == label;
                                        });
            if (da) continue;
            s.houseProfile.terminTypen.append(typ);
            ++neu;
        }
    }
    if (neu > 0) s._put(QStringLiteral("houseProfile"), QString::fromStdString(s.houseProfile.toJson().dump()));
    return neu;
}

}  // namespace kulisso::AppStateScheduleOps
