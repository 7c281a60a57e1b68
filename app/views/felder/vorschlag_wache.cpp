#include "views/felder/vorschlag_wache.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace kulisso {

namespace {

// The open list of suggestions `o` belongs to: a completer shows an item view as a popup
// and hands its keyboard focus on to the field it completes (a menu or a combo box's list
// does neither).
QAbstractItemView* offeneVorschlaege(QObject* o) {
    auto* liste = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    if (!liste || !liste->focusProxy() || !o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    return w == liste || liste->isAncestorOf(w) ? liste : nullptr;
}

class VorschlagWache : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return QObject::eventFilter(o, e);
        QAbstractItemView* liste = offeneVorschlaege(o);
        if (!liste) return QObject::eventFilter(o, e);
        const auto* druck = static_cast<QMouseEvent*>(e);
        const QPoint wo = druck->globalPosition().toPoint();
        if (liste->rect().contains(liste->mapFromGlobal(wo))) return QObject::eventFilter(o, e);
        // Closed first, so the press finds the window as it is without the list; the
        // toolkit's own replay (where the windowing has one) is told to stay away, or the
        // press would come twice.
        liste->setAttribute(Qt::WA_NoMouseReplay);
        liste->hide();
        QWidget* ziel = QApplication::widgetAt(wo);
        QWindow* fenster = ziel ? ziel->window()->windowHandle() : nullptr;
        // Behind a dialog that waits for an answer a press reaches nothing.
        const QWidget* dialog = QApplication::activeModalWidget();
        if (fenster && (!dialog || ziel->window() == dialog)) {
            // Posted, as the toolkit replays a press: delivered once the list is gone, to
            // the widget under the pointer, which thereby holds the press for the release.
            const QPointF innen = fenster->mapFromGlobal(druck->globalPosition());
            auto* neu = new QMouseEvent(QEvent::MouseButtonPress, innen, innen, druck->globalPosition(), druck->button(),
                                        druck->buttons(), druck->modifiers(), druck->pointingDevice());
            neu->setTimestamp(druck->timestamp());
            QCoreApplication::postEvent(fenster, neu);
        }
        return true;
    }
};

}  // namespace

void vorschlagWacheEinrichten() {
    static QPointer<VorschlagWache> wache;
    if (wache || !qApp) return;
    wache = new VorschlagWache(qApp);
    qApp->installEventFilter(wache);
}

}  // namespace kulisso
