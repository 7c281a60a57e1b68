// The sidebar as a show grows: from an action (department switch, one scene opened or
// closed, one cue's status changed) to the sidebar built, laid out and painted, for a
// production of 1 scene × 50 light cues and of 100 scenes × 50 light cues, all scenes
// open. Each scene also holds 10 sound cues, so the switch changes every row.
//
// Floor in the same run: a QListView over a QStandardItemModel that holds the texts of
// the same rows (scene headers, cue rows, "Cue" buttons), the model filled afresh and
// the view painted. Goal: every action within 2× of the floor of its size, and the
// 5,000-cue figure within 1.5× of the 50-cue figure (for the switch read from
// "GewerkWechselGepaart", the two in pairs). Also a status change while the all-cues
// list shows (sorted by number, every build).
// A pair's runs are timed less the time the thread stood in the run queue, and each
// block starts with a run not counted (see gepaart.h): on a busy machine those two
// made the ratio of one run stray from the next by up to half.
//
// Run with QT_QPA_PLATFORM=offscreen (set here when unset).

#include "../gepaart.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "screens/sidebar/sidebar.h"
#include "views/listen/sicht_liste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace kulisso;

namespace {

constexpr int kLichtJeSzene = 50;
constexpr int kTonJeSzene = 10;

Production produktion(int szenen) {
    Production p;
    p.name = QStringLiteral("Benchmark");
    for (int s = 0; s < szenen; ++s) {
        Scene szene;
        szene.title = QStringLiteral("Szene %1").arg(s + 1);
        for (int c = 0; c < kLichtJeSzene; ++c) {
            Cue cue;
            cue.gewerk = QStringLiteral("licht");
            cue.num = QString::number(s * kLichtJeSzene + c + 1);
            cue.title = QStringLiteral("Stimmung %1").arg(c + 1);
            cue.status = cueStatusWerte()[c % 4];
            szene.cues.append(cue);
        }
        for (int c = 0; c < kTonJeSzene; ++c) {
            Cue cue;
            cue.gewerk = QStringLiteral("audio");
            cue.num = QString::number(s * kTonJeSzene + c + 1);
            cue.title = QStringLiteral("Zuspielung %1").arg(c + 1);
            szene.cues.append(cue);
        }
        p.scenes.append(szene);
    }
    return p;
}

// The state with one production, and the sidebar in a window of its own.
struct Aufbau {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    Sidebar* sidebar = nullptr;

    explicit Aufbau(int szenen) {
        state = std::make_unique<AppState>(ordner.path());
        state->init();
        state->productions = {produktion(szenen)};
        state->currentProd = state->productions[0].id;
        state->activeGewerk = QStringLiteral("licht");
        fenster = std::make_unique<QWidget>();
        auto* l = new QHBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        sidebar = new Sidebar(*state, fenster.get());
        l->addWidget(sidebar);
        fenster->resize(260, 900);
        fenster->show();
        // Until the window is exposed, a repaint paints nothing at all.
        (void)QTest::qWaitForWindowExposed(fenster.get());
        for (const Scene& s : state->productions[0].scenes) sidebar->_expandedScenes.insert(s.id);
        state->notifyListeners();
        fertig();
    }
    ~Aufbau() {
        fenster.reset();
        state->dispose();
    }
    // Pending builds and layouts done, rows that left deleted (as the event loop
    // does on its next turn), then the window painted.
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

void BM_GewerkWechsel(benchmark::State& st) {
    Aufbau a(int(st.range(0)));
    bool ton = false;
    zeitMessen(
        st,
        [&] {
            // What the department button does.
            ton = !ton;
            a.state->setActiveGewerk(ton ? QStringLiteral("audio") : QStringLiteral("licht"));
        },
        [&] { a.fertig(); });
    st.counters["zeilen_gebaut"] = a.sidebar->szenenListe()->gebauteAnzahl();
}

// The switch with 100 scenes in pairs with the switch with 1 (see gepaart.h), both
// sidebars standing: "verhaeltnis" is the ratio the 1.5x goal is read from.
void BM_GewerkWechselGepaart(benchmark::State& st) {
    Aufbau klein(1), gross(100);
    const auto wechsel = [](Aufbau& a) {
        return [&a] {
            return bench::gpZeit([&a] {
                const bool ton = a.state->activeGewerk != u"audio";
                a.state->setActiveGewerk(ton ? QStringLiteral("audio") : QStringLiteral("licht"));
                a.fertig();
            });
        };
    };
    bench::gepaart(st, wechsel(klein), wechsel(gross));
}

void BM_SzeneAufZu(benchmark::State& st) {
    Aufbau a(int(st.range(0)));
    const QString id = a.state->productions[0].scenes[0].id;
    zeitMessen(st, [&] { a.sidebar->chevronKlick(id); }, [&] { a.fertig(); });
}

// One cue's status changed as the planner's status chips change it: through the
// state's cue operation, which saves (the write itself waits on a timer) and notifies.
void statusWechseln(Aufbau& a, int& i) {
    const Scene& s = std::as_const(a.state->productions)[0].scenes[0];
    CueAenderung aenderung;
    aenderung.status = cueStatusWerte()[++i % 4];
    a.state->updateCue(s.id, s.cues[1].id, aenderung);
}

void BM_CueStatus(benchmark::State& st) {
    Aufbau a(int(st.range(0)));
    int i = 0;
    zeitMessen(st, [&] { statusWechseln(a, i); }, [&] { a.fertig(); });
}

// The all-cues list: one cue's status changed while it shows.
void BM_AlleCuesStatus(benchmark::State& st) {
    Aufbau a(int(st.range(0)));
    a.sidebar->setViewTab(1);
    a.fertig();
    int i = 0;
    zeitMessen(st, [&] { statusWechseln(a, i); }, [&] { a.fertig(); });
    st.counters["zeilen_gebaut"] = a.sidebar->alleCuesListe()->gebauteAnzahl();
}

// The floor: the same rows' texts in a QStandardItemModel, filled afresh and painted.
void BM_Boden(benchmark::State& st) {
    const Production p = produktion(int(st.range(0)));
    QStringList texte;
    for (const Scene& s : p.scenes) {
        texte.append(s.title + QStringLiteral("  50"));
        for (const Cue& c : s.cues)
            if (c.gewerk == u"licht") texte.append(c.displayNum() + QLatin1Char(' ') + c.title + QLatin1Char(' ') + c.status);
        texte.append(QStringLiteral("+ Cue"));
    }
    QStandardItemModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(240, 900);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);  // as above: else nothing is painted
    zeitMessen(
        st,
        [&] {
            model.clear();
            QList<QStandardItem*> items;
            items.reserve(texte.size());
            for (const QString& t : texte) items.append(new QStandardItem(t));
            model.invisibleRootItem()->appendRows(items);
        },
        [&] {
            QCoreApplication::sendPostedEvents();
            view.doItemsLayout();
            view.repaint();
        });
}

}  // namespace

BENCHMARK(BM_Boden)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GewerkWechsel)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GewerkWechselGepaart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
// Also 10 scenes: with one scene, a closed scene leaves the list all but empty, so
// its figure halves the rows laid out; from a full view on, the figure stays level.
BENCHMARK(BM_SzeneAufZu)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CueStatus)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlleCuesStatus)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
