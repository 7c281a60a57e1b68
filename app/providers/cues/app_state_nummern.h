#pragma once
// AppStateNummern: how each department numbers its cues (step, per scene) and the
// start numbers of the scenes, on the application state (a namespace of free
// functions taking the state first, see app_state.h).

#include "models/production.h"

#include <QString>

#include <optional>

namespace kulisso {

class AppState;

namespace AppStateNummern {

CueNummerung cueNummerung(const AppState& s, const QString& gewerk);
// A step below 1 is taken as 1.
void cueSchrittSetzen(AppState& s, const QString& gewerk, int64_t schritt);
// Switching on when no scene has a start number spreads them 100 apart first.
void cueJeSzeneSetzen(AppState& s, const QString& gewerk, bool jeSzene);
// Stores the setting, or removes the entry when it is the default.
void _nummerungSetzen(AppState& s, const QString& gewerk, const CueNummerung& nummerung);
void szenenStartsVerteilen(AppState& s, int64_t abstand);
// A start below 0, or none, clears the scene's start number.
void szenenStartSetzen(AppState& s, const QString& sceneId, std::optional<double> start);
QString naechsteNummerFuer(const AppState& s, const QString& gewerk, const QString& sceneId,
                           bool neueSzene = false);

}  // namespace AppStateNummern
}  // namespace kulisso
