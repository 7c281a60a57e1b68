// From the key to the wire with the real program: `kulisso` under Xvfb with a show of
// OSC cues, keys through XTest, and a receiver blocking in recv that stamps each
// datagram. The floor runs in the same run and meets the same machine: a bare Qt window
// whose key handler calls sendto, on an X server of its own, and the program once more on
// a disk whose every sync takes a second (a preloaded library), each on its own server
// too. The three take their presses in turns, in an order that changes every round, at a
// human pace: a pause of 250 to 650 ms before each turn, the key held 60 to 140 ms; one
// turn in four is a quick sequence of two GOs 250 to 400 ms apart, where the second meets
// whatever the first one left to do. So each program gets a press about every 1.3 s, never
// in step with a timer of its own. 200 presses each.
//
//   --kern=N   holds the floor and both programs (every thread of theirs) to core N, as a
//              machine whose other cores are taken would; the driver and the X servers
//              keep the cores the benchmark itself was given (taskset).
//
// Counters in ms: p50, p99 and max of the key-to-wire time; ueber_2ms the presses whose
// datagram came more than 2 ms after the key; boden_* the same for the floor; verloren /
// doppelt count GOs lost or sent twice. Goal: the program's p99 at most 1.5 times the
// floor's p99 (verhaeltnis_p99, erreicht).

#include "draht.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace kulisso;
using namespace kulisso::test;

namespace {

constexpr int kGos = 200;
constexpr double kZiel = 1.5;

int gKern = -1;  // --kern

// Takes `--kern=N` out of the arguments, which the benchmark library would refuse.
void kernAus(int& argc, char** argv) {
    const QByteArray vorne("--kern=");
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith(vorne)) gKern = a.mid(vorne.size()).toInt();
        else argv[j++] = argv[i];
    }
    argc = j;
}

// One program on an X server of its own with a receiver of its own.
struct Laeufer {
    QString name;
    XServer x;
    DrahtEmpfaenger empfaenger;
    KulissoUnterX programm;
    int gefeuert = 0;  // the highest cue number sent so far
    std::vector<DrahtUhr::time_point> tasten;
    int erster = 0;  // the cue number the first measured press is to send

    bool starten() {
        const bool boden = name == u"boden";
        if (!x.starten() || empfaenger.port() == 0) return false;
        if (!boden && !programm.vorbereiten(empfaenger.port(), kGos + 40)) return false;
        if (gKern >= 0)
            programm.prozess().setChildProcessModifier([] {
                cpu_set_t eins;
                CPU_ZERO(&eins);
                CPU_SET(gKern, &eins);
                ::sched_setaffinity(0, sizeof eins, &eins);
            });
        const QString vorlade = name.endsWith(u"langsam") ? QStringLiteral(LANGSAME_PLATTE) : QString();
        const bool gestartet = boden ? programm.starten(QStringLiteral(BODEN_FENSTER), x.anzeige(), vorlade,
                                                        {QString::number(empfaenger.port())})
                                     : programm.starten(QStringLiteral(KULISSO_PROGRAMM), x.anzeige(), vorlade);
        if (!gestartet || !programm.bereitMachen(x.tasten(), empfaenger)) return false;
        for (const auto& e : empfaenger.eingaenge()) gefeuert = std::max(gefeuert, drahtCueNummer(e.adresse));
        erster = gefeuert + 1;
        return true;
    }
};

struct Ergebnis {
    std::vector<double> ms;  // sorted
    int verloren = 0, doppelt = 0;
    double quantil(double q) const { return ms.empty() ? 0 : ms[size_t(std::ceil(q * double(ms.size()))) - 1]; }
    int ueber(double grenze) const { return int(ms.end() - std::upper_bound(ms.begin(), ms.end(), grenze)); }
};

struct Messung {
    bool gelungen = false;
    QString fehler;
    std::map<QString, Ergebnis> ergebnisse;
};

Ergebnis auswerten(Laeufer& l) {
    Ergebnis r;
    std::map<int, DrahtUhr::time_point> erstes;
    for (const auto& e : l.empfaenger.eingaenge()) {
        const int n = drahtCueNummer(e.adresse);
        if (n < l.erster) continue;
        if (!erstes.emplace(n, e.zeit).second) ++r.doppelt;
    }
    // Datagram i belongs to press i; a press without one shifts the rest, which are then
    // not counted.
    for (int i = 0; i < int(l.tasten.size()); ++i) {
        const auto it = erstes.find(l.erster + i);
        if (it == erstes.end()) {
            ++r.verloren;
            std::fprintf(stderr, "%s: no datagram for press %d\n", qPrintable(l.name), i);
        } else if (r.verloren == 0) {
            r.ms.push_back(drahtMs(it->second - l.tasten[size_t(i)]));
        }
    }
    std::sort(r.ms.begin(), r.ms.end());
    return r;
}

Messung messen() {
    Messung m;
    std::vector<std::unique_ptr<Laeufer>> alle;
    for (const char* n : {"boden", "kulisso", "kulisso-langsam"}) {
        auto l = std::make_unique<Laeufer>();
        l->name = QString::fromLatin1(n);
        if (!l->starten()) {
            m.fehler = l->name + QStringLiteral(": Xvfb or the program did not start");
            return m;
        }
        std::fprintf(stderr, "%s: pid %lld on %s\n", n, qint64(l->programm.prozess().processId()), l->x.anzeige().constData());
        alle.push_back(std::move(l));
    }
    std::mt19937 zufall(20240611);
    std::uniform_int_distribution<int> pause(250, 650), folgePause(250, 400), halten(60, 140), zweite(0, 3);
    std::vector<Laeufer*> folge;
    for (auto& l : alle) folge.push_back(l.get());
    const auto druecken = [&](Laeufer& l) {
        const DrahtUhr::time_point jetzt = DrahtUhr::now();
        l.tasten.push_back(jetzt);
        l.x.tasten().taste(XTasten::Taste::runter, true);
        std::this_thread::sleep_until(jetzt + std::chrono::milliseconds(halten(zufall)));
        l.x.tasten().taste(XTasten::Taste::runter, false);
        return jetzt;
    };
    const auto fertig = [&] {
        return std::all_of(alle.begin(), alle.end(), [](const auto& l) { return int(l->tasten.size()) >= kGos; });
    };
    while (!fertig()) {
        std::shuffle(folge.begin(), folge.end(), zufall);
        for (Laeufer* l : folge) {
            if (int(l->tasten.size()) >= kGos) continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(zufall)));
            const DrahtUhr::time_point erste = druecken(*l);
            if (zweite(zufall) == 0 && int(l->tasten.size()) < kGos) {
                std::this_thread::sleep_until(erste + std::chrono::milliseconds(folgePause(zufall)));
                druecken(*l);
            }
        }
    }
    for (auto& l : alle) l->empfaenger.warteAuf(size_t(kGos), std::chrono::seconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto& l : alle) m.ergebnisse[l->name] = auswerten(*l);
    for (auto& l : alle) l->programm.toeten();
    m.gelungen = true;
    return m;
}

const Messung& messung() {
    static const Messung m = messen();
    return m;
}

void zaehlen(benchmark::State& st, const Ergebnis& r, const char* vorne) {
    const std::string v(vorne);
    st.counters[v + "p50_ms"] = r.quantil(0.5);
    st.counters[v + "p99_ms"] = r.quantil(0.99);
    st.counters[v + "max_ms"] = r.ms.empty() ? 0 : r.ms.back();
    st.counters[v + "ueber_2ms"] = r.ueber(2.0);
}

void tasteZumDraht(benchmark::State& st, const QString& name) {
    for (auto _ : st) benchmark::DoNotOptimize(messung().gelungen);
    const Messung& m = messung();
    if (!m.gelungen) {
        st.SkipWithError(qPrintable(m.fehler));
        return;
    }
    const Ergebnis& boden = m.ergebnisse.at(QStringLiteral("boden"));
    const Ergebnis& r = m.ergebnisse.at(name);
    zaehlen(st, r, "");
    zaehlen(st, boden, "boden_");
    st.counters["verloren"] = r.verloren;
    st.counters["doppelt"] = r.doppelt;
    st.counters["kern"] = gKern;
    if (r.ms.empty() || boden.ms.empty()) return;
    const double v = r.quantil(0.99) / boden.quantil(0.99);
    st.counters["verhaeltnis_p99"] = v;
    st.counters["ziel"] = kZiel;
    st.counters["erreicht"] = v <= kZiel && r.verloren == 0 && r.doppelt == 0 ? 1 : 0;
}

void BM_Kulisso(benchmark::State& st) { tasteZumDraht(st, QStringLiteral("kulisso")); }
void BM_KulissoLangsamePlatte(benchmark::State& st) { tasteZumDraht(st, QStringLiteral("kulisso-langsam")); }

}  // namespace

BENCHMARK(BM_Kulisso)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KulissoLangsamePlatte)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // This process only prepares the shows and receives; the programs get their own X.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kernAus(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
