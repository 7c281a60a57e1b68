// Backups of the box file and the move of the whole data set to another computer.
//
// Backups are byte copies of "kulisso.quelm" in the folder "backups" of the support
// folder: one at every start (before the store opens the file), one at each tick of the
// automatic backup, one before a move is imported; the newest five made are kept, and
// beside them the newest one that holds productions while none of the five does. A
// backup that could not be made, or not copied into the chosen folder, is told.
//
// The move file is a zip of the box file, the folder "kulisso" with every file of the
// application (prompt books, page images, media copies ...), and under "medien/" every
// other media file the productions name, with "medien.json" telling which path each
// entry was; the import checks names and sizes before it replaces anything, writes
// nothing but those three, and points the productions at the copies.
//
// Backups are file work on the GUI thread or the box writer; the move's file work runs
// on workers. Every file replaced here is written beside its target and renamed over
// it after an fsync.

#include "l10n/app_localizations.h"
#include "models/json_liste.h"
#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "providers/sicherung/app_state_sicherung.h"
#include "providers/box_werte.h"
#include "providers/speicher_schreiber.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/show_paket.h"
#include "utils/dateien/umbenennungen.h"
#include "utils/host/zustellen.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QSet>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace kulisso {

namespace {

class Fehlschlag : public std::runtime_error {
public:
    explicit Fehlschlag(const QString& t) : std::runtime_error(t.toStdString()) {}
};

// "2026-03-05T09-07-41": local time, sortable, no characters file systems refuse.
QString stempelJetzt() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
}

// The backups of a folder, newest made first: by modification time (a copy's time is
// when it was made, whatever its name says), then by name. `neueste`, the one just
// made, stands first whatever its time, so it is never the one sorted out.
QStringList backupDateien(const QString& ordner, const QString& neueste = {}) {
    QList<QFileInfo> l;
    for (const QFileInfo& f : QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.absoluteFilePath().endsWith(QStringLiteral(".quelm"))) l << f;
    std::sort(l.begin(), l.end(), [&neueste](const QFileInfo& a, const QFileInfo& b) {
        const bool an = !neueste.isEmpty() && a.absoluteFilePath() == neueste;
        const bool bn = !neueste.isEmpty() && b.absoluteFilePath() == neueste;
        if (an != bn) return an;
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb) return ta > tb;
        return a.absoluteFilePath() > b.absoluteFilePath();
    });
    QStringList r;
    for (const QFileInfo& f : l) r << f.absoluteFilePath();
    return r;
}

struct ZipZu {
    zip_t* za = nullptr;
    ~ZipZu() {
        if (za) zip_discard(za);
    }
};

QString zipFehler(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString t = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

// The box key that names the copy of a box without productions set aside at an earlier
// start: the box holds nothing but this program's own writes since, so it is set aside
// once, not at every start until productions come back.
// Backups that hold productions kept beyond the newest ones while the box holds none.
constexpr int kSicherungenMitProduktionen = 3;

constexpr const char* kBeiseiteKey = "leereBoxBeiseite";

// The newest `kBeschaedigteKopienBehalten` copies of damaged box files in `ordner` stay, and
// besides them those in `schonen` (which the box names); all readable only by the user.
// Older ones go.
void beschaedigteKopienBegrenzen(const QString& ordner, const QStringList& schonen) {
    for (const QString& muster : {QStringLiteral("kulisso.quelm.beschaedigt-*"), QStringLiteral("kulisso.quelmc.beschaedigt-*")}) {
        QList<QFileInfo> l = QDir(ordner).entryInfoList({muster}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        std::sort(l.begin(), l.end(), [](const QFileInfo& a, const QFileInfo& b) {
            const QDateTime ta = a.lastModified(), tb = b.lastModified();
            return ta != tb ? ta > tb : a.fileName() > b.fileName();
        });
        int behalten = 0;
        for (const QFileInfo& f : std::as_const(l)) {
            const QString pfad = f.absoluteFilePath();
            machePrivat(pfad);
            if (behalten < kBeschaedigteKopienBehalten || schonen.contains(pfad)) {
                ++behalten;
                continue;
            }
            entferneDateiStill(pfad);
        }
    }
}

// Whether the backup's production list holds at least one production.
bool haeltProduktionen(AppState& s, const QString& pfad) {
    const std::optional<Json> liste = AppStateSicherung::_sicherungLesen(s, pfad);
    return liste && liste->is_array() && std::any_of(liste->begin(), liste->end(), [](const Json& e) { return e.is_object(); });
}

}  // namespace

// ---- Backups ------------------------------------------------------------------------

std::optional<QString> AppState::_makeBackup() {
    const std::optional<QString> r = _backupAnlegen(true);
    _sicherungVermerken(r, false);
    return r;
}

namespace {

QString sicherungText(const char* de, const char* en) {
    return AppLocalizations::of(nullptr).waehle(QString::fromUtf8(de), QString::fromUtf8(en));
}

// One backup: the path of the copy in "backups", and why the copy into the chosen
// folder failed, when it did.
struct SicherungsKopie {
    QString pfad;
    std::optional<QString> ordnerFehler;
};

// The copy of the box file into "backups", then `aussortieren` (when given) with the
// copy's path, then the copy into the chosen folder. Plain file work, so it may run off
// the GUI thread. Throws when the copy into "backups" failed.
SicherungsKopie kopienAnlegen(const QString& supportDir, const QString& backupFolder,
                              const std::function<void(const QString&)>& aussortieren) {
    if (supportDir.isEmpty()) throw Fehlschlag(sicherungText("Datenordner nicht gefunden", "data folder not found"));
    const QString boxDatei = supportDir + QStringLiteral("/kulisso.quelm");
    if (!QFileInfo::exists(boxDatei)) throw Fehlschlag(boxDatei + sicherungText(": Datei fehlt", ": file missing"));
    const QString stempel = stempelJetzt();
    const QString ordner = supportDir + QStringLiteral("/backups");
    if (!legePrivatenOrdnerAn(ordner))
        throw Fehlschlag(ordner + sicherungText(": Ordner lässt sich nicht anlegen", ": folder cannot be created"));
    // A copy takes its source's mode: the box first, in case the store made it anew.
    machePrivat(boxDatei);
    SicherungsKopie r;
    r.pfad = QFileInfo(ordner + QStringLiteral("/kulisso_") + stempel + QStringLiteral(".quelm")).absoluteFilePath();
    kopiereRegulaereDatei(boxDatei, r.pfad);
    if (aussortieren) aussortieren(r.pfad);
    if (!backupFolder.isEmpty()) {
        // The chosen folder is where the user expects a copy (an external drive, a
        // synced folder): one that is gone or cannot be written is told by name.
        QString grund;
        if (!QFileInfo(backupFolder).isDir()) {
            grund = sicherungText("Ordner nicht gefunden", "folder not found");
        } else {
            try {
                kopiereRegulaereDatei(boxDatei, backupFolder + QStringLiteral("/Kulisso_") + stempel + QStringLiteral(".quelm"));
            } catch (const std::exception& e) {
                grund = QString::fromUtf8(e.what());
            }
        }
        if (!grund.isEmpty()) {
            r.ordnerFehler = sicherungText("keine Kopie in „%1“ (%2); gesichert nur im Datenordner",
                                   "no copy in “%1” (%2); backed up in the data folder only")
                                 .arg(backupFolder, grund);
            CrashLog::record(*r.ordnerFehler, std::nullopt, QStringLiteral("backup"));
        }
    }
    return r;
}

}  // namespace

std::optional<QString> AppState::_backupAnlegen(bool aussortieren, bool* kopieGemacht) {
    if (kopieGemacht) *kopieGemacht = false;
    try {
        // A copy taken while the writer appends would end in half a frame.
        if (!supportDir.isEmpty()) _schreiberAbwarten();
        std::function<void(const QString&)> aus;
        if (aussortieren)
            aus = [this](const QString& neu) {
                m_letzteSicherung = neu;
                _backupsAussortieren(_box && _box->containsKey(QStringLiteral("productions")));
            };
        const SicherungsKopie k = kopienAnlegen(supportDir, backupFolder, aus);
        m_letzteSicherung = k.pfad;
        if (kopieGemacht) *kopieGemacht = true;
        return k.ordnerFehler;
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("backup"));
        return QString::fromUtf8(e.what());
    }
}

void AppState::_sicherungVermerken(const std::optional<QString>& fehler, bool automatisch) {
    const bool vorher = backupFehler.has_value();
    backupFehler = fehler;
    if (fehler && automatisch)
        // Shown in the window: its language, like the notices beside it.
        backupHinweis = sicherungText("Automatische Sicherung fehlgeschlagen: ", "Automatic backup failed: ") + *fehler;
    if (fehler || vorher) {
        aendern(Aenderung::Zustand);
        notifyListeners();
    }
}

void AppState::_backupImHintergrund(std::function<void(std::optional<QString>)> fertig) {
    // The timer's backup has nobody waiting for it: a failure is told by the shell.
    const bool automatisch = !fertig;
    // Without productions the sorting out reads older backups through the store, which
    // belongs to this thread; such a box is small, and copied here.
    if (!m_schreiber || !_box || !boxReady || productions.isEmpty()) {
        const std::optional<QString> r = _backupAnlegen(true);
        _sicherungVermerken(r, automatisch);
        if (fertig) fertig(r);
        return;
    }
    // The copy runs on the writer after every write handed over before it, so it holds
    // them and never half a frame; the GUI thread waits for neither. A save still
    // waiting for its debounce is handed over first: "now" includes the last edit.
    flushPendingSave();
    SchreibAuftrag a;
    a.danach = [this, dir = supportDir, ordner = backupFolder, automatisch, schonen = m_sicherungenSchonen,
                suche = m_unlesbarSuche, fertig = std::move(fertig)] {
        std::optional<QString> r;
        QString neu;
        try {
            const SicherungsKopie k = kopienAnlegen(dir, ordner, [&dir, schonen, suche](const QString& gemacht) {
                // While the backups are searched for a production that could not be read,
                // none goes.
                if (suche) return;
                // The box holds productions, so the newest copies are the ones to keep,
                // and those that hold a production that could not be read.
                const QStringList alle = backupDateien(dir + QStringLiteral("/backups"), gemacht);
                for (qsizetype i = kBackupsBehalten; i < alle.size(); ++i)
                    if (!schonen.contains(alle[i])) QFile::remove(alle[i]);
            });
            neu = k.pfad;
            r = k.ordnerFehler;
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("backup"));
            r = QString::fromUtf8(e.what());
        }
        // The writer belongs to this object and stops before it goes.
        QMetaObject::invokeMethod(
            this,
            [this, fertig, r, neu, automatisch] {
                if (!neu.isEmpty()) m_letzteSicherung = neu;
                _sicherungVermerken(r, automatisch);
                if (fertig) fertig(r);
            },
            Qt::QueuedConnection);
    };
    _auftragGeben(a);
}

void AppState::_backupsAussortieren(bool neuesteHatProduktionen) {
    if (supportDir.isEmpty()) return;
    // The backups are searched for a production that could not be read: none goes
    // before it is known which ones hold it.
    if (m_unlesbarSuche) {
        m_aussortierenNachSuche = neuesteHatProduktionen;
        return;
    }
    const QStringList alle = backupDateien(supportDir + QStringLiteral("/backups"), m_letzteSicherung);
    if (alle.size() <= kBackupsBehalten) return;
    // Copies of an empty box must not push out the last copies that hold productions:
    // the newest `kSicherungenMitProduktionen` of those stay wherever they stand. The
    // files are read only when the box did not hold any, which is rare.
    QSet<qsizetype> schonen;
    if (!neuesteHatProduktionen) {
        int gefunden = 0;
        for (qsizetype i = 0; i < alle.size() && gefunden < kSicherungenMitProduktionen; ++i) {
            if (!haeltProduktionen(*this, alle[i])) continue;
            ++gefunden;
            if (i >= kBackupsBehalten) schonen.insert(i);
        }
    }
    for (qsizetype i = kBackupsBehalten; i < alle.size(); ++i)
        if (!schonen.contains(i) && !m_sicherungenSchonen.contains(alle[i])) QFile::remove(alle[i]);
}

void AppState::_unlesbareGefunden() {
    if (unreadableProductions.isEmpty()) return;
    QList<UnlesbareShow> shows;
    QStringList ids;
    for (const Json& e : std::as_const(unreadableProductions)) {
        const ElementKennung k = elementKennung(e);
        shows.append({k.id, k.name, std::nullopt, {}});
        if (!k.id.isEmpty() && !ids.contains(k.id)) ids << k.id;
    }
    if (supportDir.isEmpty() || ids.isEmpty()) {
        unlesbarHinweis = shows;
        aendern(Aenderung::Zustand);
        QMetaObject::invokeMethod(this, [this] { notifyListeners(); }, Qt::QueuedConnection);
        return;
    }
    // Every backup read whole: on the reading worker, after the productions it reads.
    m_unlesbarSuche = true;
    const QFuture<SicherungenMitShows> suche =
        QtConcurrent::run(m_leseArbeiter.get(), [dir = supportDir, backups = listBackups(), ids] {
            return AppStateSicherung::sicherungenMitShows(dir, backups, ids);
        });
    zustellen(suche, this, [this, shows](const SicherungenMitShows& r) mutable {
        m_unlesbarSuche = false;
        for (const QString& f : r.fehler) CrashLog::record(f, std::nullopt, QStringLiteral("sicherung-lesen"));
        for (UnlesbareShow& u : shows) {
            const auto it = r.gefunden.constFind(u.id);
            if (u.id.isEmpty() || it == r.gefunden.cend()) continue;
            u.sicherung = it->sicherung.path;
            u.sicherungZeit = it->sicherung.time;
            // Its bytes may not tell its name; the backup does.
            if (u.name.isEmpty()) u.name = it->name;
            // Kept while the production stands damaged: the start finds it again each time.
            if (!m_sicherungenSchonen.contains(it->sicherung.path)) m_sicherungenSchonen << it->sicherung.path;
        }
        unlesbarHinweis = shows;
        if (const std::optional<bool> offen = std::exchange(m_aussortierenNachSuche, std::nullopt)) _backupsAussortieren(*offen);
        aendern(Aenderung::Zustand);
        notifyListeners();
    });
}

std::optional<QString> AppState::_neuesteSicherungMitProduktionen() {
    if (supportDir.isEmpty()) return std::nullopt;
    for (const QString& pfad : backupDateien(supportDir + QStringLiteral("/backups")))
        if (haeltProduktionen(*this, pfad)) return pfad;
    return std::nullopt;
}

void AppState::_boxPruefen(bool nachDemLaden) {
    if (!_box) return;
    const QString boxDatei = supportDir + QStringLiteral("/kulisso.quelm");
    const QString frueher = boxText(*_box, kBeiseiteKey, {});
    BoxBefund b;
    bool ohneProduktionen = false;
    if (!nachDemLaden) {
        boxBefund.reset();
        b.behalten = _box->length();
        if (const std::optional<QuelmRecovery>& r = _box->recovery()) {
            b.schaden = *r;
            b.kopie = r->copyPath;
            CrashLog::record(AppLocalizations::anzahlIn(r->droppedBytes, QStringLiteral("Datenbank beschädigt: %1 Byte ausgelassen, Kopie %2"),
                                                        QStringLiteral("Datenbank beschädigt: %1 Bytes ausgelassen, Kopie %2"))
                                 .arg(r->copyPath),
                             std::nullopt, QStringLiteral("laden"));
        }
        // Set aside before the start writes anything to it.
        ohneProduktionen = !m_boxHatteProduktionen;
    } else {
        // The production list is there but cannot be read: known only once loaded.
        if (boxBefund) b = *boxBefund;
        ohneProduktionen = m_produktionenUnlesbar && !b.sicherung;
        b.unlesbar = ohneProduktionen;
        if (m_boxHatteProduktionen && !m_produktionenUnlesbar && !frueher.isEmpty())
            _put(QString::fromLatin1(kBeiseiteKey), QuelmValue());
    }
    if (ohneProduktionen) {
        if (const std::optional<QString> sicherung = _neuesteSicherungMitProduktionen()) {
            b.sicherung = sicherung;
            b.sicherungZeit = QFileInfo(*sicherung).lastModified();
            if (b.kopie.isEmpty() && !frueher.isEmpty() && QFileInfo::exists(frueher)) b.kopie = frueher;
            if (b.kopie.isEmpty()) {
                // Kept aside as it was found, beside the box like the copy of a damaged one.
                const QString stem = boxDatei + QStringLiteral(".beschaedigt-") +
                                     QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
                QString ziel = stem;
                for (int n = 2; QFileInfo::exists(ziel); ++n) ziel = stem + QLatin1Char('-') + QString::number(n);
                try {
                    // The writer may be appending what the start put.
                    _schreiberAbwarten();
                    kopiereRegulaereDatei(boxDatei, ziel);
                    b.kopie = ziel;
                } catch (const std::exception& e) {
                    CrashLog::record(e, std::nullopt, QStringLiteral("laden"));
                }
            }
            if (!b.kopie.isEmpty() && b.kopie != frueher) _put(QString::fromLatin1(kBeiseiteKey), b.kopie);
        }
    }
    // Before anything else lands there: the copies of damaged data stay bounded.
    QStringList schonen;
    if (!frueher.isEmpty()) schonen << QFileInfo(frueher).absoluteFilePath();
    if (!b.kopie.isEmpty()) schonen << QFileInfo(b.kopie).absoluteFilePath();
    beschaedigteKopienBegrenzen(supportDir, schonen);
    if (b.schaden || b.sicherung) boxBefund = std::move(b);
}

namespace {

// What the start tells of one operation an earlier run left unfinished, in the window's
// language.
QString unterbrochenText(const UnterbrocheneUmbenennung& u) {
    if (!u.fehler.isEmpty())
        return sicherungText("Ein beim letzten Mal unterbrochener Vorgang ließ sich nicht abschließen: %1",
                             "An operation cut short last time could not be settled: %1")
            .arg(u.fehler);
    if (u.art == u"wegraeumen") {
        // Where they lie now: the folder the moves went into, the nearest one above them.
        QString ziel;
        for (const auto& [vorher, jetzt] : u.verlegt) {
            const QString o = QFileInfo(jetzt).absolutePath();
            if (ziel.isEmpty() || o.size() < ziel.size()) ziel = o;
        }
        QString text = sicherungText("Das Beiseitelegen der Ordner der bisherigen Produktionen nach dem Umzug wurde beim letzten "
                                     "Mal unterbrochen. Es ist jetzt abgeschlossen.",
                                     "Putting away the folders of the previous productions after the move was cut short "
                                     "last time. It has now been completed.");
        if (!ziel.isEmpty())
            text += QLatin1Char(' ') + sicherungText("Sie liegen in „%1“.", "They are in “%1”.").arg(QDir::toNativeSeparators(ziel));
        if (!u.nichtZurueck.isEmpty())
            text += QLatin1Char(' ') + sicherungText("Diese Ordner ließen sich nicht verschieben: %1",
                                                     "These folders could not be moved: %1")
                                           .arg(u.nichtZurueck.join(QStringLiteral(", ")));
        return text;
    }
    if (!u.nichtZurueck.isEmpty()) {
        if (u.art == u"umzug")
            return sicherungText("Der Umzug wurde beim letzten Mal unterbrochen und ließ sich nicht ganz zurücknehmen "
                                 "(%1). Die Sicherung vor dem Umzug hält den bisherigen Stand.",
                                 "The move was cut short last time and could not be taken back completely (%1). The "
                                 "backup made before the move holds the previous state.")
                .arg(u.nichtZurueck.join(QStringLiteral(", ")));
        return sicherungText("Ein beim letzten Mal unterbrochener Vorgang ließ sich nicht ganz zurücknehmen: %1",
                             "An operation cut short last time could not be taken back completely: %1")
            .arg(u.nichtZurueck.join(QStringLiteral(", ")));
    }
    if (u.art == u"umzug")
        return u.abgeschlossen
                   ? sicherungText("Der Umzug wurde beim letzten Mal unterbrochen, nachdem alle Dateien ersetzt waren. Er ist "
                                   "jetzt abgeschlossen: Die Daten sind die des anderen Rechners.",
                                   "The move was cut short last time after every file had been replaced. It has now been "
                                   "completed: the data are those of the other computer.")
                   : sicherungText("Der Umzug wurde beim letzten Mal unterbrochen und ist zurückgenommen: Die Daten sind "
                                   "wieder die dieses Rechners, wie vor dem Umzug.",
                                   "The move was cut short last time and has been taken back: the data are this "
                                   "computer's again, as before the move.");
    if (u.art == u"sicherung")
        return sicherungText("Das Einspielen der Sicherung wurde beim letzten Mal unterbrochen. Es ist jetzt abgeschlossen.",
                             "Restoring the backup was cut short last time. It has now been completed.");
    return u.abgeschlossen
               ? sicherungText("Das Verschieben von Produktionsordnern wurde beim letzten Mal unterbrochen. Es ist jetzt "
                               "abgeschlossen.",
                               "Moving production folders was cut short last time. It has now been completed.")
               : sicherungText("Das Umbenennen eines Produktionsordners wurde beim letzten Mal unterbrochen und ist "
                               "zurückgenommen.",
                               "Renaming a production folder was cut short last time and has been taken back.");
}

}  // namespace

void AppState::_unterbrocheneAbschliessen() {
    _ordnerVerlegt.clear();
    if (supportDir.isEmpty()) return;
    const std::shared_ptr<FileSystem> fs = dateisystem();
    // Another Kulisso that has these data open, or one starting or moving data in: what
    // lies here is theirs, no step cut short. (The store's open then tells the user.)
    // Held on until the store opens: what this start makes meanwhile is its own.
    try {
        m_ordnerSperre = fs->lockExclusive(supportDir + QStringLiteral("/kulisso.lock"));
    } catch (const std::exception&) {
        return;
    }
    const std::optional<QList<UnterbrocheneUmbenennung>> gefunden =
        unterbrocheneUmbenennungenAbschliessen(umbenennungsProtokolle(supportDir), *fs);
    if (!gefunden) return;
    QStringList texte;
    bool ganz = true;
    for (const UnterbrocheneUmbenennung& u : *gefunden) {
        const QString text = unterbrochenText(u);
        CrashLog::record(text, std::nullopt, QStringLiteral("laden"));
        texte << text;
        ganz = ganz && u.fehler.isEmpty() && u.nichtZurueck.isEmpty();
        _ordnerVerlegt << u.verlegt;
        // The old data's trash folder, once its folders went with the others.
        if (u.art == u"wegraeumen")
            for (const auto& [vorher, jetzt] : u.verlegt)
                if (QFileInfo(QFileInfo(vorher).absolutePath()).fileName() == u"Papierkorb") QDir().rmdir(QFileInfo(vorher).absolutePath());
    }
    if (!texte.isEmpty()) unterbrochenHinweis = UnterbrochenHinweis{texte.join(QLatin1Char(' ')), ganz};

    // What steps cut short before any record named them left in the data folder: the
    // folder in which a move file's box was checked, the copy of a backup being restored
    // or read (and the folder of such copies), and backups whose copying did not end. Nothing runs here yet that uses them.
    const QDir ordner(supportDir);
    for (const QString& n : ordner.entryList({QStringLiteral(".umzug-*"), QStringLiteral(".sicherung_lesen-*")},
                                             QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(ordner.filePath(n)).removeRecursively();
    for (const QString& n : ordner.entryList({QStringLiteral("kulisso.quelm.wiederhergestellt*"), QStringLiteral("sicherung_lesen.*")},
                                             QDir::Files | QDir::Hidden | QDir::System))
        entferneDateiStill(ordner.filePath(n));
    const QDir backups(supportDir + QStringLiteral("/backups"));
    for (const QString& n : backups.entryList({QStringLiteral("*.teil-*")}, QDir::Files | QDir::Hidden | QDir::System))
        entferneDateiStill(backups.filePath(n));
}

QList<BackupEintrag> AppState::listBackups() const { return listBackupsIn(supportDir); }

QList<BackupEintrag> AppState::listBackupsIn(const QString& supportOrdner) {
    QList<BackupEintrag> r;
    if (supportOrdner.isEmpty()) return r;
    for (const QString& pfad : backupDateien(supportOrdner + QStringLiteral("/backups")))
        r.append({pfad, QFileInfo(pfad).lastModified()});
    return r;
}

void AppState::setBackupFolder(const QString& ordner) {
    backupFolder = ordner;
    _put(QStringLiteral("backupFolder"), ordner);
    notifyListeners();
}

void AppState::setAutoBackupMinutes(int64_t minuten) {
    autoBackupMinutes = minuten;
    _put(QStringLiteral("autoBackupMinutes"), minuten);
    _restartAutoBackupTimer();
    notifyListeners();
}

void AppState::_restartAutoBackupTimer() {
    autoBackupTimer.stop();
    if (autoBackupMinutes <= 0) return;
    // The timer counts in int milliseconds; a longer period than it can hold waits as
    // long as it can.
    const int64_t ms = std::min<int64_t>(autoBackupMinutes, std::numeric_limits<int>::max() / 60'000) * 60'000;
    autoBackupTimer.start(int(ms));
}

// ---- Move to another computer ------------------------------------------------------

namespace {

// Names inside a move file besides "kulisso/...": the media folder and its index.
const QString kUmzugMedien = QStringLiteral("medien");
const QString kUmzugVerweise = QStringLiteral("medien.json");

// Calls `f` with every media path of one production's JSON: the fields
// `umzugMedienPfade` reads from the models (time plan, rehearsal photos, video list,
// whiteboard files, the files of link modules). No other text of it is touched.
template <class F>
void medienFelder(Json& produktion, const F& f) {
    if (!produktion.is_object()) return;
    const auto liste = [&](const char* name, const char* feld) {
        const auto l = produktion.find(name);
        if (l == produktion.end() || !l->is_array()) return;
        for (Json& e : *l) {
            if (!e.is_object()) continue;
            const auto v = e.find(feld);
            if (v != e.end() && v->is_string()) f(*v);
        }
    };
    liste("timePlan", "filePath");
    liste("rehearsalNotes", "photoPath");
    liste("videoClips", "file");
    liste("tafel", "file");
    const auto module = produktion.find("customModules");
    if (module == produktion.end() || !module->is_array()) return;
    for (Json& m : *module) {
        if (!m.is_object()) continue;
        const auto typ = m.find("type");
        if (typ == m.end() || !typ->is_string() || typ->get_ref<const std::string&>() != "links") continue;
        const auto zeilen = m.find("rows");
        if (zeilen == m.end() || !zeilen->is_array()) continue;
        for (Json& z : *zeilen)
            if (z.is_array() && z.size() >= 2 && z[1].is_string()) f(z[1]);
    }
}

// Every media path the productions name, each once, in the order met: Audio Mark
// sounds, rehearsal photos, the video list, files on the whiteboard and the files of
// link modules. Prompt-book PDFs are names in the prompt-book folder, which travels
// with the folder "kulisso"; prop and module photos are inside the box.
QStringList umzugMedienPfade(const QList<Production>& produktionen) {
    QStringList r;
    QSet<QString> gesehen;
    const auto dazu = [&](const QString& p) {
        if (p.isEmpty() || gesehen.contains(p)) return;
        gesehen.insert(p);
        r << p;
    };
    for (const Production& p : produktionen) {
        for (const TimelineEntry& e : p.timePlan) dazu(e.filePath);
        for (const RehearsalNote& n : p.rehearsalNotes)
            if (n.photoPath) dazu(*n.photoPath);
        for (const VideoClip& c : p.videoClips) dazu(c.file);
        for (const TafelElement& e : p.tafel) dazu(e.datei);
        for (const CustomModule& m : p.customModules)
            if (m.type == u"links")
                for (const QStringList& zeile : m.rows)
                    if (zeile.size() >= 2) dazu(zeile[1]);
    }
    return r;
}

// Packs the box file, the folder "kulisso" of `supportDir` and the media the
// productions name elsewhere (`medien`) into `targetPath`: built beside the target,
// brought onto the device, then renamed over it. Only files, so it runs on a worker.
UmzugExport umzugPacken(const QString& supportDir, const QString& targetPath, QStringList medien, const QStringList& papierkorb,
                        bool englisch) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    UmzugExport ergebnis;
    QString tmp;
    try {
        struct Eintrag {
            QString name;    // in the zip, "/"-joined
            QString quelle;  // on disk
            bool speichern = false;
        };
        QList<Eintrag> eintraege;
        if (QFileInfo::exists(supportDir + QStringLiteral("/kulisso.quelm")))
            eintraege.append({QStringLiteral("kulisso.quelm"), supportDir + QStringLiteral("/kulisso.quelm")});
        const QString kulissoOrdner = supportDir + QStringLiteral("/kulisso");
        QStringList dateien;
        if (QFileInfo(kulissoOrdner).isDir()) {
            QDirIterator it(kulissoOrdner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            const QDir basis(supportDir);
            while (it.hasNext()) {
                const QString pfad = it.next();
                if (it.fileInfo().isSymLink() || !it.fileInfo().isFile()) continue;
                dateien << basis.relativeFilePath(pfad);
            }
            std::sort(dateien.begin(), dateien.end());
        }
        const QSet<QString> imKulissoOrdner(dateien.cbegin(), dateien.cend());
        for (const QString& d : std::as_const(dateien)) eintraege.append({d, supportDir + QLatin1Char('/') + d});
        if (eintraege.isEmpty()) {
            ergebnis.fehler = w("Keine Daten zum Sichern gefunden.", "No data found to back up.");
            return ergebnis;
        }

        // The productions in the trash keep their media too, to be there when one is
        // restored on the other computer. An entry that cannot be read names none.
        QSet<QString> gesehen(medien.cbegin(), medien.cend());
        for (const QString& text : papierkorb) {
            try {
                Json p = liesJsonBegrenzt(text.toStdString());
                medienFelder(p, [&](Json& v) {
                    const QString pfad = qText(v);
                    if (pfad.isEmpty() || gesehen.contains(pfad)) return;
                    gesehen.insert(pfad);
                    medien << pfad;
                });
            } catch (const std::exception& e) {
                CrashLog::record(e, std::nullopt, QStringLiteral("umzug-export"));
            }
        }

        // A medium in the folder "kulisso" travels with it; any other one gets an entry
        // of its own under "medien/". The index tells the import which path was which.
        Json verweise = Json::object();
        Namensvergabe namen;
        const QString kulissoPraefix = QDir::cleanPath(kulissoOrdner) + QLatin1Char('/');
        for (const QString& pfad : medien) {
            if (!QDir::isAbsolutePath(pfad)) continue;  // an address, or a bare name from a show file
            const QString sauber = QDir::cleanPath(pfad);
            if (sauber.startsWith(kulissoPraefix)) {
                const QString rel = QStringLiteral("kulisso/") + sauber.mid(kulissoPraefix.size());
                if (imKulissoOrdner.contains(rel)) {
                    verweise[pfad.toStdString()] = rel.toStdString();
                    continue;
                }
            }
            QFile probe(pfad);
            if (!fuehrtZuRegulaererDatei(pfad) || !probe.open(QIODevice::ReadOnly)) {
                ergebnis.fehlend << pfad;
                continue;
            }
            const QString name = kUmzugMedien + QLatin1Char('/') + namen.fuer(pfad);
            eintraege.append({name, pfad, true});
            verweise[pfad.toStdString()] = name.toStdString();
        }
        const std::string verweisText = Json{{"version", 1}, {"verweise", verweise}}.dump();

        tmp = targetPath + QStringLiteral(".tmp-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        int code = 0;
        ZipZu a{zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code)};
        if (!a.za) throw Fehlschlag(tmp + QStringLiteral(": ") + zipFehler(code));
        const auto hinzu = [&](const QString& name, zip_source_t* src, bool speichern) {
            if (!src) throw Fehlschlag(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(a.za)));
            const zip_int64_t idx = zip_file_add(a.za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (idx < 0) {
                zip_source_free(src);
                throw Fehlschlag(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(a.za)));
            }
            // Media are mostly compressed already; storing them keeps large videos fast.
            zip_set_file_compression(a.za, zip_uint64_t(idx), speichern ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        };
        for (const Eintrag& e : std::as_const(eintraege))
            hinzu(e.name, zip_source_file(a.za, QFile::encodeName(e.quelle).constData(), 0, -1), e.speichern);
        // libzip reads the buffer at close time; it lives until then.
        hinzu(kUmzugVerweise, zip_source_buffer(a.za, verweisText.data(), verweisText.size(), 0), false);
        if (zip_close(a.za) != 0) {
            const QString ursache = QString::fromUtf8(zip_strerror(a.za));
            CrashLog::record(ursache, std::nullopt, QStringLiteral("umzug-export"));
            QFile::remove(tmp);
            ergebnis.fehler = w("Archiv konnte nicht erstellt werden.", "The archive could not be created.");
            return ergebnis;
        }
        a.za = nullptr;
        QFile fertig(tmp);
        if (!fertig.open(QIODevice::ReadWrite) || ::fsync(fertig.handle()) != 0)
            throw Fehlschlag(tmp + QStringLiteral(": ") + fertig.errorString());
        fertig.close();
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(targetPath).constData()) != 0)
            throw Fehlschlag(targetPath + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
        return ergebnis;
    } catch (const std::exception& e) {
        if (!tmp.isEmpty()) QFile::remove(tmp);
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-export"));
        ergebnis.fehler = w("Sichern fehlgeschlagen: ", "Backup failed: ") + QString::fromUtf8(e.what());
        ergebnis.fehlend.clear();
        return ergebnis;
    }
}

}  // namespace

std::optional<QString> AppState::exportUmzugZip(const QString& targetPath, QStringList* fehlend) {
    const UmzugExport r = exportUmzugZipStarten(targetPath).result();
    if (fehlend) *fehlend = r.fehlend;
    return r.fehler;
}

QFuture<UmzugExport> AppState::exportUmzugZipStarten(const QString& targetPath) {
    const auto fertig = [](std::optional<QString> r) { return QtFuture::makeReadyFuture(UmzugExport{std::move(r), {}}); };
    if (supportDir.isEmpty())
        return fertig(waehle(QStringLiteral("Datenordner nicht gefunden."), QStringLiteral("Data folder not found.")));
    try {
        // The box file on disk must hold every change, also one still waiting.
        flushPendingSave();
        _flushPendingUndo();
        if (_box) _box->flush().get();
        if (m_persistFehlgeschlagen) throw Fehlschlag(QStringLiteral("Die letzten Änderungen ließen sich nicht speichern."));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-export"));
        return fertig(waehle(QStringLiteral("Sichern fehlgeschlagen: "), QStringLiteral("Backup failed: ")) +
                      QString::fromUtf8(e.what()));
    }
    // Packing reads every media file: on a worker. A save made meanwhile may reach the
    // copy of the box file or not; what was saved before the export is always in it.
    const bool englisch = waehle(QStringLiteral("de"), QStringLiteral("en")) == u"en";
    QStringList korb;
    for (const PapierkorbEintrag& e : std::as_const(papierkorb)) korb << e.json;
    return QtConcurrent::run([dir = supportDir, targetPath, medien = umzugMedienPfade(productions), korb, englisch] {
        return umzugPacken(dir, targetPath, medien, korb, englisch);
    });
}

// ---- Importing a move: files on workers, the state on the GUI thread ------------------

namespace {

// What the check of a move file found: the entries to unpack with their targets, and
// the box file, already unpacked beside the data, opened once on its own and pointed at
// the media's new places.
struct UmzugPruefung {
    std::optional<QString> fehler;
    std::shared_ptr<QTemporaryDir> probe;
    QList<std::pair<ZipAblage, QString>> dateien;  // entry, target
    // The production folders the new data name (their productions' and their trash's).
    QSet<QString> neueOrdner;
};

// Whether creating what is missing of `pfad`'s folder and writing `pfad` stays inside
// `wurzel` (resolved): the nearest folder of it that exists must lie there, so a link
// among the folders cannot lead the write elsewhere.
bool bleibtImOrdner(const QString& wurzel, const QString& pfad) {
    QString o = QFileInfo(pfad).absolutePath();
    while (!QFileInfo::exists(o)) {
        const QString hoch = QFileInfo(o).absolutePath();
        if (hoch == o) return false;
        o = hoch;
    }
    const QString k = QFileInfo(o).canonicalFilePath();
    return !k.isEmpty() && (k == wurzel || k.startsWith(wurzel + QLatin1Char('/')));
}

// Appended to the message of a refused or failed import that left every file as it was.
QString nichtsErsetzt(bool englisch) {
    return QString::fromUtf8(englisch ? " (nothing was replaced)" : " (nichts wurde ersetzt)");
}

// Calls `f` with every folder that `rel` (a "/"-joined path) lies in, innermost first.
template <class F>
void fuerJedenElternordner(const QString& rel, const F& f) {
    for (qsizetype i = rel.lastIndexOf(QLatin1Char('/')); i > 0; i = rel.lastIndexOf(QLatin1Char('/'), i - 1)) f(rel.left(i));
}

// Every target of a move against every other one, before anything is written: a path
// that one entry writes as a file and another one needs as a folder (or one written
// twice) cannot be unpacked as the file says, so the whole file is refused, naming it.
// `dateien` are the files to write as (path relative to the data folder, entry name);
// `ordner` the folder entries, relative as well.
void zieleVertragenSich(const QList<std::pair<QString, QString>>& dateien, const QStringList& ordner, bool englisch) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    QSet<QString> alsOrdner(ordner.cbegin(), ordner.cend());
    for (const QString& o : ordner) fuerJedenElternordner(o, [&](const QString& e) { alsOrdner.insert(e); });
    QSet<QString> alsDatei;
    for (const auto& [rel, name] : dateien) {
        if (alsDatei.contains(rel))
            throw Fehlschlag(w("Die Umzugsdatei enthält einen Eintrag zweimal: ", "the move file holds an entry twice: ") + name);
        alsDatei.insert(rel);
        fuerJedenElternordner(rel, [&](const QString& e) { alsOrdner.insert(e); });
    }
    for (const auto& [rel, name] : dateien)
        if (alsOrdner.contains(rel))
            throw Fehlschlag(w("Die Umzugsdatei enthält „%1“ als Datei und als Ordner", "the move file holds “%1” as a file and as a folder")
                                 .arg(name));
}

// Every media path of one production's JSON that is one of the old paths becomes its
// new one; other texts stay, whatever they hold.
bool verweiseUmsetzen(Json& produktion, const std::unordered_map<std::string, std::string>& neu) {
    bool geaendert = false;
    medienFelder(produktion, [&](Json& v) {
        const auto it = neu.find(v.get_ref<const std::string&>());
        if (it == neu.end()) return;
        v = it->second;
        geaendert = true;
    });
    return geaendert;
}

// Reads the move file and checks it without replacing anything of this computer: the
// names of its entries (only what an export writes, none that reaches outside the data
// folder), their sizes against `grenzen` and the free space, and its box. Plain file
// work, so it runs on a worker.
// `kennung`: this computer's machine id, which the new box takes over from the other
// computer's before it is put in place, so that the data never hold the other's identity
// here, however the move ends (done here, or finished by a later start).
UmzugPruefung umzugPruefen(const QString& supportDir, const QString& sourcePath, const PaketGrenzen& grenzen, bool englisch,
                           const QString& kennung) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    UmzugPruefung r;
    if (!fuehrtZuRegulaererDatei(sourcePath)) {
        r.fehler = w("Datei nicht gefunden.", "File not found.");
        return r;
    }
    try {
        int code = 0;
        ZipZu a{zip_open(QFile::encodeName(sourcePath).constData(), ZIP_RDONLY, &code)};
        if (!a.za) throw Fehlschlag(zipFehler(code));
        const zip_int64_t anzahl = zip_get_num_entries(a.za, 0);
        std::optional<ZipAblage> boxEintrag, verweisEintrag;
        QList<ZipAblage> kulisso, medien;
        QString fremd;  // the first entry no export writes
        // For the check of every target against every other: the files as (path
        // relative to the data folder, entry name), the folder entries.
        QList<std::pair<QString, QString>> alsDatei;
        QStringList alsOrdner;
        for (zip_int64_t i = 0; i < anzahl; ++i) {
            const char* roh = zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            if (!roh) throw Fehlschlag(QString::fromUtf8(zip_strerror(a.za)));
            const QString name = QString::fromUtf8(roh);
            if (unsichererZipName(name))
                throw Fehlschlag(w("unzulässiger Eintrag in der Umzugsdatei: ", "unsafe entry in the move file: ") + name);
            // An export writes files and folders only; a link (or a device, a fifo) is
            // nothing the import may create, whatever its name.
            zip_uint8_t system = 0;
            zip_uint32_t attribute = 0;
            if (zip_file_get_external_attributes(a.za, zip_uint64_t(i), 0, &system, &attribute) != 0)
                throw Fehlschlag(QString::fromUtf8(zip_strerror(a.za)));
            const zip_uint32_t art = system == ZIP_OPSYS_UNIX ? (attribute >> 16) & S_IFMT : 0;
            const bool ordnerEintrag = name.endsWith(QLatin1Char('/')) || art == S_IFDIR;
            if (!ordnerEintrag && art != 0 && art != S_IFREG)
                throw Fehlschlag(w("Die Umzugsdatei enthält eine Verknüpfung oder Sonderdatei: ",
                                   "the move file holds a link or special file: ") + name);
            QStringList teile;
            for (const QString& t : name.split(QLatin1Char('/')))
                if (!t.isEmpty() && t != u".") teile << t;
            if (teile.isEmpty()) continue;
            const QString rel = teile.join(QLatin1Char('/'));
            if (ordnerEintrag) {
                alsOrdner << rel;
                continue;
            }
            const ZipAblage e{quint64(i), rel, 0};
            if (teile[0] != kUmzugMedien) alsDatei.append({rel, name});
            if (rel == u"kulisso.quelm") {
                if (!boxEintrag) boxEintrag = e;
            } else if (rel == kUmzugVerweise) {
                if (!verweisEintrag) verweisEintrag = e;
            } else if (teile.size() >= 2 && teile[0] == u"kulisso") {
                kulisso.append(e);
            } else if (teile.size() == 2 && teile[0] == kUmzugMedien) {
                medien.append(e);
            } else if (fremd.isEmpty()) {
                fremd = name;
            }
        }
        if (!boxEintrag) {
            r.fehler = w("Das ist keine Kulisso-Umzugsdatei (Datenbank fehlt).",
                         "This is not a Kulisso transfer file (database missing).");
            return r;
        }
        // Backups, the crash log and the store's own files are this computer's; a move
        // file that brings any of them is not one Kulisso wrote.
        if (!fremd.isEmpty())
            throw Fehlschlag(w("Die Umzugsdatei enthält, was keine Umzugsdatei enthält: ",
                               "the move file holds what no move file holds: ") + fremd);

        // Room for all of it, and for the backup of the box made before anything is replaced.
        QList<ZipAblage> raum{*boxEintrag};
        if (verweisEintrag) raum << *verweisEintrag;
        raum << kulisso << medien;
        const qint64 sicherung = QFileInfo(supportDir + QStringLiteral("/kulisso.quelm")).size();
        pruefeZipRaum(a.za, raum, supportDir, grenzen, ZipArt::umzug, sicherung);
        qsizetype k = 0;
        boxEintrag = raum[k++];
        if (verweisEintrag) verweisEintrag = raum[k++];

        // The media get a folder of their own in "kulisso", new for this import, so no
        // file of this computer (that an older backup may name) is replaced by them.
        const QString wurzel = QFileInfo(supportDir).canonicalFilePath();
        QString medienOrdner;
        if (!medien.isEmpty()) {
            const QString basis = supportDir + QStringLiteral("/kulisso/umzug_medien/") + stempelJetzt();
            medienOrdner = basis;
            for (int n = 2;; ++n) {
                bool belegt = QFileInfo::exists(medienOrdner);
                const QString rel = QDir(supportDir).relativeFilePath(medienOrdner) + QLatin1Char('/');
                for (const ZipAblage& e : std::as_const(kulisso)) belegt = belegt || e.name.startsWith(rel);
                if (!belegt) break;
                medienOrdner = basis + QLatin1Char('-') + QString::number(n);
            }
        }
        std::unordered_map<std::string, QString> ziele;  // entry name -> target
        for (; k < raum.size(); ++k) {
            const ZipAblage& e = raum[k];
            const QString ziel = e.name.startsWith(kUmzugMedien + QLatin1Char('/'))
                                     ? medienOrdner + e.name.mid(kUmzugMedien.size())
                                     : supportDir + QLatin1Char('/') + e.name;
            const QFileInfo zf(ziel);
            if (!bleibtImOrdner(wurzel, ziel) || (zf.isDir() && zf.isSymLink()))
                throw Fehlschlag(w("Ziel liegt nicht im Datenordner: ", "target outside the data folder: ") + e.name);
            // What lies here already must let the file take its place: no folder at
            // it, no file where it needs a folder.
            if (zf.isDir())
                throw Fehlschlag(w("„%1“ ist hier ein Ordner", "“%1” is a folder here").arg(e.name));
            for (QString o = zf.absolutePath(); !QFileInfo(o).isDir(); o = QFileInfo(o).absolutePath())
                if (QFileInfo(o).exists() || QFileInfo(o).isSymLink())
                    throw Fehlschlag(w("„%1“ braucht einen Ordner, wo hier eine Datei liegt: ", "“%1” needs a folder where a file lies here: ")
                                         .arg(e.name) +
                                     QDir(supportDir).relativeFilePath(o));
            if (e.name.startsWith(kUmzugMedien + QLatin1Char('/'))) alsDatei.append({QDir(supportDir).relativeFilePath(ziel), e.name});
            r.dateien.append({e, ziel});
            ziele[e.name.toStdString()] = ziel;
        }
        zieleVertragenSich(alsDatei, alsOrdner, englisch);

        // The new box file is unpacked and opened once on its own before anything of
        // this computer changes, so a broken one is refused here.
        r.probe = std::make_shared<QTemporaryDir>(supportDir + QStringLiteral("/.umzug-XXXXXX"));
        if (!r.probe->isValid()) throw Fehlschlag(r.probe->errorString());
        const QString probeBox = r.probe->path() + QStringLiteral("/kulisso.quelm");
        entpackeZipEintrag(a.za, *boxEintrag, probeBox, nullptr);

        // Which path of the other computer each entry was: those texts of the
        // productions become the paths of the copies here.
        std::unordered_map<std::string, std::string> neu;
        if (verweisEintrag) {
            const QString datei = r.probe->path() + QLatin1Char('/') + kUmzugVerweise;
            if (verweisEintrag->groesse > grenzen.json) throw Fehlschlag(kUmzugVerweise + w(" ist zu groß", " is too large"));
            entpackeZipEintrag(a.za, *verweisEintrag, datei, nullptr);
            Json index;
            try {
                const QByteArray bytes = liesAusOrdner(r.probe->path(), kUmzugVerweise, grenzen.json);
                index = liesJsonBegrenzt(bytes.constData(), bytes.constData() + bytes.size());
            } catch (const std::exception& e) {
                throw Fehlschlag(kUmzugVerweise + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
            const auto v = index.is_object() ? index.find("verweise") : index.end();
            if (!index.is_object() || v == index.end() || !v->is_object())
                throw Fehlschlag(kUmzugVerweise + w(" ist beschädigt", " is damaged"));
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (!it.value().is_string()) continue;
                QStringList teile;
                for (const QString& t : qText(it.value()).split(QLatin1Char('/')))
                    if (!t.isEmpty() && t != u".") teile << t;
                const auto z = ziele.find(teile.join(QLatin1Char('/')).toStdString());
                if (z != ziele.end()) neu[it.key()] = z->second.toStdString();
            }
            QFile::remove(datei);
        }
        {
            QuelmImpl pruefer(FileSystem::platform(), [](const QString&) {});
            pruefer.init(r.probe->path());
            std::shared_ptr<BoxImpl> box = pruefer.openBox(QStringLiteral("kulisso"));
            // A box the store had to mend has lost what the damaged bytes held (a
            // production, its Audio Mark ...): it does not replace the intact data here.
            if (const std::optional<QuelmRecovery> schaden = box->recovery()) {
                box->close().get();
                QStringList namen;
                for (const QuelmKey& k : schaden->lostKeys + schaden->olderKeys) namen << k.describe();
                QString text = AppLocalizations::anzahlIn(
                    schaden->droppedBytes,
                    w("Die Datenbank in der Umzugsdatei ist beschädigt: %1 Byte ist unlesbar",
                      "the database in the move file is damaged: %1 byte cannot be read"),
                    w("Die Datenbank in der Umzugsdatei ist beschädigt: %1 Bytes sind unlesbar",
                      "the database in the move file is damaged: %1 bytes cannot be read"));
                if (!namen.isEmpty()) text += w(", betroffen: ", ", affected: ") + namen.join(QStringLiteral(", "));
                throw Fehlschlag(text);
            }
            QList<std::pair<QuelmKey, QuelmValue>> geaendert{{QStringLiteral("machineId"), QuelmValue(kennung)}};
            // A trash the state cannot read, or an entry of it, stays as it came:
            // the state keeps such entries in the trash as they are.
            const QString korbText = boxText(*box, "papierkorb", {});
            Json korb;
            try {
                korb = liesJsonBegrenzt(korbText.toStdString());
            } catch (const std::exception&) {
            }
            // The folders the new data name: they are theirs, not this computer's old ones.
            try {
                const Json von = liesJsonBegrenzt(boxText(*box, "prodOrdnerVon", {}).toStdString());
                if (von.is_object())
                    for (const auto& [id, ordner] : von.items())
                        if (ordner.is_string()) r.neueOrdner.insert(QDir::cleanPath(qText(ordner)));
            } catch (const std::exception&) {
            }
            if (korb.is_array())
                for (const Json& e : korb) {
                    const auto o = e.is_object() ? e.find("ordner") : e.end();
                    if (e.is_object() && o != e.end() && o->is_string()) r.neueOrdner.insert(QDir::cleanPath(qText(*o)));
                }
            // The productions and those in the trash (each an entry's text) name the
            // media by the other computer's paths.
            if (!neu.empty()) {
                const QuelmValue v = box->get(QStringLiteral("productions"));
                if (const QuelmText* t = v.getIf<QuelmText>()) {
                    Json liste = liesJsonBegrenzt(t->utf8().constData(), t->utf8().constData() + t->utf8().size());
                    bool anders = false;
                    if (liste.is_array())
                        for (Json& p : liste) anders = verweiseUmsetzen(p, neu) || anders;
                    if (anders) geaendert.append({QStringLiteral("productions"), QuelmText::fromUtf8(QByteArray::fromStdString(liste.dump()))});
                }
                bool korbAnders = false;
                if (korb.is_array())
                    for (Json& e : korb) {
                        const auto j = e.is_object() ? e.find("json") : e.end();
                        if (!e.is_object() || j == e.end() || !j->is_string()) continue;
                        try {
                            Json p = liesJsonBegrenzt(j->get_ref<const std::string&>());
                            if (!verweiseUmsetzen(p, neu)) continue;
                            *j = p.dump();
                            korbAnders = true;
                        } catch (const std::exception&) {
                        }
                    }
                if (korbAnders) geaendert.append({QStringLiteral("papierkorb"), QString::fromStdString(korb.dump())});
            }
            box->putAll(geaendert).get();
            box->flush().get();
            box->close().get();
        }
        // Whatever the probe cut off a damaged tail must not travel further.
        QFile::remove(r.probe->path() + QStringLiteral("/kulisso.lock"));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        r.fehler = w("Einspielen fehlgeschlagen: ", "Import failed: ") + QString::fromUtf8(e.what()) + nichtsErsetzt(englisch);
        r.probe.reset();
        r.dateien.clear();
    }
    return r;
}

// Brings the files just written below `ordner` onto the device: one syncfs(2) for all of
// them, as the box writer flushes once per batch rather than once per write. Where the
// system has none, each file on its own.
void umzugAufsGeraet(const QString& ordner, const QStringList& dateien) {
#ifdef __linux__
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        const int r = ::syncfs(fd);
        const int nummer = errno;
        ::close(fd);
        if (r != 0) throw Fehlschlag(ordner + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(nummer)));
        return;
    }
#endif
    for (const QString& d : dateien) synchronisiere(d);
}

// The folders of the replaced productions that go out of the folder root after a move
// (those the old data knew and the new data do not name), into one new folder `ziel`
// beside the root, keeping their places relative to it, so that nothing in the root
// looks like a production that is not one. Its journal is put in force by a step of the
// move itself: it counts only once every file of the move is in, a start after the
// process died on the way finishes it then, and it is gone with the move taken back.
struct UmzugWegraeumen {
    QString protokolle, basis, vorschlag;
    QStringList weg;  // the folders (those not there are left out when the move plans it)
    std::shared_ptr<FileSystem> fs;
    // Made by the move, after its own journal, when any of them is there.
    QString ziel;
    std::unique_ptr<Umbenennungen> u;
};

// The production folders of the data a move replaces, as the state knew them, less those
// the new data name; none when there are none. From the state's notes alone: the move
// looks at the disk, on its worker.
std::shared_ptr<UmzugWegraeumen> umzugWegraeumenPlanen(const AppState& s, const QSet<QString>& neu, bool englisch,
                                                       std::shared_ptr<FileSystem> fs) {
    const QString basis = QDir::cleanPath(s._prodOrdnerBasis);
    if (s._prodOrdnerBasis.isEmpty()) return nullptr;
    QStringList alt;
    for (const QString& o : s._ordnerVon) alt << o;
    for (const PapierkorbEintrag& e : s.papierkorb)
        if (e.ordner) alt << *e.ordner;
    auto plan = std::make_shared<UmzugWegraeumen>();
    for (const QString& o : std::as_const(alt)) {
        const QString c = QDir::cleanPath(o);
        if (c.startsWith(basis + QLatin1Char('/')) && !neu.contains(c) && !plan->weg.contains(c)) plan->weg << c;
    }
    if (plan->weg.isEmpty()) return nullptr;
    plan->vorschlag = basis + QString::fromUtf8(englisch ? " before the move " : " vor dem Umzug ") + stempelJetzt();
    plan->protokolle = umbenennungsProtokolle(s.supportDir);
    plan->basis = basis;
    plan->fs = std::move(fs);
    return plan;
}

// Unpacks every entry beside its target and brings all of them onto the device before
// anything is replaced; then puts them in place, the box last, each old file set aside
// until every new one is in. The whole of it is one journal of renames (written before
// the first file is unpacked): a failure at any step, or a start after the process died
// at any step, takes back what was replaced and removes what was unpacked, so every file
// of the data folder is as it was; once every new file is in, it only removes what was
// set aside. With `weg`, the journal that puts the old production folders away is one of
// its new files. The state's box is closed meanwhile. The renames go through `fs`, the
// state's file system.
std::optional<QString> umzugAuspacken(const QString& supportDir, const QString& sourcePath, const UmzugPruefung& p,
                                      bool englisch, FileSystem& fs, UmzugWegraeumen* weg) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    Umbenennungen u(umbenennungsProtokolle(supportDir), QStringLiteral("umzug"), supportDir, Umbenennungen::Richtung::zurueck,
                    fs);
    u.eigeneNeue(true);
    // The plan: the folders to make, parents first, and beside each target its new file.
    QList<std::pair<ZipAblage, QString>> auspacken;  // entry, unpacked beside its target
    QStringList neueOrdner;
    for (const auto& [e, ziel] : p.dateien) {
        QStringList fehlen;
        for (QString o = QFileInfo(ziel).absolutePath(); !QFileInfo::exists(o) && !neueOrdner.contains(o);
             o = QFileInfo(o).absolutePath())
            fehlen.prepend(o);
        for (const QString& o : std::as_const(fehlen)) u.ordner(o);
        neueOrdner << fehlen;
        const QString teil = ziel + QStringLiteral(".teil-") + u.stempel();
        u.ersetzen(teil, ziel);
        auspacken.append({e, teil});
    }
    // Made after the move's own journal, so that a start, which settles the older one
    // first, knows whether the move was done before it looks at this one.
    QString wegTeil;
    if (weg) {
        QStringList da;
        for (const QString& o : std::as_const(weg->weg)) {
            const QFileInfo fi(o);
            if (fi.isDir() && !fi.isSymLink()) da << o;
        }
        weg->weg = da;
        weg->ziel = weg->vorschlag;
        for (int n = 2; QFileInfo::exists(weg->ziel) || QFileInfo(weg->ziel).isSymLink(); ++n)
            weg->ziel = weg->vorschlag + QLatin1Char('-') + QString::number(n);
    }
    if (weg && !weg->weg.isEmpty()) {
        weg->u = std::make_unique<Umbenennungen>(weg->protokolle, QStringLiteral("wegraeumen"), QFileInfo(weg->basis).absolutePath(),
                                                 Umbenennungen::Richtung::vorwaerts, *weg->fs);
        weg->u->einzeln(true);
        for (const QString& o : std::as_const(weg->weg)) weg->u->ersetzen(o, weg->ziel + QLatin1Char('/') + QDir(weg->basis).relativeFilePath(o));
        wegTeil = weg->u->protokoll() + QStringLiteral(".teil-") + u.stempel();
        u.ersetzen(wegTeil, weg->u->protokoll());
    }
    u.ersetzen(p.probe->path() + QStringLiteral("/kulisso.quelm"), supportDir + QStringLiteral("/kulisso.quelm"));
    u.rest(p.probe->path());
    const auto ohneWegraeumen = [weg] {
        if (weg) weg->u.reset();
    };
    try {
        u.anmelden();
        if (weg && weg->u) weg->u->vormerken(wegTeil);
        int code = 0;
        ZipZu a{zip_open(QFile::encodeName(sourcePath).constData(), ZIP_RDONLY, &code)};
        if (!a.za) throw Fehlschlag(zipFehler(code));
        for (const QString& o : std::as_const(neueOrdner))
            if (!QFileInfo(o).isDir() && !QDir().mkdir(o)) throw Fehlschlag(o + QStringLiteral(": Ordner fehlt"));
        QStringList geschrieben;
        for (const auto& [e, teil] : std::as_const(auspacken)) {
            entpackeZipEintrag(a.za, e, teil, nullptr, false);
            geschrieben << teil;
        }
        geschrieben << p.probe->path() + QStringLiteral("/kulisso.quelm");
        umzugAufsGeraet(supportDir, geschrieben);
    } catch (const std::exception& e) {
        u.zuruecknehmen();
        ohneWegraeumen();
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        return w("Einspielen fehlgeschlagen: ", "Import failed: ") + QString::fromUtf8(e.what()) + nichtsErsetzt(englisch);
    }

    try {
        u.ausfuehren();
    } catch (const std::exception& e) {
        const QStringList nichtZurueck = u.zuruecknehmen();
        ohneWegraeumen();
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        QString text = w("Einspielen fehlgeschlagen: ", "Import failed: ") + QString::fromUtf8(e.what());
        if (nichtZurueck.isEmpty()) return text + nichtsErsetzt(englisch);
        return text + w(" (nicht zurückgesetzt: %1; die Sicherung hält den bisherigen Stand)",
                        " (not put back: %1; the backup holds the previous state)")
                          .arg(nichtZurueck.join(QStringLiteral(", ")));
    }
    // Every new file is current and the record says so: what is left beside goes, and
    // what a failure here leaves goes at the next start.
    try {
        u.abschliessen();
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
    }
    return std::nullopt;
}

// Does the journal a move put in force (see `UmzugWegraeumen`). Plain file work for the
// folder queue's worker. Returns the sentence for the success message; none when nothing
// was there to move.
std::optional<QString> umzugOrdnerWegraeumen(UmzugWegraeumen& plan, bool englisch) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    QStringList geblieben;
    try {
        geblieben = plan.u->ausfuehren();
        plan.u->abschliessen();
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        geblieben.clear();
        for (const QString& o : std::as_const(plan.weg))
            if (QFileInfo(o).isDir()) geblieben << o;
    }
    plan.u.reset();
    const bool verschoben = geblieben.size() < plan.weg.size();
    for (QString& g : geblieben) g = QDir::toNativeSeparators(g);
    // The trash folder of the old data, when nothing else is left in it.
    QDir(plan.basis).rmdir(QStringLiteral("Papierkorb"));
    QStringList saetze;
    if (verschoben)
        saetze << w("Die Ordner der bisherigen Produktionen liegen jetzt in „%1“.",
                    "The folders of the previous productions are now in “%1”.")
                      .arg(QDir::toNativeSeparators(plan.ziel));
    if (!geblieben.isEmpty())
        saetze << w("Diese Ordner bisheriger Produktionen ließen sich nicht verschieben: %1",
                    "These folders of previous productions could not be moved: %1")
                      .arg(geblieben.join(QStringLiteral(", ")));
    if (saetze.isEmpty()) return std::nullopt;
    return saetze.join(QLatin1Char(' '));
}

// After a move: the old folders go out of the folder root as a job of the folder queue
// (after any write of the old data still running, before the first write of the new
// ones). `danach` runs on the GUI thread once `umzugOrdnerHinweis` is set.
void umzugAlteOrdnerWegraeumen(AppState& s, std::shared_ptr<UmzugWegraeumen> plan, bool englisch, std::function<void()> danach) {
    s.umzugOrdnerHinweis.reset();
    if (!plan || !plan->u) {
        danach();
        return;
    }
    AppState* sp = &s;
    AppStatePapierkorb::_ordnerAufgabe(s, [sp, plan, englisch, danach = std::move(danach)]() -> QFuture<void> {
        return QtConcurrent::run([plan, englisch] { return umzugOrdnerWegraeumen(*plan, englisch); })
            .then(sp, [sp, danach](const std::optional<QString>& hinweis) {
                sp->umzugOrdnerHinweis = hinweis;
                danach();
            });
    });
}

}  // namespace

std::optional<QString> AppState::_umzugAnhalten() {
    // What is on disk now goes into the backup, pending changes included.
    flushPendingSave();
    if (_box) _box->flush();
    bool gemacht = false;
    const std::optional<QString> sicherung = _backupAnlegen(true, &gemacht);
    // Without a copy of the present data nothing is replaced; a copy that reached only
    // the data folder is told, and the move goes on.
    if (!gemacht && QFileInfo::exists(supportDir + QStringLiteral("/kulisso.quelm")))
        return waehle(QStringLiteral("Einspielen abgebrochen: Der bisherige Stand ließ sich nicht sichern (%1). Es wurde nichts ersetzt."),
                      QStringLiteral("Import stopped: the present state could not be backed up (%1). Nothing was replaced."))
            .arg(sicherung.value_or(QString()));
    _sicherungVermerken(sicherung, true);
    _schreiberAbwarten();
    // From here no write of the old state may reach the new files: every timer stops
    // and the box closes before the first file is replaced.
    _zeitgeberAnhalten();
    boxReady = false;
    if (_box) {
        _box->close();
        _box.reset();
    }
    m_store.reset();
    // Until the state starts again on the files as they are then, no other start opens
    // the data or sweeps what the move unpacks.
    try {
        m_ordnerSperre = dateisystem()->lockExclusive(supportDir + QStringLiteral("/kulisso.lock"));
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
    }
    return std::nullopt;
}

std::optional<QString> AppState::_umzugNeuStarten(std::optional<QString> ergebnis) {
    // Start afresh from what is on disk now: the imported data, or after a failure the
    // data as they were (nothing is replaced before everything is unpacked).
    const std::optional<QString> sicherung = backupFehler, hinweis = backupHinweis;
    try {
        _aufVorgabenSetzen();
        _starten();
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        if (!ergebnis) ergebnis = waehle(QStringLiteral("Einspielen fehlgeschlagen: "), QStringLiteral("Import failed: ")) +
                                  QString::fromUtf8(e.what());
    }
    // How the backup before the move went still holds.
    backupFehler = sicherung;
    backupHinweis = hinweis;
    return ergebnis;
}

QString AppState::_umzugKennung() const {
    // The one it has, or a new one; the present data stay as they are (a refused move
    // changes nothing).
    return _gespeicherteMachineId().value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

std::optional<QString> AppState::importUmzugZip(const QString& sourcePath, const PaketGrenzen& grenzen) {
    if (supportDir.isEmpty()) return waehle(QStringLiteral("Datenordner nicht gefunden."), QStringLiteral("Data folder not found."));
    umzugOrdnerHinweis.reset();
    const bool englisch = waehle(QStringLiteral("de"), QStringLiteral("en")) == u"en";
    const QString kennung = _umzugKennung();
    const UmzugPruefung p = umzugPruefen(supportDir, sourcePath, grenzen, englisch, kennung);
    if (p.fehler) return p.fehler;
    const std::shared_ptr<FileSystem> fs = m_dateisystem ? m_dateisystem : FileSystem::platform();
    const std::shared_ptr<UmzugWegraeumen> weg = umzugWegraeumenPlanen(*this, p.neueOrdner, englisch, fs);
    if (const std::optional<QString> halt = _umzugAnhalten()) return halt;
    if (std::optional<QString> r = _umzugNeuStarten(umzugAuspacken(supportDir, sourcePath, p, englisch, *fs, weg.get()))) return r;
    // The folders are put away by the folder queue; this form waits for it.
    bool weggeraeumt = false;
    QEventLoop schleife;
    umzugAlteOrdnerWegraeumen(*this, weg, englisch, [&] {
        weggeraeumt = true;
        schleife.quit();
    });
    if (!weggeraeumt) schleife.exec();
    return std::nullopt;
}

void AppState::importUmzugZipStarten(const QString& sourcePath, std::function<void(std::optional<QString>)> fertig,
                                     const PaketGrenzen& grenzen) {
    if (supportDir.isEmpty()) {
        fertig(waehle(QStringLiteral("Datenordner nicht gefunden."), QStringLiteral("Data folder not found.")));
        return;
    }
    umzugOrdnerHinweis.reset();
    const bool englisch = waehle(QStringLiteral("de"), QStringLiteral("en")) == u"en";
    // Reading and checking the move file, and unpacking it, run on workers; stopping and
    // restarting the state run here, between them. While it unpacks the state has no
    // box: the caller keeps the window from edits until `fertig`.
    auto* pruefen = new QFutureWatcher<UmzugPruefung>(this);
    connect(pruefen, &QFutureWatcherBase::finished, this,
            [this, pruefen, sourcePath, englisch, fertig = std::move(fertig)] {
                pruefen->deleteLater();
                const UmzugPruefung p = pruefen->result();
                if (p.fehler) {
                    fertig(p.fehler);
                    return;
                }
                const std::shared_ptr<FileSystem> fs = m_dateisystem ? m_dateisystem : FileSystem::platform();
                const std::shared_ptr<UmzugWegraeumen> weg = umzugWegraeumenPlanen(*this, p.neueOrdner, englisch, fs);
                if (const std::optional<QString> halt = _umzugAnhalten()) {
                    fertig(halt);
                    return;
                }
                auto* auspacken = new QFutureWatcher<std::optional<QString>>(this);
                connect(auspacken, &QFutureWatcherBase::finished, this, [this, auspacken, weg, englisch, fertig] {
                    auspacken->deleteLater();
                    if (const std::optional<QString> r = _umzugNeuStarten(auspacken->result())) {
                        fertig(r);
                        return;
                    }
                    umzugAlteOrdnerWegraeumen(*this, weg, englisch, [fertig] { fertig(std::nullopt); });
                });
                auspacken->setFuture(QtConcurrent::run([dir = supportDir, sourcePath, p, englisch, fs, weg] {
                    return umzugAuspacken(dir, sourcePath, p, englisch, *fs, weg.get());
                }));
            });
    pruefen->setFuture(QtConcurrent::run([dir = supportDir, sourcePath, grenzen, englisch, kennung = _umzugKennung()] {
        return umzugPruefen(dir, sourcePath, grenzen, englisch, kennung);
    }));
}

}  // namespace kulisso
