// The licence page with every entry of this build's table, from opening to its first
// painted frame; the floor, in the same run, is a QTextBrowser showing the same texts.
// The parent window is exposed before timing starts.

#include "utils/recht/drittlizenzen_volltexte.h"
#include "views/programm/lizenz_seite.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

using namespace kulisso;

namespace {

// Notes the first paint of the watched widget.
class ErsterFrame : public QObject {
public:
    bool gemalt = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) gemalt = true;
        return QObject::eventFilter(o, e);
    }
};

// The parent window lives in main, after the application object, so it is destroyed
// before it (a static one outlived the application and crashed at exit).
QWidget* gElternFenster = nullptr;

QWidget& fenster() {
    QWidget& w = *gElternFenster;
    static bool gezeigt = false;
    if (!gezeigt) {
        w.resize(1000, 700);
        w.show();
        (void)QTest::qWaitForWindowExposed(&w);
        gezeigt = true;
    }
    return w;
}

void bisGemalt(QWidget& w, ErsterFrame& f) {
    while (!f.gemalt) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    (void)w;
}

void BM_LizenzSeite(benchmark::State& st) {
    QWidget& eltern = fenster();
    int eintraege = 0;
    for (auto _ : st) {
        ErsterFrame f;
        LizenzSeite seite(QStringLiteral("1.0+?"), &eltern);
        seite.text()->viewport()->installEventFilter(&f);
        seite.show();
        bisGemalt(seite, f);
        eintraege = seite.liste()->count();
    }
    st.counters["eintraege"] = eintraege;
}
BENCHMARK(BM_LizenzSeite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BodenTextBrowser(benchmark::State& st) {
    QWidget& eltern = fenster();
    for (auto _ : st) {
        QStringList texte;
        LizenzRegister::lesen([&](const LizenzEintrag& e) {
            texte << e.text;
            return true;
        });
        ErsterFrame f;
        QTextBrowser b(&eltern);
        b.setWindowFlags(Qt::Dialog);
        b.resize(900, 640);
        b.setPlainText(texte.value(0));
        b.viewport()->installEventFilter(&f);
        b.show();
        bisGemalt(b, f);
    }
}
BENCHMARK(BM_BodenTextBrowser)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::anwenden(AppTheme::light());
    setLizenzDatei(QStringLiteral(KULISSO_BENCH_LIZENZ_RCC));
    if (!drittlizenzenAnmelden()) return 1;
    QWidget eltern;
    gElternFenster = &eltern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
