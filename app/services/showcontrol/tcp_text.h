#pragma once
// One line of text per short TCP connection to projectors (PJLink), media servers
// (Watchout) and Yamaha desks (RCP). Replies are not read, except the projector's
// greeting, which says whether it wants a password.

#include "services/showcontrol/sende_ergebnis.h"

#include <QString>

namespace kulisso {

// Waits (2 s) for the projector's greeting; "PJLINK 1" (password wanted) ends the
// send without writing, otherwise the command goes out followed by CR.
void sendPjlink(const QString& host, qint64 port, const QString& befehl, SendeFertig fertig);

// Watchout takes no command before "authenticate 1" on the same connection, so that
// line goes first; every line ends in CR LF.
void sendWatchout(const QString& host, qint64 port, const QString& befehl, SendeFertig fertig);

// The command followed by LF (unless it already ends with one).
void sendYamahaRcp(const QString& host, qint64 port, const QString& befehl, SendeFertig fertig);

}  // namespace kulisso
