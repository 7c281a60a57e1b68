// Photo pictures: every format the program reads goes through one decode function,
// HEIC (made by heif-enc) included, scaled to the size shown; data URLs of picked and
// dropped files.

#include "gemeinsam/bild_vergleich.h"
#include "gemeinsam/warten.h"
#include "gemeinsam/werkzeug.h"
#include "utils/zeichnen/baender.h"
#include "utils/zeichnen/gehalten.h"
#include "views/module/datei_vorschau.h"
#include "views/module/modul_bilder.h"
#include "views/module/modul_felder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kulisso::test {
namespace {

QByteArray lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ModulBilder, JedesFormatEineFunktion) {
    QTemporaryDir ordner;
    QImage quelle(800, 600, QImage::Format_RGB32);
    quelle.fill(QColor(20, 160, 60));
    for (const char* format : {"PNG", "JPEG", "BMP", "WEBP", "TIFF"}) {
        SCOPED_TRACE(format);
        const QString pfad = ordner.filePath(QStringLiteral("bild.") + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(quelle.save(pfad, format));
        const QImage b = bildDekodieren(lies(pfad), QSize(80, 60));
        ASSERT_FALSE(b.isNull());
        EXPECT_LE(b.width(), 160);  // decoded at the size shown, not at full size
        EXPECT_GE(b.width(), 80);
    }
    // Qt writes no GIF: a red 1 × 1 GIF, byte by byte.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    const QImage g = bildDekodieren(QByteArray(gif, sizeof gif - 1), QSize(80, 60));
    ASSERT_FALSE(g.isNull());
    EXPECT_EQ(g.pixelColor(0, 0), QColor(Qt::red));

    const QString png = ordner.filePath(QStringLiteral("bild.png"));
    const QString heic = ordner.filePath(QStringLiteral("bild.heic"));
    const QString enc = werkzeug("heif-enc");
    ASSERT_FALSE(enc.isEmpty());
    QProcess p;
    p.start(enc, {png, QStringLiteral("-o"), heic});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage h = bildDekodieren(lies(heic), QSize(80, 60));
    ASSERT_FALSE(h.isNull());
    EXPECT_LE(h.width(), 160);
    const QColor mitte = h.pixelColor(h.width() / 2, h.height() / 2);
    EXPECT_NEAR(mitte.green(), 160, 20);

    EXPECT_TRUE(bildDekodieren("kein Bild", QSize(10, 10)).isNull());
    EXPECT_TRUE(fotoDekodieren(QStringLiteral("data:image/png;base64,%%%"), QSize(10, 10)).isNull());
    // Plain Base64 without the data-URL head still decodes.
    EXPECT_FALSE(fotoDekodieren(QString::fromLatin1(lies(png).toBase64()), QSize(10, 10)).isNull());
}

TEST(ModulBilder, DatenUrls) {
    struct Fall {
        const char* pfad;
        bool endungAlsTyp;
        const char* kopf;
    };
    for (const Fall& f : {Fall{"/a/X.PNG", false, "data:image/png;base64,"}, Fall{"/a/b.jpg", false, "data:image/jpeg;base64,"},
                          Fall{"/a/b.heic", false, "data:image/jpeg;base64,"}, Fall{"/a/b.webp", false, "data:image/jpeg;base64,"},
                          Fall{"/a/X.JPG", true, "data:image/jpg;base64,"}, Fall{"/a/b.heic", true, "data:image/heic;base64,"}}) {
        SCOPED_TRACE(f.pfad);
        EXPECT_EQ(fotoDatenUrl(QString::fromUtf8(f.pfad), "abc", f.endungAlsTyp),
                  QString::fromUtf8(f.kopf) + QStringLiteral("YWJj"));
    }
}

// The board's photo frames and add buttons paint their rounded fills and outlines in
// bands of lines: pixel for pixel as in one piece, also when the widget starts at an odd
// line of the picture.
TEST(ModulBilder, RahmenInBaendernWieInEinemStueck) {
    ModulFoto foto(QString(), QSize(268, 132));
    ModulPlusKnopf knopf(Icon{0xe145}, QStringLiteral("Tabelle"), QColor(0x37, 0x8A, 0xDD), [] {});
    knopf.setFixedSize(240, 36);
    for (QWidget* w : {static_cast<QWidget*>(&foto), static_cast<QWidget*>(&knopf)}) {
        const auto malen = [&] {
            QImage bild(300, 160, QImage::Format_ARGB32_Premultiplied);
            bild.fill(Qt::white);
            w->render(&bild, QPoint(3, 7), QRegion(), QWidget::DrawChildren);
            return bild;
        };
        DirektMalen direkt;
        const QImage gebaendert = malen();
        OhneBaender aus;
        EXPECT_EQ(gebaendert, malen()) << w->metaObject()->className();
    }
}

// A photo and a file preview are put in place from kept pictures of their backing, the
// picture cut to the rounded box and the outline: as painted directly, also at an odd
// place and over a coloured ground, except 1 level at most in the partly covered ring
// of the rounded edge (Qt mixes an opaque picture into what lies under it in one
// rounding, a kept picture's pixel in two). Painted again, nothing new is made.
TEST(ModulBilder, GehaltenWieDirektGemalt) {
    QImage foto(400, 300, QImage::Format_RGB32);
    foto.fill(QColor(0x37, 0x8A, 0xDD));
    {
        QPainter p(&foto);
        p.fillRect(40, 30, 200, 120, QColor(0xE9, 0xB9, 0x49));
    }
    const QString daten = fotoDatenUrl(QStringLiteral("a.png"), [&] {
        QByteArray b;
        QBuffer puffer(&b);
        puffer.open(QIODevice::WriteOnly);
        foto.save(&puffer, "PNG");
        return b;
    }(), false);
    ModulFoto m(daten, QSize(268, 132));
    ASSERT_TRUE(warteBis([&] { return m.hatBild(); }));
    // A folder of its own: two runs at once (two build folders, a repeated suite) must
    // not write and remove each other's picture while it is being read.
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("vorschau.png"));
    ASSERT_TRUE(foto.save(pfad));
    DateiVorschau v(pfad, QSizeF(120, 90));
    ASSERT_TRUE(warteBis([&] { return v.hatBild(); }));
    for (QWidget* w : {static_cast<QWidget*>(&m), static_cast<QWidget*>(&v)}) {
        const auto malen = [&] {
            QImage bild(300, 160, QImage::Format_ARGB32_Premultiplied);
            bild.fill(QColor(0x2A, 0x27, 0x24));
            w->render(&bild, QPoint(3, 7), QRegion(), QWidget::DrawChildren);
            return bild;
        };
        const QImage gehalten = malen();
        const int gemacht = gehalteneBilderGemacht();
        EXPECT_EQ(malen(), gehalten);
        EXPECT_EQ(gehalteneBilderGemacht(), gemacht);
        DirektMalen direkt;
        // The partly covered ring: the outermost line and column on each side.
        const test::Abweichung a = test::bildAbweichung(malen(), gehalten, [&](int x, int y) {
            return x - 3 <= 1 || y - 7 <= 1 || x - 3 >= w->width() - 2 || y - 7 >= w->height() - 2;
        });
        EXPECT_LE(a.hoechstens, 1) << w->metaObject()->className();
        // Inside the ring only the rounded corners' edge pixels.
        EXPECT_LT(a.pixel, 4 * 40) << w->metaObject()->className();
    }
}

// A board rebuilt while its pictures decode: photos and file previews destroyed just as
// their decodes end never hear of them. The picture pool is held until a row of boxes
// stands, so their decodes (of broken data and of a missing file, done at once) end in a
// burst while the boxes go, from the last made to the first: the pool works forward
// through the row, the destruction backward, and in every round the two meet at some box.
TEST(ModulBilder, BilderGehenWaehrendIhreDekodierungEndet) {
    constexpr int kRunden = 100;
    constexpr int kKaesten = 200;
    const QString kaputt = QStringLiteral("data:image/png;base64,%%%");
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString fehlt = ordner.filePath(QStringLiteral("fehlt.png"));
    struct Fall {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> machen;
        std::function<bool(QWidget*)> fertig;
    };
    const Fall faelle[] = {
        {"ModulFoto", [&] { return std::make_unique<ModulFoto>(kaputt, QSize(40, 40)); },
         [](QWidget* w) { return static_cast<ModulFoto*>(w)->kaputt(); }},
        {"DateiVorschau", [&] { return std::make_unique<DateiVorschau>(fehlt, QSizeF(40, 30)); },
         [](QWidget* w) { return static_cast<DateiVorschau*>(w)->geladen(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        for (int runde = 0; runde < kRunden; ++runde) {
            QSemaphore belegt, los;
            const int threads = bildReihe()->maxThreadCount();
            for (int i = 0; i < threads; ++i)
                bildReihe()->start([&] {
                    belegt.release();
                    los.acquire();
                });
            ASSERT_TRUE(belegt.tryAcquire(threads, 30000 * kFristFaktor));
            std::vector<std::unique_ptr<QWidget>> kaesten;
            for (int i = 0; i < kKaesten; ++i) kaesten.push_back(f.machen());
            los.release(threads);
            while (!kaesten.empty()) kaesten.pop_back();
            // Every decode has ended and handed its result over; what was posted to a box
            // that is gone would be delivered now.
            ASSERT_TRUE(bildReihe()->waitForDone(30000 * kFristFaktor));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // A box that stays still gets its result.
        const std::unique_ptr<QWidget> bleibt = f.machen();
        EXPECT_TRUE(warteBis([&] { return f.fertig(bleibt.get()); }));
    }
}

}  // namespace
}  // namespace kulisso::test
