// The page-image cache on a 300-page A4 script made in the setup, each against its floor
// in the same run:
//
// - First visible page, cold (empty cache): sizes and cached pictures (asked around
//   page 150, as the screens ask around the page they open at), pre-rendering from
//   page 150 until its picture is ready, decoded at 800 pixels. Floor: opening the PDF
//   with Qt Pdf and rendering page 150 at the same doubled size. Goal: within 3x.
// - The same warm: the cache of a cold run, a new service. Goal: within 1.5x.
// - Page flip with the pages pre-rendered: from `aufgeschlagen` of the next page to its
//   picture at display width. Floor: rendering that page at that width. Goal: 1.5x.
//
// The "Teil" entries time the parts on their own (decoding a cached picture, measuring
// every page's size, encoding one picture) to show where the time of a cold start goes.

#include "services/seitenbilder/seitenbilder.h"
#include "utils/regiebuch/seitenbild.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

constexpr int kSeiten = 300;
constexpr int kZiel = 150;
constexpr int kAnzeige = 800;

QTemporaryDir& ordner() {
    static QTemporaryDir d;
    return d;
}

// A script page: a heading, 45 lines of dialogue and the page number.
QString skript() {
    const QString pfad = ordner().filePath(QStringLiteral("skript.pdf"));
    if (QFile::exists(pfad)) return pfad;
    QPdfWriter w(pfad);
    w.setResolution(72);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    QFont f;
    f.setPixelSize(11);
    p.setFont(f);
    for (int s = 0; s < kSeiten; ++s) {
        if (s > 0) w.newPage();
        p.drawText(QPointF(60, 50), QStringLiteral("Akt %1, Szene %2").arg(s / 60 + 1).arg(s / 10 + 1));
        for (int z = 0; z < 45; ++z)
            p.drawText(QPointF(z % 5 == 0 ? 60 : 90, 80 + z * 15.5),
                       z % 5 == 0 ? QStringLiteral("ROLLE %1:").arg(z % 7)
                                  : QStringLiteral("Zeile %1 der Seite %2, und was sie sagt, steht hier im Text.").arg(z).arg(s + 1));
        p.drawText(QPointF(540, 820), QString::number(s + 1));
    }
    p.end();
    return pfad;
}

void warte(const std::function<bool()>& fertig) {
    while (!fertig()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Opens the script as the screens do and returns page 150 decoded at 800 pixels.
QImage ersteSeite(Seitenbilder& d, const QString& pdf) {
    QByteArray png;
    bool masseDa = false, fertig = false;
    QList<double> masse;
    auto verbindung = QObject::connect(&d, &Seitenbilder::fertig, [&](const SeiteFertig& s) {
        if (s.seite == kZiel) png = s.bytes, fertig = true;
    });
    d.masse(pdf, [&](const QList<double>& m, const QString&) { masse = m, masseDa = true; }, kZiel);
    warte([&] { return masseDa; });
    bool vorhandenDa = false;
    d.vorhandene(pdf, int(masse.size()), [&](const QList<QByteArray>& b) {
        if (!b.value(kZiel).isEmpty()) png = b.value(kZiel), fertig = true;
        vorhandenDa = true;
    }, kZiel);
    warte([&] { return vorhandenDa; });
    d.nachzeichnen(pdf, kZiel, int(masse.size()));
    warte([&] { return fertig; });
    QObject::disconnect(verbindung);
    return seitenBild(png, kAnzeige, 1);
}

void BM_ErsteSeite_Kalt(benchmark::State& state) {
    const QString pdf = skript();
    const QString cache = ordner().filePath(QStringLiteral("kalt"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(cache).removeRecursively();
        auto d = std::make_unique<Seitenbilder>(cache);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ersteSeite(*d, pdf));
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ErsteSeite_Kalt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ErsteSeite_Warm(benchmark::State& state) {
    const QString pdf = skript();
    const QString cache = ordner().filePath(QStringLiteral("warm"));
    QDir(cache).removeRecursively();
    {
        // The cache a cold run leaves when the first page is shown.
        Seitenbilder d(cache);
        ersteSeite(d, pdf);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<Seitenbilder>(cache);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ersteSeite(*d, pdf));
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ErsteSeite_Warm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ErsteSeite_Boden(benchmark::State& state) {
    const QString pdf = skript();
    for (auto _ : state) {
        QPdfDocument doc;
        doc.load(pdf);
        const QSizeF g = doc.pagePointSize(kZiel);
        benchmark::DoNotOptimize(doc.render(kZiel, (g * 2).toSize()));
    }
}
BENCHMARK(BM_ErsteSeite_Boden)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Umblaettern(benchmark::State& state) {
    const QString pdf = skript();
    const QString cache = ordner().filePath(QStringLiteral("blaettern"));
    Seitenbilder d(cache);
    ersteSeite(d, pdf);
    // Pre-render the pages after page 150.
    int fertig = 0;
    auto v = QObject::connect(&d, &Seitenbilder::fertig, [&](const SeiteFertig&) { ++fertig; });
    warte([&] { return fertig >= 40; });
    QObject::disconnect(v);
    int seite = kZiel;
    for (auto _ : state) {
        seite = seite + 1 > kZiel + 30 ? kZiel + 1 : seite + 1;
        d.aufgeschlagen(pdf, seite);
        QByteArray png;
        bool da = false;
        d.seite(pdf, seite, [&](const QByteArray& b) { png = b, da = true; });
        warte([&] { return da; });
        benchmark::DoNotOptimize(seitenBild(png, kAnzeige, 1));
    }
}
BENCHMARK(BM_Umblaettern)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Umblaettern_Boden(benchmark::State& state) {
    const QString pdf = skript();
    QPdfDocument doc;
    doc.load(pdf);
    const QSizeF g = doc.pagePointSize(kZiel);
    const QSize groesse(kAnzeige, int(kAnzeige * g.height() / g.width()));
    int seite = kZiel;
    for (auto _ : state) {
        seite = seite + 1 > kZiel + 30 ? kZiel + 1 : seite + 1;
        benchmark::DoNotOptimize(doc.render(seite, groesse));
    }
}
BENCHMARK(BM_Umblaettern_Boden)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Parts of a page flip: decoding a cached page picture at display width.
void BM_Teil_Dekodieren(benchmark::State& state) {
    const QString pdf = skript();
    QPdfDocument doc;
    doc.load(pdf);
    const QByteArray png = seitenPng(doc.render(kZiel, (doc.pagePointSize(kZiel) * 2).toSize()));
    state.counters["kB"] = double(png.size()) / 1024;
    for (auto _ : state) benchmark::DoNotOptimize(seitenBild(png, kAnzeige, 1));
}
BENCHMARK(BM_Teil_Dekodieren)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Teil_NurLesen(benchmark::State& state) {
    const QString pdf = skript();
    QPdfDocument doc;
    doc.load(pdf);
    const QByteArray png = seitenPng(doc.render(kZiel, (doc.pagePointSize(kZiel) * 2).toSize()));
    for (auto _ : state) {
        QImage b = QImage::fromData(png);
        state.counters["format"] = b.format();
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_Teil_NurLesen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parts of the cold start: measuring every page, encoding one picture.
void BM_Teil_Messen(benchmark::State& state) {
    const QString pdf = skript();
    for (auto _ : state) {
        QPdfDocument doc;
        doc.load(pdf);
        double summe = 0;
        for (int i = 0; i < doc.pageCount(); ++i) summe += doc.pagePointSize(i).width();
        benchmark::DoNotOptimize(summe);
    }
}
BENCHMARK(BM_Teil_Messen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Teil_Kodieren(benchmark::State& state) {
    const QString pdf = skript();
    QPdfDocument doc;
    doc.load(pdf);
    const QImage bild = doc.render(kZiel, (doc.pagePointSize(kZiel) * 2).toSize()).convertToFormat(QImage::Format_RGB32);
    for (auto _ : state) benchmark::DoNotOptimize(seitenPng(bild));
}
BENCHMARK(BM_Teil_Kodieren)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
