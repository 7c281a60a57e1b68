// The cue planner on a long scene, each against a floor in the same run:
// - opening the planner on a scene of 600 light cues (in a production of 5,000 cues)
//   to its first painted frame, against the same visible rows as plain widgets in a
//   scroll area, built from the same texts and painted: per row as many plain labels,
//   buttons and line edits as a card's header shows, and above the rows as many as the
//   planner's bars show (counted from the planner in the same run); also both in turns,
//   one of each per iteration (BM_OeffnenGegenBoden);
// - one keystroke in the scene title field (stored at once, notification, rebuild,
//   repaint), against setting that text on a label of the plain screen and repainting.
// Window 1280 × 800, offscreen.

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_screen.h"
#include "screens/planer/planer_top_bar.h"
#include "utils/absturz/crash_log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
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

// Visible plain controls of a part of the screen, by kind.
struct Zahlen {
    int labels = 0;
    int knoepfe = 0;
    int felder = 0;
};

Zahlen zaehlen(QWidget* w, QWidget* ohne = nullptr) {
    Zahlen z;
    for (QWidget* k : w->findChildren<QWidget*>()) {
        if (!k->isVisible() || (ohne && (k == ohne || ohne->isAncestorOf(k)))) continue;
        if (qobject_cast<QLineEdit*>(k) || qobject_cast<QComboBox*>(k)) ++z.felder;
        else if (qobject_cast<QAbstractButton*>(k)) ++z.knoepfe;
        else if (qobject_cast<QLabel*>(k)) ++z.labels;
    }
    return z;
}

Zahlen gezaehltKopf{4, 8, 1};   // the planner's bars above the list
Zahlen gezaehltZeile{1, 6, 2};  // one card's header

// The plain floor: the planner's bars and rows in plain widgets from the same texts.
QWidget* bodenBauen(int zeilen) {
    auto* fenster = new QWidget;
    fenster->resize(1280, 800);
    auto* l = new QVBoxLayout(fenster);
    auto* titel = new QLabel(QStringLiteral("Die lange Szene"), fenster);
    titel->setObjectName(QStringLiteral("titel"));
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(titel);
    for (int i = 1; i < gezaehltKopf.labels; ++i) kopf->addWidget(new QLabel(QStringLiteral("Etikett"), fenster));
    for (int i = 0; i < gezaehltKopf.knoepfe; ++i) kopf->addWidget(new QPushButton(QStringLiteral("Knopf"), fenster));
    for (int i = 0; i < gezaehltKopf.felder; ++i) kopf->addWidget(new QLineEdit(QStringLiteral("Feld"), fenster));
    l->addLayout(kopf);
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
        const QStringList texte{fadeZahl(*c.fadeIn, kulisso::texte()) + QStringLiteral("s↑ ") + fadeZahl(*c.fadeOut, kulisso::texte()) + QStringLiteral("s↓"),
                                c.status};
        const QStringList feldTexte{c.num, c.title};
        for (int k = 0; k < gezaehltZeile.labels; ++k) z->addWidget(new QLabel(texte.value(k, c.num), zeile));
        for (int k = 0; k < gezaehltZeile.felder; ++k) z->addWidget(new QLineEdit(feldTexte.value(k), zeile), k == 1);
        for (int k = 0; k < gezaehltZeile.knoepfe; ++k) z->addWidget(new QPushButton(c.status, zeile));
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
        st.PauseTiming();
        const QStringList ids = planer->liste()->ids();
        if (PlanerCueCard* k = ids.isEmpty() ? nullptr : planer->liste()->karte(ids.first())) {
            gezaehltZeile = zaehlen(k);
            gezaehltKopf = zaehlen(planer, planer->liste());
        }
        st.ResumeTiming();
    }
    st.counters["karten"] = planerZeilen;
    st.counters["kopf"] = gezaehltKopf.labels + gezaehltKopf.knoepfe + gezaehltKopf.felder;
    st.counters["zeile"] = gezaehltZeile.labels + gezaehltZeile.knoepfe + gezaehltZeile.felder;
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
    st.counters["kopf"] = gezaehltKopf.labels + gezaehltKopf.knoepfe + gezaehltKopf.felder;
    st.counters["zeile"] = gezaehltZeile.labels + gezaehltZeile.knoepfe + gezaehltZeile.felder;
}
BENCHMARK(BM_Boden_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the planner and its floor in turns, one of each per iteration (each with its
// window's end, as above): on a machine whose speed changes from second to second both
// meet the same moments, which the two runs above, seconds apart, do not. Counters: the
// mean of each and their ratio.
void BM_OeffnenGegenBoden(benchmark::State& st) {
    AppState& s = *umgebung().state;
    const int zeilen = planerZeilen > 0 ? planerZeilen : 20;
    double planerMs = 0, bodenMs = 0;
    QElapsedTimer uhr;
    for (auto _ : st) {
        uhr.start();
        {
            auto fenster = std::make_unique<QWidget>();
            fenster->resize(1280, 800);
            auto* l = new QVBoxLayout(fenster.get());
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(new PlanerScreen(s, fenster.get()));
            fenster->show();
            benchmark::DoNotOptimize(fenster->grab());
        }
        planerMs += double(uhr.nsecsElapsed()) / 1e6;
        uhr.start();
        {
            std::unique_ptr<QWidget> fenster(bodenBauen(zeilen));
            fenster->show();
            benchmark::DoNotOptimize(fenster->grab());
        }
        bodenMs += double(uhr.nsecsElapsed()) / 1e6;
    }
    const double n = double(st.iterations());
    st.counters["planer_ms"] = planerMs / n;
    st.counters["boden_ms"] = bodenMs / n;
    st.counters["verhaeltnis"] = bodenMs > 0 ? planerMs / bodenMs : 0;
}
BENCHMARK(BM_OeffnenGegenBoden)->Unit(benchmark::kMillisecond)->UseRealTime();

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
