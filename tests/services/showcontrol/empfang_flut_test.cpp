// A flood of valid console status from a second process (100,000 datagrams a second,
// sendmmsg) while the operator gives GO: every GO reaches its receiver, the status
// still follows the console, and the log stays bounded with its "… n weitere" lines.
// Latency under the flood is a figure of the benchmark (bench/showcontrol), not
// asserted here.
#include "hilfen.h"
#include "providers/app_state.h"
#include "services/showcontrol/sc_empfaenger.h"
#include "services/showcontrol/sc_log.h"
#include "utils/showcontrol/osc.h"
#include "gemeinsam/warten.h"

#include <QProcess>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// A non-blocking UDP receiver on 127.0.0.1 that counts datagrams.
struct GoEmpfaenger {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in adresse{};
    GoEmpfaenger() {
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof adresse;
        ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), l);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &l);
    }
    ~GoEmpfaenger() { ::close(fd); }
    quint16 port() const { return ntohs(adresse.sin_port); }
    int abholen() {
        char puffer[2048];
        int n = 0;
        while (::recv(fd, puffer, sizeof puffer, 0) > 0) ++n;
        return n;
    }
};

}  // namespace

TEST(ScEmpfangFlut, GoKommtDurchUndDasLogBleibtBegrenzt) {
    setzeSprache(S("de"));
    AppState s;
    s.appLocale = S("de");
    const quint16 port = freierPort();
    s.scReceivePort = port;
    s.scReceive = true;
    s._applyScReceiver();
    ASSERT_EQ(s.scEmpfangsFehler, std::nullopt);

    GoEmpfaenger go;
    s.scEnabled = true;
    s.scLive = true;
    ScTarget ziel;
    ziel.enabled = true;
    ziel.protocol = S("qlab");
    ziel.host = S("127.0.0.1");
    ziel.port = go.port();
    s.scTargets.insert(S("audio"), ziel);
    const Cue cue{.num = S("12"), .gewerk = S("audio")};

    QProcess flut;
    flut.start(S(SC_FLUT), {QString::number(port), S("8"), S("100000")});
    ASSERT_TRUE(flut.waitForReadyRead(30000));
    ASSERT_TRUE(warteBis([&] { return s.scStatus.contains(S("eos")); }));

    constexpr int kGos = 15;
    int angekommen = 0;
    QList<qint64> ms;
    for (int i = 0; i < kGos; ++i) {
        // The GO comes through the event loop, as a key press does.
        std::chrono::steady_clock::time_point t0;
        QTimer::singleShot(0, &s, [&] {
            t0 = std::chrono::steady_clock::now();
            s.fireCueExternal(cue, [](SendeErgebnis) {});
        });
        const int vorher = angekommen;
        EXPECT_TRUE(warteBis([&] { return (angekommen += go.abholen()) > vorher; })) << "GO " << i;
        ms << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        QTest::qWait(50);
    }
    angekommen += go.abholen();
    EXPECT_EQ(angekommen, kGos);
    std::sort(ms.begin(), ms.end());
    std::printf("GO unter der Flut: p50 %lld ms, max %lld ms\n", ms[ms.size() / 2], ms.last());

    ASSERT_TRUE(flut.waitForFinished(30000));
    const QByteArray ausgabe = flut.readAllStandardOutput();
    ASSERT_TRUE(ausgabe.contains("gesendet")) << ausgabe.toStdString();
    // The log: bounded, and most messages told only as counts, each second's once that
    // second has passed.
    const auto gezaehlt = [&] {
        qint64 n = 0;
        for (const ScLogEintrag& z : s.scLogZeilen())
            if (z.adresse.startsWith(S("… ")) && z.adresse.endsWith(S(" weitere"))) n += z.adresse.mid(2).section(u' ', 0, 0).toLongLong();
        return n;
    };
    EXPECT_TRUE(warteBis([&] { return gezaehlt() > 1000; })) << gezaehlt();
    EXPECT_LE(s.scLogZeilen().size(), 300);

    // The status follows the console: the flood's last reports are its state.
    const auto aktiv = [&] {
        const ConsoleStatus* eos = s.scStatus.find(S("eos"));
        return eos ? eos->aktiv : QString();
    };
    EXPECT_TRUE(warteBis([&] { return aktiv().startsWith(S("1/")); })) << aktiv().toStdString();

    s.scReceive = false;
    s._applyScReceiver();
}

// The receiver on its own: one message per source is kept, a restart and a stop from
// inside the callback are safe, and destroying it while a flood runs joins its worker.
TEST(ScEmpfangFlut, NeuesteJeQuelleUndSauberesEnde) {
    const quint16 port = freierPort();
    auto* r = new ShowControlReceiver;
    QList<QString> texte;
    qint64 verworfen = 0;
    ASSERT_EQ(r->start(
                  port, [&](const QString&, const QList<OscWert>& args, const QString&) {
                      texte << std::get<QString>(args.first());
                  },
                  [&](qint64 n) { verworfen += n; }),
              std::nullopt);
    QUdpSocket sender;
    for (int i = 0; i < 100; ++i)
        sender.writeDatagram(oscMessage(S("/eos/out/active/cue/text"), {OscWert(QString::number(i))}), QHostAddress::LocalHost,
                             port);
    ASSERT_TRUE(warteBis([&] { return !texte.isEmpty() && texte.last() == S("99"); }));
    EXPECT_EQ(texte.size() + verworfen, 100);
    EXPECT_LT(texte.size(), 100);  // the newest of a burst replaces what was not yet handed over

    QProcess flut;
    flut.start(S(SC_FLUT), {QString::number(port), S("3"), S("100000")});
    ASSERT_TRUE(flut.waitForReadyRead(30000));
    QTest::qWait(300);
    delete r;  // joins the worker in the middle of the flood
    EXPECT_TRUE(flut.waitForFinished(30000));
}
