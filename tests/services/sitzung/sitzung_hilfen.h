#pragma once
// What the session tests share: a hand-moved clock, a raw WebSocket client that speaks
// the protocol by hand, and waiting.

#include "gemeinsam/warten.h"
#include "hand_zeit.h"
#include "models/json_lesen.h"
#include "services/sitzung/sync_service.h"

#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebSocket>

#include <memory>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kulisso {

// Reads the service's inner lists for the tests.
class SyncServiceTestZugang {
public:
    static int verbindungen(const SyncService& s) { return int(s._clients.size()); }
    static int teilnehmerVerbindungen(const SyncService& s) { return int(s._clientIds.size()); }
    static bool laeuftMedien(const SyncService& s) { return !s._medienAnfragen.isEmpty(); }
    // What waits unsent at the host for the participant `id`; -1 when it has no connection.
    static qint64 rueckstau(const SyncService& s, const QString& id) {
        for (auto it = s._clientIds.cbegin(); it != s._clientIds.cend(); ++it)
            if (*it == id) return it.key()->bytesToWrite();
        return -1;
    }
};

namespace test {

using Z = SyncServiceTestZugang;

// A client that speaks the protocol by hand.
class RohClient : public QObject {
public:
    explicit RohClient(int port, qint64 maxNachricht = 512LL * 1024 * 1024) {
        m_ws.setMaxAllowedIncomingMessageSize(quint64(maxNachricht));
        m_ws.setMaxAllowedIncomingFrameSize(quint64(maxNachricht));
        connect(&m_ws, &QWebSocket::textMessageReceived, this, [this](const QString& t) {
            nachrichten.push_back(Json::parse(t.toStdString()));
        });
        connect(&m_ws, &QWebSocket::connected, this, [this] { offen = true; });
        connect(&m_ws, &QWebSocket::disconnected, this, [this] { zu = true; });
        m_ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    bool warteOffen() { return warteBis([this] { return offen || zu; }) && offen; }
    void sende(const Json& m) { m_ws.sendTextMessage(QString::fromStdString(m.dump())); }
    void sendeText(const QString& t) { m_ws.sendTextMessage(t); }
    void hallo(const QString& id, const QString& pin = {}, const QString& name = QStringLiteral("Roh")) {
        sende({{"type", "hello"}, {"name", name.toStdString()}, {"role", "licht"}, {"id", id.toStdString()},
               {"isHost", false}, {"pin", pin.toStdString()}, {"fn", 0}, {"fz", 0}, {"fi", ""}});
    }
    // The received messages of one type.
    std::vector<Json> vom(const std::string& typ) const {
        std::vector<Json> r;
        for (const Json& m : nachrichten)
            if (m.value("type", "") == typ) r.push_back(m);
        return r;
    }
    bool warteAuf(const std::string& typ, int ms = 30000) {
        return warteBis([&] { return !vom(typ).empty(); }, ms);
    }

    std::vector<Json> nachrichten;
    bool offen = false;
    bool zu = false;
    QWebSocket m_ws;
};

// A WebSocket client on a plain socket with a receive buffer of a few KiB: after its
// handshake it reads only when told to (a stalled network, a sleeping laptop) and
// writes masked frames.
class StillerGast {
public:
    explicit StillerGast(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int klein = 4096;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &klein, sizeof klein);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        const QByteArray kopf = QStringLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1:%1\r\nUpgrade: websocket\r\n"
                                               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                               "Sec-WebSocket-Version: 13\r\n\r\n")
                                    .arg(port)
                                    .toLatin1();
        m_gesendet = ::send(m_fd, kopf.constData(), size_t(kopf.size()), 0) == kopf.size();
    }
    // Waits for the answer to the handshake, read byte by byte: nothing of what follows.
    bool warteOffen() {
        if (!m_gesendet) return false;
        QByteArray antwort;
        warteBis([&] {
            char c;
            while (!antwort.endsWith("\r\n\r\n") && antwort.size() < 4096 && ::recv(m_fd, &c, 1, MSG_DONTWAIT) == 1)
                antwort.append(c);
            return antwort.endsWith("\r\n\r\n") || antwort.size() >= 4096;
        });
        return antwort.startsWith("HTTP/1.1 101");
    }
    ~StillerGast() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Reads what has come without waiting and appends it; false once the host closed.
    bool lies(QByteArray& ziel) {
        char stueck[65536];
        for (;;) {
            const ssize_t n = ::recv(m_fd, stueck, sizeof stueck, MSG_DONTWAIT);
            if (n > 0) {
                ziel.append(stueck, n);
                continue;
            }
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    void sende(const Json& m) {
        const QByteArray text = QByteArray::fromStdString(m.dump());
        QByteArray f;
        f.append(char(0x81));
        if (text.size() < 126) {
            f.append(char(0x80 | text.size()));
        } else {
            f.append(char(0x80 | 126));
            f.append(char(text.size() >> 8));
            f.append(char(text.size() & 0xFF));
        }
        const char maske[4] = {0x12, 0x34, 0x56, 0x78};
        f.append(maske, 4);
        for (qsizetype i = 0; i < text.size(); ++i) f.append(char(text[i] ^ maske[i % 4]));
        (void)::send(m_fd, f.constData(), size_t(f.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    }

private:
    int m_fd = -1;
    bool m_gesendet = false;
};

// One plain HTTP exchange; the whole answer as text (empty when none came).
inline QByteArray httpFrage(int port, const QByteArray& anfrage) {
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!s.waitForConnected(10000)) return {};
    s.write(anfrage);
    QByteArray antwort;
    warteBis([&] {
        antwort += s.readAll();
        return s.state() == QAbstractSocket::UnconnectedState;
    });
    antwort += s.readAll();
    return antwort;
}

}  // namespace test
}  // namespace kulisso
