#pragma once
// Widget tests that need OpenGL run under a real X server: the test runs itself again
// inside `dbus-run-session -- xvfb-run -a` on the xcb platform (the offscreen platform
// of the test run has no OpenGL), and the parent reports the child's outcome.

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace kulisso::test {

// Set in the child's environment.
inline const char* const kImKind = "KULISSO_VIDEO_UNTER_X";

inline bool imKind() { return qEnvironmentVariableIsSet(kImKind); }

// Runs the current test again under Xvfb with a session bus; skips when the tools are
// missing or the child found no OpenGL, and fails with the child's output otherwise.
inline void imKindAusfuehren() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kImKind, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("dbus-run-session", {"--", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24",
                                 QCoreApplication::applicationFilePath(), "--gtest_filter=" + filter});
    if (!p.waitForStarted(30000)) GTEST_SKIP() << "dbus-run-session or xvfb-run not available";
    ASSERT_TRUE(p.waitForFinished(180000));
    const QString aus = QString::fromUtf8(p.readAll());
    if (aus.contains("[  SKIPPED ]")) GTEST_SKIP() << "under Xvfb: " << aus.right(600).toStdString();
    EXPECT_EQ(p.exitCode(), 0) << aus.toStdString();
    EXPECT_TRUE(aus.contains("[  PASSED  ] 1 test")) << aus.toStdString();
}

inline bool nichtSchwarz(const QImage& bild) {
    for (int y = 0; y < bild.height(); y += 4)
        for (int x = 0; x < bild.width(); x += 4)
            if (qGray(bild.pixel(x, y)) > 40) return true;
    return false;
}

}  // namespace kulisso::test
