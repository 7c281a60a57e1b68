// The cue planner on a long scene, each against a floor in the same run:
// - opening the planner on a scene of 600 light cues (in a production of 5,000 cues)
//   to its first painted frame, against the same visible rows as plain widgets
//   (labels for number, title, status and summary, one line edit each) in a scroll
//   area, built from the same texts and painted;
// - one keystroke in the scene title field (stored at once, notification, rebuild,
//   repaint), against setting that text on a label of the plain screen and repainting.
// Window 1280 × 800, offscreen.

#include "providers/app_state.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_screen.h"
#include "screens/planer/planer_top_bar.h"
#include "utils/absturz/crash_log.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    QString langeSzene;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        Production& p = *state->currentProduction();
        p.name = QStringLiteral("Benchmark");
        const QStringList status{QStringLiteral("idee"), QStringLiteral("draft"), QStringLiteral("fix"),
                                 QStringLiteral("final")};
        for (int s = 0; s < 176; ++s) {
            Scene szene;
            szene.title = QStringLiteral("Szene %1").arg(s + 1);
            for (int c = 0; c < 25; ++c) {
                Cue cue;
                cue.gewerk = gewerkCodes()[(s + c) % 6];
                cue.num = QString::number((s + 1) * 100 + c);
                cue.title = QStringLiteral("Übergang nach Stimmung %1").arg(c);
                cue.status = status[c % 4];
                cue.fadeIn = 3.5;
                cue.fadeOut = 2.0;
                szene.cues.append(cue);
            }
            p.scenes.append(szene);
        }
        Scene lang;
        lang.title = QStringLiteral("Die lange Szene");
        for (int c = 0; c < 600; ++c) {
            Cue cue;
            cue.num = QString::number(50000 + c);
            cue.title = QStringLiteral("Lichtstimmung %1").arg(c);
            cue.status = status[c % 4];
            cue.fadeIn = 3;
            cue.fadeOut = 2.5;
            lang.cues.append(cue);
        }
        langeSzene = lang.id;
        p.scenes.append(lang);
        state->activeGewerk = QStringLiteral("licht");
        state->currentSceneId = langeSzene;
        state->notifyListeners();
        state->flushPendingSave();
    }
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

// The plain floor: the rows the planer builds, as labels and a line edit each.
QWidget* bodenBauen(int zeilen) {
    auto* fenster = new QWidget;
    fenster->resize(1280, 800);
    auto* l = new QVBoxLayout(fenster);
    auto* titel = new QLabel(QStringLiteral("Die lange Szene"), fenster);
    titel->setObjectName(QStringLiteral("titel"));
    l->addWidget(titel);
    auto* scroll = new QScrollArea(fenster);
    scroll->setWidgetResizable(true);
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    AppState& s = *umgebung().state;
    const QList<Cue*> cues = s.gewerkCues(*s.currentScene());
    for (int i = 0; i < zeilen && i < cues.size(); ++i) {
        const Cue& c = *cues[i];
        auto* zeile = new QWidget(inhalt);
        zeile->setFixedHeight(PlanerCueCard::kKopfHoehe);
        auto* z = new QHBoxLayout(zeile);
        z->addWidget(new QLabel(c.num, zeile));
        z->addWidget(new QLabel(fadeZahl(*c.fadeIn) + QStringLiteral("s↑ ") + fadeZahl(*c.fadeOut) + QStringLiteral("s↓"), zeile));
        z->addWidget(new QLabel(c.title, zeile), 1);
        z->addWidget(new QLabel(c.status, zeile));
        z->addWidget(new QLineEdit(zeile));
        spalte->addWidget(zeile);
    }
    scroll->setWidget(inhalt);
    l->addWidget(scroll, 1);
    return fenster;
}

int planerZeilen = 0;

void BM_Planer_Oeffnen(benchmark::State& st) {
    AppState& s = *umgebung().state;
    for (auto _ : st) {
        auto fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        auto* planer = new PlanerScreen(s, fenster.get());
        l->addWidget(planer);
        fenster->show();
        benchmark::DoNotOptimize(fenster->grab());
        planerZeilen = planer->liste()->gebaut();
    }
    st.counters["karten"] = planerZeilen;
}
BENCHMARK(BM_Planer_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Boden_Oeffnen(benchmark::State& st) {
    const int zeilen = planerZeilen > 0 ? planerZeilen : 20;
    for (auto _ : st) {
        std::unique_ptr<QWidget> fenster(bodenBauen(zeilen));
        fenster->show();
        benchmark::DoNotOptimize(fenster->grab());
    }
    st.counters["zeilen"] = zeilen;
}
BENCHMARK(BM_Boden_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Planer_Taste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    auto* planer = new PlanerScreen(s, &fenster);
    l->addWidget(planer);
    fenster.show();
    QLineEdit* titel = planer->topBar()->titelFeld();
    titel->setFocus();
    int i = 0;
    for (auto _ : st) {
        // Alternating letter and backspace keeps the title short.
        QTest::keyClick(titel, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        benchmark::DoNotOptimize(fenster.grab());
    }
    s.flushPendingSave();
}
BENCHMARK(BM_Planer_Taste)->Unit(benchmark::kMillisecond)->UseRealTime();

// Painting the planner alone, without a change.
void BM_Planer_Malen(benchmark::State& st) {
    AppState& s = *umgebung().state;
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    l->addWidget(new PlanerScreen(s, &fenster));
    fenster.show();
    for (auto _ : st) benchmark::DoNotOptimize(fenster.grab());
}
BENCHMARK(BM_Planer_Malen)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the state alone spends on one title keystroke (store, save step, notification),
// to tell it apart from the planner's own rebuild and repaint.
void BM_Zustand_Taste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    const QString id = umgebung().langeSzene;
    int i = 0;
    for (auto _ : st) s.updateScene(id, (i++ % 2) ? QStringLiteral("Die lange Szene") : QStringLiteral("Die lange Szenea"));
    s.flushPendingSave();
}
BENCHMARK(BM_Zustand_Taste)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Boden_Taste(benchmark::State& st) {
    std::unique_ptr<QWidget> fenster(bodenBauen(planerZeilen > 0 ? planerZeilen : 20));
    fenster->show();
    auto* titel = fenster->findChild<QLabel*>(QStringLiteral("titel"));
    QString text = titel->text();
    int i = 0;
    for (auto _ : st) {
        if (i++ % 2) text.chop(1);
        else text += QLatin1Char('a');
        titel->setText(text);
        benchmark::DoNotOptimize(fenster->grab());
    }
}
BENCHMARK(BM_Boden_Taste)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
