/*
 * Passes scene and cue operations on to the AppState given by the caller and keeps no state of its
 * own; only the scene lookup and the closing of a cue are worked out here.
 */
#include "screens/sidebar/szenen_ops.h"

#include "models/scene.h"

namespace kulisso::szenenOps {

std::optional<CueOrt> findCue(AppState& s, const QString& cueId) { return s.findCue(cueId); }

QList<Cue*> gewerkCues(const AppState& s, Scene& scene) { return s.gewerkCues(scene); }

// Null when there is no current production or no scene has this id. The pointer refers to the
// element inside p->scenes, so don't hold it while scenes are added or removed.
Scene* szene(AppState& s, const QString& sceneId) {
    Production* p = s.currentProduction();
    if (!p) return nullptr;
    for (Scene& sz : p->scenes)
        if (sz.id == sceneId) return &sz;
    return nullptr;
}

void setActiveGewerk(AppState& s, const QString& gewerk) { s.setActiveGewerk(gewerk); }

void selectScene(AppState& s, const QString& sceneId) { s.selectScene(sceneId); }

void openSceneFirstCue(AppState& s, const QString& sceneId) { s.openSceneFirstCue(sceneId); }

void openCue(AppState& s, const QString& cueId) { s.openCue(cueId); }

void closeCue(AppState& s) {
    s.currentCueId.reset();
    // Comes after the reset, so that code reacting to the notification already finds no current
    // cue.
    s.notifyAuswahl();
}

QString addScene(AppState& s) { return s.addScene(); }

QString addCue(AppState& s, const QString& sceneId) { return s.addCue(sceneId); }

void deleteScene(AppState& s, const QString& sceneId) { s.deleteScene(sceneId); }

void deleteCue(AppState& s, const QString& sceneId, const QString& cueId) { s.deleteCue(sceneId, cueId); }

int setStatusForScene(AppState& s, const QString& sceneId, const QString& status) {
    return s.setStatusForScene(sceneId, status);
}

bool isCueAnchored(AppState& s, const QString& cueId) { return s.isCueAnchored(cueId); }

}  // namespace kulisso::szenenOps
