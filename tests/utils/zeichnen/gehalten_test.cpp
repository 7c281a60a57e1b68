// Kept pictures: put in place as the painting itself would be, made once per content and
// place within a pixel, and not used where a picture would be wrong.

#include "utils/zeichnen/gehalten.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

// A translucent gradient disc, one fill: from its picture it is the same pixel for pixel.
void scheibe(QPainter& p, QPointF m) {
    Schluessel k;
    k << QByteArrayLiteral("test-scheibe") << m.x() << m.y();
    gehaltenMalen(p, k.bytes, QRectF(m - QPointF(21, 21), m + QPointF(21, 21)), [&](QPainter& q) {
        QRadialGradient g(m, 20);
        g.setColorAt(0, QColor(233, 185, 73, 180));
        g.setColorAt(1, QColor(233, 185, 73, 0));
        q.setPen(Qt::NoPen);
        q.setBrush(g);
        q.drawEllipse(m, 20, 20);
    });
}

QImage bild(const std::function<void(QPainter&)>& malen) {
    QImage b(200, 120, QImage::Format_ARGB32_Premultiplied);
    b.fill(QColor(0x2A2724));
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    malen(p);
    return b;
}

TEST(Gehalten, WieGemaltEinmalGemachtUndNurWoEsPasst) {
    struct Fall {
        QPointF verschiebung;
        double skala;
    };
    for (const Fall& f : {Fall{{0, 0}, 1}, Fall{{0.3, 0.55}, 1}, Fall{{-4.25, 7.5}, 1.3}}) {
        const auto malen = [&](QPainter& p) {
            p.translate(f.verschiebung);
            p.scale(f.skala, f.skala);
            scheibe(p, QPointF(50.4, 40.7));
            scheibe(p, QPointF(62.1, 47.3));  // over the first
        };
        const QImage gehalten = bild(malen);
        const int gemacht = gehalteneBilderGemacht();
        EXPECT_EQ(bild(malen), gehalten);
        EXPECT_EQ(gehalteneBilderGemacht(), gemacht);
        DirektMalen direkt;
        EXPECT_EQ(bild(malen), gehalten) << f.verschiebung.x() << " " << f.skala;
    }
    // Moved by whole pixels: the same pictures.
    bild([](QPainter& p) { scheibe(p, QPointF(50.4, 40.7)); });
    int gemacht = gehalteneBilderGemacht();
    bild([](QPainter& p) {
        p.translate(17, -9);
        scheibe(p, QPointF(50.4, 40.7));
    });
    EXPECT_EQ(gehalteneBilderGemacht(), gemacht);
    // Turned, translucent, or into a PDF: painted directly.
    bild([](QPainter& p) {
        p.rotate(12);
        scheibe(p, QPointF(50.4, 40.7));
        p.resetTransform();
        p.setOpacity(0.5);
        scheibe(p, QPointF(50.4, 40.7));
    });
    QByteArray pdf;
    QBuffer puffer(&pdf);
    puffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&puffer);
        QPainter p(&w);
        scheibe(p, QPointF(50.4, 40.7));
    }
    EXPECT_EQ(gehalteneBilderGemacht(), gemacht);
    EXPECT_GT(pdf.size(), 0);
}

// Only the columns of a picture that hold something are put in place, band by band of
// its lines: slanted strokes and a wedge over several bands, whose bands each hold other
// columns, and a band with nothing in it, come out as painted directly.
TEST(Gehalten, NurWasDieBaenderHaltenWieGemalt) {
    struct Fall {
        const char* name;
        QRectF umfang;
        std::function<void(QPainter&)> malen;
    };
    const Fall faelle[] = {
        {"stroke down to the right", QRectF(8, 6, 250, 290), [](QPainter& q) {
             q.setPen(QPen(QColor(230, 120, 40, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
             q.drawLine(QPointF(10.3, 8.6), QPointF(255.2, 292.4));
         }},
        {"stroke down to the left", QRectF(8, 6, 250, 290), [](QPainter& q) {
             q.setPen(QPen(QColor(40, 120, 230, 255), 2.4, Qt::SolidLine, Qt::RoundCap));
             q.drawLine(QPointF(255.2, 8.6), QPointF(10.3, 292.4));
         }},
        {"wedge and a gap", QRectF(20, 20, 260, 270), [](QPainter& q) {
             QPainterPath keil;
             keil.moveTo(150.5, 22.25);
             keil.lineTo(275.75, 120.5);
             keil.lineTo(30.25, 140.75);
             keil.closeSubpath();
             QRadialGradient g(QPointF(150.5, 22.25), 160);
             g.setColorAt(0, QColor(233, 185, 73, 110));
             g.setColorAt(1, QColor(233, 185, 73, 0));
             q.fillPath(keil, g);
             q.fillRect(QRectF(200.5, 260.5, 30, 20), QColor(90, 200, 120, 160));
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto malen = [&](QPainter& p) {
            Schluessel k;
            k << QByteArrayLiteral("test-baender") << QString::fromUtf8(f.name);
            gehaltenMalen(p, k.bytes, f.umfang, f.malen);
        };
        const auto bild = [&] {
            QImage b(300, 320, QImage::Format_ARGB32_Premultiplied);
            b.fill(QColor(0x2A2724));
            QPainter p(&b);
            p.setRenderHint(QPainter::Antialiasing);
            malen(p);
            return b;
        };
        const int gemacht = gehalteneBilderGemacht();
        const QImage gehalten = bild();
        EXPECT_EQ(gehalteneBilderGemacht(), gemacht + 1);
        DirektMalen direkt;
        EXPECT_EQ(bild(), gehalten);
    }
}

}  // namespace
}  // namespace kulisso::test
