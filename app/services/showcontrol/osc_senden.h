#pragma once
// OSC to a console or playback program: one datagram per message over UDP, or one
// framed message per short TCP connection. Call on a thread with a running Qt event
// loop (the main loop); every send owns its socket until its delayed close, so
// sends started together share nothing and never wait for one another.

#include "services/showcontrol/sende_ergebnis.h"
#include "utils/showcontrol/osc.h"

#include <QByteArray>
#include <QString>

namespace kulisso {

// Sends the message as one UDP datagram. The datagram leaves before this returns
// when `host` is an IP address; a host name is looked up first (at most 2 s).
void sendOsc(const QString& host, qint64 port, const QString& adresse, const QList<OscWert>& args,
             SendeFertig fertig);

// Sends ready-encoded bytes as one UDP datagram (the same path as `sendOsc`).
void sendeUdp(const QString& host, qint64 port, QByteArray daten, SendeFertig fertig);

// Sends the message over a new TCP connection (at most 2 s to connect), framed as the
// peer reads it, then closes the connection; nothing is read back.
void sendOscTcp(const QString& host, qint64 port, const QString& adresse, const QList<OscWert>& args,
                OscTcpRahmung rahmung, SendeFertig fertig);

}  // namespace kulisso
