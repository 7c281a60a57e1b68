#include "screens/sidebar/szenen_ops.h"

#include "models/scene.h"
#include "utils/cue_nummern.h"
#include "utils/reihenfolge.h"

#include <QSet>

namespace kulisso::szenenOps {

namespace {

Cue frischerCue(const AppState& s, const Production& p, const Scene& szene) {
    Cue c;
    c.gewerk = s.activeGewerk;
    c.num = naechsteCueNummer(p, c.gewerk, szene.id);
    c.status = s.defaultCueStatus;
    if (c.gewerk == u"licht" || c.gewerk == u"audio" || c.gewerk == u"video") {
        c.fadeIn = s.defaultFadeIn;
        c.fadeOut = s.defaultFadeOut;
        c.fadeDelay = s.defaultFadeDelay;
    }
    for (const Section& sek : p.sections)
        if (sek.gewerk == c.gewerk && !sek.hidden) c.tagValues.insert(sek.id, {});
    for (const Section& sek : p.customSections)
        if (sek.gewerk == c.gewerk) c.tagValues.insert(sek.id, {});
    return c;
}

// Every reference to the cues in `ids` goes; the current cue too when it is one.
void verweiseLoesen(AppState& s, Production& p, const QSet<QString>& ids) {
    for (Scene& sz : p.scenes)
        for (Cue& c : sz.cues) {
            if (ids.contains(c.id))
                c.linkedCueIds.clear();
            else
                c.linkedCueIds.removeIf([&](const QString& id) { return ids.contains(id); });
        }
    p.textbookMarkers.removeIf([&](const TextbookMarker& m) { return ids.contains(m.cueId); });
    for (TextbookMarker& m : p.textbookMarkers)
        if (ids.contains(m.linkCueId)) m.linkCueId.clear();
    for (TimelineEntry& e : p.timePlan)
        if (e.cueId && ids.contains(*e.cueId)) e.cueId.reset();
    p.timeMarkers.removeIf([&](const TimeMarker& m) {
        return m.cueId && ids.contains(*m.cueId) && (m.type == u"cue" || m.type == u"warning");
    });
    for (TimeMarker& m : p.timeMarkers) {
        if (m.cueId && ids.contains(*m.cueId)) m.cueId.reset();
        if (ids.contains(m.linkCueId)) m.linkCueId.clear();
    }
    for (RehearsalNote& n : p.rehearsalNotes)
        if (n.cueId && ids.contains(*n.cueId)) n.cueId.reset();
    if (s.currentCueId && ids.contains(*s.currentCueId)) s.currentCueId.reset();
}

}  // namespace

std::optional<CueOrt> findCue(AppState& s, const QString& cueId) {
    Production* p = s.currentProduction();
    if (!p || cueId.isEmpty()) return std::nullopt;
    for (Scene& sz : p->scenes)
        for (Cue& c : sz.cues)
            if (c.id == cueId) return CueOrt{&c, &sz};
    return std::nullopt;
}

QList<Cue*> gewerkCues(const AppState& s, Scene& scene) {
    QList<Cue*> eigene;
    for (Cue& c : scene.cues)
        if (c.gewerk == s.activeGewerk) eigene.append(&c);
    return nachNummer(eigene, [](const Cue* c) { return c->num; });
}

Scene* szene(AppState& s, const QString& sceneId) {
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (Scene& sz : p->scenes)
        if (sz.id == sceneId) return &sz;
    return nullptr;
}

void setActiveGewerk(AppState& s, const QString& gewerk) {
    if (!gewerkCodes().contains(gewerk) || gewerk == s.activeGewerk) return;
    s.activeGewerk = gewerk;
    s.currentCueId.reset();
    s._put(QStringLiteral("activeGewerk"), QuelmValue(gewerk));
    s.notifyListeners();
}

void selectScene(AppState& s, const QString& sceneId) {
    s.currentSceneId = sceneId;
    if (Scene* sz = szene(s, sceneId)) {
        const QList<Cue*> cues = gewerkCues(s, *sz);
        if (!cues.isEmpty()) s.currentCueId = cues.last()->id;
    }
    s.notifyListeners();
}

void openSceneFirstCue(AppState& s, const QString& sceneId) {
    s.currentSceneId = sceneId;
    if (Scene* sz = szene(s, sceneId)) {
        const QList<Cue*> cues = gewerkCues(s, *sz);
        if (!cues.isEmpty()) s.currentCueId = cues.first()->id;
    }
    s.notifyListeners();
}

void openCue(AppState& s, const QString& cueId) {
    s.currentCueId = cueId;
    s.notifyListeners();
}

void closeCue(AppState& s) {
    s.currentCueId.reset();
    s.notifyListeners();
}

QString addScene(AppState& s) {
    Production* p = s.currentProduction();
    if (!p) return {};
    Scene neu;
    neu.title = QStringLiteral("Szene ") + QString::number(p->scenes.size() + 1);
    neu.startNummer = naechsterSzenenStart(*p);
    p->scenes.append(neu);
    Scene& sz = p->scenes.last();
    sz.cues.append(frischerCue(s, *p, sz));
    s.currentCueId = sz.cues.last().id;
    s.currentSceneId = sz.id;
    s._save();
    s.notifyListeners();
    return sz.id;
}

QString addCue(AppState& s, const QString& sceneId) {
    Production* p = s.currentProduction();
    Scene* sz = szene(s, sceneId);
    if (!p || !sz) return {};
    Cue c = frischerCue(s, *p, *sz);
    for (auto it = sz->cues.crbegin(); it != sz->cues.crend(); ++it)
        if (it->gewerk == c.gewerk) {
            c.focusPoints.append(it->focusPoints);
            break;
        }
    sz->cues.append(c);
    s.currentCueId = c.id;
    s._save();
    s.notifyListeners();
    return c.id;
}

void deleteScene(AppState& s, const QString& sceneId) {
    Production* p = s.currentProduction();
    if (!p) return;
    if (Scene* sz = szene(s, sceneId)) {
        QSet<QString> ids;
        for (const Cue& c : sz->cues) ids.insert(c.id);
        p->textbookMarkers.removeIf([&](const TextbookMarker& m) { return m.sceneId == sceneId; });
        verweiseLoesen(s, *p, ids);
    }
    p->scenes.removeIf([&](const Scene& sz) { return sz.id == sceneId; });
    for (TimelineEntry& e : p->timePlan)
        if (e.sceneId == sceneId) e.sceneId.reset();
    for (TimeMarker& m : p->timeMarkers)
        if (m.sceneId == sceneId) m.sceneId.reset();
    for (RehearsalNote& n : p->rehearsalNotes)
        if (n.sceneId == sceneId) n.sceneId.reset();
    if (s.currentSceneId == sceneId) {
        s.currentSceneId = p->scenes.isEmpty() ? std::nullopt : std::optional<QString>(p->scenes.first().id);
        s.currentCueId.reset();
    }
    s._save();
    s.notifyListeners();
}

void deleteCue(AppState& s, const QString& sceneId, const QString& cueId) {
    Production* p = s.currentProduction();
    Scene* sz = szene(s, sceneId);
    if (p && sz && std::any_of(sz->cues.begin(), sz->cues.end(), [&](const Cue& c) { return c.id == cueId; })) {
        verweiseLoesen(s, *p, {cueId});
        sz->cues.removeIf([&](const Cue& c) { return c.id == cueId; });
    }
    s._save();
    s.notifyListeners();
}

int setStatusForScene(AppState& s, const QString& sceneId, const QString& status) {
    Scene* sz = szene(s, sceneId);
    if (!sz) return 0;
    int n = 0;
    for (Cue* c : gewerkCues(s, *sz))
        if (c->status != status) {
            c->status = status;
            ++n;
        }
    if (n > 0) {
        s._save();
        s.notifyListeners();
    }
    return n;
}

bool isCueAnchored(const AppState& s, const QString& cueId) {
    const Production* p = s.currentProduction();
    if (!p || cueId.isEmpty()) return false;
    return std::any_of(p->timePlan.begin(), p->timePlan.end(),
                       [&](const TimelineEntry& e) { return e.cueId && *e.cueId == cueId; });
}

}  // namespace kulisso::szenenOps
