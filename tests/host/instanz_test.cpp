// One running program per user: real starts of the built kulisso binary, in a runtime
// folder of their own so that no user's instance is ever met.

#include "app_delegate.h"
#include "datei_oeffner.h"
#include "instanz_wache.h"
#include "main_window.h"
#include "qt_umgebung.h"
#include "gemeinsam/warten.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using kulisso::test::warteBis;

using namespace kulisso;
using kulisso::test::rufeUndWarte;

namespace {

// Starts the real program as child processes and checks how a second start behaves towards a first
// one: it hands over its file arguments and ends with code 0, and a killed first run does not
// block the next. The fixture gives its children one environment whose folders are temporary, and
// finds the first instance by connecting to the socket address that InstanzWache derives from the
// runtime folder. A test must see that socket answer before it starts the second process, or the
// two would race for the first place.
class InstanzTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::qtStarten();
        ASSERT_TRUE(laufzeit_.isValid() && zuhause_.isValid());
        QFile::setPermissions(laufzeit_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        umgebung_ = QProcessEnvironment::systemEnvironment();
        umgebung_.insert("XDG_RUNTIME_DIR", laufzeit_.path());
        umgebung_.insert("QT_QPA_PLATFORM", "offscreen");
        // Whatever the program writes stays in here, too.
        umgebung_.insert("HOME", zuhause_.path());
        umgebung_.insert("XDG_CONFIG_HOME", zuhause_.path() + "/config");
        umgebung_.insert("XDG_DATA_HOME", zuhause_.path() + "/data");
        umgebung_.insert("XDG_CACHE_HOME", zuhause_.path() + "/cache");
    }

    void TearDown() override {
        // Runs after a failed ASSERT too. First instances do not end by themselves here, so they
        // are killed before the members, and with them the temporary folders, go away.
        for (auto& p : gestartet_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess& starte(const QStringList& argumente, const QString& arbeitsordner = {}) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(umgebung_);
        p->setWorkingDirectory(arbeitsordner.isEmpty() ? zuhause_.path() : arbeitsordner);
        p->start(QStringLiteral(KULISSO_PROGRAMM), argumente);
        EXPECT_TRUE(p->waitForStarted(30000));
        gestartet_.push_back(std::move(p));
        // The reference outlives later starts: the vector may move its pointers when it grows, but
        // not the processes they own.
        return *gestartet_.back();
    }

    // Runs the event loop while waiting, so a first instance inside this process answers.
    static bool endet(QProcess& p) {
        return warteBis([&] { return p.state() == QProcess::NotRunning; });
    }

    // The temporary guard serves to compute the address; claiming it is a separate call,
    // beanspruchen, which is not made here.
    QString adresse() const { return InstanzWache(laufzeit_.path()).adresse(); }

    bool lauscht() const {
        // Connecting is the test, since a socket file alone can be left over from a killed run.
        QLocalSocket s;
        s.connectToServer(adresse());
        return s.waitForConnected(200);
    }

    bool wartetBisLauscht() const {
        return warteBis([&] { return lauscht(); });
    }

    QTemporaryDir laufzeit_;
    QTemporaryDir zuhause_;
    QProcessEnvironment umgebung_;
    std::vector<std::unique_ptr<QProcess>> gestartet_;
};

}  // namespace

TEST_F(InstanzTest, ZweiterStartGibtAnDenErstenAbUndEndet) {
    QProcess& erster = starte({});
    ASSERT_TRUE(wartetBisLauscht());

    QProcess& zweiter = starte({"show.kulisso"});
    ASSERT_TRUE(endet(zweiter));
    EXPECT_EQ(zweiter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zweiter.exitCode(), 0) << zweiter.readAllStandardError().toStdString();
    EXPECT_EQ(erster.state(), QProcess::Running);
}

TEST_F(InstanzTest, DerLaufendeStelltDieDateienInDieWarteschlange) {
    DateiOeffner oeffner;
    MainWindow fenster(oeffner);
    AppDelegate delegat(oeffner);
    // This process plays the first instance: a child's handover passes from wache through delegat
    // into the queue of oeffner.
    InstanzWache wache(laufzeit_.path());
    ASSERT_EQ(wache.beanspruchen({}), InstanzWache::Ergebnis::Erste);
    QObject::connect(&wache, &InstanzWache::urlsErhalten, &delegat, &AppDelegate::oeffneUrls);
    fenster.showMinimized();

    const QString shows = zuhause_.path() + "/shows";
    QDir().mkpath(shows);
    // The relative name is resolved against the child's working folder, giving shows +
    // "/eins.kulisso"; the web address is dropped and the absolute path kept, though the test
    // creates neither file.
    QProcess& zweiter = starte({"eins.kulisso", "https://example.org/weg", "/abs/zwei.kulissozip"}, shows);
    ASSERT_TRUE(endet(zweiter));
    EXPECT_EQ(zweiter.exitCode(), 0);
    EXPECT_EQ(oeffner.wartend(), (QStringList{shows + "/eins.kulisso", "/abs/zwei.kulissozip"}));
    EXPECT_FALSE(fenster.isMinimized());

    // The application asks: it gets the queue; later handovers reach it at once.
    QVariantList geliefert;
    Kanal(QStringLiteral("kulisso/dateien"), fenster.appBote()).setzeBehandler([&](const KanalAufruf& a, KanalErgebnis e) {
        geliefert.append(a.argumente);
        e.wert();
    });
    // Fetching the queue also switches delivery: the third start's file goes to the handler above.
    const auto abgeholt = rufeUndWarte(fenster.appBote(), "kulisso/dateien", "abholen");
    ASSERT_TRUE(abgeholt);
    EXPECT_EQ(abgeholt->wert, (QVariantList{shows + "/eins.kulisso", "/abs/zwei.kulissozip"}));

    QProcess& dritter = starte({"drei.kulisso"}, shows);
    ASSERT_TRUE(endet(dritter));
    EXPECT_EQ(dritter.exitCode(), 0);
    ASSERT_TRUE(warteBis([&] { return !geliefert.isEmpty(); }));
    // One handover carrying one list of paths (spelt with QVariant, or the braces copy the inner list).
    EXPECT_EQ(geliefert, (QVariantList{QVariant(QVariantList{shows + "/drei.kulisso"})}));
}

TEST_F(InstanzTest, AbgestuerzterLaufBlockiertKeinenNeuenStart) {
    QProcess& abgestuerzt = starte({});
    ASSERT_TRUE(wartetBisLauscht());
    // On Unix this is SIGKILL, so the program gets no chance to remove its socket.
    abgestuerzt.kill();
    ASSERT_TRUE(abgestuerzt.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(adresse()));  // the socket stays behind
    EXPECT_FALSE(lauscht());

    QProcess& neu = starte({});
    ASSERT_TRUE(wartetBisLauscht());
    EXPECT_EQ(neu.state(), QProcess::Running);

    QProcess& zweiter = starte({"show.kulisso"});
    ASSERT_TRUE(endet(zweiter));
    EXPECT_EQ(zweiter.exitCode(), 0);
    EXPECT_EQ(neu.state(), QProcess::Running);
}
