#pragma once
// The file operations the store needs, behind one small interface.
//
// The store reaches the disk only through a FileSystem, so tests can put one in its place
// that loses unsynced bytes like a power cut, or fails a chosen write. `platform()` is the
// real one (POSIX calls). Every failure is a QuelmFileError carrying errno.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

namespace kulisso {

// An open file with positioned reads and writes.
class FileHandle {
public:
    virtual ~FileHandle() = default;
    virtual qint64 length() = 0;
    // Reads up to `count` bytes at `position`; fewer only at the end of the file.
    virtual qint64 readAt(qint64 position, char* into, qint64 count) = 0;
    // Writes all bytes at `position`, or throws.
    virtual void writeAt(qint64 position, QByteArrayView bytes) = 0;
    // Writes the pieces one after the other from `position`, in one call where the
    // platform allows (by default joined into one buffer).
    virtual void writeAt(qint64 position, const QList<QByteArrayView>& pieces);
    virtual void truncate(qint64 length) = 0;
    // Returns once the file's contents are on the storage device.
    virtual void sync() = 0;
    virtual void close() = 0;
};

// An exclusive lock on a lock file, held until `release`.
class FileLock {
public:
    virtual ~FileLock() = default;
    // Releases the lock; with `removeFile` the lock file is deleted first, while it is
    // still held, so no other process can take a lock on a file about to vanish.
    virtual void release(bool removeFile) = 0;
};

class FileSystem {
public:
    enum class OpenMode {
        Read,       // must exist
        ReadWrite,  // created when missing
        Truncate,   // created when missing, emptied when present
    };

    virtual ~FileSystem() = default;
    virtual bool fileExists(const QString& path) = 0;
    virtual bool folderExists(const QString& path) = 0;
    // With its missing parents.
    virtual void createFolder(const QString& path) = 0;
    virtual void removeFile(const QString& path) = 0;
    // Replaces `to` when it exists.
    virtual void renameFile(const QString& from, const QString& to) = 0;
    // Makes the folder's entries (new, renamed, removed files) durable.
    virtual void syncFolder(const QString& path) = 0;
    virtual std::unique_ptr<FileHandle> open(const QString& path, OpenMode mode) = 0;
    // Creates or empties the file and locks it exclusively without waiting; when another
    // process holds it the QuelmFileError says so at once (errno EWOULDBLOCK).
    virtual std::unique_ptr<FileLock> lockExclusive(const QString& path) = 0;

    static std::shared_ptr<FileSystem> platform();
};

}  // namespace kulisso
