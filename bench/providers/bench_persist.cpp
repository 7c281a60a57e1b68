// The store write of the application state against the floor of the same work done
// by hand: 20 large productions encoded as one JSON text, put into the box and flushed,
// beside encoding the same productions and writing plus fsyncing the same bytes to a
// plain file. Also the undo snapshot of one large production, with its size.
//
// Floors: "ToJsonDumpWriteSync" does what a store write cannot avoid (model to JSON,
// JSON to text, bytes to disk); "DumpWriteSync" starts from a ready JSON tree.
//
// The store write runs on the writer thread: "PersistNow" is the whole of it, waited for;
// "PersistNow_Hauptthread" and "UndoImHintergrund_Hauptthread" are what the GUI thread
// spends on a save and on the timer's undo snapshot.

#include "grosse_produktion.h"
#include "providers/app_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

using namespace kulisso;

namespace {

const QList<Production>& zwanzig() {
    static const QList<Production> l = [] {
        QList<Production> r;
        for (int i = 0; i < 20; ++i) r.append(grosseProduktion(i));
        return r;
    }();
    return l;
}

struct Ordner {
    QTemporaryDir dir;
};

void BM_PersistNow(benchmark::State& state) {
    Ordner o;
    AppState s(o.dir.path());
    s.init();
    s.productions = zwanzig();
    s.currentProd = s.productions[0].id;
    s._persistNow();
    s.box()->flush();
    int i = 0;
    for (auto _ : state) {
        s.currentProduction()->name = QStringLiteral("Stand %1").arg(++i);
        s._persistNow();
        s.box()->flush().get();
    }
    state.counters["json_mb"] = double(s.box()->get("productions").getIf<QuelmText>()->utf8().size()) / 1e6;
    s.dispose();
}

// What a save costs the GUI thread: the hand-over of the changed production alone, the
// writer's work (encoding, writing, syncing) left outside the timing (goal: under 5 ms).
void BM_PersistNow_Hauptthread(benchmark::State& state) {
    Ordner o;
    AppState s(o.dir.path());
    s.init();
    s.productions = zwanzig();
    s.currentProd = s.productions[0].id;
    s._persistNow();
    s._schreiberAbwarten();
    int i = 0;
    for (auto _ : state) {
        s.currentProduction()->scenes[i % 200].cues[0].title = QStringLiteral("Stand %1").arg(++i);
        s._persistNow();
        state.PauseTiming();
        s._schreiberAbwarten();
        state.ResumeTiming();
    }
    s.dispose();
}

// The undo snapshot as the timer takes it: the GUI thread's part.
void BM_UndoImHintergrund_Hauptthread(benchmark::State& state) {
    Ordner o;
    AppState s(o.dir.path());
    s.init();
    s.productions = {zwanzig()[0]};
    s.currentProd = s.productions[0].id;
    int i = 0;
    for (auto _ : state) {
        s.currentProduction()->name = QStringLiteral("Stand %1").arg(++i);
        s._pushUndoImHintergrund();
        state.PauseTiming();
        s._schreiberAbwarten();
        state.ResumeTiming();
    }
    s.dispose();
}

void schreibenUndSync(const QString& pfad, const std::string& text) {
    QFile f(pfad);
    f.open(QIODevice::WriteOnly | QIODevice::Append);
    f.write(text.data(), qint64(text.size()));
    f.flush();
    ::fsync(f.handle());
}

void BM_Boden_ToJsonDumpWriteSync(benchmark::State& state) {
    Ordner o;
    const QString pfad = o.dir.filePath(QStringLiteral("roh.json"));
    for (auto _ : state) {
        Json a = Json::array();
        for (const Production& p : zwanzig()) a.push_back(p.toJson());
        schreibenUndSync(pfad, a.dump());
    }
}

void BM_Boden_DumpWriteSync(benchmark::State& state) {
    Ordner o;
    const QString pfad = o.dir.filePath(QStringLiteral("roh.json"));
    Json a = Json::array();
    for (const Production& p : zwanzig()) a.push_back(p.toJson());
    for (auto _ : state) schreibenUndSync(pfad, a.dump());
}

void BM_UndoSchnappschuss(benchmark::State& state) {
    Ordner o;
    AppState s(o.dir.path());
    s.init();
    s.productions = {zwanzig()[0]};
    s.currentProd = s.productions[0].id;
    int i = 0;
    for (auto _ : state) {
        s.currentProduction()->name = QStringLiteral("Stand %1").arg(++i);
        s._pushUndoNow();
    }
    state.counters["json_mb"] = double(s.undoStack.last().json.groesse()) / 1e6;
    state.counters["geschaetzt_mb"] = double(s.undoStack.last().groesse) / 1e6;
    s.dispose();
}

}  // namespace

BENCHMARK(BM_PersistNow)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Boden_ToJsonDumpWriteSync)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Boden_DumpWriteSync)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_UndoSchnappschuss)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PersistNow_Hauptthread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UndoImHintergrund_Hauptthread)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    // Keep freed memory in the process, as the model benchmark does, so that the figures
    // measure the encoding and the writing rather than the kernel handing pages back and
    // forth; the floors run under the same setting.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
