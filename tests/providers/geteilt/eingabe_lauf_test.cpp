// The record of the typing under way, for a commit that comes after the focus went on:
// the mark of that commit makes its typing the one under way while it lives, and what
// began since goes on after it.

#include "providers/geteilt/eingabe_lauf.h"

#include <gtest/gtest.h>

namespace kulisso {
namespace {

TEST(EingabeLauf, UebernahmeNachDemFokuswechsel) {
    EingabeLauf frueher, jetzt;
    frueher.beginnen();
    jetzt.beginnen();  // another field took the focus before the first one's commit
    ASSERT_FALSE(frueher.laeuft());
    ASSERT_TRUE(jetzt.laeuft());
    bool danach = false;
    {
        EingabeUebernahme u(frueher);
        EXPECT_EQ(eingabeLaufend(), frueher.nummer());
        EXPECT_TRUE(eingabeWirdUebernommen());
        // What waits for the edit runs once the typing since is under way again.
        nachDerEingabe([&] { danach = jetzt.laeuft(); });
    }
    EXPECT_TRUE(danach);
    EXPECT_TRUE(jetzt.laeuft());
    EXPECT_FALSE(eingabeWirdUebernommen());

    // A typing begun inside the mark (the commit moved the focus) stays under way.
    EingabeLauf neu;
    {
        EingabeUebernahme u(frueher);
        neu.beginnen();
    }
    EXPECT_TRUE(neu.laeuft());

    // Of a typing that is the one under way, or one that ended: an ordinary mark.
    {
        EingabeUebernahme u(neu);
        EXPECT_EQ(eingabeLaufend(), neu.nummer());
    }
    EXPECT_TRUE(neu.laeuft());
    frueher.beenden();
    {
        EingabeUebernahme u(frueher);
        EXPECT_EQ(eingabeLaufend(), neu.nummer());
    }
    EXPECT_TRUE(neu.laeuft());
}

}  // namespace
}  // namespace kulisso
