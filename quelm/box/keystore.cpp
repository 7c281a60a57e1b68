#include "quelm/box/keystore.h"

#include <algorithm>
#include <unordered_map>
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
// The index of a file's frames by key, without copying a key: it points at the key of the
// frame it holds.
struct KeyRefHash {
    size_t operator()(const QuelmKey* k) const {
        return k->isInt() ? std::hash<qint64>{}(k->toInt()) : size_t(qHash(*k->textIf()));
    }
};
struct KeyRefEqual {
    bool operator()(const QuelmKey* a, const QuelmKey* b) const { return *a == *b; }
};
}  // namespace

void Keystore::insertAllFromFile(QList<FramePtr> frames) {
    if (m_store.length() > 0) {
        for (const FramePtr& f : frames) insert(f, false);
        return;
    }
    // The newest frame of each key, counting what the later frames replaced or removed.
    std::unordered_map<const QuelmKey*, qsizetype, KeyRefHash, KeyRefEqual> live;
    live.reserve(size_t(frames.size()));
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const FramePtr& f = frames[i];
        const auto it = live.find(&f->key);
        if (f->deleted) {
            if (it != live.end()) {
                live.erase(it);
                ++m_deletedEntries;
            }
            continue;
        }
        if (it != live.end()) {
            // The key now lives in the newer frame.
            live.erase(it);
            ++m_deletedEntries;
        }
        live.emplace(&f->key, i);
    }
    std::vector<qsizetype> order;
    order.reserve(live.size());
    for (const auto& [key, i] : live) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return defaultKeyComparator(frames[a]->key, frames[b]->key) < 0; });
    std::vector<std::pair<QuelmKey, FramePtr>> sorted;
    sorted.reserve(order.size());
    for (qsizetype i : order) sorted.emplace_back(frames[i]->key, std::move(frames[i]));
    m_store.fillSorted(sorted.begin(), sorted.end());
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
