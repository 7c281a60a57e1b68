// The ground-plan editor as a user meets it, on a plan of 4,000 elements over 20 layers
// in a 1280 × 800 offscreen window, each step ending at a counted paint of the canvas.
//
// - Opening the editor from the library to its first painted frame, against a floor in
//   the same run: as many plain Qt buttons, labels and rows in the same layout and a
//   widget painting the plan with `GBEditorPainter`, put into a window of the same size
//   that stands (as the editor opens in the library's window, not in a new one).
// - Dragging one element through 200 mouse moves (alignment guides against all 4,000
//   bounds), each to its repainted canvas, against a partial repaint of the region the
//   element leaves and enters in plain Qt (the plan under it from a kept picture, the
//   element drawn over it), by the same steps. The panels' rebuilds during the drag are
//   counted and reported (they should stay 0). Goal: at most 16 ms per move.

#include "models/production.h"
#include "providers/app_state.h"
#include "screens/grundbuehnen/gb_editor.h"
#include "screens/grundbuehnen/grundbuehnen_screen.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "utils/grundbuehne/gb_painter.h"
#include "utils/host/abschluss.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace kulisso;

namespace {

template <class F>
void warte(F bedingung) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung() && uhr.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

Grundbuehne grosserPlan() {
    Grundbuehne plan;
    plan.layers.clear();
    for (int i = 0; i < 20; ++i) plan.layers << StageLayer{QStringLiteral("l%1").arg(i + 1), QStringLiteral("Ebene %1").arg(i + 1), true};
    std::mt19937 zufall(11);
    std::uniform_real_distribution<double> x(0, 660), y(0, 390), g(8, 40);
    for (int i = 0; i < 4000; ++i) {
        StageElem e;
        e.layerId = plan.layers[i % 20].id;
        e.type = i % 3 == 0 ? StageElemType::circle : StageElemType::rect;
        if (e.type == StageElemType::circle) e.cx = x(zufall), e.cy = y(zufall), e.rx = g(zufall) / 2, e.ry = g(zufall) / 2;
        else e.x = x(zufall), e.y = y(zufall), e.w = g(zufall), e.h = g(zufall);
        plan.elems << e;
    }
    return plan;
}

struct Umgebung {
    QTemporaryDir ordner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> fenster;
    GrundbuehnenScreen* screen = nullptr;
    // The floor's window: the editor opens in a window that stands, so does the floor.
    std::unique_ptr<QWidget> bodenFenster;

    Umgebung() {
        state = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        state->init();
        state->currentProduction()->grundbuehnen = {grosserPlan()};
        state->flushPendingSave();
        fenster = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(fenster.get());
        l->setContentsMargins(0, 0, 0, 0);
        screen = new GrundbuehnenScreen(*state, fenster.get());
        l->addWidget(screen);
        fenster->resize(1280, 800);
        fenster->show();
        warte([&] { return fenster->isVisible() && screen->liste()->isVisible(); });
        bodenFenster = std::make_unique<QWidget>();
        auto* bl = new QVBoxLayout(bodenFenster.get());
        bl->setContentsMargins(0, 0, 0, 0);
        bodenFenster->resize(1280, 800);
        bodenFenster->show();
        (void)QTest::qWaitForWindowExposed(bodenFenster.get());
    }
    const QString planId() const { return state->currentProduction()->grundbuehnen[0].id; }
};

std::unique_ptr<Umgebung> gUmgebung;

Umgebung& umgebung() {
    if (!gUmgebung) gUmgebung = std::make_unique<Umgebung>();
    return *gUmgebung;
}

// The floor of opening: the same number of plain controls in the same layout and a
// widget painting the plan.
class BodenCanvas : public QWidget {
public:
    BodenCanvas(const Grundbuehne& plan, QWidget* parent) : QWidget(parent), plan_(plan) {}
    int gemalt = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++gemalt;
        QPainter p(this);
        p.fillRect(rect(), QColor(0x16, 0x16, 0x16));
        const double r = plan_.aspectRatio();
        double bw = width(), bh = bw / r;
        if (bh > height()) bh = height(), bw = bh * r;
        p.translate((width() - bw) / 2, (height() - bh) / 2);
        GBEditorBild bild;
        GBEditorPainter(plan_, bilder_, bild).paint(p, QSizeF(bw, bh));
    }

private:
    const Grundbuehne& plan_;
    GbBilder bilder_;
};

QWidget* bodenEditor(const Grundbuehne& plan, QWidget* eltern, BodenCanvas*& canvas) {
    auto* w = new QWidget(eltern);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* oben = new QHBoxLayout;
    for (int i = 0; i < 20; ++i) oben->addWidget(new QToolButton(w));
    l->addLayout(oben);
    auto* mitte = new QHBoxLayout;
    auto* seite = new QVBoxLayout;
    for (int i = 0; i < 14; ++i) seite->addWidget(new QToolButton(w));
    mitte->addLayout(seite);
    canvas = new BodenCanvas(plan, w);
    mitte->addWidget(canvas, 1);
    auto* rechts = new QVBoxLayout;
    for (const StageLayer& lay : plan.layers) {
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(new QToolButton(w));
        zeile->addWidget(new QLabel(lay.name, w), 1);
        zeile->addWidget(new QToolButton(w));
        rechts->addLayout(zeile);
    }
    mitte->addLayout(rechts);
    l->addLayout(mitte, 1);
    auto* unten = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) unten->addWidget(new QLabel(QStringLiteral("Status"), w));
    l->addLayout(unten);
    return w;
}

GBEditor* editorOffen(Umgebung& u);

void BM_EditorOeffnen(benchmark::State& st) {
    Umgebung& u = umgebung();
    for (auto _ : st) {
        editorOffen(u);
        st.PauseTiming();
        u.screen->schliessen();
        warte([&] { return !u.screen->editor(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_EditorOeffnen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorOeffnenBoden(benchmark::State& st) {
    Umgebung& u = umgebung();
    const Grundbuehne& plan = u.state->currentProduction()->grundbuehnen[0];
    for (auto _ : st) {
        BodenCanvas* canvas = nullptr;
        QWidget* w = bodenEditor(plan, u.bodenFenster.get(), canvas);
        u.bodenFenster->layout()->addWidget(w);
        w->show();
        warte([&] { return canvas->gemalt > 0; });
        st.PauseTiming();
        delete w;
        st.ResumeTiming();
    }
}
BENCHMARK(BM_EditorOeffnenBoden)->Unit(benchmark::kMillisecond)->UseRealTime();

// The editor open on the plan, painted once.
GBEditor* editorOffen(Umgebung& u) {
    u.screen->oeffnen(u.planId());
    warte([&] { return u.screen->editor() && u.screen->editor()->canvas()->malZaehler() > 0; });
    return u.screen->editor();
}

void BM_Ziehen(benchmark::State& st) {
    Umgebung& u = umgebung();
    GBEditor* e = editorOffen(u);
    GbCanvas* c = e->canvas();
    Grundbuehne& plan = *e->plan();
    const QRectF b = *c->box();
    const StageElem& ziel = plan.elems[1];
    const QPointF start = b.topLeft() + QPointF((*ziel.x + 2) / plan.baseW() * b.width(), (*ziel.y + 2) / plan.baseH() * b.height());
    int aufbauten = 0;
    for (auto _ : st) {
        const int vorher = e->aufbauten();
        QMouseEvent druck(QEvent::MouseButtonPress, start, c->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(c, &druck);
        for (int i = 1; i <= 200; ++i) {
            const QPointF pos = start + QPointF(i * 1.5, i * 0.7);
            const int gemalt = c->malZaehler();
            QMouseEvent zug(QEvent::MouseMove, pos, c->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(c, &zug);
            warte([&] { return c->malZaehler() > gemalt; });
        }
        aufbauten += e->aufbauten() - vorher;
        st.PauseTiming();
        const QPointF ende = start + QPointF(300, 140);
        QMouseEvent los(QEvent::MouseButtonRelease, ende, c->mapToGlobal(ende), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(c, &los);
        e->_undo();
        st.ResumeTiming();
    }
    st.counters["panel_rebuilds_during_drag"] = aufbauten;
    u.screen->schliessen();
    warte([&] { return !u.screen->editor(); });
}
BENCHMARK(BM_Ziehen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of dragging: the plan painted once into a picture without the element, and
// per step the element's old and new places repainted from the picture with the
// element drawn over them: a partial repaint of the region left and entered, in plain
// Qt, on a widget of the canvas's size.
class BodenZiehen : public QWidget {
public:
    BodenZiehen(const Grundbuehne& plan, int index, QWidget* parent) : QWidget(parent), plan_(plan), elem_(plan.elems[index]) {
        plan_.elems.removeAt(index);
    }
    int gemalt = 0;
    void verschieben(double dx, double dy) {
        const QRect alt = ort();
        elem_.x = *elem_.x + dx;
        elem_.y = *elem_.y + dy;
        update(QRegion(alt) | ort());
    }

protected:
    void resizeEvent(QResizeEvent*) override { bild_ = QPixmap(); }
    void paintEvent(QPaintEvent*) override {
        ++gemalt;
        const QRectF b = box();
        if (bild_.isNull()) {
            bild_ = QPixmap(size());
            bild_.fill(QColor(0x16, 0x16, 0x16));
            QPainter p(&bild_);
            p.translate(b.topLeft());
            GBEditorBild leer;
            GBEditorPainter(plan_, bilder_, leer).paint(p, b.size());
        }
        QPainter p(this);
        p.drawPixmap(0, 0, bild_);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(b.topLeft());
        p.scale(b.width() / plan_.baseW(), b.height() / plan_.baseH());
        drawShape(p, elem_, elemFuellung(elem_), elemStift(elem_), bilder_, true);
    }

private:
    QRectF box() const {
        const double r = plan_.aspectRatio();
        double bw = width(), bh = bw / r;
        if (bh > height()) bh = height(), bw = bh * r;
        return QRectF((width() - bw) / 2, (height() - bh) / 2, bw, bh);
    }
    QRect ort() const {
        const QRectF b = box();
        const double sx = b.width() / plan_.baseW(), sy = b.height() / plan_.baseH();
        const QRectF e(*elem_.x, *elem_.y, *elem_.w, *elem_.h);
        return QRectF(b.left() + e.left() * sx, b.top() + e.top() * sy, e.width() * sx, e.height() * sy)
            .toAlignedRect()
            .adjusted(-3, -3, 3, 3);
    }
    Grundbuehne plan_;
    StageElem elem_;
    GbBilder bilder_;
    QPixmap bild_;
};

void BM_ZiehenBoden(benchmark::State& st) {
    Umgebung& u = umgebung();
    GBEditor* e = editorOffen(u);
    const QSize groesse = e->canvas()->size();
    const Grundbuehne plan = *e->plan();
    u.screen->schliessen();
    warte([&] { return !u.screen->editor(); });
    auto* boden = new BodenZiehen(plan, 1, u.bodenFenster.get());
    boden->setFixedSize(groesse);
    u.bodenFenster->layout()->addWidget(boden);
    boden->show();
    warte([&] { return boden->gemalt > 0; });
    const double f = plan.baseW() / (groesse.width() > 0 ? groesse.width() : 1);
    for (auto _ : st) {
        for (int i = 1; i <= 200; ++i) {
            const int gemalt = boden->gemalt;
            boden->verschieben(1.5 * f, 0.7 * f);
            warte([&] { return boden->gemalt > gemalt; });
        }
        st.PauseTiming();
        boden->verschieben(-300 * f, -140 * f);
        st.ResumeTiming();
    }
    delete boden;
}
BENCHMARK(BM_ZiehenBoden)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The state and its workers end while the application object stands.
    gUmgebung.reset();
    abschliessen();
    return 0;
}
