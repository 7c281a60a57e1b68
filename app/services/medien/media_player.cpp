#include "services/medien/media_player.h"

#include "utils/host/abschluss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <mpv/client.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace kulisso {

// ---- completion ---------------------------------------------------------------------

void PlayerAuftrag::wennFertig(Folge folge) {
    if (fertig_) {
        folge(fehler_);
        return;
    }
    folgen_.push_back(std::move(folge));
}

void PlayerAuftrag::abschliessen(std::optional<QString> fehler) {
    if (fertig_) return;
    fertig_ = true;
    fehler_ = std::move(fehler);
    auto folgen = std::move(folgen_);
    folgen_.clear();
    for (auto& f : folgen) f(fehler_);
}

// ---- subscriptions --------------------------------------------------------------------

enum class PlayerEreignis { spielt, zuEnde, position, dauer, ohneTon };

// The subscriber list; lives as long as the player or the last subscription to it.
class PlayerVerteiler {
public:
    struct Eintrag {
        std::uint64_t id;
        PlayerEreignis art;
        std::function<void(std::int64_t)> fn;
    };

    std::uint64_t anmelden(PlayerEreignis art, std::function<void(std::int64_t)> fn) {
        const auto id = ++naechste_;
        eintraege_.push_back({id, art, std::move(fn)});
        return id;
    }
    void abmelden(std::uint64_t id) {
        std::erase_if(eintraege_, [id](const Eintrag& e) { return e.id == id; });
    }
    void leeren() { eintraege_.clear(); }
    // Calls each subscriber of `art`; one cancelled by an earlier callback of the same
    // round is skipped.
    void senden(PlayerEreignis art, std::int64_t wert) {
        std::vector<std::uint64_t> ids;
        for (const auto& e : eintraege_)
            if (e.art == art) ids.push_back(e.id);
        for (auto id : ids) {
            auto it = std::find_if(eintraege_.begin(), eintraege_.end(),
                                   [id](const Eintrag& e) { return e.id == id; });
            if (it == eintraege_.end()) continue;
            auto fn = it->fn;  // a callback may cancel itself
            fn(wert);
        }
    }

private:
    std::uint64_t naechste_ = 0;
    std::vector<Eintrag> eintraege_;
};

PlayerAbo::PlayerAbo(std::weak_ptr<PlayerVerteiler> verteiler, std::uint64_t id)
    : verteiler_(std::move(verteiler)), id_(id) {}

PlayerAbo::PlayerAbo(PlayerAbo&& anderes) noexcept
    : verteiler_(std::move(anderes.verteiler_)), id_(std::exchange(anderes.id_, 0)) {}

PlayerAbo& PlayerAbo::operator=(PlayerAbo&& anderes) noexcept {
    if (this != &anderes) {
        kuendigen();
        verteiler_ = std::move(anderes.verteiler_);
        id_ = std::exchange(anderes.id_, 0);
    }
    return *this;
}

PlayerAbo::~PlayerAbo() { kuendigen(); }

void PlayerAbo::kuendigen() {
    if (auto v = verteiler_.lock(); v && id_ != 0) v->abmelden(id_);
    verteiler_.reset();
    id_ = 0;
}

// ---- the bridge from libmpv's threads -------------------------------------------------

// libmpv calls the wakeup callback on its own threads, possibly while the player is
// being destroyed; the bridge outlives libmpv's handle and is cut under its lock first.
struct MpvBruecke {
    std::mutex sperre;
    QPointer<MediaPlayer> ziel;
};

namespace {

void mpvWecken(void* daten) {
    auto* bruecke = static_cast<MpvBruecke*>(daten);
    std::lock_guard lock(bruecke->sperre);
    if (bruecke->ziel)
        QMetaObject::invokeMethod(bruecke->ziel.data(), "ereignisseHolen", Qt::QueuedConnection);
}

constexpr std::uint64_t kLadeAntwort = 1;

// Disposals whose libmpv shutdown has not yet been reported back on the loop.
std::atomic<int> imAbbau{0};

std::int64_t sekundenInMs(double s) {
    if (!std::isfinite(s) || s < 0) return 0;
    return static_cast<std::int64_t>(std::llround(s * 1000.0));
}

}  // namespace

// ---- player ---------------------------------------------------------------------------

namespace {

QByteArray& tonAusgaben() {
    static QByteArray ausgaben = QByteArrayLiteral("pipewire,pulse,alsa,jack");
    return ausgaben;
}

}  // namespace

void setTonAusgaben(const QByteArray& ausgaben) { tonAusgaben() = ausgaben; }

MediaPlayer::MediaPlayer(bool mitBild, QObject* eltern, PlayerZweck zweck)
    : QObject(eltern), verteiler_(std::make_shared<PlayerVerteiler>()), mitBild_(mitBild && zweck == PlayerZweck::wiedergabe) {
    // Quitting stops playback; libmpv's threads end on Qt's pool, which the quit waits for.
    beimAbschluss(AbschlussStufe::medien, this, [this] { dispose(); });
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    handle_ = mpv_create();
    if (!handle_) return;
    auto setze = [this](const char* name, const char* wert) {
        mpv_set_option_string(handle_, name, wert);
    };
    setze("config", "no");
    setze("terminal", "no");
    setze("idle", "yes");
    setze("keep-open", "yes");
    setze("input-default-bindings", "no");
    setze("input-vo-keyboard", "no");
    setze("osc", "no");
    setze("load-scripts", "no");
    setze("ytdl", "no");
    // Nor the built-in scripts: their overlays need key bindings the player has none of,
    // and each starts a script thread that sets up fonts at every player's start.
    setze("load-stats-overlay", "no");
    setze("load-osd-console", "no");
    setze("load-auto-profiles", "no");
    setze("hr-seek", "yes");
    // Rehearsal rooms and test machines often have no sound device: then play silently
    // on the null output instead of failing the open.
    setze("audio-fallback-to-null", "yes");
    // The sound servers and ALSA, never SDL's output: two players tearing SDL's audio
    // down at once leave its device-watch thread running, and the player's close waits
    // on that thread for ever.
    const QByteArray ausgaben = tonAusgaben();
    setze("ao", zweck == PlayerZweck::messen ? "null" : ausgaben.constData());
    stummGewollt_ = zweck == PlayerZweck::messen || ausgaben.split(',').contains(QByteArrayLiteral("null"));
    if (mitBild_) {
        setze("vo", "libmpv");
    } else {
        setze("vo", "null");
        setze("vid", "no");
    }
    if (mpv_initialize(handle_) < 0) {
        mpv_terminate_destroy(handle_);
        handle_ = nullptr;
        return;
    }
    mpv_observe_property(handle_, 0, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(handle_, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(handle_, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(handle_, 0, "duration", MPV_FORMAT_DOUBLE);
    // The output in use: "null" when every device failed and the fallback took over.
    mpv_observe_property(handle_, 0, "current-ao", MPV_FORMAT_STRING);
    bruecke_ = std::make_shared<MpvBruecke>();
    bruecke_->ziel = this;
    mpv_set_wakeup_callback(handle_, &mpvWecken, bruecke_.get());
}

MediaPlayer::~MediaPlayer() {
    if (handle_) dispose();
}

PlayerAuftragPtr MediaPlayer::oeffnen(const QString& pfad, bool abspielen) {
    auto auftrag = std::make_shared<PlayerAuftrag>();
    if (!handle_) {
        auftrag->abschliessen(QStringLiteral("Player nicht verfügbar"));
        return auftrag;
    }
    if (offen_) offen_->abschliessen(QStringLiteral("Durch ein neues Öffnen ersetzt"));
    offen_ = auftrag;
    int pause = abspielen ? 0 : 1;
    mpv_set_property(handle_, "pause", MPV_FORMAT_FLAG, &pause);
    const QByteArray datei = pfad.toUtf8();
    const char* befehl[] = {"loadfile", datei.constData(), "replace", nullptr};
    if (mpv_command_async(handle_, kLadeAntwort, befehl) < 0) {
        offen_.reset();
        auftrag->abschliessen(QStringLiteral("Öffnen abgelehnt"));
    }
    return auftrag;
}

void MediaPlayer::play() {
    if (!handle_) return;
    if (eof_) {
        // At the end a play starts the medium over, as a transport button would.
        const char* befehl[] = {"seek", "0", "absolute+exact", nullptr};
        mpv_command_async(handle_, 0, befehl);
    }
    int pause = 0;
    mpv_set_property_async(handle_, 0, "pause", MPV_FORMAT_FLAG, &pause);
}

void MediaPlayer::pause() {
    if (!handle_) return;
    int pause = 1;
    mpv_set_property_async(handle_, 0, "pause", MPV_FORMAT_FLAG, &pause);
}

void MediaPlayer::seek(std::int64_t ms) {
    if (!handle_ || !geladen_) return;
    const QByteArray ziel = QByteArray::number(static_cast<double>(std::max<std::int64_t>(ms, 0)) / 1000.0, 'f', 3);
    const char* befehl[] = {"seek", ziel.constData(), "absolute+exact", nullptr};
    mpv_command_async(handle_, 0, befehl);
}

void MediaPlayer::entladen() {
    if (!handle_) return;
    const char* befehl[] = {"stop", nullptr};
    mpv_command_async(handle_, 0, befehl);
}

PlayerAuftragPtr MediaPlayer::dispose() {
    if (entsorgt_) return entsorgt_;
    entsorgt_ = std::make_shared<PlayerAuftrag>();
    verteiler_->leeren();
    emit entsorgung();
    if (offen_) std::exchange(offen_, nullptr)->abschliessen(QStringLiteral("Player entsorgt"));
    mpv_handle* h = std::exchange(handle_, nullptr);
    if (!h) {
        entsorgt_->abschliessen(std::nullopt);
        return entsorgt_;
    }
    auto bruecke = bruecke_;
    {
        std::lock_guard lock(bruecke->sperre);
        bruecke->ziel = nullptr;
    }
    auto auftrag = entsorgt_;
    ++imAbbau;
    // Shutting down joins libmpv's threads; that is no work for the user-interface loop.
    QThreadPool::globalInstance()->start([h, bruecke, auftrag] {
        mpv_terminate_destroy(h);
        auto* app = QCoreApplication::instance();
        if (!app) {
            --imAbbau;
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [auftrag] {
                --imAbbau;
                auftrag->abschliessen(std::nullopt);
            },
            Qt::QueuedConnection);
    });
    return entsorgt_;
}

PlayerAbo MediaPlayer::aufSpielt(std::function<void(bool)> fn) {
    return {verteiler_, verteiler_->anmelden(PlayerEreignis::spielt,
                                             [fn = std::move(fn)](std::int64_t w) { fn(w != 0); })};
}

PlayerAbo MediaPlayer::aufZuEnde(std::function<void(bool)> fn) {
    return {verteiler_, verteiler_->anmelden(PlayerEreignis::zuEnde,
                                             [fn = std::move(fn)](std::int64_t w) { fn(w != 0); })};
}

PlayerAbo MediaPlayer::aufPosition(std::function<void(std::int64_t)> fn) {
    return {verteiler_, verteiler_->anmelden(PlayerEreignis::position, std::move(fn))};
}

PlayerAbo MediaPlayer::aufDauer(std::function<void(std::int64_t)> fn) {
    return {verteiler_, verteiler_->anmelden(PlayerEreignis::dauer, std::move(fn))};
}

PlayerAbo MediaPlayer::aufOhneTon(std::function<void(bool)> fn) {
    return {verteiler_, verteiler_->anmelden(PlayerEreignis::ohneTon,
                                             [fn = std::move(fn)](std::int64_t w) { fn(w != 0); })};
}

void MediaPlayer::ereignisseHolen() {
    // A subscriber may dispose the player: the loop then stops. The object itself is
    // only ever deleted later on the loop (erzeugePlayer), never inside this call.
    while (handle_) {
        mpv_event* e = mpv_wait_event(handle_, 0);
        if (!e || e->event_id == MPV_EVENT_NONE) break;
        switch (e->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE: {
            auto* p = static_cast<mpv_event_property*>(e->data);
            eigenschaft(p->name, p->format, p->data);
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            if (e->reply_userdata == kLadeAntwort && e->error < 0)
                ladeEnde(false, QString::fromUtf8(mpv_error_string(e->error)));
            break;
        case MPV_EVENT_START_FILE:
            geladen_ = false;
            spieltNeu();
            break;
        case MPV_EVENT_FILE_LOADED:
            geladen_ = true;
            ladeEnde(true, {});
            spieltNeu();
            break;
        case MPV_EVENT_END_FILE: {
            auto* ende = static_cast<mpv_event_end_file*>(e->data);
            geladen_ = false;
            if (ende->reason == MPV_END_FILE_REASON_ERROR)
                ladeEnde(false, QString::fromUtf8(mpv_error_string(ende->error)));
            spieltNeu();
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            return;
        default:
            break;
        }
    }
}

void MediaPlayer::ladeEnde(bool ok, const QString& fehler) {
    if (!offen_) return;
    auto auftrag = std::exchange(offen_, nullptr);
    if (ok)
        auftrag->abschliessen(std::nullopt);
    else
        auftrag->abschliessen(fehler.isEmpty() ? QStringLiteral("Medium nicht abspielbar") : fehler);
}

void MediaPlayer::eigenschaft(const char* name, int format, void* daten) {
    const std::string n = name;
    if (n == "pause") {
        pausiert_ = format == MPV_FORMAT_FLAG && *static_cast<int*>(daten) != 0;
        spieltNeu();
    } else if (n == "eof-reached") {
        eof_ = format == MPV_FORMAT_FLAG && *static_cast<int*>(daten) != 0;
        spieltNeu();
        if (handle_ && eof_ != zuEnde_) {
            zuEnde_ = eof_;
            verteiler_->senden(PlayerEreignis::zuEnde, zuEnde_ ? 1 : 0);
        }
    } else if (n == "time-pos") {
        const auto ms = format == MPV_FORMAT_DOUBLE ? sekundenInMs(*static_cast<double*>(daten)) : 0;
        if (handle_ && ms != positionMs_) {
            positionMs_ = ms;
            verteiler_->senden(PlayerEreignis::position, ms);
        }
    } else if (n == "current-ao") {
        // Unavailable (no sound track, nothing loaded) says nothing about the devices.
        const char* ao = format == MPV_FORMAT_STRING ? *static_cast<char**>(daten) : nullptr;
        const bool ohne = !stummGewollt_ && ao && std::string(ao) == "null";
        if (handle_ && ohne != ohneTon_) {
            ohneTon_ = ohne;
            verteiler_->senden(PlayerEreignis::ohneTon, ohneTon_ ? 1 : 0);
        }
    } else if (n == "duration") {
        const auto ms = format == MPV_FORMAT_DOUBLE ? sekundenInMs(*static_cast<double*>(daten)) : 0;
        if (handle_ && ms != dauerMs_) {
            dauerMs_ = ms;
            verteiler_->senden(PlayerEreignis::dauer, ms);
        }
    }
}

void MediaPlayer::spieltNeu() {
    const bool jetzt = geladen_ && !pausiert_ && !eof_;
    if (!handle_ || jetzt == spielt_) return;
    spielt_ = jetzt;
    verteiler_->senden(PlayerEreignis::spielt, spielt_ ? 1 : 0);
}

int playerImAbbau() { return imAbbau.load(); }

MediaPlayerPtr erzeugePlayer(bool mitBild, PlayerZweck zweck) {
    // Deleted later on the loop, never inside one of its own calls (a subscriber may
    // drop the last reference from an event).
    return MediaPlayerPtr(new MediaPlayer(mitBild, nullptr, zweck), [](MediaPlayer* p) {
        if (p->handle()) p->dispose();
        p->deleteLater();
    });
}

}  // namespace kulisso
