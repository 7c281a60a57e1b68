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

// How long leaving waits for the session: the host's confirmation of a guest's last
// edits; at the quit, also the host's hand-over.
constexpr int kSchlussMs = 2000;

// Before this computer leaves its session (the disconnect button, the rehearsal screen,
// the quit): what the push timer still holds goes out now (leaving would outrun it), and
// a guest waits until the host has confirmed its edits, at most 2 s. A host goes on at
// once: its hand-over follows its last production on the same connections, so the
// successor has it before it takes over. The state last shared is kept for the next join.
void sitzungVorDemGehen(SyncService& d, AppState& s, std::function<void()> weiter) {
    s.sessionJetztSenden();
    SyncService* dienst = &d;
    QPointer<AppState> zustand = &s;
    const auto erledigt = [dienst, zustand] {
        return !zustand || dienst->isHost || !dienst->isConnected || !zustand->sessionNochOffen();
    };
    if (erledigt()) {
        s.sessionStandMerken();
        weiter();
        return;
    }
    // Lives with the service: a service gone meanwhile leaves nothing behind.
    auto* warten = new QObject(dienst);
    auto einmal = std::make_shared<bool>(false);
    const auto fertig = [warten, einmal, zustand, weiter] {
        if (*einmal) return;
        *einmal = true;
        warten->deleteLater();
        if (zustand) zustand->sessionStandMerken();
        weiter();
    };
    // Taken up from the event loop, never inside the notification that told of it.
    const auto pruefen = [warten, erledigt, fertig] {
        if (erledigt()) QMetaObject::invokeMethod(warten, fertig, Qt::QueuedConnection);
    };
    QTimer::singleShot(kSchlussMs, warten, fertig);
    QObject::connect(&s, &AppState::changed, warten, pruefen);
    QObject::connect(dienst, &SyncService::geaendert, warten, pruefen);
}

// The quit, before the service stops: leaving as above, the host's hand-over included,
// within 2 s in all.
void sitzungZumSchluss(SyncService& d) {
    if (!d.isHost && !d.zielAdresse) return;
    // Shared: the leaving may end after the quit stopped waiting for it.
    auto warten = std::make_shared<QEventLoop>();
    auto fertig = std::make_shared<bool>(false);
    QTimer::singleShot(kSchlussMs, warten.get(), &QEventLoop::quit);
    d.verlassen([fertig, warten] {
        *fertig = true;
        warten->quit();
    });
    if (!*fertig) warten->exec();
    if (!*fertig) d.stop();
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
    dienst.onProduction = [s](const Json& prod, const QString& von) { s->applySessionProduction(prod, von); };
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
    QPointer<AppState> zustand = &state;
    dienst.vorDemVerlassen = [d, zustand](std::function<void()> weiter) {
        if (zustand)
            sitzungVorDemGehen(*d, *zustand, std::move(weiter));
        else
            weiter();
    };
    // Registered after the service's own stop, so it runs before it.
    beimAbschluss(AbschlussStufe::sitzung, &dienst, [d, zustand] {
        if (zustand) sitzungZumSchluss(*d);
    });
}

}  // namespace kulisso
