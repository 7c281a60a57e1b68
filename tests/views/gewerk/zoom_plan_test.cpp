// The zoomable plan offscreen: the steps of the buttons, Ctrl + wheel (taken, so it does
// not also scroll) by the factor e per 300, a trackpad pinch, a two-finger touch pinch
// (not below 10 apart, not with three fingers), zooming about a point, and the focus
// centred in window mode.

#include "hilfe.h"

#include "views/ansicht_hilfe.h"
#include "views/gewerk/zoom_plan.h"
#include "gemeinsam/warten.h"

#include <QLabel>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace kulisso::test {
namespace {

class ZoomPlanTest : public GewerkAnsichtTest {
protected:
    _ZoomPlan* plan(std::optional<QSizeF> fensterGroesse = std::nullopt, std::optional<QRectF> fokus = std::nullopt,
                    std::optional<double> maxBreite = std::nullopt) {
        _ZoomPlan::Angaben a;
        a.massstab = 1;
        a.maxBreite = maxBreite;
        a.groesse = [](double s) { return QSizeF(840 * s, 520 * s); };
        a.plan = [this](double s, QWidget* bisher) {
            massstaebe << s;
            return bisher ? bisher : new QWidget;
        };
        a.fenster = fensterGroesse;
        a.fokus = fokus;
        auto* z = new _ZoomPlan(std::move(a), fenster.get());
        fenster->show();
        z->show();
        QCoreApplication::processEvents();
        return z;
    }
    void klick(_ZoomPlan* z, const char* knopf) {
        z->findChild<QToolButton*>(QString::fromUtf8(knopf))->click();
    }
    void rad(QWidget* ziel, QPointF ort, int delta, Qt::KeyboardModifiers mod) {
        QWheelEvent e(ort, ziel->mapToGlobal(ort), QPoint(), QPoint(0, delta), Qt::NoButton, mod, Qt::NoScrollPhase,
                      false);
        QCoreApplication::sendEvent(ziel, &e);
    }
    void geste(QWidget* ziel, Qt::NativeGestureType typ, qreal wert, QPointF ort) {
        QNativeGestureEvent e(typ, QPointingDevice::primaryPointingDevice(), 2, ort, ort, ziel->mapToGlobal(ort), wert,
                              QPointF());
        QCoreApplication::sendEvent(ziel, &e);
    }
    QList<double> massstaebe;
};

TEST_F(ZoomPlanTest, StufenDerKnoepfe) {
    _ZoomPlan* z = plan(QSizeF(600, 400));
    EXPECT_EQ(z->findChild<QLabel*>(QStringLiteral("plan-zoom-wert"))->text(), QStringLiteral("100 %"));
    klick(z, "plan-zoom-weg");
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
    struct Fall {
        double von;
        const char* knopf;
        double nach;
    };
    for (const Fall& f : {Fall{1.3, "plan-zoom-hin", 1.5}, Fall{1.3, "plan-zoom-weg", 1.25},
                          Fall{1.5, "plan-zoom-weg", 1.25}, Fall{1.0, "plan-zoom-hin", 1.25},
                          Fall{3.0, "plan-zoom-hin", 4.0}, Fall{4.0, "plan-zoom-hin", 4.0}}) {
        SCOPED_TRACE(std::to_string(f.von) + f.knopf);
        z->_zoomen(f.von);
        klick(z, f.knopf);
        EXPECT_DOUBLE_EQ(z->zoom(), f.nach);
    }
    EXPECT_EQ(z->findChild<QLabel*>(QStringLiteral("plan-zoom-wert"))->text(), QStringLiteral("400 %"));
    // The plan is drawn at base scale × zoom.
    EXPECT_DOUBLE_EQ(massstaebe.last(), 4.0);
    EXPECT_EQ(z->plan()->size(), QSize(3360, 2080));
    klick(z, "plan-zoom-ganz");
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
    // Clamped on both ends.
    z->_zoomen(0.2);
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
    z->_zoomen(9);
    EXPECT_DOUBLE_EQ(z->zoom(), 4.0);
    EXPECT_EQ(z->findChild<QToolButton*>(QStringLiteral("plan-zoom-hin"))->toolTip(), QStringLiteral("Vergrößern"));
}

TEST_F(ZoomPlanTest, StrgUndRadZoomenUmDenZeiger) {
    _ZoomPlan* z = plan(QSizeF(600, 400));
    QWidget* sicht = z->bereich()->viewport();
    z->_zoomen(4.0);
    QCoreApplication::processEvents();
    const QPointF zeiger(150, 100);
    // The plan point under the pointer, before.
    const QPointF vorher = (z->scrollStand() + zeiger - z->_einzug(z->zoom())) / z->zoom();
    rad(sicht, zeiger, -300, Qt::ControlModifier);  // toward the user: out, by e
    EXPECT_NEAR(z->zoom(), 4.0 / std::exp(1.0), 1e-9);
    const QPointF nachher = (z->scrollStand() + zeiger - z->_einzug(z->zoom())) / z->zoom();
    EXPECT_NEAR(nachher.x(), vorher.x(), 1.0);
    EXPECT_NEAR(nachher.y(), vorher.y(), 1.0);
    rad(sicht, zeiger, 300, Qt::MetaModifier);  // away: in, by e
    EXPECT_NEAR(z->zoom(), 4.0, 1e-9);
    rad(sicht, zeiger, -3000, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
    rad(sicht, zeiger, 3000, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(z->zoom(), 4.0);

    // Without the modifier the wheel scrolls and leaves the zoom.
    z->bereich()->verticalScrollBar()->setValue(0);
    rad(sicht, zeiger, -120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(z->zoom(), 4.0);
    EXPECT_GT(z->bereich()->verticalScrollBar()->value(), 0);
    // With it, the wheel is taken: no scrolling besides the zoom's own jump.
    const int senkrecht = z->bereich()->verticalScrollBar()->value();
    rad(sicht, zeiger, 10, Qt::ControlModifier);  // already at 400 %
    EXPECT_EQ(z->bereich()->verticalScrollBar()->value(), senkrecht);
}

TEST_F(ZoomPlanTest, TrackpadPinch) {
    _ZoomPlan* z = plan(QSizeF(600, 400));
    QWidget* ziel = z->plan();
    const QPointF ort(100, 100);
    geste(ziel, Qt::BeginNativeGesture, 0, ort);
    geste(ziel, Qt::ZoomNativeGesture, 0.005, ort);  // below the threshold of 0.01
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
    geste(ziel, Qt::ZoomNativeGesture, 0.5, ort);
    EXPECT_NEAR(z->zoom(), 1.005 * 1.5, 1e-9);
    geste(ziel, Qt::EndNativeGesture, 0, ort);
    geste(ziel, Qt::BeginNativeGesture, 0, ort);
    geste(ziel, Qt::ZoomNativeGesture, -0.9, ort);
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
}

TEST_F(ZoomPlanTest, ZweiFinger) {
    _ZoomPlan* z = plan(QSizeF(600, 400));
    ASSERT_TRUE(aktivieren(fenster.get()));
    QPointingDevice* touch = QTest::createTouchDevice();
    QWidget* sicht = z->bereich()->viewport();
    const QPoint a(200, 200), b(300, 200);

    // Two fingers 100 apart, spread to 200: twice the zoom.
    QTest::touchEvent(sicht, touch).press(0, a);
    QTest::touchEvent(sicht, touch).stationary(0).press(1, b);
    QTest::touchEvent(sicht, touch).move(0, QPoint(150, 200)).move(1, QPoint(350, 200));
    EXPECT_NEAR(z->zoom(), 2.0, 0.01);
    // A third finger neither restarts nor zooms while three are down.
    QTest::touchEvent(sicht, touch).stationary(0).stationary(1).press(2, QPoint(250, 300));
    QTest::touchEvent(sicht, touch).move(0, QPoint(100, 200)).stationary(1).stationary(2);
    EXPECT_NEAR(z->zoom(), 2.0, 0.01);
    // One of three lifted: the two left go on against the first distance (100).
    QTest::touchEvent(sicht, touch).stationary(0).stationary(1).release(2, QPoint(250, 300));
    QTest::touchEvent(sicht, touch).move(0, QPoint(200, 200)).move(1, QPoint(450, 200));
    EXPECT_NEAR(z->zoom(), 2.5, 0.01);
    // Lifting one of two ends the pinch.
    QTest::touchEvent(sicht, touch).stationary(0).release(1, QPoint(450, 200));
    QTest::touchEvent(sicht, touch).move(0, QPoint(100, 200));
    EXPECT_NEAR(z->zoom(), 2.5, 0.01);
    QTest::touchEvent(sicht, touch).release(0, QPoint(100, 200));

    // Fingers that start less than 10 apart do not zoom.
    z->_zoomen(1.0);
    QTest::touchEvent(sicht, touch).press(0, QPoint(200, 200));
    QTest::touchEvent(sicht, touch).stationary(0).press(1, QPoint(205, 200));
    QTest::touchEvent(sicht, touch).move(0, QPoint(100, 200)).move(1, QPoint(300, 200));
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);
    QTest::touchEvent(sicht, touch).release(0, QPoint(100, 200)).release(1, QPoint(300, 200));
}

TEST_F(ZoomPlanTest, FensterUndFokus) {
    // Without a window: as large as the plan at the base scale, width capped.
    _ZoomPlan* frei = plan(std::nullopt, std::nullopt, 600.0);
    EXPECT_EQ(frei->size(), QSize(600, 520));
    frei->_zoomen(2.0);
    QCoreApplication::processEvents();
    EXPECT_GT(frei->bereich()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(frei->bereich()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(frei->size(), QSize(600, 520));

    // Window mode with a focus: its centre stands at the window's centre after the
    // first frame and after "Show all".
    const QRectF fokus(600, 300, 100, 100);
    _ZoomPlan* z = plan(QSizeF(400, 300), fokus);
    EXPECT_EQ(z->size(), QSize(400, 300));
    const auto mitteDesFokus = [&] { return z->_imFenster(fokus.center() * z->zoom()); };
    ASSERT_TRUE(warteBis([&] { return QLineF(mitteDesFokus(), QPointF(200, 150)).length() < 1.5; }))
        << mitteDesFokus().x() << "," << mitteDesFokus().y();
    // The padding gives just the room to bring the focus to the centre.
    const QMarginsF rand = z->_rand(1.0);
    EXPECT_DOUBLE_EQ(rand.left(), 0);
    EXPECT_DOUBLE_EQ(rand.top(), 0);
    EXPECT_DOUBLE_EQ(rand.right(), 10);  // 400 / 2 − (840 − 650)
    EXPECT_DOUBLE_EQ(rand.bottom(), 0);
    z->_zoomen(3.0, QPointF(10, 10));
    z->bereich()->horizontalScrollBar()->setValue(0);
    klick(z, "plan-zoom-ganz");
    ASSERT_TRUE(warteBis([&] { return QLineF(mitteDesFokus(), QPointF(200, 150)).length() < 1.5; }));
    EXPECT_DOUBLE_EQ(z->zoom(), 1.0);

    // A plan smaller than its window stands centred on its own centre.
    _ZoomPlan::Angaben a = z->angaben();
    a.fokus.reset();
    a.fenster = QSizeF(2000, 1000);
    z->setAngaben(a);
    EXPECT_DOUBLE_EQ(z->_rand(1.0).left(), 580);
    EXPECT_DOUBLE_EQ(z->_rand(1.0).top(), 240);
}

}  // namespace
}  // namespace kulisso::test
