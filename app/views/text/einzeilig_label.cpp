/*
 * Both labels cut their text to the present width, but at different times. EinzeiligLabel does so
 * on each paint; KurzLabel writes the cut into QLabel's own text and keeps the whole in voll_.
 * Both allow a layout to squeeze them to width zero.
 */
#include "views/text/einzeilig_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace kulisso {

EinzeiligLabel::EinzeiligLabel(const QString& text, const QFont& font, const QColor& farbe, QWidget* parent)
    : QWidget(parent), text_(text), farbe_(farbe) {
    setFont(font);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString EinzeiligLabel::gezeigterText() const {
    return fontMetrics().elidedText(text_, Qt::ElideRight, width());
}

QSize EinzeiligLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(text_), fm.height()};
}

QSize EinzeiligLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void EinzeiligLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(farbe_);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, gezeigterText());
}

void KurzLabel::setVoll(const QString& voll) {
    // An unchanged text is skipped only while something is shown; otherwise the cut is made again.
    if (voll == voll_ && !text().isEmpty()) return;
    voll_ = voll;
    updateGeometry();
    kuerzen();
}

// Measured from the whole text: by the shown one, a cut label would ask only for its cut width.
QSize KurzLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(voll_), QLabel::sizeHint().height()}; }

QSize KurzLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void KurzLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    kuerzen();
}

void KurzLabel::kuerzen() {
    const QString t = fontMetrics().elidedText(voll_, Qt::ElideRight, width());
    // setText() makes the layout work again, and this runs from resizeEvent, so an unchanged cut
    // is not set.
    if (t != text()) setText(t);
}

}  // namespace kulisso
