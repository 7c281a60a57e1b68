#include "quelm/box/box.h"

#include "quelm/util/quelm_error.h"

#include <map>
#include <set>

namespace kulisso {

namespace {
struct KeyLess {
    bool operator()(const QuelmKey& a, const QuelmKey& b) const { return defaultKeyComparator(a, b) < 0; }
};
}  // namespace

QString QuelmResult::errorText() const { return quelmErrorText(m_error); }

bool defaultCompactionStrategy(int entries, int deletedEntries) {
    if (deletedEntries <= 60) return false;
    return entries == 0 || static_cast<double>(deletedEntries) / entries > 0.15;
}

BoxBaseImpl::BoxBaseImpl(BoxRoot* root, QString name, std::unique_ptr<StorageBackendVm> backend)
    : m_root(root), m_name(std::move(name)), m_backend(std::move(backend)) {}

BoxBaseImpl::~BoxBaseImpl() {
    if (m_open) close();
}

void BoxBaseImpl::checkOpen() const {
    if (!m_open) throw QuelmError(QStringLiteral("Box has already been closed."));
}

void BoxBaseImpl::initialize() { m_backend->initialize(m_root->registry(), m_keystore); }

static QuelmResult currentFailure() { return QuelmResult::failed(std::current_exception()); }

QuelmResult BoxBaseImpl::put(const QuelmKey& key, const QuelmValue& value) {
    try {
        checkOpen();
        return writeFrames({std::make_shared<Frame>(Frame::put(key, value))});
    } catch (...) {
        return currentFailure();
    }
}

QuelmResult BoxBaseImpl::deleteKey(const QuelmKey& key) {
    try {
        checkOpen();
        {
            std::lock_guard lock(m_indexLock);
            if (!m_keystore.get(key)) return {};
        }
        return writeFrames({std::make_shared<Frame>(Frame::deletion(key))});
    } catch (...) {
        return currentFailure();
    }
}

QuelmResult BoxBaseImpl::writeFrames(const QList<FramePtr>& frames) {
    // Encoding first: a value or key the file cannot hold is refused before the index or
    // the file changes.
    m_backend->encodeFrames(frames);
    {
        std::lock_guard lock(m_indexLock);
        if (!m_keystore.beginTransaction(frames)) return {};
    }
    try {
        m_backend->appendEncoded(frames);
    } catch (...) {
        std::lock_guard lock(m_indexLock);
        m_keystore.cancelTransaction();
        throw;
    }
    {
        std::lock_guard lock(m_indexLock);
        m_keystore.commitTransaction();
    }
    // A failed compaction fails this result although the write itself is in the file.
    performCompactionIfNeeded();
    return {};
}

void BoxBaseImpl::performCompactionIfNeeded() {
    if (m_compactionStrategy(m_keystore.length(), m_keystore.deletedEntries())) compactNow();
}

void BoxBaseImpl::compactNow() {
    if (m_keystore.deletedEntries() == 0) return;
    if (m_backend->compactionScheduled()) return;  // an earlier one failed; not again
    QList<FramePtr> live;
    {
        std::lock_guard lock(m_indexLock);
        live = m_keystore.frames();
    }
    // Compaction moves only the frames' offsets, which no read looks at.
    m_backend->compact(live);
    std::lock_guard lock(m_indexLock);
    m_keystore.resetDeletedEntries();
}

QuelmResult BoxBaseImpl::compact() {
    try {
        checkOpen();
        compactNow();
        return {};
    } catch (...) {
        return currentFailure();
    }
}

QuelmResult BoxBaseImpl::close() {
    if (!m_open) return {};
    {
        std::lock_guard lock(m_indexLock);
        m_open = false;
        m_keystore.close();
    }
    if (m_root) m_root->unregisterBox(m_name);
    try {
        m_backend->close();
        return {};
    } catch (...) {
        return currentFailure();
    }
}

// --- BoxImpl ----------------------------------------------------------------------------

// Reads check that the box is open under the index lock: a close empties the index under
// that lock, so a read from another thread sees either the whole index or a closed box.

QuelmValue BoxImpl::get(const QuelmKey& key, const QuelmValue& defaultValue) const {
    FramePtr frame;
    {
        std::lock_guard lock(m_indexLock);
        checkOpen();
        frame = m_keystore.get(key);
    }
    // A frame's value never changes once the frame is in the index.
    return frame ? *frame->value : defaultValue;
}

bool BoxImpl::containsKey(const QuelmKey& key) const {
    std::lock_guard lock(m_indexLock);
    checkOpen();
    return static_cast<bool>(m_keystore.get(key));
}

QList<QuelmKey> BoxImpl::keys() const {
    std::lock_guard lock(m_indexLock);
    checkOpen();
    return m_keystore.keys();
}

int BoxImpl::length() const {
    std::lock_guard lock(m_indexLock);
    checkOpen();
    return m_keystore.length();
}

QuelmResult BoxImpl::putAll(const QList<std::pair<QuelmKey, QuelmValue>>& entries) {
    try {
        checkOpen();
        // Like a map built from the entries: one frame per key, a later value winning.
        QList<FramePtr> frames;
        frames.reserve(entries.size());
        std::map<QuelmKey, qsizetype, KeyLess> seen;
        for (const auto& [key, value] : entries) {
            const auto [it, isNew] = seen.try_emplace(key, frames.size());
            if (isNew)
                frames.append(std::make_shared<Frame>(Frame::put(key, value)));
            else
                frames[it->second]->value = value;
        }
        return writeFrames(frames);
    } catch (...) {
        return currentFailure();
    }
}

QuelmResult BoxImpl::deleteAll(const QList<QuelmKey>& keys) {
    try {
        checkOpen();
        QList<FramePtr> frames;
        std::set<QuelmKey, KeyLess> seen;
        for (const QuelmKey& key : keys) {
            if (!containsKey(key) || !seen.insert(key).second) continue;
            frames.append(std::make_shared<Frame>(Frame::deletion(key)));
        }
        if (frames.isEmpty()) return {};
        return writeFrames(frames);
    } catch (...) {
        return currentFailure();
    }
}

QuelmResult BoxImpl::flush() {
    try {
        checkOpen();
        m_backend->flush();
        return {};
    } catch (...) {
        return currentFailure();
    }
}

}  // namespace kulisso
