#pragma once
// The scene and cue operations the sidebar calls, in one place. Each does what the
// application state's operation of the same name does for the sidebar's uses (the
// state gains these operations with the editing subsystem; then each of these
// forwards to it in one line). They change the objects of the state in place and end
// in the state's save step and notification, like every edit.

#include "providers/app_state.h"

#include <optional>

namespace kulisso::szenenOps {

std::optional<CueOrt> findCue(AppState& s, const QString& cueId);
// The scene's cues of the active department in number order.
QList<Cue*> gewerkCues(const AppState& s, Scene& scene);
Scene* szene(AppState& s, const QString& sceneId);
void setActiveGewerk(AppState& s, const QString& gewerk);
void selectScene(AppState& s, const QString& sceneId);
void openSceneFirstCue(AppState& s, const QString& sceneId);
void openCue(AppState& s, const QString& cueId);
// No current cue.
void closeCue(AppState& s);
QString addScene(AppState& s);
QString addCue(AppState& s, const QString& sceneId);
void deleteScene(AppState& s, const QString& sceneId);
void deleteCue(AppState& s, const QString& sceneId, const QString& cueId);
int setStatusForScene(AppState& s, const QString& sceneId, const QString& status);
bool isCueAnchored(const AppState& s, const QString& cueId);

}  // namespace kulisso::szenenOps
