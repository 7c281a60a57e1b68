#include "utils/dateien/datei_sicher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
        p += w;
        n -= size_t(w);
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
    legeElternAn(ziel);
    const QString tmp = ziel + QStringLiteral(".tmp-") + QString::number(jetztMikros());
    try {
        Fd f{::open(nativ(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
        if (f.fd < 0) wirfSystemFehler(tmp, errno);
        schreibeAlles(f.fd, daten.constData(), size_t(daten.size()), tmp);
        schliesseUndPruefe(f, tmp);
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

void kopiereRegulaereDatei(const QString& quelle, const QString& ziel) {
    // O_NOFOLLOW: a link at the last step is refused (ELOOP) instead of copied from
    // wherever it points. O_NONBLOCK: opening a fifo must not hang the writer.
    Fd q{::open(nativ(quelle).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (q.fd < 0) {
        if (errno == ELOOP) throw DateiFehler(quelle + QStringLiteral(": symbolische Verknüpfung, nicht kopiert"));
        wirfSystemFehler(quelle, errno);
    }
    struct stat st {};
    if (::fstat(q.fd, &st) != 0) wirfSystemFehler(quelle, errno);
    if (!S_ISREG(st.st_mode)) throw DateiFehler(quelle + QStringLiteral(": keine gewöhnliche Datei, nicht kopiert"));

    legeElternAn(ziel);
    const QString tmp = ziel + QStringLiteral(".teil-") + QString::number(jetztMikros());
    try {
        // Never wider than the source: a private file stays private in its copy.
        Fd z{::open(nativ(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(0644 & st.st_mode))};
        if (z.fd < 0) wirfSystemFehler(tmp, errno);
        QByteArray puffer(1 << 18, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(q.fd, puffer.data(), size_t(puffer.size()));
            if (n < 0) {
                if (errno == EINTR) continue;
                wirfSystemFehler(quelle, errno);
            }
            if (n == 0) break;
            schreibeAlles(z.fd, puffer.constData(), size_t(n), tmp);
        }
        schliesseUndPruefe(z, tmp);
        verschiebe(tmp, ziel);
    } catch (...) {
        entferneDateiStill(tmp);
        throw;
    }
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
