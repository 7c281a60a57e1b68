// The real program under Xvfb with a show of 5,000 cues (100 scenes of 50) and, in the
// same run, one of 50 (2 scenes of 25): the processor time the `kulisso` process spends
// on a tab switch, keys through the X server's test extension as a keyboard sends them.
// Each switch goes between the cue planner and the rehearsal screen (Ctrl+5, Ctrl+8)
// and is given time to end its fade; the time is the sum over all threads of the
// process (their scheduler statistics), divided by the switches.
// Goals: at most 16 ms per switch, and the large show at most 1.2 x the small one.
// Counters: cpu_ms per switch, and verhaeltnis (large / small) on the large run.

#include "draht.h"

#include <QApplication>
#include <QDirIterator>

#include <X11/keysym.h>

#include <benchmark/benchmark.h>

#include <map>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Processor time of every thread of the process, in ms.
double prozessCpuMs(qint64 pid) {
    double ns = 0;
    QDirIterator it(QStringLiteral("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/schedstat"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct Umgebung {
    XServer x;
    DrahtEmpfaenger empfaenger;
    std::map<int, double> msProWechsel;  // by cue count
    bool bereit = false;
    Umgebung() { bereit = x.starten(); }
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

void strg(XTasten& x, unsigned long taste) {
    x.tasteSym(XK_Control_L, true);
    x.tasteSym(taste, true);
    x.tasteSym(taste, false);
    x.tasteSym(XK_Control_L, false);
}

void tabWechsel(benchmark::State& st) {
    Umgebung& u = umgebung();
    const int cues = int(st.range(0));
    KulissoUnterX programm;
    if (!u.bereit || !programm.vorbereiten(u.empfaenger.port(), cues, cues >= 1000 ? 100 : 2) ||
        !programm.starten(QStringLiteral(KULISSO_PROGRAMM), u.x.anzeige()) ||
        !programm.bereitMachen(u.x.tasten(), u.empfaenger)) {
        st.SkipWithError("Xvfb or the program did not start");
        return;
    }
    const qint64 pid = programm.prozess().processId();
    XTasten& x = u.x.tasten();
    // Both screens built once before measuring.
    for (unsigned long t : {XK_5, XK_8, XK_5}) {
        strg(x, t);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    constexpr int kWechsel = 10;
    double summe = 0;
    int n = 0;
    for (auto _ : st) {
        const double vorher = prozessCpuMs(pid);
        for (int i = 0; i < kWechsel; ++i) {
            strg(x, i % 2 ? XK_5 : XK_8);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        summe += prozessCpuMs(pid) - vorher;
        n += kWechsel;
    }
    // What the idle program spends in the same time (timers, the clock) is not the switch's.
    const double leerVorher = prozessCpuMs(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(700 * kWechsel));
    const double leer = (prozessCpuMs(pid) - leerVorher) / kWechsel;
    const double ms = n ? summe / n - leer : 0;
    u.msProWechsel[cues] = ms;
    st.counters["cpu_ms"] = ms;
    st.counters["leer_ms"] = leer;
    if (cues >= 1000 && u.msProWechsel.count(50) && u.msProWechsel[50] > 0)
        st.counters["verhaeltnis"] = ms / u.msProWechsel[50];
    programm.toeten();
}

}  // namespace

BENCHMARK(tabWechsel)->Arg(50)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // The driver itself shows nothing; the program it starts is given the X display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
