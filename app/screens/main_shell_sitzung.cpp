/*
 * Hands the shell a callback that reads the session's state on demand, and forwards the service's
 * change signal to it.
 */
#include "screens/main_shell_sitzung.h"

#include "providers/app_state.h"
#include "screens/main_shell.h"
#include "services/sync_service.h"

namespace kulisso {

void sitzungAnShellBinden(MainShell& shell, SyncService& dienst, AppState& state) {
    SyncService* d = &dienst;
    // The lambda keeps a bare pointer, so the service must outlive every call of it.
    shell.setSitzungsQuelle([d]() -> std::optional<SitzungsAnzeige> {
        if (!d->isHost && !d->zielAdresse) return std::nullopt;
        return SitzungsAnzeige{d->isHost, int(d->users().size()), d->statusText};
    });
    QObject::connect(&dienst, &SyncService::geaendert, &shell, [&shell] { shell.sitzungGeaendert(); });
    (void)state;
}

}  // namespace kulisso
