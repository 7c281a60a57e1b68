#include "utils/dateien/bild_lesen.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kulisso {

std::optional<QByteArray> leseBildDatei(const QString& pfad, qint64 hoechstens) {
    if (pfad.isEmpty()) return std::nullopt;
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > hoechstens) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, static_cast<size_t>(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a file that shrank meanwhile ends early
        gelesen += n;
    }
    ::close(fd);
    bytes.truncate(gelesen);
    if (bytes.isEmpty()) return std::nullopt;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer);
    leser.setAllocationLimit(256);  // MiB for the decoded picture
    if (leser.read().isNull()) return std::nullopt;
    return bytes;
}

}  // namespace kulisso
