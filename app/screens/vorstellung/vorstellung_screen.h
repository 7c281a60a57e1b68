#pragma once
// The performance tab: runs a show from the prompt book, the call list or the media
// timeline. One key press is one GO: the cue and its linked cues go to the consoles at
// once (the sends leave inside the key handler), the live session hears of it next,
// and everything else (the resume position, the rebuild, loading the next page) follows
// on the event loop, in GO order.
//
// The screen is built once at start and lives as long as the main shell. It keeps no
// model objects: ids and indexes only, looked up in the state at each use. The clocks,
// the double-fire guard and the background runs read injectable clocks so that the
// tests drive time by hand.
//
// The prompt-book page itself (the document, the shown page, the selected mark, the side
// column) is the view `VorstellungPdf`, which the screen owns and builds with each of
// its builds; GO fires what the view's walk through the page selects.
//
// Everything runs on the user-interface thread.

#include "utils/keymap/ein_druck.h"
#include "utils/vorstellung/nie_doppelt.h"
#include "utils/vorstellung/uhr_takt.h"
#include "utils/vorstellung/vorstellung_uhr.h"
#include "screens/vorstellung/vorstellung_basis.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;


namespace kulisso {

class ShowReportScreen;

class AppState;
class SyncService;
class NebenherLaeufe;
class VorstellungStelleSpeicher;
struct TextbookMarker;
struct TimeMarker;
struct SeiteFertig;
struct ScStoppAusgang;

class VsKopf;
class VsListenAnsicht;
class VsZeitAnsicht;
class VsBanner;
class VsTcKarte;
class VsZuspiele;
class VsUhrDock;
class VorstellungPdf;

class VorstellungScreen : public VorstellungSteuerung {
    Q_OBJECT
public:
    explicit VorstellungScreen(AppState& state, QWidget* parent = nullptr);
    ~VorstellungScreen() override;

    // The live session; none outside the program (tests without one, the bench).
    void setSitzung(SyncService* sitzung);
    // Replaces the clocks (tests): the wall clock of the guard and the resume
    // position, the microsecond clock of the 100 ms ticks. The ticks themselves are
    // driven by `takt…` in the tests.
    void setUhren(WandUhr wand, MikroUhr mikro);
    // Replaces where the resume position is kept (the crash test's child).
    void setStelleSpeicher(std::shared_ptr<VorstellungStelleSpeicher> speicher);

    AppState& state() const override { return state_; }
    bool konsolenStatusZeigen() const override { return _showConsoleStatus; }
    bool stoppuhrenZeigen() const override { return _showStopwatches; }
    int absturzAmStart() const override { return absturzAmStart_; }
    SyncService* sitzung() const override;

    // ---- Page state (kept by the prompt-book view) ----------------------------------
    VorstellungPdf* pdf() const { return pdf_; }
    int seite() const;
    int seitenAnzahl() const;
    int ausgewaehlt() const;
    // The called marks of the shown page (of `seite`) in call order.
    QList<TextbookMarker> seitenMarken() const;
    QList<TextbookMarker> markenDerSeite(int seite) const;
    // The link group of `marke` among `marken`, head first.
    QList<TextbookMarker> linkGruppe(const QList<TextbookMarker>& marken, const TextbookMarker& marke) const;
    QString letzterCue() const override { return _lastFiredCueId.value_or(QString()); }
    bool folgt() const override { return _following; }
    // "textbuch", "zeit" or "liste": what is on show.
    QString effektiveAnsicht() const override;
    QString ansicht() const { return _view; }
    // Whether GO reaches the consoles ("scEnabled" and "scLive").
    bool feuertAnPulte() const override;

    // ---- Actions ----------------------------------------------------------------
    void performCallerAction(const QString& aktion);
    void goNext();
    void turnPage(int delta);
    void goToPage(int seite);
    // A click on a mark of the page: selects it (nothing fires).
    void markeWaehlen(int index);
    void listenGo() override;
    void listenPosition(int index) override;
    void zumAnfang() override;
    void signaleStopp() override;
    void addLiveNote() override;
    // Opens the evening report of today over the whole screen, until its back button.
    void _openReportEditor() override;
    ShowReportScreen* berichtSeite() const;
    void setAnsicht(const QString& ansicht) override;
    void setAutoPilot(bool an) override;
    bool autoPilot() const override { return _autoPilot; }
    void setAutoSwitch(bool an) override;
    bool autoSwitch() const override { return _autoSwitchToZeit; }
    void setKonsolenStatus(bool an) override;
    void setStoppuhrenZeigen(bool an) override;

    // ---- The call list -----------------------------------------------------------
    QList<AnsageEintrag> buildCallList() const;
    AnsageTexte ansageTexte(const AnsageEintrag& e) const override;
    int listIndex() const { return _listIndex; }
    // What the time-code card keeps clear of in the view on show: the running and the
    // next cue with GO.
    QList<QWidget*> tcFreiHalten() const override;
    // Where the call list stands for its GO: the entry at the list position runs when it
    // holds the fired cue and the next GO fires the one after it; otherwise the list
    // position is the entry the next GO fires and the entry running is the one that
    // holds the fired cue (none before the first GO).
    using ListenStand = VorstellungListenStand;
    ListenStand listenStand(const QList<AnsageEintrag>& liste) const override;
    std::optional<AnsageEintrag> currentEntry() const;

    // ---- Clocks -------------------------------------------------------------------
    qint64 sw1Ms() const override { return sw1_.ms(); }
    bool sw1Laeuft() const override { return sw1_.laeuft(); }
    qint64 hdr1Ms() const override { return hdr1_.ms(); }
    bool hdr1Laeuft() const override { return hdr1_.laeuft(); }
    qint64 sw2Ms() const override { return sw2_.ms(); }
    bool sw2Laeuft() const override { return sw2_.laeuft(); }
    qint64 ziel1Ms() const override { return _ziel1Ms; }
    qint64 ziel2Ms() const override { return _ziel2Ms; }
    void swToggle() override;
    void swReset() override;
    void setElapsed1(qint64 ms, bool natuerlich = false) override;
    void hdr1Toggle() override;
    void hdr1Reset() override;
    void hdr1Runde() override;
    void setzeZiel1(qint64 ms);
    void sw2Toggle() override;
    void sw2Reset() override;
    void sw2Runde() override;
    void setzeZiel2(qint64 ms);
    // The interval dialog for clock 1 or stopwatch 2.
    void pausenFensterZeigen(int uhr) override;
    const QList<qint64>& hdr1Runden() const override { return _hdr1Laps; }
    const QList<qint64>& sw2Runden() const override { return _sw2Laps; }
    // One tick of each clock now (the 100 ms timers call these; tests call them by hand).
    void taktSw1();
    void taktHdr1();
    void taktSw2();
    void taktNebenher();
    void uhrVerteilen();
    void uhrVomFahrer(qint64 ms, bool running, qint64 ziel);

    // ---- Time view and segments ----------------------------------------------------
    qint64 totalTimelineMs() const;
    QString laufendesSegment() const override { return _runningSegmentId.value_or(QString()); }
    void stopRunningSegment() override;
    const NebenherLaeufe& nebenher() const override { return *_nebenher; }
    void nebenherStoppen(const QString& segmentId) override;

    // ---- Resume ----------------------------------------------------------------
    std::optional<QString> resumeAngebot() const override { return _resumeCueId; }
    void weitermachen() override;
    void vonVorn() override;
    void liveUebernehmen() override;

    // ---- Parts for the tests ----------------------------------------------------
    VsKopf* kopf() const { return kopf_; }
    VsListenAnsicht* listenAnsicht() const { return liste_; }
    VsZeitAnsicht* zeitAnsicht() const { return zeit_; }
    QWidget* resumeBanner() const;
    QWidget* backupBanner() const;
    QDialog* liveNotizDialog() const { return liveNotiz_; }
    // The last outcome of the signal stop as shown to the operator.
    QString letzteStoppMeldung() const { return letzteStoppMeldung_; }
    // Whether the screen may take the keyboard focus now.
    bool darfFokusHolen() const;

protected:
    void aufbauen() override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void indexHalten(bool an);

    // What a key does here; none when the key is passed on.
    enum class TastenWirkung { keine, verbraucht };
    // Whether the screen consumes the key (shortcut override, key press).
    bool nimmTaste(const QKeyEvent& e) const;
    TastenWirkung taste(const QKeyEvent& e);

    bool hatSeiten() const;
    bool hatZeitDaten() const;
    void spaeterAufbauen();

    // Firing
    bool fireSelected(const TextbookMarker& marke);
    void goVonHand(const QString& cueId);
    void fireExternal(const QString& cueId, bool insPult);
    void broadcastActiveCue(const QString& cueId);
    void setzeGefeuertenCue(const QString& cueId);
    void mirrorToCue(const QString& cueId);
    void mirrorToMarker(const QString& markId);
    void zeigeMarke(const TextbookMarker& m);
    void meldeStelle(const QString& markId);
    void prevImTextbuch();
    void maybeAutoPilot(qint64 vonMs, qint64 bisMs);
    void automatischFeuern(const QString& cueId);
    void fehlerMelden(const QString& text);
    void meldung(const QString& text, const QColor& farbe, int ms = 2000);

    // Clocks
    void sw1Schritt(UhrSchritt s);
    bool sw1EndeGeprueft();
    void sw1Anhalten();
    void uhrenZeigen();

    // Segments and background runs
    struct Segment {
        qint64 start = 0;
        qint64 ende = 0;
        QString entryId;
        qint64 dauer = 0;
    };
    std::optional<Segment> segmentForCue(const QString& cueId) const;
public:
    // The cue markers inside the running segment, by time.
    QList<TimeMarker> zeitCuesImSegment() const override;
    std::optional<qint64> laufendesSegmentEnde() const override;
    qint64 laufendesSegmentDauer() const override;
private:
    void alsNebenherMerken(const QString& neuesSegment);
    void nebenherTaktStarten();
    void maybeAutoSwitchToZeit();

    // Live notes
    void saveLiveNote(QDialog* dialog, const std::optional<QString>& label, const QString& text, qint64 uhrMs,
                      const QString& zeitLabel, const QStringList& block, const std::optional<AnsageEintrag>& eintrag,
                      QLabel* fehler);
    QStringList gefeuerterBlock() const;
    std::optional<QString> currentNoteLabel() const;

    void resumePruefen();
    void signaleGestoppt(bool autoPilotWar, const QList<ScStoppAusgang>& ausgaenge);
    void showShortcutHelp();
    void layoutUeberlagerungen();

    AppState& state_;
    QPointer<ShowReportScreen> berichtSeite_;
    QPointer<SyncService> sitzung_;
    WandUhr wand_ = wandJetzt;
    MikroUhr mikro_ = mikroJetzt;
    std::shared_ptr<VorstellungStelleSpeicher> stelle_;

    // View and layout
    QString _view = QStringLiteral("auto");
    bool _visible = false;
    bool _wasVisible = false;
    // Set while this screen holds the state's cue index ready; the state may go first.
    QPointer<AppState> indexState_;
    bool _showConsoleStatus = false;
    bool _showStopwatches = false;
    bool _autoSwitchToZeit = false;

    // Call list and live notes
    int _listIndex = 0;
    bool _liveNoteOpen = false;
    mutable quint64 listeStand_ = ~quint64(0);
    mutable QString listeProd_;
    mutable QList<AnsageEintrag> listeCache_;
    // What the call list was derived from, held as own copies (never a list shared with
    // the production, which a cue pointer could change in place): after a notification
    // the list is derived again only when these differ.
    struct ListenQuelle {
        QString szeneId;
        QString cueId;
        QString num;
        QString position;
        QStringList verknuepft;
    };
    mutable QList<ListenQuelle> listeQuellen_;
    // Where each cue of the production stood when the list was derived (scene and cue
    // index, the first cue of an id, and its entry in `listeQuellen_`): the rows read
    // their cues from there while the list is known to match the production, without
    // the state's cue index, which every notification drops.
    struct ListenOrt {
        qsizetype szene = 0;
        qsizetype cue = 0;
        qsizetype quelle = 0;
    };
    mutable QHash<QString, ListenOrt> listeOrte_;
    mutable bool listeIdsDoppelt_ = false;  // some cue id stood twice in the production
    const Cue* listenCue(const QString& cueId) const override;
    // After a build whose changes are fields of some cues only: the list still matches
    // the production when none of those cues moved in what the list is derived from.
    void listeNachCueFeldern(const Aenderung& a);
    // The data count at the end of the last build: every change after it is described
    // by the next build's `aenderung()`.
    quint64 standLetzterBau_ = ~quint64(0);
    // What the header was last built with (it shows nothing of a cue's fields).
    QString kopfUntertitel_;
    bool kopfGebaut_ = false;
    mutable QList<TextbookMarker> listeMarken_;  // the cue marks the rows are made from
    mutable QString listePdf_;
    bool listeQuellenGleich(const Production& p) const;
    mutable quint64 markenStand_ = ~quint64(0);
    mutable QString markenProd_;
    mutable QHash<int, QList<TextbookMarker>> markenCache_;

    // Clocks
    Stoppuhr sw1_;
    Stoppuhr hdr1_;
    Stoppuhr sw2_;
    QTimer* sw1Timer_ = nullptr;
    QTimer* hdr1Timer_ = nullptr;
    QTimer* sw2Timer_ = nullptr;
    QTimer* clockBroadcast_ = nullptr;
    QList<qint64> _hdr1Laps;
    QList<qint64> _sw2Laps;
    qint64 _ziel1Ms = 0;
    qint64 _ziel2Ms = 0;

    // Firing
    bool _autoPilot = false;
    NieDoppelt _nieDoppelt;
    EinDruck einDruck_;  // a held key acts once
    std::optional<QString> _lastFiredCueId;
    std::optional<QString> _runningSegmentId;
    qint64 _runningSegmentEndMs = 0;
    std::optional<QString> _runningSegmentCueId;
    std::unique_ptr<NebenherLaeufe> _nebenher;
    QTimer* nebenherTimer_ = nullptr;
    UhrTakt nebenherTakt_;

    // Live session
    bool _following = false;
    std::optional<QString> _lastRemoteCueId;
    std::optional<QString> _lastRemoteMarkerId;
    std::optional<QString> _lastReportedMarkerId;

    // Resume
    std::optional<QString> _resumeCueId;
    bool _resumeChecked = false;
    int absturzZaehler_ = 0;   // crashes in a row still counted (reset once a cue fires)
    int absturzAmStart_ = 0;   // as counted at this start

    bool aufbauGeplant_ = false;
    std::shared_ptr<bool> lebt_ = std::make_shared<bool>(true);

    // Widgets
    QVBoxLayout* spalte_ = nullptr;
    VsKopf* kopf_ = nullptr;
    QWidget* konsolenLeiste_ = nullptr;
    QStackedWidget* inhalt_ = nullptr;
    VsListenAnsicht* liste_ = nullptr;
    VsZeitAnsicht* zeit_ = nullptr;
    QWidget* leer_ = nullptr;
    VorstellungPdf* pdf_ = nullptr;
    VsUhrDock* pdfDock_ = nullptr;
    QWidget* zuspiele_ = nullptr;
    VsBanner* banner_ = nullptr;
    VsTcKarte* tc_ = nullptr;
    QPointer<QDialog> liveNotiz_;
    QString letzteStoppMeldung_;
};

}  // namespace kulisso
