#include "providers/app_state.h"
#include "providers/speicher_schreiber.h"

#include <QDateTime>

namespace kulisso {

void AppState::standPruefen() {
    Production* p = currentProduction();
    if (!p) return;
    // The same fingerprint the writer compares with at each store write.
    const int64_t f = produktionsAbdruck(*p);
    if (p->letzterAbdruck && *p->letzterAbdruck != f) p->geaendertMs = QDateTime::currentMSecsSinceEpoch();
    p->letzterAbdruck = f;
}

}  // namespace kulisso
