#pragma once
// Widget tests that need OpenGL or a window manager run under a real X server: the test
// runs itself again inside `dbus-run-session -- xvfb-run` on the xcb platform (the
// offscreen platform of the test run has neither), and the parent reports the child's
// outcome.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <optional>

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

// Starts a reparenting window manager (openbox) on the X server of `imKindAusfuehren`
// and waits until it manages the screen; it ends with the returned process. Fails when
// openbox is missing (scripts/deps --test installs it).
inline std::unique_ptr<QProcess> fensterVerwalterStarten() {
    auto wm = std::make_unique<QProcess>();
    wm->setProcessChannelMode(QProcess::MergedChannels);
    wm->start("openbox", {"--sm-disable"});
    EXPECT_TRUE(wm->waitForStarted(10000)) << "openbox is missing (scripts/deps --test)";
    QElapsedTimer uhr;
    uhr.start();
    bool da = false;
    while (!da && uhr.elapsed() < 30000 && wm->state() == QProcess::Running) {
        QProcess frage;
        frage.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        frage.waitForFinished(10000);
        da = frage.readAllStandardOutput().contains("window id");
        if (!da) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_TRUE(da) << "openbox did not take the screen: " << wm->readAll().toStdString();
    return wm;
}

// Where the X server shows the window of `w` (its top-left corner on the screen), as
// opposed to where the toolkit believes it is; nothing when xwininfo fails.
inline std::optional<QPoint> amSchirmOrt(const QWidget* w) {
    QProcess p;
    p.start("xwininfo", {"-id", QString::number(w->window()->winId())});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return std::nullopt;
    const QString aus = QString::fromUtf8(p.readAllStandardOutput());
    const auto wert = [&aus](const char* name) -> std::optional<int> {
        const qsizetype i = aus.indexOf(QLatin1String(name));
        if (i < 0) return std::nullopt;
        bool ok = false;
        const int v = aus.mid(i + qsizetype(qstrlen(name))).section(QLatin1Char('\n'), 0, 0).trimmed().toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    };
    const auto x = wert("Absolute upper-left X:"), y = wert("Absolute upper-left Y:");
    if (!x || !y) return std::nullopt;
    return QPoint(*x, *y) + w->mapTo(w->window(), QPoint(0, 0));
}

inline bool nichtSchwarz(const QImage& bild) {
    for (int y = 0; y < bild.height(); y += 4)
        for (int x = 0; x < bild.width(); x += 4)
            if (qGray(bild.pixel(x, y)) > 40) return true;
    return false;
}

}  // namespace kulisso::test
