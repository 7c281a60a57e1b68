#include "providers/beispiel/demo_foto_maler.h"

namespace kulisso {

namespace {
// Constant-initialised: set before any other code of the library can run, whatever the
// order of the static initialisers.
DemoFotoMaler gDemoFotoMaler = nullptr;
}  // namespace

void demoFotoMalerSetzen(DemoFotoMaler maler) { gDemoFotoMaler = maler; }

DemoFotoMaler demoFotoMaler() { return gDemoFotoMaler; }

}  // namespace kulisso
