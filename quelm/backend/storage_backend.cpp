#include "quelm/backend/storage_backend.h"

#include "quelm/binary/binary_reader.h"
#include "quelm/io/buffered_file.h"
#include "quelm/util/quelm_error.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>

namespace kulisso {

// Reading at open goes through a larger buffer than compaction: fewer calls for big files.
static constexpr qsizetype openReadBuffer = 4 << 20;
// The encoding buffer is kept between writes up to this size.
static constexpr qsizetype keptWriterCapacity = 8 << 20;

StorageBackendVm::StorageBackendVm(std::shared_ptr<FileSystem> fs, QString folder, QString name, QuelmLog log)
    : m_fs(std::move(fs)),
      m_folder(std::move(folder)),
      m_path(m_folder + BackendManager::separator + name + QStringLiteral(".quelm")),
      m_lockPath(m_folder + BackendManager::separator + name + QStringLiteral(".lock")),
      m_compactionPath(m_folder + BackendManager::separator + name + QStringLiteral(".quelmc")),
      m_log(std::move(log)) {}

StorageBackendVm::~StorageBackendVm() {
    try {
        close();
    } catch (...) {
    }
}

void StorageBackendVm::lock() { m_lock = m_fs->lockExclusive(m_lockPath); }

void StorageBackendVm::open() {
    m_file = m_fs->open(m_path, FileSystem::OpenMode::ReadWrite);
    m_writeOffset = m_file->length();
}

qint64 FrameIoHelper::framesFromFile(FileHandle& file, Keystore& keystore, const TypeRegistryImpl& registry) {
    const qint64 fileLength = file.length();
    BufferedFileReader reader(file, 0, openReadBuffer);
    // The frames go into the index together at the end, sorted once rather than each
    // searched for on its own.
    QList<FramePtr> frames;
    const auto ende = [&](qint64 at) {
        keystore.insertAllFromFile(std::move(frames));
        return at;
    };
    while (true) {
        const qint64 at = reader.offset();
        if (at == fileLength) return ende(-1);  // ended on a frame boundary
        if (reader.loadBytes(4) < 4) return ende(at);
        const quint32 length = qFromLittleEndian<quint32>(reader.peekBytes(4).data());
        // Checked before loading, so a wild length never makes a wild buffer.
        if (length < 8 || at + length > fileLength || reader.loadBytes(length) < length) return ende(at);
        BinaryReaderImpl frameReader(reader.peekBytes(length), registry);
        std::optional<Frame> frame = frameReader.readFrame(at);
        if (!frame) return ende(at);
        reader.viewBytes(length);
        frames.append(std::make_shared<Frame>(std::move(*frame)));
    }
}

void StorageBackendVm::initialize(const TypeRegistryImpl& registry, Keystore& keystore) {
    m_writer.emplace(registry);
    const qint64 recoveryOffset = FrameIoHelper::framesFromFile(*m_file, keystore, registry);
    if (recoveryOffset < 0) return;

    // Everything from the first unsound frame on goes, sound frames behind it too; keep a
    // copy of the whole file first. Should the copy fail, the open fails and the file stays
    // as it is.
    m_log(QStringLiteral("Recovering corrupted box."));
    copyDamagedFile();
    m_file->truncate(recoveryOffset);
    m_writeOffset = recoveryOffset;
}

void StorageBackendVm::copyDamagedFile() {
    const QString stem =
        m_path + QStringLiteral(".beschaedigt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = stem;
    for (int n = 2; m_fs->fileExists(target); ++n) target = stem + QLatin1Char('-') + QString::number(n);

    std::unique_ptr<FileHandle> copy = m_fs->open(target, FileSystem::OpenMode::Truncate);
    QByteArray chunk;
    chunk.resize(openReadBuffer);
    qint64 position = 0;
    while (true) {
        const qint64 got = m_file->readAt(position, chunk.data(), chunk.size());
        if (got <= 0) break;
        copy->writeAt(position, QByteArrayView(chunk.constData(), got));
        position += got;
    }
    copy->sync();
    copy->close();
    m_fs->syncFolder(m_folder);
}

void StorageBackendVm::encodeFrames(const QList<FramePtr>& frames) {
    if (!m_writer || !m_file) throw QuelmError(QStringLiteral("Box has already been closed."));
    m_writer->clear(keptWriterCapacity);
    try {
        for (const FramePtr& frame : frames) frame->length = m_writer->writeFrame(*frame);
    } catch (...) {
        m_writer->clear(keptWriterCapacity);
        throw;
    }
}

void StorageBackendVm::appendEncoded(const QList<FramePtr>& frames) {
    if (!m_file) throw QuelmError(QStringLiteral("Box has already been closed."));
    try {
        m_file->writeAt(m_writeOffset, m_writer->pieces());
    } catch (...) {
        // A write that failed half-way must leave no stray bytes behind the last frame.
        try {
            m_file->truncate(m_writeOffset);
        } catch (...) {
        }
        m_writer->clear(keptWriterCapacity);
        throw;
    }
    for (const FramePtr& frame : frames) {
        frame->offset = m_writeOffset;
        m_writeOffset += frame->length;
    }
    m_writer->clear(keptWriterCapacity);
}

void StorageBackendVm::flush() {
    if (!m_file) throw QuelmError(QStringLiteral("Box has already been closed."));
    m_file->sync();
    if (m_folderSyncPending) {
        m_fs->syncFolder(m_folder);
        m_folderSyncPending = false;
    }
}

void StorageBackendVm::syncFolderNowOrLater() {
    try {
        m_fs->syncFolder(m_folder);
        m_folderSyncPending = false;
    } catch (...) {
        m_folderSyncPending = true;
        throw;
    }
}

void StorageBackendVm::compact(const QList<FramePtr>& frames) {
    if (m_compactionScheduled) return;
    if (!m_file) throw QuelmError(QStringLiteral("Box has already been closed."));
    // Stays set when the compaction fails, so that no other runs while the box is open.
    m_compactionScheduled = true;

    QList<FramePtr> sorted = frames;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FramePtr& a, const FramePtr& b) { return a->offset < b->offset; });

    const qint64 fileLength = m_writeOffset;
    std::unique_ptr<FileHandle> out = m_fs->open(m_compactionPath, FileSystem::OpenMode::Truncate);
    try {
        BufferedFileReader reader(*m_file, 0, BufferedFileReader::defaultBufferSize);
        BufferedFileWriter writer(*out, 0, BufferedFileWriter::defaultLimit);
        const QuelmError unexpectedEof(QStringLiteral("Could not compact box: Unexpected EOF."));
        for (const FramePtr& frame : sorted) {
            if (frame->offset < 0) continue;  // not in the file yet
            if (frame->offset > reader.offset() && !reader.skipBytes(frame->offset - reader.offset(), fileLength))
                throw unexpectedEof;
            if (reader.loadBytes(frame->length) < frame->length) throw unexpectedEof;
            writer.write(reader.viewBytes(frame->length));
        }
        writer.flush();
        // The new file must be whole on the device before its name can replace the old one.
        out->sync();
        out->close();
    } catch (...) {
        try {
            out->close();
        } catch (...) {
        }
        throw;
    }

    m_file->close();
    m_file.reset();
    try {
        m_fs->renameFile(m_compactionPath, m_path);
    } catch (...) {
        open();  // the old box file is unchanged
        throw;
    }
    open();
    qint64 offset = 0;
    for (const FramePtr& frame : sorted) {
        if (frame->offset < 0) continue;
        frame->offset = offset;
        offset += frame->length;
    }
    m_compactionScheduled = false;
    // Without this a power cut could bring the old name back and lose every later write.
    syncFolderNowOrLater();
}

void StorageBackendVm::close() {
    std::exception_ptr error;
    if (m_file) {
        try {
            m_file->close();
        } catch (...) {
            error = std::current_exception();
        }
        m_file.reset();
    }
    if (m_lock) {
        m_lock->release(true);
        m_lock.reset();
    }
    m_writer.reset();
    if (error) std::rethrow_exception(error);
}

// --- BackendManager ---------------------------------------------------------------------

std::unique_ptr<StorageBackendVm> BackendManager::open(const QString& name, const QString& folder) {
    if (folder.isEmpty())
        throw QuelmError(QStringLiteral("You need to initialize Quelm or provide a path to store the box."));
    QString dir = folder;
    if (dir.size() > 1 && dir.endsWith(separator)) dir.chop(1);
    m_fs->createFolder(dir);

    auto backend = std::make_unique<StorageBackendVm>(m_fs, dir, name, m_log);
    // The lock comes first: another process that holds the box may be in the middle of a
    // compaction, and its compaction file is not ours to delete or rename.
    backend->lock();
    try {
        findQuelmFileAndCleanUp(name, dir);
        backend->open();
    } catch (...) {
        backend->close();
        throw;
    }
    return backend;
}

QString BackendManager::findQuelmFileAndCleanUp(const QString& name, const QString& folder) {
    const QString box = folder + separator + name + QStringLiteral(".quelm");
    const QString compaction = folder + separator + name + QStringLiteral(".quelmc");
    const bool boxExists = m_fs->fileExists(box);
    const bool compactionExists = m_fs->fileExists(compaction);
    if (boxExists) {
        // A compaction was interrupted before its rename: the box file is still whole.
        if (compactionExists) m_fs->removeFile(compaction);
        return box;
    }
    if (compactionExists) {
        m_log(QStringLiteral("Restoring compacted file."));
        m_fs->renameFile(compaction, box);
    } else {
        m_fs->open(box, FileSystem::OpenMode::ReadWrite)->close();
    }
    // The new name must survive a power cut, or every later flush would be in vain.
    m_fs->syncFolder(folder);
    return box;
}

}  // namespace kulisso
