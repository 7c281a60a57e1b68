// A GO claim in a live session: a host and ten guests in one process on loopback. One
// guest claims; measured until the host and the nine other guests hold the claim.
// Floor, in the same run: a raw WebSocket client sends a frame of the same size to a
// raw server that forwards it to nine raw clients, once with Qt's defaults and once
// with TCP_NODELAY as the session sets it. Goal: p50 within 1.5x of the floor, p99
// within 2x plus 0.5 ms. Figures as counters in microseconds.
//
// Also a flood of large session messages at the host: a guest (a Python client, its own
// process) sends 60 notes of 900 KB as fast as it can. Measured on the host's event
// loop, which also runs GO: the longest gap between two turns of a 1 ms timer while the
// flood is read, and the 99th percentile of the gaps; and the time one such note takes
// to parse, which is what each note held the loop for when the parse ran there (ms).

#include "models/json_lesen.h"
#include "services/sitzung/sync_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kulisso {
namespace {

constexpr int kClaims = 1000;

// Until `f` holds (false after 30 s). The loop sleeps until a socket or timer has
// something for it, as the program's own loop does: spinning on the loop cost the floor
// without TCP_NODELAY, whose frames wait out the delayed acknowledgement, some 50 s of
// processor time per run. Both sides of the comparison wait the same way; a timer wakes
// the loop now and then so the deadline is seen without a socket event.
template <class F>
bool sitzungBenchWarte(F f) {
    QElapsedTimer t;
    t.start();
    QTimer wecker;
    wecker.start(100);
    while (!f()) {
        if (t.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void quantile(benchmark::State& state, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_SitzungGoClaim(benchmark::State& state) {
    SyncService host;
    host.startHost({}, QStringLiteral("Host"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, 0);
    std::vector<std::unique_ptr<SyncService>> gaeste;
    for (int i = 0; i < 10; ++i) {
        gaeste.push_back(std::make_unique<SyncService>());
        gaeste.back()->_gastStarten(QStringLiteral("127.0.0.1"), {}, host.port, QStringLiteral("G%1").arg(i),
                                    QStringLiteral("licht"));
    }
    if (!sitzungBenchWarte([&] {
            for (auto& g : gaeste)
                if (g->users().size() != 11) return false;
            return true;
        })) {
        state.SkipWithError("guests did not join");
        return;
    }
    std::vector<double> zeiten;
    for (auto _ : state) {
        zeiten.clear();
        for (int i = 0; i < kClaims; ++i) {
            SyncService& wer = *gaeste[size_t(i % 10)];
            QElapsedTimer t;
            t.start();
            wer.claimLiveCaller();
            const QString id = wer.me->id;
            const int64_t nr = wer.fahrerNummer;
            if (!sitzungBenchWarte([&] {
                    if (host.fahrerId != id || host.fahrerNummer != nr) return false;
                    for (auto& g : gaeste)
                        if (g->fahrerId != id || g->fahrerNummer != nr) return false;
                    return true;
                })) {
                state.SkipWithError("a claim did not reach every device");
                return;
            }
            zeiten.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
    }
    quantile(state, zeiten);
}

void BM_SitzungGoBoden(benchmark::State& state) {
    const bool ohneVerzoegerung = state.range(0) != 0;
    // The connections are taken on a TCP server of its own and handed to the WebSocket
    // server, as the session's host does, so that the option is set on the very socket
    // that carries the frames (a WebSocket that was handed its socket has it as no child).
    QTcpServer tcpServer;
    QWebSocketServer server(QStringLiteral("boden"), QWebSocketServer::NonSecureMode);
    tcpServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&tcpServer, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = tcpServer.nextPendingConnection()) {
            if (ohneVerzoegerung) s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            server.handleConnection(s);
        }
    });
    std::vector<QWebSocket*> verbunden;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        while (server.hasPendingConnections()) {
            QWebSocket* v = server.nextPendingConnection();
            verbunden.push_back(v);
            QObject::connect(v, &QWebSocket::textMessageReceived, [&verbunden, v](const QString& t) {
                for (QWebSocket* w : verbunden)
                    if (w != v) w->sendTextMessage(t);
            });
        }
    });
    std::vector<std::unique_ptr<QWebSocket>> clients;
    std::vector<int> empfangen(10, 0);
    for (int i = 0; i < 10; ++i) {
        clients.push_back(std::make_unique<QWebSocket>());
        QWebSocket* c = clients.back().get();
        QObject::connect(c, &QWebSocket::textMessageReceived, [&empfangen, i] { ++empfangen[size_t(i)]; });
        QObject::connect(c, &QWebSocket::connected, [c, ohneVerzoegerung] {
            if (auto* tcp = c->findChild<QTcpSocket*>(); tcp && ohneVerzoegerung)
                tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        });
        clients.back()->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(tcpServer.serverPort())));
    }
    // Both ends: a frame sent before its client has its handshake answered is dropped.
    if (!sitzungBenchWarte([&] {
            return verbunden.size() == 10 && std::all_of(clients.begin(), clients.end(), [](const auto& c) {
                       return c->state() == QAbstractSocket::ConnectedState;
                   });
        })) {
        state.SkipWithError("clients did not connect");
        return;
    }
    // A claim message of the same size as the session's.
    const QString rahmen = QStringLiteral(R"({"type":"caller_claim","userId":"G0_1700000000000","fn":1234,"fz":1700000000000,"fi":"G0_1700000000000"})");
    std::vector<double> zeiten;
    for (auto _ : state) {
        zeiten.clear();
        for (int i = 0; i < kClaims; ++i) {
            const size_t wer = size_t(i % 10);
            std::vector<int> vorher = empfangen;
            QElapsedTimer t;
            t.start();
            clients[wer]->sendTextMessage(rahmen);
            if (!sitzungBenchWarte([&] {
                    for (size_t k = 0; k < 10; ++k)
                        if (k != wer && empfangen[k] == vorher[k]) return false;
                    return true;
                })) {
                state.SkipWithError("a frame did not reach every client");
                return;
            }
            zeiten.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
    }
    quantile(state, zeiten);
}

BENCHMARK(BM_SitzungGoClaim)->Iterations(1)->Unit(benchmark::kMillisecond);
// 0: Qt's defaults (Nagle on); 1: TCP_NODELAY on every socket, as the session sets it.
BENCHMARK(BM_SitzungGoBoden)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kNotizen = 60;

void BM_SitzungNachrichtenFlut(benchmark::State& state) {
    SyncService host;
    host.startHost(QStringLiteral("4711"), QStringLiteral("Host"), QStringLiteral("regie"), std::nullopt, true, std::nullopt, 0);
    int notizen = 0;
    host.onNoteAdded = [&](const RehearsalNote&) { ++notizen; };
    std::vector<double> luecken;
    double parseMs = 0;
    for (auto _ : state) {
        notizen = 0;
        luecken.clear();
        QProcess flut;
        flut.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        flut.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FLUT_SKRIPT), QStringLiteral("flut"), QString::number(host.port),
                                                        QStringLiteral("4711"), QString::number(kNotizen)});
        QElapsedTimer seit;
        seit.start();
        QTimer takt;
        takt.setTimerType(Qt::PreciseTimer);
        QObject::connect(&takt, &QTimer::timeout, [&] {
            luecken.push_back(double(seit.nsecsElapsed()) / 1e6);
            seit.restart();
        });
        takt.start(1);
        QElapsedTimer frist;
        frist.start();
        while (notizen < kNotizen + 1 && frist.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        takt.stop();
        flut.waitForFinished(30000);
        if (notizen < kNotizen + 1) {
            state.SkipWithError("the flood did not arrive");
            return;
        }
        // One note parsed where it was parsed before.
        const std::string note = R"({"type":"note_add","note":{"id":"x","text":")" + std::string(900 * 1024, 'x') + R"("}})";
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(liesJsonBegrenzt(QString::fromStdString(note).toStdString()));
        parseMs = double(t.nsecsElapsed()) / 1e6;
    }
    std::sort(luecken.begin(), luecken.end());
    state.counters["luecke_max_ms"] = luecken.empty() ? 0 : luecken.back();
    state.counters["luecke_p99_ms"] = luecken.empty() ? 0 : luecken[std::min(luecken.size() - 1, luecken.size() * 99 / 100)];
    state.counters["parse_einer_notiz_ms"] = parseMs;
}

BENCHMARK(BM_SitzungNachrichtenFlut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kulisso

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
