// Importing a move file that carries many media: a production whose time plan names
// 1,000 or 10,000 sounds of 4 KB each, every one an entry of its own under "medien/",
// imported into a fresh data folder. One step: the whole `importUmzugZip` (check,
// backup, unpacking, putting the files in place, restart of the state); the fresh state
// and its folder are made outside the timing. The two sizes show whether the cost grows
// with the number of files alone.
//
// The folder lies on the disk of the temporary folder, so that bringing the files onto
// the device costs what it costs for a user.
//
// Measured here (ext4, shared machine): 10,000 media 10.6 s with one fsync per file,
// 2.3 s with one sync for all of them; 1,000 media 1.3 s and 0.6 s.

#include "providers/app_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zip.h>

#include <memory>

using namespace kulisso;

namespace {

// A move file with one production naming `anzahl` media of another computer.
struct Umzugsdatei {
    QTemporaryDir dir;
    QString zip;

    explicit Umzugsdatei(int anzahl) {
        const QString quelle = dir.filePath(QStringLiteral("quelle"));
        QDir().mkpath(quelle);
        Production p;
        p.name = QStringLiteral("Viele Töne");
        Json verweise = Json::object();
        for (int i = 0; i < anzahl; ++i) {
            TimelineEntry e;
            e.type = QStringLiteral("audio");
            e.filePath = QStringLiteral("/anderswo/ton-%1.wav").arg(i);
            p.timePlan.append(e);
            verweise[e.filePath.toStdString()] = QStringLiteral("medien/ton-%1.wav").arg(i).toStdString();
        }
        {
            Json liste = Json::array();
            liste.push_back(p.toJson());
            QuelmImpl store(FileSystem::platform(), [](const QString&) {});
            store.init(quelle);
            auto box = store.openBox(QStringLiteral("kulisso"));
            box->put(QStringLiteral("productions"), QString::fromStdString(liste.dump())).get();
            box->close();
        }
        QFile boxDatei(quelle + QStringLiteral("/kulisso.quelm"));
        boxDatei.open(QIODevice::ReadOnly);
        const QByteArray box = boxDatei.readAll();
        const std::string index = Json{{"version", 1}, {"verweise", verweise}}.dump();
        const QByteArray ton(4096, '\x5a');

        zip = dir.filePath(QStringLiteral("umzug.zip"));
        int code = 0;
        zip_t* za = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        const auto hinzu = [za](const QString& name, const void* daten, size_t n) {
            zip_source_t* src = zip_source_buffer(za, daten, n, 0);
            const zip_int64_t idx = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
            zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_STORE, 0);
        };
        hinzu(QStringLiteral("kulisso.quelm"), box.constData(), size_t(box.size()));
        hinzu(QStringLiteral("medien.json"), index.data(), index.size());
        for (int i = 0; i < anzahl; ++i) hinzu(QStringLiteral("medien/ton-%1.wav").arg(i), ton.constData(), size_t(ton.size()));
        if (zip_close(za) != 0) std::abort();
    }
};

void BM_UmzugEinspielen(benchmark::State& state) {
    const int anzahl = int(state.range(0));
    Umzugsdatei datei(anzahl);
    for (auto _ : state) {
        state.PauseTiming();
        auto ordner = std::make_unique<QTemporaryDir>();
        auto s = std::make_unique<AppState>(ordner->filePath(QStringLiteral("daten")));
        s->init();
        state.ResumeTiming();
        const std::optional<QString> fehler = s->importUmzugZip(datei.zip);
        state.PauseTiming();
        if (fehler) {
            state.SkipWithError(fehler->toUtf8().constData());
            break;
        }
        if (s->productions.value(0).timePlan.size() != anzahl) state.SkipWithError("Medien fehlen");
        s->dispose();
        s.reset();
        ordner.reset();
        state.ResumeTiming();
    }
    state.counters["medien"] = anzahl;
}

}  // namespace

BENCHMARK(BM_UmzugEinspielen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
