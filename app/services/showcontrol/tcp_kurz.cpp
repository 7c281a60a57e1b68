/*
 * Carries one message over one TCP connection and reports the result once. tcpKurzSenden turns
 * away a bad port, otherwise it creates a TcpKurz whose socket signals lead it through connecting,
 * an optional greeting and writing, with one timer restarted for each phase. Success, error and
 * timeout all meet in ende, which queues the report through scSpaeterMelden and schedules the
 * deletion.
 */
#include "services/showcontrol/tcp_kurz.h"

#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace kulisso {

void scSpaeterMelden(SendeFertig fertig, SendeErgebnis ergebnis) {
    // An empty callback is dropped here, so callers may pass one on without checking.
    if (!fertig) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [fertig = std::move(fertig), ergebnis = std::move(ergebnis)]() mutable { fertig(std::move(ergebnis)); },
        Qt::QueuedConnection);
}

SendeErgebnis scPortFehler(qint64 port) {
    using namespace Qt::Literals::StringLiterals;
    // Checked at full width, before the port is narrowed to quint16: 70000 would otherwise become
    // 4464.
    if (port >= 1 && port <= 65535) return std::nullopt;
    return tr2(u"Ungültiger Port: "_s, u"Invalid port: "_s) + QString::number(port);
}

namespace {

using namespace Qt::Literals::StringLiterals;

// Owns itself: deletes itself 150 ms after it has reported.
class TcpKurz : public QObject {
public:
    TcpKurz(TcpKurzAuftrag a, SendeFertig f) : m_a(std::move(a)), m_fertig(std::move(f)) {
        m_sock.setProxy(QNetworkProxy::NoProxy);
        m_frist.setSingleShot(true);
        connect(&m_frist, &QTimer::timeout, this, &TcpKurz::fristAbgelaufen);
        connect(&m_sock, &QTcpSocket::connected, this, &TcpKurz::verbunden);
        connect(&m_sock, &QTcpSocket::readyRead, this, &TcpKurz::gelesen);
        connect(&m_sock, &QTcpSocket::bytesWritten, this, &TcpKurz::geschrieben);
        // An error that comes after the report, such as the peer closing the connection, also
        // lands in ende and is ignored there.
        connect(&m_sock, &QTcpSocket::errorOccurred, this, [this] { ende(m_sock.errorString()); });
    }

    void start() {
        m_frist.start(kScVerbindungsFristMs);
        m_sock.connectToHost(m_a.host.trimmed(), quint16(m_a.port));
    }

private:
    enum class Phase { Verbinden, Gruss, Schreiben };

    void verbunden() {
        if (m_gemeldet) return;
        if (m_a.grussPruefen) {
            m_phase = Phase::Gruss;
            // The greeting gets its own 2 s: a peer that accepts after 1.5 s has until 3.5 s after
            // the start.
            m_frist.start(kScVerbindungsFristMs);
            // Bytes that are already buffered are taken now, because a peer that has said
            // everything may cause no further readyRead.
            if (m_sock.bytesAvailable() > 0) gelesen();
        } else {
            schreiben();
        }
    }

    void gelesen() {
        if (m_gemeldet || m_phase != Phase::Gruss) {
            m_sock.readAll();  // replies are not read
            return;
        }
        // The pieces add up: "PJLINK" alone has 6 bytes and no line end, so it waits; once " 0"
        // follows there are 8 and the check runs.
        m_gruss += m_sock.readAll();
        // A greeting may arrive in pieces; wait for its line end or its first word.
        if (!m_gruss.contains('\r') && !m_gruss.contains('\n') && m_gruss.size() < 8) return;
        if (SendeErgebnis f = m_a.grussPruefen(QString::fromLatin1(m_gruss))) {
            ende(f);
            return;
        }
        schreiben();
    }

    void schreiben() {
        m_phase = Phase::Schreiben;
        m_frist.start(kScVerbindungsFristMs);
        if (m_sock.write(m_a.daten) < 0) {
            ende(m_sock.errorString());
            return;
        }
        m_sock.flush();
        // Covers data that flush handed over completely, and an empty message, for which no
        // bytesWritten would come. If geschrieben was quicker, ende ignores this second call.
        if (m_sock.bytesToWrite() == 0) ende(std::nullopt);
    }

    void geschrieben() {
        if (m_phase == Phase::Schreiben && m_sock.bytesToWrite() == 0) ende(std::nullopt);
    }

    void fristAbgelaufen() {
        switch (m_phase) {
        case Phase::Verbinden:
            ende(tr2(u"Keine Verbindung innerhalb von 2 s"_s, u"No connection within 2 s"_s));
            break;
        case Phase::Gruss: ende(m_a.grussFehlt); break;
        case Phase::Schreiben:
            ende(tr2(u"Senden nicht innerhalb von 2 s abgeschlossen"_s, u"Sending did not finish within 2 s"_s));
            break;
        }
        // The object still exists here, since ende only schedules its deletion; errors from the
        // abort find m_gemeldet set.
        m_sock.abort();
    }

    void ende(SendeErgebnis ergebnis) {
        if (m_gemeldet) return;
        m_gemeldet = true;
        m_frist.stop();
        // Success means that the bytes were handed to the system, not that the peer has acted on
        // them.
        scSpaeterMelden(std::move(m_fertig), std::move(ergebnis));
        QTimer::singleShot(kScTcpSchliessenMs, this, [this] {
            m_sock.abort();
            deleteLater();
        });
    }

    TcpKurzAuftrag m_a;
    SendeFertig m_fertig;
    QTcpSocket m_sock{this};
    QTimer m_frist{this};
    QByteArray m_gruss;
    Phase m_phase = Phase::Verbinden;
    bool m_gemeldet = false;
};

}  // namespace

void tcpKurzSenden(TcpKurzAuftrag auftrag, SendeFertig fertig) {
    if (SendeErgebnis f = scPortFehler(auftrag.port)) {
        scSpaeterMelden(std::move(fertig), f);
        return;
    }
    // The pointer is not kept. start arms the timer, so a silent peer also leads to ende and the
    // deletion.
    auto* v = new TcpKurz(std::move(auftrag), std::move(fertig));
    v->start();
}

}  // namespace kulisso
