#include "utils/dateien/datei_sicher.h"

#include "l10n/app_localizations.h"
#include "utils/dateien/groesse_lesbar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

namespace kulisso {
namespace {

QByteArray nativ(const QString& p) { return QFile::encodeName(p); }

[[noreturn]] void wirfSystemFehler(const QString& pfad, int fehlerNr) {
    throw DateiFehler(pfad + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(fehlerNr)));
}

// Closes the descriptor when the scope ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int loesen() {
        const int f = fd;
        fd = -1;
        return f;
    }
};

void schreibeAlles(int fd, const char* p, size_t n, const QString& pfad) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            wirfSystemFehler(pfad, errno);
        }
        if (w == 0) wirfSystemFehler(pfad, ENOSPC);  // as below: never loop for good
        p += w;
        n -= size_t(w);
    }
}

// One writev after the other until every piece is written; a short write goes on where
// it stopped.
void schreibeAlleStuecke(int fd, const std::vector<std::string_view>& stuecke, const QString& pfad) {
    std::vector<iovec> vec;
    vec.reserve(stuecke.size());
    for (std::string_view s : stuecke)
        if (!s.empty()) vec.push_back({const_cast<char*>(s.data()), s.size()});
    size_t erstes = 0;
    while (erstes < vec.size()) {
        const int anzahl = int(std::min<size_t>(vec.size() - erstes, IOV_MAX));
        const ssize_t w = ::writev(fd, vec.data() + erstes, anzahl);
        if (w < 0) {
            if (errno == EINTR) continue;
            wirfSystemFehler(pfad, errno);
        }
        // Nothing written with bytes left: a full device that does not say so would
        // otherwise keep this loop going for good.
        if (w == 0) wirfSystemFehler(pfad, ENOSPC);
        size_t rest = size_t(w);
        while (erstes < vec.size() && rest >= vec[erstes].iov_len) rest -= vec[erstes++].iov_len;
        if (rest > 0) {
            vec[erstes].iov_base = static_cast<char*>(vec[erstes].iov_base) + rest;
            vec[erstes].iov_len -= rest;
        }
    }
}

void legeElternAn(const QString& ziel) {
    const QString eltern = QFileInfo(ziel).absolutePath();
    if (!QDir().mkpath(eltern)) throw DateiFehler(eltern + QStringLiteral(": Ordner kann nicht angelegt werden"));
}

void schliesseUndPruefe(Fd& f, const QString& pfad) {
    if (::fsync(f.fd) != 0) wirfSystemFehler(pfad, errno);
    if (::close(f.loesen()) != 0) wirfSystemFehler(pfad, errno);
}

// Large files go to the device without passing through the page cache: a show file of
// megabytes written after every edit would otherwise take that many fresh cache pages
// each time (and free the old file's), which costs more than the write itself. The
// bytes are copied into one aligned buffer, kept between writes, and written in whole
// blocks.
constexpr size_t kAmCacheVorbeiAb = size_t(1) << 20;
constexpr size_t kBlock = 4096;
// A buffer above this is let go after its write rather than kept.
constexpr size_t kPufferBehalten = size_t(16) << 20;

struct AusgerichteterPuffer {
    char* daten = nullptr;
    size_t groesse = 0;
    AusgerichteterPuffer() = default;
    AusgerichteterPuffer(const AusgerichteterPuffer&) = delete;
    AusgerichteterPuffer& operator=(const AusgerichteterPuffer&) = delete;
    ~AusgerichteterPuffer() { std::free(daten); }
    // With room to grow: a show file a few bytes longer than last time keeps the buffer
    // (and its pages) instead of taking a fresh one.
    bool mindestens(size_t n) {
        if (groesse >= n) return true;
        std::free(daten);
        daten = nullptr;
        groesse = 0;
        const size_t mitRaum = (n + n / 8 + kBlock - 1) / kBlock * kBlock;
        void* p = nullptr;
        if (::posix_memalign(&p, kBlock, mitRaum) != 0) return false;
        daten = static_cast<char*>(p);
        groesse = mitRaum;
        return true;
    }
};

struct BehaltenerPuffer {
    std::mutex sperre;
    AusgerichteterPuffer puffer;
};
BehaltenerPuffer& behaltenerPuffer() {
    static BehaltenerPuffer b;
    return b;
}

// Writes the pieces to the new file `pfad` (created, never replaced) past the page cache
// and fsyncs and closes it. Where the file system or the device refuses that (opening
// with O_DIRECT, or a write of blocks cut to `ausrichtung`), the same bytes are written
// through the page cache instead. The buffer starts at a multiple of `ausrichtung` and
// of no larger power of two below one block.
void schreibeAmCacheVorbei(const QString& pfad, const std::vector<std::string_view>& stuecke, size_t gesamt,
                           size_t ausrichtung) {
    const size_t versatz = ausrichtung < kBlock ? ausrichtung : 0;
    BehaltenerPuffer& behalten = behaltenerPuffer();
    std::unique_lock<std::mutex> sperre(behalten.sperre, std::try_to_lock);
    AusgerichteterPuffer eigener;
    // Another thread writing a large file at the same time gets a buffer of its own.
    AusgerichteterPuffer& puffer = sperre.owns_lock() && gesamt + versatz <= kPufferBehalten ? behalten.puffer : eigener;
    if (!puffer.mindestens(gesamt + versatz)) wirfSystemFehler(pfad, ENOMEM);
    char* const anfang = puffer.daten + versatz;
    size_t bei = 0;
    for (std::string_view s : stuecke) {
        if (s.empty()) continue;  // an empty piece may have no bytes at all to copy from
        std::memcpy(anfang + bei, s.data(), s.size());
        bei += s.size();
    }

    const QByteArray n = nativ(pfad);
    Fd f{::open(n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_DIRECT, 0644)};
    bool direkt = f.fd >= 0;
    if (!direkt) {
        if (errno != EINVAL && errno != EOPNOTSUPP) wirfSystemFehler(pfad, errno);
        f.fd = ::open(n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (f.fd < 0) wirfSystemFehler(pfad, errno);
    }
    // The blocks at once, where the file system can: fewer steps per block on the write.
    // A file system without it simply allocates as it writes.
    (void)::fallocate(f.fd, 0, 0, off_t(gesamt));
    const auto durchDenCache = [&] {
        const int flags = ::fcntl(f.fd, F_GETFL);
        if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_DIRECT) != 0) wirfSystemFehler(pfad, errno);
        direkt = false;
    };
    // The whole blocks past the cache, the part of a block at the end through it: the
    // file is never longer than its bytes.
    const size_t ganzeBloecke = gesamt / ausrichtung * ausrichtung;
    size_t weg = 0;
    while (weg < gesamt) {
        if (direkt && weg >= ganzeBloecke) durchDenCache();
        const ssize_t w = ::write(f.fd, anfang + weg, (direkt ? ganzeBloecke : gesamt) - weg);
        if (w < 0) {
            if (errno == EINTR) continue;
            // Refused past the cache (the alignment, or the file system after all): the
            // rest through it, from where the write stands.
            if (direkt && errno == EINVAL) {
                durchDenCache();
                continue;
            }
            wirfSystemFehler(pfad, errno);
        }
        if (w == 0) wirfSystemFehler(pfad, ENOSPC);  // never loop for good
        weg += size_t(w);
    }
    schliesseUndPruefe(f, pfad);
}

}  // namespace

qint64 jetztMikros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

bool istRegulaereDatei(const QString& pfad) {
    struct stat st {};
    return !pfad.isEmpty() && ::lstat(nativ(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool fuehrtZuRegulaererDatei(const QString& pfad) {
    struct stat st {};
    return !pfad.isEmpty() && ::stat(nativ(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void synchronisiere(const QString& pfad) {
    Fd f{::open(nativ(pfad).constData(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) wirfSystemFehler(pfad, errno);
    if (::fsync(f.fd) != 0 && errno != EINVAL) wirfSystemFehler(pfad, errno);
}

void schreibeAtomar(const QString& ziel, const QByteArray& daten) {
    schreibeAtomar(ziel, {std::string_view(daten.constData(), size_t(daten.size()))});
}

void schreibeAtomar(const QString& ziel, const std::vector<std::string_view>& stuecke) {
    schreibeAtomar(ziel, stuecke, kBlock);
}

void schreibeAtomar(const QString& ziel, const std::vector<std::string_view>& stuecke, size_t ausrichtung) {
    legeElternAn(ziel);
    const QString tmp = ziel + QStringLiteral(".tmp-") + QString::number(jetztMikros());
    size_t gesamt = 0;
    for (std::string_view s : stuecke) gesamt += s.size();
    try {
        if (gesamt >= kAmCacheVorbeiAb) {
            schreibeAmCacheVorbei(tmp, stuecke, gesamt, ausrichtung);
        } else {
            Fd f{::open(nativ(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
            if (f.fd < 0) wirfSystemFehler(tmp, errno);
            schreibeAlleStuecke(f.fd, stuecke, tmp);
            schliesseUndPruefe(f, tmp);
        }
        verschiebe(tmp, ziel);
    } catch (...) {
        entferneDateiStill(tmp);
        throw;
    }
    try {
        synchronisiere(QFileInfo(ziel).absolutePath());
    } catch (const DateiFehler&) {
        // The rename has happened; a folder that cannot be synced only weakens durability.
    }
}

namespace {

QString dateiSprache() { return texte().istEnglisch() ? QStringLiteral("en") : QStringLiteral("de"); }

[[noreturn]] void wirfOeffnenFehler(const QString& quelle, int fehlerNr) {
    if (fehlerNr == ELOOP)
        throw DateiFehler(quelle + QStringLiteral(": ") +
                          tr2(QStringLiteral("symbolische Verknüpfung, nicht kopiert"),
                              QStringLiteral("symbolic link, not copied")));
    wirfSystemFehler(quelle, fehlerNr);
}

// Refuses a source that is too large or does not fit on the target's volume, before
// anything is written there. What the source occupies (its blocks) is what a copy that
// keeps its holes needs.
void pruefePlatz(const struct stat& st, const QString& quelle, const QString& ziel, qint64 hoechstens) {
    const qint64 groesse = qint64(st.st_size);
    if (groesse > hoechstens)
        throw DateiFehler(quelle + QStringLiteral(": ") +
                          tr2(QStringLiteral("Die Datei ist zu groß (%1, höchstens %2), nicht kopiert."),
                              QStringLiteral("The file is too large (%1, at most %2), not copied."))
                              .arg(groesseLesbar(groesse, dateiSprache()), groesseLesbar(hoechstens, dateiSprache())));
    struct statvfs v {};
    if (::statvfs(nativ(QFileInfo(ziel).absolutePath()).constData(), &v) != 0) return;
    const qint64 frei = qint64(v.f_bavail) * qint64(v.f_frsize);
    const qint64 braucht = std::min<qint64>(groesse, qint64(st.st_blocks) * 512) + kKopieReserve;
    if (frei < braucht)
        throw DateiFehler(ziel + QStringLiteral(": ") +
                          tr2(QStringLiteral("Nicht genug freier Speicher (%1 nötig, %2 frei), nicht kopiert."),
                              QStringLiteral("Not enough free space (%1 needed, %2 free), not copied."))
                              .arg(groesseLesbar(braucht, dateiSprache()), groesseLesbar(frei, dateiSprache())));
}

void kopiereBereich(int q, int z, off_t von, off_t bis, QByteArray& puffer, const QString& quelle, const QString& tmp) {
    while (von < bis) {
        const size_t stueck = size_t(std::min<off_t>(bis - von, off_t(puffer.size())));
        const ssize_t n = ::pread(q, puffer.data(), stueck, von);
        if (n < 0) {
            if (errno == EINTR) continue;
            wirfSystemFehler(quelle, errno);
        }
        if (n == 0) return;  // the file shrank meanwhile
        if (::lseek(z, von, SEEK_SET) < 0) wirfSystemFehler(tmp, errno);
        schreibeAlles(z, puffer.constData(), size_t(n), tmp);
        von += n;
    }
}

// Copies the open regular file `q` (its `st`) to `ziel` through a ".teil-" file. Only
// the data ranges are written, so a hole stays a hole; the length is set at the end.
void kopiereOffene(int q, const struct stat& st, const QString& quelle, const QString& ziel, qint64 hoechstens,
                   const Ersetzer& ersetze) {
    if (!S_ISREG(st.st_mode))
        throw DateiFehler(quelle + QStringLiteral(": ") +
                          tr2(QStringLiteral("keine gewöhnliche Datei, nicht kopiert"),
                              QStringLiteral("not a regular file, not copied")));
    legeElternAn(ziel);
    pruefePlatz(st, quelle, ziel, hoechstens);
    const QString tmp = ziel + QStringLiteral(".teil-") + QString::number(jetztMikros());
    // Never wider than the source; a source others may not read stays the user's own.
    const mode_t modus = (st.st_mode & S_IROTH) ? mode_t(0644 & st.st_mode) : mode_t(0600 & st.st_mode);
    try {
        Fd z{::open(nativ(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modus)};
        if (z.fd < 0) wirfSystemFehler(tmp, errno);
        QByteArray puffer(1 << 18, Qt::Uninitialized);
        const off_t ende = st.st_size;
        off_t pos = 0;
        while (pos < ende) {
            off_t daten = ::lseek(q, pos, SEEK_DATA);
            if (daten < 0) {
                if (errno == ENXIO) break;  // only a hole up to the end
                if (errno != EINVAL && errno != EOPNOTSUPP) wirfSystemFehler(quelle, errno);
                daten = pos;  // no hole support: all of it is data
            }
            off_t loch = ::lseek(q, daten, SEEK_HOLE);
            if (loch < 0) loch = ende;
            kopiereBereich(q, z.fd, daten, std::min(loch, ende), puffer, quelle, tmp);
            pos = loch;
        }
        if (::ftruncate(z.fd, ende) != 0) wirfSystemFehler(tmp, errno);
        schliesseUndPruefe(z, tmp);
        if (ersetze) ersetze(tmp, ziel);
        else verschiebe(tmp, ziel);
    } catch (...) {
        entferneDateiStill(tmp);
        throw;
    }
}

}  // namespace

void kopiereRegulaereDatei(const QString& quelle, const QString& ziel, qint64 hoechstens, const Ersetzer& ersetze) {
    // O_NOFOLLOW: a link at the last step is refused (ELOOP) instead of copied from
    // wherever it points. O_NONBLOCK: opening a fifo must not hang the writer.
    Fd q{::open(nativ(quelle).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (q.fd < 0) wirfOeffnenFehler(quelle, errno);
    struct stat st {};
    if (::fstat(q.fd, &st) != 0) wirfSystemFehler(quelle, errno);
    kopiereOffene(q.fd, st, quelle, ziel, hoechstens, ersetze);
}

namespace {

// Opens `name` directly inside `ordner` for reading: the folder once, the file relative
// to it and without following a link, so nothing outside the folder is reached.
int oeffneImOrdner(const QString& ordner, const QString& name, struct stat& st) {
    const QString quelle = ordner + QLatin1Char('/') + name;
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        throw DateiFehler(quelle + QStringLiteral(": ") +
                          tr2(QStringLiteral("liegt nicht im Ordner, nicht kopiert"),
                              QStringLiteral("not inside the folder, not copied")));
    Fd o{::open(nativ(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (o.fd < 0) wirfSystemFehler(ordner, errno);
    Fd q{::openat(o.fd, nativ(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (q.fd < 0) wirfOeffnenFehler(quelle, errno);
    if (::fstat(q.fd, &st) != 0) wirfSystemFehler(quelle, errno);
    return q.loesen();
}

}  // namespace

void kopiereAusOrdner(const QString& ordner, const QString& name, const QString& ziel, qint64 hoechstens,
                      const Ersetzer& ersetze) {
    struct stat st {};
    Fd q{oeffneImOrdner(ordner, name, st)};
    kopiereOffene(q.fd, st, ordner + QLatin1Char('/') + name, ziel, hoechstens, ersetze);
}

QByteArray liesAusOrdner(const QString& ordner, const QString& name, qint64 hoechstens) {
    struct stat st {};
    Fd q{oeffneImOrdner(ordner, name, st)};
    const QString quelle = ordner + QLatin1Char('/') + name;
    if (!S_ISREG(st.st_mode) || qint64(st.st_size) > hoechstens)
        throw DateiFehler(quelle + QStringLiteral(": ") +
                          tr2(QStringLiteral("keine gewöhnliche Datei oder zu groß, nicht gelesen"),
                              QStringLiteral("not a regular file or too large, not read")));
    QByteArray b(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype weg = 0;
    while (weg < b.size()) {
        const ssize_t n = ::read(q.fd, b.data() + weg, size_t(b.size() - weg));
        if (n < 0) {
            if (errno == EINTR) continue;
            wirfSystemFehler(quelle, errno);
        }
        if (n == 0) break;
        weg += n;
    }
    b.truncate(weg);
    return b;
}

void kopiereDateiFolgend(const QString& quelle, const QString& ziel, qint64 hoechstens, const Ersetzer& ersetze) {
    Fd q{::open(nativ(quelle).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (q.fd < 0) wirfSystemFehler(quelle, errno);
    struct stat st {};
    if (::fstat(q.fd, &st) != 0) wirfSystemFehler(quelle, errno);
    kopiereOffene(q.fd, st, quelle, ziel, hoechstens, ersetze);
}

void verschiebe(const QString& von, const QString& nach) {
    if (::rename(nativ(von).constData(), nativ(nach).constData()) != 0) wirfSystemFehler(von + QStringLiteral(" -> ") + nach, errno);
}

bool benenneOhneUeberschreiben(const QString& von, const QString& nach) {
    const QByteArray v = nativ(von), z = nativ(nach);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, v.constData(), AT_FDCWD, z.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) wirfSystemFehler(von + QStringLiteral(" -> ") + nach, errno);
#endif
    // File systems without the flag: a hard link fails when the name exists.
    if (::link(v.constData(), z.constData()) != 0) {
        if (errno == EEXIST) return false;
        wirfSystemFehler(von + QStringLiteral(" -> ") + nach, errno);
    }
    ::unlink(v.constData());
    return true;
}

bool tauscheAtomar(const QString& a, const QString& b) {
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, nativ(a).constData(), AT_FDCWD, nativ(b).constData(), RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        wirfSystemFehler(a + QStringLiteral(" <-> ") + b, errno);
#endif
    return false;
}

bool gleicherInhalt(const QString& a, const QString& b) {
    if (!istRegulaereDatei(a) || !istRegulaereDatei(b)) return false;
    QFile fa(a), fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 kBlock = 1 << 18;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(kBlock), y = fb.read(kBlock);
        if (x != y || x.isEmpty()) return false;
    }
    return fb.atEnd();
}

bool legePrivatenOrdnerAn(const QString& ordner) {
    if (ordner.isEmpty()) return false;
    const QString sauber = QDir::cleanPath(QDir(ordner).absolutePath());
    const QString eltern = QFileInfo(sauber).absolutePath();
    if (eltern != sauber && !QDir().mkpath(eltern)) return false;
    if (::mkdir(nativ(sauber).constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(nativ(sauber).constData(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(nativ(sauber).constData(), st.st_mode & 0700);
    return QFileInfo(sauber).isDir();
}

void machePrivat(const QString& datei) {
    struct stat st {};
    if (::lstat(nativ(datei).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
    if ((st.st_mode & 077) != 0) ::chmod(nativ(datei).constData(), st.st_mode & 0700);
}

void entferneDateiStill(const QString& pfad) { ::unlink(nativ(pfad).constData()); }

}  // namespace kulisso
