/*
 * Paints antialiased colour dots, either into a double-resolution pixmap for an icon or straight
 * onto a fixed 9 by 9 widget.
 */
#include "views/stil/punkte.h"

#include <QPainter>
#include <QPixmap>

namespace kulisso {

QIcon punktIcon(const QColor& farbe, int seite, qreal d) {
    QPixmap bild(QSize(seite, seite) * 2);
    bild.setDevicePixelRatio(2);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    // The margin on each side: `seite` 16 and `d` 10 leave 3, so the circle runs from 3 to 13.
    const qreal rand = (seite - d) / 2;
    p.drawEllipse(QRectF(rand, rand, d, d));
    return QIcon(bild);
}

CueDot::CueDot(const QColor& farbe, QWidget* parent) : QWidget(parent), farbe_(farbe) { setFixedSize(9, 9); }

void CueDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe_);
    p.drawEllipse(QRectF(0, 0, 9, 9));
}

}  // namespace kulisso
