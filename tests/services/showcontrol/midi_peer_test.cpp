// MIDI out to a real receiver: a RtMidi input on a JACK server must receive exactly
// the bytes GO and stop send, the first message to a new device included. Each test
// process runs a dummy JACK server of its own, so that tests running side by side
// never share (and never overload) one server.
#include "hilfen.h"
#include "jack_quelle.h"
#include "services/showcontrol/midi_out.h"
#include "utils/showcontrol/midi.h"

#include "services/showcontrol/midi_faden.h"

#include <RtMidi.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// An input port on JACK that keeps every message it receives.
class JackEingang {
public:
    explicit JackEingang(const std::string& port) {
        m_client = "kulisso-test-" + std::to_string(QCoreApplication::applicationPid()) + "-" + port;
        if (!EigenerJackServer::laeuft()) return;
        try {
            m_in = rtMidiNeu<RtMidiIn>(RtMidi::UNIX_JACK, m_client);
        } catch (const RtMidiError&) {
            return;
        }
        m_in->setErrorCallback(&JackEingang::fehler, this);
        m_in->getPortCount();  // connects to the server, or reports that none runs
        if (!m_serverFehlt) {
            m_in->ignoreTypes(false, true, true);  // system exclusive (MSC) is wanted
            m_in->setCallback(&JackEingang::empfangen, this);
            m_in->openVirtualPort(port);
            m_name = QString::fromStdString(m_client + ":" + port);
        }
    }
    bool bereit() const { return m_in && !m_serverFehlt && !m_name.isEmpty(); }
    QString name() const { return m_name; }

    QList<QByteArray> nachrichten() {
        std::lock_guard l(m_mutex);
        return m_nachrichten;
    }
    bool warteAuf(qsizetype n) { return QTest::qWaitFor([&] { return nachrichten().size() >= n; }, 10000); }

private:
    static void fehler(RtMidiError::Type, const std::string& text, void* selbst) {
        if (text.find("not running") != std::string::npos) static_cast<JackEingang*>(selbst)->m_serverFehlt = true;
    }
    // Runs on JACK's thread.
    static void empfangen(double, std::vector<unsigned char>* m, void* selbst) {
        auto* s = static_cast<JackEingang*>(selbst);
        std::lock_guard l(s->m_mutex);
        s->m_nachrichten.append(QByteArray(reinterpret_cast<const char*>(m->data()), qsizetype(m->size())));
    }

    std::string m_client;
    RtMidiZeiger<RtMidiIn> m_in;
    bool m_serverFehlt = false;
    QString m_name;
    std::mutex m_mutex;
    QList<QByteArray> m_nachrichten;
};

SendeErgebnis senden(const QString& geraet, const QByteArray& bytes) {
    Ergebnis e;
    MidiOut::instance().send(geraet, bytes, e.fangen());
    EXPECT_TRUE(e.abwarten(4000));
    EXPECT_EQ(e.aufrufe, 1);
    return e.wert;
}

}  // namespace

TEST(MidiJack, MscGoAlsErsteNachrichtKommtAn) {
    JackEingang pult("msc");
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(pult.bereit()) << "the dummy JACK server did not start";

    // The very first message to a device that is not yet connected must not be lost.
    EXPECT_EQ(senden(pult.name(), *mscGo(127, S("1"), 1)), std::nullopt);
    EXPECT_EQ(senden(pult.name(), mscStop(127, 1)), std::nullopt);
    ASSERT_TRUE(pult.warteAuf(2));
    EXPECT_EQ(hexText(pult.nachrichten()[0]), "F0 7F 7F 02 01 01 31 F7");
    EXPECT_EQ(hexText(pult.nachrichten()[1]), "F0 7F 7F 02 01 02 F7");
}

TEST(MidiJack, NotenUndControllerInIhrerReihenfolge) {
    JackEingang zuspieler("noten");
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    ASSERT_TRUE(zuspieler.bereit()) << "the dummy JACK server did not start";

    const QList<QByteArray> gesendet = {*midiTriggerBytes(1, S("60")), *midiTriggerBytes(2, S("cc:7:100")),
                                        *midiTriggerBytes(16, S("note:61:20")), midiAllNotesOff(1)};
    // Started together, without waiting for one another: they arrive in this order.
    std::vector<std::unique_ptr<Ergebnis>> ergebnisse;
    for (const QByteArray& b : gesendet) {
        ergebnisse.push_back(std::make_unique<Ergebnis>());
        MidiOut::instance().send(zuspieler.name(), b, ergebnisse.back()->fangen());
    }
    for (auto& e : ergebnisse) {
        ASSERT_TRUE(e->abwarten(4000));
        EXPECT_EQ(e->wert, std::nullopt);
    }
    ASSERT_TRUE(zuspieler.warteAuf(4));
    QStringList empfangen;
    for (const QByteArray& b : zuspieler.nachrichten()) empfangen << hexText(b);
    EXPECT_EQ(empfangen, (QStringList{S("90 3C 7F"), S("B1 07 64"), S("9F 3D 14"), S("B0 7B 00")}));

    bool gelistet = false;
    MidiGeraete::namen([&](const QStringList& n) { gelistet = n.contains(zuspieler.name()); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return gelistet; }, 3000));
}

TEST(MidiOhneGeraet, KeinGeraetUndUnbekanntesGeraet) {
    setzeSprache(S("de"));
    EXPECT_EQ(senden(S("  "), midiNoteOn(1, 60, 100)), S("Kein MIDI-Gerät gewählt"));
    setzeSprache(S("en"));
    EXPECT_EQ(senden(S(""), mscStop(0, 127)), S("No MIDI device selected"));
    EXPECT_EQ(senden(S("Gibt es nicht"), midiNoteOn(1, 60, 100)), S("MIDI device “Gibt es nicht” not found"));
}
