// The light department's setup plan, without a window: the PDF to bytes and one repaint
// of a stage plan, each against a floor of the same run.
//
// "Aufbauplan": 40 bars (4 wings with stands), 600 fixtures on the bars, 60 at further
// places, 3 stage plans of 120 fixtures each (every symbol, with directions), through
// `zugplanPdfBytes`. Its floor: the same texts, lines and circles drawn by plain
// QPainter calls at positions computed beforehand on as many QPdfWriter pages (the bars'
// fixtures, and the placed fixtures of each stage plan). Goal: within 2x.
// "Buehnenplan": the night stage, the beams and 120 marks painted into a 1260 × 780
// image, against plain circles and lines without glows. Goal: within 1.5x, read from
// "BuehnenplanGepaart" (the two in pairs, see gepaart.h).
// A pair's runs are timed less the time the thread stood in the run queue, and each
// block starts with a run not counted (see gepaart.h): on a busy machine those two
// made the ratio of one run stray from the next by up to half.

#include "../gepaart.h"
#include "aufbau_produktion.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/buehnenplan_maler.h"
#include "utils/licht/zugplan_pdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

Production aufbau() { return aufbauProduktion(); }

QList<const Fixture*> aufDemPlan(const Production& p) {
    QList<const Fixture*> l;
    for (const Fixture& f : p.fixtures)
        if (f.planX) l << &f;
    return l;
}

// The plan's pages as the real export makes them.
int seitenVon(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ")); }

void BM_Aufbauplan(benchmark::State& st) {
    const Production p = aufbau();
    int seiten = 0;
    for (auto _ : st) {
        const QByteArray b = zugplanPdfBytes(p, {}, false, texteFuer("de", ""));
        benchmark::DoNotOptimize(b.data());
        seiten = seitenVon(b);
    }
    st.counters["bytes_seiten"] = seiten;
}

// The floor: as many pages as the plan takes, per page a head line, then texts, lines
// and circles at fixed positions: the bars' fixtures with their boxes, and on the last
// pages, one per stage plan, each placed fixture's circle, number and direction.
void BM_AufbauplanBoden(benchmark::State& st) {
    const Production p = aufbau();
    const QList<const Fixture*> aufPlan = aufDemPlan(p);
    const int plaene = 3;
    const int seiten = seitenVon(zugplanPdfBytes(p, {}, false, texteFuer("de", "")));
    for (auto _ : st) {
        QByteArray bytes;
        QBuffer puffer(&bytes);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&puffer);
        w.setResolution(72);
        w.setPageLayout(QPageLayout(QPageSize(QSizeF(841.89, 595.28), QPageSize::Point), QPageLayout::Portrait, {}));
        QPainter q(&w);
        q.setRenderHint(QPainter::Antialiasing);
        int n = 0;
        for (int s = 0; s < seiten; ++s) {
            if (s) w.newPage();
            q.setFont(pdf::schrift(13, true));
            q.drawText(QPointF(40, 40), QStringLiteral("Aufbauplan"));
            q.setFont(pdf::schrift(7.5, true));
            if (s >= seiten - plaene) {
                q.drawRect(QRectF(40, 60, 760, 470));
                for (const Fixture* f : aufPlan) {
                    const QPointF o(40 + *f->planX * 760, 60 + *f->planY * 470);
                    q.drawLine(o, o + QPointF(0, -16));
                    q.drawEllipse(o, 7, 7);
                    q.drawText(QRectF(o.x() - 7, o.y() - 5, 14, 10), Qt::AlignCenter, f->channel);
                }
                continue;
            }
            for (int k = 0; k < 36 && n < p.fixtures.size(); ++k, ++n) {
                const Fixture& f = p.fixtures[n];
                const double x = 40 + (k % 9) * 85, y = 80 + (k / 9) * 110;
                q.drawLine(QPointF(30, y), QPointF(810, y));
                q.drawEllipse(QPointF(x, y), 2.8, 2.8);
                q.drawRoundedRect(QRectF(x - 40, y + 4, 80, 22), 2, 2);
                q.drawText(QRectF(x - 38, y + 5, 76, 10), Qt::AlignCenter, f.adresse + u' ' + f.channel + u' ' + f.name);
                q.drawText(QRectF(x - 38, y + 15, 76, 10), Qt::AlignCenter, f.position);
            }
        }
        q.end();
        benchmark::DoNotOptimize(bytes.data());
        st.counters["bytes_seiten"] = seitenVon(bytes);
    }
}

// The parts alone (1 night stage, 2 beams, 4 marks), to see where the time goes. Beams
// and marks are put in place from kept pictures after the first repaint; with 8 one
// fixture moves a little at each repaint, as in a drag, and its pictures are made anew.
struct BpPlan {
    Production p = aufbau();
    QList<const Fixture*> teile = aufDemPlan(p);
    QImage bild{1260, 780, QImage::Format_ARGB32_Premultiplied};
    int n = 0;

    void malen(int teil) {
        const PlotMass mass{1260, 780, 1.5};
        if (teil & 8) {
            Fixture& f = p.fixtures[0];  // the first on the plan
            f.planX = 0.08 + 0.5 * (++n % 400) / 1260.0;
        }
        QPainter q(&bild);
        if (teil & 1) _NachtBuehneMaler{mass}.paint(q, bild.size());
        _RichtungMaler strahlen;
        for (const Fixture* f : teile)
            strahlen.strahlen << Strahl{_farbeVon(*f, QColor(0xE9B949)), 40 * mass.massstab,
                                        QPointF(*f->planX * 1260, *f->planY * 780), symbolRand(f->planSymbol), *f->planWinkel};
        if (teil & 2) strahlen.paint(q, bild.size());
        for (const Fixture* f : teil & 4 ? teile : QList<const Fixture*>{}) {
            q.save();
            q.translate(*f->planX * 1260 - 14, *f->planY * 780 - 14);
            lichtMarkeMalen(q, *f, {_farbeVon(*f, QColor(0xE9B949)), 28, false, f->planWinkel});
            q.restore();
        }
        q.end();
        benchmark::DoNotOptimize(bild.constBits());
    }

    void boden() {
        QPainter q(&bild);
        q.setRenderHint(QPainter::Antialiasing);
        q.fillRect(bild.rect(), QColor(0x141416));
        for (const Fixture* f : teile) {
            const QPointF o(*f->planX * 1260, *f->planY * 780);
            q.setPen(QPen(_farbeVon(*f, QColor(0xE9B949)), 1.6));
            q.drawLine(o, o + QPointF(0, -40));
            q.setBrush(_farbeVon(*f, QColor(0xE9B949)));
            q.drawEllipse(o, 14, 14);
        }
        q.end();
        benchmark::DoNotOptimize(bild.constBits());
    }
};

// The parts alone (1 night stage, 2 beams, 4 marks), to see where the time goes. Beams
// and marks are put in place from kept pictures after the first repaint; with 8 one
// fixture moves a little at each repaint, as in a drag, and its pictures are made anew.
void BM_Buehnenplan(benchmark::State& st) {
    BpPlan plan;
    const int teil = int(st.range(0));
    for (auto _ : st) plan.malen(teil);
}

void BM_BuehnenplanBoden(benchmark::State& st) {
    BpPlan plan;
    for (auto _ : st) plan.boden();
}

// The whole plan (7) and with a moving fixture (15), each in pairs with the floor (see
// gepaart.h): "verhaeltnis" is the ratio the goal is read from.
void BM_BuehnenplanGepaart(benchmark::State& st) {
    BpPlan plan, boden;
    const int teil = int(st.range(0));
    plan.malen(teil);  // the kept pictures of the first repaint
    bench::gepaart(
        st, [&] { return bench::gpZeit([&] { boden.boden(); }); }, [&] { return bench::gpZeit([&] { plan.malen(teil); }); });
}

}  // namespace

BENCHMARK(BM_AufbauplanBoden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aufbauplan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuehnenplanBoden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Buehnenplan)->Arg(7)->Arg(15)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuehnenplanGepaart)->Arg(7)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
