// GO while the store writes: 20 large productions in the box, an edit of the current
// production every 100 ms and a store write every 300 ms, while 1,000 GOs of an OSC/UDP
// target are posted to the main loop from another thread as a key press would arrive.
// Measured: from posting a GO to its datagram at a loopback receiver. The floor is the
// same GOs in the same state with no edits and no writes.
//
// The save timer starts anew with every edit, so with an edit every 100 ms it would
// never run out; a timer of its own stands in for it and calls the store write every
// 300 ms, as a run of edits spread wider would.
//
// A third case edits a cue title through the state's operation (which notifies) every
// 100 ms with the performance screen and the cue planner attached and shown, as in the
// program, where each notice reaches them.
//
// Goal: p99 with saves (with or without screens) within 1.5 x the floor's p99 + 1 ms,
// read from the "Gepaart" entries: on a busy machine the main thread waits for a
// processor now and then for a time slice of milliseconds, and how often depends on the
// load of the moment, so a floor run seconds apart from its case met other load (a p99
// of 5 ms in one run, 8 ms in the next). There the GOs go in phases of 150 (about a
// second), in turns without and with the edits and writes, and the floor is the GOs of
// the quiet phases of the same run, with the same screens standing; a quiet phase's
// GOs begin 2.5 s after the edits stopped, when what they left waiting on timers has
// run, and the first 30 GOs of each phase are not counted. "erlaubt_us" is the goal's
// p99 from the floor's. The separate entries stay.
//
// What the slowest GOs wait for (timestamps of the main thread's schedstat at the post
// and at the GO's start): the main thread did not run at all meanwhile, it stood in the
// run queue the whole time (12-16 ms with a busy loop on every core); an edit costs it
// about 40 us and a save's hand-over 150 us, and neither fell into those GOs. With a
// loop on every core that wait is the machine's, and the floor's p99 has it too; with
// one core left free the writer's encoding took that core, which is why the writer runs
// at a lowered weight.

#include "grosse_produktion.h"
#include "providers/app_state.h"
#include "screens/planer/planer_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <malloc.h>
#include <random>
#include <thread>
#include <vector>

using namespace kulisso;

namespace {

using Uhr = std::chrono::steady_clock;
constexpr int kGos = 1000;

// A UDP receiver on 127.0.0.1 that notes when the datagram of GO i ("/cue/i/start") came.
struct Empfaenger {
    const int anzahl;
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in adresse{};
    std::vector<Uhr::time_point> an = std::vector<Uhr::time_point>(size_t(anzahl));
    std::atomic<int> angekommen = 0;
    std::thread faden;

    explicit Empfaenger(int n = kGos) : anzahl(n) {
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof adresse;
        ::bind(fd, reinterpret_cast<sockaddr*>(&adresse), l);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &l);
        timeval warte{0, 200'000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &warte, sizeof warte);
        faden = std::thread([this] {
            char puffer[2048];
            while (angekommen < anzahl) {
                const ssize_t n = ::recv(fd, puffer, sizeof puffer - 1, 0);
                if (n <= 0) continue;
                const auto jetzt = Uhr::now();
                puffer[n] = 0;
                if (std::strncmp(puffer, "/cue/", 5) != 0) continue;
                const int i = std::atoi(puffer + 5);
                if (i < 0 || i >= anzahl) continue;
                an[size_t(i)] = jetzt;
                ++angekommen;
            }
        });
    }
    ~Empfaenger() {
        angekommen = anzahl;
        faden.join();
        ::close(fd);
    }
    quint16 port() const { return ntohs(adresse.sin_port); }
};

const QList<Production>& zwanzig() {
    static const QList<Production> l = [] {
        QList<Production> r;
        for (int i = 0; i < 20; ++i) r.append(grosseProduktion(i));
        return r;
    }();
    return l;
}

// The paired runs: phases of kPhase GOs, in turns without and with the edits and
// writes; of each phase the first kAnlauf GOs are not counted (the writer of the phase
// before may still be letting go of its copies, the edit timer's first edit is still
// to come).
constexpr int kPhase = 150;
constexpr int kAnlauf = 30;
constexpr int kNachlaufMs = 2500;  // longer than any of the state's deferred work waits
// Twice the separate runs' GOs on each side: the p99 of a thousand, the tenth
// largest, still moved by a millisecond or two with a burst of the machine's load.
constexpr int kGepaartJeSeite = 2 * kGos;
constexpr int kPhasen = 2 * ((kGepaartJeSeite + kPhase - kAnlauf - 1) / (kPhase - kAnlauf));

struct Verteilung {
    double p50 = 0, p99 = 0, max = 0;
};

Verteilung verteilung(std::vector<double> us) {
    if (us.empty()) return {};
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], us.back()};
}

// `gepaart`: the GOs go in phases (see kPhase), and the floor is the GOs of the phases
// without edits and writes, the same run and the same state (screens included).
void lauf(benchmark::State& state, bool mitSpeichern, bool mitSchirmen = false, bool gepaart = false) {
    zwanzig();  // made outside the timing
    const int gos = gepaart ? kPhasen * kPhase : kGos;
    QTemporaryDir ordner;
    Empfaenger empfaenger(gos);
    AppState s(ordner.path());
    s.init();
    s.productions = zwanzig();
    s.currentProd = s.productions[0].id;
    s.flushPendingSave();
    s.scEnabled = true;
    s.scLive = true;
    ScTarget ziel;
    ziel.enabled = true;
    ziel.protocol = QStringLiteral("qlab");
    ziel.port = empfaenger.port();
    s.scTargets.insert(QStringLiteral("audio"), ziel);

    std::unique_ptr<QWidget> fenster;
    if (mitSchirmen) {
        s.currentSceneId = s.currentProduction()->scenes[0].id;
        s.activeGewerk = s.currentProduction()->scenes[0].cues[0].gewerk;
        s.notifyListeners();
        fenster = std::make_unique<QWidget>();
        fenster->resize(1600, 900);
        auto* reihe = new QHBoxLayout(fenster.get());
        reihe->addWidget(new VorstellungScreen(s, fenster.get()), 1);
        reihe->addWidget(new PlanerScreen(s, fenster.get()), 1);
        fenster->show();
        QCoreApplication::processEvents();
    }

    QTimer bearbeiten;
    QTimer speichern;
    int n = 0;
    if (mitSpeichern) {
        QObject::connect(&bearbeiten, &QTimer::timeout, [&] {
            ++n;
            if (mitSchirmen) {
                // A title of the scene the planner shows, through the operation.
                const Scene& sz = s.currentProduction()->scenes[0];
                CueAenderung a;
                a.title = QStringLiteral("Stand %1").arg(n);
                s.updateCue(sz.id, sz.cues[n % sz.cues.size()].id, a);
                return;
            }
            s.currentProduction()->scenes[n % 200].cues[n % 25].title = QStringLiteral("Stand %1").arg(n);
            s._save();
        });
        QObject::connect(&speichern, &QTimer::timeout, [&] { s._persistNow(); });
        if (!gepaart) {
            bearbeiten.start(100);
            speichern.start(300);
        }
    }
    // In the paired runs, whether GO i falls in a phase with edits and writes.
    const auto mitArbeit = [](int i) { return (i / kPhase) % 2 == 1; };

    std::vector<Uhr::time_point> gepostet(static_cast<size_t>(gos));
    for (auto _ : state) {
        // The GOs come from another thread, every 5 to 9 ms, and wait in the main loop's
        // queue like the key event of a GO key.
        std::thread poster([&] {
            std::mt19937 zufall(3);
            for (int i = 0; i < gos; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(5000 + zufall() % 4000));
                if (gepaart && i % kPhase == 0) {
                    // The phase turns in the main loop's queue, before its first GO, and
                    // the GOs wait until it has. A quiet phase's GOs begin a while after
                    // the edits stopped: what the last ones left waiting on timers of
                    // its own (the undo step, the pass over the tag-made entries asked
                    // for once things are quiet, the save) otherwise fell into its first
                    // second, and the floor's p99 came out at 14 to 40 ms.
                    std::atomic_bool gewendet = false;
                    const bool an = mitArbeit(i);
                    QMetaObject::invokeMethod(
                        &s,
                        [&, an] {
                            if (an) {
                                bearbeiten.start(100);
                                speichern.start(300);
                            } else {
                                bearbeiten.stop();
                                speichern.stop();
                            }
                            gewendet = true;
                        },
                        Qt::QueuedConnection);
                    while (!gewendet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (!an) std::this_thread::sleep_for(std::chrono::milliseconds(kNachlaufMs));
                }
                gepostet[size_t(i)] = Uhr::now();
                QMetaObject::invokeMethod(
                    &s,
                    [&s, i] {
                        const Cue cue{.num = QString::number(i), .gewerk = QStringLiteral("audio")};
                        s.fireCueExternal(cue, [](SendeErgebnis) {});
                    },
                    Qt::QueuedConnection);
            }
        });
        QEventLoop schleife;
        QTimer pruefen;
        QObject::connect(&pruefen, &QTimer::timeout, [&] {
            if (empfaenger.angekommen >= gos) schleife.quit();
        });
        pruefen.start(20);
        QTimer::singleShot(120'000, &schleife, &QEventLoop::quit);
        schleife.exec();
        poster.join();
    }
    bearbeiten.stop();
    speichern.stop();
    s.flushPendingSave();

    std::vector<double> fall, boden;
    int da = 0;
    for (int i = 0; i < gos; ++i) {
        if (empfaenger.an[size_t(i)] <= gepostet[size_t(i)]) continue;
        ++da;
        const double us = std::chrono::duration<double, std::micro>(empfaenger.an[size_t(i)] - gepostet[size_t(i)]).count();
        if (!gepaart) fall.push_back(us);
        else if (i % kPhase >= kAnlauf) (mitArbeit(i) ? fall : boden).push_back(us);
    }
    if (da < gos) state.SkipWithError("not every GO arrived");
    const Verteilung f = verteilung(fall);
    state.counters["p50_us"] = f.p50;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
    if (gepaart) {
        const Verteilung b = verteilung(boden);
        state.counters["boden_p50_us"] = b.p50;
        state.counters["boden_p99_us"] = b.p99;
        // The goal: p99 within 1.5 x the floor's p99 + 1 ms.
        state.counters["erlaubt_us"] = 1.5 * b.p99 + 1000;
        state.counters["gezaehlt"] = double(fall.size());
    }
    state.counters["bearbeitungen"] = n;
    fenster.reset();
    s.dispose();
}

void BM_GoBeimSpeichern(benchmark::State& state) { lauf(state, true); }
void BM_GoBoden(benchmark::State& state) { lauf(state, false); }
void BM_GoBeimSpeichernMitSchirmen(benchmark::State& state) { lauf(state, true, true); }
void BM_GoBeimSpeichernGepaart(benchmark::State& state) { lauf(state, true, false, true); }
void BM_GoBeimSpeichernMitSchirmenGepaart(benchmark::State& state) { lauf(state, true, true, true); }

}  // namespace

BENCHMARK(BM_GoBeimSpeichern)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoBoden)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoBeimSpeichernMitSchirmen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoBeimSpeichernGepaart)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoBeimSpeichernMitSchirmenGepaart)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // As the other store benchmarks: freed memory stays in the process.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
