#include "services/showcontrol/osc_senden.h"

#include "l10n/app_localizations.h"
#include "services/showcontrol/tcp_kurz.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>
#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kulisso {

namespace {

using namespace Qt::Literals::StringLiterals;

int neuerSocket(int familie) { return ::socket(familie, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// One IPv4 socket opened ahead, so that a GO does not wait for the system to make one.
// Each is still used for one send only; the next is opened on the event loop's next
// turn. Main thread only, like every send.
int g_vorrat = -1;
bool g_nachfuellenGeplant = false;

int vorratsSocketNehmen() {
    const int fd = g_vorrat >= 0 ? std::exchange(g_vorrat, -1) : neuerSocket(AF_INET);
    if (!g_nachfuellenGeplant && QCoreApplication::instance()) {
        g_nachfuellenGeplant = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                g_nachfuellenGeplant = false;
                if (g_vorrat < 0) g_vorrat = neuerSocket(AF_INET);
            },
            Qt::QueuedConnection);
    }
    return fd;
}

// One datagram from a socket of its own, on a port the system chooses (the socket is
// bound by its first send). A plain socket: a GO pays for two system calls, not for a
// socket object with its notifiers and proxy look-up.
SendeErgebnis datagrammSenden(const QHostAddress& ziel, quint16 port, const QByteArray& daten) {
    sockaddr_storage adresse{};
    socklen_t laenge = 0;
    if (ziel.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* a4 = reinterpret_cast<sockaddr_in*>(&adresse);
        a4->sin_family = AF_INET;
        a4->sin_port = htons(port);
        a4->sin_addr.s_addr = htonl(ziel.toIPv4Address());
        laenge = sizeof(sockaddr_in);
    } else {
        auto* a6 = reinterpret_cast<sockaddr_in6*>(&adresse);
        a6->sin6_family = AF_INET6;
        a6->sin6_port = htons(port);
        const Q_IPV6ADDR roh = ziel.toIPv6Address();
        std::memcpy(&a6->sin6_addr, &roh, sizeof roh);
        a6->sin6_scope_id = ziel.scopeId().toUInt();
        laenge = sizeof(sockaddr_in6);
    }
    const int fd = adresse.ss_family == AF_INET ? vorratsSocketNehmen() : neuerSocket(adresse.ss_family);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    const ssize_t n = ::sendto(fd, daten.constData(), size_t(daten.size()), 0, reinterpret_cast<sockaddr*>(&adresse), laenge);
    const int fehler = errno;
    // A receiver on this machine (a show player, a console's offline editor) is woken
    // onto this processor to take the datagram, as the sender is expected to sleep now;
    // what follows a GO here (its log line, the screen's rebuild and repaint) would keep
    // it waiting for a millisecond and more. It gets the processor first.
    if (n > 0) ::sched_yield();
    // Closed a moment later, whatever happened, so the system can still deliver.
    QTimer::singleShot(kScUdpSchliessenMs, QCoreApplication::instance(), [fd] { ::close(fd); });
    if (n == daten.size()) return std::nullopt;
    if (n < 0 && fehler != EAGAIN && fehler != EWOULDBLOCK) return QString::fromLocal8Bit(std::strerror(fehler));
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
