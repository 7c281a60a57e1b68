/*
 * Sorts incoming connections on one port into WebSocket sessions and single HTTP answers. An entry
 * in m_fristen, holding the deadline, marks a socket as still undecided. annehmen creates the
 * entry, lesen peeks at the head whenever data arrives, and verwerfen drops a socket that ran out
 * of time or closed early. Whichever step decides a socket's fate removes the entry first, so a
 * late call for the same socket returns at once.
 */
#include "services/sitzung/sitzungs_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace kulisso {
namespace {

// Whether a request head asks for the WebSocket upgrade: an "Upgrade" header naming
// "websocket". The handshake's other rules are the WebSocket server's.
bool kopfWillUpgrade(const QByteArray& kopf) {
    const QList<QByteArray> zeilen = kopf.split('\n');
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QByteArray z = zeilen[i].trimmed();
        const qsizetype doppel = z.indexOf(':');
        if (doppel <= 0) continue;
        // A list such as "Upgrade: h2c, WebSocket" counts too, since the value is searched for the
        // word rather than compared.
        if (z.left(doppel).trimmed().toLower() == "upgrade" && z.mid(doppel + 1).toLower().contains("websocket"))
            return true;
    }
    return false;
}

QByteArray httpAntwort(int status, const QByteArray& body) {
    QByteArray a = status == 200 ? QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n")
                                 : QByteArray("HTTP/1.1 400 Bad Request\r\n");
    a += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    a += body;
    return a;
}

}  // namespace

SitzungsServer::SitzungsServer(std::shared_ptr<SyncZeit> zeit, QObject* parent)
    : QObject(parent),
      m_zeit(std::move(zeit)),
      m_tcp(new QTcpServer(this)),
      m_ws(new QWebSocketServer(QStringLiteral("Kulisso"), QWebSocketServer::NonSecureMode, this)) {
    m_ws->setHandshakeTimeout(kKopfFristMs);
    connect(m_tcp, &QTcpServer::newConnection, this, &SitzungsServer::annehmen);
    connect(m_tcp, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) { emit fehler(m_tcp->errorString()); });
    connect(m_ws, &QWebSocketServer::newConnection, this, [this] {
        while (m_ws->hasPendingConnections()) {
            QWebSocket* v = m_ws->nextPendingConnection();
            // Without this the connection would stay a child of m_ws and be deleted along with it.
            v->setParent(nullptr);
            emit neueVerbindung(v);
        }
    });
}

SitzungsServer::~SitzungsServer() {
    for (QTcpSocket* s : m_fristen.keys()) {
        // abort() can emit disconnected; cutting the connections first keeps verwerfen from
        // running during this teardown.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

bool SitzungsServer::lauschen(quint16 port, QString* fehlerText) {
    if (m_tcp->listen(QHostAddress::AnyIPv4, port)) return true;
    if (fehlerText) *fehlerText = m_tcp->errorString();
    return false;
}

quint16 SitzungsServer::port() const { return m_tcp->serverPort(); }
bool SitzungsServer::lauscht() const { return m_tcp->isListening(); }
void SitzungsServer::schliessen() { m_tcp->close(); }

void SitzungsServer::annehmen() {
    while (QTcpSocket* s = m_tcp->nextPendingConnection()) {
        // Owned by this object until it is answered or upgraded.
        s->setParent(this);
        // Small messages (a GO claim) must not wait for the next acknowledgement.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        std::shared_ptr<SyncWecker> frist = m_zeit->wecker();
        frist->wenn = [this, s] { verwerfen(s); };
        frist->starte(kKopfFristMs, false);
        m_fristen.insert(s, std::move(frist));
        connect(s, &QTcpSocket::readyRead, this, [this, s] { lesen(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { verwerfen(s); });
        // Bytes that came in before readyRead was connected would otherwise lie unread until more
        // arrived.
        if (s->bytesAvailable() > 0) lesen(s);
    }
}

void SitzungsServer::verwerfen(QTcpSocket* s) {
    // The deadline and the disconnected signal can both lead here; just the first one finds the
    // entry.
    if (!m_fristen.remove(s)) return;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

void SitzungsServer::lesen(QTcpSocket* s) {
    if (!m_fristen.contains(s)) return;
    // Only looked at: an upgrade hands the untouched bytes to the WebSocket server.
    const QByteArray blick = s->peek(kMaxKopf + 4);
    qsizetype ende = blick.indexOf("\r\n\r\n");
    qsizetype endeLaenge = 4;
    if (ende < 0) {
        ende = blick.indexOf("\n\n");
        endeLaenge = 2;
    }
    // The blank line counts towards the bound: with "\r\n\r\n" found at 16380 the head is exactly
    // 16384 bytes and passes, at 16381 it is refused. With no blank line and no more than 16384
    // bytes seen, the function returns and looks again from the start at the next data.
    if (ende < 0 || ende + endeLaenge > kMaxKopf) {
        if (blick.size() > kMaxKopf) {
            // Too long a head: answered like any request it cannot serve.
            m_fristen.remove(s);
            s->disconnect(this);
            s->write(httpAntwort(400, {}));
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            s->disconnectFromHost();
        }
        return;
    }
    const QByteArray kopf = blick.left(ende);
    // From here the deadline is off and this object no longer hears the socket, so neither
    // verwerfen nor a second lesen can touch it while it is handed on or answered.
    m_fristen.remove(s);
    s->disconnect(this);
    if (kopfWillUpgrade(kopf)) {
        // The WebSocket server reparents it under the new connection or deletes it.
        s->setParent(nullptr);
        m_ws->handleConnection(s);
        return;
    }
    s->read(ende + endeLaenge);
    // "GET /sitzung?x=1 HTTP/1.1" gives three parts and the path "/sitzung". The method is not
    // looked at; a line of another shape leaves body empty and gets the 400.
    const QList<QByteArray> teile = kopf.split('\n').constFirst().trimmed().split(' ');
    std::optional<QByteArray> body;
    if (teile.size() == 3 && teile[2].startsWith("HTTP/")) {
        QByteArray ziel = teile[1];
        const qsizetype frage = ziel.indexOf('?');
        if (frage >= 0) ziel.truncate(frage);
        if (antwort) body = antwort(QString::fromUtf8(ziel));
    }
    s->write(body ? httpAntwort(200, *body) : httpAntwort(400, {}));
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    s->disconnectFromHost();
}

}  // namespace kulisso
