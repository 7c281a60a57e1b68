// Show control on the application state: GO and stop routed through the state's
// target map and switches to real loopback receivers, the log the state keeps, the
// settings in the box, the connection test and the show clock.
#include "providers/hilfen.h"
#include "hilfen.h"
#include "providers/app_state.h"
#include "utils/absturz/crash_log.h"
#include "models/iso_zeit.h"
#include "gemeinsam/warten.h"

#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {


// A UDP receiver on loopback that decodes what arrives.
struct OscEmpfaenger {
    QUdpSocket sock;
    QList<OscNachricht> nachrichten;
    OscEmpfaenger() {
        // Port 0 lets the system pick a free port, so three receivers can run side by side in one
        // test. ziel() reads the chosen port back through localPort().
        sock.bind(QHostAddress::LocalHost, 0);
        // The lambda keeps a pointer to this receiver. sock is also the context object, so the
        // connection ends together with the socket.
        QObject::connect(&sock, &QUdpSocket::readyRead, [this] {
            // Several datagrams can be waiting behind one readyRead, and the signal does not come
            // again for those left unread. The loop therefore empties the socket each time.
            while (sock.hasPendingDatagrams()) {
                // The buffer gets exactly the size of the next datagram, because readDatagram
                // throws away whatever does not fit. It is filled at once, so zeroing it first
                // would be wasted work.
                QByteArray d(int(sock.pendingDatagramSize()), Qt::Uninitialized);
                sock.readDatagram(d.data(), d.size());
                // What parseOsc does not accept is dropped without a trace, so the message counts
                // in the tests mean decoded OSC messages, not datagrams.
                if (auto n = parseOsc(d)) nachrichten << *n;
            }
        });
    }
    ScTarget ziel(const char* protocol, bool an = true) const {
        ScTarget z;
        z.enabled = an;
        z.protocol = S(protocol);
        z.port = sock.localPort();
        return z;
    }
    QStringList adressen() const {
        QStringList r;
        for (const OscNachricht& n : nachrichten) r << n.adresse;
        return r;
    }
};


// A state that was never started: settings in memory, German texts.
struct ScState {
    AppState s;
    OscEmpfaenger licht, audio, video;
    ScState() {
        // The tests compare refusal texts word for word, so the language must be fixed.
        s.appLocale = S("de");
        // Both switches start on, so a test turns off just the one it wants to examine.
        s.scEnabled = true;
        s.scLive = true;
        // The keys are the departments that cues name. The protocol of each target decides which
        // OSC address its receiver gets to see.
        s.scTargets.insert(S("licht"), licht.ziel("eos"));
        s.scTargets.insert(S("audio"), audio.ziel("qlab"));
        s.scTargets.insert(S("video"), video.ziel("resolume"));
    }
    // Fires and waits for the result.
    SendeErgebnis go(const Cue& c) {
        // The value is what fireCueExternal hands to its callback. std::nullopt means there is no
        // text to report, which is also the case for a refused GO; whether something was sent
        // shows in the log and at the receivers.
        Ergebnis e;
        s.fireCueExternal(c, e.fangen());
        EXPECT_TRUE(e.abwarten());
        EXPECT_EQ(e.aufrufe, 1);
        return e.wert;
    }
    SendeErgebnis stopp(const Cue& c) {
        Ergebnis e;
        s.stopCueExternal(c, e.fangen());
        EXPECT_TRUE(e.abwarten());
        return e.wert;
    }
    QList<ScStoppAusgang> allesStoppen() {
        bool fertig = false;
        QList<ScStoppAusgang> ausgaenge;
        // fertig is needed beside the list, since an empty list would look the same as an answer
        // that has not come yet.
        s.stopAllExternal([&](const QList<ScStoppAusgang>& a) {
            ausgaenge = a;
            fertig = true;
        });
        EXPECT_TRUE(warteBis([&] { return fertig; }));
        return ausgaenge;
    }
    int empfangen() const {
        return int(licht.nachrichten.size() + audio.nachrichten.size() + video.nachrichten.size());
    }
};

}  // namespace

TEST(AppStateGo, VerweigerungenWerdenProtokolliertUndMeldenNichts) {
    struct Fall {
        const char* name;
        // Left empty where a fresh state with this cue is refused anyway. The loop tests it before
        // the call, as calling an empty std::function throws.
        std::function<void(AppState&)> vorher;
        Cue cue;
        const char* grund;
        // The name in the log line comes from the cue, not from a target: department and number,
        // as in "Licht · Cue Q5" for light cue 5 and "Audio · Cue A3" for audio cue 3.
        const char* gegenstelle;
    };
    // The first case turns off both switches and expects the settings text, which fixes the order:
    // the main switch is checked before the live switch. The dash case has spaces around it, so
    // the trigger has to be trimmed before it is compared.
    const Fall faelle[] = {
        {"Hauptschalter vor Pult aus", [](AppState& s) { s.scEnabled = false, s.scLive = false; }, cue("licht", "5"),
         "Showcontrol ist in den Einstellungen aus.", "Licht · Cue Q5"},
        {"Pult nicht scharf", [](AppState& s) { s.scLive = false; }, cue("audio", "3"),
         "„PULT AUS“ in der Vorstellung: zum Scharfschalten antippen.", "Audio · Cue A3"},
        {"Strich mit Leerzeichen", {}, cue("licht", "5", "  -  "), "Cue hat keinen Showcontrol-Trigger.",
         "Licht · Cue Q5"},
        {"OFF", {}, cue("licht", "5", "OFF"), "Cue hat keinen Showcontrol-Trigger.", "Licht · Cue Q5"},
        {"leer ohne Nummer als Vorgabe", [](AppState& s) { s.scDefaultTriggerToCue = false; }, cue("licht", "5"),
         "Cue hat keinen Showcontrol-Trigger.", "Licht · Cue Q5"},
        // The refusal names the target that is off, the line still the cue's department.
        {"umgeleitet auf ein Ziel, das aus ist",
         [](AppState& s) { s.scTargets.find(S("video"))->enabled = false; }, cue("licht", "5", "", "video"),
         "Ziel „Video“ ist ausgeschaltet.", "Licht · Cue Q5"},
        {"Schlüssel ohne Ziel bekommt das ausgeschaltete Vorgabeziel", {}, cue("licht", "5", "", "buehne2"),
         "Ziel „buehne2“ ist ausgeschaltet.", "Licht · Cue Q5"},
    };
    for (const Fall& f : faelle) {
        // Names the case in failures raised inside go() as well, where f is not known.
        SCOPED_TRACE(f.name);
        // A new state for each case keeps the log at exactly one line and stops a default target
        // made by one case from reaching the next.
        ScState st;
        if (f.vorher) f.vorher(st.s);
        EXPECT_EQ(st.go(f.cue), std::nullopt);
        ASSERT_EQ(st.s.scLogZeilen().size(), 1);
        const ScLogEintrag& z = st.s.scLogZeilen()[0];
        EXPECT_EQ(z.adresse, u"nicht gesendet");
        EXPECT_EQ(z.gegenstelle, S(f.gegenstelle));
        EXPECT_EQ(z.fehler, S(f.grund));
        // A datagram sent by mistake would be noticed only once the event loop runs. Waiting for a
        // condition does not work here, because a count of zero is already true at the start.
        QTest::qWait(50);
        EXPECT_EQ(st.empfangen(), 0);
    }

    // The default target made for the new key stays in the map, switched off.
    ScState st;
    st.go(cue("licht", "5", "", "buehne2"));
    ASSERT_TRUE(st.s.scTargets.contains(S("buehne2")));
    // 53000 is the port that defaultPortFor gives for qlab, see ProtokolleUndVorgabePorts.
    EXPECT_EQ(st.s.scTargets.find(S("buehne2"))->port, 53000);
    EXPECT_FALSE(st.s.scTargets.find(S("buehne2"))->enabled);
}

TEST(AppStateGo, GeschicktNachRoutingUndSprache) {
    ScState st;
    // The spaces must not reach the address: light cue 17 without a trigger of its own becomes
    // /eos/cue/2/17/fire, with the list first and the cue number standing in for the trigger.
    st.s.scTargets.find(S("licht"))->eosList = S(" 2 ");
    EXPECT_EQ(st.go(cue("licht", "17")), std::nullopt);
    EXPECT_EQ(st.go(cue("audio", "12")), std::nullopt);
    // A light cue routed to video goes to the video target, named by its department.
    EXPECT_EQ(st.go(cue("licht", "9", "clip 2 3", "video")), std::nullopt);
    // Each message goes to a different socket, and nothing orders arrivals between sockets. So the
    // test waits for the total and then looks at each receiver by itself.
    ASSERT_TRUE(warteBis([&] { return st.empfangen() == 3; }));
    EXPECT_EQ(st.licht.adressen(), QStringList{S("/eos/cue/2/17/fire")});
    EXPECT_EQ(st.audio.adressen(), QStringList{S("/cue/12/start")});
    // "clip 2 3" turns into layer 2 and clip 3. value(0) gives an empty message instead of an
    // assertion if nothing arrived.
    EXPECT_EQ(st.video.nachrichten.value(0), (OscNachricht{S("/composition/layers/2/clips/3/connect"), {qint64(1)}}));
    ASSERT_EQ(st.s.scLogZeilen().size(), 3);
    // The log has its newest line first, so index 0 is the third GO, the light cue routed to
    // video.
    EXPECT_EQ(st.s.scLogZeilen()[0].gegenstelle,
              S("Licht → 127.0.0.1:") + QString::number(st.video.sock.localPort()));
    EXPECT_EQ(st.s.scLogZeilen()[0].args, u"1");

    // An invalid MIDI trigger reports its text and leaves no line.
    ScTarget midi;
    // Switched on, so that the trigger is what stops the cue and not a target that is off.
    midi.enabled = true;
    midi.protocol = S("midi");
    midi.midiPort = S("Irgendwo");
    st.s.scTargets.insert(S("technik"), midi);
    // Unlike the refusals above, this error is returned to the caller. The text names the trigger
    // and not the port.
    EXPECT_EQ(st.go(cue("technik", "1", "abc")), S("Ungültiger MIDI-Trigger: abc"));
    EXPECT_EQ(st.s.scLogZeilen().size(), 3);

    // Texts follow the state's language at the moment of the attempt.
    st.s.appLocale = S("en");
    st.s.scEnabled = false;
    st.go(cue("licht", "1"));
    EXPECT_EQ(st.s.scLogZeilen()[0].adresse, u"not sent");
    EXPECT_EQ(st.s.scLogZeilen()[0].fehler, S("Show control is off in the settings."));
}

TEST(AppStateGo, SchlaegtFehlMitTextOhneZuBlockieren) {
    ScState st;
    VollerHoerer voll;
    ASSERT_NE(voll.port, 0);
    ScTarget eos = st.licht.ziel("eos");
    eos.useTcp = true;
    eos.port = voll.port;
    // Replaces the UDP target that the ScState constructor stored under the same key.
    st.s.scTargets.insert(S("licht"), eos);

    // The loop keeps running while the connection waits; the GO ends with its text
    // after 2 s and is logged with " (TCP)".
    Ergebnis e;
    // Called directly instead of through go(), because the timer has to start between firing and
    // waiting.
    st.s.fireCueExternal(cue("licht", "1"), e.fangen());
    int runden = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] { ++runden; });
    takt.start(50);
    ASSERT_TRUE(e.abwarten());
    EXPECT_TRUE(e.wert.has_value());
    // A tick every 50 ms over about 2 s makes some 40 rounds. Half of that is enough to pass on a
    // slow machine, while a send that blocked the loop would leave hardly any.
    EXPECT_GE(runden, 20);
    // By the program's own bound, not the system's connect timeout of minutes (room for
    // a busy machine).
    EXPECT_LT(e.nachMs, 8000);
    ASSERT_EQ(st.s.scLogZeilen().size(), 1);
    EXPECT_TRUE(st.s.scLogZeilen()[0].gegenstelle.endsWith(u" (TCP)"));
    // The caller and the log must get the same text.
    EXPECT_EQ(st.s.scLogZeilen()[0].fehler, e.wert);
}

TEST(AppStateStopp, EosNurWaehrendEinerUeberblendungUndGrandMaNie) {
    ScState st;
    // Taken once, in microseconds, so the ages below are fixed offsets: 3'000'000 is 3 s and
    // 6'000'000 is 6 s, on either side of the 5 s limit.
    const qint64 jetzt = AppState::_scJetztUs();
    const QString eosText =
        S("Kein Stopp: An der EOS läuft keine Überblendung. Ihre Taste Stop/Back würde sonst einen Cue zurückfahren.");

    // No status (receiving is off): refused as unknown, and logged.
    EXPECT_EQ(st.stopp(cue("licht", "1")), std::nullopt);
    EXPECT_TRUE(st.s.scLogZeilen()[0].fehler.value_or(QString()).startsWith(
        S("Kein Stopp: Ob an der EOS eine Überblendung läuft, ist hier unbekannt")))
        << st.s.scLogZeilen()[0].fehler.value_or(QString()).toStdString();

    // Percentage, time of the report and a change counter. At 40 percent and 3 s old, the report
    // shows a fade still running and is recent enough for a stop.
    st.s.scEosStatus = EosFadeStand{40.0, jetzt - 3'000'000, 1};
    st.stopp(cue("licht", "1"));
    st.stopp(cue("licht", "1"));  // the same report allows one stop only, and says nothing of now
    // A changed counter stands for a new report and allows the next stop, even though the time
    // stays the same. Of the three attempts the first and third are sent, hence two messages.
    st.s.scEosStatus->prozentWechsel = 2;
    st.stopp(cue("licht", "1"));
    ASSERT_TRUE(warteBis([&] { return st.licht.nachrichten.size() == 2; }));
    EXPECT_EQ(st.licht.adressen(), (QStringList{S("/eos/key/stop"), S("/eos/key/stop")}));
    // Newest first: index 0 is the third attempt, which was sent, and index 1 the refused second
    // one.
    EXPECT_TRUE(st.s.scLogZeilen()[1].fehler.value_or(QString()).startsWith(S("Kein Stopp: Seit dem letzten Stopp")));

    // The report is fresh and its counter is new, so the finished fade at 100 percent is the one
    // reason left to refuse.
    st.s.scEosStatus = EosFadeStand{100.0, jetzt, 3};
    st.stopp(cue("licht", "1"));
    EXPECT_EQ(st.s.scLogZeilen()[0].fehler, eosText);
    // Again a new counter and a fade at 40 percent; here it is the age of 6 s that refuses.
    st.s.scEosStatus = EosFadeStand{40.0, jetzt - 6'000'000, 4};
    st.stopp(cue("licht", "1"));
    EXPECT_TRUE(st.s.scLogZeilen()[0].fehler.value_or(QString()).startsWith(
        S("Kein Stopp: Die letzte Meldung der EOS zu einer Überblendung ist älter als 5 s")));

    ScTarget ma = st.licht.ziel("ma3");
    // The grandMA target uses the same receiver as the Eos before it, so the unchanged count of 2
    // at the end covers all refusals since the second stop.
    st.s.scTargets.insert(S("licht"), ma);
    st.stopp(cue("licht", "1"));
    EXPECT_EQ(st.s.scLogZeilen()[0].fehler, S("Kein Stopp: Die grandMA meldet nicht, ob eine Überblendung läuft."));
    QTest::qWait(50);
    EXPECT_EQ(st.licht.nachrichten.size(), 2);
}

TEST(AppStateStopp, HauptschalterAusStopptKeinenCueAberDenNotStopp) {
    ScState st;
    st.s.scEnabled = false;
    st.s.scLive = false;
    EXPECT_EQ(st.stopp(cue("audio", "1")), std::nullopt);
    // A single stop with the main switch off leaves no line, whereas a GO in the same situation is
    // logged.
    EXPECT_TRUE(st.s.scLogZeilen().isEmpty());

    // Emergency stop: every switched-on target in map order, named by its key; two
    // Eos consoles share the one status, so the second is refused.
    st.s.scTargets.insert(S("technik"), st.licht.ziel("eos"));
    st.s.scTargets.insert(S("sonstige"), st.audio.ziel("qlab", false));
    // One running fade with one counter value: the stop for licht uses it up, and technik comes
    // later in the map and finds nothing new.
    st.s.scEosStatus = EosFadeStand{50.0, AppState::_scJetztUs(), 7};
    // Each switched-on target with what became of its stop; the refused second Eos with
    // its reason, the switched-off target not at all.
    QStringList ausgaenge;
    // Each entry reads as key, kind and reason. Kind 0 goes with a stop that was sent and has no
    // reason, which leaves the trailing space in "licht 0 "; kind 1 is the refusal.
    for (const ScStoppAusgang& a : st.allesStoppen())
        ausgaenge << a.key + u' ' + QString::number(int(a.art)) + u' ' + a.grund;
    EXPECT_EQ(ausgaenge, (QStringList{S("licht 0 "), S("audio 0 "), S("video 0 "),
                                      S("technik 1 Kein Stopp: Seit dem letzten Stopp hat die EOS keinen neuen Stand der "
                                        "Überblendung gemeldet; ob dort noch eine läuft, ist hier unbekannt. Ihre Taste "
                                        "Stop/Back würde ohne Überblendung einen Cue zurückfahren.")}));
    ASSERT_TRUE(warteBis([&] { return st.empfangen() == 3; }));
    EXPECT_EQ(st.licht.adressen(), QStringList{S("/eos/key/stop")});
    EXPECT_EQ(st.audio.adressen(), QStringList{S("/stop")});
    EXPECT_EQ(st.video.adressen(), QStringList{S("/composition/disconnectall")});
    QStringList zeilen;
    // Walking the newest-first log backwards gives the order of sending. The first word is enough,
    // as the rest of the name holds a port that differs from run to run.
    for (auto it = st.s.scLogZeilen().crbegin(); it != st.s.scLogZeilen().crend(); ++it)
        zeilen << it->gegenstelle.section(u' ', 0, 0) + u' ' + it->adresse;
    EXPECT_EQ(zeilen, (QStringList{S("Licht /eos/key/stop"), S("Audio /stop"), S("Video /composition/disconnectall"),
                                   S("Technik nicht gesendet")}));
}

// ---- Settings, with a box ----------------------------------------------------------------

using AppStateScEinstellungen = StateTest;

TEST_F(AppStateScEinstellungen, SetzerSpeichernUndUeberlebenDenNeustart) {
    {
        auto s = starte();
        s->setScMaster(true);
        s->setScLive(false);
        s->setScDefaultTriggerToCue(false);
        s->setScReceive(true, 9001);
        // Just three fields are set. The others must leave the default target as it is, so the
        // port stays 53000 although defaultPortFor gives 8000 for ma3.
        ScTargetWerte w;
        w.protocol = S("ma3");
        w.oscPrefix = S("gma3");
        w.host = S("10.0.0.7");
        s->setScTarget(S("buehne2"), w);
        s->dispose();
    }
    auto s = starte();
    EXPECT_TRUE(s->scEnabled);
    EXPECT_FALSE(s->scLive);
    EXPECT_FALSE(s->scDefaultTriggerToCue);
    EXPECT_TRUE(s->scReceive);
    EXPECT_EQ(s->scReceivePort, 9001);
    // The new key got its default target first, then the values given; stored with
    // every other target.
    ASSERT_TRUE(s->scTargets.contains(S("buehne2")));
    const ScTarget b = *s->scTargets.find(S("buehne2"));
    EXPECT_EQ(b.protocol, u"ma3");
    EXPECT_EQ(b.host, u"10.0.0.7");
    EXPECT_EQ(b.oscPrefix, u"gma3");
    EXPECT_EQ(b.port, 53000);
    EXPECT_FALSE(b.enabled);
    // Reads the stored text itself, so the check does not depend on how the state loads it.
    const Json gespeichert = Json::parse(s->box()->get(S("scTargets")).getIf<QuelmText>()->utf8().toStdString());
    EXPECT_EQ(gespeichert.size(), 7u);
    EXPECT_EQ(gespeichert["licht"]["protocol"], "eos");
}

TEST_F(AppStateScEinstellungen, HauptschalterHinterlaesstSeineSpur) {
    auto s = starte();
    QSignalSpy spy(s.get(), &AppState::changed);
    s->setScMaster(true);
    s->setScMaster(false);
    EXPECT_EQ(spy.count(), 2);
    const QString spur = CrashLog::spurText();
    const qsizetype ein = spur.indexOf(u"Showcontrol eingeschaltet");
    // Must end the test on failure: -1 as a start position would make the next search begin at the
    // last character.
    ASSERT_GE(ein, 0);
    EXPECT_GT(spur.indexOf(u"Showcontrol ausgeschaltet", ein), ein);
    // Switching show control on must not start receiving along with it.
    EXPECT_FALSE(s->scReceive);
}

TEST_F(AppStateScEinstellungen, SicherheitshinweisNurMitOffenerBox) {
    {
        AppState ohneBox;
        // With no box there is nowhere to store the confirmation, so the notice must still count
        // as unconfirmed.
        ohneBox.bestaetigeScHinweis(S("1.0"));
        EXPECT_FALSE(ohneBox.scHinweisBestaetigt());
    }
    auto s = starte();
    EXPECT_FALSE(s->scHinweisBestaetigt());
    QSignalSpy spy(s.get(), &AppState::changed);
    s->bestaetigeScHinweis(S("2.3.1"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(s->scHinweisBestaetigt());
    EXPECT_EQ(s->box()->get(S("scHinweisVersion")).getIf<QuelmText>()->toQString(), u"2.3.1");
    EXPECT_TRUE(isoZeitLesen(s->box()->get(S("scHinweisAm")).getIf<QuelmText>()->toQString()).has_value());
    const QString log = protokoll();
    EXPECT_TRUE(log.contains(u"Showcontrol-Sicherheitshinweis bestätigt (Fassung 2.3.1). Kulisso ist ein"));
    EXPECT_TRUE(log.contains(u"showcontrol-hinweis"));
}

TEST(AppStateScTest, AusgeschaltetesEosWirdGetestetUndProtokolliert) {
    ScState st;
    st.s.scEnabled = false;
    // Main switch and target are both off, yet the ping must arrive: the connection test does not
    // ask for either.
    st.s.scTargets.find(S("licht"))->enabled = false;
    Ergebnis e;
    st.s.testScTarget(S("licht"), e.fangen());
    ASSERT_TRUE(e.abwarten());
    EXPECT_EQ(e.wert, std::nullopt);
    ASSERT_TRUE(warteBis([&] { return st.licht.nachrichten.size() == 1; }));
    EXPECT_EQ(st.licht.adressen(), QStringList{S("/eos/ping")});
    ASSERT_EQ(st.s.scLogZeilen().size(), 1);
    EXPECT_EQ(st.s.scLogZeilen()[0].args, u"Test");

    // A text protocol's test reports its error and leaves no line.
    ScTarget yamaha;
    yamaha.protocol = S("yamaha");
    // The expected error depends on nothing answering at this port.
    yamaha.port = freierPort();
    st.s.scTargets.insert(S("audio"), yamaha);
    Ergebnis f;
    st.s.testScTarget(S("audio"), f.fangen());
    ASSERT_TRUE(f.abwarten());
    EXPECT_TRUE(f.wert.has_value());
    EXPECT_EQ(st.s.scLogZeilen().size(), 1);
}

TEST(AppStateScAuswahl, ProtokolleUndVorgabePorts) {
    EXPECT_EQ(scProtocolsForGewerk(u"licht"), (QStringList{"eos", "ma3", "ma2", "osc", "msc", "midi"}));
    EXPECT_EQ(scProtocolsForGewerk(u"technik"), (QStringList{"osc", "msc", "midi"}));
    EXPECT_EQ(scProtocolsForGewerk(u"video").size(), 8);
    EXPECT_EQ(scProtocolsForGewerk(u"requisiten").size(), 15);
    EXPECT_EQ(scProtocolsForGewerk(u"requisiten").first(), u"qlab");
    const std::pair<const char*, int64_t> ports[] = {{"qlab", 53000},  {"eos", 8000},     {"yamaha", 49280},
                                                     {"ableton", 11000}, {"resolume", 7000}, {"x32", 10023},
                                                     {"watchout", 3040}, {"pjlink", 4352},   {"ma3", 8000},
                                                     {"msc", 8000}};
    for (const auto& [p, port] : ports) EXPECT_EQ(defaultPortFor(S(p)), port) << p;
}

TEST(AppStateScUhr, LaufendeUndStehendeUhr) {
    AppState s;
    QSignalSpy spy(&s, &AppState::changed);
    s.setVorstellungUhr(10'000, true);
    EXPECT_EQ(spy.count(), 1);
    // Moving the start time back replaces a real wait: 10'000 plus 2'500 gives 12'500 ms. The
    // tolerance of 50 ms covers the time the test itself takes.
    s.vorstellungUhr.gesetztAmMs -= 2'500;  // as if set 2.5 s ago
    EXPECT_NEAR(double(s.vorstellungUhrMs()), 12'500.0, 50.0);
    s.setVorstellungUhr(10'000, true);  // same position, still running: nothing
    EXPECT_EQ(spy.count(), 1);
    // Had the repeated call set a new start time, the clock would have fallen back to 10'000.
    EXPECT_NEAR(double(s.vorstellungUhrMs()), 12'500.0, 50.0);
    s.setVorstellungUhr(10'000, false);
    EXPECT_EQ(spy.count(), 2);
    s.vorstellungUhr.gesetztAmMs -= 60'000;
    // A standing clock ignores elapsed time, so the minute moved above must not count and the
    // comparison can be exact.
    EXPECT_EQ(s.vorstellungUhrMs(), 10'000);
    s.setVorstellungUhr(11'000, false);  // moved, not started: stored, no notice
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(s.vorstellungUhrMs(), 11'000);
}

TEST(AppStateScAuswahl, NurWerteDesEmpfangsStartenIhnNeu) {
    // Each entry sets a single field, so every field is judged alone, and the last sets none.
    // abfragen = false still counts as a change: what matters is that a value was given, not which
    // one.
    const std::pair<ScTargetWerte, bool> faelle[] = {
        {{.host = S("10.0.0.9")}, true},   {{.enabled = true}, true},       {{.abfragen = false}, true},
        {{.protocol = S("ma2")}, true},    {{.port = 8001}, true},          {{.eosList = S("3")}, false},
        {{.useTcp = true}, false},         {{.midiPort = S("x")}, false},   {{}, false},
    };
    for (const auto& [w, neu] : faelle) EXPECT_EQ(w.betrifftEmpfang(), neu);
}
