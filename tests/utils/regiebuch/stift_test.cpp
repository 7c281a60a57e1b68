// Pen strokes, their simplification and eraser test, strike and highlighter geometry,
// the painters drawn into pictures and the decoding of page pictures.

#include "utils/regiebuch/maler.h"
#include "utils/regiebuch/markierungen.h"
#include "utils/regiebuch/seitenbild.h"
#include "utils/regiebuch/stift.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <numbers>

namespace kulisso::test {
namespace {

// Strokes are followed from pointer input to pixels, and page pictures from PNG bytes to a scaled
// image. A draft gathers points as fractions of the page, simplification thins them, a flat list
// of numbers stores them, and path, eraser and painters work from there. The painter tests draw on
// a white image in memory and probe single pixels, which ties their numbers to the image size. The
// last tests decode the same page from this program's PNG and from Qt's and demand equal images.
QImage leinwand(int w = 200, int h = 200) {
    QImage bild(w, h, QImage::Format_ARGB32);
    bild.fill(Qt::white);
    return bild;
}

// The comparison with white is exact, so a faint smoothed edge already counts as coloured. Probes
// meant to stay white therefore lie two pixels or more outside the drawn shape.
bool istFarbig(const QImage& b, int x, int y) { return b.pixelColor(x, y) != QColor(Qt::white); }

TEST(StiftEntwurf, BeginneWeiterEnde) {
    StiftEntwurf e;
    QSignalSpy meldungen(&e, &StiftEntwurf::geaendert);
    e.weiter(1, {0.5, 0.5});  // nothing while no stroke
    EXPECT_TRUE(e.punkte.isEmpty());
    // The first number is the page, the second the pointer. Later points must carry the same
    // pointer to be taken.
    e.beginne(2, 1, {0.1, 0.1});
    e.weiter(7, {0.3, 0.3});      // another pointer
    e.weiter(1, {0.1005, 0.1});   // closer than 0.001
    // The distance is measured from the last point kept: 0.102 is 0.002 from 0.1, while the
    // refused 0.1005 was just 0.0005 away.
    e.weiter(1, {0.102, 0.1});
    EXPECT_EQ(e.punkte, (QList<QPointF>{{0.1, 0.1}, {0.102, 0.1}}));
    // Ending empties the draft, so the finished stroke is available from the return value alone.
    const QList<QPointF> punkte = e.ende();
    EXPECT_EQ(punkte.size(), 2);
    EXPECT_FALSE(e.seite.has_value());
    EXPECT_FALSE(e.zeiger.has_value());
    EXPECT_TRUE(e.punkte.isEmpty());
    // The start, the one accepted point and the end each change the draft. The three refused
    // points must not signal, or listeners would repaint for nothing.
    EXPECT_EQ(meldungen.count(), 3);
}

TEST(Stift, Vereinfachen) {
    // Two points stay as they are.
    EXPECT_EQ(strichVereinfachen({{0, 0}, {1, 1}}, 1).size(), 2);
    // A slow straight stroke across the page keeps middle points no more than 0.012 apart.
    QList<QPointF> gerade;
    // 201 points, 0.002 apart, all on one line. None of them bends the stroke, so thinning by
    // shape alone would leave just the two ends; the limit on gaps is what keeps some of the
    // middle.
    for (int i = 0; i <= 200; ++i) gerade.append({0.1 + 0.4 * i / 200.0, 0.5});
    const auto g = strichVereinfachen(gerade, 1);
    ASSERT_GT(g.size(), 2);
    // The added 1e-9 absorbs rounding, since six steps of 0.002 land right on the limit of 0.012.
    for (qsizetype i = 1; i < g.size(); ++i) EXPECT_LE(g[i].x() - g[i - 1].x(), 0.012 + 1e-9);
    // Inner points within 0.0005 and ends at most 0.012 apart: only the ends.
    EXPECT_EQ(strichVereinfachen({{0.1, 0.1}, {0.104, 0.1003}, {0.11, 0.1}}, 1).size(), 2);
    // Twice as high as wide: a wiggle of 0.0004 page heights counts as 0.0008.
    const QList<QPointF> wackel{{0.1, 0.1}, {0.105, 0.1004}, {0.11, 0.1}};
    EXPECT_EQ(strichVereinfachen(wackel, 2).size(), 3);
    // The second argument is page height over width. With 1 the wiggle stays 0.0004, under the
    // limit of 0.0005, and the middle point goes.
    EXPECT_EQ(strichVereinfachen(wackel, 1).size(), 2);
}

TEST(Stift, Radierer) {
    TextbookZeichnung z;
    z.staerke = 0.004;
    z.punkte = {0.2, 0.5, 0.8, 0.5};
    // Ten pixels on a page 500 wide, which is 0.02 in page fractions.
    const double tol = 10.0 / 500;
    struct Fall {
        const char* name;
        QPointF a, b;
        bool treffer;
    };
    // The stroke runs level at y 0.5 from x 0.2 to 0.8. In the crossing case neither end of the
    // eraser's path is near a stored point, so the two segments have to be tested against each
    // other. A click is a path whose ends coincide: 0.015 off the line hits, 0.1 off misses, and
    // the parallel path stays 0.06 away.
    const QList<Fall> faelle = {
        {"kreuzt zwischen den punkten", {0.5, 0.3}, {0.5, 0.7}, true},
        {"klick nah", {0.5, 0.515}, {0.5, 0.515}, true},
        {"klick fern", {0.5, 0.6}, {0.5, 0.6}, false},
        {"parallel daneben", {0.2, 0.56}, {0.8, 0.56}, false},
    };
    for (const Fall& f : faelle) EXPECT_EQ(strichGetroffen(z, f.a, f.b, 1, tol), f.treffer) << f.name;
    TextbookZeichnung punkt;
    // A stroke of one point has no segment and must still be erasable; a stroke without points is
    // never hit.
    punkt.punkte = {0.5, 0.5};
    EXPECT_TRUE(strichGetroffen(punkt, {0.51, 0.5}, {0.51, 0.5}, 1, tol));
    EXPECT_FALSE(strichGetroffen(TextbookZeichnung{}, {0.5, 0.5}, {0.5, 0.5}, 1, tol));
}

TEST(Stift, PunkteUndKnick) {
    // Points become one flat list, x then y, rounded to four decimals.
    EXPECT_EQ(alsPunkte({{0.123456, 0.87654}}), (QList<double>{0.1235, 0.8765}));
    EXPECT_DOUBLE_EQ(knick({0, 0}, {1, 0}, {2, 0}), 0);
    // The result is the change of direction, not the inner angle: straight on gives 0, a right
    // angle pi/2.
    EXPECT_NEAR(knick({0, 0}, {1, 0}, {1, 1}), std::numbers::pi / 2, 1e-12);
    // The second leg has no length and so no direction. A result that is not a number would fail
    // here as well.
    EXPECT_DOUBLE_EQ(knick({0, 0}, {1, 1}, {1, 1}), 0);  // a repeated point
    // A right angle keeps its corner: the path passes through the corner point.
    const QPainterPath ecke = stiftPfad({0, 0, 0.5, 0, 0.5, 0.5}, {100, 100});
    // Element 0 is the move to the start, so element 1 is the first piece drawn. The corner at 0.5
    // of 100 lies at 50.
    EXPECT_EQ(ecke.elementAt(1).type, QPainterPath::LineToElement);
    EXPECT_EQ(QPointF(ecke.elementAt(1)), QPointF(50, 0));
    // A turn of 50 degrees becomes a curve.
    const double r = 50 * std::numbers::pi / 180;
    // The last point lies 0.3 from the middle one in the direction of 50 degrees. As the first leg
    // runs along x, that is exactly the turn.
    const QPainterPath kurve = stiftPfad({0, 0, 0.5, 0, 0.5 + 0.3 * std::cos(r), 0.3 * std::sin(r)}, {100, 100});
    EXPECT_EQ(kurve.elementAt(1).type, QPainterPath::CurveToElement);
}

TEST(Maler, StiftMalerPunktUndStrich) {
    QImage b = leinwand();
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&b);
        StiftMaler m;
        TextbookZeichnung punkt;
        punkt.punkte = {0.5, 0.5};
        punkt.staerke = 0.05;  // 10 pixels wide on 200
        punkt.farbe = 0xFFFF0000;
        TextbookZeichnung linie;
        linie.punkte = {0.1, 0.2, 0.9, 0.2};
        linie.staerke = 0.02;
        linie.farbe = 0xFF0000FF;
        m.striche = {punkt, linie};
        m.male(p, QSizeF(200, 200));
    }
    // The centre is 0.5 of 200, so the dot reaches about from 95 to 105: 103 is inside, 108
    // outside. The line is 4 pixels high around y 40, which leaves 46 white.
    EXPECT_EQ(b.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_TRUE(istFarbig(b, 103, 100));
    EXPECT_FALSE(istFarbig(b, 108, 100));
    EXPECT_EQ(b.pixelColor(100, 40), QColor(Qt::blue));
    EXPECT_FALSE(istFarbig(b, 100, 46));
    // A dot of width 0 is still drawn, half a pixel across.
    QImage klein = leinwand(20, 20);
    {
        QPainter p(&klein);
        TextbookZeichnung z;
        z.punkte = {0.5, 0.5};
        z.staerke = 0;
        stiftZeichnen(p, {z}, QSizeF(20, 20));
    }
    // The centre (10, 10) is the corner shared by four pixels. Which of them gets the colour of so
    // small a dot depends on rounding, so one of the four is enough.
    EXPECT_TRUE(istFarbig(klein, 10, 10) || istFarbig(klein, 9, 9) || istFarbig(klein, 9, 10) || istFarbig(klein, 10, 9));
    StiftMaler a{{TextbookZeichnung{}}}, gleich = a, anders{{}};
    // A copy with the same strokes needs no new painting, a different list does.
    EXPECT_FALSE(gleich.mussNeu(a));
    EXPECT_TRUE(anders.mussNeu(a));
}

TEST(Maler, VorschauNurAufSeinerSeite) {
    StiftEntwurf e;
    e.beginne(3, 1, {0.1, 0.5});
    e.weiter(1, {0.9, 0.5});
    for (int seite : {2, 3}) {
        QImage b = leinwand();
        QPainter p(&b);
        // The painter is given the address of the draft, not its points, so the draft has to
        // outlive it. The draft was begun on page 3, and page 2 must stay white.
        StiftVorschauMaler{&e, seite, 0xFF000000, 0.02}.male(p, QSizeF(200, 200));
        // The painter lives as long as this loop pass, so it is ended by hand before the image is
        // read.
        p.end();
        EXPECT_EQ(istFarbig(b, 100, 100), seite == 3) << seite;
    }
    const StiftVorschauMaler a{&e, 3, 0xFF000000, 0.02};
    StiftVorschauMaler b = a;
    EXPECT_FALSE(b.mussNeu(a));
    // Both painters look at the same draft; a changed width alone is enough to ask for new
    // painting.
    b.staerke = 0.03;
    EXPECT_TRUE(b.mussNeu(a));
}

TEST(Maler, LinienStrichPinselRadierer) {
    QImage b = leinwand();
    {
        QPainter p(&b);
        // The line's 6 is in pixels, covering y 97 to 103, while the brush's 0.05 is a share of
        // the page and gives 10 pixels.
        StrikeLinePainter{0.1, 0.5, 0.9, 0.5, 6, 200, 200, Qt::black}.male(p, QSizeF(200, 200));
        BrushStrokePainter{{{0.1, 0.2}, {0.9, 0.2}}, QColor(255, 0, 0), 0.05, 200, 200}.male(p, QSizeF(200, 200));
    }
    EXPECT_EQ(b.pixelColor(100, 100), QColor(Qt::black));
    EXPECT_FALSE(istFarbig(b, 100, 105));
    EXPECT_EQ(b.pixelColor(100, 40), QColor(Qt::red));
    EXPECT_TRUE(istFarbig(b, 100, 44));  // brush 10 pixels high
    EXPECT_FALSE(istFarbig(b, 100, 47));

    // A leader of two colours is a gradient, a single mark's line its colour at 0.55.
    QImage l = leinwand();
    {
        QPainter p(&l);
        // These end points are pixels, not page fractions. The colour list takes the place of the
        // blue, so the left end must be more red and the right end more green.
        LeaderPainter{{0, 100}, {200, 100}, Qt::blue, QList<QColor>{Qt::red, Qt::green}, 6, false}.male(p, {200, 200});
        LeaderPainter{{0, 20}, {200, 20}, Qt::blue, std::nullopt, 6, false}.male(p, {200, 200});
    }
    EXPECT_GT(l.pixelColor(10, 100).red(), l.pixelColor(10, 100).green());
    EXPECT_GT(l.pixelColor(190, 100).green(), l.pixelColor(190, 100).red());
    const QColor einzeln = l.pixelColor(100, 20);
    // Blue at 0.55 over white leaves 0.45 of white's red, about 115, and full blue. The margin of
    // 3 allows for rounding.
    EXPECT_NEAR(einzeln.red(), 255 * 0.45, 3);
    EXPECT_NEAR(einzeln.blue(), 255, 1);

    QImage r = leinwand(16, 16);
    {
        QPainter p(&r);
        RadiererBild{Qt::black}.male(p, {16, 16});
    }
    // Counting the touched pixels instead of naming them leaves the shape of the icon free; more
    // than 20 of the 256 must be drawn.
    int farbig = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) farbig += istFarbig(r, x, y);
    EXPECT_GT(farbig, 20);
    EXPECT_TRUE(RadiererBild{Qt::red}.mussNeu(RadiererBild{Qt::black}));
    EXPECT_FALSE(StrikeLinePainter{}.mussNeu(StrikeLinePainter{}));
    // The brush asks for new painting even against an equal brush, unlike the line above.
    EXPECT_TRUE(BrushStrokePainter{}.mussNeu(BrushStrokePainter{}));
}

TEST(Markierungen, StrichTreffer) {
    TextbookStrike s;
    s.page = 1;
    s.x1 = 0.1;
    s.y1 = 0.5;
    s.x2 = 0.9;
    s.y2 = 0.5;
    // Width and height differ on purpose of the check: pixels are divided by 500 across and by
    // 1000 down, so swapped axes would show.
    const QSizeF g(500, 1000);
    EXPECT_TRUE(pointOnExistingStrike({s}, 1, g, {0.9 + 19.0 / 500, 0.5}));
    EXPECT_FALSE(pointOnExistingStrike({s}, 1, g, {0.9 + 21.0 / 500, 0.5}));
    EXPECT_TRUE(pointOnExistingStrike({s}, 1, g, {0.5, 0.5 + 13.0 / 1000}));
    EXPECT_FALSE(pointOnExistingStrike({s}, 1, g, {0.5, 0.5 + 15.0 / 1000}));
    EXPECT_FALSE(pointOnExistingStrike({s}, 2, g, {0.5, 0.5}));
    // The length counts in page fractions: this stroke is about 0.007 long, the next one 0.02.
    EXPECT_FALSE(strichLangGenug({0.5, 0.5}, {0.505, 0.505}));
    EXPECT_TRUE(strichLangGenug({0.5, 0.5}, {0.52, 0.5}));
}

TEST(Markierungen, PinselRechtecke) {
    const double s = 0.02;
    // A single point gives no rectangle.
    EXPECT_TRUE(pinselRechtecke({{0.5, 0.5}}, s, 0, 1).isEmpty());
    // The run from 0.3 to 0.6 grows by a quarter of s, 0.005, at both ends: x is 0.295 and the
    // width 0.31. In height it is centred on the points, from 0.49 to 0.51.
    const auto zwei = pinselRechtecke({{0.3, 0.5}, {0.6, 0.5}}, s, 4, 0x55FFEB3B);
    ASSERT_EQ(zwei.size(), 1);
    EXPECT_NEAR(zwei[0].w, 0.3 + 0.5 * s, 1e-12);
    EXPECT_NEAR(zwei[0].x, 0.3 - 0.25 * s, 1e-12);
    EXPECT_NEAR(zwei[0].y, 0.5 - s / 2, 1e-12);
    EXPECT_EQ(zwei[0].h, s);
    EXPECT_EQ(zwei[0].page, 4);
    EXPECT_EQ(zwei[0].color, 0x55FFEB3B);
    // A zigzag jumping more than 1.5 s: one rectangle per run.
    const auto zack = pinselRechtecke({{0.1, 0.2}, {0.3, 0.2}, {0.1, 0.3}, {0.3, 0.3}}, s, 0, 1);
    // Between the second and third point y jumps by 0.1, more than 1.5 times 0.02, so a new run
    // begins there.
    EXPECT_EQ(zack.size(), 2);
    // Thinning: 41 points keep every second (21 rectangles' worth of x spread stays one run).
    QList<QPointF> viele;
    // Odd points lie 0.3 away from even ones, far over the jump limit of 0.03. If one of them were
    // kept, the run would break and the count would exceed 1.
    for (int i = 0; i < 41; ++i) viele.append({0.1 + i * 0.01, i % 2 ? 0.2 : 0.5});
    EXPECT_EQ(pinselRechtecke(viele, s, 0, 1).size(), 1);  // every kept point lies at 0.5
    QList<QPointF> sehrViele;
    // Just the multiples of ten lie at 0.5, so a step of 2 or 5 would pick up points at 0.2 and
    // split the run.
    for (int i = 0; i < 361; ++i) sehrViele.append({0.1 + i * 0.001, i % 10 ? 0.2 : 0.5});
    EXPECT_EQ(pinselRechtecke(sehrViele, s, 0, 1).size(), 1);  // every tenth point
}

TEST(Seitenbild, BreiteUndDekodieren) {
    // The width is multiplied by the ratio, rounded up and never below 64. A hair over a whole
    // number, as in 384.004, does not add a pixel.
    EXPECT_EQ(seitenBildBreite(10, 1), 64);
    EXPECT_EQ(seitenBildBreite(400, 1), 400);
    EXPECT_EQ(seitenBildBreite(400, 2), 800);
    EXPECT_EQ(seitenBildBreite(553.4, 1), 554);
    EXPECT_EQ(seitenBildBreite(384.004, 1), 384);
    QImage quelle(1190, 1684, QImage::Format_RGB32);
    quelle.fill(Qt::white);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(quelle.save(&puffer, "PNG"));
    const QImage b = seitenBild(png, 400, 1);
    EXPECT_EQ(b.width(), 400);
    // 1684 * 400 / 1190 is 566.05, so the height keeps the proportions of the source.
    EXPECT_EQ(b.height(), 566);
    EXPECT_TRUE(seitenBild(QByteArray("kein bild"), 400, 1).isNull());
}

// The pictures this program writes take a quicker way than Qt's reader; it must give
// the reader's result. Qt writes the same pixels with filtered rows, which only the
// reader decodes.
TEST(Seitenbild, EigeneBilderWieDerLeser) {
    // Smoothed text gives many shades beside plain black and white. The plain page is returned as
    // 8-bit grey and the one with the yellow bar as RGB, so both kinds of picture are compared.
    const auto seite = [](int w, int h, bool farbig) {
        QImage b(w, h, QImage::Format_RGB32);
        b.fill(Qt::white);
        QPainter p(&b);
        QFont f;
        f.setPixelSize(22);
        p.setFont(f);
        for (int z = 0; z < 30; ++z) p.drawText(QPointF(40, 40 + z * 30), QStringLiteral("Zeile %1, die etwas sagt").arg(z));
        if (farbig) p.fillRect(QRect(30, 300, 400, 20), QColor(255, 230, 0));
        p.end();
        return farbig ? b : b.convertToFormat(QImage::Format_Grayscale8);
    };
    const auto vonQt = [](const QImage& b) {
        QByteArray out;
        QBuffer puffer(&out);
        puffer.open(QIODevice::WriteOnly);
        b.save(&puffer, "PNG");
        return out;
    };
    struct Fall {
        const char* name;
        int w, h;
        bool farbig;
        double breite, ratio;
    };
    // The decoded width is breite times ratio: 400 at ratio 2 enlarges the 600 wide page to 800,
    // and 576 at ratio 2 meets 1152 exactly, with no scaling.
    const QList<Fall> faelle = {
        {"grau, verkleinert", 1190, 1684, false, 800, 1},
        {"grau, stark verkleinert", 1190, 1684, false, 200, 1},
        {"grau, volle breite", 1216, 1700, false, 1216, 1},
        {"grau, vergroessert", 600, 848, false, 400, 2},
        {"farbig, verkleinert", 1190, 1684, true, 800, 1},
        {"farbig, volle breite", 1152, 1600, true, 576, 2},
    };
    for (const Fall& f : faelle) {
        const QImage b = seite(f.w, f.h, f.farbig);
        const QByteArray eigen = seitenPng(b), qt = vonQt(b);
        ASSERT_FALSE(eigen.isEmpty()) << f.name;
        const QImage schnell = seitenBild(eigen, f.breite, f.ratio), leser = seitenBild(qt, f.breite, f.ratio);
        ASSERT_FALSE(leser.isNull()) << f.name;
        // Size and format are compared on their own first, so a failure tells more than that the
        // images differ.
        EXPECT_EQ(schnell.size(), leser.size()) << f.name;
        EXPECT_EQ(schnell.format(), leser.format()) << f.name;
        EXPECT_TRUE(schnell == leser) << f.name;
        // Stored without compression: larger, the same picture.
        const QByteArray ungepackt = seitenPng(b, true);
        EXPECT_GT(ungepackt.size(), 2 * eigen.size()) << f.name;
        EXPECT_TRUE(seitenBild(ungepackt, f.breite, f.ratio) == leser) << f.name;
    }
    // The compressed rows split over several IDAT blocks, as other writers do.
    {
        const QImage b = seite(700, 990, false);
        const QByteArray eigen = seitenPng(b);
        // A PNG chunk is four bytes of length, four of type, the data and four of checksum. The
        // search finds the type, so the chunk starts four bytes earlier; without a match the value
        // is negative and the next check stops the test.
        const qsizetype idat = eigen.indexOf("IDAT") - 4;
        ASSERT_GT(idat, 0);
        const quint32 laenge = qFromBigEndian<quint32>(eigen.constData() + idat);
        const QByteArray daten = eigen.mid(idat + 8, laenge);
        // Builds one chunk. The length counts the data alone, while the checksum covers type and
        // data, which is why the type is joined on before it is computed.
        const auto block = [](const QByteArray& teil) {
            QByteArray out(4, 0);
            qToBigEndian<quint32>(quint32(teil.size()), out.data());
            const QByteArray inhalt = "IDAT" + teil;
            out += inhalt;
            QByteArray pruef(4, 0);
            qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(inhalt.constData()), uInt(inhalt.size()))), pruef.data());
            return out + pruef;
        };
        // The cut at a third falls inside one compressed stream, so neither block can be unpacked
        // alone. The 12 skipped bytes are the old chunk's length, type and checksum; what follows
        // is kept unchanged.
        const QByteArray geteilt = eigen.left(idat) + block(daten.left(daten.size() / 3)) + block(daten.mid(daten.size() / 3)) +
                                   eigen.mid(idat + 12 + laenge);
        EXPECT_TRUE(seitenBild(geteilt, 448, 1) == seitenBild(vonQt(b), 448, 1));
    }
    // Damaged own pictures: never a crash, never a picture of the wrong size.
    const QByteArray gut = seitenPng(seite(640, 900, false));
    // Three kinds of damage: half the file, little more than signature and header, and 200
    // overwritten bytes. The last works on a copy, because replace changes the array it is called
    // on.
    for (const QByteArray& kaputt : {gut.left(gut.size() / 2), gut.left(40), QByteArray(gut).replace(60, 200, QByteArray(200, '\x55'))}) {
        const QImage b = seitenBild(kaputt, 320, 1);
        // Giving no picture is allowed. A partly decoded one must have the full size, 900 * 320 /
        // 640 = 450 high.
        if (!b.isNull()) EXPECT_EQ(b.size(), QSize(320, 450));
    }
}

}  // namespace
}  // namespace kulisso::test
