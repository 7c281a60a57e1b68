// A long department table through the page layer against the floor of the same
// drawing done by hand.
//
// "Schicht": 5,000 rows of 6 columns in the style of "licht" (banded rows, a header
// row repeated on every page, the footer with its page count, every seventh row on two
// lines) flowed onto A4 pages and written to bytes.
// "Boden": the same cells laid out with QTextLayout at the same column widths and
// drawn on as many pages at positions computed here: no flow decisions, no header
// repetition, no head or foot, no page count. Goal: the layer within 1.5x of it.

#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

constexpr int kZeilen = 5000;
const QList<pdf::TabellenSpalte> kSpalten = {{40, 1}, {0, 3}, {60, 1}, {0, 2}, {50, 1}, {0, 2}};

QString zellText(int zeile, int spalte) {
    if (spalte == 3 && zeile % 7 == 0)
        return QStringLiteral("Eine längere Beschreibung dieses Cues, die in der Spalte umbricht %1").arg(zeile);
    static const char* const muster[] = {"%1", "Szene %1 Auftritt", "%1.5 s", "Licht auf Position %1", "fix %1", "Notiz %1"};
    return QString::fromLatin1(muster[spalte]).arg(zeile + 1);
}

QByteArray schicht(int* seiten) {
    const PdfStil stil = PdfStil::fuer(QStringLiteral("licht"));
    pdf::Tabelle t;
    t.spalten = kSpalten;
    t.zeilen.reserve(kZeilen + 1);
    t.zeilen.append(stil.kopfZeile({QStringLiteral("Nr"), QStringLiteral("Titel"), QStringLiteral("Zeit"),
                                    QStringLiteral("Beschreibung"), QStringLiteral("Status"), QStringLiteral("Notiz")}));
    for (int i = 0; i < kZeilen; ++i) {
        pdf::TabellenZeile z;
        z.fuellung = stil.zeile(i);
        for (int s = 0; s < 6; ++s) z.zellen.append(pdf::text(zellText(i, s), pdf::TextStil{.groesse = 8}));
        t.zeilen.append(std::move(z));
    }
    pdf::Dokument d;
    d.inhalt = {pdf::tabelle(std::move(t))};
    d.fuss = [stil](const pdf::SeitenKontext& k) { return stil.fuss(k, QStringLiteral("Faust"), QStringLiteral("Licht")); };
    return d.alsPdf(seiten);
}

QByteArray boden(int seitenZiel) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&puffer);
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const qreal breite = 595.28 - 72;
    // The same widths as the layer gives the columns.
    QList<qreal> w;
    qreal fest = 0, anteile = 0;
    for (const auto& s : kSpalten) s.breite > 0 ? fest += s.breite : anteile += s.anteil;
    for (const auto& s : kSpalten) w.append(s.breite > 0 ? s.breite : (breite - fest) * s.anteil / anteile);
    const QFont f = pdf::schrift(8);
    const QColor band = PdfStil::fuer(QStringLiteral("licht")).band;
    const int proSeite = (kZeilen + seitenZiel - 1) / seitenZiel;
    QPainter p(&pdf);
    qreal y = 36;
    for (int i = 0; i < kZeilen; ++i) {
        if (i > 0 && i % proSeite == 0) {
            pdf.newPage();
            y = 36;
        }
        qreal h = 0;
        std::unique_ptr<QTextLayout> layouts[6];
        for (int s = 0; s < 6; ++s) {
            layouts[s] = std::make_unique<QTextLayout>(zellText(i, s), f, &pdf);
            QTextOption o;
            o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layouts[s]->setTextOption(o);
            layouts[s]->beginLayout();
            qreal ly = 0;
            for (QTextLine z = layouts[s]->createLine(); z.isValid(); z = layouts[s]->createLine()) {
                z.setLineWidth(w[s] - 8);
                z.setPosition(QPointF(0, ly));
                ly += z.height();
            }
            layouts[s]->endLayout();
            h = std::max(h, ly);
        }
        h += 6;
        if (i % 2 == 1) p.fillRect(QRectF(36, y, breite, h), band);
        p.setPen(Qt::black);
        qreal x = 36;
        for (int s = 0; s < 6; ++s) {
            layouts[s]->draw(&p, QPointF(x + 4, y + 3));
            x += w[s];
        }
        y += h;
    }
    p.end();
    return bytes;
}

int seitenDerSchicht() {
    static const int n = [] {
        int s = 0;
        schicht(&s);
        return s;
    }();
    return n;
}

void Schicht(benchmark::State& state) {
    int seiten = 0;
    qint64 groesse = 0;
    for (auto _ : state) {
        const QByteArray b = schicht(&seiten);
        groesse = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["seiten"] = seiten;
    state.counters["bytes"] = double(groesse);
}

void Boden(benchmark::State& state) {
    const int seiten = seitenDerSchicht();
    for (auto _ : state) {
        const QByteArray b = boden(seiten);
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["seiten"] = seiten;
}

BENCHMARK(Schicht)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Boden)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
