// The whiteboard's drawing, checked by pixels in an image: the dot grid stays fixed to
// the board while it pans, dashes start with a full dash, finished rectangles are rounded
// while the one being drawn is sharp, and connectors draw their heads and nothing for
// cards that are missing.

#include "utils/tafel/tafel_zeichnen.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

QImage leer(int b = 100, int h = 100) {
    QImage bild(b, h, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    return bild;
}

bool gemalt(const QImage& bild, int x, int y) { return qAlpha(bild.pixel(x, y)) > 60; }

TEST(Zeichnen, RasterAbstandUndLage) {
    EXPECT_DOUBLE_EQ(rasterAbstand(1), 32);
    EXPECT_DOUBLE_EQ(rasterAbstand(0.4), 25.6);
    EXPECT_DOUBLE_EQ(rasterAbstand(0.1), 25.6);
    EXPECT_DOUBLE_EQ(rasterAbstand(4), 128);

    const auto raster = [](QPointF versatz) {
        QImage bild = leer();
        QPainter p(&bild);
        rasterZeichnen(p, bild.size(), versatz, 1, Qt::black);
        return bild;
    };
    const QImage a = raster({10, 10});
    EXPECT_TRUE(gemalt(a, 10, 10));
    EXPECT_TRUE(gemalt(a, 42, 74));
    EXPECT_FALSE(gemalt(a, 26, 10));
    // One spacing further, or a negative offset, gives the same dots.
    EXPECT_EQ(raster({42, 42}), a);
    EXPECT_EQ(raster({-22, -54}), a);
}

TEST(Zeichnen, StricheUndSpitzen) {
    QImage bild = leer(120, 40);
    {
        QPainter p(&bild);
        gestrichelt(p, {0, 10}, {100, 10}, QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
        pfeilspitze(p, {0, 30}, {100, 30}, QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    }
    EXPECT_TRUE(gemalt(bild, 4, 10));
    EXPECT_FALSE(gemalt(bild, 12, 10));  // the first gap: 9 to 15
    EXPECT_TRUE(gemalt(bild, 18, 10));
    // Two strokes of 15 back from the tip at ±0.45 rad, nothing on the line itself.
    EXPECT_TRUE(gemalt(bild, 90, 25));
    EXPECT_TRUE(gemalt(bild, 90, 35));
    EXPECT_FALSE(gemalt(bild, 80, 30));
}

TEST(Zeichnen, RechteckRundFertigScharfImEntwurf) {
    QImage fertig = leer(60, 60);
    {
        QPainter p(&fertig);
        formZeichnen(p, QSizeF(40, 40), "rechteck", Qt::black, 2, {});
    }
    EXPECT_TRUE(gemalt(fertig, 20, 1));
    EXPECT_FALSE(gemalt(fertig, 0, 0));
    QImage entwurf = leer(60, 60);
    {
        QPainter p(&entwurf);
        entwurfZeichnen(p, {}, QPointF(1, 1), QPointF(39, 39), "rechteck", {}, 1, Qt::black, 2);
    }
    EXPECT_TRUE(gemalt(entwurf, 1, 1));

    // A line whose only stroke has three numbers draws nothing; a one-point stroke is a dot.
    QImage linie = leer(60, 60);
    {
        QPainter p(&linie);
        formZeichnen(p, QSizeF(60, 60), "linie", Qt::black, 4, {{0, 0, 1}});
    }
    EXPECT_EQ(linie, leer(60, 60));
    QImage punkt = leer(60, 60);
    {
        QPainter p(&punkt);
        formZeichnen(p, QSizeF(60, 60), "zeichnung", Qt::black, 6, {{0.5, 0.5}, {0.1}});
    }
    EXPECT_TRUE(gemalt(punkt, 30, 30));
    EXPECT_FALSE(gemalt(punkt, 6, 6));
}

TEST(Zeichnen, Verbinder) {
    TafelElement a("licht", "notiz"), b("licht", "notiz"), v("licht", "verbinder");
    a.x = 0, a.y = 0, a.b = 40, a.h = 40;
    b.x = 160, b.y = 0, b.b = 40, b.h = 40;
    v.von = a.id, v.nach = b.id, v.farbe = 0xFF000000, v.staerke = 2;
    v.spitzen = "beide";
    QHash<QString, const TafelElement*> nachId{{a.id, &a}, {b.id, &b}, {v.id, &v}};
    QImage bild = leer(200, 40);
    {
        QPainter p(&bild);
        verbinderZeichnen(p, v, nachId, false, {}, 1, Qt::red);
    }
    EXPECT_TRUE(gemalt(bild, 100, 20));
    EXPECT_TRUE(gemalt(bild, 50, 15));   // head at the start
    EXPECT_TRUE(gemalt(bild, 150, 15));  // head at the end
    // A missing card: nothing.
    v.nach = QStringLiteral("fehlt");
    QImage nichts = leer(200, 40);
    {
        QPainter p(&nichts);
        verbinderZeichnen(p, v, nachId, true, {}, 1, Qt::red);
    }
    EXPECT_EQ(nichts, leer(200, 40));
}

}  // namespace
}  // namespace kulisso::test
