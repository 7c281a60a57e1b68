#include "utils/zeitplan/zeitmarken.h"

#include <algorithm>

namespace kulisso {

namespace {

// The GO of a line that follows cue `cueId`: the first cue marker of that cue at or
// after `ab`, else the first of that cue at all.
const TimeMarker* goFuerCue(const QString& cueId, int64_t ab, const QList<TimeMarker>& markers) {
    if (cueId.isEmpty()) return nullptr;
    const TimeMarker* erster = nullptr;
    for (const TimeMarker& m : markers) {
        if (m.type != u"cue" || m.cueId.value_or(QString()) != cueId) continue;
        if (!erster) erster = &m;
        if (m.timestampMs >= ab) return &m;
    }
    return erster;
}

const TimeMarker* goVon(const TimeMarker& zeile, const QList<TimeMarker>& markers) {
    if (zeile.type == u"warning") return goFuerCue(zeile.cueId.value_or(QString()), zeile.timestampMs, markers);
    if (zeile.type == u"standby") {
        if (!zeile.parentMarkerId.isEmpty())
            for (const TimeMarker& m : markers)
                if (m.id == zeile.parentMarkerId && istGo(m)) return &m;
        return goFuerCue(zeile.linkCueId, zeile.timestampMs, markers);
    }
    return nullptr;
}

}  // namespace

bool istGo(const TimeMarker& m) {
    return (m.type == u"cue" && !m.cueId.value_or(QString()).isEmpty()) || m.type == u"auftritt";
}

QList<const TimeMarker*> amVorzeilenVon(const TimeMarker& go, const QList<TimeMarker>& markers) {
    QList<const TimeMarker*> l;
    for (const TimeMarker& m : markers) {
        if (m.type != u"warning" && m.type != u"standby") continue;
        const TimeMarker* g = goVon(m, markers);
        if (g && g->id == go.id) l.append(&m);
    }
    return l;
}

std::optional<QString> szeneImAudioMark(const Production& production, int64_t ms) {
    const TimeMarker* best = nullptr;
    for (const TimeMarker& m : production.timeMarkers) {
        const bool szene = m.type == u"scene" ||
                           (m.type == u"cue" && m.cueId.value_or(QString()).isEmpty() && m.sceneId.has_value());
        if (!szene || m.timestampMs > ms) continue;
        if (!best || m.timestampMs >= best->timestampMs) best = &m;
    }
    if (best && best->sceneId) return best->sceneId;
    int64_t start = 0;
    for (const TimelineEntry& e : production.timePlan) {
        const int64_t ende = start + e.durationMs;
        if (ms >= start && ms < ende) {
            if (e.sceneId && !e.sceneId->isEmpty()) return e.sceneId;
            return std::nullopt;
        }
        start = ende;
    }
    return std::nullopt;
}

QList<const TextbookMarker*> szenenImBuch(const Production& production) {
    QList<const TextbookMarker*> out;
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"scene" && !m.sceneId.isEmpty()) out.append(&m);
    std::stable_sort(out.begin(), out.end(), [](const TextbookMarker* a, const TextbookMarker* b) {
        return a->page < b->page || (a->page == b->page && a->y < b->y);
    });
    return out;
}

QString szeneImBuch(const QList<const TextbookMarker*>& szenenMarken, const TextbookMarker& marke) {
    if (!marke.sceneId.isEmpty()) return marke.sceneId;
    QString letzte;
    for (const TextbookMarker* s : szenenMarken) {
        const bool davor = s->page < marke.page || (s->page == marke.page && s->y <= marke.y);
        if (!davor) break;
        letzte = s->sceneId;
    }
    return letzte;
}

bool auftrittImBuch(const Production& production, const QString& roleId, const QString& sceneId) {
    const auto szenen = szenenImBuch(production);
    for (const TextbookMarker& m : production.textbookMarkers)
        if (m.type == u"auftritt" && m.roleId == roleId && szeneImBuch(szenen, m) == sceneId) return true;
    return false;
}

std::optional<QString> szeneDerZeitmarke(const Production& production, const TimeMarker& marke) {
    if (marke.sceneId && !marke.sceneId->isEmpty()) return marke.sceneId;
    return szeneImAudioMark(production, marke.timestampMs);
}

bool auftrittImAudioMark(const Production& production, const QString& roleId, const QString& sceneId) {
    for (const TimeMarker& m : production.timeMarkers) {
        if (m.type != u"auftritt" || m.roleId != roleId) continue;
        const auto szene = szeneDerZeitmarke(production, m);
        if (szene && *szene == sceneId) return true;
    }
    return false;
}

}  // namespace kulisso
