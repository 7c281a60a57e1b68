// The Audio Mark in the running program: a jump from another screen lands on its
// time, the tour's "transport" step finds the play button, the example production
// plays; and, under Xvfb, a video's picture in the player bar.

#include "zeitplaner_hilfe.h"

#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/proben_medien/unter_x.h"
#include "screens/shell_hilfe.h"
#include "views/programm/tab_tabelle.h"
#include "views/programm/tour_anker.h"
#include "views/medien/video_ansicht.h"

#include <QPushButton>

namespace kulisso::test {
namespace {

using AudioMarkImProgramm = GestarteteShellTest;

TEST_F(AudioMarkImProgramm, SprungTourUndBeispiel) {
    AppState& s = *state();
    auto* screen = shell()->seite(tabs::zeitplaner)->findChild<ZeitplanerScreen*>();
    ASSERT_TRUE(screen);
    s.loadExampleProduction();
    const Production& p = *s.currentProduction();
    ASSERT_GE(p.timePlan.size(), 1);
    ASSERT_GE(p.timeMarkers.size(), 2);
    ASSERT_TRUE(QFileInfo(p.timePlan[0].filePath).isFile());

    // The sidebar's sign of a cue asks for the jump; the tab switches and seeks there.
    const QString cue = *p.timeMarkers[1].cueId;
    const int64_t ziel = p.timeMarkers[1].timestampMs;
    AppStateTextbookOps::jumpToTimeMarker(s, cue);
    ASSERT_TRUE(warteBis([&] { return s.currentTab == tabs::zeitplaner && screen->isVisible(); }));
    ASSERT_TRUE(warteBis([&] { return screen->player() && !screen->pendingOpen() && screen->positionMs() > 0; }));
    EXPECT_FALSE(s.pendingTimeMarker);
    EXPECT_EQ(*screen->currentEntryId(), p.timePlan[0].id);
    EXPECT_NEAR(double(screen->_currentGlobalMs(p.timePlan)), double(ziel), 150.0);

    // The tour's "transport" step rings the play button.
    EXPECT_EQ(tourAnchor("transport")->element(), screen->playKnopf());
    EXPECT_FALSE(tourAnchor("transport")->globalerRahmen().isEmpty());

    // The example production plays from its start.
    QTest::mouseClick(screen->playKnopf(), Qt::LeftButton);
    EXPECT_TRUE(screen->runActive());
    ASSERT_TRUE(warteBis([&] { return screen->spielt() && screen->runClock() > 0; }));
    QTest::mouseClick(screen->playKnopf(), Qt::LeftButton);
    EXPECT_FALSE(screen->runActive());
    EXPECT_FALSE(screen->player());
}

using AudioMarkBild = ZeitplanerTest;

TEST_F(AudioMarkBild, VideoZeigtSeinBildUndDieLeisteIhreHoehe) {
    if (!imKind()) return imKindAusfuehren();
    const auto bild = hinzu(eintrag("video", dateien().mp4_5, 5000));
    const auto ton = hinzu(eintrag("audio", dateien().mp3_2, 2000));
    screen->karteAntippen(bild.id);
    ASSERT_TRUE(warteBis([&] { return steht() && screen->videoAnsicht(); }));
    EXPECT_EQ(screen->playerBar()->height(), 260);
    ASSERT_TRUE(warteBis([&] { return nichtSchwarz(screen->videoAnsicht()->bild()); }));
    screen->karteAntippen(ton.id);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->playerBar()->height(), 160);
    EXPECT_FALSE(screen->videoAnsicht());
}

}  // namespace
}  // namespace kulisso::test
