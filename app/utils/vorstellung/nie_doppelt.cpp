/*
 * Keeps one time map per side, hand and automatic. A call takes the cue's entry out of the other
 * side's map and records its own time unless that entry is still fresh; a refused call records
 * nothing. After a hand GO at 0 s, the timeline is refused at 5 s but gets through at 6 s.
 */
#include "utils/vorstellung/nie_doppelt.h"

#include <utility>

namespace kulisso {

NieDoppelt::NieDoppelt(WandUhr uhr) : m_uhr(uhr ? std::move(uhr) : WandUhr(wandJetztUtc)) {}

bool NieDoppelt::frisch(const std::optional<QDateTime>& gespeichert, const QDateTime& jetzt) {
    if (!gespeichert || !gespeichert->isValid()) return false;
    return gespeichert->msecsTo(jetzt) <= kFensterMs;
}

std::optional<QDateTime> NieDoppelt::nimmHeraus(QHash<QString, QDateTime>& karte, const QString& cueId) {
    const auto it = karte.find(cueId);
    if (it == karte.end()) return std::nullopt;
    // Copied before `erase`, which invalidates the iterator.
    QDateTime zeit = it.value();
    karte.erase(it);
    return zeit;
}

bool NieDoppelt::vonHand(const QString& cueId) {
    const QDateTime jetzt = m_uhr();
    if (frisch(nimmHeraus(m_autoZeiten, cueId), jetzt)) return false;
    m_handZeiten.insert(cueId, jetzt);
    return true;
}

bool NieDoppelt::vonAutomatik(const QString& cueId) {
    const QDateTime jetzt = m_uhr();
    if (frisch(nimmHeraus(m_handZeiten, cueId), jetzt)) return false;
    m_autoZeiten.insert(cueId, jetzt);
    return true;
}

// Reads without `nimmHeraus`, so asking does not use up the block.
bool NieDoppelt::schonVonHand(const QString& cueId) const {
    const auto it = m_handZeiten.constFind(cueId);
    if (it == m_handZeiten.cend()) return false;
    return frisch(it.value(), m_uhr());
}

void NieDoppelt::vergessen() {
    m_handZeiten.clear();
    m_autoZeiten.clear();
}

}  // namespace kulisso
