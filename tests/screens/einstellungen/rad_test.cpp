// The wheel over the settings pages: scrolling past a combo box, spin box or slider on
// any page leaves its value alone (the role picker of a production once changed to
// "Nur lesen" so).

#include "es_hilfe.h"

#include "views/felder/rad_wache.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

class EsRad : public kulisso::test::EsTest {};

// What the control shows, to see whether the wheel changed it.
QString reglerStand(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) return QString::number(s->value());
    return {};
}

TEST_F(EsRad, RadUeberReglernOhneFokusAendertKeinenWert) {
    radWacheEinrichten();  // as the program's root view does
    int geprueft = 0;
    for (const QString& k : SettingsScreen::kategorien()) {
        SCOPED_TRACE(k.toStdString());
        oeffnen(k);
        ruhe();
        QList<QWidget*> regler;
        for (QWidget* w : es().findChildren<QWidget*>())
            if ((qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                 (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w))) &&
                w->isVisible() && w->isEnabled() && !w->visibleRegion().isEmpty())
                regler << w;
        for (QWidget* w : regler) {
            SCOPED_TRACE(w->objectName().toStdString());
            es().setFocus();
            const QString vorher = reglerStand(w);
            const QPoint punkt = w->mapTo(fenster_.get(), w->visibleRegion().boundingRect().center());
            QWidget* ziel = fenster_->childAt(punkt);
            ASSERT_NE(ziel, nullptr);
            for (const int delta : {-120, 120}) {
                const QPointF ort = ziel->mapFrom(fenster_.get(), punkt);
                QWheelEvent e(ort, ziel->mapToGlobal(ort), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
                QSpontaneKeyEvent::setSpontaneous(&e);
                qApp->notify(ziel, &e);
            }
            EXPECT_EQ(reglerStand(w), vorher);
            EXPECT_FALSE(w->hasFocus());
            ++geprueft;
        }
    }
    EXPECT_GT(geprueft, 0);
}

}  // namespace
