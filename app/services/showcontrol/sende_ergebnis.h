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

// What became of one switched-on target in the emergency stop: its routing key, the
// peer as the log names it, and whether the stop left. A refused stop (by the rule, or
// for a protocol that has no stop) carries its reason, a failed one the send's error.
struct ScStoppAusgang {
    enum class Art { gesendet, verweigert, fehlgeschlagen };
    QString key;
    QString gegenstelle;
    Art art = Art::gesendet;
    QString grund;
    bool operator==(const ScStoppAusgang&) const = default;
};
// Completes an emergency stop with the outcome of every switched-on target, in target
// order; switched-off targets are not listed.
using ScStoppAlleFertig = std::function<void(const QList<ScStoppAusgang>&)>;

// Time a TCP peer gets to accept the connection, and a projector to greet.
inline constexpr int kScVerbindungsFristMs = 2000;
// A datagram socket stays open this long after its send, a TCP connection this long
// after its write, so the system can still deliver what was handed over.
inline constexpr int kScUdpSchliessenMs = 80;
inline constexpr int kScTcpSchliessenMs = 150;

}  // namespace kulisso
