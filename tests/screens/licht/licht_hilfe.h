#pragma once
// What the light page's tests share: the department pages' window fixture.

#include "screens/gewerk/ansicht_fenster.h"

namespace kulisso::test {

class LichtAnsichtTest : public GewerkFensterTest {};

}  // namespace kulisso::test
