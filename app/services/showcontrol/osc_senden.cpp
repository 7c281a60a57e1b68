#include "services/showcontrol/osc_senden.h"

#include "l10n/app_localizations.h"
#include "services/showcontrol/tcp_kurz.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>
#include <QUdpSocket>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

// The datagram socket binds on any IPv4 address unless the peer is IPv6 only.
SendeErgebnis datagrammSenden(const QHostAddress& ziel, quint16 port, const QByteArray& daten) {
    auto* sock = new QUdpSocket;
    // Closed a moment later, whatever happens, so the system can still deliver.
    QTimer::singleShot(kScUdpSchliessenMs, sock, &QObject::deleteLater);
    const bool v4 = ziel.protocol() == QAbstractSocket::IPv4Protocol;
    if (!sock->bind(v4 ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::AnyIPv6), 0))
        return sock->errorString();
    const qint64 n = sock->writeDatagram(daten, ziel, port);
    if (n == daten.size()) return std::nullopt;
    if (n < 0 && sock->error() != QAbstractSocket::TemporaryError) return sock->errorString();
    return u"Nichts gesendet (Socket nicht bereit)"_s;
}

// The address a name resolves to: its first IPv4 address (the socket is IPv4), else
// the first address of any kind.
std::optional<QHostAddress> ersteAdresse(const QList<QHostAddress>& adressen) {
    for (const QHostAddress& a : adressen)
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    if (!adressen.isEmpty()) return adressen.first();
    return std::nullopt;
}

}  // namespace

SendeErgebnis scPortFehler(qint64 port) {
    if (port >= 1 && port <= 65535) return std::nullopt;
    return tr2(u"Ungültiger Port: "_s, u"Invalid port: "_s) + QString::number(port);
}

void sendeUdp(const QString& hostRoh, qint64 port, QByteArray daten, SendeFertig fertig) {
    if (SendeErgebnis f = scPortFehler(port)) {
        scSpaeterMelden(std::move(fertig), f);
        return;
    }
    const QString host = hostRoh.trimmed();
    QHostAddress literal;
    if (literal.setAddress(host)) {
        scSpaeterMelden(std::move(fertig), datagrammSenden(literal, quint16(port), daten));
        return;
    }

    // A name: look it up, but give up after the same 2 s a TCP peer gets. Whichever
    // of answer and deadline comes first reports; the other is dropped.
    auto* suche = new QObject;
    auto offen = std::make_shared<std::optional<SendeFertig>>(std::move(fertig));
    auto melden = [suche, offen](SendeErgebnis e) {
        if (!offen->has_value()) return;
        scSpaeterMelden(std::move(**offen), std::move(e));
        offen->reset();
        suche->deleteLater();
    };
    QTimer::singleShot(kScVerbindungsFristMs, suche, [melden, host] {
        melden(tr2(u"Name nicht innerhalb von 2 s aufgelöst: "_s, u"Name not resolved within 2 s: "_s) + host);
    });
    QHostInfo::lookupHost(host, suche, [melden, port, daten](const QHostInfo& info) {
        if (info.error() != QHostInfo::NoError) melden(info.errorString());
        else if (std::optional<QHostAddress> ziel = ersteAdresse(info.addresses()))
            melden(datagrammSenden(*ziel, quint16(port), daten));
        else melden(tr2(u"Keine Adresse für "_s, u"No address for "_s) + info.hostName());
    });
}

void sendOsc(const QString& host, qint64 port, const QString& adresse, const QList<OscWert>& args,
             SendeFertig fertig) {
    sendeUdp(host, port, oscMessage(adresse, args), std::move(fertig));
}

void sendOscTcp(const QString& host, qint64 port, const QString& adresse, const QList<OscWert>& args,
                OscTcpRahmung rahmung, SendeFertig fertig) {
    TcpKurzAuftrag a;
    a.host = host;
    a.port = port;
    a.daten = oscGerahmt(oscMessage(adresse, args), rahmung);
    tcpKurzSenden(std::move(a), std::move(fertig));
}

}  // namespace kulisso
