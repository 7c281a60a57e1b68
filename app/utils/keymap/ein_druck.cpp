#include "utils/keymap/ein_druck.h"

#include <QKeyEvent>

namespace kulisso {

int EinDruck::schluessel(const QKeyEvent& e) {
    // The key on the keyboard, whatever the modifiers make of it; the Qt key where the
    // platform gives no scan code.
    return e.nativeScanCode() != 0 ? int(e.nativeScanCode()) : -e.key();
}

bool EinDruck::druecken(const QKeyEvent& e) {
    Taste& t = m_tasten[schluessel(e)];
    const bool neu = !e.isAutoRepeat() && !t.unten &&
                     !(t.losgelassenUm != 0 && e.timestamp() >= t.losgelassenUm &&
                       e.timestamp() - t.losgelassenUm <= kWiederholungMs);
    t.unten = true;
    return neu;
}

void EinDruck::loslassen(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return;
    Taste& t = m_tasten[schluessel(e)];
    t.unten = false;
    t.losgelassenUm = e.timestamp();
}

}  // namespace kulisso
