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

namespace {

// The keys of the frames a damaged stretch seems to hold, read from their own length
// fields as far as these lead; a key that cannot be read leaves the rest unnamed.
void nameDamagedKeys(FileHandle& file, qint64 start, qint64 end, const TypeRegistryImpl& registry, FrameScan& scan) {
    qint64 at = start;
    QByteArray bytes;
    while (at < end) {
        char head[4];
        if (end - at < 6 || file.readAt(at, head, 4) < 4) {
            scan.unnamedDamage = true;
            return;
        }
        const quint32 length = qFromLittleEndian<quint32>(head);
        if (length < 8) {
            scan.unnamedDamage = true;
            return;
        }
        // A key takes at most 1 + 1 + 255 bytes.
        const qint64 keyBytes = std::min<qint64>({qint64(length) - 8, end - at - 4, 257});
        bytes.resize(keyBytes);
        if (keyBytes < 2 || file.readAt(at + 4, bytes.data(), keyBytes) < keyBytes) {
            scan.unnamedDamage = true;
            return;
        }
        try {
            BinaryReaderImpl keyReader(bytes, registry);
            scan.damagedKeys.append({keyReader.readKey(), start});
        } catch (...) {
            scan.unnamedDamage = true;
            return;
        }
        if (at + length > end) return;  // the frame reaches past the stretch: the rest is its own
        at += length;
    }
}

}  // namespace

std::optional<qint64> FrameIoHelper::nextSoundFrame(FileHandle& file, qint64 from, qint64 fileLength,
                                                    const TypeRegistryImpl& registry) {
    // The file is searched in windows that overlap by the few bytes a candidate's first
    // checks need; a candidate longer than its window is read on its own.
    constexpr qint64 window = 1 << 20;
    constexpr qint64 smallestFrame = 10;  // length, a string key of no bytes, checksum
    QByteArray buffer;
    QByteArray frameBytes;
    for (qint64 base = from; base + smallestFrame <= fileLength; base += window) {
        const qint64 want = std::min(window + smallestFrame, fileLength - base);
        buffer.resize(want);
        const qint64 got = file.readAt(base, buffer.data(), want);
        for (qint64 i = 0; i < window && i + smallestFrame <= got; ++i) {
            const qint64 at = base + i;
            const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + i);
            // Cheap tests first: a plausible length and a key kind.
            if (length < smallestFrame || at + length > fileLength) continue;
            if (static_cast<quint8>(buffer[i + 4]) > 1) continue;
            QByteArrayView candidate;
            if (i + length <= got) {
                candidate = QByteArrayView(buffer.constData() + i, length);
            } else {
                frameBytes.resize(length);
                if (file.readAt(at, frameBytes.data(), length) < length) continue;
                candidate = frameBytes;
            }
            try {
                BinaryReaderImpl reader(candidate, registry);
                if (reader.readFrame(at)) return at;
            } catch (...) {
                // Passes its checksum by chance or holds what this store cannot read:
                // not a place to go on from.
            }
        }
    }
    return std::nullopt;
}

FrameScan FrameIoHelper::framesFromFile(FileHandle& file, Keystore& keystore, const TypeRegistryImpl& registry) {
    const qint64 fileLength = file.length();
    BufferedFileReader reader(file, 0, openReadBuffer);
    // The frames go into the index together at the end, sorted once rather than each
    // searched for on its own.
    FileFrames frames;
    FrameScan scan;
    while (true) {
        const qint64 at = reader.offset();
        if (at == fileLength) break;  // ended on a frame boundary
        FramePtr frame;
        if (reader.loadBytes(4) >= 4) {
            const quint32 length = qFromLittleEndian<quint32>(reader.peekBytes(4).data());
            // Checked before loading, so a wild length never makes a wild buffer.
            if (length >= 8 && at + length <= fileLength && reader.loadBytes(length) >= length) {
                BinaryReaderImpl frameReader(reader.peekBytes(length), registry);
                frame = frameReader.readSharedFrame(at);
                if (frame) reader.viewBytes(length);
            }
        }
        if (frame) {
            frames.append(std::move(frame));
            continue;
        }
        const std::optional<qint64> next = nextSoundFrame(file, at + 1, fileLength, registry);
        const qint64 end = next.value_or(fileLength);
        scan.damaged.append({at, end});
        nameDamagedKeys(file, at, end, registry, scan);
        if (!next) break;
        reader.seek(*next);
    }
    keystore.insertAllFromFile(std::move(frames));
    return scan;
}

void StorageBackendVm::initialize(const TypeRegistryImpl& registry, Keystore& keystore) {
    m_writer.emplace(registry);
    const FrameScan scan = FrameIoHelper::framesFromFile(*m_file, keystore, registry);
    if (scan.damaged.isEmpty()) return;

    // A copy of the whole file first. Should the copy fail, the open fails and the file
    // stays as it is.
    m_log(QStringLiteral("Recovering corrupted box."));
    QuelmRecovery recovery;
    recovery.copyPath = copyDamagedFile();
    for (const auto& [start, end] : scan.damaged) recovery.droppedBytes += end - start;
    recovery.unnamedDamage = scan.unnamedDamage;
    for (const auto& [key, start] : scan.damagedKeys) {
        // A key written again behind the damage lost nothing.
        const FramePtr now = keystore.get(key);
        if (now && now->offset > start) continue;
        QList<QuelmKey>& into = now ? recovery.olderKeys : recovery.lostKeys;
        if (!into.contains(key)) into.append(key);
    }
    const auto [lastStart, lastEnd] = scan.damaged.last();
    recovery.tailOnly = scan.damaged.size() == 1 && lastEnd == m_writeOffset;

    if (recovery.tailOnly) {
        m_file->truncate(lastStart);
        m_writeOffset = lastStart;
    } else {
        // Damage with sound frames behind it: the file is rewritten with the live frames,
        // so that the next open finds it sound. Should that fail, the damaged stretches
        // stay in the file and are stepped over again next time; a damaged tail still goes.
        try {
            compact(keystore.frames());
            keystore.resetDeletedEntries();
        } catch (const std::exception& e) {
            m_log(QStringLiteral("Could not rewrite the recovered box: ") + QString::fromUtf8(e.what()));
            if (lastEnd == m_writeOffset) {
                m_file->truncate(lastStart);
                m_writeOffset = lastStart;
            }
        }
    }
    m_recovery = std::move(recovery);
}

QString StorageBackendVm::copyDamagedFile() {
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
    return target;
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
