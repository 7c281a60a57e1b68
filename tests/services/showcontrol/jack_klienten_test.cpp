// JACK clients opened and closed on two threads at once, as libmpv's sound output does
// beside the MIDI thread: JACK 1's client library started and stopped its message thread
// for each of them, and a start racing a stop left the stop joining a thread that never
// ends; an open beside another now and then failed. Every open must succeed. Run in a
// child, so that a hang fails the test instead of stopping the suite.
#include "jack_quelle.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

using namespace kulisso::test;

TEST(JackKlienten, ZweiFaedenOeffnenUndSchliessenZugleich) {
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    constexpr int kRunden = 200;  // without the mend every run hung within this many
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        std::atomic<int> offen{0};
        const auto oeffnenUndSchliessen = [&] {
            for (int i = 0; i < kRunden; ++i) {
                if (jack_client_t* c = jack_client_open("kulisso-zwei-faeden", JackNoStartServer, nullptr)) {
                    ++offen;
                    jack_client_close(c);
                }
            }
        };
        std::thread a(oeffnenUndSchliessen), b(oeffnenUndSchliessen);
        a.join();
        b.join();
        std::_Exit(offen == 2 * kRunden ? 0 : 1);
    }
    int status = 0;
    const bool fertig = warteBis([&] { return ::waitpid(kind, &status, WNOHANG) == kind; }, 120000);
    if (!fertig) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, &status, 0);
    }
    ASSERT_TRUE(fertig) << "opening and closing JACK clients on two threads hung";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a client did not open";
}
