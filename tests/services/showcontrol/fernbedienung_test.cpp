// The MIDI remote against real JACK ports: events from the chosen device become
// learn keys and actions, nothing comes from another device, failures are reported,
// and a note-on ends as a GO that oscdump (standing in for QLab) prints.
#include "hilfen.h"
#include "jack_quelle.h"
#include "providers/app_state.h"
#include "services/showcontrol/midi_in.h"
#include "gemeinsam/warten.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// A state that was never started, with the remote on the given device.
struct Fern {
    AppState s;
    QStringList lernen, aktionen;
    explicit Fern(const QString& geraet) {
        setzeSprache(S("de"));
        s.appLocale = S("de");
        QObject::connect(&s, &AppState::midiLearnStream, [this](const QString& k) { lernen << k; });
        QObject::connect(&s, &AppState::midiActionStream, [this](const QString& a) { aktionen << a; });
        s.midiCtrlPort = geraet;
        s.midiCtrlMap.insert(S("go"), S("n36"));
        s.midiCtrlMap.insert(S("back"), S("c64"));
        s.setMidiCtrlEnabled(true);
    }
    ::testing::AssertionResult hoert() { return fernbedienungHoert(s, s.midiCtrlPort); }
    // Sends a marker note after `b` and waits for it: every earlier message of the
    // same device has been handled by then.
    void bisMarke(JackQuelle& q) {
        q.senden(hex("99 63 01"));
        ASSERT_TRUE(warteBis([&] { return lernen.contains(S("n99")); }));
        lernen.removeAll(S("n99"));
    }
};

}  // namespace

TEST(MidiFernbedienung, EreignisseDesGewaehltenGeraets) {
    JackQuelle pedal("pedal");
    JACK_BEREIT(pedal);
    Fern f(pedal.name());
    ASSERT_TRUE(f.hoert());
    EXPECT_EQ(f.s.midiCtrlFehler, std::nullopt);

    const struct {
        const char* bytes;
        const char* lernen;  // nullptr: nothing at all
        const char* aktion;
    } faelle[] = {
        {"99 24 64", "n36", "go"},            // note-on 36, velocity 100, channel 10
        {"99 24 00", nullptr, nullptr},       // velocity 0 is a note-off
        {"89 24 40", nullptr, nullptr},       // note-off
        {"B0 40 7F", "c64", "back"},          // control change 64
        {"B3 40 00", "c64", nullptr},         // released: a key to learn, no action
        {"C0 05", nullptr, nullptr},          // program change
        {"F0 7F 7F 02 01 01 31 F7", nullptr, nullptr},  // MSC GO
        {"90 28 01", "n40", nullptr},         // not mapped
    };
    for (const auto& c : faelle) {
        f.lernen.clear();
        f.aktionen.clear();
        pedal.senden(hex(c.bytes));
        f.bisMarke(pedal);
        EXPECT_EQ(f.lernen, c.lernen ? QStringList{S(c.lernen)} : QStringList{}) << c.bytes;
        EXPECT_EQ(f.aktionen, c.aktion ? QStringList{S(c.aktion)} : QStringList{}) << c.bytes;
    }
}

TEST(MidiFernbedienung, NurVomGewaehltenGeraet) {
    JackQuelle pedal("pedal2"), tastatur("tastatur");
    JACK_BEREIT(pedal);
    JACK_BEREIT(tastatur);
    Fern f(pedal.name());
    ASSERT_TRUE(f.hoert());
    // A reader of its own shows that the keyboard's note really goes out.
    MidiIn zeuge;
    QStringList gesehen;
    QObject::connect(&zeuge, &MidiIn::events, [&](const MidiInEvent& e) { gesehen << e.key(); });
    Ergebnis offen;
    zeuge.listen(tastatur.name(), offen.fangen());
    ASSERT_TRUE(offen.abwarten());
    ASSERT_EQ(offen.wert, std::nullopt);

    tastatur.senden(hex("90 24 64"));
    ASSERT_TRUE(warteBis([&] { return gesehen.contains(S("n36")); }));
    f.bisMarke(pedal);
    EXPECT_TRUE(f.lernen.isEmpty());
    EXPECT_TRUE(f.aktionen.isEmpty());

    // Another device chosen: the old one falls silent, the new one drives the show.
    f.s.setMidiCtrlPort(tastatur.name());
    ASSERT_TRUE(f.hoert());
    pedal.senden(hex("90 24 64"));
    tastatur.senden(hex("90 24 64"));
    ASSERT_TRUE(warteBis([&] { return f.aktionen.contains(S("go")); }));
    f.bisMarke(tastatur);
    EXPECT_EQ(f.aktionen, QStringList{S("go")});
}

TEST(MidiFernbedienung, FehlerWerdenGemeldet) {
    Fern f(S("gibt es nicht"));
    ASSERT_TRUE(warteBis([&] { return f.s.midiCtrlFehler.has_value(); }));
    EXPECT_EQ(*f.s.midiCtrlFehler, S("MIDI-Gerät „gibt es nicht“ nicht gefunden"));
    ASSERT_FALSE(f.s.scLogZeilen().isEmpty());
    EXPECT_EQ(f.s.scLogZeilen().first().adresse, S("MIDI-Fernbedienung hört nicht"));
    EXPECT_EQ(f.s.scLogZeilen().first().fehler, f.s.midiCtrlFehler);
    // Switched off: no failure to show.
    f.s.setMidiCtrlEnabled(false);
    EXPECT_EQ(f.s.midiCtrlFehler, std::nullopt);
    // On without a device: nothing listens and nothing is reported.
    f.s.midiCtrlPort.clear();
    f.s.setMidiCtrlEnabled(true);
    EXPECT_EQ(f.s.midiCtrlFehler, std::nullopt);
}

TEST(MidiFernbedienung, ZuordnungenUndAktionen) {
    AppState s;
    s.setMidiCtrlMapping(S("go"), S("c64"));
    s.setMidiCtrlMapping(S("back"), S("c64"));
    EXPECT_EQ(s.midiCtrlMap.keys(), QStringList{S("back")});
    s.setMidiCtrlMapping(S("go"), S("n36"));
    s.setMidiCtrlMapping(S("go"), S("n40"));
    EXPECT_EQ(s.midiCtrlMap.value(S("go")), S("n40"));
    EXPECT_EQ(s.midiCtrlMap.keys(), (QStringList{S("back"), S("go")}));
    s.setMidiCtrlMapping(S("back"), {});
    EXPECT_EQ(s.midiCtrlMap.keys(), QStringList{S("go")});

    const struct {
        const char* bytes;
        std::optional<QString> aktion;
    } faelle[] = {{"90 28 7F", S("go")}, {"9F 28 01", S("go")}, {"90 28 00", std::nullopt},
                  {"B0 28 7F", std::nullopt}, {"C0 28", std::nullopt}, {"90 28", std::nullopt}};
    for (const auto& f : faelle) {
        const std::optional<MidiInEvent> e = midiInEventAus(hex(f.bytes));
        EXPECT_EQ(e ? midiAktionFuer(*e, s.midiCtrlMap) : std::nullopt, f.aktion) << f.bytes;
    }
    EXPECT_EQ(midiInEventAus(hex("99 24 64")), (MidiInEvent{true, 36, 100}));
    EXPECT_EQ(midiInEventAus(hex("99 24 64"))->key(), S("n36"));
    EXPECT_EQ(midiInEventAus(hex("B5 40 00")), (MidiInEvent{false, 64, 0}));
}

TEST(Auffuehrungstasten, BindenUndNachschlagen) {
    AppState s;
    EXPECT_EQ(s.showKeyFor(S("pageNext")), S("space"));
    EXPECT_EQ(s.showActionForToken(S("arrowDown")), S("next"));
    QSignalSpy gemeldet(&s, &AppState::changed);
    s.setShowKey(S("next"), S("space"));
    EXPECT_EQ(gemeldet.size(), 1);
    EXPECT_EQ(s.showActionForToken(S("space")), S("next"));
    // No key triggers "pageNext" now: its default is not offered as its key.
    EXPECT_EQ(s.showKeyFor(S("pageNext")), S(""));
    EXPECT_EQ(s.showKeyFor(S("next")), S("space"));
    EXPECT_EQ(s.showActionForToken(S("arrowDown")), std::nullopt);
    EXPECT_EQ(s.showKeys.keys(), (QStringList{S("next"), S("prev"), S("pagePrev")}));
    s.setShowKey(S("prev"), S("arrowUp"));
    EXPECT_EQ(gemeldet.size(), 2);
    s.setShowKey(S("pageNext"), S("f5"));
    EXPECT_EQ(s.showKeys.keys().last(), S("pageNext"));
    EXPECT_EQ(s.showKeyFor(S("pageNext")), S("f5"));
    s.resetShowKeys();
    EXPECT_EQ(s.showKeys, AppState::defaultShowKeys());
    EXPECT_EQ(s.showKeyFor(S("pageNext")), S("space"));
    EXPECT_EQ(s.showKeyFor(S("unbekannt")), S(""));
}

TEST(MidiFernbedienung, NoteOnFeuertGoBisZuOscdump) {
    JackQuelle pedal("go-pedal");
    JACK_BEREIT(pedal);
    OscDump qlab(false);
    ASSERT_TRUE(qlab.laeuft());
    Fern f(pedal.name());
    f.s.scEnabled = true;
    f.s.scLive = true;
    ScTarget ziel;
    ziel.enabled = true;
    ziel.protocol = S("qlab");
    ziel.host = S("127.0.0.1");
    ziel.port = qlab.port();
    f.s.scTargets.insert(S("audio"), ziel);
    // Stands in for the performance runner: a GO fires the current cue outward.
    const Cue aktuell = cue("audio", "12");
    QObject::connect(&f.s, &AppState::midiActionStream, &f.s, [&](const QString& a) {
        if (a == u"go") f.s.fireCueExternal(aktuell);
    });
    ASSERT_TRUE(f.hoert());
    pedal.senden(hex("90 24 7F"));
    ASSERT_TRUE(qlab.warteAufNutzZeilen(1));
    EXPECT_EQ(qlab.nutzZeilen(), QStringList{S("/cue/12/start")});
}
