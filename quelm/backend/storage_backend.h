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
//  - Damage found at open is copied beside the box file first, so nothing is lost for
//    good. A damaged tail (a cut or torn last write) is cut off. Damage with sound frames
//    behind it (a flipped byte in an old frame) costs only the damaged bytes: reading
//    goes on at the next sound frame, as a log reader resynchronises, and the file is
//    then rewritten with its live frames.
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

// What opening a damaged box file left out, for the user to be told.
struct QuelmRecovery {
    QString copyPath;         // the whole file as it was, beside the box file
    qint64 droppedBytes = 0;  // in all damaged stretches together
    bool tailOnly = true;     // no sound frame followed the damage
    // Keys read from the damaged bytes: absent now, or back at an older value.
    QList<QuelmKey> lostKeys;
    QList<QuelmKey> olderKeys;
    // Damaged bytes whose keys could not be read.
    bool unnamedDamage = false;
};

// One pass over a box file at open.
struct FrameScan {
    // Damaged stretches [start, end) in file order; the last may end at the file's end.
    QList<std::pair<qint64, qint64>> damaged;
    // Keys read from damaged bytes, each with the start of its stretch.
    QList<std::pair<QuelmKey, qint64>> damagedKeys;
    bool unnamedDamage = false;
};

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
    // Reads the whole box file into the key index (no change events) and mends damage
    // (see above). Once, after `open`.
    void initialize(const TypeRegistryImpl& registry, Keystore& keystore);
    // Set when `initialize` found damage.
    const std::optional<QuelmRecovery>& recovery() const { return m_recovery; }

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
    QString copyDamagedFile();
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
    std::optional<QuelmRecovery> m_recovery;
};

struct FrameIoHelper {
    // Reads the whole file from its start and puts every sound frame into the key index
    // (no change events), in file order. Where a frame is not sound, reading goes on at
    // the next offset that holds a sound frame which decodes; the bytes between are a
    // damaged stretch. A sound frame that cannot be decoded throws, unless it is met
    // while looking for the end of a damaged stretch.
    static FrameScan framesFromFile(FileHandle& file, Keystore& keystore, const TypeRegistryImpl& registry);
    // The first offset from `from` on where a sound, decodable frame begins.
    static std::optional<qint64> nextSoundFrame(FileHandle& file, qint64 from, qint64 fileLength,
                                                const TypeRegistryImpl& registry);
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
