// Time from the application state's GO (`fireCueExternal`) of an OSC/UDP target to
// the datagram read by a loopback receiver, against a raw sendto of the same bytes to
// the same receiver (the floor). Reports p50 and p99 in microseconds over 1,000 GOs
// each.
#include "loopback_ziel.h"
#include "providers/app_state.h"
#include "utils/showcontrol/osc.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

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

using Empfaenger = bench::LoopbackEmpfaenger;

// Lets the loop run the completions and the delayed socket closes between two GOs,
// so that no more sockets are open at once than a quick operator would cause.
void pause() {
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < 1'000'000) QCoreApplication::processEvents();
}

void auswerten(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_GoOscUdp(benchmark::State& state) {
    Empfaenger empfaenger;
    AppState s;
    const Cue cue = bench::audioZielEinrichten(s, empfaenger.port());
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Uhr::now();
        s.fireCueExternal(cue, [](SendeErgebnis) {});
        empfaenger.lesen();
        const std::chrono::duration<double> d = Uhr::now() - t0;
        state.SetIterationTime(d.count());
        us.push_back(d.count() * 1e6);
        pause();
    }
    auswerten(state, us);
}

void BM_RohesSendto(benchmark::State& state) {
    Empfaenger empfaenger;
    const QByteArray daten = oscMessage(QStringLiteral("/cue/12/start"));
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = Uhr::now();
        ::sendto(fd, daten.constData(), size_t(daten.size()), 0, reinterpret_cast<const sockaddr*>(&empfaenger.adresse),
                 sizeof empfaenger.adresse);
        empfaenger.lesen();
        const std::chrono::duration<double> d = Uhr::now() - t0;
        state.SetIterationTime(d.count());
        us.push_back(d.count() * 1e6);
        pause();
    }
    ::close(fd);
    auswerten(state, us);
}

BENCHMARK(BM_GoOscUdp)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RohesSendto)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
