#pragma once
// An open box: reads come from its key index in memory, every change is appended to its
// box file, and the file is compacted when enough of it is dead.
//
// Calling model: the writes (put, delete, flush, compact, close) come from one thread at a
// time, the one that writes; reads (get, containsKey, keys, length) may come from another
// thread meanwhile, so the key index is guarded by a lock that a write holds only while it
// changes the index, never while its bytes go to the file. A value put is visible to `get`
// as soon as `put` returns. Writes reach the file in the order they were issued, each in
// one append, and the returned QuelmResult says whether that append succeeded; when it
// failed, the index is back to what it held without that write. `flush` returns once
// everything before it is on the storage device.

#include "quelm/backend/storage_backend.h"
#include "quelm/box/box_root.h"
#include "quelm/box/keystore.h"
#include "quelm/box/quelm_result.h"

#include <QList>

#include <memory>
#include <mutex>

namespace kulisso {

class QuelmImpl;

// Compact when more than 60 frames in the file are dead and they are more than 15 % of
// the live entries (with no live entries at all, any dead one is too many).
bool defaultCompactionStrategy(int entries, int deletedEntries);

class BoxBaseImpl {
public:
    BoxBaseImpl(BoxRoot* root, QString name, std::unique_ptr<StorageBackendVm> backend);
    virtual ~BoxBaseImpl();
    BoxBaseImpl(const BoxBaseImpl&) = delete;
    BoxBaseImpl& operator=(const BoxBaseImpl&) = delete;

    // The lower-cased name.
    const QString& name() const { return m_name; }
    bool isOpen() const { return m_open; }
    const QString& path() const { return m_backend->path(); }

    QuelmResult put(const QuelmKey& key, const QuelmValue& value);
    QuelmResult deleteKey(const QuelmKey& key);
    // Rewrites the file without its dead frames (the box does this itself when due).
    QuelmResult compact();
    // Closes the files and forgets the box in the store; a second call does nothing.
    QuelmResult close();
    // Throws QuelmError "Box has already been closed." when closed.
    void checkOpen() const;

    // Reads the box file into the key index; part of opening.
    void initialize();

    Keystore& keystore() { return m_keystore; }
    const StorageBackendVm& backend() const { return *m_backend; }
    // What the open left out of a damaged file; nothing when the file was sound.
    const std::optional<QuelmRecovery>& recovery() const { return m_backend->recovery(); }

protected:
    QuelmResult writeFrames(const QList<FramePtr>& frames);
    void performCompactionIfNeeded();
    void compactNow();

    BoxRoot* m_root;
    QString m_name;
    bool (*m_compactionStrategy)(int, int) = defaultCompactionStrategy;
    std::unique_ptr<StorageBackendVm> m_backend;
    Keystore m_keystore;
    // Held while the key index changes or is read; see the calling model above.
    mutable std::mutex m_indexLock;
    bool m_open = true;

    friend class QuelmImpl;
};

class BoxImpl : public BoxBaseImpl {
public:
    using BoxBaseImpl::BoxBaseImpl;

    // The value under the key; `defaultValue` when the key is absent. A stored null is
    // returned as null, not as the default. Throws when the box is closed.
    QuelmValue get(const QuelmKey& key, const QuelmValue& defaultValue = QuelmValue()) const;
    bool containsKey(const QuelmKey& key) const;
    // The keys in key order: integers first, then texts.
    QList<QuelmKey> keys() const;
    int length() const;

    // One frame per entry in one append; a key given twice keeps its later value.
    QuelmResult putAll(const QList<std::pair<QuelmKey, QuelmValue>>& entries);
    // One deletion frame for each key the box holds; absent keys write nothing.
    QuelmResult deleteAll(const QList<QuelmKey>& keys);
    QuelmResult flush();
};

}  // namespace kulisso
