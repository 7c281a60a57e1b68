#include "services/showcontrol/sc_empfaenger.h"

#include "l10n/app_localizations.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace kulisso {

ShowControlReceiver::ShowControlReceiver(QObject* parent) : QObject(parent) {}

ShowControlReceiver::~ShowControlReceiver() { stop(); }

std::optional<QString> ShowControlReceiver::start(qint64 port, Rueckruf rueckruf) {
    stop();
    if (port < 1 || port > 65535)
        return tr2(QStringLiteral("Port %1 liegt außerhalb von 1 bis 65535"), QStringLiteral("Port %1 is outside 1 to 65535"))
            .arg(port);
    auto* s = new QUdpSocket(this);
    // Address reuse lets a restart bind again at once; port reuse stays off, so two
    // programs never share the console's reports unnoticed.
    if (!s->bind(QHostAddress::AnyIPv4, quint16(port), QUdpSocket::ShareAddress)) {
        const QString fehler = s->errorString();
        delete s;
        return fehler;
    }
    m_socket = s;
    m_rueckruf = std::move(rueckruf);
    connect(s, &QUdpSocket::readyRead, this, &ShowControlReceiver::lesen);
    return std::nullopt;
}

void ShowControlReceiver::stop() {
    if (!m_socket) return;
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
    m_rueckruf = {};
}

quint16 ShowControlReceiver::port() const { return m_socket ? m_socket->localPort() : 0; }

void ShowControlReceiver::lesen() {
    QUdpSocket* s = m_socket;
    while (s && s == m_socket && s->hasPendingDatagrams()) {
        const QNetworkDatagram d = s->receiveDatagram();
        if (!d.isValid()) break;
        const std::optional<OscNachricht> n = parseOsc(d.data());
        if (!n) continue;
        QHostAddress absender = d.senderAddress();
        bool ok = false;
        const quint32 v4 = absender.toIPv4Address(&ok);
        if (ok) absender = QHostAddress(v4);
        const QString von = absender.toString() + u':' + QString::number(d.senderPort());
        // The callback may stop or restart this receiver.
        Rueckruf r = m_rueckruf;
        if (r) r(n->adresse, n->args, von);
    }
}

}  // namespace kulisso
