// Foreign clients on the session port: a Python WebSocket client bound to 127.0.0.2
// and .3, and curl. They read and change nothing; the real guest is served afterwards.

#include "gemeinsam/warten.h"
#include "gemeinsam/werkzeug.h"
#include "models/json_lesen.h"
#include "providers/app_state.h"
#include "providers/sitzung/sitzung_verdrahten.h"
#include "services/sitzung/sitzungs_leser.h"
#include "services/sitzung/sync_service.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>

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

    // The real guest still gets what the host sends. Notes the host sent before may
    // still be on their way (a loaded machine reads them late): this one is looked for.
    void gastWirdBedient() {
        const RehearsalNote notiz;
        bool angekommen = false;
        gast.onNoteAdded = [&](const RehearsalNote& n) { angekommen = angekommen || n.id == notiz.id; };
        host.sendNote(notiz);
        EXPECT_TRUE(warteBis([&] { return angekommen; }));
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
    const QString curl = kulisso::test::werkzeug("curl");
    ASSERT_FALSE(curl.isEmpty());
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

// A Python client in one of the two modes of code_flut.py; its one JSON line.
Json codeFlut(const char* modus, int port) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SITZUNG_TESTORDNER "/code_flut.py"), QString::fromLatin1(modus),
                                                 QString::number(port), QStringLiteral("4711")});
    warteBis([&] { return p.state() == QProcess::NotRunning; }, 240000);
    const QByteArray zeile = p.readAllStandardOutput().trimmed();
    if (p.exitCode() != 0 || zeile.isEmpty()) return Json();
    return Json::parse(zeile.toStdString());
}

// 200 loopback addresses guess one code each (the per-address lock never trips): from
// the 20th wrong code on every hello waits, the host says so, and the right code from
// a fresh address is still accepted after the brake's wait.
TEST_F(FremderClient, VieleAdressenRatenGebremst) {
    const Json r = codeFlut("raten", host.port);
    SCOPED_TRACE(r.dump());
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r["antworten"].size(), 200u);
    for (const Json& a : r["antworten"]) EXPECT_EQ(a, "rejected");
    EXPECT_EQ(r["richtig"], "caller_state");
    EXPECT_GE(r["richtigNachS"].get<double>(), SyncService::kBremseHoechstensMs / 1000.0 * 0.9);
    EXPECT_TRUE(host.codeHinweis.startsWith(QStringLiteral("Viele falsche Codes")) ||
                host.codeHinweis.startsWith(QStringLiteral("Many wrong codes")))
        << host.codeHinweis.toStdString();
    gastWirdBedient();
}

// An accepted guest's messages are bounded by kind: a note above 1 MiB is dropped unread,
// a small one after it arrives, and a 40 MB message (above the 32 MiB bound) closes the
// connection before the host holds it (120 MB took the host to 2.55 GB before).
TEST_F(FremderClient, NachrichtenSindNachArtBegrenzt) {
    QStringList notizen;
    host.onNoteAdded = [&](const RehearsalNote& n) { notizen << n.id; };
    struct rusage vorher {};
    ::getrusage(RUSAGE_SELF, &vorher);
    const Json r = codeFlut("gross", host.port);
    SCOPED_TRACE(r.dump());
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["angenommen"], "caller_state");
    EXPECT_EQ(notizen, QStringList{QStringLiteral("klein")});
    EXPECT_EQ(r["bombeGeschlossen"], true);
    struct rusage nachher {};
    ::getrusage(RUSAGE_SELF, &nachher);
    EXPECT_LT(nachher.ru_maxrss - vorher.ru_maxrss, 400L * 1024) << "KiB";

    // The bound itself, kind by kind.
    const auto nachricht = [](const char* typ, qint64 zeichen) {
        return QStringLiteral(R"({"type":"%1","data":"%2"})").arg(QLatin1String(typ), QString(zeichen, u'a'));
    };
    EXPECT_TRUE(SyncService::nachrichtPasst(nachricht("note_add", 1000 * 1024)));
    EXPECT_FALSE(SyncService::nachrichtPasst(nachricht("note_add", 1025 * 1024)));
    EXPECT_TRUE(SyncService::nachrichtPasst(nachricht("media_chunk", 300 * 1024)));
    EXPECT_FALSE(SyncService::nachrichtPasst(nachricht("media_chunk", 2 * 1024 * 1024)));
    EXPECT_TRUE(SyncService::nachrichtPasst(nachricht("prod_sync", 8 * 1024 * 1024)));
    EXPECT_FALSE(SyncService::nachrichtPasst(nachricht("prod_sync", 33 * 1024 * 1024)));
    // Only the top level's "type" counts, wherever it stands.
    EXPECT_TRUE(SyncService::nachrichtPasst(
        QStringLiteral(R"({"data":"%1","x":{"type":"note_add"},"type":"prod_sync"})").arg(QString(2 * 1024 * 1024, u'a'))));
    EXPECT_FALSE(
        SyncService::nachrichtPasst(QStringLiteral(R"({"x":{"type":"prod_sync"},"data":"%1"})").arg(QString(2 * 1024 * 1024, u'a'))));
    gastWirdBedient();
}

// A guest floods the host with 30 notes of 900 KB and closes right after the last: the
// host reads them off its own thread, handles every one in the order sent (the close
// after them), and passes each on to the other guest in that order.
// On a loaded machine the guest has closed long before the host has read its flood; a
// broadcast in between (a ping) must not drop the closing connection with its messages.
TEST_F(FremderClient, NachrichtenFlutKommtGanzUndInReihenfolge) {
    QStringList beimHost, beimGast;
    host.onNoteAdded = [&](const RehearsalNote& n) { beimHost << n.id; };
    gast.onNoteAdded = [&](const RehearsalNote& n) { beimGast << n.id; };
    const Json r = codeFlut("flut", host.port);
    SCOPED_TRACE(r.dump());
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["angenommen"], "caller_state");
    QStringList erwartet;
    for (int i = 0; i < 30; ++i) erwartet << QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
    erwartet << QStringLiteral("ende");
    EXPECT_TRUE(warteBis([&] { return beimHost.size() >= erwartet.size() && beimGast.size() >= erwartet.size(); }, 120000));
    EXPECT_EQ(beimHost, erwartet);
    EXPECT_EQ(beimGast, erwartet);
    // The flooding guest is gone from the session once its messages are handled.
    EXPECT_TRUE(warteBis([&] { return host.users().size() == 2; }));
    gastWirdBedient();
}

// The reader itself: the parse runs off the calling thread; results, refusals and the
// closes queued between them come back on the calling thread in the order given; what
// is queued when it stops is dropped.
TEST(SitzungsLeserTest, LiestAbseitsUndGibtInReihenfolgeZurueck) {
    QObject ziel;
    std::atomic<int> imHauptfaden{0};
    QThread* const haupt = QThread::currentThread();
    SitzungsLeser leser(&ziel, [&](const QString& t) {
        if (QThread::currentThread() == haupt) ++imHauptfaden;
        return !t.contains(u'!');
    });
    QStringList folge;
    auto merke = [&](const QString& name) {
        return [&folge, name, haupt](GeleseneNachricht g) {
            EXPECT_EQ(QThread::currentThread(), haupt);
            if (g.zuGross) folge << name + QStringLiteral(":gross");
            else if (!g.json) folge << name + QStringLiteral(":kaputt");
            else folge << name + u':' + QString::fromStdString(g.json->value("type", std::string()));
        };
    };
    const QString gross = QStringLiteral(R"({"type":"note_add","text":"%1"})").arg(QString(4 * 1024 * 1024, u'x'));
    leser.lies(gross, merke(QStringLiteral("a")));
    leser.lies(QStringLiteral("{kein json"), merke(QStringLiteral("b")));
    leser.danach([&] { folge << QStringLiteral("zu"); });
    leser.lies(QStringLiteral(R"({"type":"x!"})"), merke(QStringLiteral("c")));
    leser.lies(QStringLiteral(R"({"type":"ping"})"), merke(QStringLiteral("d")));
    ASSERT_TRUE(warteBis([&] { return folge.size() == 5; }));
    EXPECT_EQ(folge, (QStringList{"a:note_add", "b:kaputt", "zu", "c:gross", "d:ping"}));
    EXPECT_EQ(imHauptfaden, 0);

    leser.anhalten();
    leser.lies(QStringLiteral(R"({"type":"spaet"})"), merke(QStringLiteral("e")));
    QCoreApplication::processEvents();
    EXPECT_EQ(folge.size(), 5);
}

// A small text with nothing open is read at once, on the calling thread; behind anything
// still open (a text being read, a close queued) it waits its turn. Once all is handed
// back, the next one is read at once again.
TEST(SitzungsLeserTest, KleineTexteSofortAberNieAnOffenemVorbei) {
    QObject ziel;
    SitzungsLeser leser(&ziel, [](const QString&) { return true; });
    QStringList folge;
    auto merke = [&](const QString& name) {
        return [&folge, name](GeleseneNachricht g) {
            folge << name + u':' + QString::fromStdString(g.json ? g.json->value("type", std::string()) : "-");
        };
    };
    const QString klein = QStringLiteral(R"({"type":"caller_claim","fn":2,"fz":1,"fi":"a"})");
    const QString gross = QStringLiteral(R"({"type":"note_add","text":"%1"})").arg(QString(2 * 1024 * 1024, u'x'));
    struct Fall {
        const char* name;
        std::function<void()> davor;  // what is open when the small text comes
        QStringList erwartet;
    };
    const std::vector<Fall> faelle{
        {"nichts offen", [] {}, {"k:caller_claim"}},
        {"ein Schließen offen", [&] { leser.danach([&] { folge << QStringLiteral("zu"); }); }, {"zu", "k:caller_claim"}},
        {"ein großer Text offen", [&] { leser.lies(gross, merke(QStringLiteral("g"))); }, {"g:note_add", "k:caller_claim"}},
        {"ein großer Text und ein Schließen offen",
         [&] {
             leser.lies(gross, merke(QStringLiteral("g")));
             leser.danach([&] { folge << QStringLiteral("zu"); });
         },
         {"g:note_add", "zu", "k:caller_claim"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        folge.clear();
        f.davor();
        leser.lies(klein, merke(QStringLiteral("k")));
        if (f.erwartet.size() == 1) EXPECT_EQ(folge, f.erwartet) << "not read at once";
        ASSERT_TRUE(warteBis([&] { return folge.size() >= f.erwartet.size(); }));
        EXPECT_EQ(folge, f.erwartet);
    }
    folge.clear();
    leser.lies(klein, merke(QStringLiteral("k")));
    EXPECT_EQ(folge, QStringList{QStringLiteral("k:caller_claim")}) << "not read at once after all was handed back";
}

}  // namespace
}  // namespace kulisso
