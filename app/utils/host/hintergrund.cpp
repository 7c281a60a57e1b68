#include "utils/host/hintergrund.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kulisso {

namespace {
std::atomic_bool g_hintergrundSenken{true};
thread_local bool t_gesenkt = false;
thread_local int t_vorher = 0;  // the weight the thread had before it was lowered
constexpr int kHintergrundNice = 10;
}  // namespace

void alsHintergrundThread() {
    const bool senken = g_hintergrundSenken.load(std::memory_order_relaxed);
    if (t_gesenkt == senken) return;
    t_gesenkt = senken;
    // On Linux the nice value belongs to the thread named by its id, not to the process.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    if (!senken) {
        // Raising a weight may need a privilege; without it the thread stays lowered.
        (void)::setpriority(PRIO_PROCESS, tid, t_vorher);
        return;
    }
    errno = 0;
    const int jetzt = ::getpriority(PRIO_PROCESS, tid);
    t_vorher = errno == 0 ? jetzt : 0;
    if (jetzt < kHintergrundNice) (void)::setpriority(PRIO_PROCESS, tid, kHintergrundNice);
}

bool setHintergrundSenken(bool senken) { return g_hintergrundSenken.exchange(senken); }

}  // namespace kulisso
