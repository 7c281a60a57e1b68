/*
 * The filter object is a direct child of the widget it watches, which is how `setzen` and `von`
 * find it again and why it goes when the widget goes. Entering starts a single-shot timer, while
 * leaving, hiding or a press stops it. When the time runs out, the widget's state is checked once
 * more before the text is shown.
 */
#include "views/dialoge/tipp_nach.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace kulisso {

namespace {
// Direct children only, so that the delay of a nested widget is not taken for that of `w`.
TippNach* gegeben(const QWidget* w) { return w ? w->findChild<TippNach*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }
}  // namespace

TippNach::TippNach(QWidget* w, int ms) : QObject(w), w_(w), uhr_(new QTimer(this)) {
    uhr_->setSingleShot(true);
    uhr_->setInterval(ms);
    connect(uhr_, &QTimer::timeout, this, [this] {
        if (drueber_ && w_->isVisible() && !w_->toolTip().isEmpty())
            QToolTip::showText(QCursor::pos(), w_->toolTip(), w_, w_->rect());
    });
    w->installEventFilter(this);
}

void TippNach::setzen(QWidget* w, int ms) {
    TippNach* t = gegeben(w);
    if (ms <= 0) {
        // Deleting the object also removes its event filter and timer; without one this is a
        // delete of null, which does nothing.
        delete t;
        return;
    }
    if (t) t->uhr_->setInterval(ms);
    else new TippNach(w, ms);
}

int TippNach::von(const QWidget* w) {
    const TippNach* t = gegeben(w);
    return t ? t->uhr_->interval() : 0;
}

bool TippNach::eventFilter(QObject* o, QEvent* e) {
    if (o != w_) return false;
    switch (e->type()) {
    case QEvent::ToolTip:
        // The toolkit's own tooltip would come at its delay; this one comes from the timer.
        return true;
    case QEvent::Enter:
        drueber_ = true;
        uhr_->start();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        drueber_ = false;
        uhr_->stop();
        break;
    case QEvent::MouseButtonPress:
        // `drueber_` stays true after a press, but the timer starts again only at the next Enter.
        uhr_->stop();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace kulisso
