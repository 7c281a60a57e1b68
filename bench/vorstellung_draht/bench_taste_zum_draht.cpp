// From the key to the wire with the real program: `kulisso` under Xvfb with a show of
// OSC cues, keys through XTest at 100, 150 and 300 ms spacing without waiting for
// anything between them, and a receiver blocking in recv that stamps each datagram.
// The floor in the same run: a bare Qt window whose key handler calls sendto. Each
// program also runs on a disk whose every sync takes a second (a preloaded library).
// Goal: the program's p99 at most twice the floor's p99 plus 0.3 ms.
// Counters in ms: p50, p99, max; verloren/doppelt count GOs lost or sent twice.

#include "draht.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

using namespace kulisso;
using namespace kulisso::test;

namespace {

constexpr int kGos = 100;
const int kAbstaende[] = {100, 150, 300};

// How often each benchmark runs (`--benchmark_repetitions`): each run fires the next
// kGos cues, so the show holds enough for every spacing and repetition.
int gWiederholungen = 1;

int wiederholungenAus(int argc, char** argv) {
    const QByteArray vorne("--benchmark_repetitions=");
    int n = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith(vorne)) n = std::max(1, a.mid(vorne.size()).toInt());
    }
    return n;
}

struct Laeufer {
    KulissoUnterX programm;
    int gefeuert = 0;  // the highest cue number sent so far
};

struct Umgebung {
    XServer x;
    DrahtEmpfaenger empfaenger;
    std::map<QString, std::unique_ptr<Laeufer>> laeufer;
    std::map<int, double> bodenP99;  // by spacing
    bool bereit = false;

    Umgebung() { bereit = x.starten(); }

    // The program of that name, started and taking keys; null when it did not start.
    Laeufer* laeuferFuer(const QString& name) {
        auto& l = laeufer[name];
        if (l) return l.get();
        for (auto& [n, anderer] : laeufer)
            if (anderer && n != name) anderer->programm.toeten();  // one program on the display at a time
        l = std::make_unique<Laeufer>();
        const bool boden = name == u"boden";
        const bool langsam = name.endsWith(u"langsam");
        if (!boden && !l->programm.vorbereiten(empfaenger.port(), kGos * int(std::size(kAbstaende)) * gWiederholungen + 40)) return nullptr;
        const QString vorlade = langsam ? QStringLiteral(LANGSAME_PLATTE) : QString();
        const bool gestartet =
            boden ? l->programm.starten(QStringLiteral(BODEN_FENSTER), x.anzeige(), vorlade, {QString::number(empfaenger.port())})
                  : l->programm.starten(QStringLiteral(KULISSO_PROGRAMM), x.anzeige(), vorlade);
        const size_t schon = empfaenger.anzahl();
        if (!gestartet || !l->programm.bereitMachen(x.tasten(), empfaenger)) return nullptr;
        // The cues this program sent while it was made ready (the others' came before).
        const auto alle = empfaenger.eingaenge();
        for (size_t i = schon; i < alle.size(); ++i) l->gefeuert = std::max(l->gefeuert, drahtCueNummer(alle[i].adresse));
        return l.get();
    }
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

void tasteZumDraht(benchmark::State& st, const QString& name) {
    Umgebung& u = umgebung();
    const int abstandMs = int(st.range(0));
    Laeufer* l = u.bereit ? u.laeuferFuer(name) : nullptr;
    if (!l) {
        st.SkipWithError("Xvfb or the program did not start");
        return;
    }
    std::vector<double> ms;
    int verloren = 0, doppelt = 0;
    for (auto _ : st) {
        const size_t vorher = u.empfaenger.anzahl();
        const auto abstand = std::chrono::milliseconds(abstandMs);
        std::vector<DrahtUhr::time_point> tasten;
        const DrahtUhr::time_point anfang = DrahtUhr::now() + std::chrono::milliseconds(20);
        for (int i = 0; i < kGos; ++i) {
            std::this_thread::sleep_until(anfang + i * abstand);
            tasten.push_back(DrahtUhr::now());
            u.x.tasten().taste(XTasten::Taste::runter, true);
            std::this_thread::sleep_until(anfang + i * abstand + abstand / 3);
            u.x.tasten().taste(XTasten::Taste::runter, false);
        }
        u.empfaenger.warteAuf(vorher + kGos, std::chrono::seconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Datagram i belongs to key i when every cue came once and in order.
        const auto alle = u.empfaenger.eingaenge();
        std::map<int, DrahtUhr::time_point> erstes;
        for (size_t j = vorher; j < alle.size(); ++j) {
            const int n = drahtCueNummer(alle[j].adresse);
            if (!erstes.emplace(n, alle[j].zeit).second) ++doppelt;
        }
        // Datagram i belongs to key i; a key without one shifts the rest, which are then
        // not counted.
        const int erster = l->gefeuert + 1;
        for (int i = 0; i < kGos; ++i) {
            const auto it = erstes.find(erster + i);
            if (it == erstes.end()) {
                ++verloren;
                std::fprintf(stderr, "%s/%d: no datagram for key %d\n", qPrintable(name), abstandMs, i);
            } else if (verloren == 0) {
                ms.push_back(drahtMs(it->second - tasten[size_t(i)]));
            }
        }
        for (const auto& [n, t] : erstes) l->gefeuert = std::max(l->gefeuert, n);
    }
    std::sort(ms.begin(), ms.end());
    st.counters["verloren"] = verloren;
    st.counters["doppelt"] = doppelt;
    if (ms.empty()) return;
    // Nearest rank: of 100 presses the 99th.
    const double p99 = ms[size_t(std::ceil(0.99 * double(ms.size()))) - 1];
    st.counters["p50_ms"] = ms[ms.size() / 2];
    st.counters["p99_ms"] = p99;
    st.counters["max_ms"] = ms.back();
    if (name == u"boden") {
        u.bodenP99[abstandMs] = p99;
    } else if (u.bodenP99.count(abstandMs)) {
        const double ziel = 2 * u.bodenP99[abstandMs] + 0.3;
        st.counters["ziel_p99_ms"] = ziel;
        st.counters["erreicht"] = p99 <= ziel ? 1 : 0;
    }
}

void BM_Boden(benchmark::State& st) { tasteZumDraht(st, QStringLiteral("boden")); }
void BM_Kulisso(benchmark::State& st) { tasteZumDraht(st, QStringLiteral("kulisso")); }
void BM_KulissoLangsamePlatte(benchmark::State& st) { tasteZumDraht(st, QStringLiteral("kulisso-langsam")); }

}  // namespace

BENCHMARK(BM_Boden)->Arg(100)->Arg(150)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Kulisso)->Arg(100)->Arg(150)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KulissoLangsamePlatte)->Arg(100)->Arg(150)->Arg(300)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // This process only prepares the show and receives; the programs get their own X.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gWiederholungen = wiederholungenAus(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
