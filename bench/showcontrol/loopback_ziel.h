#pragma once
// What the show-control benchmarks share: a UDP receiver on 127.0.0.1 standing in for
// a console, and a state that was never started (no box, settings in memory only)
// firing light-free audio cues at it.

#include "providers/app_state.h"

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kulisso::bench {

// `blockierend`: whether `lesen` waits for a datagram or answers at once.
struct LoopbackEmpfaenger {
    int fd;
    sockaddr_in adresse{};
    explicit LoopbackEmpfaenger(bool blockierend = true)
        : fd(::socket(AF_INET, SOCK_DGRAM | (blockierend ? 0 : SOCK_NONBLOCK), 0)) {
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof adresse;
        ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), l);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &l);
    }
    ~LoopbackEmpfaenger() { ::close(fd); }
    LoopbackEmpfaenger(const LoopbackEmpfaenger&) = delete;
    LoopbackEmpfaenger& operator=(const LoopbackEmpfaenger&) = delete;
    quint16 port() const { return ntohs(adresse.sin_port); }
    // Whether a datagram was read.
    bool lesen() {
        char puffer[2048];
        return ::recv(fd, puffer, sizeof puffer, 0) > 0;
    }
};

// Show control switched on and live, one OSC target for the audio department on `port`;
// the cue a GO fires there.
inline Cue audioZielEinrichten(AppState& s, quint16 port) {
    s.scEnabled = true;
    s.scLive = true;
    ScTarget ziel;
    ziel.enabled = true;
    ziel.protocol = QStringLiteral("qlab");
    ziel.port = port;
    s.scTargets.insert(QStringLiteral("audio"), ziel);
    return Cue{.num = QStringLiteral("12"), .gewerk = QStringLiteral("audio")};
}

}  // namespace kulisso::bench
