#pragma once
// AppStatePapierkorb: the trash of deleted productions and the production folders on
// disk, as the application state calls them.
//
// Like every named extension of AppState, a namespace of free functions taking the
// state first (see app_state.h). The folder and trash subsystem fills these in; until
// then they do nothing, which the comments say per function.

#include <QString>

namespace kulisso {

class AppState;
struct Production;

namespace AppStatePapierkorb {

// Puts a production being deleted into the trash (box key "papierkorb") and moves its
// folder there. The caller removes it from the list. Until the trash arrives, nothing
// is kept of the deleted production.
void _inPapierkorbLegen(AppState& s, const Production& p);
// Reads the trash list from the box at start.
void _papierkorbLaden(AppState& s);
// Reads the production-folder settings ("prodOrdnerBasis", "prodOrdnerAn",
// "prodOrdnerVon") at start.
void _ordnerLaden(AppState& s);
// Sets up the folder root and arms the first write of every folder, 4 s after start.
void _ordnerEinrichten(AppState& s);
// Marks a production's folder for rewriting and re-arms the folder write (2.5 s).
void _ordnerVormerken(AppState& s, const QString& produktionId, int warteMs = 2500);
// Queues renaming a production's folder after its present name.
void _ordnerUmbenennen(AppState& s, const QString& produktionId);

}  // namespace AppStatePapierkorb
}  // namespace kulisso
