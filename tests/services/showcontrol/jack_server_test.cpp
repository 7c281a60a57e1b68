// The JACK servers the tests start are the machine's, not the test's: jackd1 keeps at
// most eight in a list of the machine's, so a server that outlives its test process
// takes a place away from every later run until the machine restarts.
#include "jack_quelle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace kulisso::test;

namespace {

// Gone, or a zombie nobody reaps: either way it runs no more.
bool laeuftNichtMehr(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype klammer = text.lastIndexOf(')');
    return klammer < 0 || text.mid(klammer + 2, 1) == "Z";
}

}  // namespace

TEST(JackTestServer, EndetMitSeinemTestprozess) {
    if (const QByteArray name = qgetenv("KULISSO_JACK_WAISE"); !name.isEmpty()) {
        // The child: a test process with a running server that dies at once, as one
        // killed by a crash or by ctest's time-out does.
        JackServerProzess server(QString::fromUtf8(name));
        if (!server.starten()) std::_Exit(3);
        std::printf("jackd-pid %lld\n", static_cast<long long>(server.pid()));
        std::fflush(stdout);
        std::raise(SIGKILL);
    }
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("KULISSO_JACK_WAISE"),
                    QStringLiteral("kulisso-test-%1-waise").arg(QCoreApplication::applicationPid()));
    kind.setProcessEnvironment(umgebung);
    kind.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=JackTestServer.EndetMitSeinemTestprozess")});
    ASSERT_TRUE(kind.waitForFinished(180000));
    const QByteArray ausgabe = kind.readAllStandardOutput();
    ASSERT_EQ(kind.exitStatus(), QProcess::CrashExit) << ausgabe.toStdString();
    const qsizetype stelle = ausgabe.indexOf("jackd-pid ");
    ASSERT_GE(stelle, 0) << ausgabe.toStdString();
    const qint64 pid = ausgabe.mid(stelle + 10).split('\n').first().toLongLong();
    ASSERT_GT(pid, 0);

    const bool beendet = QTest::qWaitFor([pid] { return laeuftNichtMehr(pid); }, 30000);
    if (!beendet) ::kill(pid_t(pid), SIGTERM);  // not left behind by this test either
    EXPECT_TRUE(beendet) << "the server outlived the test process that started it";
}
