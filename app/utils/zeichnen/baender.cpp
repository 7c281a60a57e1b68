#include "utils/zeichnen/baender.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr int kBand = 16;

thread_local bool einStueck = false;

// Whether whole lines of the painter are whole lines of its device: only then can a
// rectangle be cut into rectangles at whole lines.
bool ganzeZeilen(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    return !einStueck && t.type() <= QTransform::TxTranslate && t.dy() == std::floor(t.dy());
}

}  // namespace

// Qt's raster engine hands an antialiased fill of about a hundred spans or more (runs
// of pixels of one coverage, three or more a line even for a narrow shape) to its
// thread pool, waking threads to fill a few dozen pixels and waiting for them; a strip
// of translucent stems and glows, a list of translucent rows and buttons, or a stage
// plan of beams then spent more time waking threads than painting, and far more on a
// busy machine. Such a fill is made a band of whole lines at a time instead: every
// pixel lies in one band and gets the coverage it gets in one fill, so the picture is
// the same.
void rechteckInBaendern(QPainter& p, const QRectF& r) {
    if (!ganzeZeilen(p)) return inBaendern(p, r, [&] { p.drawRect(r); });
    if (r.height() <= kBand) return p.drawRect(r);
    const double unten = r.bottom();
    double y = r.top();
    while (y < unten) {
        const double naechste = std::min(unten, std::floor(y) + kBand);
        p.drawRect(QRectF(r.left(), y, r.width(), naechste - y));
        y = naechste;
    }
}

// The bands are whole lines of the device, under any translation or scale: each clip is
// the band's device rectangle mapped back, a little inside it so that the engine's
// rounding of the clip to whole pixels cannot reach a neighbouring line.
void inBaendern(QPainter& p, const QRectF& r, const std::function<void()>& malen) {
    const QTransform t = p.deviceTransform();
    if (einStueck || t.type() > QTransform::TxScale) return malen();
    const QRectF g = t.mapRect(r);
    const int oben = int(std::floor(g.top())), unten = int(std::ceil(g.bottom()));
    if (unten - oben <= kBand) return malen();
    const QTransform zurueck = t.inverted();
    const double links = std::floor(g.left()) - 2, rechts = std::ceil(g.right()) + 2, innen = 1.0 / 256;
    for (int y = oben; y < unten; y += kBand) {
        const QRectF band(QPointF(links, y + innen), QPointF(rechts, std::min(y + kBand, unten) - innen));
        p.save();
        p.setClipRect(zurueck.mapRect(band), Qt::IntersectClip);
        malen();
        p.restore();
    }
}

OhneBaender::OhneBaender() : vorher_(einStueck) { einStueck = true; }
OhneBaender::~OhneBaender() { einStueck = vorher_; }

void rundInBaendern(QPainter& p, const QRectF& r, double radius) {
    // A tall one (a card, a column) is a rectangle between its rounded ends: only the
    // lines of the ends take the rounded shape, the whole lines between them are the
    // rectangle's lines with the same edges.
    if (ganzeZeilen(p) && radius >= 0 && r.width() >= 2 * radius && r.height() > 2 * radius + 2 * kBand) {
        const double dy = p.deviceTransform().dy();
        const double oben = std::ceil(r.top() + radius + dy) - dy, unten = std::floor(r.bottom() - radius + dy) - dy;
        for (const QRectF& ende : {QRectF(QPointF(r.left() - 2, r.top() - 2), QPointF(r.right() + 2, oben)),
                                   QRectF(QPointF(r.left() - 2, unten), QPointF(r.right() + 2, r.bottom() + 2))}) {
            p.save();
            p.setClipRect(ende, Qt::IntersectClip);
            inBaendern(p, ende, [&] { p.drawRoundedRect(r, radius, radius); });
            p.restore();
        }
        // The lines between as a plain outline (a rectangle's own fill rounds its edges
        // otherwise), a band at a time.
        for (double y = oben; y < unten; y += kBand) {
            const double bis = std::min(unten, y + kBand);
            QPainterPath stueck;
            stueck.moveTo(r.left(), y);
            stueck.lineTo(r.right(), y);
            stueck.lineTo(r.right(), bis);
            stueck.lineTo(r.left(), bis);
            stueck.closeSubpath();
            p.drawPath(stueck);
        }
        return;
    }
    inBaendern(p, r, [&] { p.drawRoundedRect(r, radius, radius); });
}

}  // namespace kulisso
