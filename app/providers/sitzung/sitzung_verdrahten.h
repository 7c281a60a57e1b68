#pragma once
// Joins the one live-session service and the application state, once at start. The
// service gets callbacks into the state (production, active cue, prompt-book mark,
// checklist tick, media wanted and received, guest joined, the notes for a host that
// takes over); the state gets two hooks into the service (send the production, ask
// for a media file). A change listener mirrors hosting into the state and forgets the
// reconciliation baseline when the session ends. Nothing is ever unwired: both live
// until the process ends.

namespace kulisso {

class AppState;
class SyncService;

void sitzungVerdrahten(SyncService& dienst, AppState& state);

}  // namespace kulisso
