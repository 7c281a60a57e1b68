#pragma once
// The live session in the main window: the pill in the tab bar, the overview it opens,
// the notices of a host change, a resumed session and a show taken over, the same-show
// question, and leaving the session when the application quits while hosting.

namespace kulisso {

class AppState;
class MainShell;
class SyncService;

void sitzungAnShellBinden(MainShell& shell, SyncService& dienst, AppState& state);

}  // namespace kulisso
