// A show computer's devices on a realtime JACK server, as its audio server runs: a run of
// the program (the executable's own start, geraete_kind.cpp) connects the MIDI remote, the
// MTC chase input, a MIDI output or a sound cue's player, then opens a PDF in the prompt
// book, in the Show tab or in the libretto import. A client that activates on such a server
// has libjack lock the whole process's memory, after which Qt Pdf traps on the first page
// it draws. Each run must get through and end with exit code 0, its memory never locked.
// A machine that refuses realtime scheduling or the lock of a whole process's memory (a
// container, commonly) can show none of it: the test says so and is reported as skipped
// (CMakeLists.txt). Which mlockall the program binds is checked on any machine
// (Speichersperre in tests/host).

#include "gemeinsam/libretto_pdf.h"
#include "gemeinsam/warten.h"
#include "host/qt_umgebung.h"
#include "services/showcontrol/jack_quelle.h"
#include "utils/showcontrol/mtc.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <linux/capability.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The script of the prompt book: three pages of text.
QByteArray dreiSeiten() { return librettoPdf({librettoSeite, librettoSeite, librettoSeite}); }

bool schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// Whether clients on the server named run with realtime scheduling, asked as any client
// asks.
bool echtzeitServer(const QString& name) {
    const QByteArray vorher = qgetenv("JACK_DEFAULT_SERVER");
    qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
    bool echtzeit = false;
    {
        // Under the lock of every JACK client of the process.
        std::lock_guard sperre(rtMidiKlientSperre());
        if (jack_client_t* c = jack_client_open("geraete-probe", JackNoStartServer, nullptr)) {
            echtzeit = jack_is_realtime(c) == 1;
            jack_client_close(c);
        }
    }
    qputenv("JACK_DEFAULT_SERVER", vorher);
    return echtzeit;
}

// Why this machine cannot show the lock, if it cannot: libjack locks a process's memory
// only on a server with realtime scheduling, which jackd refuses to run without the right
// to it, and the kernel lets a whole process lock itself only with CAP_IPC_LOCK or no
// bound on locked memory.
std::optional<std::string> maschinenGrenze() {
    // A thread as jackd makes its own.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
    pthread_attr_setschedpolicy(&attr, SCHED_FIFO);
    sched_param prio{};
    prio.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_attr_setschedparam(&attr, &prio);
    pthread_t faden;
    const int r = pthread_create(&faden, &attr, [](void*) -> void* { return nullptr; }, nullptr);
    pthread_attr_destroy(&attr);
    if (r != 0) return "realtime scheduling is refused (" + std::string(std::strerror(r)) + ")";
    pthread_join(faden, nullptr);

    rlimit grenze{};
    if (getrlimit(RLIMIT_MEMLOCK, &grenze) == 0 && grenze.rlim_cur == RLIM_INFINITY) return std::nullopt;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& zeile : status.readAll().split('\n'))
            if (zeile.startsWith("CapEff:") && (zeile.mid(7).trimmed().toULongLong(nullptr, 16) >> CAP_IPC_LOCK) & 1)
                return std::nullopt;
    return "locking a whole process's memory is refused (no CAP_IPC_LOCK, locked memory bounded to " +
           std::to_string(grenze.rlim_cur / 1024) + " kB)";
}

class Geraete : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qtStarten(); }
};

TEST_F(Geraete, PdfOeffnetSichNachJedemGeraetAufEinemEchtzeitServer) {
    ASSERT_TRUE(EigenerJackServer::vorhanden()) << "jackd is missing (scripts/deps --test)";
    if (const std::optional<std::string> grenze = maschinenGrenze())
        GTEST_SKIP() << "machine limit: " << *grenze
                     << ": libjack's lock of the whole memory cannot happen on this machine, so the program's "
                        "refusal of it cannot be shown here.";
    // The test's own server first: its ports' helpers start it, and name it the default.
    ASSERT_TRUE(EigenerJackServer::laeuft()) << EigenerJackServer::protokoll();
    const QString serverName = QStringLiteral("kulisso-echtzeit-%1").arg(QCoreApplication::applicationPid());
    JackServerProzess server(serverName, true);
    ASSERT_TRUE(server.starten()) << server.protokoll();
    ASSERT_TRUE(echtzeitServer(serverName)) << "the server does not run with realtime scheduling\n" << server.protokoll();
    const AndererJackServer anderer(serverName);
    // The devices of the test on that server: a pedal and a time-code source to listen to,
    // and a console to send to.
    JackQuelle pedal("geraete-pedal");
    ASSERT_TRUE(pedal.bereit()) << pedal.fehler() << "\n" << server.protokoll();
    JackQuelle mtc("geraete-mtc");
    ASSERT_TRUE(mtc.bereit()) << mtc.fehler() << "\n" << server.protokoll();
    JackSenke pult("geraete-pult");
    ASSERT_TRUE(pult.bereit()) << pult.fehler() << "\n" << server.protokoll();

    QTemporaryDir material;
    ASSERT_TRUE(material.isValid());
    ASSERT_TRUE(schreiben(material.filePath("regiebuch.pdf"), dreiSeiten()));
    ASSERT_TRUE(schreiben(material.filePath("libretto.pdf"), librettoPdf({librettoSeite})));
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=120",
                            material.filePath("ton.wav")});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();

    // The time-code source sends a full frame ten times a second while a run listens.
    QTimer zeitcode;
    QObject::connect(&zeitcode, &QTimer::timeout, [&mtc] {
        SmpteTime t;
        t.hours = 1;
        mtc.senden(Mtc::fullFrame(t));
    });
    zeitcode.start(100);

    struct Fall {
        const char* geraet;
        const char* ort;
        const char* gezeichnet;
        QString port;
    };
    const Fall faelle[] = {
        {"pedal", "regiebuch", "regiebuch gezeichnet", pedal.name()},
        {"pedal", "vorstellung", "vorstellung gezeichnet", pedal.name()},
        {"pedal", "libretto", "libretto gelesen", pedal.name()},
        {"chase", "regiebuch", "regiebuch gezeichnet", mtc.name()},
        {"ausgang", "regiebuch", "regiebuch gezeichnet", pult.name()},
        {"ton", "vorstellung", "vorstellung gezeichnet", QString()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.geraet) + ", " + f.ort);
        QTemporaryDir zuhause;
        ASSERT_TRUE(zuhause.isValid());
        ASSERT_TRUE(schreiben(material.filePath("port"), f.port.toUtf8()));
        const QString daten = zuhause.filePath("daten");
        {
            // The greeting of a first start is a test of its own.
            QSettings s(zuhause.filePath("config/Kulisso/Kulisso.conf"), QSettings::IniFormat);
            s.setValue("onboarding_seen_v1", true);
        }
        QProcessEnvironment umgebung = programmUmgebung(zuhause.path());
        umgebung.insert("KULISSO_DATEN", daten);
        umgebung.insert("JACK_DEFAULT_SERVER", serverName);
        QProcess kind;
        kind.setProcessEnvironment(umgebung);
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kind.start(KULISSO_GERAETE_KIND, {QString::fromLatin1(f.geraet), QString::fromLatin1(f.ort), material.path()});
        ASSERT_TRUE(kind.waitForStarted(10000));
        QByteArray ausgabe;
        QObject::connect(&kind, &QProcess::readyReadStandardOutput, [&] { ausgabe += kind.readAllStandardOutput(); });
        const bool geendet = warteBis([&] { return kind.state() == QProcess::NotRunning; }, 600000);
        ausgabe += kind.readAllStandardOutput();
        if (!geendet) {
            kind.kill();
            kind.waitForFinished(5000);
        }
        QFile log(QDir(daten).filePath("crash_log.txt"));
        const std::string protokoll = log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : "(no crash log)";
        ASSERT_TRUE(geendet) << "the run did not end:\n" << ausgabe.toStdString();
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << ausgabe.toStdString() << "\ncrash log:\n" << protokoll;
        EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains(QByteArray(f.gezeichnet) + '\n')) << ausgabe.toStdString();
        EXPECT_TRUE(ausgabe.contains("fertig\n")) << ausgabe.toStdString();
        // Neither the device nor the PDF locks memory: what is locked stays what libraries
        // lock of their own at the start (a few pages for secrets).
        QList<QByteArray> gesperrt;
        for (const QByteArray& zeile : ausgabe.split('\n'))
            if (zeile.startsWith("VmLck: ")) gesperrt << zeile.mid(7);
        EXPECT_EQ(gesperrt.size(), 3) << ausgabe.toStdString();
        for (qsizetype i = 1; i < gesperrt.size(); ++i)
            EXPECT_EQ(gesperrt[i], gesperrt[0]) << (i == 1 ? "with the device" : "after the PDF");
    }
}

}  // namespace
