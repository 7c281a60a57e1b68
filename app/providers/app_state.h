#pragma once
// AppState: the one change-notifying state object of the application.
//
// It is made once at start, before the main window, and lives until the process
// ends. It owns every production in memory with the current selection, the settings,
// the undo and redo lists, the derived caches and the timers that carry saving and
// backups. Screens read its fields, call its operations and rebuild on `changed()`.
// Every editing operation changes the model objects in place and ends with `_save()`
// and `notifyListeners()` (or `persistAndNotify()`).
//
// Everything is persisted in one box of the box store, "kulisso", in the file
// "kulisso.quelm" of the application-support folder. That folder is the platform's
// application-data folder unless the constructor or the environment variable
// KULISSO_DATEN names another one (tests give each run a folder of its own).
//
// Threading: every member is used on the GUI thread only; deferred work runs on
// QTimers of that thread. The store's puts are synchronous, so a put's outcome is known
// when it returns; every failed write is recorded and repeated with the next save.
//
// How the operations are laid out: the members of AppState are implemented in feature
// files beside this one (app_state_undo.cpp, app_state_settings.cpp,
// app_state_stand.cpp, app_state_backup.cpp, app_state_productions.cpp,
// app_state_show_files.cpp; app_state_nahtstellen.cpp holds the members whose work a
// later subsystem brings, each doing nothing until then). The extensions that other subsystems contribute under a
// name of their own (AppStatePapierkorb, AppStateTextbookOps, AppStateFixtureOps,
// AppStateScheduleOps, ...) are namespaces of free functions that take the AppState as
// their first argument, each declared in its own header app_state_<name>.h; whatever
// state they need lives in fields of AppState.

#include "models/ausserhalb.h"
#include "models/production.h"
#include "quelm/quelm.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kulisso {

class AppLocalizations;

// One undo entry: the production it belongs to and its compact JSON text.
struct UndoSnapshot {
    QString id;
    std::string json;  // UTF-8
    qint64 groesse = 0;  // estimated bytes: twice the length of the text in UTF-16 units

    static UndoSnapshot von(const QString& id, std::string json);
};

// A cue with the scene that holds it; pointers into the current production, valid
// until the next notification.
struct CueOrt {
    Cue* cue = nullptr;
    Scene* scene = nullptr;
};

// The computed rows of the Audio Mark timeline; defined by the timeline operations.
struct TimelineRows;

// One file of the backups folder.
struct BackupEintrag {
    QString path;
    QDateTime time;  // modification time
};

// Outcome of writing a show package.
struct PaketExport {
    QStringList fehlend;            // media (and a prompt-book name) not carried
    std::optional<QString> fehler;  // nothing on success
};

// Outcome of reading a show package.
struct PaketGelesen {
    std::optional<QString> fehler;  // nothing on success
    Json json = Json::object();     // the unpacked production on success
    QStringList neueDateien;        // media files written by the reading
};

using Fortschritt = std::function<void(int, int)>;  // (done, total)

class AppState : public QObject {
    Q_OBJECT

public:
    static constexpr int kSchemaVersion = 4;
    static constexpr int kPersistMs = 300;
    static constexpr int kUndoMs = 400;
    static constexpr int kUndoMaxEintraege = 40;
    static constexpr qint64 kUndoMaxBytes = 50'331'648;  // 48 MiB
    static constexpr int kBackupsBehalten = 5;

    // `supportOrdner` empty: the environment variable KULISSO_DATEN, else the platform's
    // application-data folder. `dateisystem` replaces the store's file access (tests).
    // Touches no file and no store.
    explicit AppState(QString supportOrdner = {}, std::shared_ptr<FileSystem> dateisystem = {},
                      QObject* parent = nullptr);
    ~AppState() override;

    // ---- Lifecycle ---------------------------------------------------------------

    // Start-up: support folder, takeover of older installations, backup, box, loading,
    // theme and language. Throws when the box cannot be opened.
    void init();
    // Stops every timer of the object and closes the box. Writes nothing; call
    // `vorDemBeenden()` first.
    void dispose();
    // Runs every pending save at once: the undo snapshot, the store write (and every
    // store write that failed before), the work of the later timers, then brings the
    // box file onto the disk. For quitting and for leaving the foreground. Returns
    // whether everything reached the file.
    bool vorDemBeenden();

    // The current production: the one with `currentProd`, else the first; null when
    // there is none.
    Production* currentProduction();
    const Production* currentProduction() const;
    Production* productionById(const QString& id);
    // The text table in the chosen or the system language (English without a table).
    const AppLocalizations& tr() const;
    // The German or the English text, by `tr()`.
    QString waehle(const QString& de, const QString& en) const;

    void setCurrentTab(int index);
    // Drops the derived caches, then emits `changed()`.
    void notifyListeners();
    void persistAndNotify();
    // Writes a pending store write at once (also one that failed before).
    void flushPendingSave();
    void jumpToVorstellungCue(const QString& cueId);

    // The save step every editing operation ends with; returns at once.
    void _save(bool skipUndo = false);
    // The store write.
    void _persistNow();
    void _load();
    void _loadGlobals();
    void _migrateSchema(int fromVersion);
    // The state line of the crash log.
    QString _zustandFuerProtokoll() const;

    // German labels of the twelve tabs of the main window, in order.
    static const QStringList& tabLabels();

    // ---- Undo and redo (app_state_undo.cpp) -------------------------------------

    void _pushUndo();
    void _pushUndoNow();
    void _flushPendingUndo();
    void _undoAusgangsstand();
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // Cuts `undoStack` to 40 entries and to the byte budget, keeping the two newest.
    void _undoGrenzen();

    // ---- Settings (app_state_settings.cpp) --------------------------------------

    static const OrdMap<QString>& defaultEditorKeys();
    static const OrdMap<QString>& defaultShowKeys();
    static const OrdMap<QString>& defaultUbKeys();
    static const QStringList& arbeitsRollen();

    void toggleTheme();
    // "" = follow the system.
    void setAppLocale(const QString& locale);
    void setTbMarkerScale(double v);
    void setTbNoteFontSize(double v);
    void setDefaultCueStatus(const QString& status);
    void setDefaultFades(std::optional<double> inS, std::optional<double> outS, std::optional<double> delayS);
    void setAutoWarning(std::optional<bool> enabled, std::optional<int64_t> leadSec);
    void setUpdateHinweis(bool v);
    void merkeUpdateHinweis(const QString& fassung);
    void setVorstellungSchlank(bool v);
    void setLeereZuegeAus(bool v);
    void setTextbookCueLayout(const QString& layout);
    bool textbookMarginMode() const;
    void setArbeitsRolle(const QString& rolle);
    QString editorKeyFor(const QString& action) const;
    std::optional<QString> editorActionForKey(const QString& key) const;
    void setEditorKey(const QString& action, const QString& key);
    void resetEditorKeys();
    QString uebertitelTasteFuer(const QString& action) const;
    void setUebertitelTaste(const QString& action, const QString& key);
    void resetUebertitelTasten();
    void startTour();
    void startDetailedTour();
    void tourSetGbEditor(bool offen);
    void tourSetUebertitelAnsicht(const QString& ansicht);

    // ---- Show state (app_state_stand.cpp) ----------------------------------------

    // Stamps the current production when its content changed since the last check.
    void standPruefen();

    // ---- Backups and move (app_state_backup.cpp) --------------------------------

    void _makeBackup();
    QList<BackupEintrag> listBackups() const;
    void setBackupFolder(const QString& ordner);
    void setAutoBackupMinutes(int64_t minuten);
    void _restartAutoBackupTimer();
    // Nothing on success, else the message to show.
    std::optional<QString> exportUmzugZip(const QString& targetPath);
    // Nothing on success, else the message to show. On success the state has been
    // started afresh from the imported data.
    std::optional<QString> importUmzugZip(const QString& sourcePath);

    // ---- Production list (app_state_productions.cpp) ----------------------------

    void newProduction(const std::optional<QString>& name = std::nullopt);
    void switchProduction(const QString& id);
    void renameProduction(const QString& id, const QString& name);
    void deleteProduction(const QString& id);
    std::optional<Production> leseProduktionAusDatei(const QString& text) const;
    std::optional<Production> leseProduktionAusMap(const Json& map) const;
    // Copies chosen parts of another production into the current one; a summary of
    // what was copied, "" when nothing could start.
    QString importFromProduction(const QString& sourceId, bool contacts, bool replace, const QStringList& gewerke,
                                 bool pages, bool groundPlans, const Production* source, bool roles, bool scenes,
                                 bool schedule);

    // ---- Show files and packages (app_state_show_files.cpp) ---------------------

    // The production's show-file text; nothing when no production has the id or the
    // text could not be made (the failure is logged).
    std::optional<QString> exportProductionJson(const QString& id) const;
    // The reduced show-file text; "" when no production has the id.
    QString exportProductionGefiltert(const QString& id, bool contacts, const QStringList& gewerke, bool pages,
                                      bool groundPlans, bool cast, bool schedule) const;
    PaketExport exportProductionZip(const QString& path, const Fortschritt& fortschritt, const QString& text);
    PaketGelesen leseShowPaket(const QString& path, const Fortschritt& fortschritt = {});
    std::optional<QString> importProductionZip(const QString& path, const Fortschritt& fortschritt = {});
    bool importProductionJson(const QString& text);
    QString _paketMedienDir() const;

    // ---- Seams filled by later subsystems ------------------------------------------

    // Live session: re-arms the 800 ms send of the current production to the session.
    void _scheduleSessionSync();
    // Shared production file: re-arms the 2 s merge-and-save.
    void _scheduleSharedAutoSave();
    // Shared production file: the periodic 4 s check for changes by others.
    void _startSharedPoll();
    // View-only mode (shared file out of reach): puts the locked snapshot back.
    bool _nurAnsehenZuruecknehmen();
    void _sperrStandMerken();
    bool sharedEditLocked() const;
    bool isCurrentShared() const;
    QString sharedSyncStatus() const;
    // Show control: receivers and MIDI remote input.
    void _applyScReceiver();
    void _syncMidiCtrl();
    // The look: sets the process-wide dark-mode flag of the views.
    void _appThemeSetzen(bool dunkel);
    // Shared production file: a save deferred while the performance tab showed is
    // armed now that it no longer shows.
    void _sharedSaveNachholen();
    // Production folders: writes the folders marked for writing now instead of after
    // their delay (quitting).
    void _ordnerSchreibenSofort();
    // Stops the timers of the later subsystems (live session, shared file, production
    // folders, show-control status poll and notification coalescing, MIDI remote).
    void _spaetereZeitgeberAnhalten();
    // Puts the fields of the later subsystems back to their start values before the
    // state is loaded afresh.
    void _spaetereFelderZuruecksetzen();

    // ---- Collaboration read by this object -----------------------------------------

    bool nurAnsehen() const;
    void _nurAnsehenMelden();
    bool sharedSyncFrozen() const;

    // The default show-control target of a department code.
    static ScTarget _defaultScTarget(const QString& gewerk);

    // ---- Box access --------------------------------------------------------------

    // The open box; null before `init` and after `dispose`.
    BoxImpl* box() const { return _box.get(); }
    // Puts one value when the box is ready. A failed write is recorded ("persist"),
    // reported once through `speicherFehler`, and repeated at the next store write.
    // Returns whether the write reached the file.
    bool _put(const QString& key, const QuelmValue& value);

    // ---- Fields ------------------------------------------------------------------

    // Store and folders
    std::shared_ptr<BoxImpl> _box;
    bool boxReady = false;
    QString supportDir;

    // Productions and selection
    QList<Production> productions;
    QList<Json> unreadableProductions;  // stored elements that could not be read, kept as read
    QString currentProd;
    std::optional<QString> currentSceneId;
    std::optional<QString> currentCueId;
    QString activeGewerk = QStringLiteral("licht");
    int currentTab = 0;
    std::optional<int64_t> vorstellungSprungSeite;

    // Derived caches, dropped by every notification
    std::optional<QHash<QString, CueOrt>> cueIndexCache;
    std::optional<QHash<QString, const TimelineEntry*>> anchorIndexCache;
    std::shared_ptr<const TimelineRows> timelineCache;
    QHash<QString, QList<QList<TextbookMarker>>> markerGroupCache;

    // Save and undo
    QTimer persistTimer;
    QList<UndoSnapshot> undoStack;
    QList<UndoSnapshot> redoStack;
    QTimer undoTimer;

    // Settings
    double tbMarkerScale = 1.0;
    double tbNoteFontSize = 12.0;
    QString defaultCueStatus = QStringLiteral("idee");
    double defaultFadeIn = 3.0;
    double defaultFadeOut = 3.0;
    double defaultFadeDelay = 0.0;
    bool scEnabled = false;
    bool scLive = true;
    bool scDefaultTriggerToCue = true;
    bool autoWarning = true;
    bool updateHinweis = true;
    QString updateHinweisFassung;
    int64_t autoWarningLeadSec = 5;
    bool followRemoteCue = false;
    QString backupFolder;
    int64_t autoBackupMinutes = 0;
    OrdMap<ScTarget> scTargets;
    bool scReceive = false;
    int64_t scReceivePort = 8001;
    bool midiCtrlEnabled = false;
    QString midiCtrlPort;
    OrdMap<QString> midiCtrlMap;
    OrdMap<QString> editorKeys = defaultEditorKeys();
    OrdMap<QString> showKeys = defaultShowKeys();
    OrdMap<QString> ubKeys = defaultUbKeys();
    QString tbCueLayout = QStringLiteral("aussen");
    bool vsSchlank = false;
    bool leereZuegeAus = false;
    QString arbeitsRolle;
    bool darkMode = true;
    QString appLocale;  // "" = the system's language
    bool sharedAutoSync = true;
    QTimer autoBackupTimer;

    // House and shared stock
    HouseProfile houseProfile;
    OrdMap<QList<Json>> templates;  // kind -> template objects
    QList<OrdMap<QString>> globalProps;
    QStringList standardLocations;

    // One-shot requests to the main shell: set before notifying, taken and cleared by
    // the shell in its next build.
    bool tourStarten = false;
    bool tourAusfuehrlichStarten = false;
    std::optional<QString> tourGbEditor;
    std::optional<QString> tourUebertitelAnsicht;
    bool nurAnsehenAbgelehnt = false;
    // A store write failed: the notice to show once. Set again only after a write
    // has succeeded in between.
    std::optional<QString> speicherFehler;

signals:
    void changed();

private:
    // Start-up steps after the support folder and the backup: box, loading, look.
    void _starten();
    // Every field back to the value of a new object (folder and store kept).
    void _aufVorgabenSetzen();
    // Stops the object's timers and those of the later subsystems.
    void _zeitgeberAnhalten();
    void _uebernahmeAlterDaten();
    void _speicherFehlerMelden(const QString& was, const QString& fehlerText);

    QString m_supportVorgabe;
    std::shared_ptr<FileSystem> m_dateisystem;
    std::unique_ptr<QuelmImpl> m_store;
    // Writes that failed, by key, to be repeated with the next store write.
    QList<std::pair<QString, QuelmValue>> m_nachzuholen;
    bool m_persistFehlgeschlagen = false;
    bool m_speicherFehlerGemeldet = false;
};

}  // namespace kulisso
