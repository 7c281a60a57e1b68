/*
 * Keeps listeners in subscription order and hands each one an event built from a frame, until
 * closing drops them all for good.
 */
#include "quelm/box/change_notifier.h"

namespace kulisso {

int ChangeNotifier::subscribe(Listener listener) {
    // Ids start at 1, so the 0 returned after closing matches no listener in `unsubscribe`.
    if (m_closed) return 0;
    m_listeners.append({m_nextId, std::move(listener)});
    return m_nextId++;
}

void ChangeNotifier::unsubscribe(int id) {
    m_listeners.removeIf([id](const auto& l) { return l.first == id; });
}

void ChangeNotifier::notify(const Frame& frame) {
    if (m_closed || m_listeners.isEmpty()) return;
    const BoxEvent event{frame.key, frame.deleted ? std::nullopt : frame.value};
    // A listener may unsubscribe while being called; work on a copy.
    const auto listeners = m_listeners;
    for (const auto& l : listeners) l.second(event);
}

void ChangeNotifier::close() {
    m_closed = true;
    m_listeners.clear();
}

}  // namespace kulisso
