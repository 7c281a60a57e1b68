#include "utils/host/hintergrund.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kulisso {

namespace {
thread_local bool t_gesenkt = false;
constexpr int kHintergrundNice = 10;
}  // namespace

void alsHintergrundThread() {
    if (t_gesenkt) return;
    t_gesenkt = true;
    // On Linux the nice value belongs to the thread named by its id, not to the process.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    const int jetzt = ::getpriority(PRIO_PROCESS, tid);
    if (jetzt < kHintergrundNice) (void)::setpriority(PRIO_PROCESS, tid, kHintergrundNice);
}

}  // namespace kulisso
