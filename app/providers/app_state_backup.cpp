// Backups of the box file and the move of the whole data set to another computer.
//
// Backups are byte copies of "kulisso.quelm" in the folder "backups" of the support
// folder: one at every start (before the store opens the file), one at each tick of the
// automatic backup, one before a move is imported; the newest five are kept, and beside
// them the newest one that holds productions while none of the five does. The move
// file is a zip of the box file and the folder "kulisso" with every file of the
// application (prompt books, page images, media copies ...).
//
// All of it is synchronous file work on the GUI thread. Every file replaced here is
// written beside its target and renamed over it after an fsync.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/app_state_sicherung.h"
#include "providers/box_werte.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/datei_sicher.h"

#include <QDir>
#include <QSet>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <zip.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

QStringList backupDateien(const QString& ordner) {
    QStringList r;
    const QFileInfoList l = QDir(ordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : l)
        if (f.absoluteFilePath().endsWith(QStringLiteral(".quelm"))) r << f.absoluteFilePath();
    std::sort(r.begin(), r.end(), std::greater<>());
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

// Streams one zip entry into `ziel` through a temporary sibling and a rename.
void eintragSchreiben(zip_t* za, zip_uint64_t index, const QString& ziel) {
    zip_file_t* f = zip_fopen_index(za, index, 0);
    if (!f) throw Fehlschlag(QString::fromUtf8(zip_strerror(za)));
    struct Zu {
        zip_file_t* f;
        ~Zu() { zip_fclose(f); }
    } zu{f};
    if (!QDir().mkpath(QFileInfo(ziel).absolutePath())) throw Fehlschlag(ziel + QStringLiteral(": Ordner fehlt"));
    QSaveFile aus(ziel);
    if (!aus.open(QIODevice::WriteOnly)) throw Fehlschlag(ziel + QStringLiteral(": ") + aus.errorString());
    QByteArray puffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(f, puffer.data(), zip_uint64_t(puffer.size()));
        if (n < 0) throw Fehlschlag(QString::fromUtf8(zip_file_strerror(f)));
        if (n == 0) break;
        if (aus.write(puffer.constData(), n) != n) throw Fehlschlag(ziel + QStringLiteral(": ") + aus.errorString());
    }
    if (!aus.commit()) throw Fehlschlag(ziel + QStringLiteral(": ") + aus.errorString());
}

// The box key that names the copy of a box without productions set aside at an earlier
// start: the box holds nothing but this program's own writes since, so it is set aside
// once, not at every start until productions come back.
// Backups that hold productions kept beyond the newest ones while the box holds none.
constexpr int kSicherungenMitProduktionen = 3;

constexpr const char* kBeiseiteKey = "leereBoxBeiseite";

// Whether the backup's production list holds at least one production.
bool haeltProduktionen(AppState& s, const QString& pfad) {
    const std::optional<Json> liste = AppStateSicherung::_sicherungLesen(s, pfad);
    return liste && liste->is_array() && !liste->empty();
}

}  // namespace

// ---- Backups ------------------------------------------------------------------------

std::optional<QString> AppState::_makeBackup() { return _backupAnlegen(true); }

namespace {

// The copy of the box file into "backups", then `aussortieren` (when given), then the
// copy into the chosen folder. Plain file work, so it may run off the GUI thread.
void kopienAnlegen(const QString& supportDir, const QString& backupFolder, const std::function<void()>& aussortieren) {
    if (supportDir.isEmpty()) throw Fehlschlag(QStringLiteral("Datenordner nicht gefunden"));
    const QString boxDatei = supportDir + QStringLiteral("/kulisso.quelm");
    if (!QFileInfo::exists(boxDatei)) throw Fehlschlag(boxDatei + QStringLiteral(": Datei fehlt"));
    const QString stempel = stempelJetzt();
    const QString ordner = supportDir + QStringLiteral("/backups");
    if (!legePrivatenOrdnerAn(ordner)) throw Fehlschlag(ordner + QStringLiteral(": Ordner lässt sich nicht anlegen"));
    // A copy takes its source's mode: the box first, in case the store made it anew.
    machePrivat(boxDatei);
    kopiereRegulaereDatei(boxDatei, ordner + QStringLiteral("/kulisso_") + stempel + QStringLiteral(".quelm"));
    if (aussortieren) aussortieren();
    if (!backupFolder.isEmpty() && QFileInfo(backupFolder).isDir())
        kopiereRegulaereDatei(boxDatei, backupFolder + QStringLiteral("/Kulisso_") + stempel + QStringLiteral(".quelm"));
}

}  // namespace

std::optional<QString> AppState::_backupAnlegen(bool aussortieren) {
    try {
        // A copy taken while the writer appends would end in half a frame.
        if (!supportDir.isEmpty()) _schreiberAbwarten();
        std::function<void()> aus;
        if (aussortieren) aus = [this] { _backupsAussortieren(_box && _box->containsKey(QStringLiteral("productions"))); };
        kopienAnlegen(supportDir, backupFolder, aus);
        return std::nullopt;
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("backup"));
        return QString::fromUtf8(e.what());
    }
}

void AppState::_backupImHintergrund(std::function<void(std::optional<QString>)> fertig) {
    // Without productions the sorting out reads older backups through the store, which
    // belongs to this thread; such a box is small, and copied here.
    if (!m_schreiber || !_box || !boxReady || productions.isEmpty()) {
        const std::optional<QString> r = _makeBackup();
        if (fertig) fertig(r);
        return;
    }
    // The copy runs on the writer after every write handed over before it, so it holds
    // them and never half a frame; the GUI thread waits for neither. A save still
    // waiting for its debounce is handed over first: "now" includes the last edit.
    flushPendingSave();
    SchreibAuftrag a;
    a.danach = [this, dir = supportDir, ordner = backupFolder, fertig = std::move(fertig)] {
        std::optional<QString> r;
        try {
            kopienAnlegen(dir, ordner, [&dir] {
                // The box holds productions, so the newest copies are the ones to keep.
                const QStringList alle = backupDateien(dir + QStringLiteral("/backups"));
                for (qsizetype i = kBackupsBehalten; i < alle.size(); ++i) QFile::remove(alle[i]);
            });
        } catch (const std::exception& e) {
            CrashLog::record(e, std::nullopt, QStringLiteral("backup"));
            r = QString::fromUtf8(e.what());
        }
        if (fertig) QMetaObject::invokeMethod(this, [fertig, r] { fertig(r); }, Qt::QueuedConnection);
    };
    _auftragGeben(a);
}

void AppState::_backupsAussortieren(bool neuesteHatProduktionen) {
    if (supportDir.isEmpty()) return;
    const QStringList alle = backupDateien(supportDir + QStringLiteral("/backups"));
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
        if (!schonen.contains(i)) QFile::remove(alle[i]);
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
            CrashLog::record(QStringLiteral("Datenbank beschädigt: %1 Bytes ausgelassen, Kopie %2")
                                 .arg(r->droppedBytes)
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
    if (b.schaden || b.sicherung) boxBefund = std::move(b);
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

// Packs the box file and the folder "kulisso" of `supportDir` into `targetPath`: built
// beside the target, brought onto the device, then renamed over it. Only files, so it
// runs on a worker.
std::optional<QString> umzugPacken(const QString& supportDir, const QString& targetPath, bool englisch) {
    const auto w = [englisch](const char* de, const char* en) { return QString::fromUtf8(englisch ? en : de); };
    QString tmp;
    try {
        QStringList eintraege;  // relative paths, "/"-joined
        if (QFileInfo::exists(supportDir + QStringLiteral("/kulisso.quelm"))) eintraege << QStringLiteral("kulisso.quelm");
        QStringList dateien;
        if (QFileInfo(supportDir + QStringLiteral("/kulisso")).isDir()) {
            QDirIterator it(supportDir + QStringLiteral("/kulisso"), QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            const QDir basis(supportDir);
            while (it.hasNext()) {
                const QString pfad = it.next();
                if (it.fileInfo().isSymLink() || !it.fileInfo().isFile()) continue;
                dateien << basis.relativeFilePath(pfad);
            }
            std::sort(dateien.begin(), dateien.end());
        }
        eintraege << dateien;
        if (eintraege.isEmpty()) return w("Keine Daten zum Sichern gefunden.", "No data found to back up.");

        tmp = targetPath + QStringLiteral(".tmp-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        int code = 0;
        ZipZu a{zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code)};
        if (!a.za) throw Fehlschlag(tmp + QStringLiteral(": ") + zipFehler(code));
        for (const QString& name : eintraege) {
            const QString quelle = supportDir + QLatin1Char('/') + name;
            zip_source_t* src = zip_source_file(a.za, QFile::encodeName(quelle).constData(), 0, -1);
            if (!src) throw Fehlschlag(quelle + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(a.za)));
            const zip_int64_t idx = zip_file_add(a.za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (idx < 0) {
                zip_source_free(src);
                throw Fehlschlag(name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(a.za)));
            }
            zip_set_file_compression(a.za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 0);
        }
        if (zip_close(a.za) != 0) {
            const QString ursache = QString::fromUtf8(zip_strerror(a.za));
            CrashLog::record(ursache, std::nullopt, QStringLiteral("umzug-export"));
            QFile::remove(tmp);
            return w("Archiv konnte nicht erstellt werden.", "The archive could not be created.");
        }
        a.za = nullptr;
        QFile fertig(tmp);
        if (!fertig.open(QIODevice::ReadWrite) || ::fsync(fertig.handle()) != 0)
            throw Fehlschlag(tmp + QStringLiteral(": ") + fertig.errorString());
        fertig.close();
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(targetPath).constData()) != 0)
            throw Fehlschlag(targetPath + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
        return std::nullopt;
    } catch (const std::exception& e) {
        if (!tmp.isEmpty()) QFile::remove(tmp);
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-export"));
        return w("Sichern fehlgeschlagen: ", "Backup failed: ") + QString::fromUtf8(e.what());
    }
}

}  // namespace

std::optional<QString> AppState::exportUmzugZip(const QString& targetPath) {
    return exportUmzugZipStarten(targetPath).result();
}

QFuture<std::optional<QString>> AppState::exportUmzugZipStarten(const QString& targetPath) {
    const auto fertig = [](std::optional<QString> r) { return QtFuture::makeReadyFuture(std::move(r)); };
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
    return QtConcurrent::run([dir = supportDir, targetPath, englisch] { return umzugPacken(dir, targetPath, englisch); });
}

std::optional<QString> AppState::importUmzugZip(const QString& sourcePath) {
    if (supportDir.isEmpty()) return waehle(QStringLiteral("Datenordner nicht gefunden."), QStringLiteral("Data folder not found."));
    const QString fehlgeschlagen = waehle(QStringLiteral("Einspielen fehlgeschlagen: "), QStringLiteral("Import failed: "));
    if (!QFileInfo(sourcePath).isFile()) return waehle(QStringLiteral("Datei nicht gefunden."), QStringLiteral("File not found."));

    bool angehalten = false;
    std::optional<QString> ergebnis;
    try {
        int code = 0;
        ZipZu a{zip_open(QFile::encodeName(sourcePath).constData(), ZIP_RDONLY, &code)};
        if (!a.za) throw Fehlschlag(zipFehler(code));
        const zip_int64_t anzahl = zip_get_num_entries(a.za, 0);
        std::optional<zip_uint64_t> boxEintrag;
        QList<std::pair<zip_uint64_t, QString>> dateien;  // index, target
        const QDir basis(supportDir);
        for (zip_int64_t i = 0; i < anzahl; ++i) {
            const char* roh = zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            if (!roh) throw Fehlschlag(QString::fromUtf8(zip_strerror(a.za)));
            const QString name = QString::fromUtf8(roh);
            if (name == u"kulisso.quelm" && !boxEintrag) {
                boxEintrag = zip_uint64_t(i);
                continue;
            }
            if (name.endsWith(QLatin1Char('/'))) continue;  // a folder
            QStringList teile;
            for (const QString& t : name.split(QLatin1Char('/')))
                if (!t.isEmpty() && t != u"..") teile << t;
            if (teile.isEmpty()) continue;
            const QString ziel = basis.absoluteFilePath(teile.join(QLatin1Char('/')));
            // The store's own files come only from the entry that is the box file.
            if (teile.size() == 1 && (teile[0] == u"kulisso.quelm" || teile[0] == u"kulisso.lock" ||
                                      teile[0] == u"kulisso.quelmc"))
                continue;
            dateien.append({zip_uint64_t(i), ziel});
        }
        if (!boxEintrag)
            return waehle(QStringLiteral("Das ist keine Kulisso-Umzugsdatei (Datenbank fehlt)."),
                          QStringLiteral("This is not a Kulisso transfer file (database missing)."));

        // The new box file is unpacked and opened once on its own before anything of
        // this computer changes, so a broken one is refused here.
        QTemporaryDir probe(supportDir + QStringLiteral("/.umzug-XXXXXX"));
        if (!probe.isValid()) throw Fehlschlag(probe.errorString());
        eintragSchreiben(a.za, *boxEintrag, probe.path() + QStringLiteral("/kulisso.quelm"));
        {
            QuelmImpl pruefer(FileSystem::platform(), [](const QString&) {});
            pruefer.init(probe.path());
            pruefer.openBox(QStringLiteral("kulisso"))->close();
        }
        // Whatever the probe cut off a damaged tail must not travel further.
        QFile::remove(probe.path() + QStringLiteral("/kulisso.lock"));

        // What is on disk now goes into the backup, pending changes included.
        flushPendingSave();
        if (_box) _box->flush();
        _makeBackup();
        _schreiberAbwarten();

        // From here no write of the old state may reach the new files: every timer
        // stops and the box closes before the first file is replaced.
        _zeitgeberAnhalten();
        boxReady = false;
        angehalten = true;
        if (_box) {
            _box->close();
            _box.reset();
        }
        m_store.reset();

        if (::rename(QFile::encodeName(probe.path() + QStringLiteral("/kulisso.quelm")).constData(),
                     QFile::encodeName(supportDir + QStringLiteral("/kulisso.quelm")).constData()) != 0)
            throw Fehlschlag(QStringLiteral("kulisso.quelm: ") + QString::fromLocal8Bit(strerror(errno)));
        for (const auto& [index, ziel] : dateien) eintragSchreiben(a.za, index, ziel);
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        ergebnis = fehlgeschlagen + QString::fromUtf8(e.what());
    }
    if (!angehalten) return ergebnis;

    // Start afresh from what is on disk now: the imported data, or after a failure the
    // files as far as they were written (the backup holds the box file from before).
    try {
        _aufVorgabenSetzen();
        _starten();
    } catch (const std::exception& e) {
        CrashLog::record(e, std::nullopt, QStringLiteral("umzug-import"));
        if (!ergebnis) ergebnis = fehlgeschlagen + QString::fromUtf8(e.what());
    }
    return ergebnis;
}

}  // namespace kulisso
