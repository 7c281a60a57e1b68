// The three-way merge of a large production against its floor, parsing the three JSON
// texts. Theirs and mine each change 5 % of the cues, delete 1 % and add 1 %; mine also
// moves a scene. Goal: the merge within twice the floor. Then what follows a merge that
// brings conflict notes: telling the new ones, and adding them.

#include "utils/zusammenarbeit/abgleich_konflikt.h"
#include "utils/zusammenarbeit/production_merge.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

// The merge without a shared state (a reset of the sync), conflicts kept in notes: every
// value the two sides hold differently gives way to theirs and is kept in a note of its
// own. Its counter says how many notes the two sides above make.
void BM_MergeOhneBasisMitNotizen(benchmark::State& state) {
    const Texte& t = texte();
    const Json a = Json::parse(t.theirs), b = Json::parse(t.mine);
    size_t anzahl = 0;
    for (auto _ : state) {
        MergeKonflikte k;
        Json r = _vereinigeOhneReferenz(a, b, &k);
        konfliktNotizenAnhaengen(r, k, QStringLiteral("hier"), QStringLiteral("dort"));
        anzahl = k.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["konflikte"] = double(anzahl);
}
BENCHMARK(BM_MergeOhneBasisMitNotizen)->Unit(benchmark::kMillisecond);

// What the state does after every merge that may bring conflict notes (each live-session
// production received, each shared-file cycle): which conflict notes are new, and adding
// those of the merge's conflicts. A production keeps its conflict notes until someone
// deletes them, and a merge without a shared state (a reset of the sync with a stale copy)
// adds one per value that gave way: here 3,000 of them among 2,000 other notes, and a
// merge bringing 500 more. Goal: linear in the notes, well under a millisecond per
// thousand notes.
Json mitKonfliktNotizen(int anzahl) {
    Json p = {{"id", "p"}, {"rehearsalNotes", Json::array()}};
    for (int n = 0; n < 2000; ++n) p["rehearsalNotes"].push_back({{"id", "n" + std::to_string(n)}, {"text", "Notiz"}});
    for (int n = 0; n < anzahl; ++n) {
        char id[40];
        std::snprintf(id, sizeof id, "%s%016x", kKonfliktNotizVorsilbe, unsigned(n) * 2654435761u);
        p["rehearsalNotes"].push_back({{"id", id}, {"text", "Abgleich-Konflikt " + std::to_string(n)}});
    }
    return p;
}

void BM_NeueKonfliktNotizen(benchmark::State& state) {
    const Json p = mitKonfliktNotizen(3000);
    const QStringList vorher = konfliktNotizIds(p);
    for (auto _ : state) {
        QStringList neu = neueKonfliktNotizen(p, konfliktNotizIds(p));
        benchmark::DoNotOptimize(neu);
    }
    state.counters["notizen"] = double(vorher.size());
}
BENCHMARK(BM_NeueKonfliktNotizen)->Unit(benchmark::kMillisecond);

void BM_KonfliktNotizenAnhaengen(benchmark::State& state) {
    const Json p = mitKonfliktNotizen(3000);
    MergeKonflikte k;
    for (int i = 0; i < 500; ++i)
        k.push_back({"cues", "s1", "c" + std::to_string(i), "title", Json("mein " + std::to_string(i)),
                     Json("dein " + std::to_string(i)), MergeKonflikt::Art::ohneBezug, Json()});
    for (auto _ : state) {
        state.PauseTiming();
        Json r = p;
        state.ResumeTiming();
        konfliktNotizenAnhaengen(r, k, QStringLiteral("hier"), QStringLiteral("dort"));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_KonfliktNotizenAnhaengen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kulisso

BENCHMARK_MAIN();
