#include "views/felder/rad_wache.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>

namespace kulisso {

namespace {

// A control whose value the wheel steps.
bool stelltMitRad(const QObject* o) {
    if (qobject_cast<const QComboBox*>(o) || qobject_cast<const QAbstractSpinBox*>(o)) return true;
    return qobject_cast<const QAbstractSlider*>(o) && !qobject_cast<const QScrollBar*>(o);
}

// The control a wheel over `w` would step: `w` or the control it is part of (the field
// of a spin box or of an editable combo box), within its window.
QWidget* reglerUnter(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (stelltMitRad(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

class RadWache : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Polish) {
            // The toolkit hands the focus to a control with wheel focus before its wheel
            // is delivered, which would make every control under the pointer the focused
            // one; a click and Tab still give it.
            if (stelltMitRad(o)) {
                auto* w = static_cast<QWidget*>(o);
                if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
            }
        } else if (e->type() == QEvent::Wheel && o->isWidgetType()) {
            QWidget* regler = reglerUnter(static_cast<QWidget*>(o));
            if (regler && !regler->hasFocus()) {
                // Not taken: the application offers the wheel to the parents in turn.
                e->ignore();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void radWacheEinrichten() {
    static QPointer<RadWache> wache;
    if (wache || !qApp) return;
    wache = new RadWache(qApp);
    qApp->installEventFilter(wache);
}

}  // namespace kulisso
