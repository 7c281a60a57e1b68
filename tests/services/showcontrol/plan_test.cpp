// Routing, triggers, refusals and the switch over the protocol kinds, for GO, stop
// and the connection test.
#include "hilfen.h"
#include "utils/showcontrol/konsolen_status.h"
#include "utils/showcontrol/sc_plan.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The plan functions take the language as their last argument, so one test can check the wording
// in both.
const AppLocalizationsEn en;

// The number 12 and the department "licht" reappear in most expected texts, as "Cue Q12", "/go/12"
// or "Licht → …"; changing them here means changing those too. An empty trigger lets the tests
// reach the fallback to the cue number.
Cue lichtCue(const char* trigger = "", const char* extTarget = "") {
    return Cue{.num = S("12"), .gewerk = S("licht"), .extTrigger = S(trigger), .extTarget = S(extTarget)};
}

// Works on a copy, so the caller's target stays switched off.
ScTarget an(ScTarget z) {
    z.enabled = true;
    return z;
}

// The target is already switched on, and whatever is not set here keeps the default of ScTarget.
// Tests lean on that: no Eos list yields cue list 1, and no MIDI port yields "no device".
ScTarget ziel(const char* protocol, const char* host = "10.0.0.5", qint64 port = 8000) {
    ScTarget z;
    z.enabled = true;
    z.protocol = S(protocol);
    z.host = S(host);
    z.port = port;
    return z;
}


// ASSERT cannot be used in a function that returns a value. A plan of the wrong kind is therefore
// recorded as a failure and an empty ScSendung returned, so the test carries on instead of ending
// in the exception of std::get.
ScSendung sendung(const ScGoPlan& p) {
    EXPECT_TRUE(std::holds_alternative<ScSendung>(p));
    return std::holds_alternative<ScSendung>(p) ? std::get<ScSendung>(p) : ScSendung{};
}

// The counterpart for refusals, with the same fallback: a plan that was not refused fails here,
// and the empty text then fails the caller's comparison.
ScVerweigert verweigert(const ScGoPlan& p) {
    EXPECT_TRUE(std::holds_alternative<ScVerweigert>(p));
    return std::holds_alternative<ScVerweigert>(p) ? std::get<ScVerweigert>(p) : ScVerweigert{};
}

}  // namespace

TEST(ScTrigger, WirksamerTrigger) {
    struct Fall {
        const char* extTrigger;
        // Whether an empty trigger stands for the cue's own number.
        bool vorgabe;
        std::optional<QString> erwartet;
    };
    // A dash or OFF suppresses the trigger even with the default on, and surrounding spaces do not
    // count. Only the whole word switches it off: "offen" begins with the same letters and is kept
    // as a trigger.
    const std::vector<Fall> faelle = {
        {" - ", true, std::nullopt},  {"OFF", true, std::nullopt}, {" 5.5 ", true, S("5.5")},
        {"", true, S("12")},          {"", false, std::nullopt},   {"offen", false, S("offen")},
    };
    for (const Fall& f : faelle) EXPECT_EQ(effectiveScTrigger(lichtCue(f.extTrigger), f.vorgabe), f.erwartet) << f.extTrigger;
}

TEST(ScGo, VerweigerungenInIhrerReihenfolge) {
    // With everything off the master switch is the reason logged.
    auto v = verweigert(scGoPlan(lichtCue(), ScTarget{}, ScSchalter{.scEnabled = false, .scLive = false}, de));
    EXPECT_EQ(v.grund, "Showcontrol ist in den Einstellungen aus.");
    EXPECT_EQ(v.gegenstelle, "Licht · Cue Q12");

    // Now the master switch is on, so the next reason in line shows: the console is not armed.
    v = verweigert(scGoPlan(lichtCue(), ziel("eos"), ScSchalter{.scEnabled = true, .scLive = false}, en));
    EXPECT_EQ(v.grund, "“CONSOLE OFF” in Performance: tap to arm.");

    // With both switches on, the trigger itself is examined. The dash suppresses it although the
    // default would supply 12; the empty trigger that follows has the same outcome once that
    // default is off.
    v = verweigert(scGoPlan(lichtCue(" - "), ziel("eos"), scharf, de));
    EXPECT_EQ(v.grund, "Cue hat keinen Showcontrol-Trigger.");
    v = verweigert(scGoPlan(lichtCue(""), ziel("eos"),
                            ScSchalter{.scEnabled = true, .scLive = true, .scDefaultTriggerToCue = false}, en));
    EXPECT_EQ(v.grund, "The cue has no show control trigger.");

    // A key without a stored target gets the default one, which is off.
    const ScTarget neu = defaultScTarget(S("buehne2"));
    EXPECT_EQ(neu.protocol, "osc");
    EXPECT_EQ(neu.host, "127.0.0.1");
    EXPECT_EQ(neu.port, 53000);
    EXPECT_FALSE(neu.enabled);
    // A key without a display name of its own appears in the refusal as it stands, whereas "video"
    // in the next test is shown as „Video“.
    v = verweigert(scGoPlan(lichtCue("", "buehne2"), neu, scharf, de));
    EXPECT_EQ(v.grund, "Ziel „buehne2“ ist ausgeschaltet.");
}

TEST(ScGo, UmgeleiteterCueNenntBeimAbweisenDasZiel) {
    // A light cue routed to "video": the refusal names the target that is off.
    const Cue cue = lichtCue("", "video");
    // The cue's extTarget wins over its department "licht" when the target is looked up.
    EXPECT_EQ(scRoutingKey(cue), "video");
    ScTarget video = defaultScTarget(S("video"));
    auto v = verweigert(scGoPlan(cue, video, scharf, de));
    EXPECT_EQ(v.grund, "Ziel „Video“ ist ausgeschaltet.");
    // The reason names the target that is off, but the other column still identifies the cue that
    // was fired, by its department and number.
    EXPECT_EQ(v.gegenstelle, "Licht · Cue Q12");
    v = verweigert(scGoPlan(cue, video, scharf, en));
    EXPECT_EQ(v.grund, "Target “Video” is switched off.");

    // Switched on, it goes to the video target's host, and the line names the cue's department.
    const ScSendung s = sendung(scGoPlan(cue, an(video), scharf, de));
    EXPECT_EQ(s.gegenstelle, "Licht → 127.0.0.1:7000");
    EXPECT_EQ(s.osc.adresse, "/go/12");
    EXPECT_EQ(s.port, 7000);
}

TEST(ScGo, FuenfzehnProtokolleAlsTabelle) {
    struct Fall {
        const char* protocol;
        const char* trigger;
        ScSendung::Weg weg;
        const char* adresse;
        const char* args;
    };
    // Each protocol reads the trigger in its own way. Ableton's "clip 2 3" becomes the zero-based
    // pair 1 2, "Name Intro" picks a Millumin column by name, and AUS turns into the PJLink power
    // command. For the ways that are not OSC, the address column holds only a label and the
    // arguments column shows what is sent.
    const std::vector<Fall> faelle = {
        {"qlab", "12", ScSendung::Weg::OscUdp, "/cue/12/start", ""},
        {"eos", "12", ScSendung::Weg::OscUdp, "/eos/cue/1/12/fire", ""},
        {"ma3", "12", ScSendung::Weg::OscUdp, "/cmd", "\"Goto Cue 12\""},
        {"ma2", "12", ScSendung::Weg::OscUdp, "/cmd", "\"Goto Cue 12\""},
        {"ableton", "clip 2 3", ScSendung::Weg::OscUdp, "/live/clip_slot/fire", "1 2"},
        {"resolume", "4", ScSendung::Weg::OscUdp, "/composition/columns/4/connect", "1"},
        {"millumin", "Name Intro", ScSendung::Weg::OscUdp, "/action/launchColumn", "\"Intro\""},
        {"x32", "12", ScSendung::Weg::OscUdp, "/-action/goscene", "12"},
        {"digico", "12", ScSendung::Weg::OscUdp, "/snapshots/recall", "12"},
        {"osc", "12", ScSendung::Weg::OscUdp, "/go/12", ""},
        {"yamaha", "12", ScSendung::Weg::Yamaha, "RCP", "ssrecall_ex MIXER:Lib/Scene 12"},
        {"watchout", "Intro", ScSendung::Weg::Watchout, "Watchout", "gotoControlCue \"Intro\" 0"},
        {"pjlink", "AUS", ScSendung::Weg::Pjlink, "PJLink", "%1POWR 0"},
        {"msc", "12", ScSendung::Weg::Midi, "MSC GO", "Cue 12 · Gerät 0"},
        {"midi", "cc:7:100", ScSendung::Weg::Midi, "MIDI", "cc:7:100"},
    };
    for (const Fall& f : faelle) {
        ScTarget z = ziel(f.protocol);
        // Set for every row, yet only the MIDI ways may show it; the network ways must go on
        // naming host and port.
        z.midiPort = S("Pult");
        const ScSendung s = sendung(scGoPlan(lichtCue(f.trigger), z, scharf, de));
        EXPECT_EQ(s.weg, f.weg) << f.protocol;
        EXPECT_EQ(s.adresse, S(f.adresse)) << f.protocol;
        EXPECT_EQ(s.argsText, S(f.args)) << f.protocol;
        EXPECT_TRUE(s.loggen);
        EXPECT_FALSE(s.fehlerVorab) << f.protocol;
        // A MIDI send has no network address, so the port name takes its place.
        if (s.weg == ScSendung::Weg::Midi) EXPECT_EQ(s.gegenstelle, "Licht → Pult");
        else EXPECT_EQ(s.gegenstelle, "Licht → 10.0.0.5:8000") << f.protocol;
    }
}

TEST(ScGo, WegeUndFehlerDerSendung) {
    ScTarget eos = ziel("eos");
    eos.useTcp = true;
    eos.eosList = S("3");
    ScSendung s = sendung(scGoPlan(lichtCue("5"), eos, scharf, de));
    EXPECT_EQ(s.weg, ScSendung::Weg::OscTcp);
    // The framing follows the protocol, not a setting of the target: Eos gets the length prefix
    // here, QLab gets SLIP below.
    EXPECT_EQ(s.rahmung, OscTcpRahmung::Laengenpraefix);
    EXPECT_EQ(s.gegenstelle, "Licht → 10.0.0.5:8000 (TCP)");
    EXPECT_EQ(s.osc.adresse, "/eos/cue/3/5/fire");

    ScTarget qlab = ziel("qlab", "10.0.0.9", 53000);
    qlab.useTcp = true;
    s = sendung(scGoPlan(lichtCue("5"), qlab, scharf, de));
    EXPECT_EQ(s.weg, ScSendung::Weg::OscTcp);
    EXPECT_EQ(s.rahmung, OscTcpRahmung::Slip);

    ScTarget ma3 = ziel("ma3");
    // Asking for TCP has no effect on a grandMA3 target: the plan stays on UDP, and the log text
    // carries no "(TCP)".
    ma3.useTcp = true;
    ma3.oscPrefix = S("gma3");
    ma3.maSeq = S("2");
    s = sendung(scGoPlan(lichtCue("5"), ma3, scharf, de));
    EXPECT_EQ(s.weg, ScSendung::Weg::OscUdp);
    EXPECT_EQ(s.gegenstelle, "Licht → 10.0.0.5:8000");
    EXPECT_EQ(s.argsText, "\"Goto Cue 5 Sequence 2\"");

    ScTarget msc = ziel("msc");
    msc.mscDevice = 127;
    msc.mscFormat = 1;
    s = sendung(scGoPlan(lichtCue("1"), msc, scharf, en));
    // Device 127 is the third byte, 7F, and format 1 the fifth. The command byte 01 means GO, and
    // the cue number follows as ASCII, with 31 for "1". F0 and F7 frame the message.
    EXPECT_EQ(hexText(s.midiBytes), "F0 7F 7F 02 01 01 31 F7");
    EXPECT_EQ(s.argsText, "Cue 1 · device 127");
    EXPECT_EQ(s.gegenstelle, "Licht → no device");

    // A cue number outside ASCII is a failed send, logged like one.
    s = sendung(scGoPlan(lichtCue("12ä"), msc, scharf, de));
    // The plan is still a send, with the error already attached, so it takes the same path to the
    // log as one that failed on the way. The text has to end with the offending number.
    ASSERT_TRUE(s.fehlerVorab);
    EXPECT_TRUE(s.fehlerVorab->endsWith("12ä"));

    // An invalid MIDI trigger is the caller's error, not a log line.
    const ScGoPlan p = scGoPlan(lichtCue("abc"), ziel("midi"), scharf, de);
    // A third outcome beside send and refusal; its text quotes the trigger that could not be read.
    ASSERT_TRUE(std::holds_alternative<ScUngueltig>(p));
    EXPECT_EQ(std::get<ScUngueltig>(p).text, "Ungültiger MIDI-Trigger: abc");
}

TEST(ScStopp, EosNurWaehrendEinerGemeldetenUeberblendung) {
    // Remembers which report the last stop went on. The same object must be passed to every call
    // of a sequence, or the second stop would be let through.
    ScStoppRegel regel;
    const qint64 jetzt = 100'000'000;
    // Times are in microseconds: the report is 3 s old and so within the 5 s for which a fade
    // counts as running. prozentWechsel identifies the report.
    EosFadeStand stand{.prozent = 40, .prozentSeitUs = jetzt - 3'000'000, .prozentWechsel = 7};
    const ScTarget eos = ziel("eos");

    ScStopPlan p = scStopPlanFuerCue(lichtCue(), eos, scharf, regel, stand, jetzt, de);
    ASSERT_TRUE(std::holds_alternative<ScSendung>(p));
    EXPECT_EQ(std::get<ScSendung>(p).osc.adresse, "/eos/key/stop");

    // The same report allows no second stop; a new percentage does.
    p = scStopPlanFuerCue(lichtCue(), eos, scharf, regel, stand, jetzt, de);
    ASSERT_TRUE(std::holds_alternative<ScVerweigert>(p));
    EXPECT_TRUE(std::get<ScVerweigert>(p).grund.startsWith("Kein Stopp: Seit dem letzten Stopp"));
    // Only the counter moves; percentage and time stay as they were. That alone makes it a new
    // report and permits another stop.
    stand.prozentWechsel = 8;
    EXPECT_TRUE(std::holds_alternative<ScSendung>(scStopPlanFuerCue(lichtCue(), eos, scharf, regel, stand, jetzt, de)));

    // 100 %, a report six seconds old, or no status at all: no fade.
    EXPECT_FALSE(eosUeberblendet(EosFadeStand{.prozent = 100, .prozentSeitUs = jetzt}, jetzt, std::nullopt));
    // Half way through a fade, but the console has been silent for longer than 5 s, so the value
    // no longer proves anything.
    EXPECT_FALSE(eosUeberblendet(EosFadeStand{.prozent = 50, .prozentSeitUs = jetzt - 6'000'000}, jetzt, std::nullopt));
    EXPECT_FALSE(eosUeberblendet(std::nullopt, jetzt, std::nullopt));
    // A percentage that comes without its time has no known age and does not count as a fade.
    EXPECT_FALSE(eosUeberblendet(EosFadeStand{.prozent = 50}, jetzt, std::nullopt));
}

// What the refusal of an Eos stop says follows what is known of the console: with no
// percentage reported (receiving off, nothing arrived) the fade is unknown, as it is
// when the last report is older than 5 s or is the one the last stop went on; only the
// console's 100 % says that none runs.
TEST(ScStopp, EosVerweigerungSagtWasBekanntIst) {
    const qint64 jetzt = 100'000'000;
    struct Fall {
        const char* was;
        std::optional<EosFadeStand> stand;
        const char* de;
        const char* en;
        bool schonGestoppt = false;  // a stop went on this very report a moment ago
    };
    // Two of these texts are only beginnings, which is why the loop compares with startsWith.
    const char* unbekanntDe = "Kein Stopp: Ob an der EOS eine Überblendung läuft, ist hier unbekannt";
    const char* unbekanntEn = "No stop: whether a fade is running on the EOS is unknown here";
    const char* keineDe = "Kein Stopp: An der EOS läuft keine Überblendung.";
    const char* keineEn = "No stop: no fade is running on the EOS.";
    // Age matters only below 100 %: a finished fade reported 60 s ago still yields "no fade is
    // running", while 40 % from 6 s ago yields "unknown".
    const Fall faelle[] = {
        {"kein Pult-Status", std::nullopt, unbekanntDe, unbekanntEn},
        {"Status ohne Prozent", EosFadeStand{.prozentWechsel = 3}, unbekanntDe, unbekanntEn},
        {"100 % gemeldet", EosFadeStand{.prozent = 100, .prozentSeitUs = jetzt - 1'000'000, .prozentWechsel = 4}, keineDe,
         keineEn},
        {"100 % gemeldet, lange her", EosFadeStand{.prozent = 100, .prozentSeitUs = jetzt - 60'000'000, .prozentWechsel = 4},
         keineDe, keineEn},
        {"Meldung 6 s alt", EosFadeStand{.prozent = 40, .prozentSeitUs = jetzt - 6'000'000, .prozentWechsel = 5},
         "Kein Stopp: Die letzte Meldung der EOS zu einer Überblendung ist älter als 5 s; ob dort noch eine läuft, ist hier "
         "unbekannt.",
         "No stop: the EOS's last fade report is more than 5 s old, so whether a fade is still running there is unknown "
         "here."},
        {"dieselbe Meldung wie beim letzten Stopp",
         EosFadeStand{.prozent = 40, .prozentSeitUs = jetzt - 1'000'000, .prozentWechsel = 6},
         "Kein Stopp: Seit dem letzten Stopp hat die EOS keinen neuen Stand der Überblendung gemeldet; ob dort noch eine "
         "läuft, ist hier unbekannt.",
         "No stop: the EOS has reported no new fade progress since the last stop, so whether a fade is still running "
         "there is unknown here.",
         true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // The first pair spells out its type because the bare braces of the second give nothing to
        // deduce it from. The pointer to the common base lets both languages share one loop.
        for (const auto& [sprache, text] : {std::pair<const AppLocalizations*, const char*>{&de, f.de}, {&en, f.en}}) {
            // A fresh rule for each language. If it were shared, the stop sent for the German text
            // would already have used up the report, and the preparing stop for the English one
            // would be refused.
            ScStoppRegel regel;
            if (f.schonGestoppt)
                ASSERT_TRUE(std::holds_alternative<ScSendung>(
                    scStopPlanFuerCue(lichtCue(), ziel("eos"), scharf, regel, f.stand, jetzt, *sprache)));
            // Same report, same time: in the last row only the rule's memory of the stop just sent
            // can cause this refusal.
            const ScStopPlan p = scStopPlanFuerCue(lichtCue(), ziel("eos"), scharf, regel, f.stand, jetzt, *sprache);
            ASSERT_TRUE(std::holds_alternative<ScVerweigert>(p));
            const QString grund = std::get<ScVerweigert>(p).grund;
            EXPECT_TRUE(grund.startsWith(QString::fromUtf8(text))) << grund.toStdString();
        }
    }
}

TEST(ScStopp, ProProtokoll) {
    ScStoppRegel regel;
    // There is no cue and no console status here, so the outcome depends on the protocol and the
    // target's own settings.
    const auto stopp = [&](ScTarget z) { return scStopPlanFuerZiel(S("audio"), z, regel, std::nullopt, 0, en); };

    ScStopPlan p = stopp(ziel("ma3"));
    ASSERT_TRUE(std::holds_alternative<ScVerweigert>(p));
    EXPECT_EQ(std::get<ScVerweigert>(p).grund, "No stop: the grandMA does not report whether a fade is running.");
    // With no cue to name, the refusal shows the department and the address of its target.
    EXPECT_EQ(std::get<ScVerweigert>(p).gegenstelle, "Audio → 10.0.0.5:8000");

    ScTarget qlab = ziel("qlab");
    qlab.useTcp = true;
    p = stopp(qlab);
    ASSERT_TRUE(std::holds_alternative<ScSendung>(p));
    EXPECT_EQ(std::get<ScSendung>(p).osc.adresse, "/stop");
    EXPECT_EQ(std::get<ScSendung>(p).weg, ScSendung::Weg::OscTcp);
    EXPECT_EQ(std::get<ScSendung>(p).gegenstelle, "Audio → 10.0.0.5:8000 (TCP)");

    ScTarget msc = ziel("msc");
    // Format 127 appears as 7F in the fifth byte. The command byte is 02 for STOP, where a GO has
    // 01, and no cue number follows; the device byte stays at its default 00.
    msc.mscFormat = 127;
    p = stopp(msc);
    EXPECT_EQ(hexText(std::get<ScSendung>(p).midiBytes), "F0 7F 00 02 7F 02 F7");
    EXPECT_EQ(std::get<ScSendung>(p).adresse, "MSC STOP");
    p = stopp(ziel("midi"));
    // A control change on the first channel: controller 7B is 123, All Notes Off, with value 0.
    EXPECT_EQ(hexText(std::get<ScSendung>(p).midiBytes), "B0 7B 00");

    // These protocols have no stop to send. The result is the empty alternative, which unlike a
    // refusal carries no reason.
    for (const char* ohne : {"yamaha", "watchout", "pjlink", "x32", "digico"})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(stopp(ziel(ohne)))) << ohne;

    ScTarget aus = ziel("qlab");
    // A switched-off target yields the empty alternative too, although the same QLab target gives
    // a send when it is on.
    aus.enabled = false;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(stopp(aus)));

    // The stop of a cue asks the master switch (not console arming); the emergency stop asks neither.
    const ScSchalter hauptAus{.scEnabled = false, .scLive = true};
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        scStopPlanFuerCue(lichtCue(), ziel("qlab"), hauptAus, regel, std::nullopt, 0, de)));
    const ScSchalter nichtScharf{.scEnabled = true, .scLive = false};
    EXPECT_TRUE(std::holds_alternative<ScSendung>(
        scStopPlanFuerCue(lichtCue(), ziel("qlab"), nichtScharf, regel, std::nullopt, 0, de)));
}

TEST(ScTest, TestnachrichtProProtokoll) {
    struct Fall {
        const char* protocol;
        const char* adresse;
        // In this table the OSC tests are marked for the log and the device and MIDI tests are
        // not.
        bool loggen;
    };
    const std::vector<Fall> faelle = {
        {"qlab", "/workspace/cueLists", true}, {"eos", "/eos/ping", true}, {"ableton", "/live/test", true},
        {"x32", "/info", true},                {"digico", "/ping", true},  {"resolume", "/kulisso/ping", true},
        {"yamaha", "RCP", false},              {"watchout", "Watchout", false}, {"pjlink", "PJLink", false},
        {"msc", "MSC GO", false},              {"midi", "MIDI", false},
    };
    for (const Fall& f : faelle) {
        ScTarget z = ziel(f.protocol);
        z.enabled = false;  // the test goes out whatever the switch says
        const ScSendung s = scTestSendung(S("licht"), z, de);
        EXPECT_EQ(s.loggen, f.loggen) << f.protocol;
        // An OSC message has its real address in s.osc; for the other ways only the label in
        // s.adresse can be checked.
        if (s.weg == ScSendung::Weg::OscUdp) {
            EXPECT_EQ(s.osc.adresse, S(f.adresse));
            EXPECT_EQ(s.argsText, "Test");
        } else {
            EXPECT_EQ(s.adresse, S(f.adresse)) << f.protocol;
        }
    }
    // The test must not change anything on the device: it asks for the power state with "?", where
    // the trigger AUS sends "0". The Yamaha and Watchout commands below likewise only query.
    EXPECT_EQ(scTestSendung(S("licht"), ziel("pjlink"), de).befehl, "%1POWR ?");
    EXPECT_EQ(scTestSendung(S("licht"), ziel("yamaha"), de).befehl, "devinfo productname");
    EXPECT_EQ(scTestSendung(S("licht"), ziel("watchout"), de).befehl, "ping");
    // A note-on for the first channel: note 3C is 60, velocity 64 is 100.
    EXPECT_EQ(hexText(scTestSendung(S("licht"), ziel("midi"), de).midiBytes), "90 3C 64");
    ScTarget eos = ziel("eos");
    eos.useTcp = true;
    EXPECT_EQ(scTestSendung(S("licht"), eos, de).gegenstelle, "Licht → 10.0.0.5:8000 (TCP)");
}

// ---- Console status rules ----------------------------------------------------------


TEST(KonsolenStatus, AdressVorschlagTabelle) {
    // The addresses of this computer. The function receives them as an argument, so the table does
    // not depend on the machine that runs the test.
    const QSet<QString> eigene{S("192.168.1.5"), S("fe80::1")};
    const struct {
        const char* gemeldet;
        const char* host;
        std::optional<QString> vorschlag;
    } faelle[] = {
        {"192.168.1.20", "127.0.0.1", S("192.168.1.20")},  // Eos elsewhere, target here
        {"::ffff:192.168.1.20", "127.0.0.1", S("192.168.1.20")},
        {"192.168.1.20", "192.168.1.20", std::nullopt},
        {" 192.168.1.20 ", "192.168.1.20", std::nullopt},
        {"192.168.1.20", "pult.local", std::nullopt},      // a name cannot be compared
        {"127.0.0.1", "192.168.1.30", S("127.0.0.1")},      // Eos here, target elsewhere
        {"192.168.1.5", "192.168.1.30", S("127.0.0.1")},
        {"192.168.1.5", "localhost", std::nullopt},         // both this computer
        {"::1", "127.0.0.1", std::nullopt},
        {"", "127.0.0.1", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(adressVorschlag(S(f.gemeldet), eigene, S(f.host)), f.vorschlag) << f.gemeldet << " " << f.host;
}

TEST(KonsolenStatus, ProzentMaTextUndAbsender) {
    // The percentage has to stand at the end, apart from trailing spaces, so "50% Tanz" gives
    // nothing. At most three digits before the sign are read, which turns "1000%" into 000 and
    // thus 0.
    const std::pair<const char*, std::optional<int>> prozente[] = {
        {"1/2 Tanz 50%", 50}, {"100 %", 100}, {"x 7%  ", 7}, {"1000%", 0}, {"50% Tanz", std::nullopt}, {"", std::nullopt}};
    for (const auto& [t, p] : prozente) EXPECT_EQ(eosProzent(S(t)), p) << t;
    EXPECT_EQ(eosProzent(S("1000%")), 0);  // the last three digits
    // In these cases the text is kept from its first digit on, so "Seq 1 Cue 3" becomes "1 Cue 3".
    // Without a digit, as in "Go", it stays whole.
    const std::pair<const char*, const char*> ma[] = {
        {"Cue 2.5 Finale", "2.5 Finale"}, {"2,5 Finale", "2,5 Finale"}, {"Go", "Go"}, {"Seq 1 Cue 3", "1 Cue 3"}};
    for (const auto& [t, r] : ma) EXPECT_EQ(maCueText(S(t)), S(r)) << t;
    EXPECT_EQ(scAbsenderHost(S("192.168.1.20:6004")), S("192.168.1.20"));
    // Without a host before the colon nothing is cut off, so the result is never an empty name
    // here.
    EXPECT_EQ(scAbsenderHost(S(":6004")), S(":6004"));
    EXPECT_EQ(scAbsenderHost(S("pult")), S("pult"));
    // Only these consoles are expected to report a status; the second list holds protocols for
    // which none is awaited.
    for (const char* p : {"eos", "ma3", "ma2", "qlab", "ableton"}) EXPECT_TRUE(scMeldetStatus(S(p)));
    for (const char* p : {"osc", "x32", "msc", "midi", "pjlink"}) EXPECT_FALSE(scMeldetStatus(S(p)));
}
