#pragma once
// A case against its floor, measured in pairs: each iteration runs a block of the floor
// and a block of the case, one right after the other (in turns which of them first), and
// gives their ratio. The counter "verhaeltnis" is the median of those ratios. On a
// machine whose load comes and goes (a build, another program starting) a floor
// measured minutes apart from its case is slowed by other work than the case was; two
// blocks side by side meet the same load, and the median leaves out the pairs a burst
// fell into. A block is a run not counted, then as many runs as take about 20 ms (from
// the quickest of three runs of each side, not counted), so that neither side's runs
// start from caches the other one just filled.
//
// Each run is timed by `GpUhr`: the wall clock less the time the thread stood in the
// run queue, the machine's share of a busy machine (see there).
//
// The time reported is the case's per run (manual time); "boden_ms" is the floor's
// median per run, "je_block" the runs in a block; "v_q1" and "v_q3" the quartiles of the
// pair ratios, how far the pairs of one run strayed.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kulisso::bench {

inline double gpMedian(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mitte = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mitte, v.end());
    if (v.size() % 2) return *mitte;
    return (*mitte + *std::max_element(v.begin(), mitte)) / 2;
}

// The value below which the share `q` of `v` lies (nearest rank).
inline double gpQuantil(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const auto platz = v.begin() + std::ptrdiff_t(std::min(v.size() - 1, size_t(q * double(v.size()))));
    std::nth_element(v.begin(), platz, v.end());
    return *platz;
}

// The nanoseconds the calling thread has spent so far ready to run but waiting for a
// processor (the second figure of Linux's schedstat; 0 where the file cannot be read).
inline qint64 gpWarteschlange() {
    thread_local const int datei = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (datei < 0) return 0;
    char text[96];
    const ssize_t n = ::pread(datei, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = 0;
    unsigned long long lauf = 0, warte = 0;
    return std::sscanf(text, "%llu %llu", &lauf, &warte) == 2 ? qint64(warte) : 0;
}

// The time of a timed part as the program spends it: the wall clock less the time the
// calling thread stood in the run queue meanwhile. On a busy machine a thread ready to
// run waits for a processor now and then, a time slice of some milliseconds each time,
// at random, which made single pairs stray by half; that wait is the machine's. Time the
// thread waits for other threads (workers, the painter's fill threads) stays counted,
// and so does their own wait for a processor.
class GpUhr {
public:
    GpUhr() { neu(); }
    void neu() {
        warte_ = gpWarteschlange();
        uhr_.start();
    }
    double sekunden() const {
        const qint64 wand = uhr_.nsecsElapsed(), warte = gpWarteschlange() - warte_;
        return double(std::max<qint64>(wand - warte, 0)) / 1e9;
    }

private:
    QElapsedTimer uhr_;
    qint64 warte_ = 0;
};

// The seconds `was` takes (see `GpUhr`).
template <class Was>
double gpZeit(Was&& was) {
    GpUhr uhr;
    was();
    return uhr.sekunden();
}

// `boden` and `fall` each do one run and return the seconds of its timed part (a step
// that prepares untimed times itself; else wrap it in `gpZeit`).
template <class Boden, class Fall>
void gepaart(benchmark::State& st, Boden&& boden, Fall&& fall) {
    constexpr double kBlockSekunden = 0.02;
    std::vector<double> verhaeltnisse, boeden;
    bool bodenZuerst = true;
    int je = 0;
    // A block begins with a run not counted: right after the other side, a run starts
    // from the caches, the heap and the posted work that side left (the light page's
    // opening took 23 ms after its floor's 1,100 labels and 13.5 ms after itself), which
    // no user meets, and which with blocks of one run made the pairs of one order twice
    // the ratio of the other's.
    const auto block = [&je](auto& was) {
        (void)was();
        double s = 0;
        for (int i = 0; i < je; ++i) s += was();
        return s;
    };
    for (auto _ : st) {
        if (je == 0) {
            // From the quickest of three runs of each side in a row: the first run fills
            // caches and a burst may fall into any one, and a block sized from such a run
            // is a few milliseconds long, as short as a time slice of a busy machine.
            double b0 = 1e9, f0 = 1e9;
            for (int i = 0; i < 3; ++i) b0 = std::min(b0, boden());
            for (int i = 0; i < 3; ++i) f0 = std::min(f0, fall());
            je = std::clamp(int(std::ceil(kBlockSekunden / std::max(std::max(b0, f0), 1e-6))), 1, 1000);
        }
        double b = 0, f = 0;
        if (bodenZuerst) {
            b = block(boden);
            f = block(fall);
        } else {
            f = block(fall);
            b = block(boden);
        }
        bodenZuerst = !bodenZuerst;
        st.SetIterationTime(f / je);
        if (b > 0) verhaeltnisse.push_back(f / b);
        boeden.push_back(b * 1e3 / je);
    }
    st.counters["verhaeltnis"] = gpMedian(verhaeltnisse);
    st.counters["v_q1"] = gpQuantil(verhaeltnisse, 0.25);
    st.counters["v_q3"] = gpQuantil(verhaeltnisse, 0.75);
    st.counters["boden_ms"] = gpMedian(boeden);
    st.counters["je_block"] = je;
}

}  // namespace kulisso::bench
