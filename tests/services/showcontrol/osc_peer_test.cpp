// OSC to a real receiver: liblo's oscdump must decode what GO sends, over UDP and
// over TCP in both framings; a loopback server checks the framed bytes; failures
// complete quickly with their text.
#include "hilfen.h"
#include "services/showcontrol/osc_senden.h"
#include "utils/showcontrol/showcontrol.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QSet>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace kulisso;
using namespace kulisso::test;

// Another program of a parallel run may hold the port the receiver was given (a
// listener, or a connection of its own that took the number): oscdump ends at once, and
// the receiver starts again on another port rather than leaving the test deaf.
TEST(OscDumpStart, EinBelegterPortWirdGewechselt) {
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "tcp" : "udp");
        QTcpServer tcpHalter;
        QUdpSocket udpHalter;
        quint16 belegt = 0;
        if (tcp) {
            ASSERT_TRUE(tcpHalter.listen(QHostAddress::Any));
            belegt = tcpHalter.serverPort();
        } else {
            ASSERT_TRUE(udpHalter.bind(QHostAddress::Any, 0));
            belegt = udpHalter.localPort();
        }
        OscDump dump(tcp, belegt);
        ASSERT_TRUE(dump.laeuft());
        EXPECT_NE(dump.port(), belegt);
        Ergebnis e;
        if (tcp) sendOscTcp(S("127.0.0.1"), dump.port(), S("/go"), {}, OscTcpRahmung::Laengenpraefix, e.fangen());
        else sendOsc(S("127.0.0.1"), dump.port(), S("/go"), {}, e.fangen());
        ASSERT_TRUE(e.abwarten());
        EXPECT_EQ(e.wert, std::nullopt);
        ASSERT_TRUE(dump.warteAufNutzZeilen(1));
        EXPECT_EQ(dump.nutzZeilen(), QStringList{S("/go")});
    }
}

TEST(OscUdp, OscdumpLiestWasGoSendet) {
    OscDump dump(false);
    ASSERT_TRUE(dump.laeuft()) << "oscdump did not start";

    const std::vector<std::pair<OscNachricht, QString>> faelle = {
        {oscPayloadFor(S("qlab"), S("12")), S("/cue/12/start")},
        {oscPayloadFor(S("ma3"), S("5"), {.oscPrefix = S("gma3"), .maSeq = S("3")}),
         S("/gma3/cmd s \"Goto Cue 5 Sequence 3\"")},
        {oscPayloadFor(S("x32"), S("12")), S("/-action/goscene i 12")},
        {oscPayloadFor(S("ableton"), S("clip 2 3")), S("/live/clip_slot/fire ii 1 2")},
        {{S("/a"), {qint64(-1), S("Grüße")}}, S("/a is -1 \"Grüße\"")},
    };
    QStringList erwartet;
    for (const auto& [n, zeile] : faelle) {
        Ergebnis e;
        sendOsc(S("127.0.0.1"), dump.port(), n.adresse, n.args, e.fangen());
        ASSERT_TRUE(e.abwarten());
        EXPECT_EQ(e.wert, std::nullopt);
        EXPECT_EQ(e.aufrufe, 1);
        erwartet << zeile;
    }
    ASSERT_TRUE(dump.warteAufNutzZeilen(qsizetype(faelle.size())));
    EXPECT_EQ(dump.nutzZeilen(), erwartet);
}

// Each send has a socket of its own, also two in a row without an event-loop turn
// between them (the second finds no socket opened ahead) and one right after a turn.
TEST(OscUdp, JedeSendungHatIhrenEigenenSocket) {
    QUdpSocket empfang;
    ASSERT_TRUE(empfang.bind(QHostAddress::LocalHost, 0));
    QSet<quint16> ports;
    int gelesen = 0;
    // Started one after the other, then waited for together.
    const auto senden = [&](int anzahl) {
        std::vector<std::unique_ptr<Ergebnis>> ergebnisse;
        for (int i = 0; i < anzahl; ++i) {
            ergebnisse.push_back(std::make_unique<Ergebnis>());
            sendOsc(S("127.0.0.1"), empfang.localPort(), S("/x"), {}, ergebnisse.back()->fangen());
        }
        for (auto& e : ergebnisse) {
            ASSERT_TRUE(e->abwarten());
            EXPECT_EQ(e->wert, std::nullopt);
        }
    };
    senden(1);
    senden(2);
    QCoreApplication::processEvents();
    senden(1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        while (empfang.hasPendingDatagrams()) {
            const QNetworkDatagram d = empfang.receiveDatagram();
            EXPECT_EQ(d.data().left(2), QByteArray("/x"));
            ports.insert(quint16(d.senderPort()));
            ++gelesen;
        }
        return gelesen >= 4;
    }));
    EXPECT_EQ(gelesen, 4);
    EXPECT_EQ(ports.size(), 4);
}

// A receiver on this machine (a show player, a console's offline editor beside the
// program) takes each GO's datagram before the sender goes on to what follows the GO:
// woken onto the sender's processor, it waited behind the rebuild and repaint of the
// screen, a millisecond and more, one GO in ten. Sender and receiver share one
// processor here, so that every datagram meets that case.
TEST(OscUdp, EinEmpfaengerAufDiesemRechnerNimmtDenGoVorDemNaechstenSchritt) {
    cpu_set_t vorher;
    ASSERT_EQ(::sched_getaffinity(0, sizeof vorher, &vorher), 0);
    int kern = 0;
    while (kern < CPU_SETSIZE && !CPU_ISSET(kern, &vorher)) ++kern;
    cpu_set_t einer;
    CPU_ZERO(&einer);
    CPU_SET(kern, &einer);
    ASSERT_EQ(::sched_setaffinity(0, sizeof einer, &einer), 0);  // this thread, and the receiver made below

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), l), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l), 0);
    std::atomic<int> genommen{0};
    std::thread empfaenger([&] {
        char puffer[256];
        while (::recv(fd, puffer, sizeof puffer, 0) > 0 && puffer[1] != 'e') ++genommen;
    });
    constexpr int kGos = 1000;
    int vorDemNaechsten = 0;
    for (int i = 0; i < kGos; ++i) {
        const int schon = genommen.load();
        Ergebnis e;
        sendOsc(S("127.0.0.1"), ntohs(a.sin_port), S("/go"), {}, e.fangen());
        if (genommen.load() > schon) ++vorDemNaechsten;
        ASSERT_TRUE(e.abwarten());
        EXPECT_EQ(e.wert, std::nullopt);
    }
    Ergebnis ende;
    sendOsc(S("127.0.0.1"), ntohs(a.sin_port), S("/ende"), {}, ende.fangen());
    empfaenger.join();
    EXPECT_TRUE(ende.abwarten());  // its completion arrives later, through this loop, and needs `ende`
    ::close(fd);
    ::sched_setaffinity(0, sizeof vorher, &vorher);
    // Without the yield the receiver gets there first in 75-94 % of the GOs anyway (the
    // sender's own steps after the send give it the processor now and then); with it, all
    // but a rare one whose turn a third process on the same processor took first.
    EXPECT_GE(vorDemNaechsten, kGos * 99 / 100);
}

TEST(OscUdp, HostnameWirdAufgeloest) {
    OscDump dump(false);
    ASSERT_TRUE(dump.laeuft());
    Ergebnis e;
    sendOsc(S("localhost"), dump.port(), S("/eos/cue/1/3/fire"), {}, e.fangen());
    ASSERT_TRUE(e.abwarten());
    EXPECT_EQ(e.wert, std::nullopt);
    ASSERT_TRUE(dump.warteAufNutzZeilen(1));
    EXPECT_EQ(dump.nutzZeilen(), QStringList{"/eos/cue/1/3/fire"});
}

TEST(OscTcp, OscdumpLiestBeideRahmungen) {
    OscDump dump(true);
    ASSERT_TRUE(dump.laeuft()) << "oscdump (TCP) did not start";

    Ergebnis eos, qlab;
    sendOscTcp(S("127.0.0.1"), dump.port(), S("/eos/cue/2/17/fire"), {}, oscTcpRahmungFuer(u"eos"), eos.fangen());
    ASSERT_TRUE(eos.abwarten());
    EXPECT_EQ(eos.wert, std::nullopt);
    ASSERT_TRUE(dump.warteAufNutzZeilen(1));
    sendOscTcp(S("127.0.0.1"), dump.port(), S("/cue/4/start"), {S("x")}, oscTcpRahmungFuer(u"qlab"), qlab.fangen());
    ASSERT_TRUE(qlab.abwarten());
    EXPECT_EQ(qlab.wert, std::nullopt);
    ASSERT_TRUE(dump.warteAufNutzZeilen(2));
    EXPECT_EQ(dump.nutzZeilen(), (QStringList{S("/eos/cue/2/17/fire"), S("/cue/4/start s \"x\"")}));
}

TEST(OscTcp, GerahmteBytesAmServer) {
    for (const OscTcpRahmung rahmung : {OscTcpRahmung::Laengenpraefix, OscTcpRahmung::Slip}) {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        QByteArray empfangen;
        bool geschlossen = false;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [&, s] { empfangen += s->readAll(); });
            QObject::connect(s, &QTcpSocket::disconnected, [&] { geschlossen = true; });
        });
        Ergebnis e;
        sendOscTcp(S("127.0.0.1"), server.serverPort(), S("/cue/12/start"), {}, rahmung, e.fangen());
        ASSERT_TRUE(e.abwarten());
        EXPECT_EQ(e.wert, std::nullopt);
        // One message per connection; the sender closes it by itself shortly after.
        ASSERT_TRUE(warteBis([&] { return geschlossen; }));
        EXPECT_EQ(hexText(empfangen), hexText(oscGerahmt(oscMessage(S("/cue/12/start")), rahmung)));
    }
}

TEST(OscFehler, AbgewiesenUnbekanntUngueltigKommenSchnellMitText) {
    // Refused: nobody listens on the port.
    Ergebnis abgewiesen;
    sendOscTcp(S("127.0.0.1"), freierPort(), S("/x"), {}, OscTcpRahmung::Laengenpraefix, abgewiesen.fangen());
    ASSERT_TRUE(abgewiesen.abwarten());
    ASSERT_TRUE(abgewiesen.wert);
    EXPECT_TRUE(abgewiesen.wert->contains("refused", Qt::CaseInsensitive)) << abgewiesen.wert->toStdString();

    // A name that does not exist, over UDP and TCP.
    Ergebnis udp, tcp;
    sendOsc(S("kulisso-gibt-es-nicht.invalid"), 8000, S("/x"), {}, udp.fangen());
    sendOscTcp(S("kulisso-gibt-es-nicht.invalid"), 8000, S("/x"), {}, OscTcpRahmung::Laengenpraefix, tcp.fangen());
    ASSERT_TRUE(udp.abwarten());
    ASSERT_TRUE(tcp.abwarten());
    EXPECT_TRUE(udp.wert && !udp.wert->isEmpty());
    EXPECT_TRUE(tcp.wert && !tcp.wert->isEmpty());

    // A port no socket can use is refused before anything is opened.
    Ergebnis port;
    setzeSprache(S("de"));
    sendOsc(S("127.0.0.1"), 70000, S("/x"), {}, port.fangen());
    ASSERT_TRUE(port.abwarten());
    EXPECT_EQ(port.wert, S("Ungültiger Port: 70000"));
    EXPECT_EQ(port.aufrufe, 1);
}

TEST(OscFehler, KeineVerbindungInnerhalbVonZweiSekunden) {
    // A listening socket whose accept queue is full answers no further SYN, so the
    // connection neither completes nor is refused.
    VollerHoerer voll;
    ASSERT_TRUE(voll.port) << "could not listen";
    Ergebnis e;
    sendOscTcp(S("127.0.0.1"), voll.port, S("/x"), {}, OscTcpRahmung::Laengenpraefix, e.fangen());
    ASSERT_TRUE(e.abwarten());
    ASSERT_TRUE(e.wert);
    EXPECT_EQ(e.aufrufe, 1);
    // By the program's own bound, not the system's connect timeout of minutes (room for
    // a busy machine).
    EXPECT_LT(e.nachMs, 8000);
}
