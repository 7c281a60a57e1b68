#include "views/anordnung/scrollende_leiste.h"

#include "views/listen/sicht_liste.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

namespace kulisso {

ScrollendeLeiste::ScrollendeLeiste(QWidget* zeile, QWidget* parent) : QScrollArea(parent), zeile_(zeile) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // The holder may not shrink below its natural width (no shrink flag in its policy),
    // and grows with the space; the scroll area then scrolls whatever does not fit.
    auto* halter = new QWidget;
    halter->setAutoFillBackground(false);
    halter->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    auto* l = new QHBoxLayout(halter);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(zeile_);
    setWidget(halter);
    halter->setAutoFillBackground(false);  // setWidget turned it on
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Its bar runs the width of a page: painted in bands, it wakes no fill threads.
    // Given again when the application's style changes (seen here, see eventFilter).
    bandLeisteStilen(horizontalScrollBar());
    installEventFilter(this);
}

bool ScrollendeLeiste::zuBreit() const {
    // Until a layout has given the bar its width, the row is taken to fit: a row
    // measured against a width it will not keep would count the bar and hand the
    // layouts above a height that changes as soon as the width comes, and the window
    // would lay itself out once more.
    return testAttribute(Qt::WA_Resized) && widget()->sizeHint().width() > contentsRect().width();
}

QSize ScrollendeLeiste::sizeHint() const {
    const QSize z = widget()->sizeHint();
    zuBreitGemeldet_ = zuBreit();
    return {z.width(), z.height() + (zuBreitGemeldet_ ? horizontalScrollBar()->sizeHint().height() : 0)};
}

void ScrollendeLeiste::zuBreitNachfuehren() {
    if (zuBreit() != zuBreitGemeldet_) updateGeometry();
}

void ScrollendeLeiste::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    zuBreitNachfuehren();
}

bool ScrollendeLeiste::eventFilter(QObject* o, QEvent* e) {
    if (o == this && e->type() == QEvent::StyleChange) bandLeisteStilen(horizontalScrollBar());
    const bool r = QScrollArea::eventFilter(o, e);
    // The row grew or shrank: it may need the bar now, or no longer.
    if (o == widget() && e->type() == QEvent::Resize) zuBreitNachfuehren();
    // The row's own size changed (a row that was empty got its content): the bar's hint
    // follows it, else the layout above keeps the height the bar had, 0 for an empty row,
    // and what came into the row stays out of sight.
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return r;
}

QSize ScrollendeLeiste::minimumSizeHint() const { return {0, sizeHint().height()}; }

}  // namespace kulisso
