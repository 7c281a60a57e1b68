// The page-image cache on a 300-page A4 script made in the setup, each against its floor
// in the same run:
//
// - First visible page, cold (empty cache): sizes and cached pictures (asked around
//   page 150, as the screens ask around the page they open at), pre-rendering from
//   page 150 until its picture is ready, decoded at 800 pixels by a view's decoder (off
//   the calling thread, as the screens have it). Floor: opening the PDF with Qt Pdf and
//   rendering page 150 at the same doubled size. Goal: within 3x.
// - The same warm: the cache of a cold run, a new service. Goal: within 1.5x.
// - Page flip at reading pace, in the two screens that show the script, each in a shown
//   window with the page about 800 pixels wide and every picture of the script made
//   before: the prompt book's page column (the page bar's "next page") and the
//   performance view (its page turn). A flip every 300 ms, as fast as a reader skims; the
//   wait between flips runs the event loop and is not timed. Timed: from the flip to
//   the new page's picture decoded at the width it is shown at, ready for painting; the
//   event loop runs inside only while it is not. Floor: rendering that page with Qt Pdf
//   at 800 pixels. Goal: within 1.5x.
// - The same without the wait (each flip as soon as the last one's picture is ready),
//   the worst case of fast flipping; for reference.
// - Flips without the wait on a busy machine: a busy loop at normal priority on every
//   core but one (see auslastung.h), and the floor measured beside the flips under the
//   same loops, in pairs (see gepaart.h): a block of the floor's renders and a block of
//   flips in turns, each run timed less the time the calling thread stood in the run
//   queue; "verhaeltnis" is the median of the pairs' ratios. Goal for the prompt book:
//   within 1.5x. The performance view's decoding gives way to the rest of the machine
//   (a GO must not wait for a core), so its figure here is for reference.
//
// The "Teil" entries time the parts on their own (decoding a cached picture, measuring
// every page's size, encoding one picture for the disk, making the uncompressed answer
// for a page someone waits for and decoding that at display width) to show where the
// time of a cold start goes.

#include "../auslastung.h"
#include "../gepaart.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "screens/textbook/seiten_spalte.h"
#include "screens/textbook/textbook_screen.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "services/seitenbilder/seiten_dekodierer.h"
#include "services/seitenbilder/seitenbilder.h"
#include "utils/host/abschluss.h"
#include "utils/regiebuch/seitenbild.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QEventLoop>
#include <QFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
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
    // The view's decoder stands when the page comes, as the screen's does.
    static SeitenDekodierer dekodierer;
    dekodierer.leeren();
    const QSize groesse(seitenBildBreite(kAnzeige, 1), 1);
    dekodierer.machen(kZiel, groesse, [png] { return seitenBild(png, kAnzeige, 1); });
    warte([&] { return dekodierer.hat(kZiel, groesse); });
    return *dekodierer.bild(kZiel, groesse);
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

// ---- Page flips in the screens --------------------------------------------------------

constexpr int kPauseMs = 300;

// Runs the event loop for `ms`, as between a reader's flips.
void laufen(int ms) {
    QEventLoop l;
    QTimer::singleShot(ms, &l, &QEventLoop::quit);
    l.exec();
}

// The state with the script as its prompt book, and each screen in a window of its own.
struct Blaettern {
    QTemporaryDir daten;
    std::unique_ptr<AppState> state;
    std::unique_ptr<TextbookScreen> textbuch;
    std::unique_ptr<QWidget> fenster;
    VorstellungPdf* vorstellung = nullptr;
};

Blaettern& blaettern() {
    static Blaettern b;
    return b;
}

void stateAufbauen() {
    Blaettern& b = blaettern();
    if (b.state) return;
    b.state = std::make_unique<AppState>(b.daten.filePath(QStringLiteral("daten")));
    b.state->init();
    b.state->newProduction(QStringLiteral("Bench"));
    QFile::copy(skript(), AppStateTextbookOps::_textbookDir(*b.state) + QStringLiteral("/skript.pdf"));
    b.state->currentProduction()->textbookPdfFile = QStringLiteral("skript.pdf");
    b.state->notifyListeners();
}

// A flip in one of the screens: the page open, flipping on, whether the new page's
// picture is ready for painting at the width it is shown at, the width it is shown at.
struct Ansicht {
    std::function<int()> seite;
    std::function<void()> weiter;
    std::function<void(int)> springen;
    std::function<bool()> bereit;
    std::function<double()> breite;
};

Ansicht textbuch() {
    stateAufbauen();
    Blaettern& b = blaettern();
    if (!b.textbuch) {
        b.textbuch = std::make_unique<TextbookScreen>(*b.state);
        b.textbuch->resize(1400, 1000);
        b.textbuch->show();
        b.state->notifyListeners();
        warte([&] { return b.textbuch->inhalt() == QLatin1String("pdf") && b.textbuch->seitenZahl() == kSeiten; });
        // The page's height follows the view's: the view made as high as an 800-pixel page.
        for (int k = 0; k < 3; ++k) {
            const double w = b.textbuch->spalte()->seitenBreite();
            b.textbuch->resize(1400, int(std::lround(b.textbuch->height() + (kAnzeige - w) / 0.7071)));
            laufen(50);
        }
        b.textbuch->_goToPage(kZiel);
        // Every picture made by the service before measuring.
        warte([&] {
            return std::all_of(b.textbuch->bilder().cbegin(), b.textbuch->bilder().cend(),
                               [](const QByteArray& png) { return !png.isEmpty(); });
        });
    }
    TextbookScreen* t = b.textbuch.get();
    auto* vor = t->findChild<QToolButton*>(QStringLiteral("tb-seite-vor"));
    return {[t] { return t->aktuelleSeite(); }, [vor] { vor->click(); }, [t](int s) { t->_goToPage(s); },
            [t] { return t->spalte()->bildBereit(t->aktuelleSeite()); }, [t] { return t->spalte()->seitenBreite(); }};
}

Ansicht vorstellung() {
    stateAufbauen();
    Blaettern& b = blaettern();
    if (!b.vorstellung) {
        b.fenster = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(b.fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        b.vorstellung = new VorstellungPdf(*b.state, {}, b.fenster.get());
        l->addWidget(b.vorstellung);
        b.fenster->resize(1600, 1200);
        b.fenster->show();
        b.vorstellung->aufbauen();
        warte([&] { return b.vorstellung->seitenAnzahl() == kSeiten && !b.vorstellung->laedt(); });
        b.vorstellung->goToPage(kZiel);
        warte([&] { return b.vorstellung->gezeigteBreite() > 0; });
        for (int k = 0; k < 3; ++k) {
            const double w = b.vorstellung->gezeigteBreite();
            b.fenster->resize(b.fenster->width(), int(std::lround(b.fenster->height() + (kAnzeige - w) / 0.7071)));
            laufen(50);
        }
        warte([&] { return b.vorstellung->seitenPngs().size() == kSeiten; });
    }
    VorstellungPdf* v = b.vorstellung;
    return {[v] { return v->seite(); }, [v] { v->turnPage(1); }, [v](int s) { v->goToPage(s); },
            [v] { return v->dekodierer().hat(v->seite(), v->geraetFuer(v->seite())); }, [v] { return v->gezeigteBreite(); }};
}

void flips(benchmark::State& state, const Ansicht& a, int pauseMs) {
    laufen(kPauseMs);
    int nichtBereit = 0;
    for (auto _ : state) {
        // Not timed: the reader's pause, and a jump back before the script ends.
        if (a.seite() + 1 >= kSeiten) {
            a.springen(kZiel);
            warte(a.bereit);
            laufen(kPauseMs);
        }
        if (pauseMs > 0) laufen(pauseMs);
        QElapsedTimer uhr;
        uhr.start();
        a.weiter();
        if (!a.bereit()) ++nichtBereit;
        while (!a.bereit()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
    }
    state.counters["breite"] = a.breite();
    // The flips whose picture was not ready when the flip returned.
    state.counters["nicht_bereit"] = nichtBereit;
}

void BM_Umblaettern(benchmark::State& state, Ansicht (*ansicht)()) { flips(state, ansicht(), kPauseMs); }
void BM_Umblaettern_OhnePause(benchmark::State& state, Ansicht (*ansicht)()) { flips(state, ansicht(), 0); }
BENCHMARK_CAPTURE(BM_Umblaettern, textbuch, &textbuch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
BENCHMARK_CAPTURE(BM_Umblaettern, vorstellung, &vorstellung)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
BENCHMARK_CAPTURE(BM_Umblaettern_OhnePause, textbuch, &textbuch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_Umblaettern_OhnePause, vorstellung, &vorstellung)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

void umblaetternBoden(benchmark::State& state) {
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
void BM_Umblaettern_Boden(benchmark::State& state) { umblaetternBoden(state); }
BENCHMARK(BM_Umblaettern_Boden)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The flips without the wait and the floor in pairs beside the busy loops.
void BM_Umblaettern_Gepaart_Belastet(benchmark::State& state, Ansicht (*ansicht)()) {
    const Ansicht a = ansicht();
    QPdfDocument doc;
    doc.load(skript());
    const QSizeF g = doc.pagePointSize(kZiel);
    const QSize groesse(kAnzeige, int(kAnzeige * g.height() / g.width()));
    int seite = kZiel;
    int nichtBereit = 0;
    laufen(kPauseMs);
    const bench::Auslastung last;
    bench::gepaart(
        state,
        [&] {
            seite = seite + 1 > kZiel + 30 ? kZiel + 1 : seite + 1;
            return bench::gpZeit([&] { benchmark::DoNotOptimize(doc.render(seite, groesse)); });
        },
        [&] {
            // Not timed: a jump back before the script ends.
            if (a.seite() + 1 >= kSeiten) {
                a.springen(kZiel);
                warte(a.bereit);
            }
            return bench::gpZeit([&] {
                a.weiter();
                if (!a.bereit()) ++nichtBereit;
                while (!a.bereit()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            });
        });
    state.counters["breite"] = a.breite();
    state.counters["nicht_bereit"] = nichtBereit;
    state.counters["ziel"] = 1.5;
}
BENCHMARK_CAPTURE(BM_Umblaettern_Gepaart_Belastet, textbuch, &textbuch)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(60);
BENCHMARK_CAPTURE(BM_Umblaettern_Gepaart_Belastet, vorstellung, &vorstellung)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(60);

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

// The answer for a page someone waits for, from the page as Qt Pdf renders it, and what
// a view's decoder does with it.
void BM_Teil_Antwort(benchmark::State& state) {
    const QString pdf = skript();
    QPdfDocument doc;
    doc.load(pdf);
    const QImage bild = doc.render(kZiel, (doc.pagePointSize(kZiel) * 2).toSize());
    for (auto _ : state) benchmark::DoNotOptimize(seitenPng(bild, true));
}
BENCHMARK(BM_Teil_Antwort)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Teil_AntwortDekodieren(benchmark::State& state) {
    const QString pdf = skript();
    QPdfDocument doc;
    doc.load(pdf);
    const QByteArray png = seitenPng(doc.render(kZiel, (doc.pagePointSize(kZiel) * 2).toSize()), true);
    for (auto _ : state) benchmark::DoNotOptimize(seitenBild(png, kAnzeige, 1));
}
BENCHMARK(BM_Teil_AntwortDekodieren)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    abschliessen();
    blaettern().textbuch.reset();
    blaettern().fenster.reset();
    blaettern().state.reset();
    return 0;
}
