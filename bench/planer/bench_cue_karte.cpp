// The open cue card on a production of 5,000 cues and 24 roles, the card's mini stage
// installed as the program installs it (the scene's ground plan of 40 elements, three
// focus points on the cue), each step ending at the first frame the event loop paints
// (counted), each against a floor built in the same run:
// - opening one light cue's card (four tag rows of ten tags, three filters, three
//   linked cues) in the planner's scrolling list to its first painted frame, against
//   the same number of plain labels, buttons and line edits in a flow layout and a
//   widget painting the same plan, in an area as tall as the card's body, put into a
//   scroll area among plain header rows (one per card of the list) and painted;
// - one keystroke in the open card's note field (stored at once, the tag effects
//   derived again, the planner and the card refreshed, the frame painted), against
//   the same `updateCue` on the same production with no screen attached, and against a
//   fair floor: the keystroke in a plain text field among the plain widgets of the
//   opening floor, stored with the same `updateCue`, the frame painted. The first
//   floor neither takes a key nor paints, which the card cannot avoid;
// - the keystroke and its fair floor in turns, one of each per iteration, so that the
//   load of the machine meets both alike (BM_Notiztaste_ImWechsel).
// Counters: `malen` the card's (or the floor's) paints within a step (1: the step ends
// at its first frame), `nachmalen` the paints of the card's widgets that followed in
// the same event-loop turns after the step (work a user meets that the time leaves
// out; it should stay 0). Window 1280 × 800, offscreen, exposed before timing.

#include "../malzaehler.h"
#include "../providers/grosse_produktion.h"

#include "providers/app_state.h"
#include "screens/planer/planer_cue_card.h"
#include "screens/planer/planer_cue_koerper.h"
#include "screens/planer/planer_screen.h"
#include "utils/grundbuehne/gb_painter.h"
#include "utils/host/abschluss.h"
#include "views/anordnung/fliess_layout.h"
#include "views/cues/karten_chip.h"
#include "views/mini_stage/mini_stage.h"
#include "views/felder/stand_feld.h"
#include "views/cues/tag_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace kulisso;

namespace {

// Counts the paints of a widget, or of any widget inside it when `tief`.
class Maler : public bench::Maler {
public:
    void beobachten(QWidget* w, bool tief) {
        w->installEventFilter(this);
        if (tief)
            for (QWidget* k : w->findChildren<QWidget*>()) k->installEventFilter(this);
    }
};

// Counts the paints of open cards' bodies, wherever they are made (installed on the
// application: the body does not exist before the card opens).
class KoerperMaler : public Maler {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && qobject_cast<PlanerCueKoerper*>(o)) ++gemalt;
        return false;
    }
};

// Counts every widget paint of the application (how much of the window a step paints).
class AlleMaler : public Maler {
public:
    AlleMaler() { qApp->installEventFilter(this); }
    ~AlleMaler() override { qApp->removeEventFilter(this); }
};

// Turns the event loop until `m` counted a paint after `vorher` (the frame painted).
void bisGemalt(const Maler& m, int vorher) {
    QElapsedTimer sicher;
    sicher.start();
    while (m.gemalt == vorher && sicher.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// What is left after a step: posted events and the frames they paint.
void nachlaufen() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A plan of the size a stage manager draws: stage, rostra, furniture, labels.
Grundbuehne buehnenPlan() {
    Grundbuehne plan;
    plan.name = QStringLiteral("Grundbühne");
    for (int i = 0; i < 40; ++i) {
        StageElem e;
        e.layerId = plan.layers[i % plan.layers.size()].id;
        if (i % 8 == 7) {
            e.type = StageElemType::text;
            e.x = 40.0 + (i * 37) % 600;
            e.y = 30.0 + (i * 53) % 360;
            e.text = QStringLiteral("Podest %1").arg(i);
            e.fontSize = 14;
        } else if (i % 3 == 0) {
            e.type = StageElemType::circle;
            e.cx = 40.0 + (i * 41) % 620;
            e.cy = 30.0 + (i * 29) % 360;
            e.rx = 12 + i % 7;
            e.ry = 12 + i % 5;
        } else {
            e.type = StageElemType::rect;
            e.x = 20.0 + (i * 47) % 600;
            e.y = 20.0 + (i * 31) % 340;
            e.w = 30 + i % 11 * 6;
            e.h = 20 + i % 7 * 5;
            e.rotation = (i % 4) * 0.2;
        }
        plan.elems << e;
    }
    return plan;
}

struct KartenUmgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    QString sceneId;
    QString cueId;

    KartenUmgebung() {
        // The card's mini stage, as the program's window installs it.
        setMiniStageBauer([](AppState& s, const QString& sceneId, const QString& cueId, QWidget* parent) -> QWidget* {
            return new MiniStageWidget(s, sceneId, cueId, parent);
        });
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        Production p = grosseProduktion(1);
        p.grundbuehnen = {buehnenPlan()};
        Scene& s = p.scenes[0];
        s.gbId = p.grundbuehnen[0].id;
        Cue& c = s.cues[0];  // a light cue
        c.tagValues.insert(QStringLiteral("tech"), {QStringLiteral("follow"), QStringLiteral("haze")});
        for (const auto& [brand, code] : {std::pair{"Lee", "019"}, std::pair{"Lee", "201"}, std::pair{"Rosco", "02"}}) {
            OrdMap<QString> f;
            f.insert(QStringLiteral("brand"), QString::fromLatin1(brand));
            f.insert(QStringLiteral("code"), QString::fromLatin1(code));
            c.filters.append(f);
        }
        for (int i = 0; i < 2; ++i) {
            FocusPoint f;
            f.x = 0.3 + 0.3 * i;
            f.y = 0.4 + 0.1 * i;
            f.color = p.focusColors.value(i + 1, 0xFF1D9E75);
            c.focusPoints.append(f);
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
    const Grundbuehne& plan() const { return state->currentProduction()->grundbuehnen[0]; }
};

std::unique_ptr<KartenUmgebung> gUmgebung;
std::unique_ptr<KartenUmgebung> gBodenUmgebung;

KartenUmgebung& umgebung() {
    if (!gUmgebung) gUmgebung = std::make_unique<KartenUmgebung>();
    return *gUmgebung;
}

// The same production in a state of its own, with no screen attached: the floor's
// store when the planner follows the first state at the same time.
KartenUmgebung& bodenUmgebung() {
    if (!gBodenUmgebung) gBodenUmgebung = std::make_unique<KartenUmgebung>();
    return *gBodenUmgebung;
}

struct Zahlen {
    int labels = 0;
    int knoepfe = 0;
    int felder = 0;
    int karten = 0;  // cards in the list: the floor's header rows
    QSize buehne;    // the mini stage's plan box
    int hoehe = 0;   // the body's height: the floor's area takes as much of the list
};
Zahlen gezaehlt;

// How many widgets of a kind the body shows (a hidden one is no work for the floor).
template <typename T>
int gezeigt(QWidget* koerper) {
    int n = 0;
    for (T* w : koerper->findChildren<T*>()) n += w->isVisibleTo(koerper) ? 1 : 0;
    return n;
}

Zahlen zaehlen(QWidget* koerper, int karten) {
    Zahlen z;
    z.labels = gezeigt<QLabel>(koerper);
    z.knoepfe = gezeigt<QAbstractButton>(koerper) + gezeigt<KartenChip>(koerper);
    // The tag rows paint their chips and the lightning of a tag with effects: each is
    // still a button (a label) the user sees and the floor makes.
    for (TagRow* r : koerper->findChildren<TagRow*>()) {
        if (!r->isVisibleTo(koerper)) continue;
        z.knoepfe += int(r->etiketten().size());
        for (const QString& e : r->etiketten()) z.labels += r->chipWirkt(e) ? 1 : 0;
    }
    z.felder = gezeigt<QLineEdit>(koerper) + gezeigt<QPlainTextEdit>(koerper);
    z.karten = karten;
    if (auto* box = koerper->findChild<MiniStageBox*>()) z.buehne = box->size();
    z.hoehe = koerper->height();
    return z;
}

const Zahlen& zahlen() {
    static const Zahlen vorgabe{25, 90, 12, 5, QSize(240, 144), 680};
    return gezaehlt.labels ? gezaehlt : vorgabe;
}

// The window the planner stands in, exposed.
struct PlanerFenster {
    QWidget fenster;
    PlanerScreen* planer = nullptr;
    PlanerFenster() {
        fenster.resize(1280, 800);
        auto* l = new QVBoxLayout(&fenster);
        l->setContentsMargins(0, 0, 0, 0);
        planer = new PlanerScreen(*umgebung().state, &fenster);
        l->addWidget(planer);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
        QApplication::setActiveWindow(&fenster);
        nachlaufen();
    }
    PlanerCueCard* karte() const { return planer->liste()->karte(umgebung().cueId); }
};

void BM_Karte_Oeffnen(benchmark::State& st) {
    AppState& s = *umgebung().state;
    PlanerFenster f;
    PlanerCueCard* karte = f.karte();
    if (!karte) {
        st.SkipWithError("no card");
        return;
    }
    // The step ends at the first frame that shows the body.
    KoerperMaler maler;
    qApp->installEventFilter(&maler);
    long malen = 0, nachmalen = 0;
    AlleMaler alle;
    long widgets = 0;
    for (auto _ : st) {
        const int alleVorher = alle.gemalt;
        const int vorher = maler.gemalt;
        s.openCue(umgebung().cueId);
        bisGemalt(maler, vorher);
        st.PauseTiming();
        widgets += alle.gemalt - alleVorher;
        malen += maler.gemalt - vorher;
        if (karte->koerper()) {
            gezaehlt = zaehlen(karte->koerper(), f.planer->liste()->gebaut());
            Maler danach;
            danach.beobachten(karte, true);
            nachlaufen();
            nachmalen += danach.gemalt;
        }
        s.toggleCue(umgebung().cueId);
        nachlaufen();
        // A closed card keeps its body for the next opening; each step here is a first
        // opening, as when a user goes from cue to cue.
        for (QWidget* k : karte->findChildren<QWidget*>(QStringLiteral("cue-koerper"), Qt::FindDirectChildrenOnly))
            if (k->isHidden()) delete k;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
    qApp->removeEventFilter(&maler);
    st.counters["widgets"] = benchmark::Counter(double(widgets), benchmark::Counter::kAvgIterations);
    st.counters["malen"] = benchmark::Counter(double(malen), benchmark::Counter::kAvgIterations);
    st.counters["nachmalen"] = benchmark::Counter(double(nachmalen), benchmark::Counter::kAvgIterations);
    st.counters["labels"] = gezaehlt.labels;
    st.counters["knoepfe"] = gezaehlt.knoepfe;
    st.counters["felder"] = gezaehlt.felder;
    st.counters["karten"] = gezaehlt.karten;
    st.counters["hoehe"] = gezaehlt.hoehe;
}
BENCHMARK(BM_Karte_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor's plan: the same plan painted by the same painter at the mini stage's size.
class BodenBuehne : public QWidget {
public:
    BodenBuehne(const Grundbuehne& plan, QSize groesse, QWidget* parent) : QWidget(parent), plan_(plan) {
        setFixedSize(groesse);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        MiniStagePainter(&plan_, bilder_).paint(p, QSizeF(size()));
    }

private:
    const Grundbuehne& plan_;
    GbBilder bilder_;
};

// The floor's list: a scroll area with a plain header row per card, as wide as the
// planner's list, in a window of the same size.
struct BodenFenster {
    QWidget fenster;
    QVBoxLayout* spalte = nullptr;
    QWidget* inhalt = nullptr;
    explicit BodenFenster(int karten) {
        fenster.resize(1280, 800);
        auto* l = new QVBoxLayout(&fenster);
        l->setContentsMargins(0, 0, 0, 0);
        auto* rollen = new QScrollArea(&fenster);
        rollen->setWidgetResizable(true);
        rollen->setFrameShape(QFrame::NoFrame);
        inhalt = new QWidget;
        spalte = new QVBoxLayout(inhalt);
        spalte->setSpacing(6);
        for (int k = 0; k < karten; ++k) {
            auto* kopf = new QWidget(inhalt);
            kopf->setFixedHeight(48);
            auto* z = new QHBoxLayout(kopf);
            z->addWidget(new QLineEdit(QString::number(100 + k), kopf));
            z->addWidget(new QLabel(QStringLiteral("3.5s↑ 2s↓"), kopf));
            z->addWidget(new QLineEdit(kopf), 1);
            for (int i = 0; i < 4; ++i) z->addWidget(new QPushButton(QStringLiteral("Status"), kopf));
            for (int i = 0; i < 2; ++i) z->addWidget(new QToolButton(kopf));
            spalte->addWidget(kopf);
        }
        spalte->addStretch(1);
        rollen->setWidget(inhalt);
        l->addWidget(rollen);
        fenster.show();
        (void)QTest::qWaitForWindowExposed(&fenster);
        QApplication::setActiveWindow(&fenster);
        nachlaufen();
    }
    // The plain widgets of an open card, put below the first header row.
    QWidget* flaecheMachen(const Zahlen& z, QPlainTextEdit** notiz = nullptr) {
        auto* flaeche = new QWidget(inhalt);
        auto* fl = new FliessLayout(flaeche, 6, 6);
        for (int i = 0; i < z.labels; ++i) fl->addWidget(new QLabel(QStringLiteral("Etikett %1").arg(i), flaeche));
        for (int i = 0; i < z.knoepfe; ++i) fl->addWidget(new QPushButton(QStringLiteral("Tag %1").arg(i), flaeche));
        for (int i = 0; i < z.felder - (notiz ? 1 : 0); ++i)
            fl->addWidget(new QLineEdit(QStringLiteral("Feld %1").arg(i), flaeche));
        if (notiz) {
            *notiz = new QPlainTextEdit(flaeche);
            (*notiz)->setFixedSize(400, 48);
            fl->addWidget(*notiz);
        }
        fl->addWidget(new BodenBuehne(umgebung().plan(), z.buehne, flaeche));
        // As tall as the card's body: the list grows by as much and shows its scroll
        // bar, as the planner's does when the card opens.
        flaeche->setMinimumHeight(z.hoehe);
        spalte->insertWidget(1, flaeche);
        return flaeche;
    }
};

void BM_Boden_Oeffnen(benchmark::State& st) {
    const Zahlen z = zahlen();
    BodenFenster f(z.karten);
    long malen = 0;
    AlleMaler alle;
    long widgets = 0;
    for (auto _ : st) {
        const int alleVorher = alle.gemalt;
        QWidget* flaeche = f.flaecheMachen(z);
        Maler maler;
        maler.beobachten(flaeche, false);
        flaeche->show();
        bisGemalt(maler, 0);
        st.PauseTiming();
        widgets += alle.gemalt - alleVorher;
        malen += maler.gemalt;
        delete flaeche;
        nachlaufen();
        st.ResumeTiming();
    }
    st.counters["widgets"] = benchmark::Counter(double(widgets), benchmark::Counter::kAvgIterations);
    st.counters["malen"] = benchmark::Counter(double(malen), benchmark::Counter::kAvgIterations);
    st.counters["labels"] = z.labels;
    st.counters["knoepfe"] = z.knoepfe;
    st.counters["felder"] = z.felder;
    st.counters["karten"] = z.karten;
    st.counters["hoehe"] = z.hoehe;
}
BENCHMARK(BM_Boden_Oeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens the card and gives the note of its body, in view and focused as for a user
// typing in it; null, with the reason in `fehler`, when it cannot.
QPlainTextEdit* notizBereit(PlanerFenster& f, const char** fehler) {
    umgebung().state->openCue(umgebung().cueId);
    nachlaufen();
    PlanerCueCard* karte = f.karte();
    auto* koerper = karte ? qobject_cast<PlanerCueKoerper*>(karte->koerper()) : nullptr;
    if (!koerper) {
        *fehler = "no open card";
        return nullptr;
    }
    QPlainTextEdit* notiz = koerper->notizFeld();
    QScrollBar* leiste = f.planer->liste()->verticalScrollBar();
    leiste->setValue(leiste->maximum());
    notiz->setFocus();
    nachlaufen();
    if (notiz->mapTo(&f.fenster, QPoint(0, notiz->height())).y() > f.fenster.height()) {
        *fehler = "note out of view";
        return nullptr;
    }
    return notiz;
}

void BM_Karte_Notiztaste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    PlanerFenster f;
    const char* fehler = nullptr;
    QPlainTextEdit* notiz = notizBereit(f, &fehler);
    if (!notiz) {
        st.SkipWithError(fehler);
        return;
    }
    PlanerCueCard* karte = f.karte();
    Maler maler;
    maler.beobachten(notiz->viewport(), false);
    Maler danach;
    danach.beobachten(karte, true);
    long malen = 0, nachmalen = 0;
    int i = 0;
    AlleMaler alle;
    long widgets = 0;
    for (auto _ : st) {
        const int alleVorher = alle.gemalt;
        const int vorher = maler.gemalt;
        // Alternating letter and backspace keeps the note short.
        QTest::keyClick(notiz, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        bisGemalt(maler, vorher);
        st.PauseTiming();
        widgets += alle.gemalt - alleVorher;
        malen += maler.gemalt - vorher;
        const int bisher = danach.gemalt;
        nachlaufen();
        nachmalen += danach.gemalt - bisher;
        st.ResumeTiming();
    }
    st.counters["widgets"] = benchmark::Counter(double(widgets), benchmark::Counter::kAvgIterations);
    st.counters["malen"] = benchmark::Counter(double(malen), benchmark::Counter::kAvgIterations);
    st.counters["nachmalen"] = benchmark::Counter(double(nachmalen), benchmark::Counter::kAvgIterations);
    s.flushPendingSave();
    s.toggleCue(umgebung().cueId);
    nachlaufen();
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

// The floor's note field among the plain widgets, focused, each key stored in `u`'s
// state.
QPlainTextEdit* bodenNotizBereit(BodenFenster& f, const Zahlen& z, KartenUmgebung& u) {
    QPlainTextEdit* notiz = nullptr;
    f.flaecheMachen(z, &notiz);
    notiz->setPlainText(u.state->findCue(u.cueId)->cue->notes);
    QObject::connect(notiz, &QPlainTextEdit::textChanged, notiz, [&u, notiz] {
        CueAenderung a;
        a.notes = notiz->toPlainText();
        u.state->updateCue(u.sceneId, u.cueId, a);
    });
    notiz->setFocus();
    notiz->moveCursor(QTextCursor::End);
    nachlaufen();
    return notiz;
}

// The fair floor of the keystroke: a plain note field among the plain widgets of the
// opening floor, each key stored through the same operation, the frame painted.
void BM_Boden_Notiztaste(benchmark::State& st) {
    AppState& s = *umgebung().state;
    const Zahlen z = zahlen();
    BodenFenster f(z.karten);
    QPlainTextEdit* notiz = bodenNotizBereit(f, z, umgebung());
    Maler maler;
    maler.beobachten(notiz->viewport(), false);
    long malen = 0;
    int i = 0;
    AlleMaler alle;
    long widgets = 0;
    for (auto _ : st) {
        const int alleVorher = alle.gemalt;
        const int vorher = maler.gemalt;
        QTest::keyClick(notiz, (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A);
        bisGemalt(maler, vorher);
        st.PauseTiming();
        widgets += alle.gemalt - alleVorher;
        malen += maler.gemalt - vorher;
        nachlaufen();
        st.ResumeTiming();
    }
    st.counters["widgets"] = benchmark::Counter(double(widgets), benchmark::Counter::kAvgIterations);
    st.counters["malen"] = benchmark::Counter(double(malen), benchmark::Counter::kAvgIterations);
    s.flushPendingSave();
}
BENCHMARK(BM_Boden_Notiztaste)->Unit(benchmark::kMillisecond)->UseRealTime();

// The middle one of the times (0 for none).
double median(std::vector<double> zeiten) {
    if (zeiten.empty()) return 0;
    const auto mitte = zeiten.begin() + std::ptrdiff_t(zeiten.size() / 2);
    std::nth_element(zeiten.begin(), mitte, zeiten.end());
    return *mitte;
}

// The keystroke and its fair floor in turns: each iteration one key in the open card's
// note and one in the floor's note, each timed until its frame is painted, so that
// both meet the same load of the machine. Before each key its window is made the
// active one and the event loop settles (not timed): each key is typed as in the
// steps above, into the focused field of the active window. The floor stores into a
// state of its own holding the same production, so that the planner, which follows
// the first state, does not build on the floor's keys (the floor above has no screen
// attached either). Counters: `karte_ms` and `boden_ms` per key, `verhaeltnis` the
// card's time over the floor's; the same of the middle keys (`karte_median_ms`,
// `boden_median_ms`, `verhaeltnis_median`), which a key that the busy machine put
// aside for a while does not move; `malen` and `boden_malen` the paints of the two
// note fields per key, `nachmalen` the card's paints after its key's frame.
void BM_Notiztaste_ImWechsel(benchmark::State& st) {
    KartenUmgebung& u = umgebung();
    KartenUmgebung& b = bodenUmgebung();
    const Zahlen z = zahlen();
    BodenFenster boden(z.karten);
    QPlainTextEdit* bodenNotiz = bodenNotizBereit(boden, z, b);
    PlanerFenster f;
    const char* fehler = nullptr;
    QPlainTextEdit* notiz = notizBereit(f, &fehler);
    if (!notiz) {
        st.SkipWithError(fehler);
        return;
    }
    // Makes `fenster` the active window and lets the event loop settle; false when
    // `feld` did not get the focus back.
    const auto aktivieren = [](QWidget& fenster, QPlainTextEdit* feld) {
        QApplication::setActiveWindow(&fenster);
        nachlaufen();
        return feld->hasFocus();
    };
    Maler maler;
    maler.beobachten(notiz->viewport(), false);
    Maler bodenMaler;
    bodenMaler.beobachten(bodenNotiz->viewport(), false);
    Maler danach;
    danach.beobachten(f.karte(), true);
    double karteMs = 0, bodenMs = 0;
    std::vector<double> karteZeiten, bodenZeiten;
    long malen = 0, bodenMalen = 0, nachmalen = 0;
    int i = 0;
    QElapsedTimer uhr;
    for (auto _ : st) {
        // Alternating letter and backspace keeps both notes short.
        const Qt::Key taste = (i++ % 2) ? Qt::Key_Backspace : Qt::Key_A;
        if (!aktivieren(f.fenster, notiz)) {
            st.SkipWithError("card's note without focus");
            break;
        }
        const int vorher = maler.gemalt;
        uhr.start();
        QTest::keyClick(notiz, taste);
        bisGemalt(maler, vorher);
        karteZeiten.push_back(double(uhr.nsecsElapsed()) / 1e6);
        karteMs += karteZeiten.back();
        malen += maler.gemalt - vorher;
        const int bisher = danach.gemalt;
        nachlaufen();
        nachmalen += danach.gemalt - bisher;

        if (!aktivieren(boden.fenster, bodenNotiz)) {
            st.SkipWithError("floor's note without focus");
            break;
        }
        const int bodenVorher = bodenMaler.gemalt;
        uhr.start();
        QTest::keyClick(bodenNotiz, taste);
        bisGemalt(bodenMaler, bodenVorher);
        bodenZeiten.push_back(double(uhr.nsecsElapsed()) / 1e6);
        bodenMs += bodenZeiten.back();
        bodenMalen += bodenMaler.gemalt - bodenVorher;
        nachlaufen();
    }
    const double n = double(std::max<int64_t>(1, st.iterations()));
    st.counters["karte_ms"] = karteMs / n;
    st.counters["boden_ms"] = bodenMs / n;
    st.counters["verhaeltnis"] = bodenMs > 0 ? karteMs / bodenMs : 0;
    const double karteMitte = median(karteZeiten);
    const double bodenMitte = median(bodenZeiten);
    st.counters["karte_median_ms"] = karteMitte;
    st.counters["boden_median_ms"] = bodenMitte;
    st.counters["verhaeltnis_median"] = bodenMitte > 0 ? karteMitte / bodenMitte : 0;
    st.counters["malen"] = double(malen) / n;
    st.counters["boden_malen"] = double(bodenMalen) / n;
    st.counters["nachmalen"] = double(nachmalen) / n;
    u.state->flushPendingSave();
    b.state->flushPendingSave();
    u.state->toggleCue(u.cueId);
    nachlaufen();
}
BENCHMARK(BM_Notiztaste_ImWechsel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The state and its workers end while the application object stands.
    gUmgebung.reset();
    gBodenUmgebung.reset();
    abschliessen();
    return 0;
}
