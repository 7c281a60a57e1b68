// Real processes: a second process cannot open a box that is open, and a writer killed
// with SIGKILL at random moments never loses a flushed value nor leaves anything wrong.

#include "test_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Runs f in a child process and returns its exit code (or 128 + signal).
int inChild(const std::function<int()>& f) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = f();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

enum : int { refusedAtOnce = 10, opened = 11, otherError = 12 };

int tryToOpen(const QString& folder) {
    alarm(10);  // a lock that waited would end here, as a failure
    QuelmImpl root(FileSystem::platform(), [](const QString&) {});
    root.init(folder);
    try {
        auto box = root.openBox("gesperrt");
        box->put("vom kind", 1);
        return opened;
    } catch (const QuelmFileError& e) {
        return e.errorNumber() == EWOULDBLOCK ? refusedAtOnce : otherError;
    }
}

}  // namespace

TEST(ProcessTest, ASecondProcessCannotOpenAnOpenBox) {
    QTemporaryDir dir;
    {
        QuietStore store;
        store.root.init(dir.path());
        auto box = store.root.openBox("gesperrt");
        EXPECT_EQ(inChild([&] { return tryToOpen(dir.path()); }), refusedAtOnce);
        // The refused process leaves the holder's lock file alone.
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("gesperrt.lock")));
        EXPECT_TRUE(box->put("vom elter", 1).ok());
    }
    EXPECT_EQ(inChild([&] { return tryToOpen(dir.path()); }), opened);
    QuietStore store;
    store.root.init(dir.path());
    EXPECT_EQ(store.root.openBox("gesperrt")->keys(), (QList<QuelmKey>{"vom elter", "vom kind"}));
}

// --- SIGKILL ------------------------------------------------------------------------------

namespace {

constexpr int keyCount = 40;

// Operation i of the writer: a put, or every 11th a delete. Texts start with their number.
struct WriterOp {
    QString key;
    std::optional<QString> value;
};

WriterOp writerOp(qint64 i, bool large) {
    if (i % 11 == 10) return {QStringLiteral("k%1").arg((i * 7) % keyCount), std::nullopt};
    const int size = int((i * 37) % 700) + (large ? 300 : 0);
    return {QStringLiteral("k%1").arg(i % keyCount),
            QStringLiteral("%1:").arg(i) + QString(size, QLatin1Char('a' + i % 26))};
}

void applyOp(std::map<QString, QString>& s, qint64 i, bool large) {
    const WriterOp op = writerOp(i, large);
    if (op.value)
        s[op.key] = *op.value;
    else
        s.erase(op.key);
}

// The child: from operation `first` on, each operation, then flush, then report its number.
[[noreturn]] void writer(const QString& folder, qint64 first, int reportFd, bool compactEach) {
    QuelmImpl root(FileSystem::platform(), [](const QString&) {});
    root.init(folder);
    try {
        auto box = root.openBox("absturz");
        for (qint64 i = first;; ++i) {
            const WriterOp op = writerOp(i, compactEach);
            const QuelmResult r = op.value ? box->put(op.key, *op.value) : box->deleteKey(op.key);
            if (!r.ok() || !box->flush().ok()) _exit(2);
            if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
            if (compactEach && !box->compact().ok()) _exit(4);
        }
    } catch (...) {
        _exit(5);
    }
}

struct KillRound {
    int kills = 0;
    int recoveries = 0;
    int compactionsCut = 0;
};

// Reads one report of the writer; false when none came within five seconds.
bool nextReport(int fd, qint64& report) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return false;
    return read(fd, &report, sizeof report) == sizeof report;
}

// Each round lets the writer complete 0 to 3 operations, waits a random while more and
// kills it: so kills land while it opens, writes, flushes and (when asked) compacts.
KillRound killRepeatedly(const QString& folder, int kills, int maxWaitMs, bool compactEach) {
    KillRound round;
    std::mt19937 random(42);
    qint64 done = -1;  // the last operation the box holds
    std::map<QString, QString> model;  // what it holds
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "pipe";
            return round;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            writer(folder, done + 1, fds[1], compactEach);
        }
        close(fds[1]);
        qint64 reported = done;
        bool alive = true;
        for (int r = random() % 4; r > 0 && alive; --r) alive = nextReport(fds[0], reported);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (maxWaitMs * 1000)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!alive || !WIFSIGNALED(status)) {
            ADD_FAILURE() << "the writer stopped by itself (" << status << ")";
            close(fds[0]);
            return round;
        }
        qint64 n;
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);
        ++round.kills;
        if (QFileInfo::exists(folder + "/absturz.quelmc")) ++round.compactionsCut;

        // Everything reported was flushed; the one operation after it may have reached the
        // file too. Nothing else may be in the box.
        QuietStore store;
        store.root.init(folder);
        auto box = store.root.openBox("absturz");
        if (!store.lines.isEmpty()) ++round.recoveries;
        std::map<QString, QString> now;
        for (const QuelmKey& key : box->keys()) now[key.toString()] = box->get(key).toString();
        std::map<QString, QString> candidate = model;
        for (qint64 i = done + 1; i <= reported; ++i) applyOp(candidate, i, compactEach);
        if (now != candidate) applyOp(candidate, ++reported, compactEach);
        if (now == candidate) {
            done = reported;
            model = std::move(candidate);
        } else {
            ADD_FAILURE() << "after kill " << k << " the box holds neither the state after operation "
                          << reported - 1 << " nor the one after it";
            return round;
        }
    }
    EXPECT_GT(done, kills) << "the writer hardly got to write";
    return round;
}

}  // namespace

// The writer runs in a memory-backed folder when there is one: page cache survives a
// SIGKILL on any file system, and without a device's sync latency the writer gets through
// many operations between kills. What a power cut does is the power-cut test's business.
QString killFolderTemplate() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/quelm-XXXXXX")
                                                               : QDir::tempPath() + QStringLiteral("/quelm-XXXXXX");
}

TEST(ProcessTest, SigkillNeverLosesAFlushedValue) {
    QTemporaryDir dir(killFolderTemplate());
    const KillRound round = killRepeatedly(dir.path(), 200, 5, false);
    EXPECT_EQ(round.kills, 200);
}

TEST(ProcessTest, SigkillDuringCompactionNeverLosesAFlushedValue) {
    QTemporaryDir dir(killFolderTemplate());
    const KillRound round = killRepeatedly(dir.path(), 50, 5, true);
    EXPECT_EQ(round.kills, 50);
    // The writer spends most of its time compacting, so some kills must land there.
    EXPECT_GT(round.compactionsCut, 0);
}
