// The Audio Mark's marker list (offscreen), against a floor built in the same run:
// 2,000 markers (600 GO times with heads-ups and stand-bys, notes, scene marks) over 60
// entries; a GO with two lead-in lines gets a new time as a flag drag's end gives it
// (`zeitMarkeSetzen`), the state notifies, the list is rebuilt and the window paints
// what the program marked for repainting, as the event loop does after the drag (a
// forced repaint of the marker area, its header, quick-add buttons and filter chips
// unchanged, is work no user meets; it stays as a reading). Each run checks that the
// window then shows what it shows painted whole. The floor: the same `zeitMarkeSetzen` on the same state (its operation,
// save step and notice, which any list showing the change waits for), with the Audio
// Mark hidden so nothing builds, then a QListView over a QStringListModel of as many
// row texts, reset and repainted, in a window of the same size. Both windows are
// waited for until exposed; paint events are counted to show that every round painted
// rows.

#include "providers/app_state.h"
#include "screens/zeitplaner/zeitplaner_marker.h"
#include "screens/zeitplaner/zeitplaner_screen.h"
#include "utils/host/abschluss.h"
#include "views/listen/sicht_liste.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScreen>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace kulisso;

namespace {

constexpr int kEintraege = 60;
constexpr int kGos = 600;  // 400 cue markers with a heads-up each and 200 entrances with a stand-by each
constexpr int kMarker = 2000;
constexpr int64_t kLaenge = 30000;

// Counts the paint events of the marker rows.
class MalZaehler : public QObject {
public:
    int zeilen = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && qobject_cast<AmZeile*>(o)) ++zeilen;
        return false;
    }
};

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ZeitplanerScreen> screen;
    QString go;  // a cue marker with its heads-up and one more lead-in line
    int64_t goMs = 0;
    int zeilen = 0;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->autoWarning = false;
        Production& p = *state->currentProduction();
        p.scenes.clear();
        for (int s = 0; s < 10; ++s) {
            Scene sz;
            sz.title = QStringLiteral("Szene %1").arg(s + 1);
            for (int c = 0; c < 40; ++c) {
                Cue cue;
                cue.gewerk = gewerkCodes()[c % 6];
                cue.num = QString::number(s * 100 + c + 1);
                cue.title = QStringLiteral("Cue %1").arg(c);
                sz.cues.append(cue);
            }
            p.scenes.append(sz);
        }
        for (int r = 0; r < 8; ++r) {
            Role rolle;
            rolle.name = QStringLiteral("Rolle %1").arg(r);
            p.roles.append(rolle);
        }
        p.timePlan.clear();
        for (int i = 0; i < kEintraege; ++i) {
            TimelineEntry e;
            e.label = QStringLiteral("Segment %1").arg(i);
            e.durationMs = kLaenge;
            p.timePlan.append(e);
        }
        p.timeMarkers.clear();
        const int64_t gesamt = kEintraege * kLaenge;
        for (int i = 0; i < kGos; ++i) {
            const int64_t t = 5000 + int64_t(i) * (gesamt - 10000) / kGos;
            TimeMarker go;
            go.timestampMs = t;
            if (i % 3 == 2) {
                go.type = QStringLiteral("auftritt");
                go.roleId = p.roles[i % 8].id;
                TimeMarker sb;
                sb.type = QStringLiteral("standby");
                sb.timestampMs = t - 1500;
                sb.parentMarkerId = go.id;
                sb.roleId = go.roleId;
                sb.note = QStringLiteral("Bereit: Rolle");
                p.timeMarkers += {go, sb};
            } else {
                const Scene& sz = p.scenes[(i / 40) % 10];
                const Cue& c = sz.cues[i % 40];
                go.cueId = c.id;
                go.sceneId = sz.id;
                TimeMarker w;
                w.type = QStringLiteral("warning");
                w.timestampMs = t - 2000;
                w.cueId = c.id;
                w.note = QStringLiteral("Achtung");
                p.timeMarkers += {go, w};
                // The GO in the middle gets a second lead-in line.
                if (i == kGos / 2) {
                    TimeMarker w2 = w;
                    w2.id = neueId();
                    w2.timestampMs = t - 3000;
                    p.timeMarkers.append(w2);
                    go_ = go.id;
                    goMs = t;
                }
            }
        }
        for (int i = 0; p.timeMarkers.size() < kMarker; ++i) {
            TimeMarker m;
            m.timestampMs = 2500 + int64_t(i) * (gesamt - 5000) / 800;
            if (i % 2) m.note = QStringLiteral("Übergang prüfen %1").arg(i);
            else m.sceneId = p.scenes[i % 10].id;
            p.timeMarkers.append(m);
        }
        go = go_;
        std::stable_sort(p.timeMarkers.begin(), p.timeMarkers.end(),
                         [](const TimeMarker& a, const TimeMarker& b) { return a.timestampMs < b.timestampMs; });
        state->persistAndNotify();
        screen = std::make_unique<ZeitplanerScreen>(*state);
        // Chain 280 and divider 7 beside a marker area of 900 x 700 under the top bar.
        screen->resize(280 + 7 + 900, 700 + 56);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());
        screen->sofortAufbauen();
        QCoreApplication::processEvents();
        zeilen = int(screen->markerListe()->sicht()->eintraege().size());
        // The list scrolled to the GO, so the rows in view are the ones that change.
        screen->markerWaehlen(go);
        QTest::qWait(400);
    }

private:
    QString go_;
};

std::optional<Umgebung>& platz() {
    static std::optional<Umgebung> u;
    return u;
}

// What the event loop does once the drag has ended: the posted events delivered, the
// window painted where the program asked for it, what was let go deleted.
void zeigen() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Rounds of the GO moved back and forth, each ended by `malen`; counts the rows painted.
template <typename Malen>
Umgebung& goRunden(benchmark::State& st, Malen malen) {
    auto& u = platz();
    if (!u) u.emplace();
    zeigen();
    MalZaehler zaehler;
    qApp->installEventFilter(&zaehler);
    bool hin = true;
    for (auto _ : st) {
        u->state->zeitMarkeSetzen(u->go, u->goMs + (hin ? 1000 : 0));
        hin = !hin;
        malen();
    }
    qApp->removeEventFilter(&zaehler);
    st.counters["zeilen_gemalt_je_runde"] = double(zaehler.zeilen) / double(st.iterations());
    return *u;
}

void BM_Marker_GoVerschieben(benchmark::State& st) {
    Umgebung& u = goRunden(st, zeigen);
    // No row may keep an old look: the window as painted equals the window painted whole.
    const auto schirm = [&] { return u.screen->screen()->grabWindow(u.screen->winId()).toImage(); };
    const QImage gezeigt = schirm();
    u.screen->repaint();
    st.counters["bild_wie_ganz_gemalt"] = gezeigt == schirm() ? 1 : 0;
    st.counters["listen_eintraege"] = u.zeilen;
    st.counters["flaeche_b"] = u.screen->markerFlaeche()->width();
    st.counters["flaeche_h"] = u.screen->markerFlaeche()->height();
}
BENCHMARK(BM_Marker_GoVerschieben)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// For the reading only: the same round with the marker area repainted by force, as
// this bench did before.
void BM_Marker_GoVerschiebenGanzGemalt(benchmark::State& st) {
    auto& u = platz();
    if (!u) u.emplace();
    QWidget* flaeche = u->screen->markerFlaeche();
    goRunden(st, [flaeche] { flaeche->repaint(); });
    zeigen();
}
BENCHMARK(BM_Marker_GoVerschiebenGanzGemalt)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// For the reading only: the state's own share (the operation, its save step and the
// notice) with the screen hidden, so nothing is rebuilt.
void BM_Marker_NurZustand(benchmark::State& st) {
    auto& u = platz();
    if (!u) u.emplace();
    u->screen->hide();
    bool hin = true;
    for (auto _ : st) {
        u->state->zeitMarkeSetzen(u->go, u->goMs + (hin ? 1000 : 0));
        hin = !hin;
    }
    u->screen->show();
    (void)QTest::qWaitForWindowExposed(u->screen.get());
}
BENCHMARK(BM_Marker_NurZustand)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Boden_ListView(benchmark::State& st) {
    auto& u = platz();
    if (!u) u.emplace();
    QStringList texte;
    for (int i = 0; i < u->zeilen; ++i) texte.append(QStringLiteral("00:%1:00  Q%2  Cue-Titel · Notiz").arg(i % 60).arg(i));
    QStringListModel modell;
    QListView sicht;
    sicht.setModel(&modell);
    sicht.setUniformItemSizes(true);
    sicht.resize(900, 700);
    sicht.show();
    (void)QTest::qWaitForWindowExposed(&sicht);
    int gemalt = 0;
    struct Zaehler : QObject {
        int* n;
        explicit Zaehler(int* z) : n(z) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            return false;
        }
    } zaehler(&gemalt);
    sicht.viewport()->installEventFilter(&zaehler);
    u->screen->hide();
    bool hin = true;
    for (auto _ : st) {
        u->state->zeitMarkeSetzen(u->go, u->goMs + (hin ? 1000 : 0));
        texte[0] = hin ? QStringLiteral("a") : QStringLiteral("b");
        hin = !hin;
        modell.setStringList(texte);
        sicht.repaint();
    }
    st.counters["gemalt_je_runde"] = double(gemalt) / double(st.iterations());
    u->screen->show();
    (void)QTest::qWaitForWindowExposed(u->screen.get());
}
BENCHMARK(BM_Boden_ListView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
