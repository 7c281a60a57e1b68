#pragma once
// A case against its floor, measured in pairs: each iteration runs a block of the floor
// and a block of the case, one right after the other (in turns which of them first), and
// gives their ratio. The counter "verhaeltnis" is the median of those ratios. On a
// machine whose load comes and goes (a build, another program starting) a floor
// measured minutes apart from its case is slowed by other work than the case was; two
// blocks side by side meet the same load, and the median leaves out the pairs a burst
// fell into. A block is as many runs as take about 20 ms (from a first pair, not
// counted), so that neither side's runs start from caches the other one just filled.
//
// The time reported is the case's per run (manual time); "boden_ms" is the floor's
// median per run, "je_block" the runs in a block.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kulisso::bench {

inline double gpMedian(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mitte = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mitte, v.end());
    if (v.size() % 2) return *mitte;
    return (*mitte + *std::max_element(v.begin(), mitte)) / 2;
}

// The seconds `was` takes.
template <class Was>
double gpZeit(Was&& was) {
    QElapsedTimer uhr;
    uhr.start();
    was();
    return double(uhr.nsecsElapsed()) / 1e9;
}

// `boden` and `fall` each do one run and return the seconds of its timed part (a step
// that prepares untimed times itself; else wrap it in `gpZeit`).
template <class Boden, class Fall>
void gepaart(benchmark::State& st, Boden&& boden, Fall&& fall) {
    constexpr double kBlockSekunden = 0.02;
    std::vector<double> verhaeltnisse, boeden;
    bool bodenZuerst = true;
    int je = 0;
    const auto block = [&je](auto& was) {
        double s = 0;
        for (int i = 0; i < je; ++i) s += was();
        return s;
    };
    for (auto _ : st) {
        if (je == 0) {
            const double t = std::max(boden(), fall());
            je = std::clamp(int(std::ceil(kBlockSekunden / std::max(t, 1e-6))), 1, 1000);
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
    st.counters["boden_ms"] = gpMedian(boeden);
    st.counters["je_block"] = je;
}

}  // namespace kulisso::bench
