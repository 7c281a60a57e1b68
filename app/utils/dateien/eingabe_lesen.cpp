/*
 * Reads a whole file through one descriptor: type and size come from fstat on the file already
 * opened, so a path that changes meanwhile cannot invalidate the check. Failures to open, check or
 * read leave as UnlesbarFehler in both languages, and the descriptor closes itself on every way
 * out. The check for quitting stands apart; the read loop does not call it.
 */
#include "utils/dateien/eingabe_lesen.h"

#include "utils/austausch/lese_fehler.h"
#include "utils/host/abschluss.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kulisso {

namespace {

struct EingabeFd {
    int fd = -1;
    ~EingabeFd() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void eingabeFehler(const QString& pfad, const QString& de, const QString& en) {
    const QString name = QFileInfo(pfad).fileName();
    throw UnlesbarFehler(QStringLiteral("„%1“: %2").arg(name, de), QStringLiteral("“%1”: %2").arg(name, en));
}

[[noreturn]] void eingabeSystemFehler(const QString& pfad, int fehler) {
    const QString grund = QString::fromLocal8Bit(std::strerror(fehler));
    eingabeFehler(pfad, grund, grund);
}

}  // namespace

void eingabeAbbruchPruefen() {
    if (abschlussBegonnen())
        throw UnlesbarFehler(QStringLiteral("Abgebrochen: Kulisso wird beendet."), QStringLiteral("Cancelled: Kulisso is quitting."));
}

// Only whole megabytes are named as MB: 1.5 MB reads "1536 KB", and 1000 bytes round up to "1 KB".
QString eingabeGrenzeText(qint64 bytes) {
    constexpr qint64 kMb = 1024 * 1024;
    if (bytes >= kMb && bytes % kMb == 0) return QStringLiteral("%1 MB").arg(bytes / kMb);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

QByteArray eingabeDateiLesen(const QString& pfad, qint64 hoechstens) {
    const auto zuGross = [&] {
        eingabeFehler(pfad,
                      QStringLiteral("Die Datei ist größer als %1 und wird nicht gelesen.").arg(eingabeGrenzeText(hoechstens)),
                      QStringLiteral("The file is larger than %1 and is not read.").arg(eingabeGrenzeText(hoechstens)));
    };
    EingabeFd f{::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) eingabeSystemFehler(pfad, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) eingabeSystemFehler(pfad, errno);
    if (!S_ISREG(st.st_mode))
        eingabeFehler(pfad, QStringLiteral("keine gewöhnliche Datei, nicht gelesen."),
                      QStringLiteral("not a regular file, not read."));
    if (qint64(st.st_size) > hoechstens) zuGross();
    // One byte more than the bound tells a file that grew since the check.
    QByteArray b(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype weg = 0;
    while (true) {
        if (weg == b.size()) {
            if (b.size() > hoechstens) zuGross();
            // With a bound of 10000 and 3000 bytes at the check, the full buffer of 3001 grows to
            // 10001, not 10098. Filling that one extra byte proves the excess.
            b.resize(std::min<qint64>(hoechstens + 1, qint64(b.size()) * 2 + 4096));
        }
        const ssize_t n = ::read(f.fd, b.data() + weg, size_t(b.size() - weg));
        if (n < 0) {
            if (errno == EINTR) continue;
            eingabeSystemFehler(pfad, errno);
        }
        // The buffer has room here, so 0 can only mean the end of the file.
        if (n == 0) break;
        weg += n;
    }
    if (weg > hoechstens) zuGross();
    b.truncate(weg);
    return b;
}

}  // namespace kulisso
