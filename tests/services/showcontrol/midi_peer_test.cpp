// MIDI out to a real receiver: a RtMidi input on a JACK server must receive exactly
// the bytes GO and stop send, the first message to a new device included. Each test
// process runs a dummy JACK server of its own, so that tests running side by side
// never share (and never overload) one server.
#include "hilfen.h"
#include "jack_quelle.h"
#include "services/showcontrol/jack_wache.h"
#include "services/showcontrol/midi_in.h"
#include "services/showcontrol/midi_out.h"
#include "utils/showcontrol/midi.h"

#include "services/showcontrol/midi_faden.h"
#include "gemeinsam/warten.h"

#include <RtMidi.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

using namespace kulisso;
using namespace kulisso::test;

namespace {

bool warteAuf(JackSenke& s, qsizetype n) {
    return s.warteBis([n](const QList<JackSenke::Nachricht>& l) { return l.size() >= n; });
}

SendeErgebnis senden(const QString& geraet, const QByteArray& bytes) {
    Ergebnis e;
    MidiOut::instance().send(geraet, bytes, e.fangen());
    EXPECT_TRUE(e.abwarten());
    EXPECT_EQ(e.aufrufe, 1);
    return e.wert;
}

}  // namespace

TEST(MidiJack, MscGoAlsErsteNachrichtKommtAn) {
    JackSenke pult("msc");
    JACK_BEREIT(pult);

    // The very first message to a device that is not yet connected must not be lost.
    EXPECT_EQ(senden(pult.name(), *mscGo(127, S("1"), 1)), std::nullopt);
    EXPECT_EQ(senden(pult.name(), mscStop(127, 1)), std::nullopt);
    ASSERT_TRUE(warteAuf(pult, 2));
    EXPECT_EQ(hexText(pult.bytes()[0]), "F0 7F 7F 02 01 01 31 F7");
    EXPECT_EQ(hexText(pult.bytes()[1]), "F0 7F 7F 02 01 02 F7");
}

TEST(MidiJack, NotenUndControllerInIhrerReihenfolge) {
    JackSenke zuspieler("noten");
    JACK_BEREIT(zuspieler);

    const QList<QByteArray> gesendet = {*midiTriggerBytes(1, S("60")), *midiTriggerBytes(2, S("cc:7:100")),
                                        *midiTriggerBytes(16, S("note:61:20")), midiAllNotesOff(1)};
    // Started together, without waiting for one another: they arrive in this order.
    std::vector<std::unique_ptr<Ergebnis>> ergebnisse;
    for (const QByteArray& b : gesendet) {
        ergebnisse.push_back(std::make_unique<Ergebnis>());
        MidiOut::instance().send(zuspieler.name(), b, ergebnisse.back()->fangen());
    }
    for (auto& e : ergebnisse) {
        ASSERT_TRUE(e->abwarten());
        EXPECT_EQ(e->wert, std::nullopt);
    }
    ASSERT_TRUE(warteAuf(zuspieler, 4));
    QStringList empfangen;
    for (const QByteArray& b : zuspieler.bytes()) empfangen << hexText(b);
    EXPECT_EQ(empfangen, (QStringList{S("90 3C 7F"), S("B1 07 64"), S("9F 3D 14"), S("B0 7B 00")}));

    bool gelistet = false;
    MidiGeraete::namen([&](const QStringList& n) { gelistet = n.contains(zuspieler.name()); });
    EXPECT_TRUE(warteBis([&] { return gelistet; }));
}

// A JACK server that dies while an input of ours is connected to it (it crashed, or its
// user quit it mid-show): what our client then says to the server goes into a socket
// nobody reads any more. The program carries on: the input closes, and opening it
// again reports that it cannot be had, instead of the whole program ending there.
TEST(MidiJack, EinServerDerStirbtBeendetDasProgrammNicht) {
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    const QString name = EigenerJackServer::name() + S("-stirbt");
    const AndererJackServer anderer(name);
    JackServerProzess server(name);
    ASSERT_TRUE(server.starten()) << server.protokoll();
    auto pedal = std::make_unique<JackQuelle>("stirbt-pedal");
    ASSERT_TRUE(pedal->bereit()) << pedal->fehler() << "\n" << server.protokoll();
    const QString geraet = pedal->name();

    MidiEingang eingang(MidiEingang::Arten{});
    Ergebnis offen;
    eingang.oeffnen(geraet, offen.fangen());
    ASSERT_TRUE(offen.abwarten());
    ASSERT_EQ(offen.wert, std::nullopt);

    server.beenden();
    // Both clients on it now close their ports and leave, our input among them.
    pedal.reset();
    eingang.schliessen();
    Ergebnis wieder;
    eingang.oeffnen(geraet, wieder.fangen());
    ASSERT_TRUE(wieder.abwarten());
    EXPECT_NE(wieder.wert, std::nullopt);
    eingang.schliessen();
}

// A JACK server that stops while an output of ours is connected to it, and starts
// again: a send while it is down fails and says so, and once it is back with the
// device, the next send connects anew and arrives. The connection to the stopped
// server takes bytes and delivers none; it must not report them sent.
TEST(MidiJack, EinAusgangVerbindetNachDemNeustartSeinesServersNeu) {
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    const QString name = EigenerJackServer::name() + S("-neustart");
    const AndererJackServer anderer(name);
    auto server = std::make_unique<JackServerProzess>(name);
    ASSERT_TRUE(server->starten()) << server->protokoll();
    auto pult = std::make_unique<JackSenke>("neustart-pult");
    ASSERT_TRUE(pult->bereit()) << pult->fehler() << "\n" << server->protokoll();
    const QString geraet = pult->name();
    const QByteArray note = midiNoteOn(1, 60, 100);
    EXPECT_EQ(senden(geraet, note), std::nullopt);
    ASSERT_TRUE(warteAuf(*pult, 1));

    // Once the program has heard of the end (its watcher on the server says so), a send
    // fails. Sends into the dead connection before the end is noticed stay in JACK's
    // buffer; a test that sent until one failed could fill it.
    bool weg = false;
    QObject beobachter;
    jackBeobachten(&beobachter, [&](const QString& s) { weg = weg || s == name; }, {});
    server->beenden();
    pult.reset();
    ASSERT_TRUE(warteBis([&] { return weg; }));
    EXPECT_TRUE(senden(geraet, note).has_value());

    server = std::make_unique<JackServerProzess>(name);
    ASSERT_TRUE(server->starten()) << server->protokoll();
    pult = std::make_unique<JackSenke>("neustart-pult");
    ASSERT_TRUE(pult->bereit()) << pult->fehler() << "\n" << server->protokoll();
    ASSERT_EQ(pult->name(), geraet);
    EXPECT_TRUE(warteBis([&] {
        const SendeErgebnis r = senden(geraet, note);
        return !r && QTest::qWaitFor([&] { return !pult->bytes().isEmpty(); }, 200);
    }));
    EXPECT_EQ(pult->bytes().value(0), note);
}

TEST(MidiOhneGeraet, KeinGeraetUndUnbekanntesGeraet) {
    setzeSprache(S("de"));
    EXPECT_EQ(senden(S("  "), midiNoteOn(1, 60, 100)), S("Kein MIDI-Gerät gewählt"));
    setzeSprache(S("en"));
    EXPECT_EQ(senden(S(""), mscStop(0, 127)), S("No MIDI device selected"));
    EXPECT_EQ(senden(S("Gibt es nicht"), midiNoteOn(1, 60, 100)), S("MIDI device “Gibt es nicht” not found"));
}
