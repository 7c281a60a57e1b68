#pragma once
// An in-memory file system for the store's tests that can cut the power.
//
// Each file remembers what was last synced; the folder remembers the names as of its last
// sync. `cutPower` throws away everything since: file contents go back to their synced
// state (optionally keeping a torn piece of an unsynced append), names go back to the last
// folder sync, locks are gone. `cutAfter(n)` makes the n-th operation from now and every
// later one fail with PowerCut, so a workload stops at exactly that point.
// `failWrites` makes chosen writes fail like a full disk, after writing part of the bytes.

#include "quelm/io/file_system.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace kulisso::test {

struct PowerCut : std::runtime_error {
    PowerCut() : std::runtime_error("power cut") {}
};

class FakeFileSystem : public FileSystem, public std::enable_shared_from_this<FakeFileSystem> {
public:
    struct Inode {
        QByteArray data;
        QByteArray synced;
    };

    bool fileExists(const QString& path) override;
    bool folderExists(const QString& path) override;
    void createFolder(const QString& path) override;
    void removeFile(const QString& path) override;
    void renameFile(const QString& from, const QString& to) override;
    void syncFolder(const QString& path) override;
    std::unique_ptr<FileHandle> open(const QString& path, OpenMode mode) override;
    std::unique_ptr<FileLock> lockExclusive(const QString& path) override;

    // --- Test controls ---
    // The operation after `n` more succeeds no longer (n = 0: the very next one fails).
    void cutAfter(int n) { m_cutAt = m_operations + n; }
    bool isCut() const { return m_dead; }
    int operations() const { return m_operations; }
    // Loses what was not synced. An unsynced append keeps its first `tornBytes` bytes.
    void cutPower(qint64 tornBytes = 0);
    // Writes whose path the predicate accepts fail with `error` after `partialBytes` bytes.
    void failWrites(std::function<bool(const QString&)> which, int error, qint64 partialBytes = 0) {
        m_failWhich = std::move(which);
        m_failError = error;
        m_failPartial = partialBytes;
    }
    void stopFailing() { m_failWhich = nullptr; }

    QByteArray contents(const QString& path) const;
    void setContents(const QString& path, const QByteArray& bytes);  // synced at once
    std::set<QString> files() const;

    // Called by handles.
    void step();
    bool shouldFail(const QString& path) const { return m_failWhich && m_failWhich(path); }
    int failError() const { return m_failError; }
    qint64 failPartial() const { return m_failPartial; }

private:
    std::map<QString, std::shared_ptr<Inode>> m_names;
    std::map<QString, std::shared_ptr<Inode>> m_syncedNames;
    std::set<QString> m_folders;
    std::set<QString> m_locked;
    int m_operations = 0;
    int m_cutAt = -1;
    bool m_dead = false;
    std::function<bool(const QString&)> m_failWhich;
    int m_failError = 0;
    qint64 m_failPartial = 0;
};

}  // namespace kulisso::test
