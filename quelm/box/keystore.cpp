#include "quelm/box/keystore.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kulisso {

FramePtr* KeyTransaction::findDeleted(const QuelmKey& key) {
    for (auto& e : deleted)
        if (e.first == key) return &e.second;
    return nullptr;
}

void KeyTransaction::removeDeleted(const QuelmKey& key) {
    deleted.removeIf([&key](const auto& e) { return e.first == key; });
}

QList<FramePtr> Keystore::frames() const {
    QList<FramePtr> out;
    out.reserve(m_store.length());
    m_store.forEach([&out](const QuelmKey&, const FramePtr& f) { out.append(f); });
    return out;
}

QList<QuelmKey> Keystore::keys() const {
    QList<QuelmKey> out;
    out.reserve(m_store.length());
    m_store.forEach([&out](const QuelmKey& k, const FramePtr&) { out.append(k); });
    return out;
}

FramePtr Keystore::get(const QuelmKey& key) const {
    const SkipList::Node* node = m_store._getNode(key);
    return node ? node->value : FramePtr();
}

FramePtr Keystore::insert(const FramePtr& frame, bool notify) {
    std::optional<FramePtr> old = frame->deleted ? m_store.remove(frame->key) : m_store.insert(frame->key, frame);
    if (old) ++m_deletedEntries;
    if (notify && (!frame->deleted || old)) m_notifier.notify(*frame);
    return old ? *old : FramePtr();
}

namespace {

// The keys of a file's frames as the one-pass fill sorts them. Text keys are copied side
// by side into one block of UTF-16 code units: sorting then compares within that block
// instead of following each frame to its key, which lies far from the next one behind the
// frame's value. Keys of one box mostly share a long beginning ("cue-…"), so each entry
// also holds the four code units that follow the part all text keys share, which decide
// most comparisons without reading the block.
//
// The order of defaultKeyComparator.
template <class Entry>
struct FileKeyOrder {
    const char16_t* texts;

    std::u16string_view text(const Entry& e) const { return {texts + e.textAt, size_t(e.textSize)}; }
    // Negative, zero or positive.
    int compare(const Entry& a, const Entry& b) const {
        const bool aText = a.textSize >= 0, bText = b.textSize >= 0;
        if (aText != bText) return aText ? 1 : -1;
        if (a.head != b.head) return a.head < b.head ? -1 : 1;
        // Code units beyond the head are zero-padded: only the whole texts decide a tie.
        return aText ? text(a).compare(text(b)) : 0;
    }
    bool operator()(const Entry& a, const Entry& b) const { return compare(a, b) < 0; }
};

}  // namespace

void FileFrames::append(FramePtr frame) {
    const qsizetype i = m_frames.size();
    const QuelmKey& key = frame->key;
    m_keys.push_back(key);
    m_deleted.push_back(frame->deleted);
    if (const QString* text = key.textIf()) {
        const std::u16string_view units(reinterpret_cast<const char16_t*>(text->constData()), size_t(text->size()));
        if (m_firstText < 0) {
            m_firstText = qsizetype(m_texts.size());
            m_shared = units.size();
        } else {
            const std::u16string_view first(m_texts.data() + m_firstText, m_shared);
            m_shared = size_t(std::mismatch(first.begin(), first.end(), units.begin(), units.end()).first - first.begin());
        }
        m_entries.push_back({0, qsizetype(m_texts.size()), text->size(), i});
        m_texts.append(units);
    } else {
        m_entries.push_back({quint64(key.toInt()) ^ (quint64(1) << 63), 0, -1, i});
    }
    m_frames.append(std::move(frame));
}

void Keystore::insertAllFromFile(FileFrames file) {
    if (m_store.length() > 0) {
        for (const FramePtr& f : file.m_frames) insert(f, false);
        return;
    }
    std::vector<FileFrames::Entry>& entries = file.m_entries;
    const std::u16string& texts = file.m_texts;
    for (FileFrames::Entry& e : entries) {
        if (e.textSize < 0) continue;
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = file.m_shared + k;
            e.head = (e.head << 16) | (at < size_t(e.textSize) ? texts[size_t(e.textAt) + at] : 0);
        }
    }
    const FileKeyOrder<FileFrames::Entry> order{texts.data()};
    // Stable: each key's frames stay in file order.
    std::stable_sort(entries.begin(), entries.end(), order);

    // Each key's frames now stand together in file order: the newest decides whether the
    // key lives, and each frame the key had before a later one is a frame that no longer
    // counts, as inserting them one by one would count it.
    std::vector<qsizetype> live;
    live.reserve(entries.size());
    for (size_t run = 0; run < entries.size();) {
        size_t end = run + 1;
        while (end < entries.size() && order.compare(entries[run], entries[end]) == 0) ++end;
        bool present = false;
        for (size_t j = run; j < end; ++j) {
            if (present) ++m_deletedEntries;
            present = !file.m_deleted[size_t(entries[j].frame)];
        }
        if (present) live.push_back(entries[end - 1].frame);
        run = end;
    }
    // The keys and frame pointers move out of their vectors; no frame is visited.
    m_store.fillSorted(qsizetype(live.size()), [&](qsizetype i) {
        const size_t at = size_t(live[size_t(i)]);
        return std::pair<QuelmKey, FramePtr>(std::move(file.m_keys[at]), std::move(file.m_frames[qsizetype(at)]));
    });
}

void Keystore::close() {
    m_notifier.close();
    m_transactions.clear();
    m_store.clear();
}

bool Keystore::beginTransaction(const QList<FramePtr>& frames) {
    KeyTransaction t;
    for (const FramePtr& frame : frames) {
        if (!frame->deleted && !t.hasAdded(frame->key)) t.added.append(frame->key);
        FramePtr old = insert(frame, true);
        // Should a write hold a key twice, what stood before the write is what to restore.
        if (old && !t.findDeleted(frame->key)) t.deleted.append({frame->key, old});
    }
    if (t.added.isEmpty() && t.deleted.isEmpty()) return false;
    m_transactions.push_back(std::move(t));
    return true;
}

void Keystore::commitTransaction() {
    if (!m_transactions.empty()) m_transactions.pop_front();
}

void Keystore::cancelTransaction() {
    if (m_transactions.empty()) return;
    KeyTransaction t = std::move(m_transactions.front());
    m_transactions.pop_front();

    // What t replaced or removed goes back, unless a newer pending write touched the key:
    // then that write takes it over as what it replaced, to restore should it fail too.
    for (const auto& [key, frame] : t.deleted) {
        bool handedOn = false;
        for (KeyTransaction& newer : m_transactions) {
            if (FramePtr* d = newer.findDeleted(key)) {
                *d = frame;
                handedOn = true;
                break;
            }
            if (newer.hasAdded(key)) {
                newer.deleted.append({key, frame});
                handedOn = true;
                break;
            }
        }
        if (!handedOn) {
            m_store.insert(key, frame);
            m_notifier.notify(*frame);
        }
    }

    // What t put goes away, unless a newer pending write holds the key.
    for (const QuelmKey& key : t.added) {
        const bool override = t.findDeleted(key) != nullptr;
        bool stopped = false;
        for (KeyTransaction& newer : m_transactions) {
            if (newer.findDeleted(key)) {
                // The newer write replaced t's frame; failing, it must not bring it back.
                if (!override) newer.removeDeleted(key);
                stopped = true;
                break;
            }
            if (newer.hasAdded(key)) {
                stopped = true;
                break;
            }
        }
        if (!stopped && !override) {
            if (m_store.remove(key)) m_notifier.notify(*std::make_shared<Frame>(Frame::deletion(key)));
        }
    }
}

}  // namespace kulisso
