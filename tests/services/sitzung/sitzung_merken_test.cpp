// Session memory: the record file, the code in a store, and resuming a session.

#include "sitzung_hilfen.h"

#include "services/sitzung/sitzung_merken.h"

#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

using test::HandZeit;
using test::warteBis;

// A store in memory; `kaputt` plays a platform without a usable store.
class SpeicherAblage : public CodeAblage {
public:
    // Each override takes the mutex, so the store also holds up when it is called from a thread
    // other than the test's. With `kaputt` set nothing is stored, and the false tells the caller
    // that the code was kept nowhere.
    bool speichern(const QString& c) override {
        QMutexLocker l(&m);
        if (kaputt) return false;
        code = c;
        return true;
    }
    std::optional<QString> lesen() override {
        QMutexLocker l(&m);
        // A broken store answers like an empty one, so the reader sees no code in either case.
        return kaputt ? std::nullopt : code;
    }
    void entfernen() override {
        QMutexLocker l(&m);
        code.reset();
    }
    QMutex m;
    bool kaputt = false;
    std::optional<QString> code;
};

// Turns the callback of `lesen` into a plain return value. The separate flag is needed because an
// empty optional is itself a valid answer: there is no record.
std::optional<Json> gelesen(SitzungMerken& s) {
    std::optional<Json> r;
    bool fertig = false;
    s.lesen([&](std::optional<Json> x) {
        r = std::move(x);
        fertig = true;
    });
    EXPECT_TRUE(warteBis([&] { return fertig; }));
    return r;
}

// A file that cannot be opened reads as empty bytes, so a check that some text is absent would
// also pass without a file. The callers pair it with another check.
QByteArray dateiText(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SitzungMerken, DerCodeStehtNieInDerDatei) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("kulisso/live_sitzung.json"));
    // Both passes use the same path; `vergessen` at the end of each pass leaves the next one
    // without a file.
    for (const bool kaputt : {false, true}) {
        auto ablage = std::make_shared<SpeicherAblage>();
        ablage->kaputt = kaputt;
        SitzungMerken m(datei, ablage);
        m.merken(Json{{"kette", "k1"}, {"pin", "geheim-4711"}, {"port", 8765}, {"gastgeber", true}});
        // The file is opened directly below, so the pending write has to be through first.
        m.abwarten();
        const QByteArray text = dateiText(datei);
        EXPECT_FALSE(text.contains("geheim")) << text.toStdString();
        // The record notes that there was a code, even when the store could not keep it. This also
        // proves that the file was written at all.
        EXPECT_TRUE(text.contains("\"mitCode\":true"));
        const auto r = gelesen(m);
        ASSERT_TRUE(r);
        if (kaputt) {
            // Kept nowhere: the record is never hosted again.
            EXPECT_FALSE(r->contains("pin"));
            // The record still says that there was a code but carries none. Hosting from it would
            // open the session to guests without that code.
            SyncService dienst(std::make_shared<HandZeit>());
            dienst.wiederAufnehmen(*r);
            EXPECT_FALSE(dienst.isHost);
        } else {
            // The file holds only the flag, so this code was put back into the record from the
            // store.
            EXPECT_EQ((*r)["pin"], "geheim-4711");
        }
        m.vergessen();
        m.abwarten();
        // Forgetting has to clear both halves, the file and the stored code, and a later read then
        // finds no record.
        EXPECT_FALSE(QFile::exists(datei));
        EXPECT_FALSE(ablage->code);
        EXPECT_FALSE(gelesen(m));
    }
    // A file of an older run that holds the code keeps it; a broken file is none.
    {
        auto ablage = std::make_shared<SpeicherAblage>();
        // The store holds a different code than the file, so the result shows which of the two
        // wins: "alt" from the file.
        ablage->code = QStringLiteral("aus-dem-speicher");
        SitzungMerken m(datei, ablage);
        // The file is written past SitzungMerken here, so its folder is made by hand; `mkpath`
        // also succeeds when the folder exists.
        QDir().mkpath(dir.filePath(QStringLiteral("kulisso")));
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"kette":"k","pin":"alt"})");
        f.close();
        EXPECT_EQ((*gelesen(m))["pin"], "alt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{kaputt");
        f.close();
        // The store still holds a code at this point, but a code alone does not make a record.
        EXPECT_FALSE(gelesen(m));
    }
}

class Wiederaufnahme : public ::testing::Test {
protected:
    // One clock for all services of a test. No test of this fixture moves it, so resuming must get
    // by without session time passing.
    std::shared_ptr<HandZeit> zeit = std::make_shared<HandZeit>();
};

TEST_F(Wiederaufnahme, NachAbsturzAlsHostOhneAndereWiederHost) {
    // Declared first: the service's teardown still reports to it.
    std::optional<Json> gemerkt;
    SyncService dienst(zeit);
    // The recorded port is free again (taken and released here).
    SyncService belegt(zeit);
    // Port 0 lets the system pick a free port, which `port` then names.
    belegt.startHost({}, QStringLiteral("x"), QStringLiteral("x"), std::nullopt, true, std::nullopt, 0);
    const int port = belegt.port;
    belegt.stop();
    // Set before resuming, so that the record written on taking the session up again is caught
    // too.
    dienst.onMerken = [&](const std::optional<Json>& r) { gemerkt = r; };
    dienst.wiederAufnehmen(Json{{"kette", "K1"}, {"pin", "77"}, {"port", port}, {"name", "Regie"}, {"rolle", "regie"},
                                {"gastgeber", true},
                                {"bekannte", Json::array({Json{{"id", "g1"}, {"adresse", "127.0.0.1"}, {"port", 1}},
                                                          Json{{"id", "ohne"}}})}});
    ASSERT_TRUE(warteBis([&] { return dienst.isHost; }));
    EXPECT_EQ(dienst.port, port);
    EXPECT_EQ(dienst.kette, QStringLiteral("K1"));
    EXPECT_FALSE(dienst.fahren);
    EXPECT_TRUE(dienst.mitCode());
    ASSERT_TRUE(dienst.wiederAufgenommen);
    EXPECT_TRUE(dienst.wiederAufgenommen->ich);
    // Two entries went in; "ohne" has neither address nor port and is dropped, so only g1 stays,
    // here and in the record written anew.
    EXPECT_EQ(dienst.bekannte().size(), 1);
    ASSERT_TRUE(gemerkt);
    EXPECT_EQ((*gemerkt)["bekannte"].size(), 1u);
}

TEST_F(Wiederaufnahme, EinGliedDerKetteWirdGefunden) {
    SyncService nachfolger(zeit);
    nachfolger.startHost(QStringLiteral("77"), QStringLiteral("Licht"), QStringLiteral("licht"), std::nullopt, true,
                         QStringLiteral("K1"), 0);
    ASSERT_TRUE(nachfolger.isHost);
    SyncService dienst(zeit);
    // The record says this service was the host, yet it must join: a member of the same chain
    // answers at the address listed under `bekannte`. The service's own recorded port 1 does not
    // lead there.
    dienst.wiederAufnehmen(Json{{"kette", "K1"}, {"pin", "77"}, {"port", 1}, {"name", "Regie"}, {"gastgeber", true},
                                {"bekannte", Json::array({Json{{"id", "g1"}, {"adresse", "127.0.0.1"},
                                                               {"port", nachfolger.port}}})}});
    // Being connected is not enough, since the list of participants arrives after that; two means
    // the host and this service.
    ASSERT_TRUE(warteBis([&] { return dienst.isConnected && dienst.users().size() == 2; }));
    EXPECT_FALSE(dienst.isHost);
    ASSERT_TRUE(dienst.wiederAufgenommen);
    EXPECT_FALSE(dienst.wiederAufgenommen->ich);
    EXPECT_EQ(dienst.wiederAufgenommen->name, QStringLiteral("Licht"));
    // Finding the session again is reported through `wiederAufgenommen` alone, not as a change of
    // host as well.
    EXPECT_FALSE(dienst.gastgeberWechsel);
}

// The real credential store: gnome-keyring under a session bus of its own. The test
// program runs again inside `dbus-run-session` with an unlocked keyring.
TEST(SitzungMerkenSchluesselbund, SecretToolSiehtDenEintrag) {
    // The variable marks the inner run. This branch must return before the part below, or the
    // program would start itself again and again.
    if (qEnvironmentVariableIsSet("KULISSO_IM_SCHLUESSELBUND")) {
        QTemporaryDir dir;
        const QString datei = dir.filePath(QStringLiteral("live_sitzung.json"));
        SitzungMerken m(datei);
        m.merken(Json{{"kette", "k"}, {"pin", "4711-geheim"}});
        m.abwarten();
        QProcess st;
        // Another program looks the entry up by its attribute, which shows that the code is in the
        // real store and not just in this process.
        st.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("kulisso"), QStringLiteral("live-sitzung")});
        ASSERT_TRUE(st.waitForFinished(30000));
        EXPECT_EQ(st.readAllStandardOutput().trimmed(), "4711-geheim");
        EXPECT_FALSE(dateiText(datei).contains("4711"));
        EXPECT_EQ((*gelesen(m))["pin"], "4711-geheim");
        m.vergessen();
        m.abwarten();
        st.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("kulisso"), QStringLiteral("live-sitzung")});
        ASSERT_TRUE(st.waitForFinished(30000));
        EXPECT_TRUE(st.readAllStandardOutput().trimmed().isEmpty());
        return;
    }
    // A tool that is not installed fails the test instead of skipping it.
    for (const char* p : {"dbus-run-session", "gnome-keyring-daemon", "secret-tool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()) << p << " (scripts/deps --test)";
    QTemporaryDir heim;
    QProcess lauf;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KULISSO_IM_SCHLUESSELBUND"), QStringLiteral("1"));
    // The home and data folders point into a temporary folder, so the keyring of the user running
    // the tests is not touched.
    env.insert(QStringLiteral("HOME"), heim.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), heim.filePath(QStringLiteral("daten")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), heim.path());
    lauf.setProcessEnvironment(env);
    lauf.setProcessChannelMode(QProcess::MergedChannels);
    const QString programm = QCoreApplication::applicationFilePath();
    // The echoed word unlocks the keyring through standard input. `exec` replaces the shell, so
    // the exit code below is that of the test program.
    lauf.start(QStringLiteral("dbus-run-session"),
               {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "
                               "exec \"%1\" --gtest_filter=SitzungMerkenSchluesselbund.*")
                    .arg(programm)});
    ASSERT_TRUE(lauf.waitForFinished(120000));
    const QByteArray aus = lauf.readAll();
    EXPECT_EQ(lauf.exitCode(), 0) << aus.toStdString();
    // The exit code alone is not enough: a filter that matches no test can also end with 0.
    EXPECT_TRUE(aus.contains("[  PASSED  ] 1 test")) << aus.toStdString();
}

}  // namespace
}  // namespace kulisso
