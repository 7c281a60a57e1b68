// A rounded box with a one-pixel edge: the same pixels as the whole antialiased rounded
// rectangle, on any background, at any size and radius the fields and cards use.

#include "utils/zeichnen/rahmen.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

void direkt(QPainter& p, const QRect& r, int radius, const QColor& rand, const QColor& flaeche) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rand, 1.0));
    p.setBrush(flaeche);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

QImage bild(QImage::Format format, const QColor& grund, const std::function<void(QPainter&)>& malen) {
    QImage b(420, 90, format);
    b.fill(grund);
    QPainter p(&b);
    malen(p);
    return b;
}

TEST(RandKasten, WieDasGanzeRundeRechteck) {
    struct Farben {
        QColor rand, flaeche, grund;
    };
    // Light and dark field colours on light, dark and clear backgrounds; a translucent
    // edge and a translucent fill take the whole path and still match.
    const Farben farben[] = {{QColor(0xD8D5CF), QColor(0xEFEDE8), QColor(0xFFFFFF)},
                             {QColor(0x3A3A38), QColor(0x2C2C2A), QColor(0x1E1E1C)},
                             {QColor(0xD8D5CF), QColor(0xEFEDE8), QColor(0, 0, 0, 0)},
                             {QColor(0x185FA5), QColor(0xFFFFFF), QColor(0xF7F6F3)},
                             {QColor(24, 95, 165, 120), QColor(0xEFEDE8), QColor(0xFFFFFF)},
                             {QColor(0xD8D5CF), QColor(239, 237, 232, 90), QColor(0x2C2C2A)}};
    int faelle = 0;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (const Farben& f : farben)
            for (const int radius : {4, 5, 6, 7, 8, 9, 10})
                for (const QSize groesse : {QSize(380, 30), QSize(121, 28), QSize(40, 40), QSize(23, 17), QSize(12, 12)})
                    for (const QPointF versatz : {QPointF(0, 0), QPointF(3, 7), QPointF(0.5, 2)}) {
                        const QRect r(QPoint(5, 5), groesse);
                        const QImage soll = bild(format, f.grund, [&](QPainter& p) {
                            p.translate(versatz);
                            direkt(p, r, radius, f.rand, f.flaeche);
                        });
                        const QImage ist = bild(format, f.grund, [&](QPainter& p) {
                            p.translate(versatz);
                            randKastenMalen(p, r, radius, f.rand, f.flaeche);
                        });
                        ++faelle;
                        ASSERT_EQ(ist, soll) << "radius " << radius << ", " << groesse.width() << " x " << groesse.height()
                                             << ", offset " << versatz.x() << "/" << versatz.y() << ", edge "
                                             << f.rand.name(QColor::HexArgb).toStdString() << ", format " << int(format);
                    }
    EXPECT_EQ(faelle, 2 * 6 * 7 * 5 * 3);
}

TEST(RandKasten, LaesstDenRahmenDesMalersStehen) {
    // The corners are cut to their squares inside the painter's own clip and leave the
    // painter as they found it.
    const QImage soll = bild(QImage::Format_ARGB32_Premultiplied, Qt::white, [](QPainter& p) {
        p.setClipRect(QRect(0, 0, 200, 22));
        direkt(p, QRect(5, 5, 380, 30), 6, QColor(0xD8D5CF), QColor(0xEFEDE8));
        p.fillRect(QRect(0, 0, 420, 90), QColor(255, 0, 0, 60));
    });
    const QImage ist = bild(QImage::Format_ARGB32_Premultiplied, Qt::white, [](QPainter& p) {
        p.setClipRect(QRect(0, 0, 200, 22));
        randKastenMalen(p, QRect(5, 5, 380, 30), 6, QColor(0xD8D5CF), QColor(0xEFEDE8));
        EXPECT_EQ(p.clipBoundingRect(), QRectF(0, 0, 200, 22));
        EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
        p.fillRect(QRect(0, 0, 420, 90), QColor(255, 0, 0, 60));
    });
    EXPECT_EQ(ist, soll);
}

}  // namespace
}  // namespace kulisso::test
