#include "beenden_signale.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kulisso {

namespace {

// [0] written by the handler, [1] read on the event loop.
int g_beendenPaar[2] = {-1, -1};

extern "C" void beendenSignalBehandeln(int) {
    const int gesichert = errno;
    const char c = 1;
    // Non-blocking: a full pair (signals faster than the loop reads) loses nothing
    // that matters, one byte already asks for the end.
    [[maybe_unused]] const ssize_t n = ::write(g_beendenPaar[0], &c, 1);
    errno = gesichert;
}

}  // namespace

void beendenBeiSignalen() {
    if (g_beendenPaar[0] >= 0 || !QCoreApplication::instance()) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_beendenPaar) != 0) {
        g_beendenPaar[0] = g_beendenPaar[1] = -1;
        return;
    }
    auto* melder = new QSocketNotifier(g_beendenPaar[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(melder, &QSocketNotifier::activated, melder, [] {
        char puffer[64];
        while (::read(g_beendenPaar[1], puffer, sizeof puffer) > 0) {
        }
        // exit() ends nested loops of open dialogs too; closing the window would ask
        // each window first, and a signal does not wait for answers.
        QCoreApplication::exit(0);
    });

    struct sigaction sa {};
    sa.sa_handler = &beendenSignalBehandeln;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &sa, nullptr);
}

}  // namespace kulisso
