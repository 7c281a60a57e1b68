// The schedule list on a production of 600 dates (400 in one season, many of them
// overlapping, at 40 places), 120 scenes, 150 roles and 6,000 entrance and exit marks
// (1,280 × 800, offscreen, exposed before timing): one key in a title cell until it is
// stored, the notice delivered, the double bookings and every row's called roles
// worked out, the rows reconciled and the window painted. The floor in the same run:
// the same row texts on plain QLabel and QLineEdit rows in a scroll area, one key in
// the first field, every label set again and the window painted. p50 and p99 in µs.

#include "providers/app_state.h"
#include "providers/termine/app_state_schedule_ops.h"
#include "screens/termine/schedule_screen.h"
#include "screens/termine/termin_zeile.h"
#include "utils/host/abschluss.h"
#include "utils/termine/termine.h"
#include "views/felder/stand_feld.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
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

Production erzeugen() {
    Production p;
    p.name = QStringLiteral("Saison");
    for (int i = 0; i < 120; ++i) {
        Scene s;
        s.title = QStringLiteral("Szene %1").arg(i + 1);
        p.scenes.append(s);
    }
    for (int i = 0; i < 150; ++i) {
        Role r;
        r.name = QStringLiteral("Rolle %1").arg(i);
        r.actor = i % 3 ? QStringLiteral("Darsteller %1").arg(i % 90) : QString();
        p.roles.append(r);
    }
    // A scene mark atop each of 120 pages and 49 entrances and exits below it (6,000
    // marks in all): a cast of twelve per scene coming and going.
    for (int i = 0; i < 120; ++i) {
        TextbookMarker s;
        s.type = QStringLiteral("scene");
        s.page = i;
        s.y = 0;
        s.sceneId = p.scenes[i].id;
        p.textbookMarkers.append(s);
        for (int k = 0; k < 49; ++k) {
            TextbookMarker m;
            m.page = i;
            m.y = 10 + k;
            const QString& rolle = p.roles[(i * 3 + (k / 2) % 12) % 150].id;
            if (k % 2 == 0) {
                m.type = QStringLiteral("auftritt");
                m.roleId = rolle;
            } else {
                m.type = QStringLiteral("abgang");
                m.rollen = {rolle};
            }
            p.textbookMarkers.append(m);
        }
    }
    const QDate start(2026, 9, 1);
    for (int i = 0; i < 600; ++i) {
        ScheduleEntry e;
        e.title = QStringLiteral("Probe %1").arg(i);
        e.type = i % 5 ? QStringLiteral("stellprobe") : QStringLiteral("hauptprobe");
        if (i < 400) {
            e.date = start.addDays(i % 80).toString(QStringLiteral("yyyy-MM-dd"));
            e.time = QStringLiteral("%1:00").arg(10 + i % 9, 2, 10, QChar(u'0'));
            e.endTime = QStringLiteral("%1:30").arg(12 + i % 9, 2, 10, QChar(u'0'));
        }
        e.location = QStringLiteral("Raum %1").arg(i % 40);
        e.szenen = {p.scenes[i % 120].id, p.scenes[(i * 3) % 120].id};
        e.rollen = {p.roles[i % 150].id};
        p.schedule.append(e);
    }
    return p;
}

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ScheduleScreen> screen;
    QLineEdit* feld = nullptr;
    // The floor: the rows' texts as they were shown.
    QStringList titel, gerufen;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->productions = {erzeugen()};
        state->currentProd = state->productions[0].id;
        state->notifyListeners();
        screen = std::make_unique<ScheduleScreen>(*state);
        screen->resize(1280, 800);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());
        QCoreApplication::processEvents();
        const QList<ScheduleEntry> l = AppStateScheduleOps::scheduleSorted(*state);
        if (auto* z = screen->zeile(l[0].id)) feld = z->titelZelle();
        for (const ScheduleEntry& e : l) {
            titel << e.title;
            gerufen << AppStateScheduleOps::terminWerKommt(*state, e);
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

void berichten(benchmark::State& st, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    st.counters["p50_us"] = us[us.size() / 2];
    st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_Termine_TitelTaste(benchmark::State& st) {
    Umgebung& u = umgebung();
    if (!u.feld) {
        st.SkipWithError("no row");
        return;
    }
    u.feld->setFocus();
    u.feld->end(false);
    QCoreApplication::processEvents();
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        QTest::keyClick(u.feld, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        u.screen->repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    berichten(st, us);
}
BENCHMARK(BM_Termine_TitelTaste)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

void BM_Boden_ZeilenTexte(benchmark::State& st) {
    Umgebung& u = umgebung();
    QScrollArea flaeche;
    auto* inhalt = new QWidget;
    auto* sp = new QVBoxLayout(inhalt);
    QList<QLineEdit*> felder;
    QList<QLabel*> labels;
    for (int i = 0; i < u.titel.size(); ++i) {
        auto* f = new QLineEdit(u.titel[i]);
        auto* l = new QLabel(u.gerufen[i]);
        sp->addWidget(f);
        sp->addWidget(l);
        felder << f;
        labels << l;
    }
    flaeche.setWidget(inhalt);
    flaeche.setWidgetResizable(true);
    flaeche.resize(1280, 800);
    flaeche.show();
    (void)QTest::qWaitForWindowExposed(&flaeche);
    felder[0]->setFocus();
    felder[0]->end(false);
    QCoreApplication::processEvents();
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        QTest::keyClick(felder[0], (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        for (int k = 0; k < labels.size(); ++k) labels[k]->setText(u.gerufen[k]);
        flaeche.repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    berichten(st, us);
}
BENCHMARK(BM_Boden_ZeilenTexte)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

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
