// The prompt book as a list with 2,000 rows (the large production of the store
// benchmarks, its first 2,000 cues in the list), in a window exposed before timing:
//
// - "Oeffnen": the list view made and built to its first painted frame;
// - "Taste": one keystroke in a row's note field, to the stored value (the list
//   operation, the save hand-over, the notification and the rebuild) and the repaint.
//
// Floors in the same run: a QListView over a QStandardItemModel of the same rows'
// texts, filled and painted; the same key in a plain QLineEdit plus one box put of the
// bytes the production's store write puts. Goal: within 1.5× of each floor; for
// opening read from "OeffnenGepaart" (the two in pairs, see gepaart.h).
// A pair's runs are timed less the time the thread stood in the run queue, and each
// block starts with a run not counted (see gepaart.h): on a busy machine those two
// made the ratio of one run stray from the next by up to half.
//
// Run with QT_QPA_PLATFORM=offscreen (set here when unset).

#include "../gepaart.h"
#include "../providers/grosse_produktion.h"
#include "providers/app_state.h"
#include "quelm/quelm.h"
#include "screens/textbook/regiebuch_liste_ansicht.h"
#include "utils/regiebuch/regiebuch_liste.h"
#include "views/felder/stand_feld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace kulisso;

namespace {

constexpr int kZeilen = 2000;

// The large production with its first 2,000 cues in the list and no script.
Production listenProduktion() {
    Production p = grosseProduktion(0);
    p.textbookMarkers.clear();
    p.textbookPdfFile.clear();
    p.textbook.clear();
    int i = 0;
    for (const Scene& s : p.scenes)
        for (const Cue& c : s.cues) {
            if (i == kZeilen) return p;
            TextbookMarker m;
            m.type = QStringLiteral("cue");
            m.page = -1;
            m.y = i++;
            m.cueId = c.id;
            m.sceneId = s.id;
            m.label = c.displayNum();
            p.textbookMarkers.append(m);
        }
    return p;
}

struct Aufbau {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    QVBoxLayout* layout = nullptr;

    Aufbau() {
        state = std::make_unique<AppState>(ordner.path());
        state->init();
        state->productions = {listenProduktion()};
        state->currentProd = state->productions[0].id;
        fenster = std::make_unique<QWidget>();
        layout = new QVBoxLayout(fenster.get());
        layout->setContentsMargins(0, 0, 0, 0);
        fenster->resize(900, 800);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
    }
    ~Aufbau() {
        fenster.reset();
        state->dispose();
    }
    void fertig() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fenster->repaint();
    }
};

void zeitMessen(benchmark::State& st, const std::function<void()>& schritt, const std::function<void()>& ende) {
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        schritt();
        ende();
        st.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

// The list view made and built to its first painted frame, anew at each step.
struct RlOeffnen {
    Aufbau a;
    std::unique_ptr<RegiebuchListeAnsicht> liste;
    double schritt() {
        return bench::gpZeit([&] {
            liste.reset();
            liste = std::make_unique<RegiebuchListeAnsicht>(*a.state, a.fenster.get());
            a.layout->addWidget(liste.get());
            liste->show();
            liste->aufbauen();
            a.fertig();
        });
    }
};

void BM_Oeffnen(benchmark::State& st) {
    RlOeffnen o;
    for (auto _ : st) st.SetIterationTime(o.schritt());
    st.counters["zeilen_gebaut"] = o.liste->sicht()->gebauteAnzahl();
}

void BM_Taste(benchmark::State& st) {
    Aufbau a;
    auto* liste = new RegiebuchListeAnsicht(*a.state, a.fenster.get());
    a.layout->addWidget(liste);
    QObject::connect(a.state.get(), &AppState::changed, liste, [liste] { liste->aufbauen(); });
    liste->aufbauen();
    a.fertig();
    ListenZeilenAnsicht* zeile = liste->zeile(liste->zeilen()[3].markers.first().id);
    zeile->notiz()->setFocus();
    int i = 0;
    zeitMessen(
        st, [&] { QTest::keyClick(zeile->notiz(), char('a' + (++i % 26))); }, [&] { a.fertig(); });
}

// Floor: the same rows' texts in a QListView, filled afresh and painted.
struct RlBoden {
    QStringList texte;
    QStandardItemModel model;
    QListView view;
    RlBoden() {
        const Production p = listenProduktion();
        for (const ListenZeile& z : regiebuchListe(p)) texte.append(z.cue().displayNum() + QStringLiteral("  ") + z.cue().title);
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(900, 800);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
    }
    double schritt() {
        return bench::gpZeit([&] {
            model.clear();
            QList<QStandardItem*> items;
            for (const QString& t : texte) items.append(new QStandardItem(t));
            model.invisibleRootItem()->appendRows(items);
            QCoreApplication::sendPostedEvents();
            view.doItemsLayout();
            view.repaint();
        });
    }
};

void BM_Boden_Liste(benchmark::State& st) {
    RlBoden b;
    for (auto _ : st) st.SetIterationTime(b.schritt());
}

// Opening and its floor in pairs (see gepaart.h): "verhaeltnis" is the ratio the goal
// is read from.
void BM_OeffnenGepaart(benchmark::State& st) {
    RlBoden b;
    RlOeffnen o;
    bench::gepaart(st, [&] { return b.schritt(); }, [&] { return o.schritt(); });
}

// Floor: a key in a plain line edit and one box put of the production's stored bytes.
void BM_Boden_Taste(benchmark::State& st) {
    Aufbau a;
    auto* feld = new QLineEdit(a.fenster.get());
    a.layout->addWidget(feld);
    a.fertig();
    feld->setFocus();
    const QString bytes = QString::fromStdString(a.state->productions[0].toJson().dump());
    int i = 0;
    zeitMessen(
        st,
        [&] {
            QTest::keyClick(feld, char('a' + (++i % 26)));
            a.state->box()->put(QStringLiteral("bench-regiebuch-liste"), bytes);
        },
        [&] { a.fertig(); });
}

}  // namespace

BENCHMARK(BM_Boden_Liste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Oeffnen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OeffnenGepaart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Boden_Taste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_Taste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
