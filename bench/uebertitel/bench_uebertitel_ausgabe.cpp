// Cue to visible: from the output service's GO to the end of the output window's paint
// of the new title, on an output open at 1920 × 1080 without a cross-fade; beside it the
// floor, a bare widget of that size from update() to the end of its paint.
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "ausgabe_verwaltung.h"
#include "uebertitel/ausgabe_dienst.h"
#include "uebertitel/ausgabe_fenster_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace kulisso;

namespace {

// A widget that counts its finished paints.
class ZaehlFlaeche : public QWidget {
public:
    int gemalt = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        ++gemalt;
    }
};

// Counts the paint events of the output's picture.
class NachDemMalen : public QObject {
public:
    int gemalt = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++gemalt;  // processEvents returns once that paint ended
        return false;
    }
};

QList<UebertitelTitel> benchTitel() {
    QList<UebertitelTitel> t;
    for (int i = 0; i < 1000; ++i)
        t << UebertitelTitel(QStringLiteral("t%1").arg(i), QString(), QString(), 1, QString(),
                             {UebertitelStimme(QString(), std::nullopt, {QStringLiteral("Zeile %1 der Oper").arg(i)})});
    return t;
}

void BM_GoBisSichtbar(benchmark::State& state) {
    QMainWindow haupt;
    haupt.show();
    KanalLeitung leitung;
    AusgabeVerwaltung verwaltung;
    verwaltung.einrichten(leitung.hostSeite, &haupt);
    AusgabeDienst dienst(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
    dienst.laden();
    const QList<UebertitelTitel> titel = benchTitel();
    dienst.titelQuelleSetzen([&titel] { return titel; });
    const QString id = dienst.ausgaenge().first().id;
    dienst.aendern(id, [](AusgabeKonfig& k) {
        k.modus = AusgabeModus::fenster;
        k.ueberblendenMs = 0;
    });
    dienst.oeffnen(id);
    (void)QTest::qWaitFor([&] { return verwaltung.ausgang(id) && verwaltung.ausgang(id)->bereit; }, 10000);
    Ausgang* ausgang = verwaltung.ausgang(id);
    ausgang->fenster()->resize(1920, 1080);
    auto* bild = ausgang->fenster()->findChild<AusgabeFensterApp*>();
    NachDemMalen zaehler;
    bild->installEventFilter(&zaehler);
    QList<double> ms;
    for (auto _ : state) {
        if (dienst.index() >= titel.size() - 2) dienst.springe(-1);
        const int vorher = zaehler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        dienst.go();
        while (zaehler.gemalt == vorher) QCoreApplication::processEvents(QEventLoop::AllEvents);
        ms << uhr.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms.last() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min<qsizetype>(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_BodenLeeresWidget(benchmark::State& state) {
    ZaehlFlaeche w;
    w.resize(1920, 1080);
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
    QList<double> ms;
    for (auto _ : state) {
        const int vorher = w.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        w.update();
        while (w.gemalt == vorher) QCoreApplication::processEvents(QEventLoop::AllEvents);
        ms << uhr.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms.last() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min<qsizetype>(ms.size() - 1, ms.size() * 99 / 100)];
}

}  // namespace

BENCHMARK(BM_GoBisSichtbar)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodenLeeresWidget)->Iterations(500)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
