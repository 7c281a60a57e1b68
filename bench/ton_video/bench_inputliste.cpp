// The input-list tab with 400 inputs, 60 outputs and 12 stage boxes of 48 sockets, in
// a window of 1280 × 800: from one `eingangAendern` (a keystroke in a source cell) to
// the tab laid out and painted.
//
// Floor in the same run: the rows and socket cells the window shows, as plain
// QLineEdits and QLabels with the same texts, set and painted in a window of the same
// size. A paint count proves each measured frame painted. Goal: within 1.5× of the
// floor.
//
// Run with QT_QPA_PLATFORM=offscreen (set here when unset).

#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/ton_video/eingangsliste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

Production produktion() {
    Production p;
    p.name = QStringLiteral("Benchmark");
    for (int b = 0; b < 12; ++b) p.stageboxen.append(Stagebox{.name = QStringLiteral("SB%1").arg(b + 1), .buchsen = 48});
    for (int i = 0; i < 400; ++i)
        p.inputliste.append(TonEingang{.kanal = QString::number(i + 1),
                                       .quelle = QStringLiteral("Quelle %1").arg(i + 1),
                                       .mikrofon = QStringLiteral("SM58"),
                                       .stativ = QStringLiteral("groß"),
                                       .stagebox = QStringLiteral("SB%1").arg(i / 48 + 1),
                                       .buchse = QString::number(i % 48 + 1)});
    for (int i = 0; i < 60; ++i)
        p.ausgaenge.append(TonAusgang{.weg = QStringLiteral("Aux %1").arg(i + 1), .art = QStringLiteral("Wedge")});
    return p;
}

// Counts the paints of the window's widgets.
class Maler : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void fensterZeigen(QWidget& w, Maler& m) {
    w.resize(1280, 800);
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);  // an unexposed window paints nothing
    w.installEventFilter(&m);
}

void BM_Eingabe(benchmark::State& st) {
    QTemporaryDir ordner;
    AppState state(ordner.path());
    state.init();
    state.productions = {produktion()};
    state.currentProd = state.productions[0].id;
    QWidget fenster;
    auto* l = new QVBoxLayout(&fenster);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new _InputView(state, &fenster));
    Maler m;
    fensterZeigen(fenster, m);
    QCoreApplication::sendPostedEvents();
    const QString id = state.productions[0].inputliste[0].id;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const int vorher = m.paints;
        AppStateMediaListOps::eingangAendern(state, id, {.quelle = QStringLiteral("Kick %1").arg(++i)});
        QCoreApplication::sendPostedEvents();
        fenster.repaint();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (m.paints == vorher) st.SkipWithError("no paint");
    }
    state.dispose();
}

// The floor: what the window shows as plain widgets, texts set afresh and painted.
void BM_Boden(benchmark::State& st) {
    QWidget fenster;
    auto* g = new QGridLayout(&fenster);
    const Production p = produktion();
    QList<QLineEdit*> felder;
    // About 16 input rows of 7 cells and one card of 48 sockets fit the window.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 7; ++c) {
            auto* f = new QLineEdit(&fenster);
            g->addWidget(f, r, c);
            felder << f;
        }
    QList<QLabel*> buchsen;
    for (int n = 0; n < 48; ++n) {
        auto* b = new QLabel(&fenster);
        g->addWidget(b, 16 + n / 8, n % 8);
        buchsen << b;
    }
    Maler m;
    fensterZeigen(fenster, m);
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const int vorher = m.paints;
        ++i;
        for (int r = 0; r < 16; ++r) {
            const TonEingang& e = p.inputliste[r];
            const QString werte[] = {e.kanal, e.quelle + QString::number(i), e.platz, e.mikrofon, e.stativ, e.stagebox, e.buchse};
            for (int c = 0; c < 7; ++c) felder[r * 7 + c]->setText(werte[c]);
        }
        for (int n = 0; n < 48; ++n) buchsen[n]->setText(QString::number(n + 1) + QLatin1Char('\n') + p.inputliste[n].quelle);
        QCoreApplication::sendPostedEvents();
        fenster.repaint();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (m.paints == vorher) st.SkipWithError("no paint");
    }
}

}  // namespace

BENCHMARK(BM_Boden)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Eingabe)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
