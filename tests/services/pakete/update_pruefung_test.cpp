/*
 * Drives the update code through its public functions: comparing versions, fetching and reading a
 * manifest over HTTP, filtering download addresses, and swapping a program folder under a
 * checksum. The HTTP servers live in the test's own thread, so an answer arrives only while the
 * test keeps the event loop turning, and a future is waited for before its result is read. The
 * folder tests build small program trees in a temporary directory and compare them through
 * `sha256Von`, used as a fingerprint of a whole tree. Copying, exchanging and opening are passed
 * in as functions, which lets a test fail a chosen step or record what would have reached the
 * desktop.
 */
#include "hilfen.h"

#include "l10n/app_localizations.h"
#include "services/pakete/update_pruefung.h"
#include "gemeinsam/warten.h"

#include <QHash>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

using test::dateienUnter;
using test::lies;
using test::schreibe;

TEST(Update, CompareVersions) {
    struct Fall {
        const char* a;
        const char* b;
        int vorzeichen;
    };
    // Parts compare as numbers, so 1.10 is above 1.9, and a missing part counts as 0. Text after +
    // or - has no weight, but in 1.0.0rc2 the digits around the letters count together: 0 and 2
    // give 02, hence equal to 1.0.2. The 20-digit pair exceeds 64 bits; if both numbers overflowed
    // to the same value, .1 against .9 would decide and give -1 instead of 1.
    for (const Fall& f : std::vector<Fall>{
             {"1.2", "1.2.0", 0},
             {"1.10", "1.9", 1},
             {"1.9", "1.10", -1},
             {"1.2.3+45", "1.2.3", 0},
             {"2.0.0-beta", "2.0.0", 0},
             {"1.0.0rc2", "1.0.2", 0},
             {"", "0.0", 0},
             {"0.1.0", "1.0.0", -1},
             {"1.0.01", "1.0.1", 0},
             {"99999999999999999999.1", "99999999999999999998.9", 1},
         }) {
        const int r = compareVersions(f.a, f.b);
        // Reduces the result to -1, 0 or 1, because just the sign of `compareVersions` matters,
        // not its size.
        EXPECT_EQ((r > 0) - (r < 0), f.vorzeichen) << f.a << " vs " << f.b;
    }
}

TEST(Update, HinweisUndDateiArt) {
    // Starts from the one combination that gives a notice; the next two lines flip one flag each.
    // The last two show that both versions are trimmed before comparing: blanks against an empty
    // text, or 1.4.0 with spaces on either side, count as the same version and stay silent.
    EXPECT_TRUE(hinweisFaellig(true, false, "1.4.0", "1.3.0"));
    EXPECT_FALSE(hinweisFaellig(false, false, "1.4.0", "1.3.0"));
    EXPECT_FALSE(hinweisFaellig(true, true, "1.4.0", "1.3.0"));
    EXPECT_FALSE(hinweisFaellig(true, false, "  ", ""));
    EXPECT_FALSE(hinweisFaellig(true, false, " 1.4.0 ", "1.4.0  "));

    QTemporaryDir t;
    // A program folder is recognised on disk by having both `bin` and `lib`. The second folder
    // lacks `lib`, so it must be turned down here and by `currentAppBundlePath` below.
    QDir().mkpath(t.filePath("Kulisso/bin"));
    QDir().mkpath(t.filePath("Kulisso/lib"));
    QDir().mkpath(t.filePath("nurbin/bin"));
    struct Fall {
        QString name;
        bool windows;
        UpdateDatei art;
    };
    // The installer names belong to no file created here, so they are judged by their ending
    // alone, upper or lower case. The platform is an argument, which lets one machine check both
    // sets: a .deb is an installer with `windows` false and wrong with it true.
    for (const Fall& f : std::vector<Fall>{
             {"kulisso_1.4.0_amd64.deb", false, UpdateDatei::installationsprogramm},
             {"Update.DEB", false, UpdateDatei::installationsprogramm},
             {t.filePath("Kulisso"), false, UpdateDatei::programmpaket},
             {t.filePath("nurbin"), false, UpdateDatei::falsch},
             {"update.zip", false, UpdateDatei::falsch},
             {"Setup.EXE", true, UpdateDatei::installationsprogramm},
             {"setup.msi", true, UpdateDatei::installationsprogramm},
             {"kulisso.deb", true, UpdateDatei::falsch},
         })
        EXPECT_EQ(updateDateiArt(f.name, f.windows), f.art) << f.name.toStdString();

    EXPECT_FALSE(ausDemStore(""));
    EXPECT_TRUE(ausDemStore("C:\\Program Files\\WindowsApps\\Kulisso\\kulisso.exe"));
    // The executable itself does not exist; the path leads from it up past `bin` to the folder,
    // which then has to hold `lib` as well.
    EXPECT_EQ(currentAppBundlePath(t.filePath("Kulisso/bin/kulisso")), std::optional<QString>(t.filePath("Kulisso")));
    EXPECT_EQ(currentAppBundlePath(t.filePath("nurbin/bin/kulisso")), std::nullopt);
}

// A plain HTTP server on the loopback address: each GET path answers its JSON body,
// any other path 404.
class ManifestServer : public QObject {
public:
    ManifestServer() {
        QObject::connect(&m_tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_tcp.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Peeking leaves the bytes in the buffer, so a request that arrives in pieces
                    // is looked at again from its start on the next `readyRead`. It is consumed
                    // once the blank line ending the head is there, which keeps one request from
                    // being answered twice.
                    const QByteArray kopf = s->peek(64 * 1024);
                    if (!kopf.contains("\r\n\r\n")) return;
                    s->readAll();
                    // The request line reads like "GET /flach HTTP/1.1"; split at spaces, index 1
                    // is the path. `value` yields an empty array when there is no such part, so a
                    // malformed line ends in the 404 branch.
                    const QByteArray pfad = kopf.split(' ').value(1);
                    // Counted ahead of any lookup, so redirects and 404 answers are included. A
                    // count of 0 therefore means that no complete request head arrived.
                    ++anfragen;
                    // Redirects are looked up first and win over a body registered for the same
                    // path.
                    if (const auto u = m_umleitungen.constFind(pfad); u != m_umleitungen.cend()) {
                        s->write("HTTP/1.1 302 Found\r\nLocation: " + *u + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        s->disconnectFromHost();
                        return;
                    }
                    const auto it = m_wege.constFind(pfad);
                    const QByteArray body = it != m_wege.cend() ? *it : QByteArray();
                    // The iterator decides between 200 and 404, not the body, so a route with an
                    // empty body would still answer 200.
                    s->write((it != m_wege.cend() ? QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n")
                                                  : QByteArray("HTTP/1.1 404 Not Found\r\n")) +
                             "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                             body);
                    // Closes after the pending bytes have been written, so the answer is not cut
                    // off.
                    s->disconnectFromHost();
                });
                // Sockets belong to the server object and would otherwise pile up until it is
                // destroyed. Deletion is deferred because the signal is still being delivered from
                // the socket.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // The table is read when a request comes in, so routes may be added after `listen`, as several
    // tests do. A second body for the same path replaces the first.
    void route(const QByteArray& pfad, const QByteArray& body) { m_wege.insert(pfad, body); }
    // Answers `pfad` with a redirect to `ziel`.
    void umleiten(const QByteArray& pfad, const QByteArray& ziel) { m_umleitungen.insert(pfad, ziel); }
    // No port is given, so the system picks a free one and parallel runs do not collide. 0 reports
    // that listening failed.
    quint16 listen(const QHostAddress& a) { return m_tcp.listen(a) ? m_tcp.serverPort() : 0; }
    int anfragen = 0;

private:
    QTcpServer m_tcp;
    QHash<QByteArray, QByteArray> m_wege;
    QHash<QByteArray, QByteArray> m_umleitungen;
};

// A manifest server on the loopback address, with one route per test case.
class UpdateServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::testApp(); }
    void SetUp() override {
        const auto antwort = [](const QByteArray& body) { return body; };
        // Of the seven entries, the number 7, the one without a version and the one with an empty
        // version are unusable. Three remain, among them one whose version is the JSON number 2
        // rather than a text. The first usable entry is deliberately not the highest.
        server.route("/versionen", antwort(R"({"versionen": [
            {"version": "1.3.0", "notes": "alt zuerst", "url": "https://x/1.3", "datum": "2024-01-02", "sha256": "ab"},
            7, {"notes": "ohne Version"}, {"version": ""},
            {"version": 2, "url": "https://x/2"},
            {"version": "1.10.0", "sha256": "cd"}]})"));
        server.route("/flach", antwort(R"({"version": "1.5.0", "notes": "flach", "url": "https://x/flach", "sha256": "ee"})"));
        server.route("/kaputt", antwort(R"({"versionen": [{"notes": "ohne"}, 3]})"));
        server.route("/leer", antwort("{}"));
        server.route("/keinjson", antwort("<html>"));
        server.route("/liste", antwort("[1]"));
        port = server.listen(QHostAddress::LocalHost);
        ASSERT_NE(port, 0);
    }
    UpdateResult pruefe(const QString& laufend, const QString& weg) {
        QFuture<UpdateResult> f = checkForUpdate(laufend, QString("http://127.0.0.1:%1%2").arg(port).arg(weg));
        // Waiting has to come before `result`, which blocks this thread, and this thread also has
        // to run the server's answer. The check is non-fatal because a fatal one cannot be used in
        // a function that returns a value.
        EXPECT_TRUE(warteBis([&] { return f.isFinished(); }));
        return f.result();
    }
    ManifestServer server;
    quint16 port = 0;
};

TEST_F(UpdateServer, ManifestMitVersionenListe) {
    const UpdateResult r = pruefe("1.2.0", "/versionen");
    ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(r));
    const auto& v = std::get<UpdateAvailable>(r);
    // The offer is the first usable entry of the manifest, 1.3.0, although 2 and 1.10.0 are
    // higher.
    EXPECT_EQ(v.angeboten, (UpdateInfo{"1.3.0", "alt zuerst", "https://x/1.3", "2024-01-02", "ab"}));
    QStringList reihe;
    for (const UpdateInfo& i : v.versionen) reihe << i.version;
    // The list, unlike the offer, is sorted from the highest version down, by number: 1.10.0
    // stands before 1.3.0.
    EXPECT_EQ(reihe, (QStringList{"2", "1.10.0", "1.3.0"}));

    // Measured against the offered 1.3.0, not against the highest entry: the same version and the
    // newer 1.4 both count as up to date. The result still carries the three usable entries.
    EXPECT_TRUE(std::holds_alternative<UpdateUpToDate>(pruefe("1.3.0", "/versionen")));
    EXPECT_EQ(std::get<UpdateUpToDate>(pruefe("1.4", "/versionen")).versionen.size(), 3);
}

TEST_F(UpdateServer, FlachesManifest) {
    const UpdateResult r = pruefe("  ", "/flach");  // blank counts as 1.0.0
    ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(r));
    // The checksum in the flat body is not carried over; the last field stays empty, and
    // `openInstaller` refuses an empty checksum. The date is empty because the body has none.
    EXPECT_EQ(std::get<UpdateAvailable>(r).angeboten, (UpdateInfo{"1.5.0", "flach", "https://x/flach", "", ""}));
    EXPECT_TRUE(std::get<UpdateAvailable>(r).versionen.isEmpty());
}

TEST_F(UpdateServer, FehlerFaelle) {
    struct Fall {
        const char* weg;
        QString meldung;  // whole text, or empty when any text will do
    };
    // `/kaputt` has a list without one usable entry, `/leer` has neither list nor version, and
    // both end in the same message. `/keinjson` does not parse and `/liste` is valid JSON but not
    // an object; for these two any non-empty text will do.
    for (const Fall& f : std::vector<Fall>{
             {"/gibtesnicht", "Server antwortete mit 404"},
             {"/kaputt", "Manifest ohne Version"},
             {"/leer", "Manifest ohne Version"},
             {"/keinjson", {}},
             {"/liste", {}},
         }) {
        const UpdateResult r = pruefe("1.0.0", f.weg);
        ASSERT_TRUE(std::holds_alternative<UpdateError>(r)) << f.weg;
        const QString m = std::get<UpdateError>(r).meldung;
        if (f.meldung.isEmpty()) EXPECT_FALSE(m.isEmpty()) << f.weg;
        else EXPECT_EQ(m, f.meldung) << f.weg;
    }
}

// Download addresses in a manifest: only https (and loopback http) stays offered; the
// desktop is never handed a file or a script, whatever reaches `openInBrowser`.
TEST_F(UpdateServer, NurHttpsDownloadsWerdenAngeboten) {
    // The raw string needs its own delimiter J, because the script address contains a closing
    // parenthesis followed by a quote, which would end a plain raw string. Versions fall from
    // entry to entry, so the sorted result keeps this order and can be compared position by
    // position.
    server.route("/adressen", R"J({"versionen": [
        {"version": "1.9.0", "url": "file:///etc/passwd"},
        {"version": "1.8.0", "url": "javascript:alert(1)"},
        {"version": "1.7.0", "url": "http://example.org/kulisso.deb"},
        {"version": "1.6.0", "url": "https:///ohne-host"},
        {"version": "1.5.0", "url": "https://example.org/kulisso.deb"},
        {"version": "1.4.0", "url": "http://127.0.0.1:8080/kulisso.deb"}]})J");
    server.route("/flachdatei", R"({"version": "2.0.0", "url": "file:///bin/sh"})");
    const UpdateResult r = pruefe("1.0.0", "/adressen");
    ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(r));
    const auto& v = std::get<UpdateAvailable>(r);
    // A refused address does not remove the entry: 1.9.0 is still offered, with its address
    // blanked.
    EXPECT_TRUE(v.angeboten.url.isEmpty());
    QStringList adressen;
    for (const UpdateInfo& i : v.versionen) adressen << i.url;
    // The first four are blanked for their scheme, for plain http to another host, or for a
    // missing host. The https address and the http address on loopback stay as they were.
    EXPECT_EQ(adressen, (QStringList{"", "", "", "", "https://example.org/kulisso.deb", "http://127.0.0.1:8080/kulisso.deb"}));
    const UpdateResult flach = pruefe("1.0.0", "/flachdatei");
    ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(flach));
    EXPECT_TRUE(std::get<UpdateAvailable>(flach).angeboten.url.isEmpty());

    QList<QUrl> geoeffnet;
    // Takes the place of the desktop and records each address it is handed; returning true reports
    // success, so a false from `openInBrowser` comes from its own check.
    const Oeffner merken = [&](const QUrl& u) {
        geoeffnet << u;
        return true;
    };
    for (const char* a : {"file:///etc/passwd", "/etc/passwd", "javascript:alert(1)", "http://example.org/x", ""})
        EXPECT_FALSE(openInBrowser(a, merken)) << a;
    EXPECT_TRUE(geoeffnet.isEmpty());
    // Surrounding blanks are trimmed, and the opener receives the cleaned address exactly once.
    EXPECT_TRUE(openInBrowser(" https://example.org/kulisso.deb ", merken));
    EXPECT_EQ(geoeffnet, (QList<QUrl>{QUrl("https://example.org/kulisso.deb")}));
}

// A redirect may lead only where the first address may: https, or http to this
// computer. A server on this computer's own network address stands for one elsewhere;
// it is never asked.
TEST_F(UpdateServer, UmleitungNurWohinDieErsteAdresseDarf) {
    // The messages compared below are German.
    setzeSprache("de");
    QHostAddress draussenAdresse;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            draussenAdresse = a;
            break;
        }
    // A machine with loopback alone cannot stand in for a foreign host, so the test is skipped
    // rather than failed.
    if (draussenAdresse.isNull()) GTEST_SKIP() << "no network address besides loopback";
    ManifestServer draussen;
    draussen.route("/versionen", R"({"version": "9.0.0"})");
    const quint16 draussenPort = draussen.listen(draussenAdresse);
    ASSERT_NE(draussenPort, 0);
    const QByteArray nachDraussen = QString("http://%1:%2/versionen").arg(draussenAdresse.toString()).arg(draussenPort).toUtf8();
    server.umleiten("/nach-draussen", nachDraussen);
    // Two hops: the first stays on the loopback server and is allowed, the second leads outside.
    // Checking just the first redirect would let this one through.
    server.umleiten("/ueber-umweg", "/nach-draussen");
    server.umleiten("/nach-innen", QString("http://127.0.0.1:%1/flach").arg(port).toUtf8());
    // A relative target has to be resolved against the address that was asked, which leads to the
    // flat manifest with version 1.5.0.
    server.umleiten("/relativ", "/flach");
    struct Fall {
        const char* weg;
        const char* meldung;  // nothing: the manifest behind the redirect is read
    };
    for (const Fall& f : std::vector<Fall>{
             {"/nach-draussen", "leitet auf eine Adresse weiter, die keine https-Adresse ist"},
             {"/ueber-umweg", "leitet auf eine Adresse weiter, die keine https-Adresse ist"},
             {"/nach-innen", nullptr},
             {"/relativ", nullptr},
         }) {
        SCOPED_TRACE(f.weg);
        const UpdateResult r = pruefe("1.0.0", f.weg);
        if (f.meldung) {
            ASSERT_TRUE(std::holds_alternative<UpdateError>(r));
            EXPECT_TRUE(std::get<UpdateError>(r).meldung.contains(QString::fromUtf8(f.meldung)))
                << std::get<UpdateError>(r).meldung.toStdString();
            // The message names the refused target itself, also when it was reached by way of
            // another redirect.
            EXPECT_TRUE(std::get<UpdateError>(r).meldung.contains(QString::fromUtf8(nachDraussen)));
        } else {
            ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(r));
            EXPECT_EQ(std::get<UpdateAvailable>(r).angeboten.version, QStringLiteral("1.5.0"));
        }
    }
    // The refusal comes before the request: the outside server has a valid manifest ready, yet got
    // no request in any of the cases.
    EXPECT_EQ(draussen.anfragen, 0);
}

// A loopback server whose answer never ends: after the head, `stueck` bytes each time its
// clock ticks, with a Content-Length of `angesagt` when that is not negative.
class EndlosServer : public QObject {
public:
    EndlosServer(qint64 angesagt, int stueck, int abstandMs) {
        // The parameters are captured by copy because the handlers run long after the constructor
        // has returned.
        QObject::connect(&m_tcp, &QTcpServer::newConnection, this, [=, this] {
            while (QTcpSocket* s = m_tcp.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QTcpSocket::disconnected, this, [this] { ++getrennt; });
                QObject::connect(s, &QTcpSocket::readyRead, s, [=] {
                    // More data on the same connection must not start a second clock, so the
                    // socket carries a mark once its stream has begun.
                    if (!s->peek(64 * 1024).contains("\r\n\r\n") || s->property("laeuft").toBool()) return;
                    s->readAll();
                    s->setProperty("laeuft", true);
                    QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
                    // Without a length the body ends when the connection closes, so the client can
                    // notice the size only by counting what arrives.
                    if (angesagt >= 0) kopf += "Content-Length: " + QByteArray::number(angesagt) + "\r\n";
                    // Opens a JSON text that is never closed, so there is no point at which the
                    // body could be taken as complete.
                    s->write(kopf + "\r\n{\"version\": \"");
                    // The clock is a child of the socket and disappears with it, so it does not
                    // write to a deleted connection.
                    auto* uhr = new QTimer(s);
                    QObject::connect(uhr, &QTimer::timeout, s, [s, stueck] {
                        // Holds back while 256 KB are still unsent; with an interval of 0 ms the
                        // send buffer would otherwise grow without limit once the client stops
                        // reading.
                        if (s->bytesToWrite() < 256 * 1024) s->write(QByteArray(stueck, '9'));
                    });
                    uhr->start(abstandMs);
                });
            }
        });
    }
    quint16 listen() { return m_tcp.listen(QHostAddress::LocalHost) ? m_tcp.serverPort() : 0; }
    int getrennt = 0;

private:
    QTcpServer m_tcp;
};

// An answer too large (announced or just sent) or too slow is an error naming the
// bound, and the connection is dropped; the bounds are lowered here, the cases are not.
TEST(Update, AntwortIstNachGroesseUndZeitBegrenzt) {
    test::testApp();
    setzeSprache("de");
    struct Fall {
        const char* name;
        qint64 angesagt;
        int stueck, abstandMs;
        UpdateGrenzen grenzen;
        const char* meldung;
    };
    // Each case lets one bound strike. In the first, one byte per 50 ms needs about 55 minutes to
    // reach 64 KB, far beyond the 60 s wait, so the error must come from the announced length. In
    // the second, the 13 opening bytes and one 64 KB piece already exceed the bound. In the third,
    // about four bytes arrive within 400 ms, nowhere near 1 MB; the message gives those 400 ms as
    // 1 s, not 0.
    for (const Fall& f : std::vector<Fall>{
             {"3 GB angesagt", 3LL * 1024 * 1024 * 1024, 1, 50, {64 * 1024, 600000}, "größer als 64 KB"},
             {"ohne Länge, ohne Ende", -1, 64 * 1024, 0, {64 * 1024, 600000}, "größer als 64 KB"},
             {"ein Byte nach dem anderen", -1, 1, 100, {1024 * 1024, 400}, "nicht binnen 1 s"},
         }) {
        SCOPED_TRACE(f.name);
        EndlosServer server(f.angesagt, f.stueck, f.abstandMs);
        const quint16 port = server.listen();
        ASSERT_NE(port, 0);
        QFuture<UpdateResult> z = checkForUpdate("1.0.0", QString("http://127.0.0.1:%1/m").arg(port), f.grenzen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return z.isFinished(); }, 60000));
        const UpdateResult r = z.result();
        ASSERT_TRUE(std::holds_alternative<UpdateError>(r));
        EXPECT_TRUE(std::get<UpdateError>(r).meldung.contains(QString::fromUtf8(f.meldung))) << std::get<UpdateError>(r).meldung.toStdString();
        // The client's hang-up reaches the server through the event loop, possibly after the
        // result is there, hence the wait.
        EXPECT_TRUE(warteBis([&] { return server.getrennt == 1; }));
    }
}

TEST(Update, AdresseLeerOderNichtHttps) {
    test::testApp();
    // A blank address means that no check is set up, which is a result of its own and not an
    // error.
    EXPECT_TRUE(std::holds_alternative<UpdateNotConfigured>(checkForUpdate("1.0.0", "  ").result()));
    // The exception for this computer covers http alone: ftp to loopback is refused too. Reading
    // `result` without turning the event loop works because the refusal is already in the future.
    for (const char* a : {"http://example.org/manifest.json", "ftp://127.0.0.1/m", "kein url"}) {
        const UpdateResult r = checkForUpdate("1.0.0", a).result();  // refused before any request
        ASSERT_TRUE(std::holds_alternative<UpdateError>(r)) << a;
    }
}

// Gives each test a fresh temporary directory and a builder for program trees. A tree's content
// depends on the version alone, so two trees built with the same version have the same checksum
// wherever they lie; several tests rest on that.
class UpdateDateien : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        setzeSprache("de");
    }
    // A program folder with an executable, a library, a link and an empty folder.
    QString programm(const QString& rel, const QByteArray& version) {
        const QString o = tmp.filePath(rel);
        schreibe(o + "/bin/kulisso", "#!programm " + version);
        ::chmod(QFile::encodeName(o + "/bin/kulisso").constData(), 0755);
        schreibe(o + "/lib/libkulisso_app.so.1", "bibliothek " + version);
        // The link target is relative, so it points inside its own tree, also after the tree has
        // been copied or moved.
        QFile::link("libkulisso_app.so.1", o + "/lib/libkulisso_app.so");
        QDir().mkpath(o + "/share/leer");
        return o;
    }
    QTemporaryDir tmp;
};

TEST_F(UpdateDateien, InstallerNurMitPassenderPruefsumme) {
    schreibe(tmp.filePath("kulisso.deb"), "paket");
    const QString richtig = QString::fromLatin1(QCryptographicHash::hash("paket", QCryptographicHash::Sha256).toHex());
    QList<QUrl> geoeffnet;
    const Oeffner merken = [&](const QUrl& u) {
        geoeffnet << u;
        return true;
    };
    // A missing or blank checksum is refused with the same message as a wrong one. The last value
    // is the right one short of a character, so a matching beginning is not enough.
    for (const QString& erwartet : {QString(), QString("  "), QString(64, u'0'), richtig.left(63)}) {
        const UpdateSchritt s = openInstaller(tmp.filePath("kulisso.deb"), erwartet, merken);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.meldung, digestAbgelehntText());
    }
    EXPECT_FALSE(openInstaller(tmp.filePath("fehlt.deb"), richtig, merken).ok);
    EXPECT_TRUE(geoeffnet.isEmpty());
    // Hex digits in upper case are accepted. The opener gets the file once, and got nothing from
    // the refused calls before.
    EXPECT_TRUE(openInstaller(tmp.filePath("kulisso.deb"), richtig.toUpper(), merken).ok);
    EXPECT_EQ(geoeffnet, QList<QUrl>{QUrl::fromLocalFile(tmp.filePath("kulisso.deb"))});
}

TEST_F(UpdateDateien, OrdnerPruefsummeErfasstInhaltRechteUndVerweise) {
    const QString a = programm("a", "1");
    const QString basis = sha256Von(a);
    EXPECT_EQ(basis.size(), 64);
    kopiereBaum(a, tmp.filePath("kopie"));
    // The copy lies under another name, so the checksum must not depend on where the folder is or
    // what it is called.
    EXPECT_EQ(sha256Von(tmp.filePath("kopie")), basis);
    EXPECT_TRUE(QFileInfo(tmp.filePath("kopie/lib/libkulisso_app.so")).isSymLink());

    // Each change touches one property and leaves the others alone. The new link target does not
    // exist, and the added folder is empty, so neither brings in new file content.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> aenderungen = {
        {"Inhalt", [](const QString& o) { schreibe(o + "/lib/libkulisso_app.so.1", "bibliothek 2"); }},
        {"Rechte", [](const QString& o) { ::chmod(QFile::encodeName(o + "/bin/kulisso").constData(), 0644); }},
        {"Verweis", [](const QString& o) {
             QFile::remove(o + "/lib/libkulisso_app.so");
             QFile::link("anders.so", o + "/lib/libkulisso_app.so");
         }},
        {"Ordner", [](const QString& o) { QDir().mkpath(o + "/share/neu"); }},
    };
    int n = 0;
    for (const auto& [name, aendern] : aenderungen) {
        // A fresh tree for each change keeps the changes from adding up; the check on the next
        // line confirms that it starts from the same checksum.
        const QString o = programm(QString("v%1").arg(n++), "1");
        ASSERT_EQ(sha256Von(o), basis);
        aendern(o);
        EXPECT_NE(sha256Von(o), basis) << name;
    }
    // A pipe is neither file, folder nor link, and opening one for reading would normally block
    // until a writer appears. `sha256Von` throws on it, while `digestPasst` turns the same case
    // into a plain false.
    ASSERT_EQ(::mkfifo(QFile::encodeName(a + "/share/fifo").constData(), 0644), 0);
    EXPECT_THROW(sha256Von(a), std::exception);
    EXPECT_FALSE(digestPasst(a, basis));
}

TEST_F(UpdateDateien, TauschBehaeltDenAltenOrdnerWennEtwasScheitert) {
    const QString neu = programm("download/Kulisso", "2");
    const QString erwartet = sha256Von(neu);
    const QString ziel = programm("opt/Kulisso", "1");
    const QString altPruef = sha256Von(ziel);

    // Three ways for the copy to go wrong: it breaks off halfway, it finishes with altered
    // content, or it lacks a folder. The last two report no error of their own, so the copy has to
    // be checked after it is made.
    const std::vector<std::pair<const char*, BaumKopierer>> kopierer = {
        {"Kopie bricht ab", [](const QString& von, const QString& nach) {
             kopiereBaum(von + "/bin", nach);  // the first part arrives, then the disk is full
             throw std::runtime_error("Kein Platz auf dem Gerät");
         }},
        {"Kopie weicht ab", [](const QString& von, const QString& nach) {
             kopiereBaum(von, nach);
             schreibe(nach + "/lib/libkulisso_app.so.1", "verdorben");
         }},
        {"Kopie ohne lib", [](const QString& von, const QString& nach) {
             kopiereBaum(von, nach);
             QDir(nach + "/lib").removeRecursively();
         }},
    };
    for (const auto& [name, k] : kopierer) {
        SCOPED_TRACE(name);
        const UpdateSchritt s = tauscheProgrammOrdner(neu, ziel, erwartet, k);
        EXPECT_FALSE(s.ok);
        EXPECT_FALSE(s.meldung.isEmpty());
        EXPECT_EQ(sha256Von(ziel), altPruef);
        // Hidden entries are listed too, so a half-finished copy left beside the program would
        // show up under any name.
        EXPECT_EQ(QDir(tmp.filePath("opt")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Kulisso"});
    }
    EXPECT_FALSE(tauscheProgrammOrdner(neu, ziel, QString(64, u'a')).ok);
    EXPECT_EQ(sha256Von(ziel), altPruef);

    // The same source and target still work after the failures, which also shows that the download
    // was left untouched by them.
    const UpdateSchritt s = tauscheProgrammOrdner(neu, ziel, erwartet.toUpper());
    EXPECT_TRUE(s.ok) << s.meldung.toStdString();
    EXPECT_EQ(sha256Von(ziel), erwartet);
    EXPECT_EQ(lies(ziel + "/bin/kulisso"), "#!programm 2");
    EXPECT_EQ(QDir(tmp.filePath("opt")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Kulisso"});
}

// Two folders exchanged in one step: each holds afterwards what the other held.
TEST_F(UpdateDateien, AtomarerTauschVertauschtBeideOrdner) {
    const QString a = programm("a/Kulisso", "1");
    const QString b = programm("b/Kulisso", "2");
    // A false here means that the file system cannot exchange folders, which says nothing about
    // the code, hence the message.
    ASSERT_TRUE(tauscheAtomar(a, b)) << "the test folder's file system offers no exchange";
    EXPECT_EQ(lies(a + "/bin/kulisso"), "#!programm 2");
    EXPECT_EQ(lies(a + "/lib/libkulisso_app.so.1"), "bibliothek 2");
    EXPECT_EQ(lies(b + "/bin/kulisso"), "#!programm 1");
    EXPECT_EQ(lies(b + "/lib/libkulisso_app.so.1"), "bibliothek 1");
    // A missing side is a failure, not a file system without the exchange.
    EXPECT_THROW(tauscheAtomar(a, tmp.filePath("fehlt")), std::exception);
    // The failed call left the first folder as it was.
    EXPECT_EQ(lies(a + "/bin/kulisso"), "#!programm 2");
}

// The installed program is put in place in one step: at no moment is there no program
// folder. Where the file system refuses the exchange, the two renames do it; an exchange
// that fails otherwise leaves the old program.
TEST_F(UpdateDateien, ProgrammOrdnerInEinemSchrittGetauscht) {
    const QString neu = programm("download/Kulisso", "2");
    const QString erwartet = sha256Von(neu);
    struct Fall {
        const char* name;
        // Receives the checked copy and the installed folder. True means exchanged, false that the
        // file system cannot do it, and an exception that it failed; the three cases below cover
        // one each.
        std::function<bool(const QString&, const QString&)> tauschen;
        bool ok;
    };
    int aufrufe = 0;
    // Declared ahead of the cases because their functions hold it and the counter by reference;
    // the loop sets both anew before each call.
    QString ziel;
    const std::vector<Fall> faelle = {
        {"in einem Schritt",
         [&](const QString& kopie, const QString& z) {
             ++aufrufe;
             // The checked copy beside the installed program, which is still whole.
             EXPECT_EQ(z, ziel);
             EXPECT_EQ(lies(z + "/bin/kulisso"), "#!programm 1");
             EXPECT_EQ(sha256Von(kopie), erwartet);
             // The result is kept rather than returned at once, so the state right after the
             // exchange can be checked. The old program now lies where the copy was, and clearing
             // it away is left to the caller.
             const bool r = tauscheAtomar(kopie, z);
             EXPECT_EQ(lies(z + "/bin/kulisso"), "#!programm 2");
             EXPECT_EQ(lies(kopie + "/bin/kulisso"), "#!programm 1");
             return r;
         },
         true},
        {"ohne Tausch im Dateisystem",
         [&](const QString&, const QString&) {
             ++aufrufe;
             return false;
         },
         true},
        {"Tausch scheitert",
         [&](const QString&, const QString&) -> bool {
             ++aufrufe;
             throw DateiFehler(QStringLiteral("Eingabe-/Ausgabefehler"));
         },
         false},
    };
    int n = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString stamm = QString("opt%1").arg(n++);
        ziel = programm(stamm + "/Kulisso", "1");
        const QString bisher = sha256Von(ziel);
        aufrufe = 0;
        const UpdateSchritt s = tauscheProgrammOrdner(neu, ziel, erwartet, kopiereBaum, f.tauschen);
        EXPECT_EQ(s.ok, f.ok) << s.meldung.toStdString();
        // One attempt per call: neither the refusal nor the exception leads to a second try.
        EXPECT_EQ(aufrufe, 1);
        EXPECT_EQ(lies(ziel + "/bin/kulisso"), f.ok ? "#!programm 2" : "#!programm 1");
        EXPECT_EQ(sha256Von(ziel), f.ok ? erwartet : bisher);
        // Neither the old program nor the copy is left beside it.
        EXPECT_EQ(QDir(tmp.filePath(stamm)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"Kulisso"});
    }
}

}  // namespace
}  // namespace kulisso
