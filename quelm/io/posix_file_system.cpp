// The real file system, through POSIX calls.

#include "quelm/io/file_system.h"
#include "quelm/util/quelm_error.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace kulisso {
namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

[[noreturn]] void fail(const char* operation, const QString& path, int error = errno) {
    throw QuelmFileError(QString::fromLatin1(operation), path, error);
}

// Every file the store makes (the box, its compaction file that becomes the box, the copy
// of a damaged box, the lock) holds or stands for the user's data: readable by the user
// alone.
int openRetrying(const QByteArray& path, int flags, mode_t mode = 0600) {
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void syncDescriptor(int fd, const QString& path) {
#ifdef __APPLE__
    // fsync only reaches the drive's cache on macOS; F_FULLFSYNC reaches the medium.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return;
#endif
    if (::fsync(fd) != 0) fail("sync", path);
}

// Large appends go to the device past the page cache: a write of megabytes at the end
// of the file (the store appends a whole value at each change of it) would otherwise
// take that many fresh cache pages, each cleared and filled, which costs the writing
// thread several times what the write itself does. The whole blocks of such a write go
// through a second descriptor of the same file opened for direct writes, from one
// aligned buffer kept between writes; the part of a block before and after them goes
// through the cache as any other write. The bytes in the file are the same either way.
constexpr qint64 kDirectFrom = qint64(1) << 20;
constexpr qint64 kBlock = 4096;
// A buffer above this is let go after its write rather than kept.
constexpr size_t kKeptBuffer = size_t(16) << 20;

class PosixFileHandle : public FileHandle {
public:
    PosixFileHandle(int fd, QString path, bool writable) : m_fd(fd), m_path(std::move(path)), m_writable(writable) {}
    ~PosixFileHandle() override {
        if (m_fd >= 0) ::close(m_fd);
        if (m_directFd >= 0) ::close(m_directFd);
        std::free(m_buffer);
    }

    qint64 length() override {
        struct stat st;
        if (::fstat(m_fd, &st) != 0) fail("stat", m_path);
        return st.st_size;
    }

    qint64 readAt(qint64 position, char* into, qint64 count) override {
        qint64 done = 0;
        while (done < count) {
            const ssize_t n = ::pread(m_fd, into + done, static_cast<size_t>(count - done), position + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("read", m_path);
            }
            if (n == 0) break;
            done += n;
        }
        return done;
    }

    void writeAt(qint64 position, QByteArrayView bytes) override {
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(m_fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done),
                                       position + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("write", m_path);
            }
            done += n;
        }
    }

    void writeAt(qint64 position, const QList<QByteArrayView>& pieces) override {
        qint64 total = 0;
        for (QByteArrayView p : pieces) total += p.size();
        if (total >= kDirectFrom && writeDirect(position, pieces, total)) return;
        writeCached(position, pieces);
    }

    void truncate(qint64 length) override {
        int rc;
        do {
            rc = ::ftruncate(m_fd, length);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) fail("truncate", m_path);
    }

    void sync() override { syncDescriptor(m_fd, m_path); }

    void close() override {
        if (m_directFd >= 0) {
            ::close(m_directFd);
            m_directFd = -1;
        }
        if (m_fd < 0) return;
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) fail("close", m_path);
    }

private:
    // One pwritev for all pieces; a short write continues where it stopped.
    void writeCached(qint64 position, const QList<QByteArrayView>& pieces) {
        std::vector<iovec> vec;
        vec.reserve(pieces.size());
        for (QByteArrayView p : pieces)
            if (!p.isEmpty()) vec.push_back({const_cast<char*>(p.data()), static_cast<size_t>(p.size())});
        size_t first = 0;
        while (first < vec.size()) {
            const int count = static_cast<int>(std::min<size_t>(vec.size() - first, IOV_MAX));
            const ssize_t n = ::pwritev(m_fd, vec.data() + first, count, position);
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("write", m_path);
            }
            position += n;
            size_t left = static_cast<size_t>(n);
            while (first < vec.size() && left >= vec[first].iov_len) left -= vec[first++].iov_len;
            if (left > 0) {
                vec[first].iov_base = static_cast<char*>(vec[first].iov_base) + left;
                vec[first].iov_len -= left;
            }
        }
    }

    // The descriptor for direct writes, opened at the first large write; -1 where the
    // file system refuses them or the path no longer names this handle's file.
    int directFd() {
        if (m_directTried) return m_directFd;
        m_directTried = true;
        if (!m_writable) return -1;
#ifdef O_DIRECT
        const int fd = openRetrying(nativePath(m_path), O_WRONLY | O_DIRECT);
#else
        const int fd = -1;  // no direct writes on this platform
#endif
        if (fd < 0) return -1;
        struct stat mine, other;
        if (::fstat(m_fd, &mine) != 0 || ::fstat(fd, &other) != 0 || mine.st_dev != other.st_dev ||
            mine.st_ino != other.st_ino) {
            ::close(fd);
            return -1;
        }
        m_directFd = fd;
        return fd;
    }

    void dropDirect() {
        if (m_directFd >= 0) ::close(m_directFd);
        m_directFd = -1;
    }

    // Writes `count` bytes from `from` at `position` through `fd`; false when the
    // descriptor refused them as they stand (EINVAL: alignment or file system), with
    // nothing written then.
    bool writeAll(int fd, const char* from, qint64 count, qint64 position, bool mayRefuse) {
        qint64 done = 0;
        while (done < count) {
            const ssize_t n = ::pwrite(fd, from + done, static_cast<size_t>(count - done), position + done);
            if (n < 0) {
                if (errno == EINTR) continue;
                if (mayRefuse && errno == EINVAL && done == 0) return false;
                fail("write", m_path);
            }
            if (n == 0) fail("write", m_path, ENOSPC);  // never loop for good
            done += n;
        }
        return true;
    }

    // The pieces' bytes laid out in the aligned buffer as they lie in the file's blocks:
    // the block boundaries of the file fall on those of the buffer. False (nothing
    // written) when direct writes are not to be had here; the caller writes through the
    // cache then.
    bool writeDirect(qint64 position, const QList<QByteArrayView>& pieces, qint64 total) {
        const qint64 base = position / kBlock * kBlock;
        const qint64 end = position + total;
        const qint64 firstBlock = (position + kBlock - 1) / kBlock * kBlock;
        const qint64 lastBlock = end / kBlock * kBlock;
        if (lastBlock - firstBlock < kDirectFrom / 2) return false;
        const int fd = directFd();
        if (fd < 0) return false;
        const size_t need = static_cast<size_t>(end - base);
        if (m_bufferSize < need) {
            std::free(m_buffer);
            m_buffer = nullptr;
            m_bufferSize = 0;
            // With room to grow: a value a few bytes longer than last time keeps the
            // buffer (and its pages).
            const size_t withRoom = (need + need / 8 + kBlock - 1) / kBlock * kBlock;
            void* p = nullptr;
            if (::posix_memalign(&p, kBlock, withRoom) != 0) return false;
            m_buffer = static_cast<char*>(p);
            m_bufferSize = withRoom;
        }
        char* at = m_buffer + (position - base);
        for (QByteArrayView p : pieces) {
            if (p.isEmpty()) continue;
            std::memcpy(at, p.data(), static_cast<size_t>(p.size()));
            at += p.size();
        }
        writeAll(m_fd, m_buffer + (position - base), firstBlock - position, position, false);
        if (!writeAll(fd, m_buffer + (firstBlock - base), lastBlock - firstBlock, firstBlock, true)) {
            // Refused after all: this handle writes through the cache from here on.
            dropDirect();
            writeAll(m_fd, m_buffer + (firstBlock - base), end - firstBlock, firstBlock, false);
        } else {
            writeAll(m_fd, m_buffer + (lastBlock - base), end - lastBlock, lastBlock, false);
        }
        if (m_bufferSize > kKeptBuffer) {
            std::free(m_buffer);
            m_buffer = nullptr;
            m_bufferSize = 0;
        }
        return true;
    }

    int m_fd;
    QString m_path;
    bool m_writable;
    int m_directFd = -1;
    bool m_directTried = false;
    char* m_buffer = nullptr;
    size_t m_bufferSize = 0;
};

class PosixFileLock : public FileLock {
public:
    PosixFileLock(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    ~PosixFileLock() override { release(false); }

    void release(bool removeFile) override {
        if (m_fd < 0) return;
        if (removeFile) ::unlink(nativePath(m_path).constData());
        ::close(m_fd);  // releases the lock
        m_fd = -1;
    }

private:
    int m_fd;
    QString m_path;
};

class PosixFileSystem : public FileSystem {
public:
    bool fileExists(const QString& path) override {
        struct stat st;
        return ::stat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool folderExists(const QString& path) override {
        struct stat st;
        return ::stat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    void createFolder(const QString& path) override {
        if (path.isEmpty() || folderExists(path)) return;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash > 0) createFolder(path.left(slash));
        if (::mkdir(nativePath(path).constData(), 0755) != 0 && errno != EEXIST) fail("create folder", path);
    }

    void removeFile(const QString& path) override {
        if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT) fail("delete", path);
    }

    void renameFile(const QString& from, const QString& to) override {
        if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0) fail("rename", from);
    }

    void syncFolder(const QString& path) override {
        const int fd = openRetrying(nativePath(path), O_RDONLY | O_DIRECTORY);
        if (fd < 0) fail("open folder", path);
        try {
            syncDescriptor(fd, path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }

    std::unique_ptr<FileHandle> open(const QString& path, OpenMode mode) override {
        int flags = O_RDONLY;
        if (mode == OpenMode::ReadWrite) flags = O_RDWR | O_CREAT;
        if (mode == OpenMode::Truncate) flags = O_RDWR | O_CREAT | O_TRUNC;
        const int fd = openRetrying(nativePath(path), flags);
        if (fd < 0) fail("open", path);
        return std::make_unique<PosixFileHandle>(fd, path, mode != OpenMode::Read);
    }

    std::unique_ptr<FileLock> lockExclusive(const QString& path) override {
        const QByteArray native = nativePath(path);
        // The holder deletes the lock file before it lets go. Whoever opened the old file
        // just before that would lock a file nobody else can find; such a lock is worth
        // nothing, so check that the locked file is still the one at the path, else retry.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = openRetrying(native, O_WRONLY | O_CREAT);
            if (fd < 0) fail("open", path);
            int rc;
            do {
                rc = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (rc != 0 && errno == EINTR);
            if (rc != 0) {
                const int error = errno;
                ::close(fd);
                fail("lock", path, error);
            }
            struct stat held, named;
            if (::fstat(fd, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                if (::ftruncate(fd, 0) != 0) {
                    const int error = errno;
                    ::close(fd);
                    fail("truncate", path, error);
                }
                return std::make_unique<PosixFileLock>(fd, path);
            }
            ::close(fd);
        }
        fail("lock", path, EAGAIN);
    }
};

}  // namespace

std::shared_ptr<FileSystem> FileSystem::platform() {
    static const std::shared_ptr<FileSystem> instance = std::make_shared<PosixFileSystem>();
    return instance;
}

}  // namespace kulisso
