// The mic plans, without a window: the scene plan and the cue plan of a production as
// the sound page and its PDF compute them on every rebuild, against the floor of the
// same run.
//
// 60 scenes, 80 roles, 40 channels (pairs sharing a transmitter), a prompt book of 2,000
// entrance and exit marks, 300 sound cues whose titles name roles and whose tags open or
// close microphones. "MikroPlan": `mikroSzenenPlan` plus `mikroCueAblauf`. Its floor
// "MikroPlanBoden": what the plans cannot avoid, `mikroRollenJeSzene` plus `cueRollen`
// over the same cues. Goal: within 1.5x, read from "MikroPlanGepaart" (the two in
// pairs, see gepaart.h).
// A pair's runs are timed less the time the thread stood in the run queue, and each
// block starts with a run not counted (see gepaart.h): on a busy machine those two
// made the ratio of one run stray from the next by up to half.

#include "../gepaart.h"
#include "models/production.h"
#include "utils/rollen/cue_rollen.h"
#include "utils/ton_video/mikro_szenen.h"

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

Production produktion() {
    Production p;
    for (int i = 0; i < 80; ++i) p.roles << Role{.name = QStringLiteral("Figur%1x").arg(QChar(u'A' + i % 26)) + QString::number(i / 26)};
    for (int s = 0; s < 60; ++s) {
        Scene szene{.title = QStringLiteral("%1 Bild").arg(s + 1)};
        p.textbookMarkers << TextbookMarker{.type = "scene", .page = s + 1, .y = 0.01, .sceneId = szene.id};
        p.scenes << szene;
    }
    // 2,000 marks: entrances and exits spread over the pages.
    for (int m = 0; m < 2000; ++m) {
        TextbookMarker t;
        t.page = m % 60 + 1;
        t.y = 0.05 + 0.9 * double(m / 60) / 34.0;
        const Role& r = p.roles[(m * 7) % 80];
        if (m % 2 == 0) {
            t.type = "auftritt";
            t.roleId = r.id;
        } else {
            t.type = "abgang";
            t.rollen = {p.roles[(m * 7 + 3) % 80].id};
        }
        p.textbookMarkers << t;
    }
    for (int k = 0; k < 40; ++k)
        p.micPlan << MicChannel{.number = QString::number(k / 2 + 1), .roleId = p.roles[k * 2].id, .pack = QStringLiteral("TX%1").arg(k / 2)};
    for (int c = 0; c < 300; ++c) {
        Cue cue{.num = QString::number(c + 1), .gewerk = "audio"};
        cue.title = QStringLiteral("%1 und %2 Mikros").arg(p.roles[(c * 3) % 80].name, p.roles[(c * 5 + 1) % 80].name);
        cue.tagValues.insert("au_aktion", {c % 2 ? "Mikro zu" : "Mikro auf"});
        p.scenes[c % 60].cues << cue;
    }
    return p;
}

qsizetype mpPlanEinmal(const Production& p) {
    const MikroSzenenPlan plan = mikroSzenenPlan(p);
    const MikroCueAblauf ablauf = mikroCueAblauf(p);
    benchmark::DoNotOptimize(plan.felder.size());
    return ablauf.zeilen.size();
}

void mpBodenEinmal(const Production& p) {
    const RollenJeSzene rollen = mikroRollenJeSzene(p);
    qsizetype n = rollen.size();
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) n += cueRollen(p, c).size();
    benchmark::DoNotOptimize(n);
}

void BM_MikroPlan(benchmark::State& st) {
    const Production p = produktion();
    qsizetype zeilen = 0;
    for (auto _ : st) zeilen = mpPlanEinmal(p);
    st.counters["cue_zeilen"] = double(zeilen);
}

void BM_MikroPlanBoden(benchmark::State& st) {
    const Production p = produktion();
    for (auto _ : st) mpBodenEinmal(p);
}

// The plan and its floor in pairs; "verhaeltnis" is the ratio the goal is read from.
void BM_MikroPlanGepaart(benchmark::State& st) {
    const Production p = produktion();
    bench::gepaart(
        st, [&] { return bench::gpZeit([&] { mpBodenEinmal(p); }); },
        [&] { return bench::gpZeit([&] { benchmark::DoNotOptimize(mpPlanEinmal(p)); }); });
}

}  // namespace

BENCHMARK(BM_MikroPlanBoden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MikroPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MikroPlanGepaart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
