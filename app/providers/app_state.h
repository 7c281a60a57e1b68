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
// QTimers of that thread. The box is written by a writer thread of its own
// (SpeicherSchreiber): a save hands over copies of the changed productions and returns,
// the writer encodes and writes them and reports back with a queued call. Whatever must
// see the outcome (flushPendingSave, quitting, backup, move, restore) waits for the writer
// first; every failed write is recorded and repeated with the next save.
//
// How the operations are laid out: the members of AppState are implemented in feature
// files, those of AppState itself beside this one (app_state_undo.cpp,
// app_state_stand.cpp, app_state_productions.cpp; app_state_nahtstellen.cpp holds the
// members whose work a later subsystem brings, each doing nothing until then), those of
// a subsystem in its folder of providers/ (einstellungen/app_state_settings.cpp,
// sicherung/app_state_backup.cpp, pakete/app_state_show_files.cpp, ...). The extensions
// that other subsystems contribute under a name of their own (AppStatePapierkorb,
// AppStateTextbookOps, AppStateFixtureOps, AppStateScheduleOps, ...) are namespaces of
// free functions that take the AppState as their first argument, each declared in its
// own header app_state_<name>.h in its subsystem's folder; whatever state they need lives
// in fields of AppState. What AppState itself calls of them is declared beneath both, in
// app_state_erweiterungen.h.

#include "models/ausserhalb.h"
#include "providers/aenderung.h"
#include "providers/geteilt/app_state_geteilt.h"
#include "models/production.h"
#include "models/produktionen.h"
#include "utils/austausch/cue_import.h"
#include "utils/dateien/show_paket.h"
#include "quelm/quelm.h"
#include "services/geteilt/shared_medien.h"
#include "services/showcontrol/sc_log.h"
#include "services/showcontrol/sende_ergebnis.h"
#include "utils/showcontrol/konsolen_status.h"
#include "utils/showcontrol/sc_einstellungen.h"
#include "utils/showcontrol/sc_plan.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QMap>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

class QThreadPool;

namespace kulisso {

class AbgleichGast;
class AbgleichGastgeber;

class AppLocalizations;
class MidiIn;
struct MergeKonflikt;
struct MidiInEvent;
class ProduktionsOrdner;
struct PaketLeseErgebnis;
class ShowControlReceiver;
class SpeicherSchreiber;
class ShowDateiTexte;
class SzenenTexte;
struct ProduktionsStueck;
struct SchreibAuftrag;
struct UnlesbarStueck;

// While media are copied into a production folder: which production of the batch and
// how far.
struct OrdnerFortschritt {
    QString name;
    int position = 0;  // from 1
    int anzahl = 0;    // productions in the batch
    qint64 fertig = 0;
    qint64 gesamt = 0;
};

// One undo entry: the production it belongs to and its compact JSON text.
struct UndoSnapshot {
    QString id;
    // UTF-8; in pieces when the writer made it: the texts of the scenes are the ones it
    // keeps for the store, shared rather than copied (a large production's snapshot is
    // megabytes, and an edit changes one scene of it).
    StueckText json;
    qint64 groesse = 0;  // estimated bytes: twice the length of the text in UTF-16 units
    // What changed from the entry before to this one (everything when not known): the
    // description an undo or redo over this step notifies with.
    Aenderung aenderung = Aenderung::allesNeu();

    static UndoSnapshot von(const QString& id, std::string json);
    // The text joined (to be read).
    std::string text() const { return json.ganz(); }
};

// A cue with the scene that holds it; pointers into the current production, valid
// until the next notification or the next store hand-over, whichever comes first.
struct CueOrt {
    Cue* cue = nullptr;
    Scene* scene = nullptr;
};

// Where a cue stands in the current production: the index of its scene, and its index
// in that scene's cues.
struct CuePlatz {
    qsizetype szene = -1;
    qsizetype cue = -1;
    friend bool operator<(const CuePlatz& a, const CuePlatz& b) {
        return a.szene != b.szene ? a.szene < b.szene : a.cue < b.cue;
    }
};

// One row of the running order computed from the prompt book (`buildTimeline`): a
// scene, or a cue of a scene. Pointers into the current production, valid until the
// next notification.
struct TimelineRow {
    QString type;  // "scene" or "cue"
    Scene* scene = nullptr;
    Cue* cue = nullptr;      // cue rows only
    int64_t page = -1;       // the page of the row's mark (-1 without)
    double y = 0.0;
    bool placed = false;     // whether the row has a mark of its own
    std::optional<int64_t> timeMs;  // cue rows: earliest cue time marker
    double sortKey = 0.0;    // page x 10000 + y x 100
};

// The computed rows of the timeline, held by `AppState::timelineCache`.
struct TimelineRows {
    QList<TimelineRow> rows;
};

// The shared-file link of a production: the role under which this computer is listed
// ("licht", "audio+", "readonly", ...) and the shared file's path.
struct SharedLink {
    QString role;
    QString path;
};

// The fields a cue edit sets; a field left empty is not touched.
struct CueAenderung {
    std::optional<QString> cueNum, title, status, notes, gbId;
    std::optional<double> fadeIn, fadeOut, fadeDelay;
    std::optional<bool> fadeLinked;
    std::optional<int64_t> lengthMs;
    std::optional<QString> extTrigger, extTarget, position, schild;
    std::optional<OrdMap<QString>> props;  // an empty value removes its key
    // What a typed field showed when the typing began, for the texts above: a value
    // that changed under the typing (another computer's, through a merge) is a conflict
    // when the typed text differs from it; a text typed back to where it began leaves it.
    struct Beginn {
        std::optional<QString> cueNum, title, notes, position, schild, extTrigger;
    };
    Beginn beginn;
};

// The notice after a cue was made outside this computer's department.
struct FremdesGewerkHinweis {
    QString cueId;
    QString sceneId;
    QString text;
};

// One file of the backups folder.
struct BackupEintrag {
    QString path;
    QDateTime time;  // modification time
};

// Outcome of writing a move file.
struct UmzugExport {
    std::optional<QString> fehler;  // nothing on success, else the message to show
    QStringList fehlend;            // media the productions name that are not on this computer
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

// What the start found wrong with the box, for the shell to tell once: what a damaged
// box kept and lost and where its copy lies, or a box without productions beside
// backups that hold some, with the newest such backup to offer.
struct BoxBefund {
    std::optional<QuelmRecovery> schaden;  // what the store left out of a damaged file
    int behalten = 0;                      // entries the box holds
    QString kopie;                         // the file as found, set aside
    std::optional<QString> sicherung;      // the backup file to offer
    QDateTime sicherungZeit;
    bool unlesbar = false;                 // the box's production list could not be read
    // The production the start made up for the empty box, as made: the offered backup
    // replaces it while it is unchanged.
    QString platzhalterId;
    std::string platzhalterJson;
};

// A stored production that could not be read, as the start found it: its id and name as
// far as its bytes tell, and the newest backup that holds it readable, if any.
struct UnlesbareShow {
    QString id;
    QString name;
    std::optional<QString> sicherung;
    QDateTime sicherungZeit;
};

// A console that reports from another address than the one show control sends to:
// that address, and the host to take over.
struct ScAdressHinweis {
    QString absender;
    QString vorschlag;
};

// The show clock the performance screen publishes: the position when it was last set,
// that moment (ms since the epoch) and whether it runs. Not stored.
struct VorstellungUhr {
    qint64 ms = 0;
    qint64 gesetztAmMs = 0;
    bool laeuft = false;
};

class SharedAbgleich;

class AppState : public QObject {
    Q_OBJECT

public:
    static constexpr int kSchemaVersion = 4;
    static constexpr int kPersistMs = 300;
    // However steadily edits come, the box is written at most this long after the first
    // change not yet handed to the writer.
    static constexpr int kPersistHoechstMs = 2000;
    static constexpr int kUndoMs = 400;
    static constexpr int kUndoMaxEintraege = 40;
    // Quiet time after a notice that left the tag-made entries out of step before a
    // pass over a copy looks whether they are in step (see `_etikettSchrittPruefen`).
    static constexpr int kEtikettPruefenMs = 600;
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
    // For a start with a window: the pass that brings the plans following tag effects
    // in line with every cue, and the worker that reads the productions other than the
    // current one, wait for `nachDemErstenBild` instead of running in `init` (set
    // before `init`). Without it, `init` runs the pass as ever and starts the worker.
    void setErstesBildAbwarten(bool an) { m_erstesBildAbwarten = an; }
    // The window has shown its first frame: what the start left for after it runs now.
    void nachDemErstenBild();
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
    // A copy of the production for another thread to read: later changes here, also
    // those made in place, do not reach it. Shared with the store writer while the
    // production stays as it is.
    std::shared_ptr<const Production> produktionsAbzug(const Production& p);
    // The text table in the chosen or the system language (English without a table).
    const AppLocalizations& tr() const;
    // The German or the English text, by `tr()`.
    QString waehle(const QString& de, const QString& en) const;

    void setCurrentTab(int index);
    // Emits `changed()` with the description the operation gave through `aendern`
    // ("everything" when it gave none), after bringing the derived data up to it.
    void notifyListeners();
    // The same after a change of only what is selected or shown (the open scene and
    // cue, the active department): the productions' data is as before. Describes the
    // notice as `Aenderung::Auswahl` unless the operation said more.
    void notifyAuswahl();
    // Records what the operation under way changes, for the next notification. An
    // operation calls it where it changes data, before it notifies.
    void aendern(Aenderung::Art art, const QString& id = {});
    void aendern(const Aenderung& a);
    // The description of the notice being delivered, or of the last one.
    const Aenderung& letzteAenderung() const { return m_letzteAenderung; }
    // What the operation under way has said it changes so far.
    const Aenderung& aenderungUnterwegs() const { return m_aenderung; }
    // Whether the tag-made entries of the current production's lists are in line with
    // every cue, so that after an edit of some cues' fields a pass over those cues is
    // enough. A pass tells it what it did (`voll`: every cue; else the cues `cueIds`,
    // and whether the production's lists were changed by it alone); the next notice
    // keeps the lists in line only when it names no other change they follow.
    bool etikettImSchritt() const { return m_etikettImSchritt; }
    void etikettFolgenGemacht(bool voll, const QSet<QString>& cueIds, bool produktionNurVonIhm);
    // Whether the quiet-time check of those entries waits for its timer or its worker;
    // whether its worker has a snapshot.
    bool etikettPruefungOffen() const;
    bool etikettPruefungUnterwegs() const { return m_etikettUnterwegs; }
    // The check's one worker thread (tests hold it to edit while a check is under way).
    QThreadPool& etikettArbeiter() { return *m_etikettArbeiter; }
    // How often the cue index and the link groups of prompt-book marks were built (for
    // tests that check an unrelated change leaves them alone).
    int cueIndexAufbauten() const { return m_cueIndexAufbauten; }
    int markenGruppenAufbauten() const { return m_markenGruppenAufbauten; }
    // Counts the notifications and saves that may have changed the productions' data
    // (every one but `notifyAuswahl`). A view that derives something from the whole
    // production works it out again only when this moved.
    quint64 datenStand() const { return m_datenStand; }
    // Which scenes' cues changed, for views that derive something per scene. The cue
    // operations give every scene whose cues they change a new count and tell their
    // save and notification apart as accounted for; any other save or notification
    // (a change made some other way) sets `ungenauerStand` to the data count it gave.
    // So while `ungenauerStand()` is not above the data count a view last saw, a scene
    // whose count is the same still has the same cues in the same order with the same
    // numbers and departments (the count may also move on other changes of its cues).
    quint64 szenenCueStand(const QString& sceneId) const { return m_szenenCueStand.value(sceneId); }
    quint64 ungenauerStand() const { return m_ungenauerStand; }
    void persistAndNotify();
    // Writes a pending store write at once (also one that failed before) and returns once
    // the writer has written it and its outcome is taken in.
    void flushPendingSave();
    // Hands the pending store write to the writer at once, without waiting for it, and
    // calls `antwort` on this thread once its outcome is taken in: whether it reached the
    // file. For success messages, which must not be given for a write that failed.
    void nachDemSpeichern(std::function<void(bool gespeichert)> antwort);
    // Waits until the writer has done every write handed to it, then takes in the
    // outcomes (a failure is recorded and told as with every write).
    void _schreiberAbwarten();
    void jumpToVorstellungCue(const QString& cueId);

    // The save step every editing operation ends with; returns at once.
    void _save(bool skipUndo = false);
    // The end of a cue operation that changed cues of the named scenes only: new
    // counts for them, then the save step and the notification, both accounted for.
    void _cuesGeaendertSichern(std::initializer_list<QString> szenen);
    // The store write: hands the productions that changed since the last one (and the
    // writes that failed before) to the writer and returns.
    void _persistNow();
    void _load();
    // Reads the stored current production alone and the others on a worker (see
    // `Produktionen`); false when the list is to be read whole, as before.
    bool _aktuelleZuerstLaden(const QuelmValue& gespeichert);
    // Starts the worker that reads the other productions, once.
    void _restLesenStarten();
    void _loadGlobals();
    void _migrateSchema(int fromVersion);
    // The state line of the crash log.
    QString _zustandFuerProtokoll() const;

    // German labels of the twelve tabs of the main window, in order.
    static const QStringList& tabLabels();

    // ---- Undo and redo (app_state_undo.cpp) -------------------------------------

    void _pushUndo();
    // Takes the undo snapshot at once, on this thread (after any still with the writer).
    void _pushUndoNow();
    // The undo timer's step: the writer encodes the snapshot, the report adds it.
    void _pushUndoImHintergrund();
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

    // Nothing when the backup was made, else why not (also in the crash log, "backup").
    std::optional<QString> _makeBackup();
    // Copies the box file into "backups"; keeps only the newest five when `aussortieren`.
    // `kopieGemacht` (when given) tells whether the copy into "backups" was made.
    std::optional<QString> _backupAnlegen(bool aussortieren, bool* kopieGemacht = nullptr);
    // The same as `_makeBackup` off the GUI thread (the timer's and the button's);
    // `fertig` is told on the GUI thread: nothing, or why not.
    void _backupImHintergrund(std::function<void(std::optional<QString>)> fertig = {});
    // Keeps the newest backups; the newest one that holds productions stays even when
    // it is older, as long as none of the newer ones holds any. `neuesteHatProduktionen`:
    // whether the box the newest backup was copied from held productions.
    void _backupsAussortieren(bool neuesteHatProduktionen);
    // The newest backup whose production list holds at least one production.
    std::optional<QString> _neuesteSicherungMitProduktionen();
    // Looks at the box just opened (and again once loaded): a damaged one, or one without
    // a readable production list while a backup holds productions, is told through
    // `boxBefund` (the latter also kept aside).
    void _boxPruefen(bool nachDemLaden);
    // Productions of the stored list that could not be read were found (at the start or
    // once the others were read after it): the backups are searched on a worker for the
    // newest one that holds each readable, which is then never sorted out, and
    // `unlesbarHinweis` names them for the shell. Until the search is done no backup goes.
    void _unlesbareGefunden();
    // Before anything reads the data folder: every operation of several renames that an
    // earlier run left unfinished (a move import, a restored backup, a folder move) is
    // finished or taken back, told through `unterbrochenHinweis`, and what steps cut
    // short left beside (unpacked files, temporary folders, the copy of a backup being
    // read) is removed. The folder stays locked from here until the store holds it.
    void _unterbrocheneAbschliessen();
    QList<BackupEintrag> listBackups() const;
    // The backups of the support folder `supportOrdner`, newest first; reads only the
    // folder, so any thread may call it.
    static QList<BackupEintrag> listBackupsIn(const QString& supportOrdner);
    void setBackupFolder(const QString& ordner);
    void setAutoBackupMinutes(int64_t minuten);
    void _restartAutoBackupTimer();
    // Records how the last backup went for the card (`backupFehler`); an automatic one
    // that failed is told once through `backupHinweis` as well.
    void _sicherungVermerken(const std::optional<QString>& fehler, bool automatisch);
    // Nothing on success, else the message to show. `fehlend` (when given) receives the
    // media the productions name that could not be carried.
    std::optional<QString> exportUmzugZip(const QString& targetPath, QStringList* fehlend = nullptr);
    // The same, packing on a worker after the pending saves reached the box file.
    QFuture<UmzugExport> exportUmzugZipStarten(const QString& targetPath);
    // Nothing on success, else the message to show. On success the state has been
    // started afresh from the imported data. `grenzen` bound what the file may unpack.
    std::optional<QString> importUmzugZip(const QString& sourcePath, const PaketGrenzen& grenzen = {});
    // The same with the file work on workers; `fertig` is told on the GUI thread. The
    // state has no box between the check and `fertig`.
    void importUmzugZipStarten(const QString& sourcePath, std::function<void(std::optional<QString>)> fertig,
                               const PaketGrenzen& grenzen = {});
    // Backs up and closes the box before a move is unpacked; nothing (and the state
    // left running) when the backup of the present data could not be made.
    std::optional<QString> _umzugAnhalten();
    std::optional<QString> _umzugNeuStarten(std::optional<QString> ergebnis);
    // The machine id a move puts into the new data in place of the other computer's:
    // this computer's own, or a new one when it has none yet.
    QString _umzugKennung() const;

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
    // A show file's text. It comes from outside: its media paths are reduced to file
    // names and looked up in `medienOrte` (the media folder beside the file the user
    // chose), then in the package media folder, nowhere else.
    bool importProductionJson(const QString& text, const QStringList& medienOrte = {});
    // The two halves of `importProductionJson`, so that a large show file is read off
    // the GUI thread. The reading parses and looks up the media in `medienOrte` (the
    // package media folder among them); it touches only the disk and is safe on any
    // thread; nothing when the text holds no production (the failure is logged). The
    // taking-in runs on the GUI thread; false when there is nothing to take in.
    static std::optional<Production> _showDateiLesen(const QString& text, const QStringList& medienOrte);
    static std::optional<Production> _showDateiLesen(const Json& roh, const QStringList& medienOrte);
    bool _produktionAufnehmen(std::optional<Production> p);
    QString _paketMedienDir() const;
    // The two halves of `importProductionZip`, so that the unpacking can run off the
    // GUI thread. The reading touches only the disk and is safe on any thread; it checks
    // the production before a single media file is written (`unlesbar` then true). The
    // taking-in runs on the GUI thread: it logs, imports, or removes what the reading
    // wrote when the import fails; nothing on success, else the message. The production
    // is the package's JSON as `_showDateiLesen` read it, on the reading's thread.
    static PaketLeseErgebnis _paketLesen(const QString& path, const QString& medienDir, const QString& textbookDir,
                                         const Fortschritt& fortschritt, bool* unlesbar);
    std::optional<QString> _paketUebernehmen(const PaketLeseErgebnis& gelesen, bool unlesbar,
                                             std::optional<Production> produktion);

    // ---- Rehearsal notes (app_state_rehearsal.cpp) -------------------------------

    // Operations on the notes of the current production. Those that change a single
    // field report the note's id through `onRehearsalNoteChanged` before they save.
    void addRehearsalNote(const RehearsalNote& note);
    // Replaces the note with the same id in its place, or appends it; does not report
    // (it is how a change from the live session comes in).
    void editRehearsalNote(const RehearsalNote& note);
    void deleteRehearsalNote(const QString& id);
    void updateRehearsalNote(const QString& id, int64_t elapsedMs, const QString& text, const QString& timestamp);
    void setRehearsalNotePhoto(const QString& id, const std::optional<QString>& photoPath);
    void setRehearsalNoteAssignee(const QString& id, const std::optional<QString>& assignee);
    void toggleRehearsalNoteRole(const QString& id, const QString& roleId);
    void rehearsalNoteZuweisungLoeschen(const QString& id);
    void setRehearsalNoteCue(const QString& id, const std::optional<QString>& sceneId,
                             const std::optional<QString>& cueId);
    void toggleRehearsalNoteDone(const QString& id);
    // The "done at" text of a note ticked at `zeit` (local time): "05.03. 14:07".
    static QString _erledigtAmText(const QDateTime& zeit);

    // ---- House, templates and shared stock (app_state_house.cpp) ------------------

    // The house, template, stock and location operations write their own box key at
    // once and notify; they bypass the save step, so they are neither undoable nor
    // sent to a live session. The production operations among them end in the save
    // step like every edit.
    void saveHouse(bool notify = true);
    void saveGlobalProp(const Cue& cue);
    void saveGlobalPropItem(const PropItem& item);
    void insertGlobalProp(const OrdMap<QString>& entry);
    void deleteGlobalProp(int index);
    QStringList templateNames(const QString& kind) const;
    int templateItemCount(const QString& kind, const QString& name) const;
    void saveTemplate(const QString& kind, const QString& name);
    void insertTemplate(const QString& kind, const QString& name);
    void deleteTemplate(const QString& kind, const QString& name);
    // Builds a checklist from the template's items, adds it to the current production
    // and returns it (dropped without a production).
    Checklist createChecklistFromTemplate(const QString& kind, const QString& name);
    void addStandardLocation(const QString& text);
    void removeStandardLocation(const QString& text);
    // Adds a role for every ensemble member not yet cast; returns how many.
    int adoptHouseEnsemble();
    void addLayer(const QString& gbId, const QString& name);
    void toggleLayer(const QString& gbId, const QString& layerId);
    void deleteLayer(const QString& gbId, const QString& layerId);
    void addFixture();
    void deleteFixture(const QString& id);
    void _persistTemplates(const QString& kind);
    QList<Json> _currentItems(const QString& kind) const;
    static Json _vorlagenZuege(const Production& p);
    static void _vorlagenZuegeEinfuegen(Production& p, const Json& liste);

    // ---- Example production (app_state_beispiel.cpp) ------------------------------

    // Builds the example production in the interface language, puts it in place of any
    // earlier example (which goes to the trash), makes it current and seeds the house
    // templates, the props stock and the standard locations. Never fails towards the
    // caller; a media file that cannot be made is left out.
    void loadExampleProduction();

    // ---- Scenes and cues (app_state_cues.cpp, app_state_szenen.cpp) -----------------
    //
    // The cue operations that may change another department's cues ask the write
    // check first; a refusal changes nothing and leaves the notice in `deniedGewerk`.

    void updateCue(const QString& sceneId, const QString& cueId, const CueAenderung& a);
    QString addCue(const QString& sceneId, const std::optional<QString>& gewerk = std::nullopt,
                   const std::optional<QString>& title = std::nullopt,
                   const std::optional<QString>& cueNum = std::nullopt);
    bool canEditGewerk() const;
    // A number already used by the department is replaced by the next free one.
    QString copyCueToScene(const QString& sourceSceneId, const QString& cueId, const QString& targetSceneId,
                           const QString& num);
    void deleteCue(const QString& sceneId, const QString& cueId);
    std::optional<CueOrt> findCue(const QString& cueId);
    // The place of the cue `cueId` in the current production, read only (nothing is
    // copied for writing); none when no cue has the id.
    std::optional<CuePlatz> cuePlatz(const QString& cueId);
    // The cue `cueId` of the current production to read, with its scene in `szene` when
    // asked; null when no cue has the id. Valid until the next change.
    const Cue* cueZumLesen(const QString& cueId, const Scene** szene = nullptr);
    // Whether no two cues of the current production share an id.
    bool cueIdsEindeutig();
    // While held (the performance screen on show), the cue index is built again on the
    // event loop as soon as a change of the cue lists drops it, so that a GO finds
    // its cue without building the index of the whole production first. Calls pair up.
    void cueIndexBereithalten(bool an);
    // The scene's cues of the active department in number order.
    QList<Cue*> gewerkCues(Scene& scene) const;
    void openCue(const QString& cueId);
    void toggleCue(const QString& cueId);
    QString addScene(const std::optional<QString>& title = std::nullopt);
    void updateScene(const QString& sceneId, const std::optional<QString>& title,
                     const std::optional<QString>& notes = std::nullopt);
    void deleteScene(const QString& sceneId);
    void selectScene(const QString& sceneId);
    void openSceneFirstCue(const QString& sceneId);
    int setStatusForScene(const QString& sceneId, const QString& status);
    Scene* currentScene();
    void addCustomSection(const QString& label);
    void deleteCustomSection(const QString& sectionId);
    void toggleSection(const QString& sectionId);
    QList<Section> activeSections() const;
    void setActiveGewerk(const QString& gewerk);

    // The write check: whether the current production may be written by this computer.
    bool _darfSchreiben() const;
    // The shared-file link of a production (box key "sharedLinks"); none without one.
    std::optional<SharedLink> sharedLinkFor(const QString& productionId) const;
    // The department's label in the refusal and foreign-department notices.
    static QString gewerkHinweisLabel(const QString& gewerk);
    // The refusal notice the main shell shows for `deniedGewerk`.
    QString verweigertText(const QString& label) const;
    bool _denyGewerk(const QString& gewerk);
    // The current production when this computer may change its department lists; null
    // without one, and null after a refusal, which leaves the notice of the active
    // department in `deniedGewerk` with `deniedListe` set.
    Production* _listeZumAendern();
    // The refusal notice for a department list instead of cues.
    QString verweigertListeText(const QString& label) const;
    Cue _freshCue(const Production& production, const Scene& scene,
                  const std::optional<QString>& gewerk = std::nullopt) const;
    void _pruefeFremdesGewerk(const QString& gewerk, const QString& sceneId, const QString& cueId);
    void _verweiseAufCuesLoesen(const QSet<QString>& ids);
    void _totVerknuepfungenLoesen();
    const QHash<QString, CuePlatz>& _cueIndex();
    // The current production; throws when there is none.
    Production& _produktionNoetig();

    // ---- Tags, cue filters and tag effects (app_state_tags.cpp) ------------------

    QList<TagDef> visibleTags(const QString& sectionId) const;
    void updateTagColor(const QString& sectionId, const QString& label, int64_t color);
    void toggleTag(const QString& sceneId, const QString& cueId, const QString& sectionId, const QString& label);
    void addCustomTag(const QString& sectionId, const QString& label);
    void removeTag(const QString& sectionId, const QString& label);
    void etikettWirkungSetzen(const QString& sectionId, const QString& label,
                              const std::optional<QStringList>& wirkungen);
    void addCueFilter(const QString& sceneId, const QString& cueId, const QString& brand, const QString& code);
    void removeCueFilter(const QString& sceneId, const QString& cueId, int index);

    // ---- Numbers, bulk creation, import and a cue's roles (app_state_cue_anlage.cpp) --
    //         (numbering settings: AppStateNummern)

    bool isCueNumTaken(const QString& gewerk, const QString& num, const QString& ignoreCueId = {}) const;
    int nextCueNumForGewerk(const QString& gewerk) const;
    // Numbers the department already uses are skipped, keeping the step.
    void addCuesBulk(int count, const QString& sceneId, std::optional<double> first = std::nullopt);
    int importCues(const QList<ImportedCue>& cues, const QString& gewerk, const QString& sceneTitle,
                   const std::optional<QString>& sceneId);
    std::optional<QString> cueRolleNeu(const QString& sceneId, const QString& cueId, const QString& name);
    void cueRolleUmschalten(const QString& sceneId, const QString& cueId, const QString& roleId);
    void cueRollenZuruecksetzen(const QString& sceneId, const QString& cueId);

    // ---- Links, marks, time markers and the timeline (app_state_verknuepfung.cpp) -

    void linkCues(const QString& a, const QString& b);
    void detachCueLinks(const QString& cueId);
    void linkMarkerToCue(const QString& markId, const QString& target);
    void unlinkMarker(const QString& markId);
    TextbookMarker* markerForCue(const QString& cueId, std::optional<int64_t> page = std::nullopt);
    QList<TimeMarker*> markersAttachedToCue(const QString& cueId);
    bool schildMitAnker(const QString& cueId);
    QString effectiveGbId(const Scene& scene, const QString& cueId) const;
    bool isCueAnchored(const QString& cueId);
    const TimelineEntry* anchoredEntryForCue(const QString& cueId);
    const QHash<QString, const TimelineEntry*>& _anchorIndex();
    bool isCueInTextbook(const QString& cueId) const;
    bool isCueInAudioMark(const QString& cueId);
    bool nurAufDerMusik(const QString& cueId);
    bool addTimeMarker(TimeMarker m);
    void zeitMarkenSetzen(const QList<std::pair<QString, int64_t>>& times, bool mitVorzeilen = true);
    void zeitMarkeSetzen(const QString& markerId, int64_t ms);
    void removeTimeMarker(const QString& markerId);
    void linkTimeMarkerToCue(const QString& markerId, const QString& cueId);
    void unlinkTimeMarker(const QString& markerId);
    // The rows are computed once per notification; copy them to keep them longer.
    QList<TimelineRow> buildTimeline();
    void addFocusPoint(const QString& sceneId, const QString& cueId, int64_t colorIndex, double x, double y);
    void moveFocusPoint(const QString& sceneId, const QString& cueId, const QString& pointId, double x, double y);
    void deleteFocusPoint(const QString& sceneId, const QString& cueId, const QString& pointId);
    void clearFocusPoints(const QString& sceneId, const QString& cueId);

    // ---- Seams filled by later subsystems ------------------------------------------

    // Live session: re-arms the 800 ms send of the current production to the session.
    void _scheduleSessionSync();
    // Shared production file: copies the current production's script PDF into the
    // media folder beside its linked shared file.
    void pushRegiebuch();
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
    // Show control: brings the receivers, the QLab poll and the Ableton Live
    // subscriptions in line with the receive settings (app_state_sc_empfang.cpp), and
    // the MIDI remote's listening with its settings (app_state_fernbedienung.cpp).
    void _applyScReceiver();
    void _syncMidiCtrl();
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

    // ---- Shared production file (app_state_shared.cpp) -----------------------------
    //
    // A production linked to a show file in a server folder: its link and role, this
    // computer's identity, the baseline last agreed with the file, the view-only mode
    // while the file is out of reach, and the cycles that keep copy and file in step
    // (the file work itself runs on workers; everything here on the UI thread).
    // User-triggered operations report through `fertig` on the UI thread: nothing on
    // success, else the message in the current language.

    void linkShared(const QString& productionId, const QString& path, const QString& role);
    void unlinkShared(const QString& productionId);
    void setSharedRole(const QString& productionId, const QString& role);
    void resetSharedBaseline(const QString& productionId);
    void setSharedAutoSync(bool an);
    void openSharedFile(const QString& path, const QString& role, std::function<void(std::optional<QString>)> fertig);
    void saveCurrentToShared(std::function<void(std::optional<QString>)> fertig);
    void pullCurrentFromShared(std::function<void(std::optional<QString>)> fertig);
    // Replaces the current production by one read from a production map.
    void _applyMergedToCurrent(const Json& map);
    bool bearbeitenGesperrt() const { return sharedEditLocked(); }
    // The file of the current production has disappeared (editing is locked).
    bool sharedFileMissing() const;
    // The last error of an automatic save or poll.
    std::optional<QString> sharedSyncError() const;
    std::optional<QDateTime> sharedLastSync() const;
    // The stored machine id; made (a version 4 UUID) and stored on first use.
    QString _machineId();
    // The machine id the box holds, or nothing when none was made yet.
    std::optional<QString> _gespeicherteMachineId() const;
    Json _roleClaim();
    void _checkRoleConflict(const Json& map, const QString& role);
    void _setBaseline(const QString& productionId, const Json& map);
    std::optional<Json> _storedBaseline(const QString& productionId);
    // "sharedSeen_" + id: this computer has read or written the file.
    bool _sharedGesehen(const QString& productionId) const;
    void _sharedGesehenMerken(const QString& productionId);
    std::optional<QString> _regiebuchStempel(const QString& productionId) const;
    void _setRegiebuchStempel(const QString& productionId, const QString& stempel);

    // ---- Merge conflicts told to the user (geteilt/app_state_konflikte.cpp) ---------
    //
    // Whatever merges two copies (the shared file, the live session, a field committed
    // over a value that arrived while it was typed in) keeps the value that gave way in
    // a conflict note of the production; the texts of the notes the last one brought
    // are here, with a count that moves with each, so the shell tells each once.
    const QStringList& konfliktHinweise() const { return m_konfliktHinweise; }
    int konfliktHinweisNummer() const { return m_konfliktHinweisNummer; }
    void _konflikteMelden(const QStringList& texte);
    // A text typed into a field (`feld` of the record `id` in `liste`, held by `eltern`)
    // that read `beginn` when the typing began and reads `jetzt` in the state now. The
    // rows of the merge decide, as for two copies: the typed text wins over a value
    // that arrived under the typing (kept in a conflict note and told); typed back to
    // where it began, the arrived value stands and nothing is to be applied (false).
    bool _eingabeAbgleichen(const QString& liste, const QString& eltern, const QString& id, const QString& feld,
                            const QString& beginn, const QString& jetzt, const QString& eingabe);
    // Every typed field's commit meets the value a merge brought under its typing here,
    // whatever operation it commits through: the save step compares. A merge applied
    // to the current production while a field is being typed in keeps, place by place,
    // what it changed (`_eingabeVorDemMerge` before, `_eingabeNachDemMerge` after, with
    // the name of the side whose copy it brought). The save step of the field's commit
    // then reads those places: typed differently → the typed value holds and the other
    // is kept in a conflict note and told; typed back to where the typing stood (nothing
    // typed) → the arrived value is put back once the edit is through. What any other
    // operation saves meanwhile is taken as the state's value.
    std::optional<Json> _eingabeVorDemMerge() const;
    void _eingabeNachDemMerge(const std::optional<Json>& vorher, const QString& von = {});
    void _eingabenAbgleichen();
    // Media places, media names and the server form.
    static QList<MedienStelle> _dateiStellen(const Production& p);
    static bool _setzeDateiStelle(Production& p, const QString& schluessel, const QString& pfad);
    static QString medienName(const QString& pfad);
    static Json& _fuerServer(Json& map);
    static QHash<QString, QString> _medienPfadeVon(const Production& p);
    void _stelleMedienPfadeHer(const QHash<QString, QString>& pfade);
    // "kulisso/shared_media" in the support folder.
    QString _sharedMediaDir() const;
    // The one object that runs the cycles of the current production's link.
    SharedAbgleich& _abgleich() const { return *m_abgleich; }
    // Brings the cycles in line with the current production's link.
    void _abgleichAbstimmen(bool erzwingen = false);

    // The role claim of another computer under the same role, seen in the file.
    std::optional<GeteiltRollenKonflikt> sharedRoleConflict;
    // The role the user chose last for a shared file (the card's choice for a new link,
    // its role chip, the open-and-link dialog): what the next choice of a role offers
    // first. Kept for the run, not stored.
    std::optional<QString> sharedRolleGewaehlt;
    // The view-only snapshot: production id and its JSON text.
    std::optional<std::pair<QString, std::string>> _sperrStand;
    // ---- Live session (app_state_sitzung.cpp, app_state_sitzung_medien.cpp) ---------
    //
    // The session service is wired in once at start (sitzungVerdrahten): it calls the
    // operations below, and these two hooks call it. A production travels in server
    // form (media paths reduced to bare names, the shared mark) with the reconciliation
    // block; this computer keeps its own media paths.

    std::function<void(const Json&)> sessionSenden;
    std::function<void(const QString&)> sessionMedienAnfordern;
    bool sessionIstGastgeber = false;
    // A received production is being applied: its save step arms no push.
    bool sessionEmpfaengt = false;
    // This run's sender id for reconciliation.
    QString sessionKennung;
    struct GleicheShowFrage {
        QString lokalId;
        QString lokalName;
        Json host;  // the host's production, a private copy
    };
    std::optional<GleicheShowFrage> gleicheShowFrage;
    // Name of a show just taken over from the host; the shell reads it once.
    std::optional<QString> sessionUebernommenName;
    // What this computer brought into the session on joining that the session had not
    // seen (the labels of its cues, empty when only other parts); the shell reads it once.
    std::optional<QStringList> sessionEingebracht;
    // Joining without a state shared before, the host's version replaced what differed
    // here: the previous version went to the trash (the labels of its cues that
    // differed); the shell reads it once.
    std::optional<QStringList> sessionAufbewahrt;
    std::optional<QString> remoteActiveCueId;
    std::optional<QString> remoteMarkerId;

    bool sessionSyncAktiv() const;
    void _sendeSession();
    // `von`: the participant name of the one who sent it (the guest's at the host, the
    // host's at a guest), by which the conflict notes name that side.
    void applySessionProduction(const Json& prod, const QString& von = {});
    bool _gleicheShowFragen(const Json& kopie);
    const Production* _gleichnamigeShow(const Json& kopie) const;
    static QString showNameKern(const QString& name);
    void sessionGleicheShowAntwort(bool verbinden);
    static bool _gemeinsameCues(const Json& host, const Json& mine);
    void _uebernimmVomHost(Json map);
    void sessionGastIstDa();
    void remoteCueGemeldet(const QString& cueId);
    void applyRemoteActiveCue(const QString& cueId);
    void remoteStelleGemeldet(const QString& markerId);
    void setFollowRemoteCue(bool an);
    void resetSessionBaseline();
    // The quit: sends at once what the push timer still holds (or the host has not yet
    // confirmed), and whether own edits still wait for the host's confirmation.
    void sessionJetztSenden();
    bool sessionNochOffen();
    // Keeps the last state the current production shared with the session in the box:
    // a later join tells by it what this computer changed meanwhile.
    void sessionStandMerken();
    const std::optional<QString>& sessionGastgeberSitzung() const { return m_sessionGastgeberSitzung; }
    void setSessionGastgeberSitzung(const std::optional<QString>& kennung);
    void _sitzungEinrichten();
    AbgleichGast& _sitzungGast();
    AbgleichGastgeber& _sitzungGastgeber();
    // Media by bare name: delivers the local file's bytes (nothing for a name that is
    // not a bare safe name), stores a received file, asks for what is missing.
    void sessionMediaLiefern(const QString& name, std::function<void(std::optional<QByteArray>)> liefern);
    void sessionMediaEmpfangen(const QString& name, const QByteArray& bytes);
    void _sessionMedienNachfordern();
    // "kulisso/shared_media/<production id>": received media of a production.
    QString _sitzungMedienOrdner(const QString& produktionsId) const;

    // Seams to the shared production file's helpers (server form, media paths, applying
    // a merged production); app_state_sitzung_nahtstellen.cpp.
    Json _sitzungFuerServer(const Production& p) const;
    QHash<QString, QString> _sitzungMedienPfadeVon(const Production& p) const;
    void _sitzungMedienPfadeHer(Production& p, const QHash<QString, QString>& pfade) const;
    void _sitzungMergedAnwenden(const Json& merged);

    // ---- Collaboration read by this object -----------------------------------------

    bool nurAnsehen() const;
    void _nurAnsehenMelden();
    bool sharedSyncFrozen() const;

    // The default show-control target of a department code.
    static ScTarget _defaultScTarget(const QString& gewerk);

    // ---- Show control (app_state_showcontrol.cpp) ----------------------------------
    //
    // Sending never blocks and never throws: each operation returns at once and
    // reports later, on this thread's event loop, exactly once, with nothing or with
    // the error text. Every GO, stop and OSC test is written to the show-control log
    // when it has completed; refusals are logged and report nothing.

    // The GO of a fired cue to the target of its routing key, by the target's protocol.
    void fireCueExternal(const Cue& cue, SendeFertig fertig = {});
    // The stop of what a cue started (nothing with the master switch off or the target
    // off; Eos only while it reports a fade, grandMA never).
    void stopCueExternal(const Cue& cue, SendeFertig fertig = {});
    // The emergency stop: every switched-on target in map order, one after another,
    // whatever the switches say. `fertig` runs once all are handled, with the targets
    // whose stop failed (none when every stop left; a stop refused by rule is no
    // failure).
    void stopAllExternal(ScStoppAlleFertig fertig = {});

    // The trigger to send for a cue, or nothing.
    std::optional<QString> effectiveScTrigger(const Cue& cue) const;
    // The target under the cue's routing key (`extTarget`, else its department).
    ScTarget scTargetForCue(const Cue& cue);
    // The target under a routing key; a key without one gets its default target, kept
    // in memory (stored with the next `setScTarget`).
    ScTarget scTargetFor(const QString& key);
    // The endpoint text of a log line for a department and a target.
    QString _scGegenstelle(const QString& gewerk, const ScTarget& ziel) const;
    // Sends a planned message, logs it once it completed, then reports.
    void _scGesendet(const ScSendung& sendung, SendeFertig fertig);
    // Whether a stop may go to the target; a refusal is logged under `gegenstelle`.
    bool _stoppErlaubt(const QString& gegenstelle, const ScTarget& ziel);
    // The switches as the planning reads them.
    ScSchalter _scSchalter() const;

    // The log: newest first, at most 300 lines; `scLogGeaendert` tells of new lines at
    // most once per 300 ms, of clearing at once.
    void scLogEintragen(ScLogEintrag eintrag);
    void scLogLeeren();
    const QList<ScLogEintrag>& scLogZeilen() const;
    // The log object (made on first use, owned by this object).
    ScLog& _scLog();

    // Settings: each stores its box key when the box is open, then notifies.
    void setScMaster(bool an);
    void setScLive(bool scharf);
    void setScDefaultTriggerToCue(bool an);
    void setScReceive(std::optional<bool> enabled, std::optional<int64_t> port);
    void setScTarget(const QString& key, const ScTargetWerte& werte);
    // Records the confirmed safety notice (box open only) and notifies.
    void bestaetigeScHinweis(const QString& version);
    // Read from the box each time; false while it is not open.
    bool scHinweisBestaetigt() const;
    // One test message to the key's target, whatever its switches say.
    void testScTarget(const QString& key, SendeFertig fertig);
    // The names of the MIDI outputs offered for a target.
    void midiOutputs(std::function<void(QStringList)> antwort);

    // The show clock.
    void setVorstellungUhr(qint64 ms, bool laeuft);
    qint64 vorstellungUhrMs() const;

    // The time base of the Eos fade reports that the stop rule reads (µs).
    static qint64 _scJetztUs();

    // ---- Console status receiving (app_state_sc_empfang.cpp) ------------------------
    //
    // While receiving is on, two receivers (the receive port and 11001 for Ableton
    // Live) feed `_onConsoleOsc`; QLab is polled every second and Ableton Live
    // subscribed to. Everything on the main loop; nothing waits for a socket.

    // The address hint of a routing key: a console reports from another address than
    // the target's host.
    std::optional<ScAdressHinweis> scAdressHinweis(const QString& key);
    void _onConsoleOsc(const QString& adresse, const QList<OscWert>& args, const QString& absender);
    bool _qlabAntwort(const QString& adresse, const QList<OscWert>& args);
    ConsoleStatus& _statusFuer(const ScQuelle& quelle);
    std::optional<QString> _scGewerkMit(const QStringList& protokolle) const;
    QString _abletonText() const;
    QString _qlabPlayhead() const;
    std::optional<ScTarget> _qlabZiel() const;
    std::optional<ScTarget> _abletonZiel() const;
    void _qlabAbfrageStarten();
    void _qlabAbfrageStoppen();
    void _abletonAbosSetzen(bool an);
    void _eigeneAdressenHolen();
    // Arms the deferred change notice (at most one per 300 ms).
    void _scMelden();
    // Stops receivers, poll and remote without sending anything (shutdown, reload).
    void _empfangAnhalten();

    // ---- MIDI remote and performance keys (app_state_fernbedienung.cpp) ------------

    void setMidiCtrlEnabled(bool an);
    void setMidiCtrlPort(const QString& name);
    // An empty key removes the action's binding.
    void setMidiCtrlMapping(const QString& action, const QString& key);
    void _onMidiCtrlEvent(const MidiInEvent& e);
    // The names of the MIDI inputs offered for the remote and the chase.
    void midiInputs(std::function<void(QStringList)> antwort);

    // The token bound to a performance action, or "" when no key triggers it.
    QString showKeyFor(const QString& action) const;
    void setShowKey(const QString& action, const QString& token);
    void resetShowKeys();
    std::optional<QString> showActionForToken(const QString& token) const;

    // ---- Box access --------------------------------------------------------------

    // The open box; null before `init` and after `dispose`. Waits until the writer has
    // done every write handed to it, so what is read from it is what was put.
    BoxImpl* box() const;
    // A value of the box as the state last put it, also while that write is still with
    // the writer; does not wait.
    QuelmValue _boxWert(const QString& key) const;
    // The running store (it holds the box "kulisso"); null before `init` and after
    // `dispose`. Other boxes opened in it live in the support folder too.
    QuelmImpl* store() const { return m_store.get(); }
    // Puts one value when the box is ready: hands it to the writer. A failed write is
    // recorded ("persist"), reported once through `speicherFehler`, and repeated at the
    // next store write. Returns whether the write was handed over.
    bool _put(const QString& key, const QuelmValue& value);

    // ---- Fields ------------------------------------------------------------------

    // Store and folders
    std::shared_ptr<BoxImpl> _box;
    bool boxReady = false;
    QString supportDir;

    // Productions and selection
    Produktionen productions;
    QList<Json> unreadableProductions;  // stored elements that could not be read, kept as read
    QString currentProd;
    std::optional<QString> currentSceneId;
    std::optional<QString> currentCueId;
    QString activeGewerk = QStringLiteral("licht");
    int currentTab = 0;
    std::optional<int64_t> vorstellungSprungSeite;

    // Derived caches, each dropped by the notifications whose description touches what
    // it is made of (`_ableitungenNachfuehren`) and built again on its next use.
    std::optional<QHash<QString, CuePlatz>> cueIndexCache;
    // Of the production the index was built from: whether two cues share an id, its id
    // and the number of cues of each scene (lists changed without a notification).
    bool m_cueIdsDoppelt = false;
    QString m_cueIndexProduktion;
    QList<qsizetype> m_cueIndexZahlen;
    bool _cueIndexPasst(const Production* p) const;
    // The id at every place the index was made from, scene by scene, and the index a
    // notice that did not say what it changed put aside: its next use takes it back
    // while every place holds the id it held.
    QList<QString> m_cueIndexIds;
    std::optional<QHash<QString, CuePlatz>> m_cueIndexBeiseite;
    bool _cueIndexIdsGleich(const Production* p) const;
    const Production* m_ableitungFuer = nullptr;  // the production the derived data points into
    int m_cueIndexAufbauten = 0;
    int m_markenGruppenAufbauten = 0;
    Aenderung m_aenderung;         // gathered by the operation under way
    // A save came while the pending notice named no data: the data changed without saying
    // what (an edit made straight on the production); the notice then says "everything".
    bool m_gespeichertOhneAngabe = false;
    Aenderung m_letzteAenderung;   // of the notice delivered last
    Aenderung m_undoSeit;          // since the last undo snapshot
    QList<Aenderung> m_undoAenderungUnterwegs;  // of the snapshots with the writer, in order
    void _ableitungenNachfuehren(const Aenderung& a);
    bool m_etikettImSchritt = false;
    // Of the passes since the last notice.
    bool m_etikettVoll = false;
    bool m_etikettProduktionVonIhm = false;
    QSet<QString> m_etikettCues;
    void _etikettSchrittNachfuehren(const Aenderung& a, bool andereProduktion);
    // Out of step, the next edit passes over every cue (some ms in a large show, on the
    // keystroke that commits it). Once things are quiet a pass over a copy shows whether
    // the production is in step after all, as after a load or an undo it mostly is.
    // The pass runs on a worker over a snapshot of the production, 15-40 ms with
    // thousands of cues that a GO must not wait for; its answer counts only while the
    // data count is still the snapshot's.
    QTimer m_etikettPruefer;
    std::unique_ptr<QThreadPool> m_etikettArbeiter;
    bool m_etikettUnterwegs = false;
    void _etikettSchrittPruefen();
    void _etikettPruefungAnhalten();
    bool _szeneHaeltEinen(const QString& sceneId, const QSet<QString>& cueIds) const;
    // Drops every derived cache that points into the production (put back whole).
    void _zeigerAbleitungenVerwerfen();
    void _melden(bool daten);
    std::optional<QHash<QString, CuePlatz>> m_altCueIndex;  // dropped, not yet let go
    int m_cueIndexHalter = 0;
    bool m_cueIndexGeplant = false;
    void _cueIndexVerwerfen();
    quint64 m_datenStand = 0;
    quint64 m_ungenauerStand = 0;
    QHash<QString, quint64> m_szenenCueStand;
    quint64 m_cueStandZaehler = 0;
    bool m_cueSchrittGenau = false;
    std::optional<QHash<QString, const TimelineEntry*>> anchorIndexCache;
    std::shared_ptr<const TimelineRows> timelineCache;
    // Link groups of prompt-book marks by the joined ids of the marks grouped; the
    // same object is handed out until a change of marks, cue lists or links.
    QHash<QString, std::shared_ptr<const QList<QList<TextbookMarker>>>> markerGroupCache;

    // Save and undo
    QTimer persistTimer;
    // Runs from the first change not yet handed to the writer (invalid when none).
    QElapsedTimer m_ungeschriebenSeit;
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

    // Show control, not stored: the show clock; the fade of the Eos console as the
    // console-status receiving reports it (none while nothing was received, so every
    // Eos stop is refused); the one report that allowed the last Eos stop.
    VorstellungUhr vorstellungUhr;
    std::optional<EosFadeStand> scEosStatus;
    ScStoppRegel _scStoppRegel;
    bool midiCtrlEnabled = false;
    QString midiCtrlPort;
    OrdMap<QString> midiCtrlMap;
    // Why the remote does not listen although it is on (device missing, connection
    // failed); nothing while it listens or is off.
    std::optional<QString> midiCtrlFehler;

    // Console status receiving, not stored: the sources in the order of their first
    // report, this computer's addresses, the Ableton Live and QLab playhead state, and
    // why a receive port could not be opened (nothing once it listens).
    OrdMap<ConsoleStatus> scStatus;
    ShowControlReceiver* scReceiver = nullptr;         // child of this object
    ShowControlReceiver* scReceiverAbleton = nullptr;  // child of this object
    QSet<QString> lokaleAdressen;
    std::optional<QDateTime> lokaleAdressenAm;
    std::optional<bool> abletonLaeuft;
    std::optional<qint64> abletonSzene;
    QString qlabPlayheadNummer;
    QString qlabPlayheadName;
    QTimer* qlabAbfrage = nullptr;  // child of this object while the poll runs
    std::optional<QString> scEmpfangsFehler;
    std::optional<QString> scAbletonEmpfangsFehler;
    MidiIn* midiIn = nullptr;  // child of this object, made on first use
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
    // The module templates of all productions as stored (elements that are no map kept
    // as they are); none until the first read once the box is open.
    std::optional<QList<Json>> modulVorlagen;
    QList<OrdMap<QString>> globalProps;
    QStringList standardLocations;

    // Rehearsal notes: installed by the rehearsal screen, which sends the note with
    // this id to a live session. Only called here.
    std::function<void(const QString&)> onRehearsalNoteChanged;

    // One-shot requests to the main shell: set before notifying, taken and cleared by
    // the shell in its next build.
    bool tourStarten = false;
    bool tourAusfuehrlichStarten = false;
    std::optional<QString> tourGbEditor;
    std::optional<QString> tourUebertitelAnsicht;
    bool nurAnsehenAbgelehnt = false;
    // A cue the cue planner is to bring into view; cleared by the planner.
    std::optional<QString> planerFokusCueId;
    // Label of the department whose cue edit was refused.
    std::optional<QString> deniedGewerk;
    // The refusal in `deniedGewerk` was of a department-list edit, not of a cue edit.
    bool deniedListe = false;
    std::optional<FremdesGewerkHinweis> fremdesGewerkHinweis;
    // Departments already warned about in this run; never cleared while it lasts.
    QSet<QString> fremdeGewerkeGewarnt;
    // The tab the main shell is to show next (jumps of other screens, the update
    // notice's action); it switches there unless that tab is already requested.
    std::optional<int> requestedTab;
    // The prompt book's pending target (a cue id, or "__scene_" and a scene id) and
    // page, and the Audio Mark screen's pending cue; taken and cleared by their screens.
    std::optional<QString> pendingTbMarker;
    std::optional<int64_t> pendingTbPage;
    std::optional<QString> pendingTimeMarker;
    // Script PDFs of this run that a newer one replaced or that were removed; deleted
    // at quit unless a production or a trash entry names them again.
    QStringList _abgeloesteTextbuecher;
    // A store write failed: the notice to show once. Set again only after a write
    // has succeeded in between.
    std::optional<QString> speicherFehler;
    // Set by the start when the box was damaged or empty; taken and cleared by the shell.
    std::optional<BoxBefund> boxBefund;
    // Why the last backup (or its copy into the chosen folder) failed; nothing after one
    // that succeeded. The backup card shows it in place of "Gesichert".
    std::optional<QString> backupFehler;
    // An automatic backup (at start or on the timer) failed: the notice to show once;
    // taken and cleared by the shell.
    std::optional<QString> backupHinweis;
    // What the success message of the last move import adds about the folders of the
    // productions it replaced: where they were put (or, for any that could not be moved,
    // where they still are); none when there were none.
    std::optional<QString> umzugOrdnerHinweis;
    // What the start did with operations an earlier run left unfinished: the notice to
    // show once (`ganz` false when something could not be put back); taken and cleared
    // by the shell.
    struct UnterbrochenHinweis {
        QString text;
        bool ganz = true;
    };
    std::optional<UnterbrochenHinweis> unterbrochenHinweis;
    // The productions that could not be read, once the backups have been searched for
    // them: told once by the shell (with the backup to take them from); taken and cleared.
    std::optional<QList<UnlesbareShow>> unlesbarHinweis;
    // Folders an operation cut short moved and the start finished or took back: (where
    // the state's notes may name it, where it lies now); the production folders' notes
    // are brought in line as they are read.
    QList<std::pair<QString, QString>> _ordnerVerlegt;
    // The backup this run made last: never the one sorted out.
    QString m_letzteSicherung;

    // Production folders and trash (app_state_papierkorb.cpp)
    QString _prodOrdnerBasis;
    bool _prodOrdnerAn = true;
    bool _ordnerBereit = false;
    std::shared_ptr<ProduktionsOrdner> _ordnerDienst;
    // Kept texts of the show files, used on the folder worker (held by its jobs too).
    std::shared_ptr<ShowDateiTexte> _showTexte;
    // The compact scene texts the store's writer keeps, which the show files' texts share.
    std::shared_ptr<SzenenTexte> _szenenTexte() const;
    QMap<QString, QString> _ordnerVon;  // production id -> folder
    QStringList _ordnerVorgemerkt;      // in marking order, no duplicates
    // Production id -> media its last folder write could not copy; those productions are
    // written again with the next batch.
    QMap<QString, QStringList> _ordnerNachholen;
    QTimer _ordnerTimer;
    QList<std::function<QFuture<void>()>> _ordnerWarteschlange;
    bool _ordnerLaeuft = false;
    int _ordnerOffen = 0;
    bool ordnerSchreibtGerade = false;
    std::optional<QString> ordnerFehler;
    QStringList ordnerNichtKopiert;  // media that did not reach their production's folder, all productions
    std::optional<QDateTime> ordnerZuletzt;
    std::optional<OrdnerFortschritt> ordnerFortschritt;
    QList<PapierkorbEintrag> papierkorb;

    // Whether the last store write of the productions reached the file.
    bool _letzteSpeicherungOk() const { return !m_persistFehlgeschlagen; }

signals:
    // The one change notice; `aenderung` says what changed (see providers/aenderung.h).
    void changed(const kulisso::Aenderung& aenderung);
    // The MIDI remote: each mapped action, and the key of every event (for learning).
    // Only listeners present at that moment hear them; nothing is buffered.
    void midiActionStream(const QString& action);
    void midiLearnStream(const QString& key);
    // The show-control log has new lines (at most every 300 ms) or was cleared: only the
    // views that show the log follow it. It is no change of the state: a GO's line
    // notified every screen 300 ms after the GO, where the next GO of a quick sequence
    // met the rebuilds.
    void scLogGeaendert();

private:
    std::optional<QString> m_sessionGastgeberSitzung;
    QTimer m_sessionPushTimer;
    std::shared_ptr<AbgleichGast> m_sitzungGast;
    std::shared_ptr<AbgleichGastgeber> m_sitzungGastgeber;
    // How the conflict notes name the side whose production arrived last ("Gast „Anna“").
    QString m_sitzungAbsender;
    // The state kept by `sessionStandMerken` for a production, taken out of the box.
    std::optional<Json> _sitzungStandNehmen(const QString& produktionsId);
    // Start-up steps after the support folder and the backup: box, loading, look.
    void _starten();
    // Every field back to the value of a new object (folder and store kept).
    void _aufVorgabenSetzen();
    // Stops the object's timers and those of the later subsystems.
    void _zeitgeberAnhalten();
    void _uebernahmeAlterDaten();
    void _speicherFehlerMelden(const QString& was, const QString& fehlerText);
    void _auftragGeben(SchreibAuftrag& auftrag);
    void _schreibBerichteAbholen();

    QString m_supportVorgabe;
    std::shared_ptr<FileSystem> m_dateisystem;
    // The data folder's lock (the store's own lock file) while this state works on the
    // folder with no store holding it: from the start's settling of what an earlier run
    // left until the store opens, and while a move replaces the files. Another Kulisso
    // starting on the same folder meanwhile neither settles nor sweeps what this one is
    // making (its start's backup, a move's unpacked files) nor opens the data.
    std::unique_ptr<FileLock> m_ordnerSperre;

public:
    // The file system the state renames through (the platform's unless a test gave one).
    std::shared_ptr<FileSystem> dateisystem() const { return m_dateisystem ? m_dateisystem : FileSystem::platform(); }

private:
    std::unique_ptr<QuelmImpl> m_store;
    // Writes that failed, by key, to be repeated with the next store write.
    QList<std::pair<QString, QuelmValue>> m_nachzuholen;
    bool m_persistFehlgeschlagen = false;
    bool m_speicherFehlerGemeldet = false;
    bool m_erstesBildAbwarten = false;
    bool m_erstesBildGezeigt = false;
    bool m_startLaeuft = false;  // inside `_starten`
    bool m_restBereit = false;   // the worker finished while the start ran
    // Starts reading the other productions (empty once started or read); the worker.
    std::function<void()> m_restLesenStarten;
    std::unique_ptr<QThreadPool> m_leseArbeiter;
    // The start's sorting out of old backups waits for the productions still to be read.
    bool m_aussortierenOffen = false;
    // The backups are being searched for productions that could not be read: nothing is
    // sorted out meanwhile, what was asked for waits (its argument); the backups found
    // holding one readable stay.
    bool m_unlesbarSuche = false;
    std::optional<bool> m_aussortierenNachSuche;
    QStringList m_sicherungenSchonen;
    // The productions read at the start whose pass over the tag effects is still to run.
    QStringList m_etikettFolgenOffen;
    // The start's pass over the tag effects of the productions given; whether it changed any.
    bool _etikettFolgenBeimLaden(QList<Production*> produktionen);
    // Whether the box held productions when it was opened, and whether their list could
    // not be read.
    bool m_boxHatteProduktionen = false;
    bool m_produktionenUnlesbar = false;
    // Who waits for the outcome of a store write: the order to wait for, and the answer.
    QList<std::pair<uint64_t, std::function<void(bool)>>> m_speicherWarter;
    // The writer and what the state knows of the writes it handed over: the newest order
    // of each key, the plain values not yet reported, and the productions as handed over
    // last with their texts (reused while a production does not change).
    std::unique_ptr<SpeicherSchreiber> m_schreiber;
    uint64_t m_folge = 0;
    QHash<QString, uint64_t> m_letzteFolge;
    QHash<QString, std::pair<uint64_t, QuelmValue>> m_unterwegs;
    QList<std::shared_ptr<ProduktionsStueck>> m_stuecke;
    std::shared_ptr<UnlesbarStueck> m_unlesbarStueck;
    int m_undoUnterwegs = 0;  // undo snapshots with the writer
    // The hand-over copy of a production: the last one while its data is the same.
    std::shared_ptr<ProduktionsStueck> _stueckFuer(const Production& p);
    std::shared_ptr<ProduktionsStueck> _neuesStueck(const Production& p);
    ScLog* m_scLog = nullptr;  // child of this object, made on first use
    SharedAbgleich* m_abgleich = nullptr;  // child of this object
    bool m_fehltGemeldet = false;          // the missing state last seen from the cycles
    bool m_imAbstimmen = false;
    QString m_abgleichProd;                // the production the cycles are linked for
    QString m_abgleichFuer;                // the current production when they were last set
    QStringList m_konfliktHinweise;
    int m_konfliktHinweisNummer = 0;
    // What a merge changed under the typing under way (geteilt/app_state_konflikte.cpp).
    struct UeberholteEingabe;
    struct UeberholteEingabeLoeschen {
        void operator()(UeberholteEingabe* u) const;
    };
    std::unique_ptr<UeberholteEingabe, UeberholteEingabeLoeschen> m_ueberholt;
    UeberholteEingabe& _ueberholt();
    // A conflict note for a typed value that held over another, told; none twice.
    void _eingabeKonfliktFesthalten(const MergeKonflikt& k, const Json& ergebnis, const QString& von);
    // Whose copy the merge being applied brings, for the notes of what it overtook.
    QString m_mergeVon;
    int m_gezeigteAbgleichKonflikte = 0;   // the cycles' conflict count last taken over
    // Puts a map in place of the current production, with its local media paths back.
    void _karteEinsetzen(const Json& map, const QHash<QString, QString>& pfade);
    void _abgleichEinrichten();
    void _abgleichGeaendert();
    std::optional<MedienAuftrag> _medienAuftrag();
    void _medienAnwenden(const MedienErgebnis& e, bool speichern);
};

}  // namespace kulisso
