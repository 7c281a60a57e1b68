#pragma once
// A case against its floor, measured in pairs: each iteration runs the floor and the case
// once, one right after the other (in turns which of them first), and gives their ratio.
// The counter "verhaeltnis" is the median of those ratios. On a machine whose load comes
// and goes (a build, another program starting) a floor measured minutes apart from its
// case is slowed by other work than the case was; two runs side by side meet the same
// load, and the median leaves out the pairs a burst fell into.
//
// The time reported is the case's (manual time); "boden_ms" is the floor's median.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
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
    std::vector<double> verhaeltnisse, boeden;
    bool bodenZuerst = true;
    for (auto _ : st) {
        double b = 0, f = 0;
        if (bodenZuerst) {
            b = boden();
            f = fall();
        } else {
            f = fall();
            b = boden();
        }
        bodenZuerst = !bodenZuerst;
        st.SetIterationTime(f);
        if (b > 0) verhaeltnisse.push_back(f / b);
        boeden.push_back(b * 1e3);
    }
    st.counters["verhaeltnis"] = gpMedian(verhaeltnisse);
    st.counters["boden_ms"] = gpMedian(boeden);
}

}  // namespace kulisso::bench
