// The live surtitle runner with a production of 3,000 titles:
//  (a) building the run view and its first layout and paint at 1400 × 900;
//  (b) one GO, from the key press on the surtitle screen to the run view repainted
//      with the running order scrolled to the new title.
// The floor, in the same run: a QListView of the same 3,000 one-line texts, built and
// shown at 1400 × 900, then one current-row change with scrollTo until repainted.
// Goal: (a) and (b) each within twice the floor.
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "providers/app_state.h"
#include "views/programm/tab_tabelle.h"
#include "screens/uebertitel/uebertitel_fahren.h"
#include "screens/uebertitel/uebertitel_screen.h"
#include "services/uebertitel/ausgabe_dienst.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QSettings>
#include <QStringListModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

constexpr int kBfAnzahl = 3000;

QList<UebertitelTitel> bfTitel() {
    QList<UebertitelTitel> l;
    for (int i = 0; i < kBfAnzahl; ++i)
        l << UebertitelTitel(QStringLiteral("t%1").arg(i), QStringLiteral("Nr. %1").arg(i / 12), QStringLiteral("T. %1").arg(i), 0,
                             {},
                             {UebertitelStimme(QStringLiteral("Tamino"), 0xFFE24B4A,
                                               {QStringLiteral("Zu {{#E24B4A:Hilfe}}, zu Hilfe %1").arg(i),
                                                QStringLiteral("sonst bin ich verloren")},
                                               {QStringLiteral("Help, help"), QStringLiteral("or I am lost")})});
    return l;
}

// Counts finished paints of one widget.
class BfMaler : public QObject {
public:
    int gemalt = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++gemalt;
        return false;
    }
};

struct BfUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    KanalLeitung leitung;
    std::unique_ptr<AusgabeDienst> dienst;
    BfUmgebung() {
        QSettings().clear();
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->currentProduction()->uebertitel = bfTitel();
        s->currentTab = tabs::uebertitel;
        dienst = std::make_unique<AusgabeDienst>(Kanal(QStringLiteral("kulisso/ausgabe"), leitung.appSeite));
        dienst->laden();
        dienst->titelQuelleSetzen([st = s.get()] { return st->currentProduction()->uebertitel; });
        dienst->springe(1500);
    }
};

void BM_LaufansichtBauen(benchmark::State& st) {
    BfUmgebung u;
    for (auto _ : st) {
        UebertitelFahren f(*u.s, *u.dienst);
        BfMaler maler;
        f.ablauf()->viewport()->installEventFilter(&maler);
        f.resize(1400, 900);
        f.show();
        while (maler.gemalt == 0) QApplication::processEvents();
        benchmark::DoNotOptimize(f.ablauf()->treffer().size());
    }
}

void BM_GoTaste(benchmark::State& st) {
    BfUmgebung u;
    UebertitelScreen screen(*u.s, *u.dienst);
    screen.resize(1400, 900);
    screen.show();
    screen.ansichtSetzen(_Ansicht::fahren);
    QApplication::processEvents();
    UebertitelFahren* f = screen._fahrenSchluessel.data();
    QScrollBar* leiste = f->ablauf()->verticalScrollBar();
    BfMaler maler;
    f->ablauf()->viewport()->installEventFilter(&maler);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    int gescrollt = 0;
    for (auto _ : st) {
        // Untimed: the list away from the running position, so the GO must scroll it.
        leiste->setValue(0);
        if (u.dienst->index() > kBfAnzahl - 10) u.dienst->springe(1500);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        int beimScroll = -1;
        const auto verbindung = QObject::connect(leiste, &QScrollBar::valueChanged, [&] { beimScroll = maler.gemalt; });
        QElapsedTimer uhr;
        uhr.start();
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&screen, &druck);
        // Until the list has scrolled and painted after it.
        while ((beimScroll < 0 || maler.gemalt == beimScroll) && uhr.nsecsElapsed() < 5'000'000'000LL)
            QApplication::processEvents();
        st.SetIterationTime(double(uhr.nsecsElapsed()) / 1e9);
        QObject::disconnect(verbindung);
        gescrollt += leiste->value() != 0;
    }
    st.counters["gescrollt"] = gescrollt;
}

// The floor: the same one-line texts in a list view, built and shown; then one
// current-row change with scrollTo until repainted.
void BM_Boden(benchmark::State& st) {
    QStringList texte;
    for (const UebertitelTitel& t : bfTitel()) texte << QStringLiteral("Ü %1  ").arg(texte.size() + 1) + t.stimmen()[0].zeilen().join(' ');
    for (auto _ : st) {
        QStringListModel modell(texte);
        QListView liste;
        liste.setUniformItemSizes(true);
        liste.setModel(&modell);
        BfMaler maler;
        liste.viewport()->installEventFilter(&maler);
        liste.resize(1400, 900);
        liste.show();
        while (maler.gemalt == 0) QApplication::processEvents();
        const int vorher = maler.gemalt;
        const QModelIndex ziel = modell.index(1501);
        liste.setCurrentIndex(ziel);
        liste.scrollTo(ziel, QAbstractItemView::PositionAtCenter);
        while (maler.gemalt == vorher) QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(BM_Boden)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaufansichtBauen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoTaste)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KulissoBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench-uebertitel-fahren-%1").arg(QCoreApplication::applicationPid()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QSettings().clear();
    return 0;
}
