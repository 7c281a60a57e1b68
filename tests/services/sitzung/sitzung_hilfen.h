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

namespace kulisso {

// Reads the service's inner lists for the tests.
class SyncServiceTestZugang {
public:
    static int verbindungen(const SyncService& s) { return int(s._clients.size()); }
    static int teilnehmerVerbindungen(const SyncService& s) { return int(s._clientIds.size()); }
    static bool laeuftMedien(const SyncService& s) { return !s._medienAnfragen.isEmpty(); }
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
