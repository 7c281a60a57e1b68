#pragma once
// The live session in the main window: the pill in the tab bar, the overview it opens,
// the notices of a host change, a resumed session and a show taken over, the same-show
// question, and leaving the session when the application quits while hosting.

#include <QString>

namespace kulisso {

class AppLocalizations;
class AppState;
class MainShell;
class SyncService;

void sitzungAnShellBinden(MainShell& shell, SyncService& dienst, AppState& state);

// The text of a pending host change or resumed session (the resumed one wins), which
// both are cleared by; empty when neither is pending.
QString gastgeberWechselText(SyncService& dienst, const AppLocalizations& t);
// Asks the pending same-show question and passes the answer to the state.
void gleicheShowDialog(MainShell& shell, AppState& state);

}  // namespace kulisso
