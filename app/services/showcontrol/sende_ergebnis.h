#pragma once
// How every show-control send reports back: it never throws and never blocks; it
// completes exactly once, later on the caller's event loop, with nothing on success
// or with an error text worded for the operator.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

using SendeErgebnis = std::optional<QString>;
using SendeFertig = std::function<void(SendeErgebnis)>;
// A send that has not started yet; it reports to the callback it is given.
using SendeVorgang = std::function<void(SendeFertig)>;

// A target whose emergency stop failed to send: its routing key, the peer as the log
// names it, and the send's error. A stop refused by rule is no failure.
struct ScStoppFehler {
    QString key;
    QString gegenstelle;
    QString fehler;
    bool operator==(const ScStoppFehler&) const = default;
};
// Completes an emergency stop with the targets that failed, in target order; empty
// when every stop left.
using ScStoppAlleFertig = std::function<void(const QList<ScStoppFehler>&)>;

// Time a TCP peer gets to accept the connection, and a projector to greet.
inline constexpr int kScVerbindungsFristMs = 2000;
// A datagram socket stays open this long after its send, a TCP connection this long
// after its write, so the system can still deliver what was handed over.
inline constexpr int kScUdpSchliessenMs = 80;
inline constexpr int kScTcpSchliessenMs = 150;

}  // namespace kulisso
