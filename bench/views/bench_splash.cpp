// The splash as it waits for the first click, at 1280×800 on the offscreen platform,
// its window shown and exposed: the share of one core the process uses per second of
// waiting, once the intro has played. Goal: at most 0.05 (five per cent of a core).

#include "views/programm/splash_screen.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace kulisso;

namespace {

double cpuSekunden() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_SplashWartet(benchmark::State& st) {
    SplashScreen splash([] {});
    splash.resize(1280, 800);
    splash.show();
    if (!QTest::qWaitForWindowExposed(&splash)) st.SkipWithError("window not exposed");
    QTest::qWait(1800);  // the intro
    double anteil = 0;
    for (auto _ : st) {
        const double cpu = cpuSekunden();
        QElapsedTimer uhr;
        uhr.start();
        QTest::qWait(3000);
        anteil = (cpuSekunden() - cpu) / (double(uhr.nsecsElapsed()) / 1e9);
    }
    st.counters["kernanteil"] = anteil;
    st.counters["bilder"] = splash.bilder();
}
BENCHMARK(BM_SplashWartet)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::anwenden(AppTheme::dark());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
