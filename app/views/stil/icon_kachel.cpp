/*
 * Paints a rounded tile with an icon in its middle, both from one stored colour: the setters
 * change the state and request a repaint, and paintEvent works from that state alone.
 */
#include "views/stil/icon_kachel.h"

#include "views/stil/theme.h"

#include <QPainter>

namespace kulisso {

IconKachel::IconKachel(Icon icon, int kante, int radius, int iconPx, QWidget* parent)
    : QWidget(parent), icon_(icon), kante_(kante), radius_(radius), iconPx_(iconPx), farbe_(farben::akzent) {
    setFixedSize(kante, kante);
}

void IconKachel::setIcon(Icon icon) {
    if (icon == icon_) return;
    icon_ = icon;
    update();
}

void IconKachel::setFarbe(const QColor& farbe, qreal fuellAnteil) {
    farbe_ = farbe;
    fuellAnteil_ = fuellAnteil;
    update();
}

void IconKachel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mitDeckkraft(farbe_, fuellAnteil_));
    p.drawRoundedRect(rect(), radius_, radius_);
    // The icon keeps the undiluted colour and sets its own pen, so the NoPen above affects the
    // tile only.
    zeichneIcon(p, rect(), icon_, farbe_, iconPx_);
}

}  // namespace kulisso
