// The Audio Mark (offscreen), each against a floor built in the same run:
// - strip: zoom 12, 60 entries, 2,000 markers; one position of the player given to the
//   strip and the strip repainted, against a widget of the same size that paints the
//   same 60 rounded blocks, 2,000 heads with stems and a play head with QPainter;
// - length: a one-hour MP3 (mono, 8 kHz, made by ffmpeg) measured by the screen's
//   length queue until its hidden player is gone, against libmpv's client API on the
//   same file (null outputs, no scripts, paused load, wait for the duration, destroy). The two take
//   turns round by round in one benchmark and the goal is read from their medians: the
//   first length rounds in the process are several times slower whichever they are, and
//   run as two benchmarks they always fell on the measurement.

#include "providers/app_state.h"
#include "providers/zeitplan/app_state_media_lists.h"
#include "screens/zeitplaner/zeitplaner_screen.h"
#include "screens/zeitplaner/zeitplaner_streifen.h"
#include "services/medien/media_player.h"
#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <mpv/client.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace kulisso;

namespace {

constexpr int kEintraege = 60;
constexpr int kMarker = 2000;
constexpr int kZoom = 12;
constexpr int kBreite = 1200;
constexpr int64_t kGesamt = int64_t(kEintraege) * 30000;

// What both painters draw: the same strip geometry.
struct Strich {
    QList<StreifenBlock> bloecke;
    QList<StreifenFlagge> flaggen;
    Strich() {
        for (int i = 0; i < kEintraege; ++i)
            bloecke.append({QString::number(i), i % 3 ? QStringLiteral("audio") : QStringLiteral("pause"),
                            QStringLiteral("Segment %1").arg(i), int64_t(i) * 30000, 30000, i == 3});
        for (int i = 0; i < kMarker; ++i)
            flaggen.append({QStringLiteral("m%1").arg(i), int64_t(i) * kGesamt / kMarker, QStringLiteral("cue"),
                            QColor::fromRgba(0xFFFFC107), QStringLiteral("Szene / Q%1").arg(i)});
    }
};

// The floor: the same blocks, heads with stems and play head, painted plainly.
class Boden : public QWidget {
public:
    explicit Boden(const Strich& s) : s_(s) { setFixedSize(kBreite * kZoom, ZeitplanerStreifen::kHoehe); }
    int gemalt = 0;
    int64_t position = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++gemalt;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        for (const StreifenBlock& b : s_.bloecke) {
            p.setBrush(QColor(76, 175, 80, 128));
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(double(b.startMs) / kGesamt * w, 34, double(b.dauerMs) / kGesamt * w - 1, 40), 4, 4);
        }
        for (const StreifenFlagge& f : s_.flaggen) {
            const double x = double(f.ms) / kGesamt * w;
            p.setPen(Qt::NoPen);
            p.setBrush(f.akzent);
            p.drawRect(QRectF(x - 1.25, 12, 2.5, 62));
            p.setPen(QPen(Qt::white, 1.4));
            p.drawRoundedRect(QRectF(x - 12, 1, 24, 24), 6, 6);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(double(position) / kGesamt * w - 1, 28, 2, 52));
    }

private:
    const Strich& s_;
};

QScrollArea* inSicht(QWidget* innen) {
    auto* flaeche = new QScrollArea;
    flaeche->setWidgetResizable(false);
    flaeche->setWidget(innen);
    flaeche->resize(kBreite, ZeitplanerStreifen::kHoehe + 20);
    flaeche->show();
    (void)QTest::qWaitForWindowExposed(flaeche);
    flaeche->horizontalScrollBar()->setValue(kBreite * kZoom / 2);
    QCoreApplication::processEvents();
    return flaeche;
}

void BM_Streifen_Position(benchmark::State& st) {
    static const Strich s;
    auto* streifen = new ZeitplanerStreifen;
    streifen->setFixedWidth(kBreite * kZoom);
    streifen->setDaten(s.bloecke, s.flaggen, kGesamt);
    std::unique_ptr<QScrollArea> flaeche(inSicht(streifen));
    const int vorher = streifen->malZaehler();
    int64_t pos = kGesamt / 2;
    for (auto _ : st) {
        streifen->setPosition(pos += 200);
        flaeche->viewport()->repaint();
    }
    st.counters["gemalt_je_runde"] = double(streifen->malZaehler() - vorher) / double(st.iterations());
}
BENCHMARK(BM_Streifen_Position)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

void BM_Boden_Streifen(benchmark::State& st) {
    static const Strich s;
    auto* boden = new Boden(s);
    std::unique_ptr<QScrollArea> flaeche(inSicht(boden));
    const int vorher = boden->gemalt;
    for (auto _ : st) {
        boden->position += 200;
        boden->update();
        flaeche->viewport()->repaint();
    }
    st.counters["gemalt_je_runde"] = double(boden->gemalt - vorher) / double(st.iterations());
}
BENCHMARK(BM_Boden_Streifen)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

struct LaengenUmgebung {
    QTemporaryDir ordner;
    QString mp3;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ZeitplanerScreen> screen;
    LaengenUmgebung() {
        mp3 = ordner.filePath(QStringLiteral("stunde.mp3"));
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=440:sample_rate=8000:duration=3600", "-ac", "1", "-b:a",
                                           "16k", mp3});
        p.waitForFinished(600000);
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        screen = std::make_unique<ZeitplanerScreen>(*state);
        screen->resize(1200, 800);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());
    }
};

std::optional<LaengenUmgebung>& laengenPlatz() {
    static std::optional<LaengenUmgebung> u;
    return u;
}

// A round's two times in ms: until the length is known (landed in the entry, or read
// from libmpv), and until the player is gone as well.
struct Runde {
    double laenge = 0;
    double ganz = 0;
};

// One measurement by the screen's length queue: from the entry's adding until the
// length has landed and the hidden player is gone.
Runde messRunde(LaengenUmgebung& u) {
    AppState& s = *u.state;
    QElapsedTimer uhr;
    uhr.start();
    TimelineEntry e;
    e.type = QStringLiteral("audio");
    e.filePath = u.mp3;
    AppStateMediaListOps::addTimelineEntry(s, e);
    u.screen->_detectDuration(e);
    const auto gemessen = [&] {
        for (const TimelineEntry& x : s.currentProduction()->timePlan)
            if (x.id == e.id) return x.durationMs > 0;
        return false;
    };
    // The loop waits as the application's does, asleep until an event comes: a loop
    // that polls takes a core from libmpv's threads on a busy machine.
    Runde r;
    while (!gemessen() || u.screen->messungenLaufend() > 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (r.laenge == 0 && gemessen()) r.laenge = double(uhr.nsecsElapsed()) / 1e6;
    }
    // The round ends once the hidden player is gone, as the floor's ends after its
    // destroy: the player shuts down on Qt's pool after the length has landed, and
    // left running that overlapped the next round's measurement. It waits for that
    // player's shutdown alone: waiting for Qt's whole pool to be done also ends and
    // joins every idle thread of the pool (the painting's helpers among them), work
    // the program never does before it quits, and the next round made them again.
    while (playerImAbbau() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    r.ganz = double(uhr.nsecsElapsed()) / 1e6;
    return r;
}

// The floor's round, in ms: libmpv's client API alone on the same file. It starts none
// of libmpv's own scripts (on-screen controller, stats, console, auto profiles, the
// download hook), as the program's players start none: each starts a thread of its own
// at every player's start, work no length needs, and a floor that paid for it read the
// measurement at half the floor.
Runde bodenRunde(const QByteArray& pfad) {
    Runde r;
    QElapsedTimer uhr;
    uhr.start();
    mpv_handle* h = mpv_create();
    for (const char* aus : {"osc", "load-scripts", "ytdl", "load-stats-overlay", "load-osd-console", "load-auto-profiles"})
        mpv_set_option_string(h, aus, "no");
    mpv_set_option_string(h, "ao", "null");
    mpv_set_option_string(h, "vo", "null");
    mpv_set_option_string(h, "vid", "no");
    mpv_set_option_string(h, "pause", "yes");
    mpv_initialize(h);
    mpv_observe_property(h, 0, "duration", MPV_FORMAT_DOUBLE);
    const char* befehl[] = {"loadfile", pfad.constData(), nullptr};
    mpv_command(h, befehl);
    for (bool fertig = false; !fertig;) {
        mpv_event* e = mpv_wait_event(h, 10);
        if (e->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            auto* p = static_cast<mpv_event_property*>(e->data);
            fertig = p->format == MPV_FORMAT_DOUBLE && *static_cast<double*>(p->data) > 0;
        }
        fertig = fertig || e->event_id == MPV_EVENT_END_FILE;
    }
    r.laenge = double(uhr.nsecsElapsed()) / 1e6;
    mpv_terminate_destroy(h);
    r.ganz = double(uhr.nsecsElapsed()) / 1e6;
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Measurement and floor take turns within one benchmark, and the goal is read from the
// medians of their rounds: the first length rounds in the process, of either kind, are
// two to ten times slower than the rest (libmpv's threads meet fresh memory; a warm-up
// round or a pause before it did not take that away), so two benchmarks run one after
// the other charged them to whichever came first, always the measurement. Twenty-five
// rounds of each keep those few slow ones out of the medians. Each round swaps which of
// the two goes first, so neither always follows the other. The reported time is the
// measurement's.
void BM_Laenge_MessenGegenBoden(benchmark::State& st) {
    auto& u = laengenPlatz();
    if (!u) u.emplace();
    const QByteArray pfad = u->mp3.toUtf8();
    std::vector<Runde> messen, boden;
    bool messenZuerst = true;
    for (auto _ : st) {
        if (messenZuerst) {
            messen.push_back(messRunde(*u));
            boden.push_back(bodenRunde(pfad));
        } else {
            boden.push_back(bodenRunde(pfad));
            messen.push_back(messRunde(*u));
        }
        messenZuerst = !messenZuerst;
        st.SetIterationTime(messen.back().ganz / 1e3);
    }
    const auto mitte = [](const std::vector<Runde>& v, double Runde::*feld) {
        std::vector<double> z;
        for (const Runde& r : v) z.push_back(r.*feld);
        return median(std::move(z));
    };
    const double m = mitte(messen, &Runde::ganz), b = mitte(boden, &Runde::ganz);
    st.counters["messen_median_ms"] = m;
    st.counters["boden_median_ms"] = b;
    st.counters["grenze_ms"] = 1.3 * b + 5;
    st.counters["verhaeltnis"] = m / b;
    // Until the length is known, without the player's shutdown: the user waits for the
    // length, never for the hidden player to go, which ends on Qt's pool.
    st.counters["messen_bis_laenge_ms"] = mitte(messen, &Runde::laenge);
    st.counters["boden_bis_laenge_ms"] = mitte(boden, &Runde::laenge);
}
BENCHMARK(BM_Laenge_MessenGegenBoden)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(25);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    laengenPlatz().reset();
    abschliessen();
    return 0;
}
