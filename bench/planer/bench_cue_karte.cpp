// The open cue card on a production of 5,000 cues and 24 roles, each against a floor
// built in the same run:
// - opening one light cue's card (four tag rows of ten tags, three filters, three
//   linked cues) to its first painted frame (the card painted), against the same
//   number of plain labels, buttons and line edits in flow layouts, painted;
// - one keystroke in the open card's note field (stored at once, the tag effects
//   derived again, the planner and the card rebuilt, the card repainted), against the
//   same `updateCue` on the same production with no screen attached, and against a
//   fair floor: the keystroke in a plain text field among as many plain widgets as the
//   card holds, stored with the same `updateCue` and the plain widgets painted. The
//   first floor neither takes a key nor paints, which the card cannot avoid.
// Window 1280 × 800, offscreen.

#include "../providers/grosse_produktion.h"

#include "providers/app_state.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/planer/planer_screen.h"
#include "views/fliess_layout.h"
#include "views/karten_chip.h"
#include "views/stand_feld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kulisso;

namespace {

struct KartenUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    QString sceneId;
    QString cueId;

    KartenUmgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        Production p = grosseProduktion(1);
        Scene& s = p.scenes[0];
        Cue& c = s.cues[0];  // a light cue
        c.tagValues.insert(QStringLiteral("tech"), {QStringLiteral("follow"), QStringLiteral("haze")});
        for (const auto& [brand, code] : {std::pair{"Lee", "019"}, std::pair{"Lee", "201"}, std::pair{"Rosco", "02"}}) {
            OrdMap<QString> f;
            f.insert(QStringLiteral("brand"), QString::fromLatin1(brand));
            f.insert(QStringLiteral("code"), QString::fromLatin1(code));
            c.filters.append(f);
        }
        c.linkedCueIds = {s.cues[1].id, s.cues[2].id, s.cues[3].id};
        sceneId = s.id;
        cueId = c.id;
        state->productions = {p};
        state->currentProd = p.id;
        state->activeGewerk = QStringLiteral("licht");
        state->currentSceneId = sceneId;
        state->currentCueId.reset();
        state->notifyListeners();
        state->flushPendingSave();
    }
};

KartenUmgebung& umgebung() {
    static KartenUmgebung u;
    return u;
}

struct Zahlen {
    int labels = 0;
    int knoepfe = 0;
    int felder = 0;
};
Zahlen gezaehlt;

Zahlen zaehlen(QWidget* koerper) {
    Zahlen z;
    z.labels = int(koerper->findChildren<QLabel*>().size());
    z.knoepfe = int(koerper->findChildren<QAbstractButton*>().size() + koerper->findChildren<KartenChip*>().size());
    z.felder = int(koerper->findChildren<QLineEdit*>().size() + koerper->findChildren<QPlainTextEdit*>().size());
    return z;
}

void BM_Karte_Oeffnen(benchmark::State& st) {
    AppState& s = *umgebung().state;
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    l->setContentsMargins(0, 0, 0, 0);
    auto* planer = new PlanerScreen(s, &fenster);
    l->addWidget(planer);
    fenster.show();
    benchmark::DoNotOptimize(fenster.grab());
    for (auto _ : st) {
        s.openCue(umgebung().cueId);
        QCoreApplication::processEvents();
        PlanerCueCard* karte = planer->liste()->karte(umgebung().cueId);
        // The card's first frame, painted.
        benchmark::DoNotOptimize(karte->grab());
        st.PauseTiming();
        if (karte && karte->koerper()) gezaehlt = zaehlen(karte->koerper());
        s.toggleCue(umgebung().cueId);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(fenster.grab());
        st.ResumeTiming();
    }
    st.counters["labels"] = gezaehlt.labels;
    st.counters["knoepfe"] = gezaehlt.knoepfe;
    st.counters["felder"] = gezaehlt.felder;
}
BENCHMARK(BM_Karte_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: as many plain labels, buttons and line edits in flow layouts, painted.
void BM_Boden_Oeffnen(benchmark::State& st) {
    const Zahlen z = gezaehlt.labels ? gezaehlt : Zahlen{60, 80, 10};
    for (auto _ : st) {
        auto fenster = std::make_unique<QWidget>();
        fenster->resize(1280, 800);
        auto* spalte = new QVBoxLayout(fenster.get());
        auto* flaeche = new QWidget(fenster.get());
        auto* fl = new FliessLayout(flaeche, 6, 6);
        for (int i = 0; i < z.labels; ++i) fl->addWidget(new QLabel(QStringLiteral("Etikett %1").arg(i), flaeche));
        for (int i = 0; i < z.knoepfe; ++i) fl->addWidget(new QPushButton(QStringLiteral("Tag %1").arg(i), flaeche));
        for (int i = 0; i < z.felder; ++i) fl->addWidget(new QLineEdit(QStringLiteral("Feld %1").arg(i), flaeche));
        spalte->addWidget(flaeche);
        spalte->addStretch(1);
        fenster->show();
        benchmark::DoNotOptimize(flaeche->grab());
    }
    st.counters["labels"] = z.labels;
    st.counters["knoepfe"] = z.knoepfe;
    st.counters["felder"] = z.felder;
}
BENCHMARK(BM_Boden_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Karte_Notiztaste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* l = new QVBoxLayout(&fenster);
    l->setContentsMargins(0, 0, 0, 0);
    auto* planer = new PlanerScreen(s, &fenster);
    l->addWidget(planer);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    s.openCue(umgebung().cueId);
    QCoreApplication::processEvents();
    PlanerCueCard* karte = planer->liste()->karte(umgebung().cueId);
    auto* koerper = karte ? qobject_cast<PlanerCueKoerper*>(karte->koerper()) : nullptr;
    if (!koerper) {
        st.SkipWithError("no open card");
        return;
    }
    QPlainTextEdit* notiz = koerper->notizFeld();
    notiz->setFocus();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : st) {
        // Alternating letter and backspace keeps the note short.
        QTest::keyClick(notiz, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(karte->grab());
    }
    s.flushPendingSave();
    s.toggleCue(umgebung().cueId);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_Karte_Notiztaste)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same store on the same production, no screen attached (the event
// loop turns once per keystroke, as it does for the screen).
void BM_Zustand_Notiztaste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    const QString notiz = s.findCue(umgebung().cueId)->cue->notes;
    int i = 0;
    for (auto _ : st) {
        CueAenderung a;
        a.notes = (i++ % 2) ? notiz : notiz + QLatin1Char('a');
        s.updateCue(umgebung().sceneId, umgebung().cueId, a);
        // The event loop turns as in the screen's run, so the state's debounced saves
        // and snapshots fire in both.
        QCoreApplication::processEvents();
    }
    s.flushPendingSave();
}
BENCHMARK(BM_Zustand_Notiztaste)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fair floor of the keystroke: a plain note field among the plain widgets of the
// opening floor, each key stored through the same operation and the widgets painted.
void BM_Boden_Notiztaste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    const Zahlen z = gezaehlt.labels ? gezaehlt : Zahlen{60, 80, 10};
    QWidget fenster;
    fenster.resize(1280, 800);
    auto* spalte = new QVBoxLayout(&fenster);
    auto* flaeche = new QWidget(&fenster);
    auto* fl = new FliessLayout(flaeche, 6, 6);
    for (int i = 0; i < z.labels; ++i) fl->addWidget(new QLabel(QStringLiteral("Etikett %1").arg(i), flaeche));
    for (int i = 0; i < z.knoepfe; ++i) fl->addWidget(new QPushButton(QStringLiteral("Tag %1").arg(i), flaeche));
    for (int i = 0; i < z.felder; ++i) fl->addWidget(new QLineEdit(QStringLiteral("Feld %1").arg(i), flaeche));
    auto* notiz = new QPlainTextEdit(s.findCue(umgebung().cueId)->cue->notes, flaeche);
    fl->addWidget(notiz);
    QObject::connect(notiz, &QPlainTextEdit::textChanged, notiz, [&s, notiz] {
        CueAenderung a;
        a.notes = notiz->toPlainText();
        s.updateCue(umgebung().sceneId, umgebung().cueId, a);
    });
    spalte->addWidget(flaeche);
    spalte->addStretch(1);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    notiz->setFocus();
    notiz->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : st) {
        QTest::keyClick(notiz, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(flaeche->grab());
    }
    s.flushPendingSave();
}
BENCHMARK(BM_Boden_Notiztaste)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
