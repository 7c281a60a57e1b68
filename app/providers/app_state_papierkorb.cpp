#include "providers/app_state_papierkorb.h"

#include "providers/app_state.h"

namespace kulisso::AppStatePapierkorb {

// The folder and trash subsystem replaces these bodies.

void _inPapierkorbLegen(AppState&, const Production&) {}
void _papierkorbLaden(AppState&) {}
void _ordnerLaden(AppState&) {}
void _ordnerEinrichten(AppState&) {}
void _ordnerVormerken(AppState&, const QString&, int) {}
void _ordnerUmbenennen(AppState&, const QString&) {}

}  // namespace kulisso::AppStatePapierkorb
