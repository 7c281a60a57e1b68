#pragma once
// The Audio Mark tab: the production's audio files, videos and pauses laid end to end
// on one clock (the media chain), played one after another (the run) or one at a
// time, with a player bar whose strip shows the entries, the time markers as flags
// and the play head; the marker area beside or below the chain.
//
// Media: one visible player at a time, a `MediaPlayer`; each replaced player is handed
// to `raeumePlayerAb` after its subscriptions are cancelled, so it is disposed once and
// never while its open runs. New and relinked entries are measured one at a time by a
// hidden player each (the length queue). Runs, measurements and players go on while
// the tab is hidden; the length queue waits while the performance tab is shown.
//
// Builds: a notice of the state builds the screen; the 200 ms run tick and the
// player's events refresh only the clock, the player bar and the strip.
// Dialog continuations act only while the screen exists.

#include "models/production.h"
#include "screens/zeitplaner/zeitplaner_basis.h"
#include "services/medien/media_player.h"
#include "views/stand_ansicht.h"
#include "views/medien/video_ansicht.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kulisso {

class AppLocalizations;
class AppState;
class ZeitplanerStreifen;
class ZeitplanerKoerper;
class ZeitplanerKette;
class ZeitplanerMarkerFlaeche;
class ZeitplanerMarkerListe;
class AmKnopf;

// The pause dialog's whole seconds, read as the language of `l` reads numbers ("1.200"
// in German, "1,200" in English): 0 to 2,147,483 (a negative number counts as 0), 5 for
// a text that is not a whole number.
int64_t pausenSekunden(const QString& text, const AppLocalizations& l);

class ZeitplanerScreen : public StandAnsicht, public ZeitplanerSteuerung {
    Q_OBJECT
public:
    static constexpr int kRunTickMs = 200;
    static constexpr int kMessGrenzeMs = 10000;

    explicit ZeitplanerScreen(AppState& state, QWidget* parent = nullptr);
    ~ZeitplanerScreen() override;

    // ---- the clock ------------------------------------------------------------------
    int64_t _totalDurationMs(const QList<TimelineEntry>& entries) const;
    int64_t _cumulativeMs(const QList<TimelineEntry>& entries, int index) const;
    int64_t _currentGlobalMs(const QList<TimelineEntry>& entries) const override;

    // ---- playback, the run, seeking -------------------------------------------------
    void _initPlayer(const QString& pfad, bool audioOnly, bool autoPlay = false);
    void _disposePlayer();
    void _startTimeline();
    void _stopTimeline();
    void _playSegment(int index);
    void _seekToGlobalMs(const QList<TimelineEntry>& entries, int64_t ms);
    // Seeks to the marker, selects it, scrolls the marker list to its row and brings a
    // zoomed strip to it.
    void _selectMarker(const QList<TimelineEntry>& entries, const TimeMarker& marker);
    // A marker chosen in the list: selected as above, and a hidden player bar shows.
    void markerWaehlen(const QString& markerId) override;
    void playPause();
    void zurueck5();
    void vor5();
    void zoomen(int schritt);
    void aktuelleZeitUebertragen();
    void playerBarVerbergen();
    void videoGroesseUmschalten();

    // ---- the media chain ------------------------------------------------------------
    bool _fileOk(const TimelineEntry& e);
    void _addMedia(const QString& kind);
    void _addDroppedFiles(const QStringList& pfade);
    void _addPause();
    void _showPauseDurationDialog(const TimelineEntry& e);
    void _relinkEntry(const TimelineEntry& e);
    void _confirmDeleteEntry(const TimelineEntry& e);
    void _confirmClearTimeline(int count);
    void karteAntippen(const QString& entryId);

    // ---- length measurement ---------------------------------------------------------
    // `neueDatei`: the entry was relinked, so its measured length replaces the old one.
    void _detectDuration(const TimelineEntry& e, bool neueDatei = false);

    // ---- anchors --------------------------------------------------------------------
    void _promptAnchorForAll(const QList<TimelineEntry>& entries);
    void _anchorEntryToCue(const TimelineEntry& e, std::function<void()> fertig = {});
    void _ankerSetzen(const TimelineEntry& e, const QString& cueId);
    void _createCueAndAnchor(const TimelineEntry& e);

    // ---- what the marker area and the tests read ------------------------------------
    QWidget* markerFlaeche() const;
    QWidget* markerInhalt() const;
    ZeitplanerMarkerListe* markerListe() const { return markerListe_; }
    // The current production's lists (empty without one).
    const QList<TimelineEntry>& entries() const override;
    const QList<TimeMarker>& markers() const override;

    AppState& state() const { return state_; }
    MediaPlayerPtr player() const { return player_; }
    PlayerAuftragPtr pendingOpen() const { return pendingOpen_; }
    VideoAnsicht* videoAnsicht() const { return video_; }
    int64_t positionMs() const { return position_; }
    int64_t laengeMs() const { return length_; }
    bool spielt() const { return playing_; }
    bool audioOnly() const { return audioOnly_; }
    bool playerBarShown() const { return playerBarShown_; }
    bool playerBarSichtbar() const;
    int playerBarHoehe() const;
    bool videoEnlarged() const { return videoEnlarged_; }
    bool runActive() const { return runActive_; }
    int runIndex() const { return runIndex_; }
    int64_t runClock() const { return runClock_; }
    const std::optional<QString>& currentEntryId() const { return currentEntryId_; }
    const std::optional<int64_t>& pendingSeekOffset() const { return pendingSeekOffset_; }
    const std::optional<QString>& selectedMarkerId() const override { return selectedMarkerId_; }
    int zoom() const { return zoom_; }
    double chainWidth() const { return chainWidth_; }
    double chainHeight() const { return chainHeight_; }
    int queueLength() const { return int(lengthQueue_.size()); }
    bool queueBusy() const { return queueBusy_; }
    // Measurements under way (one at most).
    int messungenLaufend() const { return messungen_; }

    QLabel* uhrLabel() const { return uhr_; }
    QLabel* gesamtLabel() const { return gesamt_; }
    QPushButton* playKnopf() const { return playBtn_; }
    QWidget* namensBlock() const { return namensBlock_; }
    QWidget* tastenFokus() const { return tasten_; }
    QWidget* playerBar() const { return bar_; }
    ZeitplanerStreifen* streifen() const { return streifen_; }
    QScrollArea* streifenScroll() const { return streifenScroll_; }
    QSlider* regler() const { return regler_; }
    QLabel* zoomLabel() const { return zoomText_; }
    // The player bar's button that gives the current time to the selected marker.
    QWidget* jetztKnopf() const;
    QWidget* kette() const;
    QScrollArea* ketteScroll() const;
    QWidget* koerper() const;
    QWidget* trenner() const;
    // The card of an entry in the chain; null when it is not shown.
    QWidget* karte(const QString& entryId) const;

    // The body's arrangement for a screen area: the chain on top (stacked) or beside.
    static bool gestapelt(int breite, int hoehe) { return hoehe > breite; }
    static double gezeigteKettenHoehe(double gespeichert, double hoehe);
    static double kettenBreiteNachZug(double breite, double dx);

signals:
    // A cue or scene from the sidebar was dropped on the marker area at the current
    // time; the marker list places it.
    void markerAbgelegt(const QMap<QString, QString>& daten, qint64 ms);

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class ZeitplanerKoerper;
    friend class ZeitplanerKette;
    friend class ZeitplanerMarkerFlaeche;

    const TimelineEntry* entryById(const QString& id) const;
    // Whether the notice names, of the rest of the production, only entries of the chain
    // by id: what the flags and the marker filters show stays.
    bool nurEintraegeBenannt(const Aenderung& a) const;
    void produktionPruefen();
    void _showGewechselt();
    void _scrollChainToActive();
    void sprungAusfuehren(const QString& cueId);
    void _merkeOpen(PlayerAuftragPtr auftrag);
    void abonnieren();
    void _processDurationQueue();
    void _detectOne(const TimelineEntry& e, bool neueDatei, std::function<void()> fertig);
    void _promptAnchorFor(const TimelineEntry& e, std::function<void()> fertig);
    void meldung(const QString& text, int dauerMs = 4000, std::optional<QColor> farbe = std::nullopt);
    QString w(const QString& de, const QString& en) const;

    void bauTopBar();
    void bauPlayerBar();
    void topBarAuffrischen();
    // What the tick and the player's events refresh: clock, bar, strip, playing card.
    void laufAuffrischen();
    void playerBarAuffrischen();
    void streifenDaten();
    // What the strip's flags were made from at the last build, in the markers' order.
    struct FlaggenQuelle {
        QString id, type;
        std::optional<QString> cueId;
        QString roleId;
        std::optional<QString> sceneId;
        QColor akzent;
        QString label;
    };
    QList<FlaggenQuelle> flaggenQuellen_;
    void ketteAufbauen();
    void namensBlockPruefen();

    AppState& state_;
    // Playback.
    MediaPlayerPtr player_;
    PlayerAuftragPtr pendingOpen_;
    PlayerAuftragPtr wartendesOpen_;
    QPointer<VideoAnsicht> video_;
    int64_t position_ = 0;
    int64_t length_ = 0;
    bool playing_ = false;
    bool audioOnly_ = false;
    bool playerBarShown_ = true;
    bool videoEnlarged_ = false;
    std::vector<PlayerAbo> subscriptions_;
    bool runActive_ = false;
    int runIndex_ = -1;
    int64_t runClock_ = 0;
    QTimer* runTimer_ = nullptr;
    // Each run gets a number; a pause's wait goes on only in the run that began it.
    quint64 runNummer_ = 0;
    std::optional<QString> currentEntryId_;
    std::optional<int64_t> pendingSeekOffset_;
    std::optional<QString> selectedMarkerId_;
    int zoom_ = 1;
    double chainWidth_ = 280;
    double chainHeight_ = 260;
    QHash<QString, bool> fileCheck_;
    // Length queue.
    struct Wartend {
        TimelineEntry entry;
        bool neueDatei = false;
    };
    QList<Wartend> lengthQueue_;
    bool queueBusy_ = false;
    int messungen_ = 0;
    std::optional<QString> shownProduction_;

    // Widgets.
    QWidget* tasten_ = nullptr;
    QWidget* topBar_ = nullptr;
    QLabel* uhrIcon_ = nullptr;
    int uhrIconLauf_ = -1;  // whether the clock's icon shows a run (-1: not set yet)
    QWidget* uhrBox_ = nullptr;
    QLabel* uhr_ = nullptr;
    QLabel* gesamt_ = nullptr;
    QPushButton* playBtn_ = nullptr;
    QWidget* namensBlock_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* zahlen_ = nullptr;
    QWidget* bar_ = nullptr;
    QWidget* dateiFlaeche_ = nullptr;
    QWidget* audioPane_ = nullptr;
    QLabel* audioIcon_ = nullptr;
    QLabel* audioText_ = nullptr;
    QLabel* ohneTon_ = nullptr;  // the sound reaches no device
    QWidget* videoPlatz_ = nullptr;
    QWidget* streifenBereich_ = nullptr;
    QScrollArea* streifenScroll_ = nullptr;
    ZeitplanerStreifen* streifen_ = nullptr;
    QLabel* streifenZeit_ = nullptr;
    AmKnopf* zoomAus_ = nullptr;
    QLabel* zoomText_ = nullptr;
    AmKnopf* zoomEin_ = nullptr;
    AmKnopf* barPlay_ = nullptr;
    QLabel* posText_ = nullptr;
    QSlider* regler_ = nullptr;
    QLabel* laengeText_ = nullptr;
    AmKnopf* jetztBtn_ = nullptr;
    AmKnopf* zurueckBtn_ = nullptr;
    AmKnopf* vorBtn_ = nullptr;
    AmKnopf* groesseBtn_ = nullptr;
    AmKnopf* verbergenBtn_ = nullptr;
    ZeitplanerKoerper* koerper_ = nullptr;
    ZeitplanerKette* kette_ = nullptr;
    ZeitplanerMarkerFlaeche* markerFlaeche_ = nullptr;
    ZeitplanerMarkerListe* markerListe_ = nullptr;
};

}  // namespace kulisso
