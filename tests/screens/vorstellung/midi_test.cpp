// The performance screen with MIDI peers on a dummy JACK server of the test's own: a
// GO reaches the console as MIDI Show Control GO once, SIGNALS STOP sends MSC STOP and
// "all notes off" (CC 123); the MIDI remote's note gives one GO, and none while the
// performance tab is not on show.

#include "vs_hilfe.h"

#include "screens/vorstellung/vorstellung_sections.h"
#include "services/showcontrol/jack_quelle.h"
#include "services/showcontrol/midi_in.h"
#include "services/timecode/timecode_service.h"
#include "utils/showcontrol/midi.h"
#include "utils/showcontrol/mtc.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsMidi : public VsTest {};

TEST_F(VsMidi, GoStopAndRemoteOverJack) {
    JackSenke pult("vs-pult");
    JACK_BEREIT(pult);
    JackQuelle pedal("vs-pedal");
    JACK_BEREIT(pedal);
    for (Cue& c : prod().scenes[0].cues) c.extTrigger.clear();  // the cue number is the trigger
    state().scEnabled = true;
    state().scLive = true;
    ScTarget licht;
    licht.enabled = true;
    licht.protocol = "msc";
    licht.midiPort = pult.name();
    licht.mscDevice = 127;
    licht.mscFormat = 1;
    state().scTargets.insert("licht", licht);
    ScTarget ton;
    ton.enabled = true;
    ton.protocol = "midi";
    ton.midiPort = pult.name();
    ton.midiChannel = 1;
    state().scTargets.insert("audio", ton);
    oeffnen();

    // GO: one MSC GO of cue 1.
    QTest::mouseClick(vs().listenAnsicht()->go(), Qt::LeftButton);
    ASSERT_TRUE(pult.warteBis([](const auto& n) { return !n.isEmpty(); }));
    QTest::qWait(300);
    EXPECT_EQ(pult.bytes(), (QList<QByteArray>{*mscGo(127, "1", 1)}));

    // SIGNALS STOP: MSC STOP to the light console, all notes off to the sound one.
    pult.leeren();
    QTest::mouseClick(vs().kopf()->notStopp(), Qt::LeftButton);
    ASSERT_TRUE(pult.warteBis([](const auto& n) { return n.size() >= 2; }));
    QList<QByteArray> stopps = pult.bytes();
    std::sort(stopps.begin(), stopps.end());
    QList<QByteArray> erwartet{mscStop(127, 1), midiAllNotesOff(1)};
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(stopps, erwartet);

    // The remote's note: one GO while the tab shows, none while it does not.
    state().midiCtrlMap.insert("go", "n36");
    state().midiCtrlPort = pedal.name();
    state().setMidiCtrlEnabled(true);
    ASSERT_TRUE(fernbedienungHoert(state(), pedal.name()));
    struct Fall {
        const char* was;
        bool sichtbar;
        QString cueDanach;
    };
    const Fall faelle[] = {{"Tab sichtbar", true, "c2"}, {"anderer Tab", false, "c2"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        pult.leeren();
        vs().setVisible(f.sichtbar);
        QCoreApplication::processEvents();
        pedal.senden(hex("90 24 64"));
        if (f.sichtbar) ASSERT_TRUE(pult.warteBis([](const auto& n) { return !n.isEmpty(); }));
        QTest::qWait(500);
        EXPECT_EQ(pult.bytes().size(), f.sichtbar ? 1 : 0);
        EXPECT_EQ(vs().letzterCue(), f.cueDanach);
    }
    state().setMidiCtrlEnabled(false);
}

// The chase card while time code comes in over JACK and after it stops: the running
// time, then, once the source is silent, the last time stays but the card says that it
// hears nothing, as the settings do. In both languages.
TEST_F(VsMidi, ChaseCardSaysWhenTheTimeCodeStops) {
    JackQuelle quelle("vs-mtc");
    JACK_BEREIT(quelle);
    QTemporaryDir tcOrdner;
    oeffnen();
    TimecodeService tc(nullptr, tcOrdner.filePath(QStringLiteral("tc.ini")));
    tc.anmeldenBei(fenster_.get());
    tc.setMode(TcMode::chase);
    tc.setInDevice(quelle.name());
    state().notifyListeners();
    auto* karte = vs().findChild<VsTcKarte*>(QStringLiteral("vs-tc-karte"));
    ASSERT_NE(karte, nullptr);
    ASSERT_TRUE(warteBis([&] { return karte->isVisible(); }));
    for (const auto& [sprache, ohne] : {std::pair{"de", "KEIN SIGNAL"}, std::pair{"en", "NO SIGNAL"}}) {
        SCOPED_TRACE(sprache);
        state().setAppLocale(QString::fromLatin1(sprache));
        SmpteTime t;
        t.minutes = 7;
        t.frames = std::string(sprache) == "de" ? 1 : 2;
        ASSERT_TRUE(warteBis([&] {
            quelle.senden(Mtc::fullFrame(t));
            return QTest::qWaitFor([&] { return tc.receiving && tc.time == t; }, 200);
        }));
        EXPECT_EQ(karte->zustand(), QString());
        // The source falls silent: after the time-out the card says so and keeps the time.
        ASSERT_TRUE(warteBis([&] { return !tc.receiving; }));
        EXPECT_EQ(karte->zustand(), QString::fromUtf8(ohne));
        EXPECT_EQ(tc.timeLabel(), t.label());
    }
    tc.setMode(TcMode::off);
}

}  // namespace
