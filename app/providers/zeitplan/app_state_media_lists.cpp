#include "providers/zeitplan/app_state_media_lists.h"

#include "providers/app_state.h"

namespace kulisso::AppStateMediaListOps {

namespace {

// Timeline entries are production data; the anchor index is built again from them.
void gespeichert(AppState& s) {
    s.aendern(Aenderung::Produktion);
    s.persistAndNotify();
}

// Entries changed or added in place are named by id, so a screen builds only what shows
// them (a measured length: its card, the strip, the total) and leaves the rest as it was.
void gespeichert(AppState& s, const QSet<QString>& ids) {
    for (const QString& id : ids) s.aendern(Aenderung::Produktion, id);
    s.persistAndNotify();
}

}  // namespace

void addTimelineEntry(AppState& s, const TimelineEntry& entry, std::optional<int> insertAt) {
    Production* p = s.currentProduction();
    if (!p) return;
    QList<TimelineEntry>& l = p->timePlan;
    if (insertAt && *insertAt >= 0 && *insertAt < l.size()) l.insert(*insertAt, entry);
    else l.append(entry);
    gespeichert(s, {entry.id});
}

void updateTimelineEntry(AppState& s, const QString& id, const TimelineAenderung& a) {
    Production* p = s.currentProduction();
    if (!p) return;
    QList<TimelineEntry>& l = p->timePlan;
    auto it = std::find_if(l.begin(), l.end(), [&](const TimelineEntry& e) { return e.id == id; });
    if (it == l.end()) return;
    if (a.label) it->label = *a.label;
    if (a.durationMs) it->durationMs = *a.durationMs;
    if (a.sceneId) it->sceneId = *a.sceneId;
    QSet<QString> geaendert{id};
    if (a.cueId) {
        if (!a.cueId->isEmpty())
            for (TimelineEntry& andere : l)
                if (andere.id != id && andere.cueId && *andere.cueId == *a.cueId) {
                    andere.cueId = QString();
                    andere.sceneId = QString();
                    geaendert.insert(andere.id);
                }
        it->cueId = *a.cueId;
    }
    if (a.filePath) it->filePath = *a.filePath;
    gespeichert(s, geaendert);
}

void reorderTimeline(AppState& s, int von, int nach) {
    Production* p = s.currentProduction();
    if (!p) return;
    QList<TimelineEntry>& l = p->timePlan;
    // A stale gesture may name indexes the list no longer has.
    if (von < 0 || von >= l.size() || nach < 0 || nach >= l.size()) return;
    l.move(von, nach);
    gespeichert(s);
}

void removeTimelineEntry(AppState& s, const QString& id) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->timePlan.removeIf([&](const TimelineEntry& e) { return e.id == id; });
    gespeichert(s);
}

void clearTimeline(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return;
    p->timePlan.clear();
    gespeichert(s);
}

}  // namespace kulisso::AppStateMediaListOps
