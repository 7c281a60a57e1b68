#include "providers/app_state_fixture_ops.h"

#include "providers/app_state.h"

namespace kulisso::AppStateFixtureOps {

// The tag effects on the department lists replace this body.
bool etikettFolgenIn(AppState&, Production&) { return false; }

}  // namespace kulisso::AppStateFixtureOps
