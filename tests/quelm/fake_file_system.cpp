#include "fake_file_system.h"

#include "quelm/util/quelm_error.h"

#include <cerrno>
#include <cstring>

namespace kulisso::test {
namespace {

QString parentOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/'))); }

class FakeHandle : public FileHandle {
public:
    FakeHandle(std::shared_ptr<FakeFileSystem> fs, std::shared_ptr<FakeFileSystem::Inode> inode, QString path,
               bool writable)
        : m_fs(std::move(fs)), m_inode(std::move(inode)), m_path(std::move(path)), m_writable(writable) {}

    qint64 length() override {
        check();
        return m_inode->data.size();
    }
    qint64 readAt(qint64 position, char* into, qint64 count) override {
        check();
        const qint64 n = std::max<qint64>(0, std::min<qint64>(count, m_inode->data.size() - position));
        if (n > 0) std::memcpy(into, m_inode->data.constData() + position, n);
        return n;
    }
    using FileHandle::writeAt;
    void writeAt(qint64 position, QByteArrayView bytes) override {
        check();
        m_fs->step();
        if (!m_writable) throw QuelmFileError(QStringLiteral("write"), m_path, EBADF);
        qint64 count = bytes.size();
        const bool fail = m_fs->shouldFail(m_path);
        if (fail) count = std::min(count, m_fs->failPartial());
        QByteArray& d = m_inode->data;
        if (d.size() < position + count) d.resize(position + count, '\0');
        std::memcpy(d.data() + position, bytes.data(), count);
        if (fail) throw QuelmFileError(QStringLiteral("write"), m_path, m_fs->failError());
    }
    void truncate(qint64 length) override {
        check();
        m_fs->step();
        m_inode->data.resize(length, '\0');
    }
    void sync() override {
        check();
        m_fs->step();
        m_inode->synced = m_inode->data;
    }
    void close() override { m_closed = true; }

private:
    void check() const {
        if (m_fs->isCut()) throw PowerCut();
        if (m_closed) throw QuelmFileError(QStringLiteral("use"), m_path, EBADF);
    }
    std::shared_ptr<FakeFileSystem> m_fs;
    std::shared_ptr<FakeFileSystem::Inode> m_inode;
    QString m_path;
    bool m_writable;
    bool m_closed = false;
};

class FakeLock : public FileLock {
public:
    FakeLock(std::function<void(bool)> release) : m_release(std::move(release)) {}
    ~FakeLock() override { release(false); }
    void release(bool removeFile) override {
        if (m_release) m_release(removeFile);
        m_release = nullptr;
    }

private:
    std::function<void(bool)> m_release;
};

}  // namespace

void FakeFileSystem::step() {
    if (m_dead) throw PowerCut();
    if (m_cutAt >= 0 && m_operations >= m_cutAt) {
        m_dead = true;
        throw PowerCut();
    }
    ++m_operations;
}

bool FakeFileSystem::fileExists(const QString& path) { return m_names.count(path) > 0; }
bool FakeFileSystem::folderExists(const QString& path) { return m_folders.count(path) > 0; }

void FakeFileSystem::createFolder(const QString& path) {
    step();
    for (QString p = path; !p.isEmpty(); p = parentOf(p)) m_folders.insert(p);
}

void FakeFileSystem::removeFile(const QString& path) {
    step();
    m_names.erase(path);
}

void FakeFileSystem::renameFile(const QString& from, const QString& to) {
    step();
    auto it = m_names.find(from);
    if (it == m_names.end()) throw QuelmFileError(QStringLiteral("rename"), from, ENOENT);
    m_names[to] = it->second;
    m_names.erase(from);
}

void FakeFileSystem::syncFolder(const QString& path) {
    step();
    for (auto it = m_syncedNames.begin(); it != m_syncedNames.end();)
        it = parentOf(it->first) == path ? m_syncedNames.erase(it) : std::next(it);
    for (const auto& [name, inode] : m_names)
        if (parentOf(name) == path) m_syncedNames[name] = inode;
}

std::unique_ptr<FileHandle> FakeFileSystem::open(const QString& path, OpenMode mode) {
    step();
    auto it = m_names.find(path);
    if (it == m_names.end()) {
        if (mode == OpenMode::Read) throw QuelmFileError(QStringLiteral("open"), path, ENOENT);
        if (!folderExists(parentOf(path))) throw QuelmFileError(QStringLiteral("open"), path, ENOENT);
        it = m_names.emplace(path, std::make_shared<Inode>()).first;
    } else if (mode == OpenMode::Truncate) {
        it->second->data.clear();
    }
    return std::make_unique<FakeHandle>(shared_from_this(), it->second, path, mode != OpenMode::Read);
}

std::unique_ptr<FileLock> FakeFileSystem::lockExclusive(const QString& path) {
    step();
    if (m_locked.count(path)) throw QuelmFileError(QStringLiteral("lock"), path, EWOULDBLOCK);
    if (!m_names.count(path)) m_names.emplace(path, std::make_shared<Inode>());
    m_locked.insert(path);
    std::weak_ptr<FakeFileSystem> self = weak_from_this();
    return std::make_unique<FakeLock>([self, path](bool removeFile) {
        auto fs = self.lock();
        if (!fs || fs->m_dead) return;
        if (removeFile) fs->m_names.erase(path);
        fs->m_locked.erase(path);
    });
}

void FakeFileSystem::cutPower(qint64 tornBytes) {
    std::set<Inode*> seen;
    for (auto& [name, inode] : m_names) seen.insert(inode.get());
    for (auto& [name, inode] : m_syncedNames) seen.insert(inode.get());
    for (Inode* inode : seen) {
        const QByteArray& d = inode->data;
        // A torn append keeps a piece of what was written after the last sync.
        if (tornBytes > 0 && d.size() > inode->synced.size() && d.startsWith(inode->synced))
            inode->data = d.left(inode->synced.size() + std::min<qint64>(tornBytes, d.size() - inode->synced.size()));
        else
            inode->data = inode->synced;
        inode->synced = inode->data;
    }
    m_names = m_syncedNames;
    m_locked.clear();
    m_dead = false;
    m_cutAt = -1;
}

QByteArray FakeFileSystem::contents(const QString& path) const {
    auto it = m_names.find(path);
    return it == m_names.end() ? QByteArray() : it->second->data;
}

void FakeFileSystem::setContents(const QString& path, const QByteArray& bytes) {
    createFolder(parentOf(path));
    auto inode = std::make_shared<Inode>(Inode{bytes, bytes});
    m_names[path] = inode;
    m_syncedNames[path] = inode;
}

std::set<QString> FakeFileSystem::files() const {
    std::set<QString> out;
    for (const auto& [name, inode] : m_names) out.insert(name);
    return out;
}

}  // namespace kulisso::test
