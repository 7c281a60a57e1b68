// Background threads lower only themselves, once, and stay lowered.

#include "utils/host/hintergrund.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

using namespace kulisso;

namespace {

int eigeneNice() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

}  // namespace

TEST(Hintergrund, SenktNurDenEigenenThreadUndNurEinmal) {
    const int vorher = eigeneNice();
    int imThread = -100, nachZweitemAufruf = -100;
    std::thread t([&] {
        alsHintergrundThread();
        imThread = eigeneNice();
        // A later call (the next task on a pooled thread) leaves it as it is.
        alsHintergrundThread();
        nachZweitemAufruf = eigeneNice();
    });
    t.join();
    EXPECT_GE(imThread, 10);
    EXPECT_EQ(nachZweitemAufruf, imThread);
    // The calling thread and the threads it starts later keep their weight.
    EXPECT_EQ(eigeneNice(), vorher);
    int neuerThread = -100;
    std::thread([&] { neuerThread = eigeneNice(); }).join();
    EXPECT_EQ(neuerThread, vorher);
}

// Tests that wait for background work turn lowering off: a thread then keeps its weight,
// and one lowered before takes its old weight again at its next call.
TEST(Hintergrund, AusgeschaltetBleibtDerThreadNormal) {
    const int vorher = eigeneNice();
    int aus = -100, an = -100, wiederAus = -100;
    bool darfHeben = true;
    const bool alt = setHintergrundSenken(false);
    std::thread t([&] {
        alsHintergrundThread();
        aus = eigeneNice();
        setHintergrundSenken(true);
        alsHintergrundThread();
        an = eigeneNice();
        // Raising a thread's weight may need a privilege this run does not have.
        const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
        darfHeben = ::setpriority(PRIO_PROCESS, tid, an - 1) == 0;
        if (darfHeben) (void)::setpriority(PRIO_PROCESS, tid, an);
        setHintergrundSenken(false);
        alsHintergrundThread();
        wiederAus = eigeneNice();
    });
    t.join();
    setHintergrundSenken(alt);
    EXPECT_EQ(aus, vorher);
    EXPECT_GE(an, 10);
    if (darfHeben && vorher < 10) EXPECT_EQ(wiederAus, vorher);
}
