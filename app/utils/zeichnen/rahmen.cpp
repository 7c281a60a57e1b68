#include "rahmen.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace kulisso {

namespace {

void ganzMalen(QPainter& p, const QRect& r, int radius, const QColor& rand, const QColor& flaeche) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rand, 1.0));
    p.setBrush(flaeche);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

bool ganzePixel(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

}  // namespace

void randKastenMalen(QPainter& p, const QRect& r, int radius, const QColor& rand, const QColor& flaeche) {
    // A corner square: the arc and the pixel its antialiased edge may touch.
    const int e = radius + 1;
    const bool einfach = rand.alpha() == 255 && flaeche.alpha() == 255 && radius > 0 && p.paintEngine()
                         && p.paintEngine()->type() == QPaintEngine::Raster && p.compositionMode() == QPainter::CompositionMode_SourceOver
                         && p.opacity() == 1.0 && ganzePixel(p) && r.width() > 2 * e && r.height() > 2 * e;
    if (!einfach) {
        ganzMalen(p, r, radius, rand, flaeche);
        return;
    }
    // Each corner from a small box of the same radius, cut to its corner square: the
    // arc is the large box's, and the short path is far cheaper to stroke.
    const QSize klein(2 * e, 2 * e);
    const QPoint orte[4] = {r.topLeft(), QPoint(r.right() - 2 * e + 1, r.top()), QPoint(r.left(), r.bottom() - 2 * e + 1),
                            QPoint(r.right() - 2 * e + 1, r.bottom() - 2 * e + 1)};
    const QPoint ecken[4] = {r.topLeft(), QPoint(r.right() - e + 1, r.top()), QPoint(r.left(), r.bottom() - e + 1),
                             QPoint(r.right() - e + 1, r.bottom() - e + 1)};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.setClipRect(QRect(ecken[i], QSize(e, e)), Qt::IntersectClip);
        ganzMalen(p, QRect(orte[i], klein), radius, rand, flaeche);
        p.restore();
    }
    const int b = r.width() - 2 * e;
    const int h = r.height() - 2 * e;
    p.fillRect(QRect(r.left() + e, r.top(), b, 1), rand);
    p.fillRect(QRect(r.left() + e, r.bottom(), b, 1), rand);
    p.fillRect(QRect(r.left(), r.top() + e, 1, h), rand);
    p.fillRect(QRect(r.right(), r.top() + e, 1, h), rand);
    p.fillRect(QRect(r.left() + e, r.top() + 1, b, r.height() - 2), flaeche);
    p.fillRect(QRect(r.left() + 1, r.top() + e, e - 1, h), flaeche);
    p.fillRect(QRect(r.right() - e + 1, r.top() + e, e - 1, h), flaeche);
}

}  // namespace kulisso
