#pragma once
// One frame of a box file: a key with its value, or a key alone for a deletion.

#include "quelm/binary/quelm_value.h"

#include <memory>
#include <optional>

namespace kulisso {

struct Frame {
    QuelmKey key;
    std::optional<QuelmValue> value;  // none for a deletion
    bool deleted = false;
    qint64 length = -1;  // whole frame in bytes, once encoded or read
    qint64 offset = -1;  // position in the box file, once written

    static Frame put(QuelmKey key, QuelmValue value) { return Frame{std::move(key), std::move(value), false}; }
    static Frame deletion(QuelmKey key) { return Frame{std::move(key), std::nullopt, true}; }

    // "Frame(key: K, value: V, length: L, offset: O)" or "Frame.deleted(key: K, length: L)".
    QString toString() const;

    // Key, value, length and deletion; the offset does not count.
    friend bool operator==(const Frame& a, const Frame& b) {
        return a.key == b.key && a.value == b.value && a.length == b.length && a.deleted == b.deleted;
    }
};

// The key index and the writes of a box share their frames: the append sets the offset
// of the very frame the index holds, and compaction moves it.
using FramePtr = std::shared_ptr<Frame>;

}  // namespace kulisso
