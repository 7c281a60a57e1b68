// Fills painted in bands of whole lines against the same fills in one piece.

#include "utils/zeichnen/baender.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

// Translucent fills painted in bands of lines come out as the one fill would, pixel
// for pixel: no seam where two bands meet, no line painted twice, also at fractional
// edges, for gradients, pens and pictures, under fractional translations and scales.
TEST(Baender, WieInEinemStueck) {
    enum Form { Rechteck, Rund, Rahmen, Kegel, Bild };
    struct Fall {
        Form form;
        QRectF r;
        double radius;
        QPointF verschiebung;
        double skala = 1;
    };
    const Fall faelle[] = {
        {Rechteck, {10.5, 12, 2.5, 62}, 0, {}},          // a flag's stem
        {Rechteck, {40.25, 3.3, 3.5, 61.4}, 0, {0, 7}},  // fractional top and bottom, moved by whole lines
        {Rund, {60.6, -1, 30, 28}, 8, {}},               // a flag's glow, reaching above the top
        {Rund, {100.5, 34, 180, 40}, 4, {0, 3}},         // an entry block
        {Rund, {5, 0.5, 190, 43.5}, 6, {}},              // a marker row's background
        {Rund, {20, 10, 26, 26}, 6, {0, 0.5}},           // half a line down
        {Rund, {20.3, 10.1, 60, 76}, 9, {0.25, 0.37}},   // a fraction of a line down
        {Rechteck, {20.3, 10.1, 60, 76}, 0, {0.25, 0.37}},
        {Rund, {0.5, 0.5, 299, 99}, 10, {}},             // a card as tall as the picture
        {Rund, {40.3, 2.6, 120, 93.1}, 8, {0, 3}},       // a tall one at fractional edges
        {Rund, {40.3, 2.6, 120, 93.1}, 8, {0.5, 0.37}},  // the same a fraction of a line down
        {Rahmen, {0.5, 0.5, 299, 99}, 10, {}},           // a card's outline
        {Rahmen, {40.3, 2.6, 120, 93.1}, 8, {0.5, 0.37}},
        {Rahmen, {20, 10, 100, 50}, 5, {0, 2}},
        {Rund, {12.3, 3.1, 60, 40}, 9, {0, 0.2}, 1.7},   // zoomed in
        {Rund, {12.3, 3.1, 160, 140}, 9, {3, 1}, 0.6},   // zoomed out
        {Kegel, {150.3, 80.7, 0, 0}, 200, {}},           // a beam fanning up and to the right
        {Kegel, {60.5, 20.2, 0, 0}, 95, {0, -4}},        // across the image's bottom edge
        {Kegel, {60.5, 20.2, 0, 0}, 130, {0.4, 0.6}, 1.3},
        {Bild, {30, 10, 0, 0}, 0, {0.3, 0.45}},          // a glow at a fractional place
        {Bild, {30, 10, 0, 0}, 0, {0, 2}, 1.25},
    };
    // A blurred disc, as a glow.
    QImage glow(64, 70, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        QRadialGradient weich(QPointF(32, 35), 32);
        weich.setColorAt(0, QColor(55, 138, 221, 150));
        weich.setColorAt(1, QColor(55, 138, 221, 0));
        g.fillRect(glow.rect(), weich);
    }
    for (const Fall& f : faelle) {
        const auto malen = [&](bool gebaendert) {
            QImage bild(300, 100, QImage::Format_ARGB32_Premultiplied);
            bild.fill(Qt::white);
            QPainter p(&bild);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(f.verschiebung);
            p.scale(f.skala, f.skala);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(76, 175, 80, 140));
            if (f.form == Rechteck) {
                gebaendert ? rechteckInBaendern(p, f.r) : p.drawRect(f.r);
            } else if (f.form == Rund) {
                gebaendert ? rundInBaendern(p, f.r, f.radius) : p.drawRoundedRect(f.r, f.radius, f.radius);
            } else if (f.form == Rahmen) {
                // Outlines of one and two pixels, in one piece or clipped to the bands.
                p.setBrush(Qt::NoBrush);
                for (const double breite : {1.0, 2.0}) {
                    p.setPen(QPen(QColor(200, 100, 50, 150), breite));
                    const auto rahmen = [&] { p.drawRoundedRect(f.r, f.radius, f.radius); };
                    gebaendert ? inBaendern(p, f.r.adjusted(-2, -2, 2, 2), rahmen) : rahmen();
                }
            } else if (f.form == Bild) {
                const auto bild = [&] { p.drawImage(f.r.topLeft(), glow); };
                gebaendert ? inBaendern(p, QRectF(f.r.topLeft(), QSizeF(glow.size())), bild) : bild();
            } else {
                // A cone with a radial gradient and a round-capped line along it, the
                // cone at `f.r`'s corner turned by `f.radius` degrees.
                QPainterPath kegel;
                const QPointF o = f.r.topLeft();
                QTransform t;
                t.translate(o.x(), o.y()).rotate(f.radius);
                kegel.moveTo(t.map(QPointF(10, -3)));
                kegel.lineTo(t.map(QPointF(75, -24)));
                kegel.lineTo(t.map(QPointF(75, 24)));
                kegel.lineTo(t.map(QPointF(10, 3)));
                kegel.closeSubpath();
                QRadialGradient verlauf(o, 80);
                verlauf.setColorAt(0, QColor(233, 185, 73, 107));
                verlauf.setColorAt(1, QColor(233, 185, 73, 0));
                const QLineF linie(t.map(QPointF(10, 0)), t.map(QPointF(68, 0)));
                const auto beides = [&] {
                    p.fillPath(kegel, verlauf);
                    p.setPen(QPen(QColor(233, 185, 73, 230), 1.6, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(linie);
                };
                gebaendert ? inBaendern(p, kegel.boundingRect().adjusted(-2, -2, 2, 2), beides) : beides();
            }
            return bild;
        };
        EXPECT_EQ(malen(true), malen(false)) << f.form << ": " << f.r.x() << "," << f.r.y() << " " << f.r.width() << "x"
                                             << f.r.height();
    }
}

// How often `inBaendern` paints: once a band of 16 device lines, once under a rotation,
// and once while an `OhneBaender` lives on this thread.
TEST(Baender, WieOftGemaltWird) {
    QImage bild(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bild);
    const auto mal = [&](const QRectF& r) {
        int n = 0;
        inBaendern(p, r, [&] { ++n; });
        return n;
    };
    EXPECT_EQ(mal({0, 0.5, 10, 16}), 2);  // lines 0 to 16
    EXPECT_EQ(mal({0, 0, 10, 16}), 1);
    EXPECT_EQ(mal({0, 0, 10, 80}), 5);
    {
        OhneBaender aus;
        EXPECT_EQ(mal({0, 0, 10, 80}), 1);
        {
            OhneBaender nochmal;
        }
        EXPECT_EQ(mal({0, 0, 10, 80}), 1);
    }
    EXPECT_EQ(mal({0, 0, 10, 80}), 5);
    p.scale(2, 2);
    EXPECT_EQ(mal({0, 0, 10, 80}), 10);
    p.rotate(10);
    EXPECT_EQ(mal({0, 0, 10, 80}), 1);
}

}  // namespace
}  // namespace kulisso::test
