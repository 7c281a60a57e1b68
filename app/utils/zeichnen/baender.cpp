#include "utils/zeichnen/baender.h"

#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

constexpr int kBand = 16;

thread_local bool einStueck = false;

// Whether whole lines of the painter are whole lines of its device (only then does a
// band's clip take exactly its own pixels), and bands are not switched off.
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
    if (r.height() <= kBand || !ganzeZeilen(p)) return p.drawRect(r);
    const double unten = r.bottom();
    double y = r.top();
    while (y < unten) {
        const double naechste = std::min(unten, std::floor(y) + kBand);
        p.drawRect(QRectF(r.left(), y, r.width(), naechste - y));
        y = naechste;
    }
}

void inBaendern(QPainter& p, const QRectF& r, const std::function<void()>& malen) {
    const int oben = int(std::floor(r.top())), unten = int(std::ceil(r.bottom()));
    if (unten - oben <= kBand || !ganzeZeilen(p)) return malen();
    const int links = int(std::floor(r.left())) - 2, breite = int(std::ceil(r.width())) + 4;
    for (int y = oben; y < unten; y += kBand) {
        p.save();
        p.setClipRect(QRect(links, y, breite, std::min(kBand, unten - y)), Qt::IntersectClip);
        malen();
        p.restore();
    }
}

OhneBaender::OhneBaender() : vorher_(einStueck) { einStueck = true; }
OhneBaender::~OhneBaender() { einStueck = vorher_; }

void rundInBaendern(QPainter& p, const QRectF& r, double radius) {
    inBaendern(p, r, [&] { p.drawRoundedRect(r, radius, radius); });
}

}  // namespace kulisso
