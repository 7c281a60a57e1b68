#pragma once
// The key index of an open box: every live key with its newest frame, in key order.
//
// Reads of a box are answered from here alone. A write changes the index at once and stays
// recorded as a KeyTransaction until its frames are in the file; a write whose append
// failed is cancelled, and the index then holds what it would hold had that write never
// been made, even while later writes are still pending. The index also counts the frames
// in the file that no longer count (replaced or deleted), which drives compaction.
//
// Not thread-safe by itself: the box holds its index lock around every call, so that a
// read from another thread never meets a write half done.

#include "quelm/binary/frame.h"
#include "quelm/box/change_notifier.h"
#include "quelm/util/indexable_skip_list.h"

#include <QList>

#include <deque>
#include <string>
#include <vector>

namespace kulisso {

struct KeyComparator {
    int operator()(const QuelmKey& a, const QuelmKey& b) const { return defaultKeyComparator(a, b); }
};

// One write: the keys it put, in frame order, and the frames it replaced or removed.
struct KeyTransaction {
    QList<QuelmKey> added;
    QList<std::pair<QuelmKey, FramePtr>> deleted;

    bool hasAdded(const QuelmKey& key) const { return added.contains(key); }
    FramePtr* findDeleted(const QuelmKey& key);
    void removeDeleted(const QuelmKey& key);
};

// The frames of a box file in file order, for `Keystore::insertAllFromFile`. What sorting
// them into the index needs (a copy of each key, its code units side by side, whether the
// frame is a deletion) is taken from each frame as it is appended, while the scan of the
// file has it at hand: afterwards the frames lie far apart in memory, each behind its value.
class FileFrames {
public:
    void append(FramePtr frame);
    qsizetype size() const { return m_frames.size(); }

private:
    friend class Keystore;
    // A key as the one-pass fill sorts it; see keystore.cpp.
    struct Entry {
        quint64 head;        // integer: the value with its sign bit flipped; text: see keystore.cpp
        qsizetype textAt;    // a text key: where its code units start in m_texts
        qsizetype textSize;  // -1 for an integer key
        qsizetype frame;     // position in file order
    };
    QList<FramePtr> m_frames;
    std::vector<QuelmKey> m_keys;  // of m_frames, same order
    std::vector<bool> m_deleted;   // of m_frames, same order
    std::vector<Entry> m_entries;
    std::u16string m_texts;
    qsizetype m_firstText = -1;
    size_t m_shared = 0;  // code units every text key begins with
};

class Keystore {
public:
    using SkipList = IndexableSkipList<QuelmKey, FramePtr, KeyComparator>;

    int length() const { return m_store.length(); }
    // The live frames in key order.
    QList<FramePtr> frames() const;
    QList<QuelmKey> keys() const;
    // The frame of the key, or null.
    FramePtr get(const QuelmKey& key) const;

    // Applies one frame; returns the frame it replaced or removed.
    FramePtr insert(const FramePtr& frame, bool notify = true);
    // Applies the frames read from a box file, in file order, to an empty index: the
    // same outcome as inserting them one by one without events, built in one pass.
    void insertAllFromFile(FileFrames frames);
    // Applies the frames of one write; true when something changed and a transaction was
    // queued.
    bool beginTransaction(const QList<FramePtr>& frames);
    // The oldest pending transaction reached the file.
    void commitTransaction();
    // The oldest pending transaction failed: undo it.
    void cancelTransaction();

    int deletedEntries() const { return m_deletedEntries; }
    void resetDeletedEntries() { m_deletedEntries = 0; }
    int pendingTransactions() const { return static_cast<int>(m_transactions.size()); }

    ChangeNotifier& notifier() { return m_notifier; }
    const SkipList& store() const { return m_store; }
    // Ends the change events and lets go of every entry: a closed box answers no read,
    // and the memory of its values need not wait for the last holder of the box.
    void close();

private:
    ChangeNotifier m_notifier;
    SkipList m_store;
    std::deque<KeyTransaction> m_transactions;  // oldest first
    int m_deletedEntries = 0;
};

}  // namespace kulisso
