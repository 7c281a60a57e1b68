/*
 * Keeps one production JSON file and the media beside it consistent while several computers write
 * to the same server folder. A save runs inside the lock from start to finish: the file is read,
 * guarded, merged with the local state, given its role claims and renamed into place, with the
 * lock checked again just before that rename. Media copies take no lock; they rely on replacement
 * by rename and on a sidecar with digest and origin to decide whether to keep, replace or choose
 * another name. Mutex-guarded process-wide statics hold the random generator, the replaceable
 * rename, the digest cache and the record of mismatched pulls.
 */
#include "services/geteilt/shared_file.h"

#include "l10n/app_localizations.h"
#include "utils/dateien/datei_sicher.h"
#include "utils/dateien/dateiname.h"
#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kulisso {

namespace {

std::mutex& geteiltZufallMutex() {
    static std::mutex m;
    return m;
}

// Gives a number from 0 up to but not including the bound, so 90 yields 0 to 89. The bound must be
// positive, since a modulo by zero is undefined. The mutex covers the generator's state, which
// every draw changes.
qint64 geteiltZufall(qint64 bisAusschliesslich) {
    std::lock_guard<std::mutex> l(geteiltZufallMutex());
    static std::mt19937_64 gen{std::random_device{}()};
    return qint64(gen() % uint64_t(bisAusschliesslich));
}

std::mutex& umbenennerMutex() {
    static std::mutex m;
    return m;
}

SharedFile::Umbenenner& umbenennerRef() {
    static SharedFile::Umbenenner u;
    return u;
}

// A replacement has to keep the contract of rename: 0 on success, otherwise non-zero with errno
// set, because geteiltErsetze reads errno afterwards. The function is copied under the mutex and
// called outside it, so a rename that hangs on the network does not block setzeUmbenenner.
int geteiltUmbenennen(const QString& von, const QString& nach) {
    SharedFile::Umbenenner u;
    {
        std::lock_guard<std::mutex> l(umbenennerMutex());
        u = umbenennerRef();
    }
    const QByteArray v = QFile::encodeName(von), n = QFile::encodeName(nach);
    return u ? u(v.constData(), n.constData()) : ::rename(v.constData(), n.constData());
}

// Takes the error number as an argument because building the message could itself change errno;
// callers save it before any clean-up call.
[[noreturn]] void geteiltDateiFehler(const QString& pfad, int fehler) {
    throw SharedFehler(SharedFehler::Art::Datei, pfad + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(fehler)));
}

// The whole content of a small file, or nothing.
std::optional<std::string> geteiltLies(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray b = f.readAll();
    // readAll returns whatever it got before a failure, so without this check a truncated file
    // would pass as complete. An empty file gives an empty string, not nothing.
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return b.toStdString();
}

// Writes all bytes to an open descriptor, fsyncs and closes it.
void geteiltSchreibeFd(int fd, const std::string& daten, const QString& pfad) {
    size_t weg = 0;
    // write may accept fewer bytes than asked. If 4 of 10 bytes go through, the next round offers
    // the remaining 6 from offset 4.
    while (weg < daten.size()) {
        const ssize_t n = ::write(fd, daten.data() + weg, daten.size() - weg);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which could overwrite errno and hide the real cause.
            const int e = errno;
            ::close(fd);
            geteiltDateiFehler(pfad, e);
        }
        weg += size_t(n);
    }
    // The data has to be on disk before the caller renames the file into place, or a crash could
    // leave the final name pointing at incomplete content.
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        geteiltDateiFehler(pfad, e);
    }
    // Network file systems may report a delayed write error only at close, so its result counts as
    // part of the write.
    if (::close(fd) != 0) geteiltDateiFehler(pfad, errno);
}

// Follows links, so a link to a mounted folder counts as a folder.
bool geteiltIstOrdner(const QString& pfad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Does not follow links: a dangling link still occupies its name, and that name must not be taken
// for free.
bool geteiltGibtEs(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0;
}

void geteiltEntferneStill(const QString& pfad) { ::unlink(QFile::encodeName(pfad).constData()); }

// Renames `neu` over `ziel`. When that rename fails, the old file is moved aside under a
// unique name, the rename repeated and the moved copy deleted; if the repeat fails
// too, the old file goes back. Never deletes the old file before the new one is in.
void geteiltErsetze(const QString& neu, const QString& ziel) {
    if (geteiltUmbenennen(neu, ziel) == 0) return;
    // Kept for the case that moving the old file aside fails as well: the user then sees why the
    // replacement failed, not why the workaround did.
    const int ersterFehler = errno;
    QString beiseite;
    // With no old file there is nothing to move, and the second rename is a plain retry.
    if (geteiltGibtEs(ziel)) {
        beiseite = ziel + QStringLiteral(".alt-") + QString::number(jetztMikros()) + QLatin1Char('-') +
                   QString::number(geteiltZufall(1 << 20));
        if (geteiltUmbenennen(ziel, beiseite) != 0) geteiltDateiFehler(ziel, ersterFehler);
    }
    if (geteiltUmbenennen(neu, ziel) != 0) {
        // Saved before the old file is moved back, since that rename may change errno.
        const int e = errno;
        if (!beiseite.isEmpty()) geteiltUmbenennen(beiseite, ziel);
        geteiltDateiFehler(ziel, e);
    }
    if (!beiseite.isEmpty()) geteiltEntferneStill(beiseite);
}

// Microseconds plus a 30-bit random number, so two computers that try in the same microsecond
// still get different tokens in all likelihood.
std::string geteiltToken() {
    return std::to_string(jetztMikros()) + "-" + std::to_string(geteiltZufall(qint64(1) << 30));
}

// Walks the tree and changes values in place; keys and their order stay. A matching key whose
// value is not text is searched further like any other value, and blank text is left alone.
// "/a/b/foto.jpg" under "photoPath" is cut to "foto.jpg" before the name is cleaned.
void geteiltMedienNamen(Json& j) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if ((k == "filePath" || k == "photoPath" || k == "file") && it->is_string()) {
                const QString p = QString::fromStdString(it->get_ref<const std::string&>());
                if (!p.trimmed().isEmpty()) *it = medienNameVon(p).toStdString();
            } else {
                geteiltMedienNamen(*it);
            }
        }
    } else if (j.is_array()) {
        for (Json& e : j) geteiltMedienNamen(e);
    }
}

}  // namespace

SharedFehler SharedFehler::unerreichbar(const QString& ordner) {
    return SharedFehler(Art::Unerreichbar,
                        tr2(QStringLiteral("Der Server-Ordner ist nicht erreichbar. Ist die NAS eingehängt? Nichts "
                                           "überschrieben, Kulisso gleicht ab, sobald er wieder da ist."),
                            QStringLiteral("The server folder cannot be reached. Is the NAS mounted? Nothing was "
                                           "overwritten, Kulisso syncs as soon as it is back.")) +
                            QStringLiteral(" (") + ordner + QStringLiteral(")"));
}

// Raised by mitSperre once it has waited sperreWarteHoechstens without getting the lock; the
// action has not run by then.
SharedFehler SharedFehler::belegt() {
    return SharedFehler(Art::Belegt, tr2(QStringLiteral("Ein anderer Rechner speichert gerade in den Server-Ordner. "
                                                        "Gleich noch einmal versuchen."),
                                         QStringLiteral("Another computer is saving to the server folder right now. "
                                                        "Try again in a moment.")));
}

// Raised by pruefe, which the saves call after the temporary file is written and before the
// rename. That order is what makes the promise in this message hold.
SharedFehler SharedFehler::sperreVerloren() {
    return SharedFehler(Art::SperreVerloren,
                        tr2(QStringLiteral("Dieser Rechner hat zu lange gespeichert, ein anderer hat inzwischen "
                                           "weitergemacht. Nichts überschrieben, Kulisso gleicht gleich noch einmal ab."),
                            QStringLiteral("This computer took too long to save, someone else has carried on "
                                           "meanwhile. Nothing was overwritten, Kulisso will sync again shortly.")));
}

SharedFehler SharedFehler::unlesbar() {
    return SharedFehler(Art::Unlesbar,
                        tr2(QStringLiteral("Geteilte Datei vorhanden, aber nicht lesbar. Vorgang abgebrochen, nichts "
                                           "überschrieben. Netzwerk/NAS prüfen und erneut versuchen."),
                            QStringLiteral("The shared file exists but cannot be read. Stopped, nothing was "
                                           "overwritten. Check the network or NAS and try again.")));
}

SharedFehler SharedFehler::schreibgeschuetzt(const QString& ordner) {
    return SharedFehler(Art::Schreibgeschuetzt,
                        tr2(QStringLiteral("Der Server-Ordner ist schreibgeschützt. Nichts gespeichert; Schreibrechte "
                                           "auf dem Server prüfen."),
                            QStringLiteral("The server folder is read-only. Nothing was saved; check the write "
                                           "permissions on the server.")) +
                            QStringLiteral(" (") + ordner + QStringLiteral(")"));
}

// Compares only the beginning because the heartbeat appends a counter: the token "17-5" still
// matches the content "17-5 #3".
bool SharedSperre::_istMeine() const {
    const auto inhalt = geteiltLies(_datei);
    return inhalt && inhalt->compare(0, _token.size(), _token) == 0;
}

// An unreadable lock counts as lost too, so a save in doubt stops instead of overwriting.
void SharedSperre::pruefe() const {
    if (!_istMeine()) throw SharedFehler::sperreVerloren();
}

// The action runs on the calling thread. It must not take the lock of the same path again: the
// heartbeat would keep the outer lock looking alive, and the inner call would give up after 25 s.
Json SharedFile::mitSperre(const QString& pfad, const std::function<Json(const SharedSperre&)>& aktion) {
    using Uhr = std::chrono::steady_clock;
    const QString sperre = sperrPfad(pfad);
    const QString ordner = QFileInfo(sperre).absolutePath();
    const std::string token = geteiltToken();
    // Ages are measured on this computer's steady clock from what it has observed, so neither the
    // server's file times nor the clocks of other computers matter.
    const auto beginn = Uhr::now();
    Uhr::time_point unveraendertSeit = beginn;
    std::optional<std::string> zuletzt;
    const QByteArray sperreNativ = QFile::encodeName(sperre);
    for (;;) {
        // O_EXCL makes creating the file the act of taking the lock: if it already exists the call
        // fails, so one contender wins.
        const int fd = ::open(sperreNativ.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            try {
                geteiltSchreibeFd(fd, token, sperre);
            } catch (...) {
                // A half-written lock left behind would hold everyone up until it counts as stale.
                geteiltEntferneStill(sperre);
                throw;
            }
            break;
        }
        // Saved at once, because the folder check below makes system calls that may change errno.
        const int oeffnenFehler = errno;
        if (!geteiltIstOrdner(ordner)) throw SharedFehler::unerreichbar(ordner);
        // A folder that refuses the lock file refuses every write: waiting changes nothing.
        if (oeffnenFehler == EACCES || oeffnenFehler == EROFS || oeffnenFehler == EPERM)
            throw SharedFehler::schreibgeschuetzt(ordner);
        // A lock that has vanished or cannot be read counts as empty content, which is then
        // compared like any other.
        const std::string inhalt = geteiltLies(sperre).value_or(std::string());
        const auto jetzt = Uhr::now();
        // Needs at least one earlier look with the same content. A living holder changes the text
        // about every 3 s, so it has some five chances within the 15 s limit.
        if (zuletzt && inhalt == *zuletzt && jetzt - unveraendertSeit > sperreVeraltetNach) {
            // Seen unchanged for longer than a heartbeat could stay away: its holder is gone.
            if (geteiltLies(sperre).value_or(std::string()) == inhalt) geteiltEntferneStill(sperre);
            zuletzt.reset();
            continue;
        }
        // The first look and every change restart the stale period.
        if (!zuletzt || inhalt != *zuletzt) unveraendertSeit = jetzt;
        // Counts from the start of the call, however often the lock changes hands. At 25 s it
        // exceeds the 15 s stale limit, so an abandoned lock can be noticed and taken over within
        // one wait.
        if (jetzt - beginn > sperreWarteHoechstens) throw SharedFehler::belegt();
        // Sleeps 60 to 149 ms; the random part keeps waiting computers from polling in step.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + geteiltZufall(90)));
        zuletzt = inhalt;
    }

    const SharedSperre gehalten(sperre, token);
    // The heartbeat keeps the lock's content changing while this holder lives. It only
    // rewrites a file that is still there and still ours, and the release waits for it,
    // so a late heartbeat never brings back a released or taken-over lock.
    std::mutex m;
    std::condition_variable cv;
    // Guarded by m. The wait checks it as a predicate, so neither a spurious wake-up nor a
    // notification sent before the wait begins is misread.
    bool halt = false;
    std::thread herz([&] {
        int zaehler = 0;
        std::unique_lock<std::mutex> l(m);
        // A timeout with halt still false means one beat is due; halt set to true ends the thread.
        while (!cv.wait_for(l, sperreHerzschlag, [&] { return halt; })) {
            // Released during file access so that setting halt does not have to wait for a slow
            // server.
            l.unlock();
            if (gehalten._istMeine()) {
                ++zaehler;
                // Opened without O_CREAT, so a lock file that has been removed is not created
                // anew.
                const int fd = ::open(sperreNativ.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                if (fd >= 0) {
                    try {
                        // The token stays in front for _istMeine, while the counter makes each
                        // text differ from the last, which is the sign of life waiting computers
                        // look for.
                        geteiltSchreibeFd(fd, token + " #" + std::to_string(zaehler), sperre);
                    } catch (const SharedFehler&) {
                        // A missed heartbeat only brings the next one closer to the limit.
                    }
                }
            }
            l.lock();
        }
    });
    // Has to run on the error path too: destroying a thread that is still joinable terminates the
    // program. The join comes before the deletion so that no beat is in progress when the file
    // goes.
    auto freigeben = [&] {
        {
            std::lock_guard<std::mutex> l(m);
            halt = true;
        }
        cv.notify_all();
        herz.join();
        // If another computer has taken over in the meantime, its lock stays.
        if (gehalten._istMeine()) geteiltEntferneStill(sperre);
    };
    Json ergebnis;
    try {
        ergebnis = aktion(gehalten);
    } catch (...) {
        freigeben();
        throw;
    }
    freigeben();
    return ergebnis;
}

void SharedFile::writeAtomic(const QString& pfad, const Json& map, const std::function<void()>& vorUmbenennen) {
    const QString ordner = QFileInfo(pfad).absolutePath();
    if (!QDir().mkpath(ordner)) throw SharedFehler::unerreichbar(ordner);
    // Lies beside the target because a rename replaces a file atomically only within one file
    // system.
    const QString tmp = pfad + QStringLiteral(".tmp-") + QString::number(jetztMikros());
    try {
        const int fd = ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) geteiltDateiFehler(tmp, errno);
        geteiltSchreibeFd(fd, map.dump(2), tmp);
        // Runs after the slow write and as close to the rename as possible. If it throws, the
        // target is untouched and the temporary file is removed below.
        if (vorUmbenennen) vorUmbenennen();
        geteiltErsetze(tmp, pfad);
    } catch (...) {
        geteiltEntferneStill(tmp);
        throw;
    }
    try {
        synchronisiere(ordner);
    } catch (const DateiFehler&) {
        // The rename has happened; a folder that cannot be synced only weakens durability.
    }
}

// Gives nothing for a missing file and for a damaged one alike; callers that go on to write need
// _guardReadable to tell the two apart.
std::optional<Json> SharedFile::read(const QString& pfad) {
    const auto text = geteiltLies(pfad);
    if (!text) return std::nullopt;
    if (QByteArray::fromStdString(*text).trimmed().isEmpty()) return std::nullopt;
    Json j;
    try {
        j = liesJsonBegrenzt(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!j.is_object()) return std::nullopt;
    medienPfadeZuNamen(j);
    // A name counts as bare when medienNameVon returns it unchanged. "/tmp/a.pdf" is cut at the
    // slash, no longer equals the original and becomes "". A value that is not text becomes "" as
    // well.
    const auto pdf = j.find("textbookPdfFile");
    if (pdf != j.end()) {
        // No PDF ("") stays as it is; anything but a bare media name becomes none, in
        // its place, so the key order of the map does not change.
        const bool blosserName =
            pdf->is_string() && (pdf->get_ref<const std::string&>().empty() ||
                                 medienNameVon(QString::fromStdString(pdf->get_ref<const std::string&>())).toStdString() ==
                                     pdf->get_ref<const std::string&>());
        if (!blosserName) *pdf = "";
    }
    return j;
}

// Without this a save would take an unreadable file for a missing one and write the local state
// over everyone's work. A file that exists but is blank or not valid JSON stops the save too.
void SharedFile::_guardReadable(const QString& pfad, const std::optional<Json>& gelesen) {
    if (!gelesen && geteiltGibtEs(pfad)) throw SharedFehler::unlesbar();
}

// Builds the claims afresh from the file as read and replaces whatever the merge left under
// "_collabRoles". Entries that are not objects or lack an integer "ts" are dropped.
void SharedFile::_applyClaim(Json& result, const std::optional<Json>& gelesen, const QString& role, const Json& claim) {
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    Json neu = Json::object();
    if (gelesen && gelesen->is_object()) {
        const auto alt = gelesen->find("_collabRoles");
        if (alt != gelesen->end() && alt->is_object()) {
            for (auto it = alt->begin(); it != alt->end(); ++it) {
                if (!it->is_object()) continue;
                const auto ts = it->find("ts");
                if (ts == it->end() || !ts->is_number_integer()) continue;
                // A claim 29 minutes old (1740000 ms) stays, one 31 minutes old (1860000 ms) goes.
                // The times come from the wall clocks of different computers; one lying ahead
                // gives a negative age and stays.
                if (jetzt - ts->get<qint64>() < anspruchGiltMs) neu[it.key()] = *it;
            }
        }
    }
    Json eigen = claim.is_object() ? claim : Json::object();
    // Overrides any "ts" the caller passed in, so each save renews the claim.
    eigen["ts"] = jetzt;
    // Set after the loop, so it replaces an older claim on the same role, whoever held it.
    neu[role.toStdString()] = std::move(eigen);
    result["_collabRoles"] = std::move(neu);
}

namespace {

// The text of the file that gave way to this computer's is kept in the file itself, as
// conflict notes every computer linked to it receives.
void geteiltKonflikteFesthalten(Json& ergebnis, const MergeKonflikte& konflikte, const Json& gelesen, const Json& claim) {
    if (konflikte.empty()) return;
    // Gives empty text when the claim is not an object, lacks the key or holds something other
    // than text there.
    const auto feld = [&claim](const char* k) {
        const auto it = claim.is_object() ? claim.find(k) : claim.end();
        return claim.is_object() && it != claim.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                                        : QString();
    };
    // The last other writer is looked up in the file as read, before _applyClaim puts this
    // computer's own entry in.
    konfliktNotizenAnhaengen(ergebnis, konflikte, feld("host"), letzterAndererSchreiber(gelesen, feld("mid")));
}

}  // namespace

// Reading happens inside the lock, so no other save that respects it can slip in between the read
// and the rename. The result is exactly what was written, conflict notes and claims included. The
// baseline may be null and is handed to the merge as it is.
Json SharedFile::saveMerged(const Json* baseline, const Json& claim, const QString& role, const Json& local,
                            const QString& pfad) {
    return mitSperre(pfad, [&](const SharedSperre& sperre) {
        const std::optional<Json> gelesen = read(pfad);
        _guardReadable(pfad, gelesen);
        MergeKonflikte konflikte;
        Json r = gelesen ? mergeForRole(*gelesen, local, role, baseline, &konflikte) : local;
        if (gelesen) geteiltKonflikteFesthalten(r, konflikte, *gelesen, claim);
        // Has to follow the merge, since it replaces the merged claims.
        _applyClaim(r, gelesen, role, claim);
        writeAtomic(pfad, r, [&] { sperre.pruefe(); });
        return r;
    });
}

// Same sequence as saveMerged, but with the master merge, a mandatory baseline and the claim
// always filed under "master".
Json SharedFile::saveMergedMaster(const Json& baseline, const Json& claim, const Json& local, const QString& pfad) {
    return mitSperre(pfad, [&](const SharedSperre& sperre) {
        const std::optional<Json> gelesen = read(pfad);
        _guardReadable(pfad, gelesen);
        MergeKonflikte konflikte;
        Json r = gelesen ? mergeMaster(*gelesen, local, baseline, &konflikte) : local;
        if (gelesen) geteiltKonflikteFesthalten(r, konflikte, *gelesen, claim);
        _applyClaim(r, gelesen, QStringLiteral("master"), claim);
        writeAtomic(pfad, r, [&] { sperre.pruefe(); });
        return r;
    });
}

std::optional<QString> SharedFile::changeStamp(const QString& pfad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return std::nullopt;
    // With an mtime of 1700000000 s and 123456789 ns and 2048 bytes, the stamp is
    // "1700000000123456:2048". The size helps where a file system stores times coarsely.
    const qint64 mikros = qint64(st.st_mtim.tv_sec) * 1000000 + qint64(st.st_mtim.tv_nsec) / 1000;
    return QString::number(mikros) + QLatin1Char(':') + QString::number(qint64(st.st_size));
}

// An empty function brings back the system rename. A rename already under way finishes with the
// function it copied.
void SharedFile::setzeUmbenenner(Umbenenner u) {
    std::lock_guard<std::mutex> l(umbenennerMutex());
    umbenennerRef() = std::move(u);
}

// Accepts both separators because paths from different systems can meet in one file:
// "C:\Bilder\a.jpg" is cut to "a.jpg". Without a separator the whole text is cleaned.
QString medienNameVon(const QString& pfad) {
    const qsizetype a = pfad.lastIndexOf(QLatin1Char('/'));
    const qsizetype b = pfad.lastIndexOf(QLatin1Char('\\'));
    const qsizetype trenner = std::max(a, b);
    return erlaubterDateiname(trenner < 0 ? pfad : pfad.mid(trenner + 1));
}

void medienPfadeZuNamen(Json& map) { geteiltMedienNamen(map); }

// ---- Media folder -------------------------------------------------------------------

namespace {

// The digest counts only while size and time both match the file's current ones.
struct MedienAbdruck {
    qint64 groesse = -1;
    qint64 zeitMs = -1;
    QString sha;
};

// Guards both maps below. It is not recursive and fingerabdruck locks it itself, so fingerabdruck
// must not be called while it is held.
std::mutex& medienMutex() {
    static std::mutex m;
    return m;
}
// Per file path: the digest computed for a size and modification time.
QHash<QString, MedienAbdruck>& medienAbdruecke() {
    static QHash<QString, MedienAbdruck> h;
    return h;
}
// Per server file: the sidecar digest that the last copy pulled from it failed to match.
QHash<QString, QString>& medienUnstimmig() {
    static QHash<QString, QString> h;
    return h;
}

// For "a.jpg" this is ".a.jpg.inhalt" in the same folder.
QString medienVermerkDatei(const QString& ordner, const QString& name) {
    return SharedFile::joinPath(ordner, QStringLiteral(".") + name + QStringLiteral(".inhalt"));
}

// An empty `von` means the origin is unknown; no computer then treats the file as its own.
struct MedienVermerk {
    QString sha256, von;
};

// A missing, oversized or malformed sidecar gives nothing, and callers fall back to comparing the
// media themselves.
std::optional<MedienVermerk> medienLeseVermerk(const QString& ordner, const QString& name) {
    try {
        // Like the media themselves: a regular file in the folder, no link, and small.
        const QString vermerk = QFileInfo(medienVermerkDatei(ordner, name)).fileName();
        if (!istRegulaereDatei(SharedFile::joinPath(ordner, vermerk))) return std::nullopt;
        const std::string text = liesAusOrdner(ordner, vermerk, 64 * 1024).toStdString();
        const Json j = liesJsonBegrenzt(text);
        if (!j.is_object()) return std::nullopt;
        const auto sha = j.find("sha256");
        if (sha == j.end() || !sha->is_string()) return std::nullopt;
        MedienVermerk v;
        v.sha256 = QString::fromStdString(sha->get<std::string>());
        const auto von = j.find("von");
        // A missing origin is accepted, but one that is not text invalidates the whole sidecar.
        if (von != j.end()) {
            if (!von->is_string()) return std::nullopt;
            v.von = QString::fromStdString(von->get<std::string>());
        }
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Called once the media file is in place, so for a moment a reader can meet the new file with the
// old digest; pullMedia handles that case.
void medienSchreibeVermerk(const QString& ordner, const QString& name, const QString& sha, const QString& von) {
    const Json j = {{"sha256", sha.toStdString()}, {"von", von.toStdString()}};
    schreibeAtomar(medienVermerkDatei(ordner, name), QByteArray::fromStdString(j.dump()));
}

bool medienIstDatei(const QString& pfad) {
    struct stat st {};
    return ::stat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gives -1 when the file cannot be examined, a value no real size has.
qint64 medienGroesse(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

}  // namespace

QString SharedFile::joinPath(const QString& ordner, const QString& name) {
    return ordner.endsWith(QLatin1Char('/')) ? ordner + name : ordner + QLatin1Char('/') + name;
}

// The counter goes before the last dot: "foto.jpg" with 1 becomes "foto (1).jpg". A dot in first
// place does not start an extension, so ".profil" becomes ".profil (1)".
QString SharedFile::_mitZaehler(const QString& name, int n) {
    const QString zaehler = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    if (punkt > 0) return name.left(punkt) + zaehler + name.mid(punkt);
    return name + zaehler;
}

QString SharedFile::fingerabdruck(const QString& datei) {
    struct stat st {};
    // Size and time are taken before reading. If the file changes during hashing, the entry is
    // stored under the old values and a later call computes it again.
    if (::stat(QFile::encodeName(datei).constData(), &st) != 0) geteiltDateiFehler(datei, errno);
    const qint64 groesse = qint64(st.st_size);
    const qint64 zeitMs = qint64(st.st_mtim.tv_sec) * 1000 + qint64(st.st_mtim.tv_nsec) / 1000000;
    {
        std::lock_guard<std::mutex> l(medienMutex());
        const auto it = medienAbdruecke().constFind(datei);
        if (it != medienAbdruecke().constEnd() && it->groesse == groesse && it->zeitMs == zeitMs) return it->sha;
    }
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) throw SharedFehler(SharedFehler::Art::Datei, datei + QStringLiteral(": ") + f.errorString());
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) throw SharedFehler(SharedFehler::Art::Datei, datei + QStringLiteral(": ") + f.errorString());
    const QString sha = QString::fromLatin1(h.result().toHex());
    // Locked only after hashing, so a large file does not hold up other threads. Two threads may
    // hash the same file at once; the later insert simply replaces the earlier.
    std::lock_guard<std::mutex> l(medienMutex());
    medienAbdruecke().insert(datei, MedienAbdruck{groesse, zeitMs, sha});
    return sha;
}

// Passing geteiltErsetze gives media the same move-aside fallback as the shared file.
void SharedFile::_legeAb(const QString& quelle, const QString& ziel) {
    kopiereDateiFolgend(quelle, ziel, kKopieHoechstens, geteiltErsetze);
}

void SharedFile::_holeAb(const QString& ordner, const QString& name, const QString& ziel) {
    kopiereAusOrdner(ordner, name, ziel, kKopieHoechstens, geteiltErsetze);
}

std::optional<QString> SharedFile::pushMedia(const QString& pfad, const QString& name, const QString& lokal,
                                             const QString& machineId, bool vomServer) {
    try {
        if (!medienIstDatei(lokal)) return std::nullopt;
        // Checked before mkpath, which would otherwise create the whole path locally when the
        // server is not mounted.
        if (!geteiltIstOrdner(QFileInfo(pfad).absolutePath())) return std::nullopt;
        const QString ordner = mediaDir(pfad);
        if (!QDir().mkpath(ordner)) return std::nullopt;
        // A file that came from the server keeps its name there without any comparison, so a local
        // copy does not replace the server's version.
        if (vomServer && medienIstDatei(joinPath(ordner, name))) return name;
        const qint64 groesse = medienGroesse(lokal);
        const QString sha = fingerabdruck(lokal);
        // Suppose A holds "foto.jpg" and B pushes a different one: it lands at "foto (1).jpg".
        // When B changes it later, the first name is skipped as A's, and the second is replaced as
        // B's own.
        for (int n = 0; n < 50; ++n) {
            const QString kandidat = n == 0 ? name : _mitZaehler(name, n);
            const QString ziel = joinPath(ordner, kandidat);
            if (!geteiltGibtEs(ziel)) {
                _legeAb(lokal, ziel);
                medienSchreibeVermerk(ordner, kandidat, sha, machineId);
                return kandidat;
            }
            const auto vermerk = medienLeseVermerk(ordner, kandidat);
            if (!vermerk) {
                // The size is compared first because hashing means reading the whole file over the
                // network.
                if (istRegulaereDatei(ziel) && medienGroesse(ziel) == groesse && fingerabdruck(ziel) == sha) {
                    // The origin is left empty because nobody knows who put the file there. A
                    // later different version therefore gets another name instead of replacing it.
                    medienSchreibeVermerk(ordner, kandidat, sha, QString());
                    return kandidat;
                }
                // Different content without a sidecar belongs to someone unknown and is left
                // alone.
                continue;
            }
            if (vermerk->sha256 == sha) return kandidat;
            // Without the check for empty, a computer with no id would match sidecars of unknown
            // origin and overwrite their files.
            if (!machineId.isEmpty() && vermerk->von == machineId) {
                // This computer's own earlier version of the file: replace it.
                _legeAb(lokal, ziel);
                medienSchreibeVermerk(ordner, kandidat, sha, machineId);
                return kandidat;
            }
        }
        return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// False means either that nothing had to be copied or that it failed; only a failure writes to
// `fehler`, which otherwise keeps its old value.
bool SharedFile::pullMedia(const QString& pfad, const QString& name, const QString& lokal, QString* fehler) {
    try {
        const QString ordner = mediaDir(pfad);
        const QString server = joinPath(ordner, name);
        if (!istRegulaereDatei(server)) {
            // Something other than a file (a link, a folder) is refused, and said.
            if (fehler && geteiltGibtEs(server))
                *fehler = server + QStringLiteral(": ") +
                          tr2(QStringLiteral("keine gewöhnliche Datei, nicht kopiert"),
                              QStringLiteral("not a regular file, not copied"));
            return false;
        }
        // Read before the copy, so a file replaced in between shows up as a digest mismatch
        // afterwards.
        const auto vermerk = medienLeseVermerk(ordner, name);
        if (medienIstDatei(lokal)) {
            if (!vermerk) {
                // Without a sidecar, equal size passes for the same version.
                if (medienGroesse(lokal) == medienGroesse(server)) return false;
            } else {
                if (fingerabdruck(lokal) == vermerk->sha256) return false;
                std::lock_guard<std::mutex> l(medienMutex());
                // If the sidecar said d1 but the copy turned out as d2, d1 is remembered and this
                // stops a download on every call. Once the sidecar says d2, the local copy already
                // matches.
                if (medienUnstimmig().value(server) == vermerk->sha256) return false;
            }
        }
        _holeAb(ordner, name, lokal);
        if (vermerk && fingerabdruck(lokal) != vermerk->sha256) {
            // Copied while it was still being replaced: do not fetch this version again
            // until the sidecar names another one.
            std::lock_guard<std::mutex> l(medienMutex());
            medienUnstimmig().insert(server, vermerk->sha256);
            return true;
        }
        std::lock_guard<std::mutex> l(medienMutex());
        // The copy matched, or there was no digest to compare, so an earlier mismatch no longer
        // applies.
        medienUnstimmig().remove(server);
        return true;
    } catch (const std::exception& f) {
        if (fehler) *fehler = QString::fromStdString(f.what());
        return false;
    }
}

}  // namespace kulisso
