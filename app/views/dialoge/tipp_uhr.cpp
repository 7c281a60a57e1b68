#include "views/dialoge/tipp_uhr.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

namespace kulisso {

TippUhr::TippUhr(QWidget* widget, int ms, TippBei tippBei)
    : QObject(widget), widget_(widget), tippBei_(std::move(tippBei)) {
    setObjectName(QStringLiteral("tipp-uhr"));
    uhr_.setSingleShot(true);
    // A precise timer: a coarse one may run out a little before its time.
    uhr_.setTimerType(Qt::PreciseTimer);
    uhr_.setInterval(ms);
    connect(&uhr_, &QTimer::timeout, this, &TippUhr::zeigen);
    // Moves within the widget tell which area the pointer is on.
    if (tippBei_) widget_->setMouseTracking(true);
    widget_->installEventFilter(this);
}

TippUhr::Tipp TippUhr::tippBei(QPoint p) const {
    if (tippBei_) return tippBei_(p);
    return {widget_->toolTip(), widget_->rect()};
}

bool TippUhr::eventFilter(QObject* o, QEvent* e) {
    if (o != widget_) return false;
    switch (e->type()) {
    case QEvent::ToolTip: return true;  // shown by the timer instead
    case QEvent::Enter:
    case QEvent::MouseMove: {
        if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton) break;
        drin_ = true;
        ort_ = e->type() == QEvent::Enter ? static_cast<QEnterEvent*>(e)->position().toPoint()
                                          : static_cast<QMouseEvent*>(e)->position().toPoint();
        const Tipp t = tippBei(ort_);
        if (t.text.isEmpty()) {
            uhr_.stop();
            bereich_ = {};
        } else if (t.bereich != bereich_) {
            // A new area starts the wait again; moving within the same one lets it run.
            bereich_ = t.bereich;
            uhr_.start();
        }
        break;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        drin_ = e->type() == QEvent::MouseButtonPress;
        uhr_.stop();
        bereich_ = {};
        break;
    default: break;
    }
    return false;
}

void TippUhr::zeigen() {
    if (!drin_ || !widget_->isVisible()) return;
    const Tipp t = tippBei(ort_);
    if (t.text.isEmpty() || t.bereich != bereich_) return;
    QToolTip::showText(widget_->mapToGlobal(ort_), t.text, widget_, t.bereich);
}

}  // namespace kulisso
