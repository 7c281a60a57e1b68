/*
 * Builds the jobs for three text protocols and leaves connecting, port check, time limits and
 * reporting to tcpKurzSenden. The functions differ in the line ending and in what goes before the
 * command; only PJLink sets a greeting check.
 */
#include "services/showcontrol/tcp_text.h"

#include "l10n/app_localizations.h"
#include "services/showcontrol/tcp_kurz.h"

namespace kulisso {

using namespace Qt::Literals::StringLiterals;

void sendPjlink(const QString& host, qint64 port, const QString& befehl, SendeFertig fertig) {
    TcpKurzAuftrag a;
    a.host = host;
    a.port = port;
    a.daten = (befehl + u'\r').toUtf8();
    a.grussPruefen = [](const QString& gruss) -> SendeErgebnis {
        // Only this prefix stops the send; a greeting such as "PJLINK 0" returns nothing and the
        // command is written.
        if (gruss.startsWith(u"PJLINK 1"))
            return tr2(u"Der Projektor verlangt ein PJLink-Passwort, das kann Kulisso noch nicht"_s,
                       u"The projector asks for a PJLink password, Kulisso cannot do that yet"_s);
        return std::nullopt;
    };
    a.grussFehlt = tr2(u"Der Projektor hat sich nicht innerhalb von 2 s gemeldet"_s,
                       u"The projector did not answer within 2 s"_s);
    tcpKurzSenden(std::move(a), std::move(fertig));
}

void sendWatchout(const QString& host, qint64 port, const QString& befehl, SendeFertig fertig) {
    TcpKurzAuftrag a;
    a.host = host;
    a.port = port;
    // Both lines leave in one write, without waiting for an answer to the first.
    a.daten = (u"authenticate 1\r\n"_s + befehl + u"\r\n"_s).toUtf8();
    tcpKurzSenden(std::move(a), std::move(fertig));
}

void sendYamahaRcp(const QString& host, qint64 port, const QString& befehl, SendeFertig fertig) {
    TcpKurzAuftrag a;
    a.host = host;
    a.port = port;
    // "x" becomes "x\n" and "x\n" stays as it is, so no empty line follows the command.
    a.daten = (befehl.endsWith(u'\n') ? befehl : befehl + u'\n').toUtf8();
    tcpKurzSenden(std::move(a), std::move(fertig));
}

}  // namespace kulisso
