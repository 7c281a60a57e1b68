#pragma once
// The receiver of console status: OSC messages in UDP datagrams on one port.
//
// Lives on the main loop; a readable socket is drained at each notice (every pending
// datagram, since the socket signals once for several), each datagram decoded as one
// OSC message and handed to the callback. Bundles and damaged datagrams are dropped.

#include "utils/showcontrol/osc.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QUdpSocket;

namespace kulisso {

class ShowControlReceiver : public QObject {
    Q_OBJECT
public:
    // Address, arguments and sender ("host:port").
    using Rueckruf = std::function<void(const QString&, const QList<OscWert>&, const QString&)>;

    explicit ShowControlReceiver(QObject* parent = nullptr);
    ~ShowControlReceiver() override;

    // Closes the socket of this receiver, then binds a new one on any IPv4 address
    // with address reuse and listens. Nothing when listening, else the system's error
    // text (port in use, not permitted, out of range).
    std::optional<QString> start(qint64 port, Rueckruf rueckruf);
    void stop();
    bool laeuft() const { return m_socket != nullptr; }
    quint16 port() const;

private:
    void lesen();

    QUdpSocket* m_socket = nullptr;
    Rueckruf m_rueckruf;
};

}  // namespace kulisso
