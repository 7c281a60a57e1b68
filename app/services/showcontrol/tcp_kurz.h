#pragma once
// One short TCP connection that carries one message: connect (2 s), optionally read
// the peer's greeting first, write, report, and drop the connection 150 ms later.
// Used by OSC over TCP and the text protocols of projectors, media servers and desks.

#include "services/showcontrol/sende_ergebnis.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kulisso {

struct TcpKurzAuftrag {
    QString host;
    qint64 port = 0;
    QByteArray daten;
    // When set, the peer speaks first: its greeting (read as Latin-1) is passed here
    // before anything is written; an error text ends the send without writing.
    std::function<SendeErgebnis(const QString& gruss)> grussPruefen;
    // Text for a peer that connects but does not greet within 2 s.
    QString grussFehlt;
};

void tcpKurzSenden(TcpKurzAuftrag auftrag, SendeFertig fertig);

// Reports `ergebnis` to `fertig` from the event loop, never from inside the caller.
void scSpaeterMelden(SendeFertig fertig, SendeErgebnis ergebnis);

// The error text for a port outside 1 to 65535, or nothing when the port is usable.
SendeErgebnis scPortFehler(qint64 port);

}  // namespace kulisso
