#pragma once
// The files of one open box and the work on them.
//
// A box named N in folder F has three files: the box file "F/N.quelm" with its frames, the
// compaction file "F/N.quelmc" that becomes the new box file when a compaction is done,
// and the lock file "F/N.lock", locked while the box is open and deleted at close.
//
// What survives a crash:
//  - Appends reach the operating system at once and the device at `flush`.
//  - A compaction file is synced before it replaces the box file, and the folder after, so
//    a power cut leaves either the whole old file or the whole new one.
//  - A damaged tail found at open (a cut or torn last write) is copied beside the box file
//    before it is cut off, so nothing is lost for good.
//
// One writer at a time: every call comes from the thread that owns the box, and each call
// returns when its file work is done, so appends reach the file in the order of the calls.

#include "quelm/binary/binary_writer.h"
#include "quelm/box/keystore.h"
#include "quelm/io/file_system.h"

#include <functional>
#include <memory>
#include <optional>

namespace kulisso {

// The store's console lines ("Recovering corrupted box." and "Restoring compacted file.").
using QuelmLog = std::function<void(const QString&)>;

class StorageBackendVm {
public:
    StorageBackendVm(std::shared_ptr<FileSystem> fs, QString folder, QString name, QuelmLog log);
    ~StorageBackendVm();

    const QString& path() const { return m_path; }
    const QString& lockPath() const { return m_lockPath; }
    const QString& compactionPath() const { return m_compactionPath; }
    qint64 writeOffset() const { return m_writeOffset; }
    bool compactionScheduled() const { return m_compactionScheduled; }

    // Takes the lock; fails at once when another process holds it.
    void lock();
    // Opens the box file (which must exist) and sets the write offset to its length.
    void open();
    // Reads the whole box file into the key index (no change events) and cuts off a
    // damaged tail. Once, after `open`.
    void initialize(const TypeRegistryImpl& registry, Keystore& keystore);

    // Encodes the frames of one write and keeps the bytes for `appendEncoded`; sets each
    // frame's length. Throws (a QuelmError) before anything reaches the file.
    void encodeFrames(const QList<FramePtr>& frames);
    // Appends what `encodeFrames` made in one write and gives the frames their offsets.
    // On failure the file is cut back to the write offset and the frames keep no offset.
    void appendEncoded(const QList<FramePtr>& frames);
    void writeFrames(const QList<FramePtr>& frames) {
        encodeFrames(frames);
        appendEncoded(frames);
    }
    // Returns once every append before it is on the storage device.
    void flush();
    // Rewrites the box file with the given live frames only.
    void compact(const QList<FramePtr>& frames);
    // Closes the box file, releases the lock and deletes the lock file.
    void close();

private:
    void copyDamagedFile();
    void syncFolderNowOrLater();

    std::shared_ptr<FileSystem> m_fs;
    QString m_folder;
    QString m_path;
    QString m_lockPath;
    QString m_compactionPath;
    QuelmLog m_log;

    std::unique_ptr<FileHandle> m_file;
    std::unique_ptr<FileLock> m_lock;
    std::optional<BinaryWriterImpl> m_writer;
    qint64 m_writeOffset = 0;
    bool m_compactionScheduled = false;
    // A folder sync that failed after a compaction; `flush` tries it again.
    bool m_folderSyncPending = false;
};

struct FrameIoHelper {
    // Reads the whole file from its start and puts every sound frame into the key index
    // (no change events). Returns −1 when the file ended on a frame boundary, else the
    // offset of the first frame that is not sound; everything from there on is left out.
    // A sound frame whose contents cannot be decoded throws.
    static qint64 framesFromFile(FileHandle& file, Keystore& keystore, const TypeRegistryImpl& registry);
};

class BackendManager {
public:
    BackendManager(std::shared_ptr<FileSystem> fs, QuelmLog log) : m_fs(std::move(fs)), m_log(std::move(log)) {}

    // A backend whose lock is taken and whose box file is open (not yet initialised).
    std::unique_ptr<StorageBackendVm> open(const QString& name, const QString& folder);
    // Settles what an interrupted compaction left; returns the box file's path.
    QString findQuelmFileAndCleanUp(const QString& name, const QString& folder);

    static constexpr QChar separator = QLatin1Char('/');

private:
    std::shared_ptr<FileSystem> m_fs;
    QuelmLog m_log;
};

}  // namespace kulisso
