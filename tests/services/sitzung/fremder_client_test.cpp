// Foreign clients on the session port: a Python WebSocket client bound to 127.0.0.2
// and .3, and curl. They read and change nothing; the real guest is served afterwards.

#include "gemeinsam/warten.h"
#include "models/json_lesen.h"
#include "providers/app_state.h"
#include "providers/sitzung_verdrahten.h"
#include "services/sitzung/sync_service.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

using test::warteBis;

class FremderClient : public ::testing::Test {
protected:
    void SetUp() override {
        host.startHost(QStringLiteral("4711"), QStringLiteral("Regie"), QStringLiteral("regie"), std::nullopt, true,
                       std::nullopt, 0);
        ASSERT_TRUE(host.isHost);
        gast._gastStarten(QStringLiteral("127.0.0.1"), QStringLiteral("4711"), host.port, QStringLiteral("Licht"),
                          QStringLiteral("licht"));
        ASSERT_TRUE(warteBis([&] { return gast.users().size() == 2; }));
    }

    // The real guest still gets what the host sends.
    void gastWirdBedient() {
        int notizen = 0;
        gast.onNoteAdded = [&](const RehearsalNote&) { ++notizen; };
        host.sendNote(RehearsalNote{});
        EXPECT_TRUE(warteBis([&] { return notizen == 1; }));
        EXPECT_TRUE(gast.isConnected);
    }

    SyncService host;
    SyncService gast;
};

TEST_F(FremderClient, LiestUndAendertNichts) {
    const QString python = QStringLiteral("/usr/bin/python3");
    ASSERT_TRUE(QFile::exists(python)) << "python3-websockets (scripts/deps --test)";
    QTemporaryDir dir;
    AppState state(dir.path());
    Production p;
    p.name = QStringLiteral("Faust");
    const QString foto = dir.filePath(QStringLiteral("medien/foto.png"));
    QDir().mkpath(dir.filePath(QStringLiteral("medien")));
    QFile f(foto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNG");
    f.close();
    RehearsalNote n;
    n.photoPath = foto;
    p.rehearsalNotes.append(n);
    state.productions.append(p);
    state.currentProd = p.id;
    sitzungVerdrahten(host, state);
    int notizenBeimHost = 0;
    host.onNoteAdded = [&](const RehearsalNote&) { ++notizenBeimHost; };
    int cues = 0;
    host.onActiveCue = [&](const QString&, const QString&, const QString&) { ++cues; };
    // The host keeps talking while the foreign client listens without hello.
    QTimer reden;
    QObject::connect(&reden, &QTimer::timeout, [&] {
        host.sendNote(RehearsalNote{});
        host.sendProduction(Json{{"id", "x"}});
    });
    reden.start(200);

    QProcess fremd;
    fremd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fremd.start(python, {QStringLiteral(SITZUNG_TESTORDNER "/fremder_client.py"), QString::number(host.port),
                         QStringLiteral("4711"), gast.me->id});
    ASSERT_TRUE(warteBis([&] { return fremd.state() == QProcess::NotRunning; }, 180000));
    reden.stop();
    ASSERT_EQ(fremd.exitCode(), 0);
    const QByteArray zeile = fremd.readAllStandardOutput().trimmed();
    const Json r = Json::parse(zeile.toStdString());
    SCOPED_TRACE(zeile.toStdString());

    EXPECT_EQ(r["ohneHalloNachrichten"], 0);
    ASSERT_EQ(r["rateGruende"].size(), 6u);
    for (const Json& g : r["rateGruende"]) EXPECT_EQ(g, Json::array({"pin"}));
    EXPECT_EQ(r["gesperrtMitRichtigemCode"], Json::array({"rejected"}));
    EXPECT_EQ(r["idGruende"], Json::parse(R"([["id"],["id"]])"));
    EXPECT_EQ(r["grossVorHalloGeschlossen"], true);
    EXPECT_EQ(r["medienAntworten"], Json::parse(R"([["media_none","../x"],["media_none","a/b"],["media_none","/etc/passwd"]])"));
    EXPECT_EQ(r["mitHalloOffen"], true);
    ASSERT_TRUE(r["endlosGeschlossenNachS"].is_number());
    EXPECT_GE(r["endlosGeschlossenNachS"].get<double>(), 9.0);

    // Nothing changed at the host or the guest.
    EXPECT_EQ(notizenBeimHost, 0);
    EXPECT_EQ(cues, 0);
    EXPECT_EQ(host.fahrerId, QStringLiteral("host"));
    EXPECT_EQ(gast.fahrerId, QStringLiteral("host"));
    EXPECT_LT(host.fahrerNummer, 1000);
    for (const SyncUser& u : host.users()) EXPECT_FALSE(u.isTyping);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("kulisso/shared_media"))).exists());
    gastWirdBedient();
}

TEST_F(FremderClient, CurlVersuchtMethodenWegeUndRiesigeKoepfe) {
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    ASSERT_FALSE(curl.isEmpty()) << "curl (scripts/deps --test)";
    const auto frage = [&](const QStringList& args) {
        QProcess c;
        c.start(curl, QStringList{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                  QStringLiteral("-w"), QStringLiteral("%{http_code}"), QStringLiteral("--max-time"),
                                  QStringLiteral("20")} + args);
        warteBis([&] { return c.state() == QProcess::NotRunning; }, 60000);
        return c.readAllStandardOutput();
    };
    const QString basis = QStringLiteral("http://127.0.0.1:%1").arg(host.port);
    for (const char* methode : {"GET", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"})
        EXPECT_EQ(frage({QStringLiteral("-X"), QString::fromLatin1(methode), basis + QStringLiteral("/sitzung?x=1")}), "200")
            << methode;
    for (const char* weg : {"/", "/sitzung/", "/../sitzung", "/Sitzung", "/index.html"})
        EXPECT_EQ(frage({QStringLiteral("--path-as-is"), basis + QString::fromLatin1(weg)}), "400") << weg;
    // A 1 MiB header: refused; the answer may also be the connection closing.
    QTemporaryDir dir;
    QFile kopf(dir.filePath(QStringLiteral("kopf")));
    ASSERT_TRUE(kopf.open(QIODevice::WriteOnly));
    kopf.write("X-Gross: " + QByteArray(1024 * 1024, 'a') + "\n");
    kopf.close();
    const QByteArray gross = frage({QStringLiteral("-H"), QStringLiteral("@") + kopf.fileName(), basis + QStringLiteral("/sitzung")});
    EXPECT_TRUE(gross == "400" || gross == "000") << gross.toStdString();
    gastWirdBedient();
}

}  // namespace
}  // namespace kulisso
