// The rehearsal screen on a production of 2,000 notes and 80 roles, in two columns
// (1,400 × 900, offscreen), each against a floor built in the same run:
// - rebuild: a received "note_edit" (applied as the session applies it) to the screen
//   laid out, against new texts on 2,000 plain QLabel pairs in two columns, laid out;
// - keystroke: one key in a 300-character note whose text names roles (coloured), with
//   the roles line under the field, against the same key in a plain QPlainTextEdit.
//   Both report p50 and p99 in microseconds.

#include "providers/app_state.h"
#include "screens/proben/proben_eingabe.h"
#include "screens/proben/proben_screen.h"
#include "utils/host/abschluss.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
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

// The production's notes and the label pairs of BM_Boden_LabelPaare are both counted from this, so
// the two sides stay the same size. BM_Probe_NoteEditEmpfangen edits the note at index 1000, so
// the value must stay above that.
constexpr int kNotizen = 2000;
constexpr int kRollen = 80;

// The constructor below indexes these two lists with the fixed moduli 10 and 8, so a change of
// length must be carried over there.
const char* const kVornamen[] = {"Anna", "Ben", "Clara", "David", "Eva", "Felix", "Greta", "Hans", "Ida", "Jonas"};
const char* const kNachnamen[] = {"Berg", "Keller", "Sommer", "Winter", "Brandt", "Roth", "Vogel", "Fuchs"};

// Members are destroyed in reverse order: the screen goes before the state it refers to, and the
// state before the temporary folder it was given.
struct ProbeUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ProbenScreen> screen;
    QString notiz300;

    ProbeUmgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        Production p;
        p.name = QStringLiteral("Grosse Probe");
        for (int s = 0; s < 20; ++s) {
            Scene sc;
            sc.title = QStringLiteral("Szene %1").arg(s + 1);
            for (int c = 0; c < 10; ++c) {
                Cue cue;
                cue.num = QString::number(c + 1);
                cue.gewerk = c % 2 ? QStringLiteral("audio") : QStringLiteral("licht");
                sc.cues << cue;
            }
            p.scenes << sc;
        }
        for (int r = 0; r < kRollen; ++r) {
            Role role;
            role.name = QStringLiteral("Rolle%1").arg(r + 1);
            // The tens digit picks the surname and the ones digit the first name, which gives 80
            // different pairs: r = 37 becomes "Hans Winter37".
            role.actor = QString::fromLatin1(kVornamen[r % 10]) + u' ' + QString::fromLatin1(kNachnamen[(r / 10) % 8]) +
                         QString::number(r);
            // The colour steps stay inside the lower 24 bits: r = 79 gives 0x6FCF2D, so the opaque
            // alpha set by the OR is not disturbed.
            role.color = 0xFF000000u | quint32(0x203040 + r * 0x010203);
            p.roles << role;
        }
        // Runs after the scenes and roles are filled, because each note copies their ids. Note
        // 1000 gets scene 0, cue 0, the role at index 40 and the time 00:16:40.
        for (int i = 0; i < kNotizen; ++i) {
            RehearsalNote n;
            // The number after "Rolle" is the index plus one, matching the role names above, so
            // the text names the same role that roleIds points to: note 5 says "Rolle6".
            n.text = QStringLiteral("Notiz %1: Rolle%2 kommt zu früh, Licht auf Position prüfen").arg(i).arg(i % kRollen + 1);
            n.timestamp = QStringLiteral("00:%1:%2").arg(i / 60 % 60, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0'));
            n.elapsedMs = i * 1000;
            n.category = i % 3 ? QStringLiteral("licht") : QStringLiteral("ton");
            n.sceneId = p.scenes[i % 20].id;
            n.cueId = p.scenes[i % 20].cues[i % 10].id;
            n.roleIds = {p.roles[i % kRollen].id};
            if (i % 7 == 0) n.assignee = QStringLiteral("Licht");
            p.rehearsalNotes << n;
        }
        state->productions = {p};
        state->currentProd = p.id;
        state->notifyListeners();
        screen = std::make_unique<ProbenScreen>(*state);
        screen->resize(1400, 900);
        screen->show();
        (void)QTest::qWaitForWindowExposed(screen.get());
        QCoreApplication::processEvents();
        // The growing length itself picks role and surname: at 0 the sentence names Rolle1 and
        // Berg, at 34 Rolle35 and Sommer. The last sentence may run over, hence the cut to exactly
        // 300.
        while (notiz300.size() < 300)
            notiz300 += QStringLiteral("Rolle%1 und %2 später auftreten. ").arg(notiz300.size() % kRollen + 1)
                            .arg(QString::fromLatin1(kNachnamen[notiz300.size() % 8]));
        notiz300.truncate(300);
    }
};

// Made at first use, gone before the application object (main ends it): the screen and
// the state are widgets and workers that must not outlive it.
std::optional<ProbeUmgebung>& umgebungPlatz() {
    static std::optional<ProbeUmgebung> u;
    return u;
}

// Benchmarks call this before their timed loop, so the building is not measured. Later calls get
// the same state and screen, with whatever earlier runs changed in them.
ProbeUmgebung& umgebung() {
    auto& u = umgebungPlatz();
    if (!u) u.emplace();
    return *u;
}

// Delivers only the posted layout requests, for any receiver. Posted update requests and deferred
// deletions stay in the queue, so they do not enter the layout figure.
void layoutsAbarbeiten() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

void BM_Probe_NoteEditEmpfangen(benchmark::State& st) {
    ProbeUmgebung& u = umgebung();
    AppState& s = *u.state;
    int i = 0;
    double bauen = 0, legen = 0;
    for (auto _ : st) {
        // Works on a copy, so the state learns of the change only through editRehearsalNote below.
        RehearsalNote n = s.currentProduction()->rehearsalNotes[1000];
        n.text = QStringLiteral("Empfangen %1").arg(i++);
        // i has already moved on here: the first round sends "Empfangen 0" as done, the second
        // "Empfangen 1" as not done.
        n.done = i % 2;
        QElapsedTimer uhr;
        uhr.start();
        s.editRehearsalNote(n);  // what the session's note-edited callback does
        bauen += uhr.nsecsElapsed() / 1e6;
        uhr.restart();
        layoutsAbarbeiten();
        legen += uhr.nsecsElapsed() / 1e6;
    }
    // The sums are in milliseconds over all rounds. A plain counter is reported as it stands, so
    // the mean has to be formed here.
    st.counters["aufbau_ms"] = bauen / double(st.iterations());
    st.counters["layout_ms"] = legen / double(st.iterations());
}
BENCHMARK(BM_Probe_NoteEditEmpfangen)->Unit(benchmark::kMillisecond)->UseRealTime();

// For the record: the first build of the screen with all 2,000 cards, laid out.
void BM_Probe_ErsterAufbau(benchmark::State& st) {
    ProbeUmgebung& u = umgebung();
    for (auto _ : st) {
        auto screen = std::make_unique<ProbenScreen>(*u.state);
        screen->resize(1400, 900);
        screen->show();
        layoutsAbarbeiten();
        // Tearing the cards down is kept out of the time. The deferred deletions are delivered by
        // hand, since no event loop runs between rounds and they would otherwise pile up.
        st.PauseTiming();
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_Probe_ErsterAufbau)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Boden_LabelPaare(benchmark::State& st) {
    QWidget fenster;
    fenster.resize(1400, 900);
    auto* aussen = new QVBoxLayout(&fenster);
    auto* flaeche = new QScrollArea;
    flaeche->setWidgetResizable(true);
    aussen->addWidget(flaeche);
    auto* inhalt = new QWidget;
    auto* zeile = new QHBoxLayout(inhalt);
    // Each column takes 1,000 time and text pairs. Both layouts hang under inhalt before the
    // labels are added, so the labels become its children and go with fenster.
    QVBoxLayout* spalten[2] = {new QVBoxLayout, new QVBoxLayout};
    zeile->addLayout(spalten[0], 1);
    zeile->addLayout(spalten[1], 1);
    std::vector<std::pair<QLabel*, QLabel*>> paare;
    for (int i = 0; i < kNotizen; ++i) {
        auto* zeit = new QLabel(QStringLiteral("00:00:00"));
        auto* text = new QLabel(QStringLiteral("Notiz"));
        // Wrapping makes a label's height depend on its width, which the layout then has to work
        // out.
        text->setWordWrap(true);
        spalten[i % 2]->addWidget(zeit);
        spalten[i % 2]->addWidget(text);
        paare.emplace_back(zeit, text);
    }
    flaeche->setWidget(inhalt);
    fenster.show();
    (void)QTest::qWaitForWindowExposed(&fenster);
    int runde = 0;
    for (auto _ : st) {
        ++runde;
        // The round number is part of both texts, so every label differs from the round before.
        for (int i = 0; i < kNotizen; ++i) {
            paare[i].first->setText(QStringLiteral("00:%1:%2").arg(runde % 60).arg(i % 60));
            paare[i].second->setText(QStringLiteral("Notiz %1 Runde %2").arg(i).arg(runde));
        }
        layoutsAbarbeiten();
    }
}
BENCHMARK(BM_Boden_LabelPaare)->Unit(benchmark::kMillisecond)->UseRealTime();

// One key, then the field painted; p50 and p99 of the single keys.
void tastenMessen(benchmark::State& st, QPlainTextEdit* feld) {
    std::vector<double> us;
    int i = 0;
    for (auto _ : st) {
        QElapsedTimer uhr;
        uhr.start();
        // Even rounds type a letter and odd ones delete it, so the text swings between 300 and 301
        // characters. This relies on the cursor standing at the end.
        QTest::keyClick(feld, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        // repaint() paints before it returns, whereas update() would only post a request and leave
        // the painting outside the time.
        feld->viewport()->repaint();
        us.push_back(double(uhr.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    // Without samples, size() - 1 would wrap around. With 2,000 samples p50 is us[1000] and p99 is
    // us[1980].
    if (!us.empty()) {
        st.counters["p50_us"] = us[us.size() / 2];
        st.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
}

void BM_Probe_Taste(benchmark::State& st) {
    ProbeUmgebung& u = umgebung();
    QPlainTextEdit* feld = u.screen->eingabe()->feld();
    // The field belongs to the shared screen, so the text is set afresh for each run.
    u.screen->eingabe()->setzeText(u.notiz300);
    feld->setFocus();
    feld->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    tastenMessen(st, feld);
}
BENCHMARK(BM_Probe_Taste)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

void BM_Boden_Taste(benchmark::State& st) {
    QPlainTextEdit feld;
    feld.resize(900, 120);
    // Takes the same note as BM_Probe_Taste, which builds the whole environment if this benchmark
    // runs alone.
    feld.setPlainText(umgebung().notiz300);
    feld.show();
    (void)QTest::qWaitForWindowExposed(&feld);
    feld.setFocus();
    feld.moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    tastenMessen(st, &feld);
}
BENCHMARK(BM_Boden_Taste)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppTheme::schriftenLaden();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    abschliessen();
    // On an empty slot this does nothing, as when a filter ran only BM_Boden_LabelPaare.
    umgebungPlatz().reset();
    return 0;
}
