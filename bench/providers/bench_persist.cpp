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

// 200 scenes, 5,000 cues, 2,000 prompt-book marks, 300 rehearsal notes and 30
// photos of about 100 KB as data URLs.
Production grosseProduktion(int nummer) {
    QRandomGenerator zufall(42 + nummer);
    Production p;
    p.name = QStringLiteral("Benchmark %1").arg(nummer);
    for (int r = 0; r < 24; ++r) {
        Role rolle;
        rolle.name = QStringLiteral("Rolle %1").arg(r);
        rolle.actor = QStringLiteral("Darstellerin %1").arg(r);
        rolle.color = rollenFarbe(r);
        p.roles.append(rolle);
    }
    for (int s = 0; s < 200; ++s) {
        Scene szene;
        szene.title = QStringLiteral("Szene %1").arg(s + 1);
        szene.notes = "Auftritt von links, Licht kommt langsam";
        szene.startNummer = (s + 1) * 100.0;
        for (int c = 0; c < 25; ++c) {
            Cue cue;
            cue.gewerk = gewerkCodes()[(s + c) % 6];
            cue.num = QString::number((s + 1) * 100 + c);
            cue.title = QStringLiteral("Übergang nach Stimmung %1").arg(c);
            cue.status = cueStatusWerte()[c % 4];
            cue.notes = "Auf das Wort \"Morgen\", langsam";
            cue.fadeIn = 3.5;
            cue.fadeOut = 2.0;
            cue.tagValues.insert("moods", {"warm", "Nacht"});
            if (c % 5 == 0) {
                FocusPoint f;
                f.x = zufall.generateDouble();
                f.y = zufall.generateDouble();
                f.color = 0xFFE24B4A;
                cue.focusPoints.append(f);
            }
            if (c % 3 == 0) cue.props.insert("dauer", "4");
            cue.rollen = QStringList{p.roles[c % 24].id};
            szene.cues.append(cue);
        }
        p.scenes.append(szene);
    }
    for (int m = 0; m < 2000; ++m) {
        const Scene& s = p.scenes[m % 200];
        const Cue& c = s.cues[m % 25];
        TextbookMarker mark;
        mark.type = m % 10 == 0 ? "scene" : "cue";
        mark.page = m / 10;
        mark.x = 0.1;
        mark.y = zufall.generateDouble();
        mark.label = c.displayNum();
        mark.cueId = c.id;
        mark.sceneId = s.id;
        p.textbookMarkers.append(mark);
    }
    for (int n = 0; n < 300; ++n) {
        RehearsalNote note;
        note.timestamp = "01:02:03";
        note.elapsedMs = 3723000 + n;
        note.text = "Scheinwerfer 12 flackert im zweiten Bild, bitte prüfen";
        note.cueId = p.scenes[n % 200].cues[0].id;
        note.sceneId = p.scenes[n % 200].id;
        note.category = n % 2 ? "licht" : "regie";
        note.roleIds = {p.roles[n % 24].id};
        p.rehearsalNotes.append(note);
    }
    CustomModule fotos("requisiten", "photos");
    fotos.title = "Fotos";
    for (int f = 0; f < 30; ++f) {
        QByteArray bild(75 * 1024, Qt::Uninitialized);
        zufall.fillRange(reinterpret_cast<quint32*>(bild.data()), bild.size() / 4);
        CustomPhoto foto;
        foto.data = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bild.toBase64());
        foto.caption = QStringLiteral("Foto %1").arg(f + 1);
        fotos.photos.append(foto);
    }
    p.customModules.append(fotos);
    return p;
}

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
    state.counters["json_mb"] = double(s.undoStack.last().json.size()) / 1e6;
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
