// The video view on libmpv's render API: under a real X server (Xvfb) with OpenGL it
// shows the test pattern's picture, not black, and while the video plays it keeps the
// display awake through the session bus's screen saver, releasing it on pause.
//
// The tests run with the offscreen platform, which has no OpenGL; each case therefore
// runs itself again inside `dbus-run-session -- xvfb-run` on the xcb platform.

#include "gemeinsam/warten.h"
#include "screens/proben_medien/unter_x.h"
#include "services/medien/medien_dateien.h"
#include "services/medien/player_guard.h"
#include "views/medien/video_ansicht.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>
#include <QOpenGLContext>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::MedienDateien;
using kulisso::test::imKindAusfuehren;
using kulisso::test::kImKind;
using kulisso::test::nichtSchwarz;
using kulisso::test::warteBis;

namespace {

// A stand-in for the desktop's screen saver on the test's own session bus.
class SchonerAttrappe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList aufrufe;
    unsigned naechster = 40;

public slots:
    unsigned Inhibit(const QString& programm, const QString& grund) {
        aufrufe << QStringLiteral("Inhibit %1 %2 -> %3").arg(programm, grund).arg(++naechster);
        return naechster;
    }
    void UnInhibit(unsigned cookie) { aufrufe << QStringLiteral("UnInhibit %1").arg(cookie); }
};

class VideoAnsichtTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kImKind)) return;
        ASSERT_TRUE(MedienDateien::alle().fehler.isEmpty()) << MedienDateien::alle().fehler.toStdString();
        QOpenGLContext probe;
        if (!probe.create()) GTEST_SKIP() << "no OpenGL context on this X server";
    }
};

TEST_F(VideoAnsichtTest, ShowsTheFrameAndKeepsTheDisplayAwakeWhilePlaying) {
    if (!qEnvironmentVariableIsSet(kImKind)) return imKindAusfuehren();

    SchonerAttrappe schoner;
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/ScreenSaver", &schoner, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.ScreenSaver"));

    auto player = erzeugePlayer(true);
    auto* ansicht = new VideoAnsicht(player);
    ansicht->resize(320, 240);
    ansicht->show();
    ASSERT_TRUE(warteBis([&] { return ansicht->istBereit() || ansicht->ohneBild(); }));
    ASSERT_TRUE(ansicht->istBereit());
    auto offen = player->oeffnen(MedienDateien::alle().video, false);
    ASSERT_TRUE(warteBis([&] { return offen->fertig(); }));
    ASSERT_FALSE(offen->fehler().has_value()) << offen->fehler()->toStdString();
    // The first frame, paused: the test pattern's colours, not the black of an empty view.
    ASSERT_TRUE(warteBis([&] { return nichtSchwarz(ansicht->bild()); }));
    // Fitted on black: a 4:3 picture in a 4:3 view fills it; in a wide view the bars
    // left and right stay black.
    ansicht->resize(480, 240);
    ASSERT_TRUE(warteBis([&] {
        const QImage b = ansicht->bild();
        return b.width() >= 480 && qGray(b.pixel(5, 120)) < 10 && qGray(b.pixel(b.width() - 5, 120)) < 10 &&
               nichtSchwarz(b.copy(100, 0, 280, 240));
    }));
    EXPECT_TRUE(schoner.aufrufe.isEmpty());

    player->play();
    ASSERT_TRUE(warteBis([&] { return schoner.aufrufe.size() == 1; }));
    EXPECT_EQ(schoner.aufrufe[0], QStringLiteral("Inhibit Kulisso Video läuft -> 41"));
    EXPECT_TRUE(ansicht->haeltWach());
    player->pause();
    ASSERT_TRUE(warteBis([&] { return schoner.aufrufe.size() == 2; }));
    EXPECT_EQ(schoner.aufrufe[1], QStringLiteral("UnInhibit 41"));

    // The render context ends with the player's disposal, before libmpv's core.
    auto ende = player->dispose();
    EXPECT_FALSE(ansicht->istBereit());
    ASSERT_TRUE(warteBis([&] { return ende->fertig(); }));
    delete ansicht;
}

TEST_F(VideoAnsichtTest, WithoutAScreenSaverOnTheBusPlayingStillShowsThePicture) {
    if (!qEnvironmentVariableIsSet(kImKind)) return imKindAusfuehren();
    // No screen saver on this bus: Inhibit fails, nothing is held, nothing breaks.
    auto player = erzeugePlayer(true);
    auto ansicht = std::make_unique<VideoAnsicht>(player);
    ansicht->resize(160, 120);
    ansicht->show();
    ASSERT_TRUE(warteBis([&] { return ansicht->istBereit(); }));
    auto offen = player->oeffnen(MedienDateien::alle().video, true);
    ASSERT_TRUE(warteBis([&] { return player->spielt(); }));
    ASSERT_TRUE(warteBis([&] { return nichtSchwarz(ansicht->bild()); }));
    ASSERT_TRUE(warteBis([&] { return !player->spielt(); }));  // plays to its end
    EXPECT_FALSE(ansicht->haeltWach());
    ansicht.reset();  // the view goes first: it frees its render context itself
    raeumePlayerAb(player, nullptr);
}

}  // namespace

#include "video_ansicht_test.moc"
