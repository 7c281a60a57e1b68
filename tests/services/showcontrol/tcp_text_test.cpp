// Projector, media server and desk over TCP: small loopback servers check the exact
// bytes, the projector's greeting and its password refusal, and a silent projector.
#include "hilfen.h"
#include "services/showcontrol/tcp_text.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace kulisso;
using namespace kulisso::test;

namespace {


// A loopback server that greets each connection (when told) and keeps what it receives.
class Gegenstelle {
public:
    explicit Gegenstelle(QByteArray gruss = {}) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, gruss] {
            QTcpSocket* s = m_server.nextPendingConnection();
            ++verbindungen;
            if (!gruss.isEmpty()) s->write(gruss);
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] { empfangen += s->readAll(); });
            QObject::connect(s, &QTcpSocket::disconnected, [this] { ++geschlossen; });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    bool warteAufSchluss() { return warteBis([this] { return geschlossen > 0; }); }

    QByteArray empfangen;
    int verbindungen = 0;
    int geschlossen = 0;

private:
    QTcpServer m_server;
};

}  // namespace

TEST(TcpText, PjlinkNachDemGruss) {
    Gegenstelle projektor("PJLINK 0\r");
    Ergebnis e;
    sendPjlink(S("127.0.0.1"), projektor.port(), S("%1POWR 1"), e.fangen());
    ASSERT_TRUE(e.abwarten());
    EXPECT_EQ(e.wert, std::nullopt);
    ASSERT_TRUE(projektor.warteAufSchluss());
    EXPECT_EQ(projektor.empfangen, "%1POWR 1\r");
}

TEST(TcpText, PjlinkMitPasswortWirdNichtBeschrieben) {
    setzeSprache(S("de"));
    Gegenstelle projektor("PJLINK 1 498e4a67\r");
    Ergebnis e;
    sendPjlink(S("127.0.0.1"), projektor.port(), S("%1POWR 1"), e.fangen());
    ASSERT_TRUE(e.abwarten());
    EXPECT_EQ(e.wert, S("Der Projektor verlangt ein PJLink-Passwort, das kann Kulisso noch nicht"));
    ASSERT_TRUE(projektor.warteAufSchluss());
    EXPECT_TRUE(projektor.empfangen.isEmpty());
}

TEST(TcpText, StummerProjektorNachZweiSekunden) {
    setzeSprache(S("en"));
    Gegenstelle stumm;  // accepts, never greets
    // The event loop keeps running while the send waits.
    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
    takt.start(20);
    Ergebnis e;
    sendPjlink(S("127.0.0.1"), stumm.port(), S("%1POWR 1"), e.fangen());
    EXPECT_EQ(e.aufrufe, 0);
    ASSERT_TRUE(e.abwarten());
    EXPECT_GT(takte, 10);
    EXPECT_EQ(e.wert, S("The projector did not answer within 2 s"));
    EXPECT_EQ(e.aufrufe, 1);
    EXPECT_TRUE(stumm.empfangen.isEmpty());
}

TEST(TcpText, WatchoutMeldetSichZuerstAn) {
    // Watchout answers "Ready" to authenticate; the reply is not read.
    Gegenstelle server("Ready \"6.6.2\" \"WATCHPOINT\" \"Windows\" true\r\n");
    Ergebnis e;
    sendWatchout(S("127.0.0.1"), server.port(), S("gotoControlCue \"Intro\" 0"), e.fangen());
    ASSERT_TRUE(e.abwarten());
    EXPECT_EQ(e.wert, std::nullopt);
    ASSERT_TRUE(server.warteAufSchluss());
    EXPECT_EQ(server.empfangen, "authenticate 1\r\ngotoControlCue \"Intro\" 0\r\n");
    EXPECT_EQ(server.verbindungen, 1);
}

TEST(TcpText, YamahaMitGenauEinemZeilenende) {
    for (const char* befehl : {"ssrecall_ex MIXER:Lib/Scene 12", "ssrecall_ex MIXER:Lib/Scene 12\n"}) {
        Gegenstelle pult;
        Ergebnis e;
        sendYamahaRcp(S("127.0.0.1"), pult.port(), S(befehl), e.fangen());
        ASSERT_TRUE(e.abwarten());
        EXPECT_EQ(e.wert, std::nullopt);
        ASSERT_TRUE(pult.warteAufSchluss());
        EXPECT_EQ(pult.empfangen, "ssrecall_ex MIXER:Lib/Scene 12\n");
    }
}

TEST(TcpText, FehlerKommenMitText) {
    Ergebnis abgewiesen, unbekannt, still;
    sendWatchout(S("127.0.0.1"), freierPort(), S("ping"), abgewiesen.fangen());
    sendYamahaRcp(S("kulisso-gibt-es-nicht.invalid"), 49280, S("devinfo productname"), unbekannt.fangen());
    VollerHoerer voll;
    ASSERT_TRUE(voll.port);
    sendPjlink(S("127.0.0.1"), voll.port, S("%1POWR ?"), still.fangen());
    for (Ergebnis* e : {&abgewiesen, &unbekannt, &still}) {
        ASSERT_TRUE(e->abwarten());
        ASSERT_TRUE(e->wert);
        EXPECT_FALSE(e->wert->isEmpty());
        EXPECT_EQ(e->aufrufe, 1);
    }
    EXPECT_TRUE(abgewiesen.wert->contains("refused", Qt::CaseInsensitive));
}
