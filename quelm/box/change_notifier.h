#pragma once
// Change events of a box: every put, and every deletion of a key that was present.
// Listeners are called synchronously, on the thread that made the change; there is no
// replay for late listeners. Nothing in the application listens today.

#include "quelm/binary/frame.h"

#include <QList>

#include <functional>
#include <optional>

namespace kulisso {

struct BoxEvent {
    QuelmKey key;
    std::optional<QuelmValue> value;  // none for a deletion
    bool deleted() const { return !value.has_value(); }
    friend bool operator==(const BoxEvent& a, const BoxEvent& b) { return a.key == b.key && a.value == b.value; }
};

class ChangeNotifier {
public:
    using Listener = std::function<void(const BoxEvent&)>;

    // Returns an id for `unsubscribe`.
    int subscribe(Listener listener);
    void unsubscribe(int id);
    void notify(const Frame& frame);
    // Ends the stream: listeners are dropped and no event follows.
    void close();
    bool isClosed() const { return m_closed; }

private:
    QList<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
    bool m_closed = false;
};

}  // namespace kulisso
