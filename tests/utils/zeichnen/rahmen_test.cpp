// A rounded box with a one-pixel edge: the same pixels as the whole antialiased rounded
// rectangle, on any background (one colour or not), at any size and radius the fields
// and cards use, onto an image and inside a window.

#include "utils/zeichnen/rahmen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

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
                for (const QSize groesse : {QSize(380, 30), QSize(226, 32), QSize(121, 28), QSize(40, 40), QSize(23, 17), QSize(12, 12)})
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
    EXPECT_EQ(faelle, 2 * 6 * 7 * 6 * 3);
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

// Stripes under the box, so its corners do not stand on one colour.
void streifen(QPainter& p, const QRect& r) {
    for (int x = r.left(); x <= r.right(); x += 3) p.fillRect(QRect(x, r.top(), 1, r.height()), QColor(0x3366CC));
}

TEST(RandKasten, AufBuntemGrund) {
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (const QPoint versatz : {QPoint(0, 0), QPoint(3, 7)}) {
            const QRect r(QPoint(5, 5), QSize(226, 32));
            const auto malen = [&](bool ganz) {
                return bild(format, Qt::white, [&](QPainter& p) {
                    p.translate(versatz);
                    streifen(p, QRect(0, 0, 420, 90));
                    if (ganz) direkt(p, r, 6, QColor(0xD8D5CF), QColor(0xEFEDE8));
                    else randKastenMalen(p, r, 6, QColor(0xD8D5CF), QColor(0xEFEDE8));
                });
            };
            EXPECT_EQ(malen(false), malen(true)) << "format " << int(format) << ", offset " << versatz.x();
        }
}

// Painted by a widget inside a window, onto the window's backing store at the widget's
// place and into a grab of the window: on the window's plain background and on stripes
// its parent paints, the box shows the same pixels as the whole rounded rectangle.
TEST(RandKasten, ImFenster) {
    class Kasten : public QWidget {
    public:
        Kasten(bool ganz, QWidget* parent) : QWidget(parent), ganz_(ganz) {}

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            const QRect r = rect().adjusted(2, 2, -2, -2);
            if (ganz_) direkt(p, r, 6, QColor(0xD8D5CF), QColor(0xEFEDE8));
            else randKastenMalen(p, r, 6, QColor(0xD8D5CF), QColor(0xEFEDE8));
        }

    private:
        bool ganz_;
    };
    class Grund : public QWidget {
    public:
        using QWidget::QWidget;
        bool bunt = false;

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            // Another colour along the window's top than under the boxes: a box that
            // looked for its background there would find one colour all the same.
            p.fillRect(rect(), QColor(0xFFFFFF));
            p.fillRect(QRect(0, 0, width(), 50), QColor(0xF7F6F3));
            if (bunt) streifen(p, rect());
        }
    };
    for (const bool bunt : {false, true}) {
        SCOPED_TRACE(bunt ? "stripes" : "plain");
        Grund fenster;
        fenster.bunt = bunt;
        fenster.resize(300, 150);
        auto* soll = new Kasten(true, &fenster);
        soll->setGeometry(17, 104, 230, 36);
        auto* ist = new Kasten(false, &fenster);
        ist->setGeometry(17, 60, 230, 36);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        QCoreApplication::processEvents();
        EXPECT_EQ(fenster.grab(ist->geometry()).toImage(), fenster.grab(soll->geometry()).toImage());
        QScreen* schirm = fenster.screen();
        ASSERT_NE(schirm, nullptr);
        const auto aufDemSchirm = [&](QWidget* w) {
            return schirm->grabWindow(fenster.winId(), w->x(), w->y(), w->width(), w->height()).toImage();
        };
        const QImage a = aufDemSchirm(ist), b = aufDemSchirm(soll);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, b);
    }
}

}  // namespace
}  // namespace kulisso::test
