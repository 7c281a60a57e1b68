// The wheel steps a combo box, spin box or slider only when it has the focus; over one
// without the focus it scrolls the page around it, and it never gives such a control
// the focus. Wheels as the window system delivers them (spontaneous: the toolkit then
// hands out wheel focus and offers an ignored wheel to the parents).

#include "views/programm/kulisso_app.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// One notch down over the middle of `w`, to what lies under the pointer there.
void radUeber(QWidget* w) {
    QWidget* fenster = w->window();
    const QPoint punkt = w->mapTo(fenster, w->rect().center());
    QWidget* ziel = fenster->childAt(punkt);
    ASSERT_NE(ziel, nullptr);
    const QPointF ort = ziel->mapFrom(fenster, punkt);
    QWheelEvent e(ort, ziel->mapToGlobal(ort), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(ziel, &e);
}

struct ReglerFall {
    const char* art;
    std::function<QWidget*()> machen;
    std::function<double(QWidget*)> wert;
};

TEST(RadWache, RegelnNurMitFokusSonstRolltDieSeite) {
    KulissoApp app;  // the program's root view sets the guard up
    const QList<ReglerFall> faelle{
        {"Auswahl",
         [] {
             auto* c = new QComboBox;
             c->addItems({"Alle", "Nur lesen", "Bearbeiten"});
             return c;
         },
         [](QWidget* w) { return double(static_cast<QComboBox*>(w)->currentIndex()); }},
        {"Auswahl mit Feld",
         [] {
             auto* c = new QComboBox;
             c->setEditable(true);
             c->addItems({"A", "B", "C"});
             return c;
         },
         [](QWidget* w) { return double(static_cast<QComboBox*>(w)->currentIndex()); }},
        {"Zahl",
         [] {
             auto* s = new QSpinBox;
             s->setRange(0, 100);
             s->setValue(50);
             return s;
         },
         [](QWidget* w) { return double(static_cast<QSpinBox*>(w)->value()); }},
        {"Kommazahl",
         [] {
             auto* s = new QDoubleSpinBox;
             s->setRange(0, 100);
             s->setValue(50);
             return s;
         },
         [](QWidget* w) { return static_cast<QDoubleSpinBox*>(w)->value(); }},
        {"Schieber",
         [] {
             auto* s = new QSlider(Qt::Horizontal);
             s->setRange(0, 100);
             s->setValue(50);
             return s;
         },
         [](QWidget* w) { return double(static_cast<QSlider*>(w)->value()); }},
    };
    for (const ReglerFall& fall : faelle) {
        SCOPED_TRACE(fall.art);
        QWidget fenster;
        fenster.resize(400, 300);
        auto* l = new QVBoxLayout(&fenster);
        auto* seite = new QScrollArea;
        l->addWidget(seite);
        auto* innen = new QWidget;
        auto* v = new QVBoxLayout(innen);
        auto* anderes = new QSpinBox;  // where the focus is before
        v->addWidget(anderes);
        QWidget* regler = fall.machen();
        v->addWidget(regler);
        v->addSpacing(2000);
        seite->setWidget(innen);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        QApplication::setActiveWindow(&fenster);
        anderes->setFocus();
        QCoreApplication::processEvents();
        QScrollBar* leiste = seite->verticalScrollBar();
        const double vorher = fall.wert(regler);

        radUeber(regler);
        EXPECT_EQ(fall.wert(regler), vorher);
        EXPECT_FALSE(regler->hasFocus());
        EXPECT_TRUE(anderes->hasFocus());
        EXPECT_GT(leiste->value(), 0);

        // With the focus it is the control's wheel, and the page stays.
        leiste->setValue(0);
        regler->setFocus();
        QCoreApplication::processEvents();
        radUeber(regler);
        EXPECT_NE(fall.wert(regler), vorher);
        EXPECT_EQ(leiste->value(), 0);

        // The page's own scroll bar keeps its wheel without the focus.
        anderes->setFocus();
        leiste->show();
        radUeber(leiste);
        EXPECT_GT(leiste->value(), 0);
    }
}

}  // namespace
