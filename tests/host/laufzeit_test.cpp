// Where the single-instance socket may lie when the session gives no runtime folder,
// and how the program ends on SIGTERM, SIGHUP and SIGINT.

#include "beenden_signale.h"
#include "instanz_wache.h"
#include "providers/app_state.h"
#include "qt_umgebung.h"
#include "gemeinsam/warten.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using kulisso::test::warteBis;

using namespace kulisso;

namespace {

// Checks which folder InstanzWache picks for its socket, and that ending on a signal keeps a
// pending edit. A table of prepared folders goes through laufzeitOrdner directly; then the real
// program is started without a runtime folder while another user occupies the names in the shared
// one. For the signals the test binary starts itself as a child, signals it and reads the child's
// data folder back. Several cases give folders to another user, which needs root.
mode_t ordnerModus(const QString& pfad) {
    struct stat st {};
    // lstat does not follow a link, so a link reports its own mode and not its target's. A failed
    // call gives 0, which cannot pass for the expected 0700.
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Someone else's: the tests run as root and hand the folder to another user.
constexpr uid_t kFremd = 4242;
void gibFremdem(const QString& pfad) {
    QDir().mkpath(pfad);
    // Changes the owner of the last folder alone. Parents that mkpath had to create stay with the
    // test's user, so in the fallback folder just the entry with our name is foreign.
    ASSERT_EQ(::chown(QFile::encodeName(pfad).constData(), kFremd, kFremd), 0) << "the tests run as root";
}

// The name expected inside a shared folder carries the effective user id, so it is "kulisso-0" for
// root.
const QString kEigenerName = QStringLiteral("kulisso-") + QString::number(::geteuid());

TEST(Laufzeitordner, NurEinEigenerPrivaterOrdnerNieEinFesterNameImGeteiltenOrdner) {
    // One situation: vorbereiten sets up the three paths, mitXdg says whether the first is passed
    // at all, and erwartet names the place that must be chosen.
    struct Fall {
        const char* name;
        std::function<void(const QString& xdg, const QString& temp, const QString& ausweich)> vorbereiten;
        bool mitXdg;
        const char* erwartet;  // "xdg", "temp", "ausweich" or "" for none
    };
    // An own folder that is too open is kept and tightened, as with 0777 and 0755 here. One that
    // belongs to someone else, or a link or file in its place, is passed over for the next
    // candidate.
    const std::vector<Fall> faelle = {
        {"eigener Laufzeitordner", [](auto& x, auto&, auto&) { QDir().mkpath(x); ::chmod(QFile::encodeName(x).constData(), 0700); }, true, "xdg"},
        {"Laufzeitordner eines anderen", [](auto& x, auto&, auto&) { gibFremdem(x); }, true, "temp"},
        {"Laufzeitordner für alle offen", [](auto& x, auto&, auto&) { QDir().mkpath(x); ::chmod(QFile::encodeName(x).constData(), 0777); }, true, "xdg"},
        {"ohne Laufzeitordner", [](auto&, auto&, auto&) {}, false, "temp"},
        {"eigener Name im Temp gehört einem anderen", [](auto&, auto& t, auto&) { gibFremdem(QDir(t).filePath(kEigenerName)); }, false, "ausweich"},
        {"eigener Name im Temp ist eine Verknüpfung",
         [](auto&, auto& t, auto& a) {
             // The link's target is a folder of the test's own user, so a check that followed the
             // link would accept it.
             QDir().mkpath(a + "/anderswo");
             QFile::link(a + "/anderswo", QDir(t).filePath(kEigenerName));
         },
         false, "ausweich"},
        {"eigener Name im Temp ist eine Datei", [](auto&, auto& t, auto&) { QFile f(QDir(t).filePath(kEigenerName)); (void)f.open(QIODevice::WriteOnly); }, false, "ausweich"},
        {"eigener alter Ordner, zu offen", [](auto&, auto& t, auto&) { QDir().mkpath(QDir(t).filePath(kEigenerName)); ::chmod(QFile::encodeName(QDir(t).filePath(kEigenerName)).constData(), 0755); }, false, "temp"},
        {"beide besetzt",
         [](auto&, auto& t, auto& a) {
             // With both fallbacks taken there is no folder left, and laufzeitOrdner must return
             // an empty string.
             gibFremdem(QDir(t).filePath(kEigenerName));
             gibFremdem(QDir(a).filePath(kEigenerName));
         },
         false, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QTemporaryDir wurzel;
        ASSERT_TRUE(wurzel.isValid());
        const QString xdg = wurzel.filePath("laufzeit"), temp = wurzel.filePath("tmp"), ausweich = wurzel.filePath("cache");
        // The other two paths are left missing unless the case makes them, so laufzeitOrdner has
        // to create the cache path itself when it falls back to it.
        QDir().mkpath(temp);
        f.vorbereiten(xdg, temp, ausweich);
        const QString ordner = InstanzWache::laufzeitOrdner(f.mitXdg ? xdg : QString(), temp, ausweich);
        const QString erwartet = QString(f.erwartet) == "xdg"        ? xdg
                                 : QString(f.erwartet) == "temp"     ? QDir(temp).filePath(kEigenerName)
                                 : QString(f.erwartet) == "ausweich" ? QDir(ausweich).filePath(kEigenerName)
                                                                     : QString();
        EXPECT_EQ(ordner.toStdString(), erwartet.toStdString());
        if (!ordner.isEmpty()) EXPECT_EQ(ordnerModus(ordner), 0700u);

        // The guard in that folder (or none): never a socket in the shared folder itself.
        const QStringList tempVorher = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        // A bare name would land in the process's temporary folder.
        const QString fest = QDir::temp().filePath("kulisso-instanz");
        // Compared before and after instead of required to be absent, because the process's real
        // temporary folder may already hold such an entry.
        const bool festVorher = QFileInfo::exists(fest);
        InstanzWache wache(ordner);
        // Must succeed without a folder too: in the case "beide besetzt" the guard gets an empty
        // string and still reports Erste.
        EXPECT_EQ(wache.beanspruchen({}), InstanzWache::Ergebnis::Erste);
        // An own folder in temp was created before tempVorher was taken, so it does not count as a
        // change. QDir::System is needed for the listing to include sockets.
        EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), tempVorher);
        EXPECT_EQ(QFileInfo::exists(fest), festVorher);
        if (!ordner.isEmpty()) EXPECT_TRUE(QFileInfo::exists(wache.adresse()));
    }
}

// Runs the real program as in a session without a runtime folder, with its temporary, home and
// cache folders all below wurzel_, where a test can occupy names beforehand.
class LaufzeitProgramm : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtStarten();
        ASSERT_TRUE(wurzel_.isValid());
        temp_ = wurzel_.filePath("tmp");
        QDir().mkpath(temp_);
        umgebung_ = QProcessEnvironment::systemEnvironment();
        // An inherited runtime folder would be the first choice, and the fallbacks would not be
        // reached.
        umgebung_.remove("XDG_RUNTIME_DIR");
        umgebung_.insert("TMPDIR", temp_);
        umgebung_.insert("QT_QPA_PLATFORM", "offscreen");
        umgebung_.insert("HOME", wurzel_.filePath("home"));
        umgebung_.insert("XDG_CONFIG_HOME", wurzel_.filePath("home/config"));
        umgebung_.insert("XDG_DATA_HOME", wurzel_.filePath("home/data"));
        umgebung_.insert("XDG_CACHE_HOME", wurzel_.filePath("home/cache"));
    }
    void TearDown() override {
        for (auto& p : gestartet_)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }
    QProcess& starte(const QStringList& argumente) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(umgebung_);
        p->setWorkingDirectory(wurzel_.path());
        p->start(QStringLiteral(KULISSO_PROGRAMM), argumente);
        EXPECT_TRUE(p->waitForStarted(30000));
        gestartet_.push_back(std::move(p));
        return *gestartet_.back();
    }
    static bool lauscht(const QString& adresse) {
        QLocalSocket s;
        s.connectToServer(adresse);
        return s.waitForConnected(200);
    }

    QTemporaryDir wurzel_;
    QString temp_;
    QProcessEnvironment umgebung_;
    std::vector<std::unique_ptr<QProcess>> gestartet_;
};

TEST_F(LaufzeitProgramm, OhneLaufzeitordnerUndMitBesetztemTempKeinFremderLauscher) {
    // Another user holds our name in the shared folder and listens under the fixed
    // name there, waiting for file lists.
    gibFremdem(QDir(temp_).filePath(kEigenerName));
    // Without XDG_RUNTIME_DIR Qt falls back to a folder "runtime-" plus the user name in the
    // temporary folder; for root that is this one, so it is occupied as well.
    gibFremdem(QDir(temp_).filePath("runtime-root"));
    QLocalServer fremder;
    ASSERT_TRUE(fremder.listen(QDir(temp_).filePath("kulisso-instanz")));
    int angenommen = 0;
    QObject::connect(&fremder, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = fremder.nextPendingConnection()) {
            // Counts each connection accepted; a single one would show that a start had turned to
            // the foreign listener.
            ++angenommen;
            s->write("ok\n");
            s->flush();
        }
    });

    // Our name in temp is foreign, so the cache folder from XDG_CACHE_HOME is next, for root
    // home/cache/kulisso-0/kulisso-instanz.
    const QString adresse = wurzel_.filePath("home/cache/") + kEigenerName + "/kulisso-instanz";
    QProcess& erster = starte({"geheim.kulisso"});
    ASSERT_TRUE(warteBis([&] { return lauscht(adresse); })) << erster.readAllStandardError().toStdString();
    EXPECT_EQ(erster.state(), QProcess::Running);
    EXPECT_EQ(ordnerModus(QFileInfo(adresse).absolutePath()), 0700u);
    QProcess& zweiter = starte({"zwei.kulisso"});
    // warteBis runs this process's event loop, without which the foreign listener could not report
    // a connection and the count of 0 would prove nothing.
    ASSERT_TRUE(warteBis([&] { return zweiter.state() == QProcess::NotRunning; }));
    EXPECT_EQ(zweiter.exitCode(), 0);
    EXPECT_EQ(erster.state(), QProcess::Running);
    EXPECT_EQ(angenommen, 0);
}

// ---- Ending on a signal --------------------------------------------------------------

constexpr char kKindVariable[] = "KULISSO_BEENDEN_KIND";
const QString kNachDemSignal = QStringLiteral("Nach dem Signal");

// The child: a state with an edit whose store write waits on its 300 ms timer; then
// "bereit" and the event loop, until a signal ends it.
void kindLauf(const QString& daten) {
    test::qtStarten();
    AppState s(daten);
    s.init();
    s.currentProduction()->name = kNachDemSignal;
    s.persistAndNotify();
    // The edit must still be unwritten here; had the timer fired already, the run would say
    // nothing about the signal.
    ASSERT_TRUE(s.persistTimer.isActive());
    // Has to come before "bereit": the parent sends the signal once it reads that word, and the
    // default action would kill the child.
    beendenBeiSignalen();
    std::printf("\nbereit\n");
    // Output to a pipe is held in a buffer, so without the flush the parent would not see the
    // word.
    std::fflush(stdout);
    QCoreApplication::exec();
    // Reached when exec returns, so the signal must end the loop and not the process.
    s.dispose();
}

TEST(BeendenSignale, SignalWaehrendDerSpeicherVerzoegerungVerliertNichts) {
    // The same test has two roles, chosen by the variable. The child must return here, or it would
    // go on to start children of its own.
    if (const QString kind = qEnvironmentVariable(kKindVariable); !kind.isEmpty()) {
        kindLauf(kind);
        return;
    }
    test::qtStarten();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir daten;
        ASSERT_TRUE(daten.isValid());
        QProcess kind;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(kKindVariable, daten.path());
        umgebung.insert("QT_QPA_PLATFORM", "offscreen");
        kind.setProcessEnvironment(umgebung);
        kind.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=BeendenSignale.SignalWaehrendDerSpeicherVerzoegerungVerliertNichts"});
        ASSERT_TRUE(kind.waitForStarted(30000));
        QByteArray ausgabe;
        // Output is collected because the word may arrive in pieces. A child that dies early ends
        // the wait too, and the next check then prints what it wrote.
        ASSERT_TRUE(warteBis(
            [&] {
                ausgabe += kind.readAllStandardOutput();
                return ausgabe.contains("\nbereit\n") || kind.state() == QProcess::NotRunning;
            }));
        ASSERT_TRUE(ausgabe.contains("\nbereit\n")) << ausgabe.toStdString() << kind.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(kind.processId()), signal), 0);
        ASSERT_TRUE(kind.waitForFinished(30000));
        // Death by the signal itself would be a CrashExit. The exit code below also covers the
        // child's own ASSERT, since a failed test makes it non-zero.
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(kind.exitCode(), 0) << kind.readAllStandardOutput().toStdString();

        // A new state on the same folder knows just what is on disk, and it is read after the
        // child has ended.
        AppState danach(daten.path());
        danach.init();
        EXPECT_EQ(danach.currentProduction()->name.toStdString(), kNachDemSignal.toStdString());
        danach.dispose();
    }
}

}  // namespace
