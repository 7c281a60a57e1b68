#pragma once
// OSC 1.0 messages as show control writes and reads them.
//
// Written: an address and integer or text arguments (a real or a boolean is sent as
// its text, since every peer we drive takes its numbers as "i"). Read: every common
// tag, so the receiving side can decode what consoles report. Bundles are neither
// written nor read. Pure functions: bytes in, records out; nothing here throws.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace kulisso {

// One argument. Builders produce integers and texts; the reader also gives reals,
// booleans and "none" (tags N and I).
using OscWert = std::variant<std::monostate, qint64, double, bool, QString>;

// An address with its arguments in order (a "payload").
struct OscNachricht {
    QString adresse;
    QList<OscWert> args;
    bool operator==(const OscNachricht&) const = default;
};

// The text form of a value: a text as it is, an integer or real in decimal
// (reals always with a point or an exponent: 440.0), "true"/"false", "null".
QString oscWertText(const OscWert& w);

// The arguments as the show-control log shows them: texts in double quotes, every
// other value as its text, joined by one blank.
QString oscArgumenteText(const QList<OscWert>& args);

// UTF-8 bytes, one zero byte, then zero bytes up to a multiple of 4.
QByteArray oscString(QStringView text);

// The encoded message: address, type tags ("i" for an integer, "s" for anything
// else), then the data. An integer is written as its low 32 bits, big-endian.
QByteArray oscMessage(const QString& adresse, const QList<OscWert>& args = {});

// Decodes one datagram. Nothing when it does not start with "/" (bundles start
// with "#"), when a read would go past the end, or a string is not valid UTF-8.
// An unknown type tag ends the arguments; those read before it are kept.
std::optional<OscNachricht> parseOsc(QByteArrayView daten);

// ---- Framing on stream transports ----------------------------------------------

// How an OSC message is framed on a TCP connection: Eos consoles read the 4-byte
// big-endian length prefix of OSC 1.0; QLab reads SLIP-framed packets (OSC 1.1),
// with an END byte before and after each packet.
enum class OscTcpRahmung { Laengenpraefix, Slip };

QByteArray oscMitLaenge(QByteArrayView nachricht);
QByteArray oscSlip(QByteArrayView nachricht);
QByteArray oscGerahmt(QByteArrayView nachricht, OscTcpRahmung rahmung);

}  // namespace kulisso
