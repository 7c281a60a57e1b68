#pragma once
// The rehearsal screen's media player: one audio file, one video file or the playable
// media of the production's Audio Mark played one after another. The widget itself is
// the media panel (face and transport row) and shows itself only while a medium with a
// player is loaded and not hidden; `medienChip` and `ladeKnoepfe` are the clock-bar
// items, made by the player and placed by the screen.
//
// Nothing here is stored: a loaded medium lives in this object and is gone after a
// restart. The player is one `MediaPlayer` at a time; every load replaces it, and a
// replaced player is handed to `raeumePlayerAb`, so it is disposed once and never
// while its open runs. Subscriptions are cancelled before that, so no event of an old
// player reaches this object.
//
// The screen owns the clock: it listens to `stoppuhrZuruecksetzen` (a load resets the
// stopwatch) and `spieltGeaendert` (starts its 200 ms display tick while a medium plays,
// reading `zeitText`), and stamps a new note with `notizPositionMs` when it has a value.
// Space outside text fields calls `playPause`; a switch of the current production calls
// `entfernen`.

#include "services/medien/media_player.h"
#include "views/medien/video_ansicht.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QSlider;
class QToolButton;
class QStackedLayout;

namespace kulisso {

class AppState;

// The audio file types the audio picker offers.
QStringList probenAudioEndungen();
// The video file types the video picker offers.
QStringList probenVideoEndungen();

class ProbenPlayer : public QWidget {
    Q_OBJECT
public:
    explicit ProbenPlayer(AppState& state, QWidget* parent = nullptr);
    ~ProbenPlayer() override;

    // ---- clock-bar items (made here, placed by the screen) -----------------------------
    // The media chip with its remove button; hidden while nothing is loaded.
    QWidget* medienChip() const { return chip_; }
    // The three load buttons: video, audio, Audio Mark.
    QWidget* ladeKnoepfe() const { return lade_; }

    // ---- loading ---------------------------------------------------------------------
    void pickAudio();
    void pickVideo();
    void loadAudioMark();
    // What the pickers do once a file was chosen.
    void ladeDatei(const QString& pfad, bool audio);
    // Unloads the medium and disposes its player (remove button, production switch).
    void entfernen();

    // ---- transport -------------------------------------------------------------------
    // Pauses while playing, plays otherwise; nothing without a player.
    void playPause();
    void seek(std::int64_t ms);
    void zurueck5();
    void vor5();
    void zeigen();
    void verbergen();
    void groesseUmschalten();

    // ---- what the screen and the tests read ------------------------------------------
    // The position a new note takes while a medium is loaded and its player exists.
    std::optional<std::int64_t> notizPositionMs() const;
    // The clock text of the position ("hh:mm:ss").
    QString zeitText() const;
    bool hatPlayer() const { return bool(player_); }
    bool spielt() const { return playing_; }
    std::int64_t positionMs() const { return position_; }
    std::int64_t dauerMs() const { return duration_; }
    const std::optional<QString>& mediaPath() const { return mediaPath_; }
    const std::optional<QString>& mediaLabel() const { return mediaLabel_; }
    bool isAudio() const { return isAudio_; }
    bool mediaVisible() const { return mediaVisible_; }
    bool mediaLarge() const { return mediaLarge_; }
    const QStringList& playlist() const { return playlist_; }
    int playlistIndex() const { return playlistIndex_; }
    MediaPlayerPtr player() const { return player_; }
    PlayerAuftragPtr pendingOpen() const { return pendingOpen_; }
    VideoAnsicht* videoAnsicht() const { return video_; }
    // The chip's text (label or file name) and the transport's controls, for tests.
    QString chipText() const;
    QToolButton* playKnopf() const { return play_; }
    QSlider* regler() const { return regler_; }

signals:
    // A load resets the stopwatch (before the new player is made).
    void stoppuhrZuruecksetzen();
    // The player started or stopped playing.
    void spieltGeaendert(bool spielt);
    // The chip or the panel changed (shown, hidden, resized, another medium); not sent
    // for every position.
    void geaendert();

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void initPlayer(const QString& pfad);
    void initPlaylist(const QStringList& medien, bool mitBild);
    void oeffneAktuelles(bool abspielen);
    void merkeOpen(PlayerAuftragPtr auftrag);
    void disposePlayer();
    void neuerPlayer(bool mitBild);
    void abonnieren(bool mitEnde);
    void meldung(const QString& text);
    void aufbauen();
    void transportAuffrischen();
    void texteSetzen();
    int panelHoehe() const;

    AppState& state_;
    std::optional<QString> mediaPath_;
    std::optional<QString> mediaLabel_;
    bool isAudio_ = false;
    MediaPlayerPtr player_;
    PlayerAuftragPtr pendingOpen_;
    // An open that waits for the video view's picture output (see oeffneAktuelles).
    PlayerAuftragPtr wartendesOpen_;
    QPointer<VideoAnsicht> video_;
    std::int64_t position_ = 0;
    std::int64_t duration_ = 0;
    bool playing_ = false;
    bool mediaVisible_ = false;
    bool mediaLarge_ = false;
    std::vector<PlayerAbo> playerSubs_;
    QStringList playlist_;
    int playlistIndex_ = 0;

    // Clock-bar items.
    QPointer<QWidget> chip_;
    QToolButton* chipKnopf_ = nullptr;
    QLabel* auge_ = nullptr;
    QToolButton* entfernenKnopf_ = nullptr;
    QPointer<QWidget> lade_;
    QToolButton* ladeVideo_ = nullptr;
    QToolButton* ladeAudio_ = nullptr;
    QToolButton* ladeAudioMark_ = nullptr;
    // Panel.
    QStackedLayout* flaeche_ = nullptr;
    QWidget* audioFace_ = nullptr;
    QLabel* audioIcon_ = nullptr;
    QLabel* audioText_ = nullptr;
    QLabel* ohneTon_ = nullptr;  // the sound reaches no device
    QWidget* videoPlatz_ = nullptr;
    QToolButton* play_ = nullptr;
    QLabel* posText_ = nullptr;
    QSlider* regler_ = nullptr;
    QLabel* dauerText_ = nullptr;
    QLabel* sync_ = nullptr;
    QToolButton* zurueck_ = nullptr;
    QToolButton* vor_ = nullptr;
    QToolButton* groesse_ = nullptr;
    QToolButton* ausblenden_ = nullptr;
    bool imAbbau_ = false;
};

}  // namespace kulisso
