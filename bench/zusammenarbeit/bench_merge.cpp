// The three-way merge of a large production against its floor, parsing the three JSON
// texts. Theirs and mine each change 5 % of the cues, delete 1 % and add 1 %; mine also
// moves a scene. Goal: the merge within twice the floor.

#include "utils/zusammenarbeit/production_merge.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace kulisso {
namespace {

Json basisProduktion() {
    Json p = {{"id", "p"}, {"name", "Gross"}, {"scenes", Json::array()}};
    for (int s = 0; s < 100; ++s) {
        Json szene = {{"id", "s" + std::to_string(s)}, {"title", "Szene " + std::to_string(s)}, {"cues", Json::array()}};
        for (int c = 0; c < 50; ++c)
            szene["cues"].push_back({{"id", "c" + std::to_string(s) + "-" + std::to_string(c)},
                                     {"title", "Cue " + std::to_string(c)},
                                     {"type", "licht"},
                                     {"number", c + 1.5},
                                     {"color", "#FFC107"}});
        p["scenes"].push_back(std::move(szene));
    }
    p["rehearsalNotes"] = Json::array();
    for (int n = 0; n < 2000; ++n)
        p["rehearsalNotes"].push_back({{"id", "n" + std::to_string(n)}, {"text", "Notiz " + std::to_string(n)}, {"done", false}});
    p["textbookMarkers"] = Json::array();
    for (int m = 0; m < 3000; ++m)
        p["textbookMarkers"].push_back({{"id", "m" + std::to_string(m)}, {"page", m / 20}, {"x", 0.25}, {"y", (m % 20) / 20.0}});
    return p;
}

// 5 % of the cues changed, 1 % deleted, 1 % added, seeded per side.
Json seite(const Json& basis, unsigned saat, const std::string& tag, bool szeneVerschieben) {
    Json p = basis;
    std::mt19937 gen(saat);
    std::uniform_int_distribution<int> szene(0, 99), cue(0, 49);
    for (int i = 0; i < 250; ++i) p["scenes"][szene(gen)]["cues"][cue(gen)]["title"] = tag + std::to_string(i);
    for (int i = 0; i < 50; ++i) {
        Json& cues = p["scenes"][szene(gen)]["cues"];
        if (!cues.empty()) cues.erase(cues.begin() + (cue(gen) % int(cues.size())));
    }
    for (int i = 0; i < 50; ++i)
        p["scenes"][szene(gen)]["cues"].push_back({{"id", tag + "-neu-" + std::to_string(i)}, {"title", "neu"}});
    if (szeneVerschieben) {
        Json s = p["scenes"][70];
        p["scenes"].erase(p["scenes"].begin() + 70);
        p["scenes"].insert(p["scenes"].begin() + 3, std::move(s));
    }
    return p;
}

struct Texte {
    std::string theirs, mine, base;
    Texte() {
        const Json b = basisProduktion();
        base = b.dump();
        theirs = seite(b, 1, "ihr", false).dump();
        mine = seite(b, 2, "mein", true).dump();
    }
};

const Texte& texte() {
    static const Texte t;
    return t;
}

void BM_ParseDreiTexte(benchmark::State& state) {
    const Texte& t = texte();
    for (auto _ : state) {
        Json a = Json::parse(t.theirs), b = Json::parse(t.mine), c = Json::parse(t.base);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_ParseDreiTexte)->Unit(benchmark::kMillisecond);

void BM_MergeMaster(benchmark::State& state) {
    const Texte& t = texte();
    const Json a = Json::parse(t.theirs), b = Json::parse(t.mine), c = Json::parse(t.base);
    for (auto _ : state) {
        Json r = mergeMaster(a, b, c);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MergeMaster)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kulisso

BENCHMARK_MAIN();
