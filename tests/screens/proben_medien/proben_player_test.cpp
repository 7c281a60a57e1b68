// The rehearsal media player on libmpv (null audio output): loading waits paused at the
// start, Space on the transport plays and pauses, the Audio Mark plays item after item,
// a replaced player is disposed once after its open, failures show their message.

#include "gemeinsam/kein_tongeraet.h"
#include "gemeinsam/warten.h"
#include "providers/hilfen.h"
#include "screens/proben/proben_player.h"
#include "screens/proben_medien/unter_x.h"
#include "services/medien/medien_dateien.h"
#include "utils/dateien/speichern.h"
#include "views/dialoge/hinweise.h"

#include <QOpenGLContext>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kulisso;
using kulisso::test::MedienDateien;
using kulisso::test::StateTest;
using kulisso::test::warteBis;

namespace {

// Drives a ProbenPlayer the way its screen and a user would, on a real AppState and real media
// files. SetUp puts chip, load buttons and player into a visible window, and TearDown takes that
// window down before the state. Loading only starts an open, so tests that need playback wait with
// warteBis until steht() holds and control the player after that. hinweis() reads failure texts
// from the window's notice host, and kopie() supplies files under names and paths a test can tell
// apart. The two video cases rerun themselves under an X server, since their picture needs OpenGL.
class ProbenPlayerTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // If the test media could not be made, this fatal failure keeps gtest from running the
        // test body, and the reason is printed instead of a row of timed-out waits.
        ASSERT_TRUE(MedienDateien::alle().fehler.isEmpty()) << MedienDateien::alle().fehler.toStdString();
        state = starte();
        ASSERT_NE(state->currentProduction(), nullptr);
        wurzel = std::make_unique<QWidget>();
        wurzel->resize(900, 700);
        // hinweis() looks this host up from the player. Without one in the window it could only
        // return an empty text, and the checks that no message shows would prove nothing.
        new HinweisHost(wurzel.get());
        auto* spalte = new QVBoxLayout(wurzel.get());
        player = new ProbenPlayer(*state, wurzel.get());
        // The chip and the load buttons go into the layout beside the player, not inside it. That
        // is why the chip can stay visible while the player itself is hidden.
        spalte->addWidget(player->medienChip());
        spalte->addWidget(player->ladeKnoepfe());
        spalte->addWidget(player);
        spalte->addStretch(1);
        // isVisible() is true only when the ancestors are visible too, so the visibility checks in
        // the tests need the window shown.
        wurzel->show();
    }
    void TearDown() override {
        dateiDialogeZuruecksetzen();
        wurzel.reset();
        state.reset();
        StateTest::TearDown();
    }

    const MedienDateien& dateien() const { return MedienDateien::alle(); }

    // Loaded and standing: the open has completed and the length is known.
    bool steht() const { return player->player() && !player->pendingOpen() && player->dauerMs() > 0; }

    // An empty result means that no notice shows at this moment; one that came and went before the
    // call is not seen.
    QString hinweis() const {
        auto* host = HinweisHost::von(player);
        return host && host->karte() ? host->karte()->text() : QString();
    }

    // A copy of a test medium under a name of its own.
    QString kopie(const QString& quelle, const QString& name) {
        const QString ziel = ordner_.filePath(name);
        // QFile::copy refuses to overwrite, so a file of that name from an earlier call has to go
        // first. When there is none, remove() just returns false.
        QFile::remove(ziel);
        // EXPECT and not ASSERT, because ASSERT leaves with a plain return, which a function
        // returning a value cannot compile.
        EXPECT_TRUE(QFile::copy(quelle, ziel));
        return ziel;
    }

    // Declared before wurzel: members are destroyed in reverse order, so the widgets go before the
    // state even without TearDown.
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> wurzel;
    // Belongs to the widget tree under wurzel and dangles once that is reset.
    ProbenPlayer* player = nullptr;

private:
    // gtest builds a new fixture for each test, so copies of different tests never share a folder.
    // The folder is deleted with the fixture.
    QTemporaryDir ordner_;
};

TEST_F(ProbenPlayerTest, LoadWaitsPausedAtTheStartAndSpacePlaysAndPauses) {
    QSignalSpy zurueck(player, &ProbenPlayer::stoppuhrZuruecksetzen);
    QSignalSpy spielt(player, &ProbenPlayer::spieltGeaendert);
    player->ladeDatei(dateien().audio, true);
    // Checked before any wait: the stopwatch reset is sent from within ladeDatei, not when the
    // open completes. The chip, visibility and height checks below depend on the same timing.
    EXPECT_EQ(zurueck.count(), 1);
    EXPECT_TRUE(player->medienChip()->isVisible());
    EXPECT_EQ(player->chipText(), "ton_3s.wav");
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->maximumHeight(), 100);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    EXPECT_NEAR(player->dauerMs(), 3000, 50);
    EXPECT_FALSE(player->spielt());
    EXPECT_EQ(player->positionMs(), 0);
    // A loaded medium at its start gives a note the position 0, which differs from the empty
    // optional returned when there is no player.
    EXPECT_EQ(player->notizPositionMs(), std::optional<std::int64_t>(0));
    // Loading paused must not announce a change of the playing state.
    EXPECT_EQ(spielt.count(), 0);

    // A real Space key on the focused play button.
    player->playKnopf()->setFocus();
    QTest::keyClick(player->playKnopf(), Qt::Key_Space);
    // The position has to move as well, since the playing flag alone would not show that time
    // runs.
    ASSERT_TRUE(warteBis([&] { return player->spielt() && player->positionMs() > 300; }));
    ASSERT_GE(spielt.count(), 1);
    EXPECT_TRUE(spielt.first().first().toBool());
    QTest::keyClick(player->playKnopf(), Qt::Key_Space);
    ASSERT_TRUE(warteBis([&] { return !player->spielt(); }));
    EXPECT_FALSE(spielt.last().first().toBool());
    // The slider counts in milliseconds, so its value and maximum compare directly with position
    // and length.
    EXPECT_EQ(player->regler()->value(), player->positionMs());
    EXPECT_EQ(player->regler()->maximum(), player->dauerMs());
}

// A recording played where no sound device can be reached (a JACK server that does not
// run) plays on silently: the player says so under its face, and no longer once the
// player is gone.
TEST_F(ProbenPlayerTest, APlayerThatReachesNoSoundDeviceSaysSo) {
    // Created before the load and alive to the end of the body, so it covers both the open and the
    // playback.
    const test::KeinTongeraet keinGeraet;
    player->ladeDatei(dateien().audio, true);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    player->playPause();
    ASSERT_TRUE(warteBis([&] { return player->spielt() && player->positionMs() > 200; }));
    // findChild also finds hidden widgets, so the line can be fetched before it appears.
    auto* zeile = player->findChild<QLabel*>(QStringLiteral("medienOhneTon"));
    ASSERT_NE(zeile, nullptr);
    EXPECT_TRUE(warteBis([&] { return zeile->isVisible(); }));
    EXPECT_EQ(zeile->text(), QStringLiteral("Keine Tonausgabe: kein Audiogerät erreichbar – die Wiedergabe läuft stumm."));
    player->entfernen();
    // The pointer is read after entfernen(), so the line must outlive the removed player and be
    // hidden, not deleted.
    EXPECT_FALSE(zeile->isVisible());
}

TEST_F(ProbenPlayerTest, BackAndForwardFiveSecondsStayInsideTheMedium) {
    struct Fall {
        const char* name;
        std::int64_t start;
        bool vor;
        std::int64_t ziel;
    };
    // Both targets are clamped: 2000 - 5000 would be -3000 and becomes 0, 2000 + 5000 would be
    // 7000 and becomes the length of about 3000.
    const std::vector<Fall> faelle{{"zurueck von 2 s", 2000, false, 0}, {"vor von 2 s", 2000, true, 3000}};
    player->ladeDatei(dateien().audio, true);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    for (const auto& f : faelle) {
        player->seek(f.start);
        // The seek has to arrive before the step is taken, otherwise the step would start from
        // where the previous case ended.
        ASSERT_TRUE(warteBis([&] { return player->positionMs() == f.start; })) << f.name;
        f.vor ? player->vor5() : player->zurueck5();
        // The end of a medium is its last decoded moment, a few ms short of the length.
        EXPECT_TRUE(warteBis([&] { return std::abs(player->positionMs() - f.ziel) <= 60; }))
            << f.name << ": " << player->positionMs();
    }
}

TEST_F(ProbenPlayerTest, AudioMarkOfThreeFilesAndAPausePlaysOneAfterAnother) {
    Production* p = state->currentProduction();
    p->timePlan.clear();
    // Three names for the same three-second sound, so the playlist can be compared path by path.
    const QStringList medien{kopie(dateien().audio, "eins.wav"), kopie(dateien().audio, "zwei.wav"),
                             kopie(dateien().audio, "drei.wav")};
    // The pause entry takes no place in the playlist: four entries give the count 3 on the chip
    // and the indices 0 to 2.
    p->timePlan << TimelineEntry{.type = "audio", .filePath = medien[0]} << TimelineEntry{.type = "pause", .durationMs = 2000}
                << TimelineEntry{.type = "audio", .filePath = medien[1]} << TimelineEntry{.type = "audio", .filePath = medien[2]};
    QSignalSpy zurueck(player, &ProbenPlayer::stoppuhrZuruecksetzen);
    player->loadAudioMark();
    // One reset for the whole mark, not one per medium.
    EXPECT_EQ(zurueck.count(), 1);
    EXPECT_EQ(player->chipText(), "Audio Mark (3)");
    EXPECT_EQ(player->playlist(), medien);
    EXPECT_TRUE(player->isAudio());
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    EXPECT_FALSE(player->spielt());
    EXPECT_EQ(player->playlistIndex(), 0);

    player->playPause();
    // Index and playing state are awaited together, because the next medium still has to open
    // after the previous one ends.
    ASSERT_TRUE(warteBis([&] { return player->playlistIndex() == 1 && player->spielt(); }));
    // A note taken now carries the position within the second medium.
    ASSERT_TRUE(warteBis([&] { return player->positionMs() > 200; }));
    // Counted over the whole mark the position would already be above 3200 here, the first 3000
    // plus more than 200.
    EXPECT_LT(*player->notizPositionMs(), 3000);
    ASSERT_TRUE(warteBis([&] { return player->playlistIndex() == 2 && player->spielt(); }));
    // After the last one nothing more opens.
    ASSERT_TRUE(warteBis([&] { return !player->spielt(); }));
    EXPECT_EQ(player->playlistIndex(), 2);
    // Tells the end of the medium from an ordinary pause, which also makes spielt() false.
    EXPECT_TRUE(player->player()->zuEnde());
}

TEST_F(ProbenPlayerTest, ExampleAudioMarkLoadsItsAmbience) {
    state->loadExampleProduction();
    ASSERT_FALSE(state->currentProduction()->timePlan.isEmpty());
    player->loadAudioMark();
    EXPECT_EQ(player->chipText(), "Audio Mark (1)");
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    EXPECT_NEAR(player->dauerMs(), 30000, 50);
    EXPECT_FALSE(player->spielt());
}

TEST_F(ProbenPlayerTest, AudioMarkWithoutPlayableMediaOnlySaysSo) {
    Production* p = state->currentProduction();
    // Three ways to be unplayable: a pause, a path to a file that does not exist, and an audio
    // entry without a path.
    p->timePlan = {TimelineEntry{.type = "pause", .durationMs = 1000},
                   TimelineEntry{.type = "audio", .filePath = "/gibt/es/nicht.wav"}, TimelineEntry{.type = "audio"}};
    QSignalSpy zurueck(player, &ProbenPlayer::stoppuhrZuruecksetzen);
    player->loadAudioMark();
    EXPECT_EQ(hinweis(), "Keine abspielbaren Medien in der Audio Mark gefunden.");
    EXPECT_FALSE(player->mediaPath().has_value());
    EXPECT_FALSE(player->hatPlayer());
    // Nothing was loaded, so a running stopwatch must not be reset.
    EXPECT_EQ(zurueck.count(), 0);
}

TEST_F(ProbenPlayerTest, ALoadDuringTheFirstOpenDisposesThatPlayerOnceAfterItsOpen) {
    player->ladeDatei(dateien().audio, true);
    // The weak pointer shows later whether the player was really released; the strong one below is
    // needed only to attach the spy and the slot.
    std::weak_ptr<MediaPlayer> schwach = player->player();
    auto erster = player->player();
    auto offen = player->pendingOpen();
    // If the first open had already finished, the test would no longer exercise a load during an
    // open.
    ASSERT_TRUE(offen && !offen->fertig());
    QSignalSpy entsorgt(erster.get(), &MediaPlayer::entsorgung);
    bool offenFertigBeimEntsorgen = false;
    // Read at the moment of the signal. Checked afterwards, the open would be finished in either
    // order and prove nothing.
    QObject::connect(erster.get(), &MediaPlayer::entsorgung, [&] { offenFertigBeimEntsorgen = offen->fertig(); });
    // A reference kept here would stop the weak pointer from ever expiring.
    erster.reset();

    const QString zweite = kopie(dateien().audio, "zweite.wav");
    player->ladeDatei(zweite, true);
    EXPECT_EQ(entsorgt.count(), 0);  // its open still runs
    EXPECT_NE(player->player(), schwach.lock());
    ASSERT_TRUE(warteBis([&] { return entsorgt.count() == 1; }));
    EXPECT_TRUE(offenFertigBeimEntsorgen);
    ASSERT_TRUE(warteBis([&] { return schwach.expired(); }));
    // Delivers pending deferred deletions, so a second disposal during the final cleanup would
    // still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entsorgt.count(), 1);
    // The new medium stands paused at its start; no message about the old one.
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    EXPECT_EQ(player->chipText(), "zweite.wav");
    EXPECT_EQ(player->positionMs(), 0);
    EXPECT_TRUE(hinweis().isEmpty()) << hinweis().toStdString();
}

struct KaputtFall {
    // Becomes the suffix of the test name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    bool audio;
};

class ProbenPlayerKaputt : public ProbenPlayerTest, public ::testing::WithParamInterface<KaputtFall> {};

TEST_P(ProbenPlayerKaputt, TheBrokenFileShowsItsMessageAndThePlayerStays) {
    player->ladeDatei(dateien().kaputt, GetParam().audio);
    // Both cases expect the same prefix, whether the file was loaded as audio or as video.
    ASSERT_TRUE(warteBis([&] { return hinweis().startsWith("Video konnte nicht geladen werden: "); }))
        << hinweis().toStdString();
    // Longer than the prefix alone, so a reason must follow it.
    EXPECT_GT(hinweis().size(), QStringLiteral("Video konnte nicht geladen werden: ").size());
    EXPECT_TRUE(player->hatPlayer());
    EXPECT_EQ(player->dauerMs(), 0);
    EXPECT_EQ(player->chipText(), "kaputt.mp4");
}

INSTANTIATE_TEST_SUITE_P(Faelle, ProbenPlayerKaputt,
                         ::testing::Values(KaputtFall{"AlsAudio", true}, KaputtFall{"AlsVideo", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbenPlayerTest, PickersOfferTheirFileTypesAndACancelChangesNothing) {
    std::vector<OeffnenAnfrage> anfragen;
    // Captured by reference, so each round of the loop sets what the dialog answers next.
    std::optional<QString> antwort;
    setDateiDialoge(DateiDialoge{{}, [&](const OeffnenAnfrage& a) {
                                     anfragen.push_back(a);
                                     return antwort;
                                 },
                                 {}});
    struct Fall {
        const char* name;
        void (ProbenPlayer::*waehlen)();
        QString titel;
        QString endung;  // one the dialog must offer
        std::optional<QString> antwort;
        bool audio;
    };
    const std::vector<Fall> faelle{
        {"AudioAbgebrochen", &ProbenPlayer::pickAudio, "Audio laden", "opus", std::nullopt, true},
        {"Audio", &ProbenPlayer::pickAudio, "Audio laden", "wav", dateien().audio, true},
        {"VideoAbgebrochen", &ProbenPlayer::pickVideo, "Video laden", "mp4", std::nullopt, false},
        {"Video", &ProbenPlayer::pickVideo, "Video laden", "mp4", dateien().video, false},
    };
    // Carries the last picked file from case to case: after the first cancel nothing is loaded,
    // after the video cancel the audio file still is.
    std::optional<QString> geladen;
    for (const auto& f : faelle) {
        anfragen.clear();
        antwort = f.antwort;
        (player->*f.waehlen)();
        ASSERT_EQ(anfragen.size(), 1u) << f.name;
        EXPECT_EQ(anfragen[0].titel, f.titel) << f.name;
        EXPECT_TRUE(anfragen[0].erlaubteEndungen.contains(f.endung)) << f.name;
        if (f.antwort) geladen = f.antwort;
        // A cancel leaves what was loaded before.
        EXPECT_EQ(player->mediaPath(), geladen) << f.name;
        if (f.antwort) EXPECT_EQ(player->isAudio(), f.audio) << f.name;
    }
}

TEST_F(ProbenPlayerTest, AFileGoneSincePickingMakesNoPlayerAndNoMessage) {
    const QString weg = kopie(dateien().audio, "weg.wav");
    QFile::remove(weg);
    player->ladeDatei(weg, true);
    EXPECT_EQ(player->chipText(), "weg.wav");
    EXPECT_FALSE(player->hatPlayer());
    EXPECT_FALSE(player->isVisible());
    // No player gives an empty optional, not 0, so a note gets no position.
    EXPECT_FALSE(player->notizPositionMs().has_value());
    player->playPause();  // nothing to play
    EXPECT_FALSE(player->spielt());
    EXPECT_TRUE(hinweis().isEmpty());
}

TEST_F(ProbenPlayerTest, HidingKeepsPlayingAndRemovingDisposes) {
    player->ladeDatei(dateien().audio, true);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    player->playPause();
    ASSERT_TRUE(warteBis([&] { return player->spielt(); }));
    player->verbergen();
    EXPECT_FALSE(player->isVisible());
    EXPECT_TRUE(player->medienChip()->isVisible());
    // Taken after hiding, so the further 300 ms must have been played while hidden.
    const auto vorher = player->positionMs();
    ASSERT_TRUE(warteBis([&] { return player->positionMs() > vorher + 300; }));
    EXPECT_TRUE(player->spielt());
    player->zeigen();
    EXPECT_TRUE(player->isVisible());

    auto alt = player->player();
    QSignalSpy entsorgt(alt.get(), &MediaPlayer::entsorgung);
    // Attached only now, so it counts the stop and not the earlier start.
    QSignalSpy spielt(player, &ProbenPlayer::spieltGeaendert);
    // The test's own reference must not keep the player alive through the removal.
    alt.reset();
    player->entfernen();
    // With its open long finished the player is disposed within the call, so no wait is needed.
    EXPECT_EQ(entsorgt.count(), 1);
    // The screen learns that nothing plays any more, so its display tick stops.
    ASSERT_EQ(spielt.count(), 1);
    EXPECT_FALSE(spielt.first().first().toBool());
    EXPECT_FALSE(player->mediaPath().has_value());
    EXPECT_FALSE(player->medienChip()->isVisible());
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(player->notizPositionMs().has_value());
}

TEST_F(ProbenPlayerTest, AVideoOpensOnceItsViewCanShowThePicture) {
    // In the ordinary run this starts the child and returns its outcome; everything below runs
    // only in the child.
    if (!kulisso::test::imKind()) return kulisso::test::imKindAusfuehren();
    QOpenGLContext probe;
    // A skip in the child still fails the parent, which looks for one passed test in the output.
    if (!probe.create()) GTEST_SKIP() << "no OpenGL context on this X server";
    player->ladeDatei(dateien().video, false);
    ASSERT_NE(player->videoAnsicht(), nullptr);
    EXPECT_EQ(player->maximumHeight(), 280);
    ASSERT_TRUE(warteBis([&] { return steht(); }));
    EXPECT_TRUE(player->videoAnsicht()->istBereit());
    EXPECT_EQ(player->positionMs(), 0);
    ASSERT_TRUE(warteBis([&] { return kulisso::test::nichtSchwarz(player->videoAnsicht()->bild()); }));
    // Enlarged: the window's height less the rest of the screen, within 300 and 900.
    player->groesseUmschalten();
    // 700 - 376 = 324, which lies inside the limits of 300 and 900.
    EXPECT_EQ(player->maximumHeight(), 700 - 376);
    wurzel->resize(900, 1400);
    // 1400 - 376 = 1024 is above the upper limit, so 900 applies. The new height follows the
    // resize event, hence the wait.
    ASSERT_TRUE(warteBis([&] { return player->maximumHeight() == 900; }));
    player->playPause();
    ASSERT_TRUE(warteBis([&] { return player->spielt() && player->videoAnsicht()->haeltWach(); }));
    // Removing ends the picture with the player.
    QPointer<VideoAnsicht> ansicht = player->videoAnsicht();
    player->entfernen();
    // The QPointer turns null when the view is destroyed, so this proves deletion and not mere
    // hiding.
    ASSERT_TRUE(warteBis([&] { return ansicht.isNull(); }));
}

TEST_F(ProbenPlayerTest, AVideoStillWaitingForItsViewIsDisposedAtOnceWhenRemoved) {
    if (!kulisso::test::imKind()) return kulisso::test::imKindAusfuehren();
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "no OpenGL context on this X server";
    // The window is not shown, so the view has no picture output yet and the open waits.
    wurzel->hide();
    player->ladeDatei(dateien().video, false);
    auto offen = player->pendingOpen();
    // Confirms that the open is still pending, without which the removal below would take the
    // ordinary path.
    ASSERT_TRUE(offen && !offen->fertig());
    auto erster = player->player();
    QSignalSpy entsorgt(erster.get(), &MediaPlayer::entsorgung);
    std::weak_ptr<MediaPlayer> schwach = erster;
    erster.reset();
    player->entfernen();
    // Its open never reached libmpv: nothing to wait for, disposed once, no message.
    EXPECT_EQ(entsorgt.count(), 1);
    // The waiting open is completed by the removal, so whoever still holds it is not left waiting.
    EXPECT_TRUE(offen->fertig());
    ASSERT_TRUE(warteBis([&] { return schwach.expired(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entsorgt.count(), 1);
    EXPECT_TRUE(hinweis().isEmpty()) << hinweis().toStdString();
}

}  // namespace
