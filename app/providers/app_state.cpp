#include "providers/app_state.h"
#include "utils/dateien/show_paket.h"
#include "providers/app_state_erweiterungen.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/host/abschluss.h"
#include "utils/host/hintergrund.h"
#include "utils/host/zustellen.h"

#include "l10n/app_localizations.h"
#include "providers/box_werte.h"
#include "providers/speicher_schreiber.h"
#include "utils/absturz/crash_log.h"
#include "utils/technik/zugplan_vorgabe.h"
#include "utils/dateien/datei_sicher.h"
#include "models/json_liste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso {

UndoSnapshot UndoSnapshot::von(const QString& id, std::string json) {
    // UTF-16 length from UTF-8: one unit per sequence start, two for four-byte ones.
    qint64 einheiten = 0;
    for (unsigned char c : json) {
        if ((c & 0xC0) != 0x80) ++einheiten;
        if (c >= 0xF0) ++einheiten;
    }
    StueckText t;
    t.eigen = std::move(json);
    return UndoSnapshot{id, std::move(t), 2 * einheiten};
}

const QStringList& AppState::tabLabels() {
    static const QStringList l{
        QStringLiteral("Übersicht"),   QStringLiteral("Grundbühnen"), QStringLiteral("Gewerk"),
        QStringLiteral("Termine"),     QStringLiteral("Cue Planer"),  QStringLiteral("Audio Mark"),
        QStringLiteral("Regiebuch"),   QStringLiteral("Probe"),       QStringLiteral("Checklisten"),
        QStringLiteral("Vorstellung"), QStringLiteral("Übertitel"),   QStringLiteral("Einstellungen")};
    return l;
}

AppState::AppState(QString supportOrdner, std::shared_ptr<FileSystem> dateisystem, QObject* parent)
    : QObject(parent), m_supportVorgabe(std::move(supportOrdner)), m_dateisystem(std::move(dateisystem)) {
    persistTimer.setSingleShot(true);
    persistTimer.setInterval(kPersistMs);
    connect(&persistTimer, &QTimer::timeout, this, &AppState::_persistNow);
    undoTimer.setSingleShot(true);
    undoTimer.setInterval(kUndoMs);
    connect(&undoTimer, &QTimer::timeout, this, &AppState::_pushUndoImHintergrund);
    m_etikettPruefer.setSingleShot(true);
    m_etikettPruefer.setInterval(kEtikettPruefenMs);
    connect(&m_etikettPruefer, &QTimer::timeout, this, &AppState::_etikettSchrittPruefen);
    m_etikettArbeiter = std::make_unique<QThreadPool>();
    m_etikettArbeiter->setMaxThreadCount(1);
    m_etikettArbeiter->setObjectName(QStringLiteral("etikett-pruefen"));
    // Reading the other productions after the first frame: below the other threads
    // where the platform ranks ordinary threads, never idle, since an access that needs
    // them waits for this worker once it has begun, and a busy machine could starve an
    // idle one for as long as it stays busy.
    m_leseArbeiter = std::make_unique<QThreadPool>();
    m_leseArbeiter->setMaxThreadCount(1);
    m_leseArbeiter->setThreadPriority(QThread::LowPriority);
    m_leseArbeiter->setObjectName(QStringLiteral("produktionen-lesen"));
    connect(&autoBackupTimer, &QTimer::timeout, this, [this] { _backupImHintergrund(); });
    _abgleichEinrichten();
    _sitzungEinrichten();
    m_schreiber = std::make_unique<SpeicherSchreiber>([this] {
        QMetaObject::invokeMethod(this, [this] { _schreibBerichteAbholen(); }, Qt::QueuedConnection);
    });
    // Whoever ends the event loop, nothing that waits for a timer may be lost: the
    // pending store write, undo snapshot and any write that failed go out first.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            // A package import still unpacking stops and removes what it wrote.
            paketLesenAbbruch().store(true);
            vorDemBeenden();
        });
    // The tag-entry check reads only its own snapshot; the quit waits for a pass under way.
    beimAbschluss(AbschlussStufe::leser, this, [this] { _etikettPruefungAnhalten(); });
    // The quit saves again after the workers that may still have changed the state are
    // stopped; the box writer, empty then, goes last.
    beimAbschluss(AbschlussStufe::speichern, this, [this] { vorDemBeenden(); });
    beimAbschluss(AbschlussStufe::schreiber, this, [this] { m_schreiber->anhalten(); });
}

AppState::~AppState() { dispose(); }

// ---- Start-up -------------------------------------------------------------------

void AppState::init() {
    // 1. The support folder.
    QString ordner = m_supportVorgabe;
    if (ordner.isEmpty()) ordner = qEnvironmentVariable("KULISSO_DATEN");
    if (ordner.isEmpty()) ordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    legePrivatenOrdnerAn(ordner);
    supportDir = QDir(ordner).absolutePath();
    Seitenbilder::setzeStandardWurzel(supportDir);
    // What an earlier run left half done is settled before anything here reads the folder;
    // until the store opens, another start finds the folder locked.
    _unterbrocheneAbschliessen();

    // 2. First start with this folder: take over what an older installation left.
    if (!QFileInfo::exists(supportDir + QStringLiteral("/kulisso.quelm"))) _uebernahmeAlterDaten();

    // 3. A copy of the box file before the store opens it. The old copies are sorted
    // out only once the data has loaded: starts that fail on damaged data must not push
    // the last good copies out.
    // The box before it is copied, so the copy is private as well.
    machePrivat(supportDir + QStringLiteral("/kulisso.quelm"));
    // A first start has no box yet, and nothing to copy.
    std::optional<QString> startSicherung;
    if (QFileInfo::exists(supportDir + QStringLiteral("/kulisso.quelm"))) startSicherung = _backupAnlegen(false);

    _starten();
    // A box the store has just created.
    machePrivat(supportDir + QStringLiteral("/kulisso.quelm"));
    // With productions still to be read, only they tell whether the list can be read.
    if (productions.unterwegs()) m_aussortierenOffen = true;
    else _backupsAussortieren(m_boxHatteProduktionen && !m_produktionenUnlesbar);
    // A start whose backup failed (a full disk) goes on, and says so.
    _sicherungVermerken(startSicherung, true);
}

void AppState::_starten() {
    // The productions read on the worker are taken in after the start, not inside one
    // of its waits for the writer (which let events through).
    struct Start {
        AppState& s;
        explicit Start(AppState& st) : s(st) { s.m_startLaeuft = true; }
        ~Start() {
            s.m_startLaeuft = false;
            if (std::exchange(s.m_restBereit, false))
                QMetaObject::invokeMethod(&s, [st = &s] { st->productions.nachholen(); }, Qt::QueuedConnection);
        }
    } start(*this);

    // 4. The box. The folder's lock passes to the store.
    m_ordnerSperre.reset();
    m_store = std::make_unique<QuelmImpl>(m_dateisystem ? m_dateisystem : FileSystem::platform());
    m_store->init(supportDir);
    _box = m_store->openBox(QStringLiteral("kulisso"));
    boxReady = true;
    // A damaged box, or one without productions while the backups hold some; before
    // anything is written to it.
    m_boxHatteProduktionen = _box->containsKey(QStringLiteral("productions"));
    m_produktionenUnlesbar = false;
    _boxPruefen(false);

    // 5. The crash log asks this object for its state line.
    CrashLog::setzeZustandsquelle([this] { return _zustandFuerProtokoll(); });

    // 6.
    _load();
    _loadGlobals();
    // A production list that cannot be read, beside backups that hold productions.
    _boxPruefen(true);
    // Elements of it that could not be read, among those read now.
    if (!unreadableProductions.isEmpty()) _unlesbareGefunden();

    // 7. Production folders.
    AppStatePapierkorb::_ordnerEinrichten(*this);

    // 8. Look: the root view applies it at every notification.
    darkMode = boxBool(*_box, "darkMode", true);

    // 9. Language: code without a view follows the same choice.
    appLocale = boxText(*_box, "appLocale", {});
    setzeSprache(appLocale);

    // The production made up for an empty box is replaced by the backup offered.
    if (boxBefund && boxBefund->sicherung && productions.size() == 1) {
        boxBefund->platzhalterId = productions.first().id;
        boxBefund->platzhalterJson = productions.first().toJson().dump();
    }

    // 10. Shared production file.
    sharedAutoSync = boxBool(*_box, "sharedAutoSync", true);
    _startSharedPoll();

    // 11.
    standPruefen();
    // The start-up's own writes are settled before the first screen shows: a failure
    // among them is told with it.
    _schreiberAbwarten();
    // 12.
    notifyListeners();
}

namespace {

// Recreates every entry below `von` at the same relative path below `nach`; the first
// error ends the copy quietly.
void ordnerNachbilden(const QString& von, const QString& nach) {
    if (!QDir().mkpath(nach)) return;
    QDirIterator it(von, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    const QDir basis(von);
    while (it.hasNext()) {
        const QString pfad = it.next();
        const QFileInfo info = it.fileInfo();
        const QString ziel = nach + QLatin1Char('/') + basis.relativeFilePath(pfad);
        if (info.isDir()) {
            if (!QDir().mkpath(ziel)) return;
        } else {
            if (!QDir().mkpath(QFileInfo(ziel).absolutePath())) return;
            if (!QFile::copy(pfad, ziel) && !QFileInfo::exists(ziel)) return;
        }
    }
}

}  // namespace

void AppState::_uebernahmeAlterDaten() {
    const QString home = qEnvironmentVariable("HOME");
    const QString alterOrdner = home + QStringLiteral("/Library/Application Support/com.example.kulisso");

    // 1. The box file: the first candidate that exists; a failed copy is not retried
    //    with the later ones.
    const QStringList kandidaten{
        alterOrdner + QStringLiteral("/kulisso.quelm"),
        home + QStringLiteral("/Library/Containers/com.example.kulisso/Data/Documents/kulisso.quelm"),
        home + QStringLiteral("/Documents/kulisso.quelm"),
    };
    for (const QString& k : kandidaten) {
        if (QFileInfo::exists(k)) {
            QFile::copy(k, supportDir + QStringLiteral("/kulisso.quelm"));
            break;
        }
    }

    // 2. The folders of the older support folder.
    if (QFileInfo(alterOrdner).isDir() && QDir(alterOrdner).absolutePath() != supportDir) {
        for (const QString& name : {QStringLiteral("backups"), QStringLiteral("kulisso")}) {
            const QString von = alterOrdner + QLatin1Char('/') + name;
            const QString nach = supportDir + QLatin1Char('/') + name;
            if (QFileInfo(von).isDir() && !QFileInfo::exists(nach)) ordnerNachbilden(von, nach);
        }
    }

    // 3. Prompt-book files, the files directly in the first folder that exists.
    const QString textbooks = supportDir + QStringLiteral("/kulisso/textbooks");
    if (!QFileInfo::exists(textbooks)) {
        const QStringList quellen{
            home + QStringLiteral("/Library/Containers/com.example.kulisso/Data/Documents/kulisso/textbooks"),
            home + QStringLiteral("/Documents/kulisso/textbooks"),
        };
        for (const QString& q : quellen) {
            if (!QFileInfo(q).isDir()) continue;
            if (!QDir().mkpath(textbooks)) break;
            const QFileInfoList dateien = QDir(q).entryInfoList(QDir::Files | QDir::Hidden);
            for (const QFileInfo& f : dateien)
                if (!QFile::copy(f.absoluteFilePath(), textbooks + QLatin1Char('/') + f.fileName()) &&
                    !QFileInfo::exists(textbooks + QLatin1Char('/') + f.fileName()))
                    break;
            break;
        }
    }
}

// ---- Loading --------------------------------------------------------------------

namespace {

// One stored production read on the worker: the production, or the element kept as it
// was read (one that is no JSON as its marker), with the error.
struct SpaeterGelesen {
    std::optional<Production> produktion;
    std::optional<Json> roh;
    std::exception_ptr fehler;
};

}  // namespace

bool AppState::_aktuelleZuerstLaden(const QuelmValue& gespeichert) {
    // Only a first load, of a list whose elements and their ids can be told apart
    // without reading them, with more than one production.
    productions.nachholen();
    if (!productions.isEmpty()) return false;
    const QuelmText* t = gespeichert.getIf<QuelmText>();
    if (!t) return false;
    const QByteArray text = t->utf8();
    const std::optional<QList<JsonListenElement>> elemente = jsonListeTeilen(text.constData(), text.constData() + text.size());
    if (!elemente || elemente->size() < 2) return false;
    const QByteArray gesucht = boxText(*_box, "currentProd", {}).toUtf8();
    if (gesucht.isEmpty()) return false;
    qsizetype k = -1;
    for (qsizetype i = 0; i < elemente->size(); ++i) {
        const JsonListenElement& e = elemente->at(i);
        if (e.idUnklar) return false;
        if (k < 0 && e.id == gesucht) k = i;
    }
    if (k < 0) return false;
    // The current production now, as the whole list would have read it; anything else
    // (no object, an error) goes the way of the whole list.
    Production aktuell;
    try {
        const JsonListenElement& e = elemente->at(k);
        const Json j = Json::parse(text.constData() + e.anfang, text.constData() + e.ende);
        if (!j.is_object()) return false;
        aktuell = Production::fromJson(j);
    } catch (const std::exception&) {
        return false;
    }
    if (aktuell.id.toUtf8() != gesucht) return false;

    // The list in its final size and order: the others wait in their places, by id.
    QList<Production> liste(elemente->size());
    for (qsizetype i = 0; i < elemente->size(); ++i)
        if (i != k) liste[i].id = QString::fromUtf8(elemente->at(i).id);
    liste[k] = std::move(aktuell);
    QList<bool> da(elemente->size(), false);
    da[k] = true;

    // Reading the others, in their order without the current one.
    const auto lesen = [text, elemente = *elemente, k] {
        QList<SpaeterGelesen> r;
        r.reserve(elemente.size() - 1);
        for (qsizetype i = 0; i < elemente.size(); ++i) {
            if (i == k) continue;
            SpaeterGelesen g;
            Json element;
            try {
                element = Json::parse(text.constData() + elemente[i].anfang, text.constData() + elemente[i].ende);
            } catch (...) {
                // No JSON: it costs only itself, kept as its text.
                g.fehler = std::current_exception();
                g.roh = unlesbaresElement(text.constData() + elemente[i].anfang, text.constData() + elemente[i].ende);
                r.append(std::move(g));
                continue;
            }
            try {
                if (!element.is_object()) throw JsonTypFehler("Production", "Objekt erwartet, " + jsonTypName(element).toStdString() + " gefunden");
                g.produktion = Production::fromJson(element);
            } catch (...) {
                g.fehler = std::current_exception();
                g.roh = std::move(element);
            }
            r.append(std::move(g));
        }
        return r;
    };
    // The worker starts once the first screen is up (`_restLesenStarten`); an access
    // that needs the others before reads them itself.
    struct Rest {
        QFuture<QList<SpaeterGelesen>> future;
        bool gestartet = false;
    };
    const auto rest = std::make_shared<Rest>();
    m_restLesenStarten = [this, rest, lesen] {
        rest->future = QtConcurrent::run(m_leseArbeiter.get(), lesen);
        rest->gestartet = true;
        zustellen(rest->future, this, [this](const QFuture<QList<SpaeterGelesen>>&) {
            if (m_startLaeuft) m_restBereit = true;
            else productions.nachholen();
        });
    };
    productions.setUnterwegs(std::move(liste), std::move(da), [this, rest, lesen, k](QList<Production>& liste) {
        m_restLesenStarten = {};
        QList<SpaeterGelesen> r = rest->gestartet ? rest->future.takeResult() : lesen();
        // Each one read into a place of its own. Those before the current one close up
        // towards it and those after it towards it, so that the places of the ones that
        // could not be read are left at the ends, where erasing moves nothing else.
        qsizetype vorn = k;
        for (qsizetype j = k - 1; j >= 0; --j)
            if (r[j].produktion) liste[--vorn] = std::move(*r[j].produktion);
        qsizetype hinten = k + 1;
        for (qsizetype j = k; j < r.size(); ++j)
            if (r[j].produktion) liste[hinten++] = std::move(*r[j].produktion);
        bool unlesbare = false;
        for (SpaeterGelesen& g : r)
            if (!g.produktion) {
                CrashLog::record(g.fehler, std::nullopt, QStringLiteral("laden"));
                unreadableProductions.append(std::move(*g.roh));
                unlesbare = true;
            }
        // Named once the backups are searched, also long after the first frame.
        if (unlesbare) _unlesbareGefunden();
        if (hinten < liste.size()) liste.remove(hinten, liste.size() - hinten);
        if (vorn > 0) liste.remove(0, vorn);
        const qsizetype hier = k - vorn;  // the current production's place now
        // The start's pass over their tag effects, which the current one had or has
        // still to have.
        QList<Production*> neu;
        for (qsizetype j = 0; j < liste.size(); ++j)
            if (j != hier) {
                neu.append(&liste[j]);
                // Their folders, as the start names every production's.
                if (_ordnerBereit) AppStatePapierkorb::_ordnerVormerken(*this, liste[j].id, 4000);
            }
        if (std::exchange(m_aussortierenOffen, false)) _backupsAussortieren(m_boxHatteProduktionen);
        if (m_erstesBildAbwarten && !m_erstesBildGezeigt) {
            for (const Production* p : std::as_const(neu)) m_etikettFolgenOffen.append(p->id);
        } else if (_etikettFolgenBeimLaden(neu)) {
            // Other productions than the current one: no step to undo.
            _save(true);
        }
    });
    // Without a window to wait for, or once it has shown its first frame, the worker
    // starts at once.
    if (!m_erstesBildAbwarten || m_erstesBildGezeigt) _restLesenStarten();
    return true;
}

void AppState::_restLesenStarten() {
    if (auto starten = std::exchange(m_restLesenStarten, {})) starten();
}

void AppState::_load() {
    BoxImpl& b = *_box;

    // 1. Productions; an element that cannot be read is kept as it was.
    const QuelmValue gespeichert = b.get("productions");
    if (!gespeichert.isNull() && !_aktuelleZuerstLaden(gespeichert)) {
        Json liste = Json::array();
        try {
            const QuelmText* t = gespeichert.getIf<QuelmText>();
            if (!t) throw std::runtime_error("\"productions\" ist kein Text: " + quelmTypeName(gespeichert).toStdString());
            try {
                liste = Json::parse(t->utf8().constData(), t->utf8().constData() + t->utf8().size());
            } catch (const std::exception& e) {
                // An element that is no JSON costs only itself: the others read on their own.
                std::optional<Json> elementweise = jsonListeElementweise(t->utf8().constData(), t->utf8().constData() + t->utf8().size());
                if (!elementweise) throw;
                CrashLog::record(e, std::nullopt, QStringLiteral("laden"));
                liste = std::move(*elementweise);
            }
            if (!liste.is_array()) throw std::runtime_error("\"productions\" ist keine Liste");
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("laden"));
            m_produktionenUnlesbar = true;
            // Kept once: a start that finds the same value kept already adds nothing.
            bool schonDa = false;
            for (const QuelmKey& k : b.keys())
                if (k.isString() && k.toString().startsWith(u"productionsUnlesbar_") && b.get(k) == gespeichert) schonDa = true;
            if (!schonDa)
                _put(QStringLiteral("productionsUnlesbar_") + QString::number(QDateTime::currentMSecsSinceEpoch()), gespeichert);
            liste = Json::array();
        }
        for (Json& element : liste) {
            try {
                if (!element.is_object()) throw JsonTypFehler("Production", "Objekt erwartet, " + jsonTypName(element).toStdString() + " gefunden");
                productions.append(Production::fromJson(element));
            } catch (const std::exception& e) {
                CrashLog::record(e, std::nullopt, QStringLiteral("laden"));
                unreadableProductions.append(std::move(element));
            }
        }
    }

    // 2. Never without a production.
    if (productions.isEmpty()) {
        Production p;
        p.name = waehle(QStringLiteral("Neue Produktion"), QStringLiteral("New production"));
        p.sections = defaultSections(tr());
        productions.append(std::move(p));
    }

    // 3. Trash and production folders.
    AppStatePapierkorb::_papierkorbLaden(*this);
    AppStatePapierkorb::_ordnerLaden(*this);

    // 4. Schema.
    const int64_t version = boxGanz(b, "schemaVersion", 0);
    if (version < kSchemaVersion) {
        _migrateSchema(int(version));
        _put(QStringLiteral("schemaVersion"), kSchemaVersion);
    }

    // 5.
    activeGewerk = boxText(b, "activeGewerk", QStringLiteral("licht"));
    if (!gewerkCodes().contains(activeGewerk)) activeGewerk = QStringLiteral("licht");

    // 6. House profile; unreadable keeps the default house.
    const QString haus = boxText(b, "houseProfile", {});
    if (!haus.isEmpty()) {
        try {
            houseProfile = HouseProfile::fromJson(Json::parse(haus.toStdString()));
        } catch (const std::exception&) {
        }
    }

    // 7. Appointment types into the house, once.
    if (!boxBool(b, "termintypenImHaus", false)) {
        AppStateScheduleOps::termintypenInsHausUebernehmen(*this);
        _put(QStringLiteral("termintypenImHaus"), true);
    }

    // 8. Settings.
    tbMarkerScale = std::clamp(boxReal(b, "tbMarkerScale", 1.0), 0.1, 2.0);
    tbNoteFontSize = std::clamp(boxReal(b, "tbNoteFontSize", 12.0), 10.0, 22.0);
    defaultCueStatus = boxText(b, "defaultCueStatus", QStringLiteral("idee"));
    defaultFadeIn = boxReal(b, "defaultFadeIn", 3.0);
    defaultFadeOut = boxReal(b, "defaultFadeOut", 3.0);
    defaultFadeDelay = boxReal(b, "defaultFadeDelay", 0.0);
    scEnabled = boxBool(b, "scEnabled", false);
    scLive = boxBool(b, "scLive", true);
    scDefaultTriggerToCue = boxBool(b, "scDefaultTriggerToCue", true);
    autoWarning = boxBool(b, "autoWarning", true);
    updateHinweis = boxBool(b, "updateHinweis", true);
    updateHinweisFassung = boxText(b, "updateHinweisFassung", {});
    autoWarningLeadSec = boxGanz(b, "autoWarningLeadSec", 5);
    followRemoteCue = boxBool(b, "followRemoteCue", false);
    backupFolder = boxText(b, "backupFolder", {});
    autoBackupMinutes = boxGanz(b, "autoBackupMinutes", 0);
    _restartAutoBackupTimer();

    // 9. Show-control targets. An entry that cannot be read is skipped (and logged), so
    //    the entries after it survive the next write of the map.
    scTargets.clear();
    const QString ziele = boxText(b, "scTargets", {});
    if (!ziele.isEmpty()) {
        Json objekt;
        try {
            objekt = Json::parse(ziele.toStdString());
        } catch (const std::exception&) {
        }
        if (objekt.is_object()) {
            for (auto it = objekt.begin(); it != objekt.end(); ++it) {
                try {
                    scTargets.insert(QString::fromStdString(it.key()), ScTarget::fromJson(it.value()));
                } catch (const std::exception& e) {
                    CrashLog::record(QStringLiteral("Show-Control-Ziel \"%1\" nicht lesbar: %2")
                                         .arg(QString::fromStdString(it.key()), QString::fromUtf8(e.what())),
                                     std::nullopt, QStringLiteral("laden"));
                }
            }
        }
    }
    for (const QString& g : gewerkCodes())
        if (!scTargets.contains(g)) scTargets.insert(g, _defaultScTarget(g));
    scReceive = boxBool(b, "scReceive", false);
    scReceivePort = boxGanz(b, "scReceivePort", 8001);
    _applyScReceiver();

    // 10. MIDI remote.
    midiCtrlEnabled = boxBool(b, "midiCtrlEnabled", false);
    midiCtrlPort = boxText(b, "midiCtrlPort", {});
    const QString midiMap = boxText(b, "midiCtrlMap", {});
    if (!midiMap.isEmpty()) {
        midiCtrlMap.clear();
        if (auto m = textMapAusJson(midiMap)) midiCtrlMap = std::move(*m);
    }
    _syncMidiCtrl();

    // 11. Key maps: a map that can be read replaces the defaults whole.
    for (auto [schluessel, karte] : {std::pair{"editorKeys", &editorKeys}, std::pair{"showKeys", &showKeys},
                                     std::pair{"ubKeys", &ubKeys}}) {
        const QuelmValue v = b.get(schluessel);
        if (const QuelmText* t = v.getIf<QuelmText>())
            if (auto m = textMapAusJson(t->toQString())) *karte = std::move(*m);
    }

    // 12. Prompt-book layout, performance view, empty fly bars, work role.
    const bool randModus = boxBool(b, "tbMarginMode", true);
    tbCueLayout = boxText(b, "tbCueLayout", randModus ? QStringLiteral("aussen") : QStringLiteral("frei"));
    if (tbCueLayout == u"rand") tbCueLayout = QStringLiteral("aussen");
    vsSchlank = boxBool(b, "vsSchlank", false);
    leereZuegeAus = boxBool(b, "leereZuegeAus", false);
    arbeitsRolle = boxText(b, "arbeitsRolle", {});

    // 13. Current production.
    if (productions.unterwegs()) {
        // The stored current production, read before the others.
        currentProd = productions.gelesene().first()->id;
    } else {
        currentProd = boxText(b, "currentProd", productions.first().id);
        if (!productionById(currentProd)) currentProd = productions.first().id;
    }

    // 14. Selection: the first scene and its last cue.
    const Production* cur = currentProduction();
    if (cur && !cur->scenes.isEmpty()) {
        currentSceneId = cur->scenes.first().id;
        if (!cur->scenes.first().cues.isEmpty()) currentCueId = cur->scenes.first().cues.last().id;
    }

    // 15. Tag effects: after the first frame where a window waits for it; the
    //     productions still on their way as they are taken in.
    if (m_erstesBildAbwarten && !m_erstesBildGezeigt) {
        m_etikettFolgenOffen.clear();
        for (const Production* p : productions.gelesene()) m_etikettFolgenOffen.append(p->id);
    } else if (_etikettFolgenBeimLaden(productions.gelesene())) {
        _save();
    }

    // 16.
    _undoAusgangsstand();
}

bool AppState::_etikettFolgenBeimLaden(QList<Production*> produktionen) {
    bool geaendert = false;
    for (Production* p : produktionen)
        if (AppStateFixtureOps::etikettFolgenIn(*this, *p)) geaendert = true;
    return geaendert;
}

void AppState::nachDemErstenBild() {
    m_erstesBildGezeigt = true;
    // The other productions are read now, beside the pass below.
    _restLesenStarten();
    // Those read at the start, as the start would have passed them (not one made or
    // loaded since, which its own operation has brought in line).
    const QStringList offen = std::exchange(m_etikettFolgenOffen, {});
    QList<Production*> gelesen;
    for (Production* p : productions.gelesene())
        if (offen.contains(p->id)) gelesen.append(p);
    if (gelesen.isEmpty() || !_etikettFolgenBeimLaden(gelesen)) return;
    // As at the start: the pass is no step to undo. Before any edit it becomes part of
    // the starting point; after one it is saved with the next step.
    const Production* p = currentProduction();
    const bool ohneSchritt = p && undoStack.size() == 1 && undoStack.first().id == p->id && redoStack.isEmpty() &&
                             !undoTimer.isActive() && m_undoUnterwegs == 0;
    _save(ohneSchritt);
    if (ohneSchritt) {
        undoStack.clear();
        _undoAusgangsstand();
    }
    notifyListeners();
}

void AppState::_loadGlobals() {
    BoxImpl& b = *_box;
    static const std::pair<const char*, const char*> arten[] = {
        {"technik", "global_rig"}, {"audio", "global_mic"}, {"licht", "global_fixtures"},
        {"video", "global_outputs"}, {"requisiten", nullptr}};
    templates.clear();
    for (const auto& [art, alt] : arten) {
        QList<Json> liste = objektListeAus(b.get(QStringLiteral("tpl_") + QLatin1String(art)));
        if (liste.isEmpty() && alt) {
            const QList<Json> alteListe = objektListeAus(b.get(alt));
            if (!alteListe.isEmpty()) {
                Json items = Json::array();
                for (const Json& o : alteListe) items.push_back(o);
                Json vorlage = Json::object();
                vorlage["name"] = "Standard";
                vorlage["items"] = std::move(items);
                liste = {std::move(vorlage)};
            }
        }
        templates.insert(QLatin1String(art), std::move(liste));
    }

    globalProps.clear();
    try {
        const QList<Json> props = objektListeAus(b.get("global_props"));
        for (const Json& o : props) {
            OrdMap<QString> m;
            for (auto it = o.begin(); it != o.end(); ++it)
                m.insert(QString::fromStdString(it.key()), jsonAlsText(it.value()));
            globalProps.append(std::move(m));
        }
    } catch (const std::exception&) {
        globalProps.clear();
    }

    standardLocations.clear();
    try {
        const QString orte = boxText(b, "standard_locations", {});
        if (!orte.isEmpty()) {
            const Json a = Json::parse(orte.toStdString());
            if (!a.is_array()) throw std::runtime_error("keine Liste");
            for (const Json& e : a) standardLocations.append(jsonAlsText(e));
        }
    } catch (const std::exception&) {
        standardLocations.clear();
    }
}

void AppState::_migrateSchema(int v) {
    if (v < 2) {
        const AppLocalizationsDe deutsch;
        const QList<Section> gewerkSektionen = gewerkDefaultSections(deutsch);
        for (Production& p : productions)
            for (const Section& s : gewerkSektionen) {
                const bool da = std::any_of(p.sections.begin(), p.sections.end(),
                                            [&](const Section& x) { return x.id == s.id; });
                if (!da) p.sections.append(s);
            }
    }
    if (v < 3)
        for (Production& p : productions)
            for (Grundbuehne& g : p.grundbuehnen) g.stageRotation = 0;
    if (v < 4)
        for (Production& p : productions) zugplanAlteVorgabeAnheben(p);
}

// ---- Saving -------------------------------------------------------------------------

void AppState::_save(bool skipUndo) {
    ++m_datenStand;
    if (!m_aenderung.betrifft(Aenderung::kDaten | Aenderung::Einstellungen)) m_gespeichertOhneAngabe = true;
    if (!m_cueSchrittGenau) m_ungenauerStand = m_datenStand;
    if (_nurAnsehenZuruecknehmen()) {
        // The production was put back whole: no count tells what differs now.
        m_ungenauerStand = m_datenStand;
        m_aenderung = Aenderung::allesNeu();
        _zeigerAbleitungenVerwerfen();
        return;
    }
    // A typed field's commit over what a merge brought under its typing.
    _eingabenAbgleichen();
    if (!skipUndo) _pushUndo();
    _scheduleSessionSync();
    AppStatePapierkorb::_ordnerVormerken(*this, currentProd);
    if (boxReady) {
        // Each change waits for the edits that follow it, but not past the first
        // unwritten change's deadline: typing without a pause is saved all the same.
        if (!m_ungeschriebenSeit.isValid()) m_ungeschriebenSeit.start();
        const qint64 rest = kPersistHoechstMs - m_ungeschriebenSeit.elapsed();
        persistTimer.start(int(std::clamp<qint64>(rest, 0, kPersistMs)));
        _scheduleSharedAutoSave();
    }
}

void AppState::_persistNow() {
    persistTimer.stop();
    m_ungeschriebenSeit.invalidate();
    if (!boxReady || !_box) return;

    // Only what changed since the last hand-over is copied anew (and encoded anew by the
    // writer); a copy shares the data of its containers, so this costs next to nothing.
    auto liste = std::make_shared<ProduktionsListe>();
    liste->stuecke.reserve(productions.size());
    const Production* aktuell = std::as_const(*this).currentProduction();
    for (const Production& p : std::as_const(productions)) {
        liste->stuecke.append(_stueckFuer(p));
        if (&p == aktuell) {
            liste->aktuell = int(liste->stuecke.size() - 1);
            liste->abdruck = p.letzterAbdruck;
        }
    }
    m_stuecke = liste->stuecke;
    if (!m_unlesbarStueck || m_unlesbarStueck->eintraege.constData() != unreadableProductions.constData() ||
        m_unlesbarStueck->eintraege.size() != unreadableProductions.size())
        m_unlesbarStueck = std::make_shared<UnlesbarStueck>(unreadableProductions);
    liste->unlesbar = m_unlesbarStueck;
    liste->zeitpunktMs = QDateTime::currentMSecsSinceEpoch();

    // Writes that failed before go first; the productions and the selection after them,
    // so a key given twice keeps the newer value.
    SchreibAuftrag a;
    a.aufsGeraet = true;
    for (const auto& [k, v] : std::as_const(m_nachzuholen)) a.eintraege.append({k, v});
    m_nachzuholen.clear();
    a.eintraege.append({QStringLiteral("productions"), std::shared_ptr<const ProduktionsListe>(std::move(liste))});
    a.eintraege.append({QStringLiteral("currentProd"), QuelmValue(currentProd)});
    a.eintraege.append({QStringLiteral("schemaVersion"), QuelmValue(kSchemaVersion)});
    _auftragGeben(a);
}

std::shared_ptr<ProduktionsStueck> AppState::_stueckFuer(const Production& p) {
    for (auto& st : m_stuecke) {
        if (st->produktion.id != p.id) continue;
        if (!selbeDaten(st->produktion, p)) st = _neuesStueck(p);
        return st;
    }
    m_stuecke.append(_neuesStueck(p));
    return m_stuecke.last();
}

std::shared_ptr<const Production> AppState::produktionsAbzug(const Production& p) {
    std::shared_ptr<ProduktionsStueck> stueck = _stueckFuer(p);
    return std::shared_ptr<const Production>(stueck, &stueck->produktion);
}

std::shared_ptr<ProduktionsStueck> AppState::_neuesStueck(const Production& p) {
    // From here the copy shares the production's containers. A cue reached through a
    // pointer taken before would be changed in place, in the copy too, and the change
    // would go unnoticed: the caches of pointers are built anew on their next use. The
    // cue index holds places, which the copy leaves as they are; `findCue` gives the
    // production containers of its own before it hands a cue out.
    anchorIndexCache.reset();
    timelineCache.reset();
    return std::make_shared<ProduktionsStueck>(p);
}

bool AppState::_put(const QString& key, const QuelmValue& value) {
    if (!boxReady || !_box) return false;
    m_nachzuholen.removeIf([&](const auto& e) { return e.first == key; });
    SchreibAuftrag a;
    a.eintraege.append({key, value});
    _auftragGeben(a);
    return true;
}

void AppState::_auftragGeben(SchreibAuftrag& a) {
    a.folge = ++m_folge;
    a.box = _box;
    for (const auto& [k, v] : std::as_const(a.eintraege)) {
        m_letzteFolge.insert(k, a.folge);
        if (const QuelmValue* w = std::get_if<QuelmValue>(&v)) m_unterwegs.insert(k, {a.folge, *w});
    }
    m_schreiber->schreiben(std::move(a));
}

void AppState::_schreibBerichteAbholen() {
    if (!m_schreiber) return;
    // Answered once every report is taken in: an answer may start another write.
    QList<std::pair<std::function<void(bool)>, bool>> antworten;
    for (SchreibBericht& b : m_schreiber->abholen()) {
        for (auto it = m_unterwegs.begin(); it != m_unterwegs.end();)
            it = it->first <= b.folge ? m_unterwegs.erase(it) : std::next(it);
        // Reports come in the order of the writes; one covers every order up to its own.
        if (b.mitProduktionen || !b.werte.isEmpty()) {
            for (auto it = m_speicherWarter.begin(); it != m_speicherWarter.end();) {
                if (it->first > b.folge) {
                    ++it;
                    continue;
                }
                antworten.append({std::move(it->second), b.ok});
                it = m_speicherWarter.erase(it);
            }
        }
        if (b.undoText) {
            m_undoUnterwegs = std::max(0, m_undoUnterwegs - 1);
            UndoSnapshot s{b.undoId, std::move(*b.undoText), b.undoGroesse};
            if (!m_undoAenderungUnterwegs.isEmpty()) s.aenderung = m_undoAenderungUnterwegs.takeFirst();
            if (undoStack.isEmpty() || undoStack.last().id != s.id || undoStack.last().json != s.json) {
                undoStack.append(std::move(s));
                _undoGrenzen();
            }
        }
        if (!b.ok && b.werte.isEmpty() && !b.mitProduktionen) {
            // Only an undo snapshot was asked for, and it could not be made: what it
            // would have described belongs to the next one.
            CrashLog::record(b.fehlerText, std::nullopt, QStringLiteral("undo"));
            if (!m_undoAenderungUnterwegs.isEmpty()) m_undoSeit.vereinigen(m_undoAenderungUnterwegs.takeFirst());
            continue;
        }
        if (b.ok) {
            if (b.mitProduktionen) {
                m_persistFehlgeschlagen = false;
                m_speicherFehlerGemeldet = false;
            }
            if (Production* p = b.standId.isEmpty() ? nullptr : productionById(b.standId)) {
                p->letzterAbdruck = b.standAbdruck;
                if (b.standStempel) p->geaendertMs = *b.standStempel;
            }
            continue;
        }
        // The box holds the old values again; each is written with the next save unless
        // a newer value of its key was handed over since.
        for (auto& [k, v] : b.werte) {
            if (m_letzteFolge.value(k) > b.folge) continue;
            m_nachzuholen.removeIf([&](const auto& e) { return e.first == k; });
            m_nachzuholen.append({k, std::move(v)});
        }
        if (b.mitProduktionen) m_persistFehlgeschlagen = true;
        _speicherFehlerMelden(b.mitProduktionen || b.werte.isEmpty() ? QStringLiteral("productions") : b.werte.first().first,
                              b.fehlerText);
    }
    for (auto& [antwort, gespeichert] : antworten) antwort(gespeichert);
}

void AppState::nachDemSpeichern(std::function<void(bool)> antwort) {
    _persistNow();
    if (!boxReady || !_box) {
        QMetaObject::invokeMethod(this, [antwort = std::move(antwort)] { antwort(false); }, Qt::QueuedConnection);
        return;
    }
    m_speicherWarter.append({m_folge, std::move(antwort)});
}

void AppState::_schreiberAbwarten() {
    if (m_schreiber) m_schreiber->warteBisLeer();
    _schreibBerichteAbholen();
}

std::shared_ptr<SzenenTexte> AppState::_szenenTexte() const {
    return m_schreiber ? m_schreiber->szenenTexte() : std::make_shared<SzenenTexte>();
}

BoxImpl* AppState::box() const {
    if (m_schreiber) m_schreiber->warteBisLeer();
    return _box.get();
}

QuelmValue AppState::_boxWert(const QString& key) const {
    const auto it = m_unterwegs.constFind(key);
    if (it != m_unterwegs.cend()) return it->second;
    return _box ? _box->get(key) : QuelmValue();
}

void AppState::_speicherFehlerMelden(const QString& was, const QString& fehlerText) {
    CrashLog::record(QStringLiteral("Schreiben von \"%1\" fehlgeschlagen: %2").arg(was, fehlerText), std::nullopt,
                     QStringLiteral("persist"));
    if (m_speicherFehlerGemeldet) return;
    m_speicherFehlerGemeldet = true;
    // Shown in the window: its language, like the notices beside it.
    speicherFehler = AppLocalizations::of(nullptr).waehle(
        QStringLiteral("Speichern fehlgeschlagen – die letzte Änderung ist noch nicht auf der Festplatte. "
                       "Kulisso versucht es beim nächsten Speichern erneut. Ist der Datenträger voll?"),
        QStringLiteral("Saving failed – the last change is not on disk yet. Kulisso will try again with the "
                       "next save. Is the disk full?"));
    aendern(Aenderung::Zustand);
    notifyListeners();
}

void AppState::flushPendingSave() {
    // What the writer is doing may have failed: its outcome decides whether to write again.
    _schreiberAbwarten();
    if (persistTimer.isActive() || m_persistFehlgeschlagen || !m_nachzuholen.isEmpty()) {
        _persistNow();
        _schreiberAbwarten();
    }
}

bool AppState::vorDemBeenden() {
    _flushPendingUndo();
    flushPendingSave();
    _ordnerSchreibenSofort();
    _schreiberAbwarten();
    AppStateTextbookOps::abgeloesteTextbuecherLoeschen(*this);
    if (!boxReady || !_box) return true;
    QuelmResult r;
    try {
        r = _box->flush();
    } catch (...) {
        r = QuelmResult::failed(std::current_exception());
    }
    if (!r.ok()) CrashLog::record(r.errorText(), std::nullopt, QStringLiteral("persist"));
    return r.ok() && !m_persistFehlgeschlagen && m_nachzuholen.isEmpty();
}

void AppState::notifyListeners() {
    ++m_datenStand;
    // A notice that says it changed no production data leaves the per-scene counts valid.
    const bool daten = m_aenderung.leer() || m_aenderung.betrifft(Aenderung::kDaten);
    if (!m_cueSchrittGenau && daten) m_ungenauerStand = m_datenStand;
    // Before the signal: whatever its receivers change is not accounted for.
    m_cueSchrittGenau = false;
    _melden(true);
}

void AppState::_cuesGeaendertSichern(std::initializer_list<QString> szenen) {
    for (const QString& id : szenen) {
        m_szenenCueStand.insert(id, ++m_cueStandZaehler);
        aendern(Aenderung::CueListe, id);
    }
    // Making cues opens the last one made.
    aendern(Aenderung::Auswahl);
    m_cueSchrittGenau = true;
    _save();
    notifyListeners();
}

void AppState::notifyAuswahl() { _melden(false); }

void AppState::aendern(Aenderung::Art art, const QString& id) {
    if (id.isEmpty()) m_aenderung.dazu(art);
    else m_aenderung.dazu(art, id);
}

void AppState::aendern(const Aenderung& a) { m_aenderung.vereinigen(a); }

void AppState::_melden(bool daten) {
    // A switch of the current production, or of its link, re-links the cycles.
    _abgleichAbstimmen();
    Aenderung a = std::exchange(m_aenderung, Aenderung());
    // Saved data that no one described may be anything, even when the notice that
    // carries it is only a selection's.
    if (std::exchange(m_gespeichertOhneAngabe, false) &&
        !a.betrifft(Aenderung::kDaten | Aenderung::Einstellungen))
        a.vereinigen(Aenderung::allesNeu());
    // An operation that did not say what it changed may have changed anything.
    if (a.leer()) {
        if (daten) a = Aenderung::allesNeu();
        else a.dazu(Aenderung::Auswahl);
    }
    if (a.betrifft(Aenderung::kDaten)) m_undoSeit.vereinigen(a);
    _ableitungenNachfuehren(a);
    m_letzteAenderung = a;
    // A local copy: a receiver that notifies again must not change what the later
    // receivers of this notice are told.
    emit changed(a);
}

void AppState::_zeigerAbleitungenVerwerfen() {
    _cueIndexVerwerfen();
    timelineCache.reset();
    anchorIndexCache.reset();
}

void AppState::_ableitungenNachfuehren(const Aenderung& a) {
    // Derived data points into the production it was made from: another current
    // production, or one put back whole, makes all of it new.
    const Production* aktuell = std::as_const(*this).currentProduction();
    const bool andere = aktuell != m_ableitungFuer;
    m_ableitungFuer = aktuell;
    if (!andere && a.alles() && cueIndexCache) {
        // A notice that says nothing of what changed (an edit made straight on the
        // production, a rebuild asked for) mostly left every cue where it was: the index
        // is put aside, and its next use takes it back where every place still holds the
        // id it held, rather than making it anew, a hash entry per cue of the show.
        std::optional<QHash<QString, CuePlatz>> beiseite = std::move(cueIndexCache);
        cueIndexCache.reset();
        _cueIndexVerwerfen();
        m_cueIndexBeiseite = std::move(beiseite);
    } else if (andere || a.betrifft(Aenderung::Szenen | Aenderung::CueListe)) {
        _cueIndexVerwerfen();
    }
    if (andere || a.betrifft(Aenderung::Szenen | Aenderung::CueListe | Aenderung::Marken)) timelineCache.reset();
    if (andere || a.betrifft(Aenderung::Produktion)) anchorIndexCache.reset();
    if (andere || a.betrifft(Aenderung::CueListe | Aenderung::Marken | Aenderung::Verknuepfungen))
        markerGroupCache.clear();
    _etikettSchrittNachfuehren(a, andere);
}

void AppState::etikettFolgenGemacht(bool voll, const QSet<QString>& cueIds, bool produktionNurVonIhm) {
    if (voll) {
        m_etikettVoll = true;
        m_etikettImSchritt = true;
        return;
    }
    m_etikettCues.unite(cueIds);
    m_etikettProduktionVonIhm = m_etikettProduktionVonIhm || produktionNurVonIhm;
}

void AppState::_etikettSchrittNachfuehren(const Aenderung& a, bool andereProduktion) {
    const bool voll = std::exchange(m_etikettVoll, false);
    const bool produktionVonIhm = std::exchange(m_etikettProduktionVonIhm, false);
    const QSet<QString> gefolgt = std::exchange(m_etikettCues, {});
    if (andereProduktion || a.alles()) {
        m_etikettImSchritt = false;
        m_etikettPruefer.start();
        return;
    }
    // A pass over every cue during this notice followed whatever the operation changed.
    if (voll) return;
    // Scenes and cue lists (cues made, removed, moved), sections, roles, plans and
    // the language are what the tag-made entries follow besides the cues themselves.
    bool raus = a.betrifft(Aenderung::Szenen | Aenderung::Einstellungen);
    if (a.betrifft(Aenderung::Produktion) && !produktionVonIhm) raus = true;
    if (a.betrifft(Aenderung::CueListe)) {
        // A new number may reorder a scene: the entries do not follow the order.
        if (a.ganz(Aenderung::CueListe) || gefolgt.isEmpty()) raus = true;
        else
            for (const QString& szene : a.ids(Aenderung::CueListe))
                if (!_szeneHaeltEinen(szene, gefolgt)) raus = true;
    }
    if (a.betrifft(Aenderung::Cues)) {
        if (a.ganz(Aenderung::Cues)) raus = true;
        else
            for (const QString& id : a.ids(Aenderung::Cues))
                if (!gefolgt.contains(id)) raus = true;
    }
    if (raus) {
        m_etikettImSchritt = false;
        m_etikettPruefer.start();
    }
}

bool AppState::etikettPruefungOffen() const { return m_etikettUnterwegs || m_etikettPruefer.isActive(); }

void AppState::_etikettSchrittPruefen() {
    if (m_etikettImSchritt) return;
    // One pass at a time: a notice since its snapshot has moved the data count, and its
    // answer starts the timer again.
    if (m_etikettUnterwegs) return;
    if (abschlussBegonnen()) return;
    const Production* p = std::as_const(*this).currentProduction();
    if (!p) return;
    // The snapshot shares the production's lists; a write on either side copies what
    // it writes, so the worker holds nothing the state can change meanwhile.
    const quint64 stand = m_datenStand;
    m_etikettUnterwegs = true;
    QFuture<bool> pruefung = QtConcurrent::run(m_etikettArbeiter.get(), [kopie = *p]() mutable {
        alsHintergrundThread();
        return !AppStateFixtureOps::etikettFolgenInKopie(kopie);
    });
    zustellen(pruefung, this, [this, stand](const QFuture<bool>& fertig) {
        m_etikettUnterwegs = false;
        if (fertig.isCanceled() || abschlussBegonnen()) return;
        if (stand != m_datenStand) {
            // The production changed after the snapshot: its answer says nothing of
            // the production as it is now.
            if (!m_etikettImSchritt) m_etikettPruefer.start();
            return;
        }
        bool imSchritt = false;
        try {
            imSchritt = fertig.result();
        } catch (...) {
            CrashLog::record(std::current_exception(), std::nullopt, QStringLiteral("etikett"));
            return;
        }
        if (imSchritt) m_etikettImSchritt = true;
    });
}

void AppState::_etikettPruefungAnhalten() {
    m_etikettPruefer.stop();
    // At most one pass is queued or under way, and it is short: it runs out, so that its
    // future always finishes and a state used again after `dispose` checks again.
    if (m_etikettArbeiter) m_etikettArbeiter->waitForDone();
}

bool AppState::_szeneHaeltEinen(const QString& sceneId, const QSet<QString>& cueIds) const {
    const Production* p = currentProduction();
    if (!p) return false;
    for (const Scene& s : p->scenes)
        if (s.id == sceneId)
            return std::any_of(s.cues.begin(), s.cues.end(), [&](const Cue& c) { return cueIds.contains(c.id); });
    return false;
}

void AppState::persistAndNotify() {
    _save();
    notifyListeners();
}

// ---- Selection and lookups -------------------------------------------------------

Production* AppState::currentProduction() {
    // Among those read so far first: the current one is read before the others.
    if (Production* p = productions.gelesenFinden(currentProd)) return p;
    if (productions.isEmpty()) return nullptr;
    for (Production& p : productions)
        if (p.id == currentProd) return &p;
    return &productions.first();
}

const Production* AppState::currentProduction() const {
    return const_cast<AppState*>(this)->currentProduction();
}

Production* AppState::productionById(const QString& id) {
    // The current production is found without waiting for the others (the first with
    // its id is the one read first).
    if (productions.unterwegs() && id == currentProd)
        if (Production* p = productions.gelesenFinden(id)) return p;
    for (Production& p : productions)
        if (p.id == id) return &p;
    return nullptr;
}

const AppLocalizations& AppState::tr() const {
    return texteFuer(appLocale, appLocale.isEmpty() ? systemSprachen() : QStringList());
}

QString AppState::waehle(const QString& de, const QString& en) const { return tr().waehle(de, en); }

void AppState::setCurrentTab(int index) {
    const bool warEingefroren = sharedSyncFrozen();
    currentTab = index;
    aendern(Aenderung::Reiter);
    if (index >= 0 && index < tabLabels().size()) CrashLog::spur(QStringLiteral("Ansicht: ") + tabLabels()[index]);
    if (warEingefroren && !sharedSyncFrozen()) _sharedSaveNachholen();
    _sperrStandMerken();
    notifyListeners();
}

void AppState::jumpToVorstellungCue(const QString& cueId) {
    const Production* p = currentProduction();
    if (!p) return;
    for (const TextbookMarker& m : p->textbookMarkers) {
        if (m.cueId == cueId) {
            vorstellungSprungSeite = m.page;
            aendern(Aenderung::Auswahl);
            notifyListeners();
            return;
        }
    }
}

QString AppState::_zustandFuerProtokoll() const {
    QStringList teile;
    try {
        teile << (currentTab >= 0 && currentTab < tabLabels().size()
                      ? QStringLiteral("Ansicht=") + tabLabels()[currentTab]
                      : QStringLiteral("Ansicht=Tab ") + QString::number(currentTab));
    } catch (...) {
    }
    try {
        if (const Production* p = currentProduction()) {
            qsizetype cues = 0;
            for (const Scene& s : p->scenes) cues += s.cues.size();
            teile << QStringLiteral("Produktion=\"%1\" (%2, %3)")
                         .arg(p->name,
                              AppLocalizations::anzahlIn(p->scenes.size(), QStringLiteral("%1 Szene"), QStringLiteral("%1 Szenen")),
                              AppLocalizations::anzahlIn(cues, QStringLiteral("%1 Cue"), QStringLiteral("%1 Cues")));
        } else {
            teile << QStringLiteral("keine Produktion offen");
        }
    } catch (...) {
    }
    try {
        teile << (isCurrentShared() ? QStringLiteral("geteilt=") + sharedSyncStatus() : QStringLiteral("geteilt=nein"));
    } catch (...) {
    }
    try {
        if (productions.size() > 1) teile << QString::number(productions.size()) + QStringLiteral(" Produktionen");
    } catch (...) {
    }
    return teile.join(QStringLiteral(" · "));
}

// ---- Ending -------------------------------------------------------------------------

void AppState::_zeitgeberAnhalten() {
    persistTimer.stop();
    undoTimer.stop();
    _etikettPruefungAnhalten();
    autoBackupTimer.stop();
    _spaetereZeitgeberAnhalten();
}

void AppState::dispose() {
    _zeitgeberAnhalten();
    // Nobody is left to tell the outcome to.
    m_speicherWarter.clear();
    // The box closes only once the writer is done with it.
    if (m_schreiber) m_schreiber->warteBisLeer();
    if (boxReady) CrashLog::setzeZustandsquelle({});
    boxReady = false;
    if (_box) {
        _box->close();
        _box.reset();
    }
    m_store.reset();
}

void AppState::_aufVorgabenSetzen() {
    // Those still waiting to be read belong to the data being replaced.
    m_restLesenStarten = {};
    productions.verwerfen();
    unreadableProductions.clear();
    // What was found of them and the backups kept for them belong to those data too.
    unlesbarHinweis.reset();
    m_sicherungenSchonen.clear();
    currentProd.clear();
    currentSceneId.reset();
    currentCueId.reset();
    activeGewerk = QStringLiteral("licht");
    vorstellungSprungSeite.reset();
    _cueIndexVerwerfen();
    anchorIndexCache.reset();
    timelineCache.reset();
    markerGroupCache.clear();
    undoStack.clear();
    redoStack.clear();
    m_undoSeit = Aenderung();
    m_undoAenderungUnterwegs.clear();
    m_ableitungFuer = nullptr;

    tbMarkerScale = 1.0;
    tbNoteFontSize = 12.0;
    defaultCueStatus = QStringLiteral("idee");
    defaultFadeIn = 3.0;
    defaultFadeOut = 3.0;
    defaultFadeDelay = 0.0;
    scEnabled = false;
    scLive = true;
    scDefaultTriggerToCue = true;
    autoWarning = true;
    updateHinweis = true;
    updateHinweisFassung.clear();
    autoWarningLeadSec = 5;
    followRemoteCue = false;
    backupFolder.clear();
    autoBackupMinutes = 0;
    scTargets.clear();
    scReceive = false;
    scReceivePort = 8001;
    midiCtrlEnabled = false;
    midiCtrlPort.clear();
    midiCtrlMap.clear();
    editorKeys = defaultEditorKeys();
    showKeys = defaultShowKeys();
    ubKeys = defaultUbKeys();
    tbCueLayout = QStringLiteral("aussen");
    vsSchlank = false;
    leereZuegeAus = false;
    arbeitsRolle.clear();
    darkMode = true;
    appLocale.clear();
    sharedAutoSync = true;

    houseProfile = HouseProfile();
    templates.clear();
    globalProps.clear();
    standardLocations.clear();

    tourStarten = false;
    tourAusfuehrlichStarten = false;
    tourGbEditor.reset();
    tourUebertitelAnsicht.reset();
    nurAnsehenAbgelehnt = false;
    planerFokusCueId.reset();
    deniedGewerk.reset();
    deniedListe = false;
    fremdesGewerkHinweis.reset();
    speicherFehler.reset();
    m_nachzuholen.clear();
    m_letzteFolge.clear();
    m_unterwegs.clear();
    m_stuecke.clear();
    m_unlesbarStueck.reset();
    m_undoUnterwegs = 0;
    m_persistFehlgeschlagen = false;
    m_speicherFehlerGemeldet = false;
    _spaetereFelderZuruecksetzen();
}

}  // namespace kulisso
