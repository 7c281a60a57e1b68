/*
 * Plays a single file or a run of files beside the rehearsal and offers its position as the time
 * for notes. Loading sets the media fields, asks for a stopwatch reset, disposes the old player,
 * then makes and subscribes a new one and opens the medium. The player's reports fill `position_`,
 * `duration_` and `playing_`; `aufbauen` redraws chip and panel from the state,
 * `transportAuffrischen` just the time row. Play, pause and seek only ask the player, and the
 * display follows when it reports. Every load, the removal and the destructor pass through
 * `disposePlayer`.
 */
#include "screens/proben/proben_player.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/proben/proben_notizen.h"
#include "services/medien/player_guard.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/medien/medien_flaeche.h"
#include "views/medien/video_ansicht.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kulisso {

namespace {

// Media icons of the icon font used only here.
namespace playerIc {
inline constexpr Icon pause{0xe034};
inline constexpr Icon visibility_off{0xe8f5};
inline constexpr Icon unfold_more{0xe5d7};
inline constexpr Icon unfold_less{0xe5d6};
inline constexpr Icon replay_5{0xe05b};
inline constexpr Icon forward_5{0xe058};
inline constexpr Icon queue_music{0xe03d};
}  // namespace playerIc

const QColor kPlayerAudioGruen{0x4C, 0xAF, 0x50};
const QColor kPlayerVideoLila{0x7C, 0x4D, 0xFF};
const QColor kPlayerAudioMarkBlau{0x18, 0x5F, 0xA5};
const QColor kPlayerEntfernenRot{0xE2, 0x4B, 0x4A};

// The parent is also the context of the connection, so the action can no longer run once the
// parent is destroyed.
QToolButton* playerKnopf(QWidget* eltern, std::function<void()> aktion) {
    auto* k = new QToolButton(eltern);
    k->setAutoRaise(true);
    k->setIconSize(QSize(20, 20));
    k->setCursor(Qt::PointingHandCursor);
    QObject::connect(k, &QToolButton::clicked, eltern, std::move(aktion));
    return k;
}

void playerIcon(QToolButton* k, Icon icon, const QColor& farbe, int px = 20) {
    k->setIcon(alsQIcon(icon, farbe, px));
    k->setIconSize(QSize(px, px));
}

// Cuts at the last separator of either kind, whatever the platform: "C:\a\b.mp3" gives "b.mp3".
// Without a separator both searches give -1, the cut starts at 0 and the whole text remains.
QString playerDateiName(const QString& pfad) {
    const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
    return pfad.mid(schnitt + 1);
}

}  // namespace

QStringList probenAudioEndungen() {
    return {"mp3", "wav", "aac", "flac", "ogg", "m4a", "wma", "aiff", "opus"};
}

QStringList probenVideoEndungen() {
    return {"mp4", "mov", "m4v", "avi", "mkv", "webm", "mpg", "mpeg", "wmv", "ogv"};
}

// ---- building ---------------------------------------------------------------------------

ProbenPlayer::ProbenPlayer(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("probenPlayer"));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // black background would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    // Clock-bar items. They have no parent until the screen places them; this object
    // deletes them when it goes first.
    chip_ = new QWidget;
    chip_->setObjectName(QStringLiteral("probenMedienChip"));
    auto* chipZeile = new QHBoxLayout(chip_);
    chipZeile->setContentsMargins(0, 0, 0, 0);
    chipZeile->setSpacing(2);
    // The state is read at the click, so one button both hides and brings back the panel.
    chipKnopf_ = playerKnopf(chip_, [this] { mediaVisible_ ? verbergen() : zeigen(); });
    chipKnopf_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auge_ = new QLabel(chip_);
    auge_->setPixmap(alsQIcon(ic::visibility, QColor(0x88, 0x88, 0x88), 16).pixmap(16, 16));
    entfernenKnopf_ = playerKnopf(chip_, [this] { entfernen(); });
    playerIcon(entfernenKnopf_, ic::close, kPlayerEntfernenRot, 16);
    chipZeile->addWidget(chipKnopf_);
    chipZeile->addWidget(auge_);
    chipZeile->addWidget(entfernenKnopf_);

    lade_ = new QWidget;
    lade_->setObjectName(QStringLiteral("probenLadeKnoepfe"));
    auto* ladeZeile = new QHBoxLayout(lade_);
    ladeZeile->setContentsMargins(0, 0, 0, 0);
    ladeZeile->setSpacing(2);
    ladeVideo_ = playerKnopf(lade_, [this] { pickVideo(); });
    playerIcon(ladeVideo_, ic::videocam, kPlayerVideoLila);
    ladeAudio_ = playerKnopf(lade_, [this] { pickAudio(); });
    playerIcon(ladeAudio_, ic::audiotrack, kPlayerAudioGruen);
    ladeAudioMark_ = playerKnopf(lade_, [this] { loadAudioMark(); });
    playerIcon(ladeAudioMark_, playerIc::queue_music, kPlayerAudioMarkBlau);
    ladeZeile->addWidget(ladeVideo_);
    ladeZeile->addWidget(ladeAudio_);
    ladeZeile->addWidget(ladeAudioMark_);

    // The panel: the face above, the transport row below.
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(8, 8, 8, 4);
    spalte->setSpacing(4);
    const MedienFlaeche f = medienFlaecheBauen(this, QStringLiteral("probenAudioBox"), 300);
    flaeche_ = f.stapel;
    audioFace_ = f.audio;
    audioIcon_ = f.audioIcon;
    audioText_ = f.audioText;
    videoPlatz_ = f.videoPlatz;
    spalte->addWidget(f.halter, 1);
    ohneTon_ = ohneTonHinweisBauen(this);
    spalte->addWidget(ohneTon_);

    auto* transport = new QHBoxLayout;
    transport->setSpacing(6);
    play_ = playerKnopf(this, [this] { playPause(); });
    play_->setObjectName(QStringLiteral("probenPlayPause"));
    play_->setFocusPolicy(Qt::StrongFocus);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    posText_ = new QLabel(this);
    posText_->setFont(mono);
    regler_ = new QSlider(Qt::Horizontal, this);
    // Until a duration is known the slider has the range 0 to 1; `transportAuffrischen` keeps the
    // same lower limit.
    regler_->setRange(0, 1);
    // `sliderMoved` comes only from the user's drag. With `valueChanged`, each position report
    // that moves the slider would trigger a seek in turn.
    connect(regler_, &QSlider::sliderMoved, this, [this](int wert) { seek(wert); });
    dauerText_ = new QLabel(this);
    dauerText_->setFont(mono);
    sync_ = new QLabel(this);
    sync_->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    auto* syncIcon = new QLabel(this);
    syncIcon->setPixmap(alsQIcon(ic::sync, QColor(0x9E, 0x9E, 0x9E), 14).pixmap(14, 14));
    zurueck_ = playerKnopf(this, [this] { zurueck5(); });
    playerIcon(zurueck_, playerIc::replay_5, Qt::white);
    vor_ = playerKnopf(this, [this] { vor5(); });
    playerIcon(vor_, playerIc::forward_5, Qt::white);
    groesse_ = playerKnopf(this, [this] { groesseUmschalten(); });
    ausblenden_ = playerKnopf(this, [this] { verbergen(); });
    playerIcon(ausblenden_, playerIc::visibility_off, Qt::white);
    for (QWidget* w : std::initializer_list<QWidget*>{play_, posText_}) transport->addWidget(w);
    transport->addWidget(regler_, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{dauerText_, syncIcon, sync_, zurueck_, vor_, groesse_, ausblenden_})
        transport->addWidget(w);
    spalte->addLayout(transport);

    // Both calls touch nearly every widget made above, so they have to stay at the end.
    texteSetzen();
    aufbauen();
}

ProbenPlayer::~ProbenPlayer() {
    // Set first, so that `disposePlayer` emits no playing signal from an object that is being
    // destroyed.
    imAbbau_ = true;
    disposePlayer();
    // If the screen has already destroyed the widget along with its own, the guarded pointer is
    // null and the delete does nothing.
    delete chip_.data();
    delete lade_.data();
}

QString ProbenPlayer::zeitText() const { return probenZeitText(position_); }

// Empty rather than 0 without a medium, so the reader can tell "no medium" from "at its start" and
// turn to another clock. A paused medium still gives its position.
std::optional<std::int64_t> ProbenPlayer::notizPositionMs() const {
    if (!mediaPath_ || !player_) return std::nullopt;
    return position_;
}

QString ProbenPlayer::chipText() const {
    if (!mediaPath_) return {};
    // The label is set only for the Audio Mark; a single file goes by its file name.
    return mediaLabel_ ? *mediaLabel_ : playerDateiName(*mediaPath_);
}

// ---- loading ----------------------------------------------------------------------------

void ProbenPlayer::pickAudio() {
    QPointer<ProbenPlayer> selbst = this;
    const AppLocalizations& l = AppLocalizations::of(this);
    const auto pfad = dateiZumOeffnenWaehlen(this, l.waehle(QStringLiteral("Audio laden"), QStringLiteral("Load audio")),
                                             probenAudioEndungen());
    // The dialog ran its own loop; the screen may have gone meanwhile.
    if (pfad && selbst) ladeDatei(*pfad, true);
}

void ProbenPlayer::pickVideo() {
    QPointer<ProbenPlayer> selbst = this;
    const AppLocalizations& l = AppLocalizations::of(this);
    const auto pfad = dateiZumOeffnenWaehlen(this, l.waehle(QStringLiteral("Video laden"), QStringLiteral("Load video")),
                                             probenVideoEndungen());
    // The dialog ran its own loop; the screen may have gone meanwhile.
    if (pfad && selbst) ladeDatei(*pfad, false);
}

void ProbenPlayer::ladeDatei(const QString& pfad, bool audio) {
    // The fields are set before the signal and before `aufbauen`, so whoever reacts to either
    // already reads the new medium. `initPlayer` also needs `isAudio_` to decide on a picture.
    mediaPath_ = pfad;
    mediaLabel_.reset();
    isAudio_ = audio;
    mediaVisible_ = true;
    if (audio) mediaLarge_ = false;  // a video keeps the size the user chose
    emit stoppuhrZuruecksetzen();
    aufbauen();
    initPlayer(pfad);
}

void ProbenPlayer::loadAudioMark() {
    QStringList medien;
    bool mitBild = false;
    if (const Production* p = state_.currentProduction()) {
        for (const auto& e : p->timePlan) {
            // Pauses, entries without a file and files no longer on disk are left out; the rest
            // keeps the order of the plan.
            if (e.type == u"pause" || e.filePath.isEmpty() || !QFileInfo::exists(e.filePath)) continue;
            medien << e.filePath;
            // One video is enough to give the whole run a picture. A song, a video and a song make
            // three files under "Audio Mark (3)", shown with the video face.
            mitBild = mitBild || e.type == u"video";
        }
    }
    const AppLocalizations& l = AppLocalizations::of(this);
    if (medien.isEmpty()) {
        meldung(l.waehle(QStringLiteral("Keine abspielbaren Medien in der Audio Mark gefunden."),
                         QStringLiteral("No playable media found in Audio Mark.")));
        return;
    }
    // For a run, the path of the first file mainly marks that a medium is loaded; chip and panel
    // show the label instead.
    mediaPath_ = medien.first();
    mediaLabel_ = QStringLiteral("Audio Mark (%1)").arg(medien.size());
    isAudio_ = !mitBild;
    mediaVisible_ = true;
    mediaLarge_ = false;
    emit stoppuhrZuruecksetzen();
    aufbauen();
    initPlaylist(medien, mitBild);
}

void ProbenPlayer::entfernen() {
    // The player goes first; with the path cleared afterwards, `aufbauen` hides both chip and
    // panel.
    disposePlayer();
    mediaPath_.reset();
    mediaLabel_.reset();
    isAudio_ = false;
    mediaVisible_ = false;
    mediaLarge_ = false;
    aufbauen();
}

// Expects that `disposePlayer` has run, since `player_` and `video_` are simply overwritten. Sound
// alone gets no view.
void ProbenPlayer::neuerPlayer(bool mitBild) {
    player_ = erzeugePlayer(mitBild);
    if (mitBild) {
        video_ = new VideoAnsicht(player_, videoPlatz_);
        video_->setObjectName(QStringLiteral("probenVideo"));
        videoPlatz_->layout()->addWidget(video_);
    }
}

// The handlers capture `this` without a guard. That holds because `disposePlayer`, which the
// destructor also calls, clears the subscriptions before the object goes.
void ProbenPlayer::abonnieren(bool mitEnde) {
    playerSubs_.push_back(player_->aufPosition([this](std::int64_t ms) {
        position_ = ms;
        // Position and duration touch only the time row, as they are reported often; a change of
        // the playing state rebuilds everything, because the icons depend on it.
        transportAuffrischen();
    }));
    playerSubs_.push_back(player_->aufDauer([this](std::int64_t ms) {
        duration_ = ms;
        transportAuffrischen();
    }));
    playerSubs_.push_back(player_->aufSpielt([this](bool s) {
        playing_ = s;
        aufbauen();
        emit spieltGeaendert(s);
    }));
    playerSubs_.push_back(player_->aufOhneTon([this](bool ohne) { ohneTonZeigen(ohneTon_, ohne); }));
    if (mitEnde)
        playerSubs_.push_back(player_->aufZuEnde([this](bool ende) {
            // Moves on only while another entry follows: with three files the end of index 0 opens
            // 1, and the end of index 2 stops there.
            if (!ende || playlistIndex_ + 1 >= playlist_.size()) return;
            ++playlistIndex_;
            // Later files start by themselves, whereas the first is opened paused by
            // `initPlaylist`.
            oeffneAktuelles(true);
        }));
}

void ProbenPlayer::initPlayer(const QString& pfad) {
    disposePlayer();
    // A file gone since it was picked: no player, no message; the chip still names it.
    if (pfad.isEmpty() || !QFileInfo::exists(pfad)) {
        // The old player is gone by now, so this hides the panel and leaves the chip, which
        // depends on the path alone.
        aufbauen();
        return;
    }
    neuerPlayer(!isAudio_);
    abonnieren(false);
    // The medium waits paused at its start: opened paused rather than started and
    // stopped, so not a moment of it sounds and the position stays at zero.
    auto auftrag = oeffnenMitBild(player_, video_, pfad, false, wartendesOpen_);
    // The result may arrive after this widget or the player is gone. The weak pointer notices a
    // replaced player without keeping it alive.
    QPointer<ProbenPlayer> selbst = this;
    std::weak_ptr<MediaPlayer> vonPlayer = player_;
    auftrag->wennFertig([selbst, vonPlayer](const std::optional<QString>& fehler) {
        // A message about a medium that has been replaced meanwhile would mislead.
        if (!fehler || !selbst || selbst->player_ != vonPlayer.lock()) return;
        const AppLocalizations& l = AppLocalizations::of(selbst);
        selbst->meldung(l.waehle(QStringLiteral("Video konnte nicht geladen werden: "),
                                 QStringLiteral("Could not load video: ")) +
                        *fehler);
    });
    merkeOpen(auftrag);
    aufbauen();
}

void ProbenPlayer::initPlaylist(const QStringList& medien, bool mitBild) {
    disposePlayer();
    // `disposePlayer` has cleared the old list above, so the new one may be stored only after it.
    if (medien.isEmpty()) return;
    playlist_ = medien;
    playlistIndex_ = 0;
    neuerPlayer(mitBild);
    abonnieren(true);
    oeffneAktuelles(false);
    aufbauen();
}

// Used for the first file and for each step onward; the player and its subscriptions stay the same
// throughout the run. The trace counts from 1, the index from 0.
void ProbenPlayer::oeffneAktuelles(bool abspielen) {
    if (!player_ || playlistIndex_ >= playlist_.size()) return;
    CrashLog::spur(QStringLiteral("Probe: Medium %1 von %2 geöffnet").arg(playlistIndex_ + 1).arg(playlist_.size()));
    auto auftrag = oeffnenMitBild(player_, video_, playlist_[playlistIndex_], abspielen, wartendesOpen_);
    QPointer<ProbenPlayer> selbst = this;
    std::weak_ptr<MediaPlayer> vonPlayer = player_;
    auftrag->wennFertig([selbst, vonPlayer](const std::optional<QString>& fehler) {
        if (!fehler || !selbst || selbst->player_ != vonPlayer.lock()) return;
        const AppLocalizations& l = AppLocalizations::of(selbst);
        selbst->meldung(l.waehle(QStringLiteral("Audio Mark konnte nicht geladen werden: "),
                                 QStringLiteral("Could not load Audio Mark: ")) +
                        *fehler);
    });
    merkeOpen(auftrag);
}

// Remembers the open still under way, so that `disposePlayer` can hand it over together with its
// player.
void ProbenPlayer::merkeOpen(PlayerAuftragPtr auftrag) {
    pendingOpen_ = auftrag;
    QPointer<ProbenPlayer> selbst = this;
    // The callback belongs to the order itself; a shared pointer in it would make the order hold
    // itself and never be freed.
    std::weak_ptr<PlayerAuftrag> schwach = auftrag;
    // Clears the member only if it still holds this order. If a first open finishes after a second
    // was stored, the second stays remembered.
    auftrag->wennFertig([selbst, schwach](const std::optional<QString>&) {
        if (selbst && selbst->pendingOpen_ && selbst->pendingOpen_ == schwach.lock()) selbst->pendingOpen_.reset();
    });
}

// Ends whatever is loaded and returns to the empty state. It also runs when there is no player
// yet, as at the first load. The media path and label are left alone, since a load has already set
// them for the new medium.
void ProbenPlayer::disposePlayer() {
    playlist_.clear();
    playlistIndex_ = 0;
    playerSubs_.clear();  // cancelled before the player is handed over
    ohneTonZeigen(ohneTon_, false);
    // Read before `playing_` is reset below; it decides whether the end of playing has to be
    // announced.
    const bool spielteNoch = playing_;
    // The members are emptied before their contents are passed on, so code running in between
    // finds no half-disposed player here.
    auto wartend = std::exchange(wartendesOpen_, nullptr);
    raeumePlayerAb(std::exchange(player_, nullptr), std::exchange(pendingOpen_, nullptr));
    // An open still waiting for the picture never reached libmpv: ending it lets the
    // guard dispose the player now.
    if (wartend) wartend->abschliessen(QStringLiteral("abgebrochen"));
    if (video_) {
        // Hidden at once because `deleteLater` acts only when control is back in the event loop.
        video_->hide();
        video_->deleteLater();
        video_ = nullptr;
    }
    playing_ = false;
    // The screen's display tick follows the playing state, which no event reports now;
    // its clock keeps the last position it showed.
    if (spielteNoch && !imAbbau_) emit spieltGeaendert(false);
    // Reset only after the signal, so a listener that asks for `zeitText` still gets the last
    // position.
    position_ = 0;
    duration_ = 0;
}

// ---- transport --------------------------------------------------------------------------

void ProbenPlayer::playPause() {
    if (!player_) return;
    // Goes by the last state the player reported, not by the last click.
    if (playing_)
        player_->pause();
    else
        player_->play();
}

void ProbenPlayer::seek(std::int64_t ms) {
    // Without a player nothing happens; negative times become 0.
    if (player_) player_->seek(std::max<std::int64_t>(ms, 0));
}

// At 3000 ms this goes to 0, not to -2000.
void ProbenPlayer::zurueck5() { seek(std::max<std::int64_t>(0, position_ - 5000)); }

// The duration is the upper limit: at 58000 of 60000 ms this goes to 60000.
void ProbenPlayer::vor5() { seek(std::min(duration_, position_ + 5000)); }

void ProbenPlayer::zeigen() {
    mediaVisible_ = true;
    aufbauen();
}

// Only the panel disappears. The player runs on, and the chip remains as the way back.
void ProbenPlayer::verbergen() {
    mediaVisible_ = false;
    aufbauen();
}

void ProbenPlayer::groesseUmschalten() {
    mediaLarge_ = !mediaLarge_;
    aufbauen();
}

// ---- showing ----------------------------------------------------------------------------

void ProbenPlayer::meldung(const QString& text) {
    // Without a host for messages above this widget the text is dropped.
    if (auto* host = HinweisHost::von(this)) host->zeigen(Hinweis{text});
}

int ProbenPlayer::panelHoehe() const {
    if (mediaLarge_) {
        const QWidget* fenster = window();
        const int h = fenster && fenster != this ? fenster->height() : 0;
        // The enlarged panel leaves 376 of the window height to the rest, within 300 to 900: a
        // window of 900 gives 524, one of 600 gives 300, one of 1400 gives 900. Without a window
        // around it the height counts as 0, which also gives 300.
        return std::clamp(h - 376, 300, 900);
    }
    return isAudio_ ? 100 : 280;
}

// Sets the texts that depend on the language alone; those that also depend on the medium are set
// in `aufbauen`.
void ProbenPlayer::texteSetzen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    ladeVideo_->setToolTip(l.waehle(QStringLiteral("Video laden"), QStringLiteral("Load video")));
    ladeAudio_->setToolTip(l.waehle(QStringLiteral("Audio laden"), QStringLiteral("Load audio")));
    ladeAudioMark_->setToolTip(l.waehle(QStringLiteral("Audio Mark laden (alle Medien am Stück)"),
                                        QStringLiteral("Load Audio Mark (all media in one go)")));
    sync_->setText(l.waehle(QStringLiteral("Auto-Sync"), QStringLiteral("Auto-sync")));
}

// Derives the whole display from the current state, so it can be called after any change and in
// any number.
void ProbenPlayer::aufbauen() {
    const AppLocalizations& l = AppLocalizations::of(this);
    // Clock-bar chip.
    if (chip_) {
        chip_->setVisible(mediaPath_.has_value());
        const QColor farbe = isAudio_ ? kPlayerAudioGruen : kPlayerVideoLila;
        // Hidden: the icon fades and the eye says the panel can come back.
        playerIcon(chipKnopf_, isAudio_ ? ic::audiotrack : ic::videocam,
                   mediaVisible_ ? farbe : QColor(farbe.red(), farbe.green(), farbe.blue(), 110), 16);
        const QString text = chipText();
        // The name is cut to 150 pixels to keep the clock bar narrow; the tooltip carries it in
        // full.
        chipKnopf_->setText(chipKnopf_->fontMetrics().elidedText(text, Qt::ElideRight, 150));
        chipKnopf_->setToolTip(text);
        auge_->setVisible(!mediaVisible_);
        entfernenKnopf_->setToolTip(isAudio_ ? l.waehle(QStringLiteral("Audio entfernen"), QStringLiteral("Remove audio"))
                                             : l.waehle(QStringLiteral("Video entfernen"), QStringLiteral("Remove video")));
    }
    // Panel.
    const bool zeigen = mediaPath_ && player_ && mediaVisible_ && (isAudio_ || video_);
    // The panel needs a path, a player, the user's wish to see it and, for a video, its view. A
    // file that has vanished therefore shows its chip but no panel.
    if (zeigen) {
        setFixedHeight(panelHoehe());
        flaeche_->setCurrentWidget(isAudio_ ? audioFace_ : videoPlatz_);
        audioIcon_->setPixmap(alsQIcon(playing_ ? ic::equalizer : ic::audiotrack, kPlayerAudioGruen, 24).pixmap(24, 24));
        const QString name = mediaLabel_ ? *mediaLabel_ : mediaPath_ ? playerDateiName(*mediaPath_) : QString();
        audioText_->setText(name.isEmpty() ? QStringLiteral("Audio") : name);
        playerIcon(play_, playing_ ? playerIc::pause : ic::play_arrow, Qt::white, 24);
        transportAuffrischen();
        groesse_->setVisible(!isAudio_);
        playerIcon(groesse_, mediaLarge_ ? playerIc::unfold_less : playerIc::unfold_more, Qt::white);
        groesse_->setToolTip(mediaLarge_ ? QStringLiteral("Verkleinern")
                                         : l.waehle(QStringLiteral("Vergrößern"), QStringLiteral("Enlarge")));
        ausblenden_->setToolTip(isAudio_ ? QStringLiteral("Audio ausblenden") : QStringLiteral("Video ausblenden"));
        // The window is looked up here because the panel may have been placed only after it was
        // built. Installing the same filter again does not double it in Qt.
        if (QWidget* fenster = window(); fenster && fenster != this) fenster->installEventFilter(this);
    }
    // Never a window of its own: shown only once the screen has placed it.
    setVisible(zeigen && parentWidget());
    emit geaendert();
}

void ProbenPlayer::transportAuffrischen() {
    posText_->setText(probenZeitText(position_));
    dauerText_->setText(probenZeitText(duration_));
    // The time labels above go on running during a drag; only the slider is left alone, or reports
    // would pull it from under the mouse.
    if (regler_->isSliderDown()) return;  // the user's drag owns the slider
    // The slider counts in int, so longer durations are capped at INT_MAX, a little under 25 days
    // in milliseconds. An unknown duration gives the range 0 to 1 with the value 0.
    const int hoechst = duration_ < 1 ? 1 : int(std::min<std::int64_t>(duration_, INT_MAX));
    // The range has to be set before the value, which the slider would otherwise clip to the old
    // one.
    regler_->setRange(0, hoechst);
    regler_->setValue(duration_ < 1 ? 0 : int(std::clamp<std::int64_t>(position_, 0, hoechst)));
}

void ProbenPlayer::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        // Both are needed, as the texts are divided between the two.
        texteSetzen();
        aufbauen();
    }
}

bool ProbenPlayer::eventFilter(QObject* o, QEvent* e) {
    // The enlarged panel follows the window's height.
    if (e->type() == QEvent::Resize && o == window() && mediaLarge_ && isVisible()) setFixedHeight(panelHoehe());
    // The window's events are only watched; passing them to the base class lets the window handle
    // its own resize.
    return QWidget::eventFilter(o, e);
}

}  // namespace kulisso
