/*
 * Appends one time-stamped line to a trace file that already exists. Opening, checking, writing
 * and closing happen within a single call, so callers share no descriptor or lock.
 */
#include "services/uebertitel/spur_datei.h"

#include <QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kulisso {

bool spurAnhaengen(const QString& zeile, const char* pfad) {
    // O_NONBLOCK: a FIFO planted under the name must not hang the caller.
    const int fd = ::open(pfad, O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool geschrieben = false;
    // Checked on the open descriptor, not the path, so the file judged is the very one written to.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        const QByteArray text =
            (QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
             QStringLiteral(" +0000 ") + zeile + QLatin1Char('\n'))
                .toUtf8();
        qsizetype weg = 0;
        // One write may take only part of the line; the rest follows from `weg`, and an
        // interrupting signal just repeats the step.
        while (weg < text.size()) {
            const ssize_t n = ::write(fd, text.constData() + weg, size_t(text.size() - weg));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            weg += n;
        }
        geschrieben = weg == text.size();
    }
    ::close(fd);
    return geschrieben;
}

}  // namespace kulisso
