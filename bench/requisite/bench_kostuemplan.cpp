// The costume plot on a large cast: 60 roles, 80 scenes, a prompt book of 3,000 entrance
// and exit marks, 400 quick changes and 1,000 time markers of a run, in a window of
// 1,280 × 800 (offscreen, exposed before timing). One step: one `umzugAendern` (a
// costume typed) to the plot built again from the production, laid out and repainted.
// The floor, measured in the same run: the same bars, hangers and signs as plain QFrames
// and QLabels in the same grid, made, laid out and repainted alike. A paint count proves
// that every measured frame painted. p50 and p99 in µs; compare the ratios to the floor
// of the same run.

#include "../malzaehler.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/requisite/schnellumzuege.h"
#include "utils/host/abschluss.h"
#include "utils/requisite/schnellumzuege.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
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

constexpr int kRollen = 60, kSzenen = 80, kMarken = 3000, kUmzuege = 400, kZeitmarken = 1000;

using bench::Maler;

Production kostuemProduktion() {
    Production p;
    p.name = QStringLiteral("Kostümplan");
    for (int s = 0; s < kSzenen; ++s) {
        Scene sz;
        sz.id = QStringLiteral("s%1").arg(s);
        sz.title = QStringLiteral("Bild %1: Ort %1").arg(s + 1);
        p.scenes.append(sz);
    }
    for (int r = 0; r < kRollen; ++r) {
        Role rolle;
        rolle.id = QStringLiteral("r%1").arg(r);
        rolle.name = QStringLiteral("Rolle %1").arg(r + 1);
        rolle.actor = QStringLiteral("Darstellerin %1").arg(r + 1);
        rolle.color = 0xFF000000u | (0x30 + (r * 37) % 0xA0) << 16 | (0x40 + (r * 53) % 0x90) << 8 | (0x50 + (r * 71) % 0x80);
        p.roles.append(rolle);
    }
    // Each role enters and leaves again a scene later, every third scene, shifted by role:
    // 3,000 marks in all.
    int marken = 0;
    for (int s = 0; s < kSzenen && marken < kMarken; ++s)
        for (int r = 0; r < kRollen && marken < kMarken; ++r) {
            if ((s + r) % 3 != 0 || s + 1 >= kSzenen) continue;
            TextbookMarker auf;
            auf.type = QStringLiteral("auftritt");
            auf.roleId = p.roles[r].id;
            auf.sceneId = p.scenes[s].id;
            auf.page = s;
            auf.y = 0.1 + 0.001 * r;
            TextbookMarker ab;
            ab.type = QStringLiteral("abgang");
            ab.rollen = {p.roles[r].id};
            ab.sceneId = p.scenes[s + 1].id;
            ab.page = s + 1;
            ab.y = 0.9 - 0.001 * r;
            p.textbookMarkers << auf << ab;
            marken += 2;
        }
    // Changes before the entrances, some with the time they need and have.
    for (int i = 0; i < kUmzuege; ++i) {
        const int r = i % kRollen;
        const int runde = i / kRollen;
        const int s = std::min(kSzenen - 2, ((3 - r % 3) % 3) + 3 * (runde + 1));
        Umzug u;
        u.rolle = p.roles[r].id;
        u.vorSzene = p.scenes[s].id;
        u.kostuem = QStringLiteral("Kostüm %1").arg(runde + 1);
        u.ort = QStringLiteral("Kabine %1").arg(i % 4 + 1);
        if (i % 3 == 0) u.noetig = 30 + i % 90;
        if (i % 5 == 0) u.zeit = 40 + i % 60;
        p.umzuege.append(u);
    }
    // A run: scene starts and entrances with their times.
    for (int i = 0; i < kZeitmarken; ++i) {
        TimeMarker m;
        const int s = i % kSzenen;
        m.sceneId = p.scenes[s].id;
        m.timestampMs = int64_t(s) * 180'000 + (i / kSzenen) * 7'000;
        if (i < kSzenen) {
            m.type = QStringLiteral("cue");
        } else {
            m.type = QStringLiteral("auftritt");
            m.roleId = p.roles[i % kRollen].id;
        }
        p.timeMarkers.append(m);
    }
    return p;
}

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    _SchnellumzuegeView* plan = nullptr;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->productions = {kostuemProduktion()};
        state->currentProd = state->productions[0].id;
        state->notifyListeners();
        fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        plan = new _SchnellumzuegeView(*state);
        l->addWidget(plan);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
        QCoreApplication::processEvents();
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

void berichten(benchmark::State& st, std::vector<double>& us, int ohneMalen) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    st.counters["p50_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    st.counters["ohne_malen"] = ohneMalen;
}

void BM_Kostuemplan_Aendern(benchmark::State& st) {
    Umgebung& u = umgebung();
    Maler maler;
    u.plan->installEventFilter(&maler);
    std::vector<double> us;
    int ohneMalen = 0;
    int i = 0;
    const QString id = u.state->currentProduction()->umzuege[7].id;
    for (auto _ : st) {
        const int vorher = maler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        AppStateFixtureOps::umzugAendern(*u.state, id, {.kostuem = QStringLiteral("Mantel %1").arg(i++)});
        u.plan->repaint();
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        if (maler.gemalt == vorher) ++ohneMalen;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
    }
    u.plan->removeEventFilter(&maler);
    st.counters["balken"] = double(u.plan->plot()->findChildren<QWidget*>().size());
    berichten(st, us, ohneMalen);
}
BENCHMARK(BM_Kostuemplan_Aendern)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

// The same grid in plain widgets: one frame per bar, a label per hanger, sign and name,
// made from the strips of the same production, placed, and the whole repainted.
void BM_Boden_Kostuemplan(benchmark::State& st) {
    Umgebung& u = umgebung();
    auto* seite = new QWidget;
    auto* l = new QVBoxLayout(seite);
    l->setContentsMargins(0, 0, 0, 0);
    auto* flaeche = new QScrollArea;
    l->addWidget(flaeche);
    u.fenster->layout()->addWidget(seite);
    u.plan->hide();
    seite->show();
    QCoreApplication::processEvents();
    Maler maler;
    seite->installEventFilter(&maler);
    std::vector<double> us;
    int ohneMalen = 0;
    int i = 0;
    const QString id = u.state->currentProduction()->umzuege[7].id;
    const int w = _SchnellumzuegeView::kSpalte, h = _SchnellumzuegeView::kZeile;
    for (auto _ : st) {
        const int vorher = maler.gemalt;
        QElapsedTimer uhr;
        uhr.start();
        AppStateFixtureOps::umzugAendern(*u.state, id, {.kostuem = QStringLiteral("Mantel %1").arg(i++)});
        const Production& p = *u.state->currentProduction();
        const QList<UmzugStreifen> streifen = umzugsStreifen(p);
        auto* gitter = new QWidget;
        for (int s = 0; s < p.scenes.size(); ++s) (new QLabel(_szeneKurz(p, s), gitter))->setGeometry(150 + s * w, 0, w, 40);
        int y = 40;
        for (const UmzugStreifen& z : streifen) {
            (new QLabel(z.rolle->name, gitter))->setGeometry(0, y, 150, h);
            for (const KostuemBlock& b : z.bloecke) {
                auto* f = new QFrame(gitter);
                f->setFrameShape(QFrame::Box);
                f->setGeometry(150 + b.anfang * w + 2, y + 5, (b.ende - b.anfang + 1) * w - 4, h - 10);
                (new QLabel(b.kostuem(), f))->setGeometry(6, 0, f->width() - 12, f->height());
            }
            for (const UmzugPlatz& pl : z.plaetze)
                (new QLabel(pl.umzug && pl.umzug->zeit ? umzugZeit(*pl.umzug->zeit) : QStringLiteral("+"), gitter))
                    ->setGeometry(150 + pl.nachIndex * w - w / 2, y, w, h);
            for (const auto& [s, um] : z.inSzene) (new QLabel(QStringLiteral("•"), gitter))->setGeometry(150 + (s + 1) * w - 24, y + 7, 22, 22);
            y += h;
        }
        gitter->setFixedSize(150 + int(p.scenes.size()) * w, y);
        delete flaeche->takeWidget();
        flaeche->setWidget(gitter);
        seite->repaint();
        const double t = double(uhr.nsecsElapsed()) / 1000.0;
        if (maler.gemalt == vorher) ++ohneMalen;
        us.push_back(t);
        st.SetIterationTime(t / 1e6);
    }
    berichten(st, us, ohneMalen);
    delete seite;
    u.plan->show();
}
BENCHMARK(BM_Boden_Kostuemplan)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platz().reset();
    abschliessen();
    return 0;
}
