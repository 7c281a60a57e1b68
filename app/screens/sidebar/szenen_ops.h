#pragma once
// The scene and cue operations the sidebar calls, in one place: each forwards to the
// application state's operation of the same name, so the write check, the clean-up of
// references and the save step are the state's own.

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
bool isCueAnchored(AppState& s, const QString& cueId);

}  // namespace kulisso::szenenOps
