#pragma once
// Small helpers of the show-control tests: catching a send's result, hex bytes,
// and liblo's oscdump as a real OSC receiver.

#include "gemeinsam/utf8.h"
#include "l10n/app_localizations.h"
#include "models/scene.h"
#include "services/showcontrol/sende_ergebnis.h"
#include "utils/showcontrol/sc_plan.h"
#include "gemeinsam/warten.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <memory>

namespace kulisso::test {

// The German texts, which the expected refusals and log lines use.
inline const AppLocalizationsDe de;

// Show control switched on, live, and a cue without its own trigger sends.
inline const ScSchalter scharf{.scEnabled = true, .scLive = true, .scDefaultTriggerToCue = true};

// A cue of a department with a number and, where given, its trigger and target.
inline Cue cue(const char* gewerk, const char* num, const char* trigger = "", const char* extTarget = "") {
    return Cue{.num = S(num), .gewerk = S(gewerk), .extTrigger = S(trigger), .extTarget = S(extTarget)};
}

// "F0 7F 00" -> bytes
inline QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
inline QString hexText(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

// The result of a send, filled in when it completes, with the number of completions.
struct Ergebnis {
    int aufrufe = 0;
    SendeErgebnis wert;
    qint64 nachMs = -1;
    QElapsedTimer uhr;

    SendeFertig fangen() {
        uhr.start();
        return [this](SendeErgebnis e) {
            ++aufrufe;
            wert = std::move(e);
            nachMs = uhr.elapsed();
        };
    }
    bool abwarten() { return warteBis([this] { return aufrufe > 0; }); }
};

// A port nobody uses at the moment, over UDP nor over TCP: a test's receiver may be
// either, and a port whose UDP side is free can still be held by another test's TCP
// connection (or one in TIME_WAIT), which a listener then cannot bind.
inline quint16 freierPort() {
    for (int versuch = 0; versuch < 50; ++versuch) {
        QUdpSocket u;
        if (!u.bind(QHostAddress::LocalHost, 0)) continue;
        QTcpServer t;
        if (t.listen(QHostAddress::Any, u.localPort())) return u.localPort();
    }
    return 0;
}

// liblo's oscdump on a local port, its lines read as they come. The constructor waits
// until it listens: until a probe ("/bereit") it was sent shows up in its output. The
// port is free when chosen, but another program of a parallel run may take it before
// oscdump binds it; oscdump then ends at once ("cannot find free port"), and it is
// started again on another port. `wunsch` is the port to try first.
class OscDump {
public:
    explicit OscDump(bool tcp, quint16 wunsch = 0) : m_tcp(tcp) {
        QElapsedTimer uhr;
        uhr.start();
        for (int versuch = 0; versuch < 20 && !m_bereit && uhr.elapsed() < 30000 * kFristFaktor; ++versuch) {
            m_port = versuch == 0 && wunsch != 0 ? wunsch : freierPort();
            m_puffer.clear();
            m_proc = std::make_unique<QProcess>();
            m_proc->setProgram(QStringLiteral("oscdump"));
            m_proc->setArguments({QStringLiteral("-L"), (tcp ? QStringLiteral("osc.tcp://:%1")
                                                              : QStringLiteral("osc.udp://:%1"))
                                                             .arg(m_port)});
            m_proc->start();
            if (!m_proc->waitForStarted(3000 * kFristFaktor)) return;  // no oscdump: nothing to retry
            while (!m_bereit && m_proc->state() == QProcess::Running && uhr.elapsed() < 30000 * kFristFaktor) {
                proben();
                m_bereit = warteAufZeilen(1, 100);
            }
            if (!m_bereit) beenden();
        }
    }
    ~OscDump() { beenden(); }
    OscDump(const OscDump&) = delete;
    OscDump& operator=(const OscDump&) = delete;

    // Whether oscdump listens on port().
    bool laeuft() const { return m_bereit; }
    quint16 port() const { return m_port; }

    // The lines received so far, each without the leading time stamp.
    QStringList zeilen() {
        if (m_proc) m_puffer += m_proc->readAllStandardOutput();
        QStringList r;
        const qsizetype ende = m_puffer.lastIndexOf('\n');
        if (ende < 0) return r;
        for (const QByteArray& z : m_puffer.left(ende).split('\n')) {
            const qsizetype blank = z.indexOf(' ');
            if (blank > 0) r << QString::fromUtf8(z.mid(blank + 1)).trimmed();
        }
        return r;
    }
    bool warteAufZeilen(qsizetype n, int ms = 30000) {
        return warteBis([&] { return zeilen().size() >= n; }, ms);
    }
    // The lines without the probes ("/bereit") sent while waiting for the start.
    QStringList nutzZeilen() {
        QStringList r = zeilen();
        r.removeAll(QStringLiteral("/bereit"));
        return r;
    }
    bool warteAufNutzZeilen(qsizetype n, int ms = 30000) {
        return warteBis([&] { return nutzZeilen().size() >= n; }, ms);
    }

private:
    // One probe: a datagram, or over TCP a connection with one length-prefixed message.
    void proben() {
        const QByteArray nachricht("/bereit\0,\0\0\0", 12);
        if (!m_tcp) {
            QUdpSocket probe;
            probe.writeDatagram(nachricht, QHostAddress::LocalHost, m_port);
            return;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (!probe.waitForConnected(200)) return;
        probe.write(QByteArray("\0\0\0\x0c", 4) + nachricht);
        probe.waitForBytesWritten(200);
        probe.disconnectFromHost();
        if (probe.state() != QAbstractSocket::UnconnectedState) probe.waitForDisconnected(200);
    }
    void beenden() {
        if (!m_proc) return;
        m_proc->kill();
        m_proc->waitForFinished(2000);
    }

    bool m_tcp;
    bool m_bereit = false;
    std::unique_ptr<QProcess> m_proc;
    quint16 m_port = 0;
    QByteArray m_puffer;
};

}  // namespace kulisso::test

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kulisso::test {

// A TCP port on 127.0.0.1 that never completes a connection: listening with the
// smallest accept queue, which a few connections that are never accepted fill.
struct VollerHoerer {
    int fd = -1;
    quint16 port = 0;
    std::vector<std::unique_ptr<QTcpSocket>> fueller;

    VollerHoerer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), l) != 0 || ::listen(fd, 0) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l) != 0)
            return;
        port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i) {
            fueller.push_back(std::make_unique<QTcpSocket>());
            fueller.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        QTest::qWait(300);
    }
    ~VollerHoerer() {
        fueller.clear();
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace kulisso::test
