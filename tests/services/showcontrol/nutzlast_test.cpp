// What a trigger becomes per protocol: OSC payloads, text commands, MIDI bytes, and
// the small text rules they rest on.
#include "hilfen.h"
#include "utils/showcontrol/sc_text.h"
#include "utils/showcontrol/midi.h"
#include "utils/showcontrol/showcontrol.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {
// Builds an expected message. Without a second argument the list is empty, so a row then also
// demands that the payload carries no arguments.
OscNachricht n(const char* adresse, QList<OscWert> args = {}) { return {QString::fromUtf8(adresse), std::move(args)}; }
}  // namespace

TEST(OscNutzlast, ProProtokollAlsTabelle) {
    struct Fall {
        const char* protocol;
        const char* trigger;
        // Rows name just the fields they need; those left out keep their defaults. The eos rows
        // show that an unset and an empty list both end as cue list 1, while " 2 " is trimmed to
        // 2.
        OscZielAngaben angaben;
        OscNachricht erwartet;
    };
    // A trigger that starts with a slash is taken whole as the address, blank included. Ableton's
    // numbers are counted from zero, so "clip 2 3" sends 1 and 2, "4" sends 3, and "scene 0" stops
    // at 0 instead of going to -1. Resolume keeps the numbers as typed and puts them into the
    // address, with 1 for one that can't be read. Commas separate words like blanks do, so ",,,"
    // counts as no word. The ma2 prefix " // " shrinks to nothing and a blank sequence is left out
    // of the command.
    const std::vector<Fall> faelle = {
        {"qlab", "12", {}, n("/cue/12/start")},
        {"eos", "17", {.eosList = S(" 2 ")}, n("/eos/cue/2/17/fire")},
        {"eos", "17", {.eosList = S("")}, n("/eos/cue/1/17/fire")},
        {"eos", "17", {}, n("/eos/cue/1/17/fire")},
        {"ma3", "5", {.oscPrefix = S("/gma3/"), .maSeq = S("3")}, n("/gma3/cmd", {S("Goto Cue 5 Sequence 3")})},
        {"ma2", "5", {.oscPrefix = S(" // "), .maSeq = S("  ")}, n("/cmd", {S("Goto Cue 5")})},
        {"digico", "7", {}, n("/snapshots/recall", {qint64(7)})},
        {"digico", "Akt 2", {}, n("/snapshots/recall", {qint64(0)})},
        {"osc", "12", {}, n("/go/12")},
        {"unbekannt", "12", {}, n("/go/12")},
        {"eos", "/eos/macro/5 fire", {}, n("/eos/macro/5 fire")},
        {"qlab", "  4\t\n5  ", {}, n("/cue/4 5/start")},  // one line: control characters become blanks
        // Ableton Live
        {"ableton", "clip 2 3", {}, n("/live/clip_slot/fire", {qint64(1), qint64(2)})},
        {"ableton", "clip 0 x", {}, n("/live/clip_slot/fire", {qint64(0), qint64(0)})},
        {"ableton", "scene 0", {}, n("/live/scene/fire", {qint64(0)})},
        {"ableton", "4", {}, n("/live/scene/fire", {qint64(3)})},
        {"ableton", "Intro", {}, n("/live/song/start_playing")},
        {"ableton", ",,,", {}, n("/live/song/start_playing")},
        {"ableton", "STOP", {}, n("/live/song/stop_playing")},
        {"ableton", "", {}, n("/live/song/start_playing")},
        // Resolume
        {"resolume", "clip 2 3", {}, n("/composition/layers/2/clips/3/connect", {qint64(1)})},
        {"resolume", "clip a 3", {}, n("/composition/layers/1/clips/3/connect", {qint64(1)})},
        {"resolume", "col 4", {}, n("/composition/columns/4/connect", {qint64(1)})},
        {"resolume", "4", {}, n("/composition/columns/4/connect", {qint64(1)})},
        {"resolume", "Intro", {}, n("/composition/disconnectall")},
        {"resolume", "off", {}, n("/composition/disconnectall")},
        // Millumin
        {"millumin", "Name Intro Video", {}, n("/action/launchColumn", {S("Intro Video")})},
        {"millumin", "7", {}, n("/action/launchColumn", {qint64(7)})},
        {"millumin", "Finale", {}, n("/action/launchColumn", {S("Finale")})},
        {"millumin", "Pause", {}, n("/action/pause")},
        {"millumin", "stop", {}, n("/action/stopColumn")},
        // X32 / M32
        {"x32", "snippet 4", {}, n("/-action/gosnippet", {qint64(4)})},
        {"x32", "snip,x", {}, n("/-action/gosnippet", {qint64(0)})},
        {"x32", "cue 9", {}, n("/-action/gocue", {qint64(9)})},
        {"x32", "12", {}, n("/-action/goscene", {qint64(12)})},
        {"x32", ",", {}, n("/-action/goscene", {qint64(0)})},
    };
    // Trigger texts such as "12" and "4" occur under several protocols, so a failure prints both
    // to identify its row.
    for (const Fall& f : faelle)
        EXPECT_EQ(oscPayloadFor(S(f.protocol), S(f.trigger), f.angaben), f.erwartet)
            << f.protocol << " / " << f.trigger;
}

TEST(OscNutzlast, StoppUndProtokollfamilien) {
    EXPECT_EQ(stopPayloadFor(u"eos"), n("/eos/key/stop"));
    EXPECT_EQ(stopPayloadFor(u"ableton"), n("/live/song/stop_playing"));
    EXPECT_EQ(stopPayloadFor(u"resolume"), n("/composition/disconnectall"));
    EXPECT_EQ(stopPayloadFor(u"millumin"), n("/action/stopColumn"));
    EXPECT_EQ(stopPayloadFor(u"qlab"), n("/stop"));
    EXPECT_EQ(stopPayloadFor(u"osc"), n("/stop"));

    for (const char* p : {"eos", "qlab"}) EXPECT_TRUE(supportsTcpOsc(S(p))) << p;
    // yamaha is refused here and yet counts as a TCP protocol below: this question is about OSC
    // over TCP, while yamaha gets text commands.
    for (const char* p : {"ma3", "ma2", "osc", "x32", "yamaha"}) EXPECT_FALSE(supportsTcpOsc(S(p))) << p;
    // Both protocols take OSC over TCP but mark the message borders differently, so the framing
    // has to be chosen per protocol.
    EXPECT_EQ(oscTcpRahmungFuer(u"qlab"), OscTcpRahmung::Slip);
    EXPECT_EQ(oscTcpRahmungFuer(u"eos"), OscTcpRahmung::Laengenpraefix);
    EXPECT_TRUE(isMidiProtocol(u"msc") && isMidiProtocol(u"midi") && !isMidiProtocol(u"osc"));
    EXPECT_TRUE(isTcpProtocol(u"pjlink") && isTcpProtocol(u"watchout") && isTcpProtocol(u"yamaha"));
    EXPECT_FALSE(isTcpProtocol(u"x32"));
}

TEST(TextBefehle, PjlinkWatchoutYamaha) {
    struct Fall {
        // The three builders share one signature, so a pointer to the function lets one table
        // cover them together.
        QString (*bauen)(const QString&);
        const char* trigger;
        const char* befehl;
    };
    // For pjlink the case of the words doesn't matter, a text already starting with %1 passes
    // unchanged, and an unknown word such as "foo" gives the power-on command. A bare watchout
    // name is quoted into gotoControlCue, while "run Intro" and "[Timeline]" go out as they are.
    // For yamaha a number recalls a scene, and "a:b" stays as typed.
    const std::vector<Fall> faelle = {
        {pjlinkCommandFor, "Power On", "%1POWR 1"},
        {pjlinkCommandFor, "an", "%1POWR 1"},
        {pjlinkCommandFor, "AUS", "%1POWR 0"},
        {pjlinkCommandFor, "power off", "%1POWR 0"},
        {pjlinkCommandFor, "Black", "%1AVMT 31"},
        {pjlinkCommandFor, "show", "%1AVMT 30"},
        {pjlinkCommandFor, "%1INPT 31", "%1INPT 31"},
        {pjlinkCommandFor, "foo", "%1POWR 1"},
        {watchoutCommandFor, "Intro", "gotoControlCue \"Intro\" 0"},
        {watchoutCommandFor, "run Intro", "run Intro"},
        {watchoutCommandFor, "[Timeline]", "[Timeline]"},
        {yamahaCommandFor, "12", "ssrecall_ex MIXER:Lib/Scene 12"},
        {yamahaCommandFor, "set MIXER:Current/InCh/Fader/Level 0 0 -32768", "set MIXER:Current/InCh/Fader/Level 0 0 -32768"},
        {yamahaCommandFor, "a:b", "a:b"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(f.bauen(S(f.trigger)), S(f.befehl)) << f.trigger;
}

TEST(MidiBytes, TriggerAlsTabelle) {
    struct Fall {
        qint64 kanal;
        const char* trigger;
        const char* bytes;  // nullptr = invalid
    };
    // Channels count from 1 and land in the low half of the status byte: 16 gives 9F, 3 gives 92.
    // A missing velocity or controller value becomes 7F, and a part too many, the 9 in
    // "note:61:20:9", is ignored. 200 is C8 in hex, whose low seven bits are 48. A value that is
    // there but can't be read, as in "cc:7:x", makes the whole trigger invalid instead of falling
    // back to 7F.
    const std::vector<Fall> faelle = {
        {1, "60", "90 3C 7F"},
        {1, "cc:7:100", "B0 07 64"},
        {1, "CC:7", "B0 07 7F"},
        {1, "note:61", "90 3D 7F"},
        {1, " note:61:20:9 ", "90 3D 14"},
        {16, "60", "9F 3C 7F"},
        {3, "0x40", "92 40 7F"},
        {1, "200", "90 48 7F"},  // low seven bits
        {1, "abc", nullptr},
        {1, "note:", nullptr},
        {1, "cc:7:x", nullptr},
        {1, "", nullptr},
    };
    for (const Fall& f : faelle) {
        const auto b = midiTriggerBytes(f.kanal, S(f.trigger));
        if (!f.bytes) EXPECT_FALSE(b) << f.trigger;
        else {
            // Has to stand before *b, since reading an empty optional is undefined. It also ends
            // the test at that row, whereas the EXPECT lines let the table run on.
            ASSERT_TRUE(b) << f.trigger;
            EXPECT_EQ(hexText(*b), S(f.bytes)) << f.trigger;
        }
    }
    EXPECT_EQ(hexText(midiAllNotesOff(2)), "B1 7B 00");
    EXPECT_EQ(hexText(midiNoteOn(0, 60, 100)), "9F 3C 64");  // (0 - 1) modulo 16 = 15
}

TEST(MidiBytes, MidiShowControl) {
    // After F0 7F come the device id, 02, the command format and the command, 01 for GO. The cue
    // number follows as ASCII, "12.5" being 31 32 2E 35.
    EXPECT_EQ(hexText(*mscGo(1, S("12.5"), 1)), "F0 7F 01 02 01 01 31 32 2E 35 F7");
    EXPECT_EQ(hexText(*mscGo(127, S(" 1 "), 1)), "F0 7F 7F 02 01 01 31 F7");
    // Device 0 and format 127 show which argument goes where: 00 before the 02, 7F after it. Stop
    // carries no cue number.
    EXPECT_EQ(hexText(mscStop(0, 127)), "F0 7F 00 02 7F 02 F7");
    // An ä has no place in a cue number, so there is no message at all rather than one for cue 12.
    EXPECT_FALSE(mscGo(1, S("12ä"), 1));
}

TEST(ScText, TrimmenUndGanzzahl) {
    // The blank after \xbf also ends the escape: digits directly behind it would be read as part
    // of the hex number.
    EXPECT_EQ(scTrimmen(S("\xef\xbb\xbf 12\u00a0\n")), "12");  // byte-order mark and no-break space go too
    EXPECT_EQ(scTrimmen(S(" a b ")), "a b");

    struct Fall {
        const char* text;
        std::optional<qint64> wert;
    };
    // The largest 64-bit value is still read, and one more gives nothing instead of wrapping
    // round. A sign may stand before a hex number, so "-0x10" is -16, but "0x" without digits is
    // no number. The last row shows that digits of other scripts aren't accepted.
    const std::vector<Fall> faelle = {
        {"12", 12}, {" -7 ", -7}, {"+3", 3}, {"0x1F", 31}, {"-0x10", -16}, {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt}, {"0x", std::nullopt},
        {"1 2", std::nullopt}, {"١٢", std::nullopt},
    };
    for (const Fall& f : faelle) EXPECT_EQ(ganzzahlLesen(S(f.text)), f.wert) << f.text;
}
