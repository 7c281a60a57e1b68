#include "utils/keymap/ein_druck.h"

#include <QKeyEvent>

namespace kulisso {

int EinDruck::schluessel(const QKeyEvent& e) {
    // The key on the keyboard, whatever the modifiers make of it; the Qt key where the
    // platform gives no scan code.
    return e.nativeScanCode() != 0 ? int(e.nativeScanCode()) : -e.key();
}

bool EinDruck::druecken(const QKeyEvent& e) {
    // A press without a release before it is no proof of a repeat: the release may have
    // gone to another widget. Repeats without releases Qt marks itself.
    const Taste& t = m_tasten[schluessel(e)];
    return !e.isAutoRepeat() && !(t.losgelassenUm != 0 && e.timestamp() >= t.losgelassenUm &&
                                  e.timestamp() - t.losgelassenUm <= kWiederholungMs);
}

void EinDruck::loslassen(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return;
    m_tasten[schluessel(e)].losgelassenUm = e.timestamp();
}

}  // namespace kulisso
