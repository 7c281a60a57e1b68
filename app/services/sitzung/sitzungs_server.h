#pragma once
// The live session's listening port: plain HTTP and the WebSocket upgrade on one port.
//
// A QTcpServer accepts; a small reader looks at each request's head without taking it
// from the socket. An upgrade request (on any path) goes whole to a QWebSocketServer
// that never listens itself (`handleConnection`); every other request is answered
// here, by `antwort` for its path (query cut off), and closed. A head must be complete
// within 16 KiB and 10 s, or the connection is dropped.
//
// Ownership: this object owns the listening socket and the connections that have not
// been upgraded yet. An upgraded connection is handed out by `neueVerbindung` with no
// parent; the receiver owns it.
//
// Threads: the GUI thread.

#include "services/sitzung/sync_zeit.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace kulisso {

class SitzungsServer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxKopf = 16 * 1024;
    static constexpr int kKopfFristMs = 10000;

    explicit SitzungsServer(std::shared_ptr<SyncZeit> zeit, QObject* parent = nullptr);
    ~SitzungsServer() override;

    // Binds every IPv4 interface on `port` (0: any free one). False with the system's
    // text in `fehler` when that fails.
    bool lauschen(quint16 port, QString* fehler = nullptr);
    quint16 port() const;
    bool lauscht() const;
    // Takes no further connections; connections already upgraded stay open.
    void schliessen();

    // The body of a 200 answer (JSON) for a path, or nothing for a 400 answer.
    std::function<std::optional<QByteArray>(const QString& pfad)> antwort;

signals:
    void neueVerbindung(QWebSocket* verbindung);
    void fehler(const QString& text);

private:
    void annehmen();
    void lesen(QTcpSocket* s);
    void verwerfen(QTcpSocket* s);

    std::shared_ptr<SyncZeit> m_zeit;
    QTcpServer* m_tcp;
    QWebSocketServer* m_ws;
    QHash<QTcpSocket*, std::shared_ptr<SyncWecker>> m_fristen;
};

}  // namespace kulisso
