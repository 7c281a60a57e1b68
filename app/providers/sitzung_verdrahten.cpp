#include "providers/sitzung_verdrahten.h"

#include "providers/app_state.h"
#include "providers/app_state_checklist_ops.h"
#include "services/sitzung/sync_service.h"

namespace kulisso {

void sitzungVerdrahten(SyncService& dienst, AppState& state) {
    AppState* s = &state;
    SyncService* d = &dienst;
    dienst.onActiveCue = [s](const QString&, const QString& cueId, const QString&) { s->remoteCueGemeldet(cueId); };
    dienst.onStelle = [s](const QString& markerId) { s->remoteStelleGemeldet(markerId); };
    dienst.onChecklistToggle = [s](const QString& liste, const QString& punkt, bool erledigt) {
        AppStateChecklistOps::applyRemoteChecklistDone(*s, liste, punkt, erledigt);
    };
    dienst.onProduction = [s](const Json& prod) { s->applySessionProduction(prod); };
    dienst.onMediaDeliver = [s](const QString& name, std::function<void(std::optional<QByteArray>)> liefern) {
        s->sessionMediaLiefern(name, std::move(liefern));
    };
    dienst.onMediaReceived = [s](const QString& name, const QByteArray& bytes) { s->sessionMediaEmpfangen(name, bytes); };
    dienst.onGuestJoined = [s] { s->sessionGastIstDa(); };
    dienst.getNotes = [s]() -> std::optional<QList<RehearsalNote>> {
        const Production* p = s->currentProduction();
        if (!p) return std::nullopt;
        return p->rehearsalNotes;
    };
    // Only while this computer hosts or joins a session is there anyone to push to: a
    // push reconciles the whole production on this thread (tens of ms at thousands of
    // cues), so without a session the state has no sender and arms no push.
    const auto senderSetzen = [s, d] {
        if (d->isHost || d->zielAdresse)
            s->sessionSenden = [d](const Json& prod) { d->sendProduction(prod); };
        else
            s->sessionSenden = nullptr;
    };
    senderSetzen();
    state.sessionMedienAnfordern = [d](const QString& name) { d->requestMedia(name); };
    QObject::connect(&dienst, &SyncService::geaendert, &state, [s, d, senderSetzen] {
        senderSetzen();
        s->sessionIstGastgeber = d->isHost;
        s->setSessionGastgeberSitzung(d->isHost ? std::optional<QString>(d->sitzungsKennung) : std::nullopt);
        if (!d->isHost && !d->zielAdresse) s->resetSessionBaseline();
    });
}

}  // namespace kulisso
