#pragma once
// Widget tests that need OpenGL run under a real X server: the test runs itself again
// inside `dbus-run-session -- xvfb-run` on the xcb platform (the offscreen platform
// of the test run has no OpenGL), and the parent reports the child's outcome.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace kulisso::test {

// Set in the child's environment.
inline const char* const kImKind = "KULISSO_VIDEO_UNTER_X";

inline bool imKind() { return qEnvironmentVariableIsSet(kImKind); }

// Runs the current test again under Xvfb with a session bus and fails with the child's
// output unless it passed. Missing tools or a child without OpenGL fail too: scripts/deps
// installs them, and a skip would hide a missing install step.
inline void imKindAusfuehren() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kImKind, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    // xvfb-run's own choice of a free display ("-a") races with other tests starting a
    // server at the same moment; a display number of this process's own, tried again on
    // a clash, does not.
    QString aus;
    int code = -1;
    static int aufruf = 0;
    for (int versuch = 0; versuch < 8; ++versuch) {
        const int anzeige =
            200 + int((QCoreApplication::applicationPid() * 7 + (aufruf++) * 1013) % 30000);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("dbus-run-session", {"--", "xvfb-run", "-n", QString::number(anzeige), "-s",
                                     "-screen 0 1024x768x24 -nolisten tcp",
                                     QCoreApplication::applicationFilePath(), "--gtest_filter=" + filter});
        ASSERT_TRUE(p.waitForStarted(30000)) << "dbus-run-session or xvfb-run is missing (scripts/deps --test)";
        ASSERT_TRUE(p.waitForFinished(180000));
        aus = QString::fromUtf8(p.readAll());
        code = p.exitCode();
        const bool belegt = aus.contains("already active") || aus.contains("could not connect to display") ||
                            aus.contains("Authorization required") || aus.contains("Xvfb failed to start");
        if (!belegt) break;
    }
    EXPECT_EQ(code, 0) << aus.toStdString();
    EXPECT_TRUE(aus.contains("[  PASSED  ] 1 test")) << aus.toStdString();
}

// Drags with the real pointer (xdotool, under the X server of `imKindAusfuehren`) from
// the screen point `a` (or the middle of a widget) to the screen point `nach`, past the toolkit's drag distance on
// the way, and waits until the pointer is let go; the toolkit's own drag and drop runs
// meanwhile. Fails when xdotool is missing or fails.
inline void mitDerMausZiehen(const QPoint& a, const QPoint& nach) {
    const auto punkt = [](const QPoint& q) { return QStringList{QString::number(q.x()), QString::number(q.y())}; };
    QProcess maus;
    maus.start("xdotool", QStringList{"mousemove"} + punkt(a) + QStringList{"sleep", "0.3", "mousedown", "1", "sleep", "0.2", "mousemove"} +
                              punkt(a + QPoint(0, 12)) + QStringList{"sleep", "0.2", "mousemove"} + punkt(nach) +
                              QStringList{"sleep", "0.2", "mousemove"} + punkt(nach + QPoint(2, 0)) +
                              QStringList{"sleep", "0.3", "mouseup", "1"});
    ASSERT_TRUE(maus.waitForStarted(10000)) << "xdotool is missing (scripts/deps --test)";
    QElapsedTimer uhr;
    uhr.start();
    while (maus.state() != QProcess::NotRunning && uhr.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(maus.state(), QProcess::NotRunning) << "xdotool did not finish";
    EXPECT_EQ(maus.exitCode(), 0) << maus.readAllStandardError().toStdString();
    QCoreApplication::processEvents();
}

inline void mitDerMausZiehen(QWidget* von, const QPoint& nach) {
    ASSERT_NE(von, nullptr);
    mitDerMausZiehen(von->mapToGlobal(von->rect().center()), nach);
}

inline bool nichtSchwarz(const QImage& bild) {
    for (int y = 0; y < bild.height(); y += 4)
        for (int x = 0; x < bild.width(); x += 4)
            if (qGray(bild.pixel(x, y)) > 40) return true;
    return false;
}

}  // namespace kulisso::test
