#include "providers/sitzung/sitzung_verdrahten.h"

#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "services/sitzung/sync_service.h"
#include "utils/host/abschluss.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace kulisso {

namespace {

// How long the quit waits for the session: the host's hand-over, or the host's
// confirmation of a guest's last edits.
constexpr int kSchlussMs = 2000;

// The quit, before the service stops: what the push timer still holds goes out now (the
// quit would outrun it), a guest waits until the host has confirmed its edits, a host
// hands the session over behind its last production (one connection keeps the order,
// so the successor has it before it takes over), and the state last shared is kept
// for the next join.
void sitzungZumSchluss(SyncService& d, AppState& s) {
    if (!d.isHost && !d.zielAdresse) return;
    s.sessionJetztSenden();
    auto warten = std::make_shared<QEventLoop>();
    auto fertig = std::make_shared<bool>(false);
    QTimer::singleShot(kSchlussMs, warten.get(), &QEventLoop::quit);
    if (d.isHost) {
        s.sessionStandMerken();
        d.verlassen([fertig, warten] {
            *fertig = true;
            warten->quit();
        });
        if (!*fertig) warten->exec();
        if (!*fertig) d.stop();
        return;
    }
    const auto erledigt = [&d, &s] { return !d.isConnected || !s.sessionNochOffen(); };
    if (!erledigt()) {
        const auto pruefen = [warten, erledigt] {
            if (erledigt()) warten->quit();
        };
        const QMetaObject::Connection a = QObject::connect(&s, &AppState::changed, warten.get(), pruefen);
        const QMetaObject::Connection b = QObject::connect(&d, &SyncService::geaendert, warten.get(), pruefen);
        warten->exec();
        QObject::disconnect(a);
        QObject::disconnect(b);
    }
    s.sessionStandMerken();
    d.stop();
}

}  // namespace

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
        // Out of the session: its last shared state is kept before the reconcilers go.
        if (!d->isHost && !d->zielAdresse && s->sessionSenden) s->sessionStandMerken();
        senderSetzen();
        s->sessionIstGastgeber = d->isHost;
        s->setSessionGastgeberSitzung(d->isHost ? std::optional<QString>(d->sitzungsKennung) : std::nullopt);
        if (!d->isHost && !d->zielAdresse) s->resetSessionBaseline();
    });
    // Registered after the service's own stop, so it runs before it.
    QPointer<AppState> zustand = &state;
    beimAbschluss(AbschlussStufe::sitzung, &dienst, [d, zustand] {
        if (zustand) sitzungZumSchluss(*d, *zustand);
    });
}

}  // namespace kulisso
