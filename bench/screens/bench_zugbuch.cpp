// The fly plot of a big show: 40 technical bars, 480 stage cues in 48 scenes, a
// position on every fourth cell, the view in a window of 1,280 × 800 (offscreen,
// exposed before timing). Measured: one height set through the department operation
// until the view is built again and repainted. The floor, in the same run: a
// QTableView over a QStandardItemModel holding the same texts and backgrounds, filled
// anew and repainted in a window exposed alike. A paint count proves each measured
// frame painted. p50 and p99 in µs; compare the ratio to the floor of the same run.

#include "../malzaehler.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/technik/zugbuch_ansicht.h"
#include "utils/host/abschluss.h"
#include "utils/technik/zugbuch.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace kulisso;

namespace {

// These sizes give 480 cues and 40 × 480 = 19,200 cells, the figure reported as "zellen".
constexpr int kZuege = 40;
constexpr int kSzenen = 48;
constexpr int kCuesJeSzene = 10;

Production zugbuchProduktion() {
    Production p;
    p.name = QStringLiteral("Zugbuch-Bench");
    for (int s = 0; s < kSzenen; ++s) {
        Scene sz;
        sz.title = QStringLiteral("Szene %1: Bild").arg(s + 1);
        for (int c = 0; c < kCuesJeSzene; ++c) {
            Cue cue;
            cue.gewerk = QStringLiteral("technik");
            // Numbers run on across the scenes: s = 2, c = 3 gives cue 24.
            cue.num = QString::number(s * kCuesJeSzene + c + 1);
            cue.title = QStringLiteral("Verwandlung %1").arg(c + 1);
            sz.cues.append(cue);
        }
        p.scenes.append(sz);
    }
    // The bars come after the scenes because their positions refer to cue ids.
    for (int z = 0; z < kZuege; ++z) {
        Zug zug;
        zug.name = QStringLiteral("Zug %1").arg(z + 1);
        zug.hoehe = 8 + z % 5;
        // i counts the cues across all scenes, and z % 4 shifts the pattern from bar to bar, so
        // each bar holds 120 positions. The height is worked out after i has moved on: bar 0 at
        // the first cue gets 2.0 + 7 / 10.0 = 2.7. Heights stay between 2.0 and 10.9.
        int i = 0;
        for (const Scene& sz : p.scenes)
            for (const Cue& c : sz.cues)
                if (i++ % 4 == z % 4) zug.staende.append(ZugStand{.cue = c.id, .h = 2.0 + (i * 7 + z) % 90 / 10.0, .r = {}, .tag = false});
        p.zuege.append(zug);
    }
    return p;
}

// The raw pointers are owned by the two windows. Both windows are declared after the state and so
// are destroyed before it, and the folder goes last.
struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    _ZugbuchView* ansicht = nullptr;
    std::unique_ptr<QWidget> bodenFenster;
    QStandardItemModel* modell = nullptr;
    QTableView* tabelle = nullptr;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->productions = {zugbuchProduktion()};
        state->currentProd = state->productions[0].id;
        state->notifyListeners();
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        ansicht = new _ZugbuchView(*state, fenster.get());
        l->addWidget(ansicht);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
        // Lets the event loop run for a while, so that work posted during showing is not left for
        // the first timed round.
        QTest::qWait(50);

        bodenFenster = std::make_unique<QWidget>();
        bodenFenster->resize(1280, 800);
        auto* bl = new QVBoxLayout(bodenFenster.get());
        bl->setContentsMargins(0, 0, 0, 0);
        modell = new QStandardItemModel(bodenFenster.get());
        tabelle = new QTableView(bodenFenster.get());
        tabelle->setModel(modell);
        // Rows and columns get the grid's own sizes, so both views divide their area into equal
        // cells.
        tabelle->verticalHeader()->setDefaultSectionSize(ZugbuchGitter::kZeilenHoehe);
        tabelle->horizontalHeader()->setDefaultSectionSize(ZugbuchGitter::kSpaltenBreite);
        bl->addWidget(tabelle);
        bodenFenster->show();
        (void)QTest::qWaitForWindowExposed(bodenFenster.get());
    }

    // The floor's model filled anew with the fly plot's texts and move backgrounds.
    void bodenFuellen() {
        // Rows, columns and texts are worked out from the production on every call, so this work
        // is part of the floor's time.
        const Production& p = *state->currentProduction();
        const QList<ZugbuchSpalte> spalten = zugbuchCues(p);
        const QList<ZugbuchZeile> zeilen = zugbuch(p);
        const AppLocalizations& l = texte();
        const QColor fahrt = QColor(0xEF, 0x6C, 0x00, 56);
        // clear() deletes the old items and resets the size, so rows and columns are set again
        // before filling. The two extra columns hold the bar's name and its einrichtung value.
        modell->clear();
        modell->setRowCount(int(zeilen.size()));
        modell->setColumnCount(int(spalten.size()) + 2);
        for (int z = 0; z < zeilen.size(); ++z) {
            modell->setItem(z, 0, new QStandardItem(zeilen[z].zug->name));
            modell->setItem(z, 1, new QStandardItem(zeilen[z].einrichtung ? QString::number(*zeilen[z].einrichtung) : QString()));
            for (int c = 0; c < spalten.size(); ++c) {
                // Relies on every row having one field per entry in spalten.
                const ZugbuchFeld& f = zeilen[z].felder[c];
                auto* item = new QStandardItem(_zbHoehe(l, f));
                if (f.gesetzt && f.richtung != 0) item->setBackground(fahrt);
                // The model takes ownership of the item. Column c of the plot lands at c + 2,
                // behind the two leading columns.
                modell->setItem(z, c + 2, item);
            }
        }
    }
};

std::optional<Umgebung>& platz() {
    static std::optional<Umgebung> u;
    return u;
}

Umgebung& umgebung() {
    if (!platz()) platz().emplace();
    return *platz();
}

// Sorts the caller's samples in place. With the 100 rounds used here p50 is us[50] and p99 is
// us[99], which is the slowest round.
void berichten(benchmark::State& st, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    st.counters["p50_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_Zugbuch_StandSetzen(benchmark::State& st) {
    Umgebung& u = umgebung();
    const Production& p = *u.state->currentProduction();
    // The ids are copied out before the loop, because the loop itself changes the production they
    // come from.
    QStringList zuege, cues;
    for (const Zug& z : p.zuege) zuege << z.id;
    for (const ZugbuchSpalte& s : zugbuchCues(p)) cues << s.cue->id;
    std::vector<double> us;
    int i = 0;
    int ungemalt = 0;
    for (auto _ : st) {
        // Round 0 sets bar 0 at cue 0 to 3.0, and round 9 sets bar 9 at cue 7 to 5.25. As 7 and 8
        // share no factor, eight rounds in a row visit all of the first eight columns.
        const QString& zug = zuege[i % kZuege];
        const QString& cue = cues[(i * 7) % 8];  // columns in view
        const double h = 3.0 + (i % 20) / 4.0;
        ++i;
        const int vorher = u.ansicht->gitter()->malZaehler();
        QElapsedTimer uhr;
        uhr.start();
        AppStateFixtureOps::zugStandSetzen(*u.state, zug, cue, h);
        u.ansicht->repaint();
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        // An unchanged counter means the repaint drew nothing, so that round's time lacks the
        // painting. "ungemalt" should therefore read 0 before the times are compared.
        if (u.ansicht->gitter()->malZaehler() == vorher) ++ungemalt;
        us.push_back(t);
        // With manual time the library counts only what is passed here, in seconds.
        st.SetIterationTime(t / 1e6);
        // Work still queued is done outside the measured span, so the next round does not pay for
        // it.
        QCoreApplication::processEvents();
    }
    berichten(st, us);
    st.counters["ungemalt"] = ungemalt;
    st.counters["zellen"] = double(kZuege) * cues.size();
}
BENCHMARK(BM_Zugbuch_StandSetzen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

using bench::Maler;

void BM_Boden_TabelleNeu(benchmark::State& st) {
    Umgebung& u = umgebung();
    Maler maler;
    // The table paints its cells on the viewport, so paint events have to be watched there. The
    // filter lives on this stack while the table is shared, hence the removal after the loop.
    u.tabelle->viewport()->installEventFilter(&maler);
    std::vector<double> us;
    int ungemalt = 0;
    for (auto _ : st) {
        const int vorher = maler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        u.bodenFuellen();
        u.tabelle->repaint();
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        if (maler.gemalt == vorher) ++ungemalt;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
        QCoreApplication::processEvents();
    }
    u.tabelle->viewport()->removeEventFilter(&maler);
    berichten(st, us);
    st.counters["ungemalt"] = ungemalt;
}
BENCHMARK(BM_Boden_TabelleNeu)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The slot is a function static and would otherwise outlive the application object. Its
    // windows must be destroyed while that still exists.
    platz().reset();
    abschliessen();
    return 0;
}
