// The rehearsal screen in the started program: on the tab "probe", bound to the one
// live-session service.

#include "screens/proben/proben_screen.h"
#include "screens/shell_hilfe.h"
#include "views/programm/tab_tabelle.h"

using namespace kulisso;
using namespace kulisso::test;

namespace {

TEST_F(ShellTest, ProbeTabHoldsTheRehearsalScreenWithTheSession) {
    starten();
    ASSERT_NE(shell(), nullptr);
    auto* probe = qobject_cast<ProbenScreen*>(shell()->seite(tabs::probe));
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(probe->sitzung(), nullptr);
}

}  // namespace
