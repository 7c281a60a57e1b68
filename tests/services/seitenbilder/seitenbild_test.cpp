// The picture a waiting view gets: the uncompressed PNG made in one pass over the
// rendered page, a valid PNG by zlib's and Qt's reading, the same page as the
// compressed one for the disk (which is made from it, byte for byte as from the
// picture), decoded in place to the same pixels; the decoding's scaling against the
// pixel-by-pixel mixing it replaces; damaged pictures; the checksums against zlib's.

#include "gemeinsam/test_pdf.h"
#include "utils/regiebuch/seitenbild.h"
#include "utils/regiebuch/seitenbild_pruefsummen.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kulisso::test {
namespace {

// A script-like page: lines of text on white, optionally a coloured bar.
QImage sbtSeite(int w, int h, QImage::Format format, bool farbig, bool durchsichtig = false) {
    if (format == QImage::Format_Grayscale8) return sbtSeite(w, h, QImage::Format_RGB32, false).convertToFormat(format);
    QImage b(w, h, format);
    b.fill(durchsichtig ? Qt::transparent : Qt::white);
    QPainter p(&b);
    QFont f;
    f.setPixelSize(std::max(6, h / 60));
    p.setFont(f);
    for (int z = 0; z < 40; ++z)
        p.drawText(QPointF(w / 20.0, h / 20.0 + z * h / 44.0), QStringLiteral("Zeile %1, und was sie sagt").arg(z));
    if (farbig) p.fillRect(QRect(w / 10, h / 3, w / 2, h / 40 + 1), QColor(255, 200, 0, 180));
    p.end();
    return b;
}

// Every alpha (rows) over every grey or a colour (columns), straight as Qt Pdf renders.
QImage sbtAlphaTafel(int w, bool farbig) {
    QImage b(w, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = x * 255 / std::max(1, w - 1);
            b.setPixel(x, y, farbig ? qRgba(c, 255 - c, (c * 7) & 0xFF, y) : qRgba(c, c, c, y));
        }
    return b;
}

// The PNG's blocks checked as a strict reader does: every checksum, and the rows
// inflated by zlib (which checks the stream's own). The rows, empty when any is wrong.
QByteArray sbtGeprueftZeilen(const QByteArray& png, QSize groesse, int kanaele) {
    if (!png.startsWith("\x89PNG\r\n\x1a\n")) return {};
    QByteArray idat;
    for (qsizetype pos = 8; pos + 12 <= png.size();) {
        const quint32 n = qFromBigEndian<quint32>(png.constData() + pos);
        if (pos + 12 + qsizetype(n) > png.size()) return {};
        const auto* typ = reinterpret_cast<const Bytef*>(png.constData() + pos + 4);
        if (crc32(0, typ, n + 4) != qFromBigEndian<quint32>(png.constData() + pos + 8 + n)) return {};
        if (std::memcmp(typ, "IDAT", 4) == 0) idat.append(png.constData() + pos + 8, n);
        pos += 12 + qsizetype(n);
    }
    QByteArray zeilen(qsizetype(groesse.width() * kanaele + 1) * groesse.height(), Qt::Uninitialized);
    uLongf laenge = uLongf(zeilen.size());
    if (uncompress(reinterpret_cast<Bytef*>(zeilen.data()), &laenge, reinterpret_cast<const Bytef*>(idat.constData()),
                   uLong(idat.size())) != Z_OK ||
        laenge != uLongf(zeilen.size()))
        return {};
    return zeilen;
}

TEST(SeitenPng, UngepacktInEinemGangWieGepackt) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("seite.pdf");
    ASSERT_TRUE(testPdf(pdf, {{595, 842}}));
    QPdfDocument doc;
    ASSERT_EQ(doc.load(pdf), QPdfDocument::Error::None);
    struct Fall {
        const char* name;
        QImage bild;
        bool farbig;
    };
    const QList<Fall> faelle = {
        {"page rendered by Qt Pdf (straight alpha)", doc.render(0, QSize(1190, 1684)), false},
        {"every alpha over every grey, width not a multiple of 8", sbtAlphaTafel(263, false), false},
        {"every alpha over colours", sbtAlphaTafel(131, true), true},
        {"opaque grey page", sbtSeite(1190, 1684, QImage::Format_RGB32, false), false},
        {"premultiplied, drawn on transparent", sbtSeite(900, 1270, QImage::Format_ARGB32_Premultiplied, false, true), false},
        {"straight alpha with a translucent colour", sbtSeite(700, 990, QImage::Format_ARGB32, true, true), true},
        {"grey picture (converted first)", sbtSeite(600, 848, QImage::Format_Grayscale8, false), false},
        {"colour rows too long for one stored block", sbtSeite(21900, 3, QImage::Format_RGB32, true), true},
        {"one pixel", sbtSeite(1, 1, QImage::Format_ARGB32, false), false},
    };
    for (const Fall& f : faelle) {
        ASSERT_FALSE(f.bild.isNull()) << f.name;
        const QByteArray ungepackt = seitenPng(f.bild, true), gepackt = seitenPng(f.bild);
        ASSERT_FALSE(ungepackt.isEmpty()) << f.name;
        // Valid by the letter: block checksums, stream checksum, the rows it names.
        const QByteArray zeilen = sbtGeprueftZeilen(ungepackt, f.bild.size(), f.farbig ? 3 : 1);
        ASSERT_FALSE(zeilen.isEmpty()) << f.name;
        EXPECT_EQ(zeilen, sbtGeprueftZeilen(gepackt, f.bild.size(), f.farbig ? 3 : 1)) << f.name;
        EXPECT_GT(ungepackt.size(), gepackt.size()) << f.name;
        // Over white as Qt premultiplies, whatever the alpha.
        EXPECT_EQ(gepackt, seitenPng(f.bild.convertToFormat(QImage::Format_ARGB32_Premultiplied))) << f.name;
        const QImage qt = QImage::fromData(ungepackt);
        ASSERT_FALSE(qt.isNull()) << f.name;
        EXPECT_EQ(qt, QImage::fromData(gepackt)) << f.name;
        // Compressed for the disk from the rows: the bytes of compressing the picture.
        EXPECT_EQ(seitenPngGepackt(ungepackt), gepackt) << f.name;
        EXPECT_EQ(seitenPngGepackt(gepackt), gepackt) << f.name;
        // The view's picture from the answer equals the one from the cached file.
        for (const double breite : {800.0, 300.0, double(f.bild.width())}) {
            const QImage aus = seitenBild(ungepackt, breite, 1);
            EXPECT_FALSE(aus.isNull()) << f.name;
            EXPECT_EQ(aus, seitenBild(gepackt, breite, 1)) << f.name << " " << breite;
        }
    }
    EXPECT_TRUE(seitenPng(QImage(), true).isEmpty());
    EXPECT_TRUE(seitenPngGepackt("kein bild").isEmpty());
}

// The scaling in plain arithmetic: box averages for whole factors, then each output
// pixel the area average of the source it covers (reductions) or four source pixels
// mixed (enlargements).
QImage sbtReferenz(const QImage& grau, int w, int h) {
    QImage q = grau;
    const int k = std::max(1, std::min(q.width() / w, q.height() / h));
    if (k >= 2) {
        QImage klein(q.width() / k, q.height() / k, QImage::Format_Grayscale8);
        for (int y = 0; y < klein.height(); ++y)
            for (int x = 0; x < klein.width(); ++x) {
                uint32_t s = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) s += q.constScanLine(y * k + dy)[x * k + dx];
                klein.scanLine(y)[x] = uchar((s + uint32_t(k * k) / 2) / uint32_t(k * k));
            }
        q = klein;
    }
    const int sw = q.width(), sh = q.height();
    QImage out(w, h, QImage::Format_RGB32);
    if (w <= sw && h <= sh) {
        // The part of source sample i that output sample o covers, of the output sample.
        const auto anteil = [](int o, int i, double r) {
            return std::max(0.0, std::min((o + 1) * r, i + 1.0) - std::max(o * r, double(i))) / r;
        };
        const double rx = double(sw) / w, ry = double(sh) / h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double g = 0;
                for (int j = int(y * ry); j < std::min(sh, int(std::ceil((y + 1) * ry))); ++j)
                    for (int i = int(x * rx); i < std::min(sw, int(std::ceil((x + 1) * rx))); ++i)
                        g += q.constScanLine(j)[i] * anteil(x, i, rx) * anteil(y, j, ry);
                const int v = std::clamp(int(std::lround(g)), 0, 255);
                out.setPixel(x, y, qRgb(v, v, v));
            }
        return out;
    }
    for (int y = 0; y < h; ++y) {
        const double sy = std::clamp((y + 0.5) * sh / h - 0.5, 0.0, double(sh - 1));
        const uchar* a = q.constScanLine(int(sy));
        const uchar* b = q.constScanLine(std::min(sh - 1, int(sy) + 1));
        const int wy = int((sy - int(sy)) * 256);
        for (int x = 0; x < w; ++x) {
            const double sx = std::clamp((x + 0.5) * sw / w - 0.5, 0.0, double(sw - 1));
            const int i0 = int(sx), i1 = std::min(sw - 1, int(sx) + 1), f = int((sx - int(sx)) * 256);
            const int oben = a[i0] * (256 - f) + a[i1] * f, unten = b[i0] * (256 - f) + b[i1] * f;
            const int g = (oben * (256 - wy) + unten * wy + 32768) >> 16;
            out.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return out;
}

// The largest difference of two grey pictures of one size, per pixel.
int sbtGroessterUnterschied(const QImage& a, const QImage& b) {
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) d = std::max(d, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    return d;
}

TEST(SeitenBild, SkaliertWieDieReferenz) {
    // Text with blank rows between (taken without averaging) and noise (no row blank).
    QImage rauschen(1190, 1684, QImage::Format_Grayscale8);
    QRandomGenerator zufall(7);
    for (int y = 0; y < rauschen.height(); ++y)
        for (int x = 0; x < rauschen.width(); ++x) rauschen.scanLine(y)[x] = uchar(zufall.bounded(256));
    struct Fall {
        const char* name;
        QImage grau;
        double breite;
    };
    const QImage text = sbtSeite(1190, 1684, QImage::Format_Grayscale8, false);
    const QList<Fall> faelle = {
        {"text, to the view's width", text, 800},
        {"text, at 100 % of a column", text, 553},
        {"text, whole factor first", text, 256},
        {"text, enlarged", sbtSeite(600, 848, QImage::Format_Grayscale8, false), 800},
        {"noise, to the view's width", rauschen, 800},
        {"noise, whole factor first", rauschen, 380},
        {"two rows", sbtSeite(300, 2, QImage::Format_Grayscale8, false), 200},
    };
    for (const Fall& f : faelle) {
        const QImage bild = seitenBild(seitenPng(f.grau, true), f.breite, 1);
        const int w = seitenBildBreite(f.breite, 1);
        const int h = std::max(1, int(std::lround(double(f.grau.height()) * w / f.grau.width())));
        ASSERT_EQ(bild.size(), QSize(w, h)) << f.name;
        // Fixed point against plain arithmetic: a step of rounding at most.
        EXPECT_LE(sbtGroessterUnterschied(bild, sbtReferenz(f.grau, w, h)), 1) << f.name;
    }
}

// A script's strokes are one or two pixels thin at the size a page is stored. Reduced to
// any width a column shows (100 % and the zoom steps), each stroke keeps its ink: it
// turns fainter, as a renderer at that resolution draws it, but never vanishes (sampling
// two source pixels per output pixel stepped over whole rows and columns).
TEST(SeitenBild, DuenneStricheBleibenBeiJederBreite) {
    QImage seite(1191, 1684, QImage::Format_Grayscale8);
    seite.fill(255);
    QList<int> striche;
    for (int y = 40; y < 1640; y += 7) {
        striche << y;
        std::memset(seite.scanLine(y), 0, size_t(seite.width()));
    }
    const QByteArray png = seitenPng(seite, true);
    for (const double breite : {553.0, 636.0, 719.0, 470.0, 1000.0}) {
        SCOPED_TRACE(breite);
        const QImage bild = seitenBild(png, breite, 1);
        ASSERT_FALSE(bild.isNull());
        const double r = double(seite.height()) / bild.height();
        for (const int y : striche) {
            // The ink of the stroke over the output rows near where it lands, in a column
            // in the middle: a stroke of one source row holds 255 / r of ink.
            const int mitte = int(y / r);
            double tinte = 0;
            for (int z = std::max(0, mitte - 2); z <= std::min(bild.height() - 1, mitte + 2); ++z)
                tinte += 255 - qGray(bild.pixel(bild.width() / 2, z));
            ASSERT_GT(tinte, 0.5 * 255 / r) << "stroke at " << y;
        }
    }
}

// The page cache holds the pictures this program writes, PNG; a file there may also have
// come with a move file. Only a PNG is decoded: a picture of another format is none, and
// an SVG that names a private picture never draws it.
TEST(SeitenBild, NurPngWirdGelesen) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    QImage rot(200, 280, QImage::Format_RGB32);
    rot.fill(Qt::red);
    const QString privat = ordner.filePath(QStringLiteral("privat.png"));
    ASSERT_TRUE(rot.save(privat, "PNG"));
    const auto bytesAls = [&](const char* format) {
        QByteArray b;
        QBuffer puffer(&b);
        puffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(rot.save(&puffer, format)) << format;
        return b;
    };
    const QByteArray svg = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                                          R"(width="200" height="280"><image x="0" y="0" width="200" height="280" )"
                                          R"(xlink:href="file://%1"/></svg>)")
                               .arg(privat)
                               .toUtf8();
    struct Fall {
        const char* name;
        QByteArray bytes;
        bool bild;
    };
    const Fall faelle[] = {
        {"an SVG naming a local picture", svg, false},
        {"a BMP", bytesAls("BMP"), false},
        {"a JPEG", bytesAls("JPG"), false},
        {"a PPM", bytesAls("PPM"), false},
        // A PNG of another writer (filtered, compressed) reads as any PNG does.
        {"a PNG of another writer", bytesAls("PNG"), true},
        {"our own PNG", seitenPng(rot), true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QImage b = seitenBild(f.bytes, 100, 1);
        EXPECT_EQ(!b.isNull(), f.bild);
        if (!b.isNull()) EXPECT_EQ(b.size(), QSize(100, 140));
    }
}

// Damaged uncompressed pictures: never a crash, never a picture of another size; a
// damaged row block is not read in place.
TEST(SeitenBild, UngepacktBeschaedigt) {
    const QImage seite = sbtSeite(640, 900, QImage::Format_RGB32, false);
    const QByteArray gut = seitenPng(seite, true);
    const qsizetype idat = gut.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    const qsizetype zeile0 = idat + 4 + 2;            // the first row's block head
    const qsizetype schritt = 640 + 1 + 5;             // each row: head, filter byte, pixels
    const auto geaendert = [&](qsizetype stelle, char wert) {
        QByteArray b = gut;
        b[stelle] = wert;
        return b;
    };
    const QList<QByteArray> kaputte = {
        gut.left(gut.size() / 2),
        gut.left(idat + 20),
        geaendert(zeile0 + 400 * schritt + 1, char(0x11)),           // a row's length
        geaendert(zeile0 + 400 * schritt + 3, char(0x00)),           // its complement
        geaendert(zeile0 + 899 * schritt, char(0x00)),               // the last block not final
        geaendert(zeile0 + 10 * schritt, char(0x01)),                // an early block final
        geaendert(zeile0 + 500 * schritt + 5, char(0x01)),           // a row filtered
        geaendert(idat + 4, char(0x79)),                             // the stream's head
        geaendert(idat - 1, char(gut[idat - 1] + 1)),                // the block's length
        QByteArray(gut).replace(zeile0 + 300 * schritt, 3000, QByteArray(3000, '\x55')),
    };
    for (const QByteArray& b : kaputte) {
        const QImage bild = seitenBild(b, 320, 1);
        if (!bild.isNull()) EXPECT_EQ(bild.size(), QSize(320, 450));
    }
    // A wrong row head is not read past as if it were right.
    EXPECT_NE(seitenBild(kaputte[2], 640, 1), seitenBild(gut, 640, 1));
    EXPECT_NE(seitenBild(kaputte[6], 640, 1), seitenBild(gut, 640, 1));
}

// Damaged compressed pictures, as the disk cache may hold them after a crash: never a
// crash, never a picture of another size; one whose stream checksum alone is wrong is not
// shown (the checksum is checked as zlib checked it).
TEST(SeitenBild, GepacktBeschaedigt) {
    const QImage seite = sbtSeite(640, 900, QImage::Format_RGB32, false);
    const QByteArray gut = seitenPng(seite);
    const QImage richtig = seitenBild(gut, 320, 1);
    ASSERT_EQ(richtig.size(), QSize(320, 450));
    const qsizetype idat = gut.indexOf("IDAT");
    const quint32 laenge = qFromBigEndian<quint32>(gut.constData() + idat - 4);
    const qsizetype daten = idat + 4, ende = daten + qsizetype(laenge);  // the stream: head, blocks, checksum
    const auto geaendert = [&](qsizetype stelle, char wert) {
        QByteArray b = gut;
        b[stelle] = wert;
        return b;
    };
    const QList<QByteArray> kaputte = {
        gut.left(daten + qsizetype(laenge) / 2),                  // cut in its middle
        geaendert(daten + qsizetype(laenge) / 3, char(gut[daten + qsizetype(laenge) / 3] ^ 0x5A)),  // a byte of it
        geaendert(ende - 1, char(gut[ende - 1] ^ 0x01)),          // its checksum
        geaendert(daten + 1, char(0x00)),                         // its head
    };
    for (const QByteArray& b : kaputte) {
        const QImage bild = seitenBild(b, 320, 1);
        if (!bild.isNull()) EXPECT_EQ(bild.size(), QSize(320, 450));
    }
    // Only the stream's checksum wrong (the block's own made to fit): the rows are not
    // taken as they stand.
    QByteArray nurSumme = kaputte[2];
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(nurSumme.constData() + idat), laenge + 4)),
                          nurSumme.data() + ende);
    EXPECT_TRUE(seitenBild(nurSumme, 320, 1).isNull());
}

TEST(Pruefsummen, WieZlib) {
    QRandomGenerator zufall(11);
    std::vector<uint8_t> daten(3 * 1024 * 1024 + 77);
    for (uint8_t& b : daten) b = uint8_t(zufall.bounded(256));
    const std::vector<uint8_t> weiss(3 * 1024 * 1024 + 5, 0xFF);  // the largest sums
    for (const std::vector<uint8_t>* quelle : {static_cast<const std::vector<uint8_t>*>(&daten), &weiss})
        for (const size_t laenge : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(63), size_t(64),
                                    size_t(65), size_t(1191), size_t(4096 * 16 + 5), size_t(3 * 1024 * 1024)})
            for (const size_t versatz : {size_t(0), size_t(3)})
                for (const uint32_t anfang : {0u, 1u, 0x1234ABCDu}) {
                    const uint8_t* p = quelle->data() + versatz;
                    const auto n = uInt(laenge);
                    EXPECT_EQ(seitenAdler32(anfang, p, laenge), uint32_t(adler32(anfang, p, n))) << laenge << " " << versatz;
                    EXPECT_EQ(seitenCrc32(anfang, p, laenge), uint32_t(crc32(anfang, p, n))) << laenge << " " << versatz;
                }
}

}  // namespace
}  // namespace kulisso::test
