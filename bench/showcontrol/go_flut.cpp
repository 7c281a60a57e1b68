// GO while the console-status port is flooded: time from the GO posted on the event loop
// (as a key press arrives) to its datagram at a loopback receiver, with no flood and
// with 60,000 and 100,000 valid status datagrams a second from a second process
// (sendmmsg). Reports p50, p99 and max in microseconds over 300 GOs each, and how many
// GOs were lost (none may be). The target: under any flood, within twice the quiet
// latency plus 1 ms.
#include "loopback_ziel.h"
#include "providers/app_state.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace kulisso;

namespace {

using Uhr = std::chrono::steady_clock;


quint16 freierPort() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

void BM_GoUnterFlut(benchmark::State& state) {
    const int rate = int(state.range(0));
    bench::LoopbackEmpfaenger empfaenger(false);
    AppState s;
    const quint16 port = freierPort();
    s.scReceivePort = port;
    s.scReceive = true;
    s._applyScReceiver();
    const Cue cue = bench::audioZielEinrichten(s, empfaenger.port());

    QProcess flut;
    if (rate > 0) {
        flut.start(QStringLiteral(SC_FLUT), {QString::number(port), QStringLiteral("120"), QString::number(rate)});
        flut.waitForReadyRead(10000);
        QElapsedTimer anlauf;
        anlauf.start();
        while (anlauf.elapsed() < 500) QCoreApplication::processEvents();
    }
    std::vector<double> us;
    int verloren = 0;
    for (auto _ : state) {
        Uhr::time_point t0;
        QTimer::singleShot(0, &s, [&] {
            t0 = Uhr::now();
            s.fireCueExternal(cue, [](SendeErgebnis) {});
        });
        QElapsedTimer frist;
        frist.start();
        bool angekommen = false;
        while (!(angekommen = empfaenger.lesen()) && frist.elapsed() < 5000) QCoreApplication::processEvents();
        const std::chrono::duration<double> d = Uhr::now() - t0;
        if (!angekommen) ++verloren;
        state.SetIterationTime(d.count());
        us.push_back(d.count() * 1e6);
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 5) QCoreApplication::processEvents();
    }
    if (rate > 0) {
        flut.kill();
        flut.waitForFinished(5000);
    }
    s.scReceive = false;
    s._applyScReceiver();
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
    state.counters["verloren"] = verloren;
}

BENCHMARK(BM_GoUnterFlut)->Arg(0)->Arg(60000)->Arg(100000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
