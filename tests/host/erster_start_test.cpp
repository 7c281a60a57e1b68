// The real program at its first start on a real X server: the splash and the welcome
// dialog above it wait for the user without keeping a core busy.

#include "qt_umgebung.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace kulisso;

namespace {

// An X server of its own; the display number it chose, or empty when Xvfb is missing.
class EigenesX {
public:
    EigenesX() {
        int rohr[2];
        if (::pipe(rohr) != 0) return;
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({"-displayfd", QString::number(rohr[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        server_.setChildProcessModifier([fd = rohr[1]] { ::fcntl(fd, F_SETFD, 0); });
        server_.start();
        ::close(rohr[1]);
        if (server_.waitForStarted(10000)) {
            char c = 0;
            while (::read(rohr[0], &c, 1) == 1 && c != '\n') nummer_ += c;
        }
        ::close(rohr[0]);
    }
    ~EigenesX() {
        server_.terminate();
        server_.waitForFinished(10000);
    }
    QString anzeige() const { return nummer_.isEmpty() ? QString() : ":" + QString::fromLatin1(nummer_); }

private:
    QProcess server_;
    QByteArray nummer_;
};

// User and system CPU time of a process so far, in clock ticks.
long long cpuTicks(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray zeile = f.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> felder = zeile.mid(zeile.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 13) return -1;
    return felder[11].toLongLong() + felder[12].toLongLong();  // utime, stime
}

}  // namespace

// The program starts as on a new computer: the splash animates and the welcome dialog
// waits above it. Over the quietest two seconds of the first twelve the process uses
// at most a third of a core (it used about 0.7 of a core, sixty full-window frames a
// second). The bound is loose on purpose: start-up takes its own time on a slow
// machine, which is why the quietest window counts; the strict goal of a few per cent
// is measured by bench_splash.
TEST(ErsterStart, SplashUndWillkommenHaltenKeinenKernBeschaeftigt) {
    test::qtStarten();
    EigenesX x;
    if (x.anzeige().isEmpty()) GTEST_SKIP() << "Xvfb is not available";
    QTemporaryDir heim;
    ASSERT_TRUE(heim.isValid());
    QProcessEnvironment env = test::programmUmgebung(heim.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.anzeige());
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess programm;
    programm.setProcessEnvironment(env);
    programm.setProcessChannelMode(QProcess::MergedChannels);
    programm.start(QStringLiteral(KULISSO_PROGRAMM), {});
    ASSERT_TRUE(programm.waitForStarted(10000));
    const qint64 pid = programm.processId();

    const long long proSekunde = ::sysconf(_SC_CLK_TCK);
    std::vector<long long> proben;  // CPU ticks every half second
    for (int i = 0; i <= 24 && programm.state() == QProcess::Running; ++i) {
        proben.push_back(cpuTicks(pid));
        QTest::qWait(500);
    }
    const bool lief = programm.state() == QProcess::Running;
    programm.kill();
    programm.waitForFinished(10000);
    ASSERT_TRUE(lief) << programm.readAll().toStdString();
    ASSERT_GE(proben.size(), 20u);
    long long ruhigste = proben.back() - proben.front();
    for (size_t i = 4; i < proben.size(); ++i) ruhigste = std::min(ruhigste, proben[i] - proben[i - 4]);
    const double anteil = double(ruhigste) / double(proSekunde) / 2.0;
    EXPECT_LT(anteil, 0.35) << "share of one core over the quietest two seconds";
}

// The window comes on the screen with its first frame. When it is first shown, the state
// has read the current production and the shell with its first screen stands in it
// (shown before the start, it stood blank while a large show was read); and the steps
// that wait for the first frame (the other productions' read, the tag pass, the welcome)
// run once the window has been exposed, which paints that frame, not before it. What the
// start left queued has run before the window is shown: queued ahead of its first expose,
// it kept the mapped window blank meanwhile.
TEST(ErsterStart, FensterKommtMitSeinemErstenBild) {
    test::qtStarten();
    EigenesX x;
    QTemporaryDir heim;
    ASSERT_TRUE(heim.isValid());
    QProcessEnvironment env = test::programmUmgebung(heim.path());
    // On a real X server where there is one: its map and expose are what the user sees.
    if (!x.anzeige().isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", x.anzeige());
    }
    env.insert("KULISSO_DATEN", heim.filePath("daten"));
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess kind;
    kind.setProcessEnvironment(env);
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(QStringLiteral(KULISSO_ERSTES_BILD_KIND), {});
    ASSERT_TRUE(kind.waitForStarted(10000));
    ASSERT_TRUE(test::warteBis([&] { return kind.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(kind.exitCode(), 0);
    EXPECT_EQ(kind.readAllStandardOutput().trimmed().toStdString(), "shell 1 vorher 1 danach 1");
}
