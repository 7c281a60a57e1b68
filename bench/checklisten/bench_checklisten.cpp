// An equipment check as a show grows: 5,000 fixtures at 250 positions in 40 name
// families, a fixture check with 1,000 ticks and five groups of the user's own,
// automatic grouping.
//
// Tick: one row ticked through the state (it saves and notifies) until the check's
// table is built, laid out and painted. Floor in the same run: a QTableView over a
// QStandardItemModel refilled with the same 5,000 × 8 cell texts, painted. Goal:
// within 2× of the floor.
//
// PDF: the check as PDF bytes. Floor in the same run: the same cells laid out with
// QTextLayout at the same widths and drawn on as many pages at computed positions (no
// flow, no groups), with what the check must draw around them: each row's band, a
// frame around each cell and the tick box. Goal: within 1.5× of the floor. The floor
// as first written (the texts alone) runs beside it as a second reference.
//
// Run with QT_QPA_PLATFORM=offscreen (set here when unset).

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/checkliste/app_state_checklist_ops.h"
#include "screens/checklisten/checklisten_screen.h"
#include "utils/checkliste/checklist_pdf.h"
#include "utils/checkliste/geraete_check.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QBuffer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

constexpr int kScheinwerfer = 5000;

Production produktion() {
    Production p;
    p.name = QStringLiteral("Benchmark");
    for (int i = 0; i < kScheinwerfer; ++i) {
        Fixture f;
        f.id = QStringLiteral("f%1").arg(i);
        f.channel = QString::number(i + 1);
        f.adresse = QStringLiteral("%1/%2").arg(i / 512 + 1).arg(i % 512 + 1);
        f.name = QStringLiteral("Familie%1 %2").arg(i % 40).arg(i / 40 + 1);
        f.type = QStringLiteral("PAR 64");
        f.position = QStringLiteral("Zug %1").arg(i % 250);
        f.seite = i % 2 ? QStringLiteral("L") : QStringLiteral("R");
        f.abstand = (i % 7) * 0.5;
        f.orientation = QStringLiteral("Fokus %1").arg(i % 13);
        p.fixtures << f;
    }
    return p;
}

Checklist check(AppState& s) {
    Checklist c = AppStateChecklistOps::_planCheck(s, QStringLiteral("fixture"), QStringLiteral("Scheinwerfer-Check"));
    Checklist* l = AppStateChecklistOps::_checkliste(s, c.id);
    for (int i = 0; i < 1000; ++i) l->items[i * 5].done = true;
    for (int g = 0; g < 5; ++g) {
        QStringList ids;
        for (int k = 0; k < 20; ++k) ids << l->items[g * 400 + k * 3 + 1].id;
        AppStateChecklistOps::groupChecklistItems(s, c.id, ids, QStringLiteral("Gruppe %1").arg(g + 1));
    }
    return *l;
}

struct Aufbau {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ChecklistenScreen> screen;
    QString id;

    Aufbau() {
        state = std::make_unique<AppState>(ordner.path());
        state->init();
        state->productions = {produktion()};
        state->currentProd = state->productions[0].id;
        id = check(*state).id;
        screen = std::make_unique<ChecklistenScreen>(*state);
        screen->resize(1400, 900);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());  // unexposed, nothing is painted
        screen->listeWaehlen(id);
        fertig();
    }
    ~Aufbau() {
        screen.reset();
        state->dispose();
    }
    void fertig() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        screen->repaint();
    }
};

void zeitMessen(benchmark::State& st, const std::function<void()>& schritt) {
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        schritt();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

QList<QStringList> zellen(const Production& p) {
    QList<QStringList> r;
    for (const CheckZeile& z : checkZeilen(p, QStringLiteral("fixture"))) {
        QStringList t{QString()};
        for (const CheckZelle& c : z.zellen) t << c.text;
        t << QString() << z.notiz.value_or(QString());
        r << t;
    }
    return r;
}

void BM_Haken(benchmark::State& st) {
    Aufbau a;
    int i = 0;
    zeitMessen(st, [&] {
        AppStateChecklistOps::planCheckUmschalten(*a.state, a.id, QStringLiteral("f%1").arg(++i % 20));
        a.fertig();
    });
}

void BM_HakenBoden(benchmark::State& st) {
    const QList<QStringList> texte = zellen(produktion());
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(1120, 900);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    zeitMessen(st, [&] {
        model.clear();
        for (const QStringList& z : texte) {
            QList<QStandardItem*> reihe;
            for (const QString& t : z) reihe << new QStandardItem(t);
            model.appendRow(reihe);
        }
        QCoreApplication::sendPostedEvents();
        view.doItemsLayout();
        view.repaint();
    });
}

void BM_Pdf(benchmark::State& st) {
    QTemporaryDir ordner;
    AppState s(ordner.path());
    s.init();
    s.productions = {produktion()};
    s.currentProd = s.productions[0].id;
    const Checklist c = check(s);
    const Production& p = *s.currentProduction();
    zeitMessen(st, [&] { benchmark::DoNotOptimize(ChecklistPdf::bytes(c, &p, p.name, texte())); });
    s.dispose();
}

// The floor: the same cells laid out with QTextLayout at the same widths and drawn at
// computed positions on as many pages (no flow, no groups). With `mitRahmen` it also
// draws what every row of the check must draw besides its texts: the row's band, a frame
// around each cell and the tick box (every fifth ticked, as in the check).
void pdfBoden(benchmark::State& st, bool mitRahmen) {
    const QList<QStringList> texte = zellen(produktion());
    const QList<double> breiten = {18, 40.6, 35, 100, 100, 100, 40, 90};
    zeitMessen(st, [&] {
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter w(&puffer);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(72);
        QPainter p(&w);
        QFont f(QStringLiteral("Helvetica"));
        f.setPointSizeF(9);
        QFont x8(QStringLiteral("Helvetica"));
        x8.setPointSizeF(8);
        double y = 32;
        for (int k = 0; k < texte.size(); ++k) {
            const QStringList& z = texte[k];
            QList<QTextLayout*> zellen;
            double h = 0;
            for (int c = 0; c < z.size(); ++c) {
                auto* l = new QTextLayout(z[c], f, &w);
                l->beginLayout();
                QTextLine line = l->createLine();
                if (line.isValid()) line.setLineWidth(breiten.value(c, 60) - 8);
                l->endLayout();
                h = std::max(h, l->boundingRect().height() + 6);
                zellen << l;
            }
            if (mitRahmen) {
                p.fillRect(QRectF(32, y, 523.6, h), k % 2 ? QColor(0xFA, 0xFA, 0xFA) : QColor(Qt::white));
                const bool erledigt = k % 5 == 0;
                p.save();
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setPen(QPen(erledigt ? QColor(0x38, 0x8E, 0x3C) : QColor(0x9E, 0x9E, 0x9E), 0.8));
                p.setBrush(erledigt ? QColor(0xC8, 0xE6, 0xC9) : QColor(Qt::white));
                p.drawRoundedRect(QRectF(32 + 4.4, y + 3.4, 10.2, 10.2), 2, 2);
                if (erledigt) {
                    p.setPen(QColor(0x2E, 0x7D, 0x32));
                    p.setFont(x8);
                    p.drawText(QRectF(32 + 4, y + 3, 11, 11), Qt::AlignCenter, QStringLiteral("x"));
                }
                p.restore();
            }
            double x = 32;
            p.save();
            p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 0.5));
            for (int c = 0; c < z.size(); ++c) {
                zellen[c]->draw(&p, QPointF(x + 4, y + 3));
                if (mitRahmen) p.drawRect(QRectF(x, y, breiten.value(c, 60), h));
                x += breiten.value(c, 60);
            }
            p.restore();
            qDeleteAll(zellen);
            y += h;
            if (y > 800) {
                w.newPage();
                y = 32;
            }
        }
        p.end();
        benchmark::DoNotOptimize(puffer.data());
    });
}

void BM_PdfBoden(benchmark::State& st) { pdfBoden(st, true); }

// The floor as it was first written, texts only (no bands, frames or tick boxes): kept
// as a second reference.
void BM_PdfBodenNurText(benchmark::State& st) { pdfBoden(st, false); }

}  // namespace

BENCHMARK(BM_HakenBoden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Haken)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PdfBodenNurText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PdfBoden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
