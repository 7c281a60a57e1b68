// The department operations on a large production (200 scenes, 5,000 cues with
// machinery, bar-move, follow-spot, quick-change, prop and video-device tags, 40 bars,
// 300 scenery items), model work only, no window.
//
// "Ableitung_ImSchritt": the tag-effect derivation after a keystroke in a cue title,
// when everything is already in step, against "Ableitung_Boden": one walk asking the
// effects of every tag value; "Ableitung_AlleCues": the derivation over every cue. "Import_5000" reads a fixture table of 5,000 rows into
// the production, against "Import_Boden": splitting the same text with the shared
// delimited-text reader and making the same fixtures.

#include "grosse_produktion.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/cues/etikett_wirkung.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

Production mitEtiketten() {
    Production p = grosseProduktion(0);
    for (int z = 0; z < 40; ++z) {
        Zug zug;
        zug.name = QStringLiteral("Zug %1").arg(z + 1);
        p.zuege.append(zug);
    }
    for (int r = 0; r < 300; ++r) {
        RigItem t;
        t.bar = QStringLiteral("Zug %1").arg(r % 40 + 1);
        t.content = QStringLiteral("Prospekt %1").arg(r);
        t.height = QStringLiteral("7,5 m");
        p.rigPlan.append(t);
    }
    int n = 0;
    for (Scene& s : p.scenes)
        for (Cue& c : s.cues) {
            switch (n++ % 6) {
            case 0: c.gewerk = "technik"; c.tagValues.insert("te_typ", {"Hubpodium", "Wagen"}); c.tagValues.insert("te_aktion", {"auf"}); break;
            case 1: c.gewerk = "technik"; c.tagValues.insert("te_typ", {QString::fromUtf8("Bühnenzug")}); c.tagValues.insert("te_aktion", {"ab"});
                    c.title = QStringLiteral("Zug %1 kommt").arg(n % 40 + 1); break;
            case 2: c.gewerk = "licht"; c.tagValues.insert("tech", {"Follow"}); break;
            case 3: c.gewerk = "sonstige"; c.tagValues.insert("so_typ", {QString::fromUtf8("Kostüm")}); break;
            case 4: c.gewerk = "requisiten"; c.tagValues.insert("rq_aktion", {"Uebergabe"}); break;
            case 5: c.gewerk = "video"; c.tagValues.insert("vi_geraet", {"Beamer"}); break;
            }
        }
    p.videoOutputs = {VideoOutput{.device = "Beamer", .surface = "Gaze"}};
    return p;
}

struct Stand {
    QTemporaryDir dir;
    AppState s{dir.path()};
    Stand() {
        s.init();
        s.productions = {mitEtiketten()};
        s.currentProd = s.productions[0].id;
        AppStateFixtureOps::etikettFolgenIn(s, s.productions[0]);
    }
    ~Stand() { s.dispose(); }
};

// What an edit of one cue's title or notes runs: the lists are in line, so only that
// cue's entries are looked at.
void BM_Ableitung_ImSchritt(benchmark::State& state) {
    Stand st;
    AppStateFixtureOps::etikettFolgenAbgleichen(st.s);
    Production& p = st.s.productions[0];
    Cue& c = p.scenes[100].cues[3];
    int i = 0;
    for (auto _ : state) {
        c.notes = QStringLiteral("Tastendruck %1").arg(++i);
        AppStateFixtureOps::etikettFolgenAbgleichen(st.s, {c.id});
    }
    if (!st.s.etikettImSchritt()) state.SkipWithError("the narrowed pass was not taken");
    state.counters["umbauten"] = double(p.umbauten.size());
}

// The pass over every cue, as after a change it cannot narrow (a tag's effect, a role).
void BM_Ableitung_AlleCues(benchmark::State& state) {
    Stand st;
    Production& p = st.s.productions[0];
    Cue& c = p.scenes[100].cues[3];
    int i = 0;
    for (auto _ : state) {
        c.notes = QStringLiteral("Tastendruck %1").arg(++i);
        benchmark::DoNotOptimize(AppStateFixtureOps::etikettFolgenIn(st.s, p));
    }
}

void BM_Ableitung_Boden(benchmark::State& state) {
    Stand st;
    const Production& p = st.s.productions[0];
    for (auto _ : state) {
        int n = 0;
        for (const Scene& s : p.scenes)
            for (const Cue& c : s.cues)
                for (const auto& [k, werte] : c.tagValues)
                    for (const QString& w : werte) n += int(wirkungenVon(&p, k, w, c.gewerk).size());
        benchmark::DoNotOptimize(n);
    }
}

QString tabelle5000() {
    QString t = QStringLiteral("Kanal;Name;Typ;Adresse;Farbe;Position\n");
    for (int i = 0; i < 5000; ++i)
        t += QStringLiteral("%1;\"Front, %1\";Fresnel 2kW;1/%1;L201;Zug %2\n").arg(i + 1).arg(i % 40 + 1);
    return t;
}

void BM_Import_5000(benchmark::State& state) {
    Stand st;
    const QString text = tabelle5000();
    for (auto _ : state) benchmark::DoNotOptimize(AppStateFixtureOps::importFixturesFromCsv(st.s, text, true));
}

void BM_Import_Boden(benchmark::State& state) {
    Stand st;
    const QString text = tabelle5000();
    for (auto _ : state) {
        const Tabelle t = tabelleAusText(text);
        QList<Fixture> l;
        for (qsizetype i = 1; i < t.size(); ++i) {
            Fixture f;
            f.channel = t[i].value(0);
            f.name = t[i].value(1);
            f.type = t[i].value(2);
            f.adresse = t[i].value(3);
            f.extras.insert("Farbe", t[i].value(4));
            f.extras.insert("Position", t[i].value(5));
            l.append(f);
        }
        st.s.productions[0].fixtures = l;
        benchmark::DoNotOptimize(l.size());
    }
}

BENCHMARK(BM_Ableitung_Boden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ableitung_ImSchritt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ableitung_AlleCues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Boden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
