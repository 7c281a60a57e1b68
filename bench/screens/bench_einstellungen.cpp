// The venue category of the settings screen on a house of 400 contacts, 60 stages and
// 200 ensemble members (1,280 × 900, offscreen, exposed before timing): one key in a
// contact's name field until the house profile is handed to the box and the field is
// painted, against the floor of the same run: the same key in a plain QLineEdit and one
// box put of the same bytes. Both report p50 and p99 in microseconds.

#include "providers/app_state.h"
#include "screens/einstellungen/settings_screen.h"
#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace kulisso;

namespace {

// Members are destroyed in reverse order, so the screen goes before the state it refers to, and
// the temporary folder goes last. `feld` points into the screen's widget tree and isn't owned
// here; it stays null when the lookup finds no row or field.
struct HausUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SettingsScreen> screen;
    QLineEdit* feld = nullptr;

    HausUmgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        HouseProfile& h = state->houseProfile;
        h.name = QStringLiteral("Stadttheater");
        for (int i = 0; i < 60; ++i) h.stages.append(HouseStage{.name = QStringLiteral("Bühne %1").arg(i), .seats = QString::number(100 + i)});
        for (int i = 0; i < 400; ++i)
            h.contacts.append(Contact{.gewerk = QStringLiteral("licht"),
                                      .role = QStringLiteral("Funktion %1").arg(i),
                                      .name = QStringLiteral("Kontakt %1").arg(i),
                                      .phone = QStringLiteral("030 %1").arg(100000 + i)});
        for (int i = 0; i < 200; ++i) h.ensemble.append(HousePerson{.name = QStringLiteral("Person %1").arg(i), .funktion = QStringLiteral("Fach")});
        state->saveHouse(true);
        screen = std::make_unique<SettingsScreen>(*state);
        screen->resize(1280, 900);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());
        // The category is chosen and pending events are run before the lookup, because `findChild`
        // sees only widgets that exist by then.
        screen->kategorieWaehlen(QStringLiteral("haus"));
        QCoreApplication::processEvents();
        // Contact 0 carries the name "Kontakt 0", the same text the floor's field starts with, so
        // both fields edit equally long text.
        const QString id = h.contacts[0].id;
        QWidget* zeile = screen->findChild<QWidget*>(QStringLiteral("haus-zeile-") + id);
        feld = zeile ? zeile->findChild<QLineEdit*>(QStringLiteral("kontakt-name")) : nullptr;
    }
};

// A function-local static builds nothing until first use, and the optional lets `main` destroy the
// contents at a time it chooses.
std::optional<HausUmgebung>& umgebungPlatz() {
    static std::optional<HausUmgebung> u;
    return u;
}

HausUmgebung& umgebung() {
    auto& u = umgebungPlatz();
    if (!u) u.emplace();
    return *u;
}

// Sorts the caller's samples in place and picks by index: with 1,000 samples p50 is element 500
// and p99 element 990. Without samples no counters are set.
void berichten(benchmark::State& st, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    st.counters["p50_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_Haus_KontaktTaste(benchmark::State& st) {
    HausUmgebung& u = umgebung();
    if (!u.feld) {
        st.SkipWithError("no contact row");
        return;
    }
    u.feld->setFocus();
    // The cursor goes to the end with nothing selected, so a typed letter is appended and the next
    // Backspace removes just that letter.
    u.feld->end(false);
    QCoreApplication::processEvents();
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        // Even rounds type a letter and odd rounds delete it, so the name keeps its length over
        // any pair of rounds instead of growing.
        QTest::keyClick(u.feld, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        // The read back is part of the timed span; `DoNotOptimize` keeps its result in use.
        const QString gespeichert = u.state->_boxWert(QStringLiteral("houseProfile")).toString();
        benchmark::DoNotOptimize(gespeichert);
        // `repaint` paints at once, where `update` would leave the painting to the event loop,
        // after the clock is read.
        u.feld->repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    berichten(st, us);
}
BENCHMARK(BM_Haus_KontaktTaste)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1000);

void BM_Boden_FeldUndPut(benchmark::State& st) {
    HausUmgebung& u = umgebung();
    // Serialised once ahead of the loop, so the floor's time holds the put but not the making of
    // the JSON.
    const QString bytes = QString::fromStdString(u.state->houseProfile.toJson().dump());
    QLineEdit feld;
    feld.resize(300, 30);
    feld.setText(QStringLiteral("Kontakt 0"));
    feld.show();
    (void)QTest::qWaitForWindowExposed(&feld);
    feld.setFocus();
    feld.end(false);
    QCoreApplication::processEvents();
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        QTest::keyClick(&feld, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        // A separate key keeps the floor's puts off the `houseProfile` entry that the other
        // benchmark reads.
        u.state->_put(QStringLiteral("bodenProbe"), bytes);
        feld.repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    berichten(st, us);
}
BENCHMARK(BM_Boden_FeldUndPut)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform choice while `QApplication` is constructed, so it must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    abschliessen();
    // The static would otherwise outlive `app`, and widgets must be destroyed while the
    // `QApplication` still exists.
    umgebungPlatz().reset();
    return 0;
}
