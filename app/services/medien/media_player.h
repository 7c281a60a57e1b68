#pragma once
// The media player of the rehearsal screen and the Audio Mark, on libmpv's client API.
//
// Threads: libmpv runs its own threads; its wakeup callback only posts a queued call to
// the player object, and every event, completion and subscriber call happens on the
// thread that owns the player (the user-interface loop). Shutting libmpv down blocks
// for a moment, so `dispose` does it on a pool thread and completes on the loop.
//
// Ownership: the screen holds the player by shared pointer; `raeumePlayerAb` keeps it
// alive until the disposal has been asked for.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct mpv_handle;

namespace kulisso {

// The completion of an asynchronous player request: it succeeds, or fails with a text.
class PlayerAuftrag {
public:
    using Folge = std::function<void(const std::optional<QString>& fehler)>;

    bool fertig() const { return fertig_; }
    // The error text of a failed request; none while running or after success.
    const std::optional<QString>& fehler() const { return fehler_; }
    // Runs `folge` once the request completes; at once when it has completed already.
    void wennFertig(Folge folge);

    void abschliessen(std::optional<QString> fehler);

private:
    bool fertig_ = false;
    std::optional<QString> fehler_;
    std::vector<Folge> folgen_;
};

using PlayerAuftragPtr = std::shared_ptr<PlayerAuftrag>;

class PlayerVerteiler;

// One subscription to a player's events. Cancelling (or destroying) it guarantees that
// its callback is never called again, even for an event already waiting in the loop.
class PlayerAbo {
public:
    PlayerAbo() = default;
    PlayerAbo(std::weak_ptr<PlayerVerteiler> verteiler, std::uint64_t id);
    PlayerAbo(PlayerAbo&& anderes) noexcept;
    PlayerAbo& operator=(PlayerAbo&& anderes) noexcept;
    PlayerAbo(const PlayerAbo&) = delete;
    PlayerAbo& operator=(const PlayerAbo&) = delete;
    ~PlayerAbo();

    void kuendigen();

private:
    std::weak_ptr<PlayerVerteiler> verteiler_;
    std::uint64_t id_ = 0;
};

struct MpvBruecke;

// What a player is for: playing to the sound output, or only measuring a file's length
// out of sight, which opens no sound output at all (trying the sound servers and
// devices, and closing them again, costs a measurement more than reading the length).
enum class PlayerZweck { wiedergabe, messen };

// The sound outputs a playing player tries, in libmpv's names and order (the sound
// servers, ALSA, JACK). For players made after the call.
void setTonAusgaben(const QByteArray& ausgaben);

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // `mitBild`: the medium's picture goes to a video view (libmpv's render API);
    // without it no picture is decoded.
    explicit MediaPlayer(bool mitBild = false, QObject* eltern = nullptr, PlayerZweck zweck = PlayerZweck::wiedergabe);
    ~MediaPlayer() override;

    // Opens one file, playing at once or waiting paused at its start. The completion
    // succeeds once the file is loaded and fails when libmpv cannot play it (missing,
    // unreadable, not a medium) or when another open or the disposal replaces it.
    PlayerAuftragPtr oeffnen(const QString& pfad, bool abspielen);
    void play();
    void pause();
    void seek(std::int64_t ms);
    // Stops and unloads the open medium; the player stays for the next open.
    void entladen();
    // Ends the player; the completion follows once libmpv has shut down. No event
    // reaches any subscriber after this call. A second call returns the same completion.
    PlayerAuftragPtr dispose();

    // Events, each only when its value changes.
    PlayerAbo aufSpielt(std::function<void(bool)> fn);
    PlayerAbo aufZuEnde(std::function<void(bool)> fn);
    PlayerAbo aufPosition(std::function<void(std::int64_t ms)> fn);
    PlayerAbo aufDauer(std::function<void(std::int64_t ms)> fn);
    // True while the medium's sound reaches no device: no output opened and libmpv
    // plays on its silent null output. Never for a player meant to be silent (measuring,
    // or the null output chosen).
    PlayerAbo aufOhneTon(std::function<void(bool)> fn);

    bool spielt() const { return spielt_; }
    bool zuEnde() const { return zuEnde_; }
    std::int64_t positionMs() const { return positionMs_; }
    std::int64_t dauerMs() const { return dauerMs_; }
    bool ohneTon() const { return ohneTon_; }
    bool entsorgt() const { return handle_ == nullptr; }
    bool mitBild() const { return mitBild_; }
    // For the video view: the handle while the player lives, else null.
    mpv_handle* handle() const { return handle_; }

signals:
    // Sent once, when the disposal starts.
    void entsorgung();

private:
    Q_INVOKABLE void ereignisseHolen();
    void eigenschaft(const char* name, int format, void* daten);
    void spieltNeu();
    void ladeEnde(bool ok, const QString& fehler);

    mpv_handle* handle_ = nullptr;
    std::shared_ptr<MpvBruecke> bruecke_;
    std::shared_ptr<PlayerVerteiler> verteiler_;
    PlayerAuftragPtr offen_;
    PlayerAuftragPtr entsorgt_;
    bool mitBild_ = false;
    bool geladen_ = false;
    bool pausiert_ = true;
    bool eof_ = false;
    bool spielt_ = false;
    bool zuEnde_ = false;
    bool stummGewollt_ = false;  // the null output is what was asked for
    bool ohneTon_ = false;
    std::int64_t positionMs_ = 0;
    std::int64_t dauerMs_ = 0;
};

using MediaPlayerPtr = std::shared_ptr<MediaPlayer>;

// A player whose last reference disposes it and deletes it later on the loop, so a
// subscriber may drop it from inside one of its events.
MediaPlayerPtr erzeugePlayer(bool mitBild = false, PlayerZweck zweck = PlayerZweck::wiedergabe);

// Players whose libmpv is still shutting down: disposed, their completion not yet
// delivered on the loop.
int playerImAbbau();

}  // namespace kulisso
