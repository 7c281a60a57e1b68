#include "rahmen.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <optional>
#include <utility>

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

// The colour the four corner squares `ecken` (each `e` wide) stand on, when the painter
// paints straight onto an image of 32 bits a pixel and all four are that one colour.
std::optional<QRgb> einerGrund(QPainter& p, const QPoint (&ecken)[4], int e) {
    const QPaintDevice* geraet = p.paintEngine()->paintDevice();
    if (!geraet || geraet->devType() != QInternal::Image) return std::nullopt;
    const QImage& bild = *static_cast<const QImage*>(geraet);
    if (bild.format() != QImage::Format_RGB32 && bild.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    const QTransform t = p.deviceTransform();
    const QPoint versatz(int(t.dx()), int(t.dy()));
    std::optional<QRgb> grund;
    for (const QPoint& ecke : ecken) {
        const QRect q(ecke + versatz, QSize(e, e));
        if (!bild.rect().contains(q)) return std::nullopt;
        for (int y = q.top(); y <= q.bottom(); ++y) {
            const auto* zeile = reinterpret_cast<const QRgb*>(bild.constScanLine(y));
            if (!grund) grund = zeile[q.left()];
            for (int x = q.left(); x <= q.right(); ++x)
                if (zeile[x] != *grund) return std::nullopt;
        }
    }
    return grund;
}

// The small box of a corner drawn once onto its background, per radius, colours,
// background and format: drawn straight onto the same colour, each corner square comes
// out the same wherever it stands, so copying it gives the very pixels drawing would.
const QImage& kleinerKasten(int radius, const QColor& rand, const QColor& flaeche, QRgb grund, QImage::Format format) {
    // Per thread (an image may be painted off the user-interface thread); a handful of
    // entries covers every field and card, more start afresh.
    thread_local QHash<std::pair<quint64, quint64>, QImage> fertige;
    const std::pair<quint64, quint64> schluessel{(quint64(rand.rgba()) << 32) | flaeche.rgba(),
                                                 (quint64(grund) << 32) | (quint64(radius) << 8) | quint64(format)};
    if (const auto it = fertige.constFind(schluessel); it != fertige.constEnd()) return it.value();
    if (fertige.size() >= 64) fertige.clear();
    const int e = radius + 1;
    QImage bild(2 * e, 2 * e, format);
    bild.fill(grund);
    {
        QPainter p(&bild);
        ganzMalen(p, bild.rect(), radius, rand, flaeche);
    }
    return fertige.insert(schluessel, bild).value();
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
    if (const std::optional<QRgb> grund = einerGrund(p, ecken, e)) {
        // On one colour: the corners copied from their small box drawn once.
        const QImage& kasten = kleinerKasten(radius, rand, flaeche, *grund,
                                             static_cast<const QImage*>(p.paintEngine()->paintDevice())->format());
        const QPoint quadranten[4] = {{0, 0}, {e, 0}, {0, e}, {e, e}};
        const QPainter::CompositionMode vorher = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (int i = 0; i < 4; ++i) p.drawImage(ecken[i], kasten, QRect(quadranten[i], QSize(e, e)));
        p.setCompositionMode(vorher);
    } else {
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.setClipRect(QRect(ecken[i], QSize(e, e)), Qt::IntersectClip);
            ganzMalen(p, QRect(orte[i], klein), radius, rand, flaeche);
            p.restore();
        }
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
