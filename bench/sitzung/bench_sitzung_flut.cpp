// A flood of large session messages at the host: a guest (a Python client, its own
// process) sends 60 notes of 900 KB as fast as it can. Measured on the host's event
// loop, which also runs GO: the longest gap between two turns of a 1 ms timer while the
// flood is read, and the 99th percentile of the gaps. The same run gives the time one
// such note takes to parse, which is what each note held the loop for when the parse
// ran there. Counters in ms.

#include "models/json_lesen.h"
#include "services/sitzung/sync_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace kulisso {
namespace {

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
