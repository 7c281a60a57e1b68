// The bar-plan and stage-plan painters, read back from the pixels they paint into an
// image.

#include "gemeinsam/bild_vergleich.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/buehnenplan_maler.h"
#include "utils/licht/zugplan_maler.h"
#include "utils/zeichnen/baender.h"
#include "utils/zeichnen/gehalten.h"
#include "views/licht/licht_marke.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Whether some pixel of the rectangle lies within `toleranz` of the colour in every channel.
bool hatFarbe(const QImage& bild, const QRect& r, const QColor& farbe, int toleranz = 12) {
    for (int y = std::max(0, r.top()); y <= std::min(bild.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(bild.width() - 1, r.right()); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - farbe.red()) <= toleranz && std::abs(c.green() - farbe.green()) <= toleranz &&
                std::abs(c.blue() - farbe.blue()) <= toleranz)
                return true;
        }
    return false;
}

QRect um(double x, double y, int r = 1) { return QRect(int(x) - r, int(y) - r, 2 * r + 1, 2 * r + 1); }

QImage leer(int w, int h, const QColor& farbe = Qt::black) {
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    bild.fill(farbe);
    return bild;
}

Fixture fixtureAm(const QString& ort, const QString& seite) {
    Fixture f;
    f.position = ort;
    f.seite = seite;
    return f;
}

}  // namespace

TEST(ZugplanMaler, GassenLinealAuswahlUndMassband) {
    Production p;
    p.zugplanBreite = 12;
    Zug gasse;
    gasse.name = "Gasse 1";
    gasse.gasse = true;
    gasse.farbe = 0xFFE24B4A;
    Zug e1;
    e1.name = "E1";
    e1.farbe = 0xFF639922;
    p.zuege = {gasse, e1};
    p.fixtures = {fixtureAm("Gasse 1", "R"), fixtureAm("Gasse 1", "")};
    const ZugplanMasse m{.breite = 840, .buehneM = 12, .zeilen = 2, .rand = 60, .zeilenHoehe = 70,
                         .zeilenHoehen = std::nullopt, .oben = 22, .untenRaum = 44, .zusatzHoehe = 20};
    // Colours of the test's own, so that half-covered pixels of thin lines still tell.
    const QColor hg(Qt::white), linie(255, 0, 0), schraffur(0, 0, 200);
    QImage bild = leer(840, int(m.hoehe()));
    {
        QPainter q(&bild);
        _ZugplanMaler{.produktion = p, .masse = m, .zuege = {&p.zuege[0], &p.zuege[1]}, .schritt = 2,
                      .gewaehlt = p.zuege[1].id, .massband = _ZugplanMaler::Massband{-2.5, m.zeileY(1)},
                      .ablage = _ZugplanMaler::Ablage{700, m.zeileY(1), QColor(0, 0, 255)}, .hintergrund = hg,
                      .linie = linie, .schraffur = schraffur}
            .paint(q, bild.size());
    }
    const double y0 = m.zeileY(0), y1 = m.zeileY(1), U = m.unten(), M = 420, pro = m.proMeter();
    EXPECT_TRUE(hatFarbe(bild, um(300, 40), hg, 0));
    // The wing's parts stand only on the right: its dot there, none on the left.
    EXPECT_TRUE(hatFarbe(bild, um(m.breite - 60 + 10, y0), QColor(0xE24B4A), 4));
    EXPECT_FALSE(hatFarbe(bild, um(60 - 10, y0, 3), QColor(0xE24B4A), 40));
    // The stage edge is broken at the wing's band and drawn above and below it.
    EXPECT_FALSE(hatFarbe(bild, QRect(59, int(y0) - 10, 2, 20), linie, 130));
    EXPECT_TRUE(hatFarbe(bild, QRect(59, int(y0) + 30, 2, 20), linie, 130));
    // The selected real bar: a thick line over a tinted band.
    EXPECT_TRUE(hatFarbe(bild, um(200, y1), QColor(0x639922), 4));
    EXPECT_FALSE(hatFarbe(bild, um(200, y1 + 20), hg, 1));
    // Ruler: whole steps (2 m) reach 9 above the line, half steps (1 m) only 6.
    for (const double meter : {2.0, 4.0, -4.0, 6.0})
        EXPECT_TRUE(hatFarbe(bild, QRect(int(M + meter * pro) - 1, int(U - 8.5), 3, 1), linie, 130)) << meter;
    for (const double meter : {1.0, -3.0})
        EXPECT_FALSE(hatFarbe(bild, QRect(int(M + meter * pro) - 1, int(U - 8.5), 3, 1), linie, 130)) << meter;
    for (const double meter : {1.0, -3.0})
        EXPECT_TRUE(hatFarbe(bild, QRect(int(M + meter * pro) - 1, int(U - 5), 3, 1), linie, 130)) << meter;
    // Dimension line from the part at −2.5 m to the centre, with end ticks.
    const double b = M - 2.5 * pro;
    EXPECT_TRUE(hatFarbe(bild, QRect(int(b), int(y1 - 9) - 1, int(M - b), 3), QColor(0xE9B949), 100));
    EXPECT_TRUE(hatFarbe(bild, um(b, y1 - 12), QColor(0xE9B949), 100));
    EXPECT_FALSE(hatFarbe(bild, QRect(int(M) + 5, int(y1 - 9) - 1, 100, 3), QColor(0xE9B949), 100));
    EXPECT_TRUE(hatFarbe(bild, QRect(693, int(y1) - 7, 3, 14), QColor(0, 0, 255), 100));
}

TEST(ZugplanMaler, OhneZeilenUndSchmalerAlsDieRaender) {
    Production p;
    const ZugplanMasse m{.breite = 400, .buehneM = 0, .zeilen = 0, .rand = 50, .zeilenHoehe = 70,
                         .zeilenHoehen = std::nullopt, .oben = 22, .untenRaum = 44, .zusatzHoehe = 20};
    QImage bild = leer(400, 200);
    {
        QPainter q(&bild);
        _ZugplanMaler{.produktion = p, .masse = m, .zuege = {}, .schritt = 2, .gewaehlt = {}, .massband = {},
                      .ablage = {}, .hintergrund = Qt::white, .linie = Qt::red, .schraffur = Qt::gray}
            .paint(q, bild.size());
    }
    EXPECT_EQ(m.unten(), 92);
    EXPECT_TRUE(hatFarbe(bild, um(100, 60), Qt::white, 2));
    EXPECT_TRUE(hatFarbe(bild, QRect(49, 40, 2, 40), Qt::red, 130));  // an unbroken edge

    // A canvas narrower than its two margins paints without failing.
    Production q;
    q.zuege = {Zug{}};
    q.fixtures = {fixtureAm("", "L")};
    const ZugplanMasse eng{.breite = 60, .buehneM = 16, .zeilen = 1, .rand = 54, .zeilenHoehe = 70,
                           .zeilenHoehen = std::nullopt, .oben = 0, .untenRaum = 44, .zusatzHoehe = 0};
    QImage klein = leer(60, 200);
    QPainter maler(&klein);
    _ZugplanMaler{.produktion = q, .masse = eng, .zuege = {&q.zuege[0]}, .schritt = eng.skalaSchritt(),
                  .gewaehlt = q.zuege[0].id, .massband = _ZugplanMaler::Massband{3, eng.zeileY(0)}, .ablage = {},
                  .hintergrund = Qt::white, .linie = Qt::red, .schraffur = Qt::gray}
        .paint(maler, klein.size());
}

TEST(SymbolMaler, GedrehtGrauUndHervorgehoben) {
    const QColor gruen(0, 255, 0);
    const auto malen = [&](const _SymbolMaler& s, double box = 28) {
        QImage bild = leer(100, 100);
        QPainter q(&bild);
        q.translate(50 - box / 2, 50 - box / 2);
        s.paint(q, QSizeF(box, box));
        return bild;
    };
    // A strip across its direction: lying at 0, standing at 90.
    const QImage liegt = malen({"leiste", gruen, false, 0});
    const QImage steht = malen({"leiste", gruen, false, 90});
    EXPECT_TRUE(hatFarbe(liegt, um(70, 50), gruen, 10));
    EXPECT_FALSE(hatFarbe(liegt, um(50, 70), gruen, 60));
    EXPECT_TRUE(hatFarbe(steht, um(50, 70), gruen, 10));
    EXPECT_FALSE(hatFarbe(steht, um(70, 50), gruen, 60));
    // A hazer without a plan colour is grey whatever colour it is given; its cloud rises
    // upstage at 0.
    const QImage grau = malen({"nebel", gruen, false, 0, false, true});
    EXPECT_TRUE(hatFarbe(grau, um(50, 50), QColor(0xB4B2A9), 3));
    EXPECT_FALSE(hatFarbe(grau, QRect(0, 0, 100, 100), gruen, 60));
    EXPECT_GT(qGray(grau.pixel(50, int(50 - 0.86 * 28))), 60);  // a puff of the cloud
    EXPECT_LT(qGray(grau.pixel(50, int(50 + 0.6 * 28))), 20);  // nothing downstage
    EXPECT_TRUE(hatFarbe(malen({"nebel", gruen, false, 0, false, false}), um(50, 50), gruen, 3));
    // A compact strip in a 20-unit box stays inside its box.
    const QImage kompakt = malen({"stripe", gruen, false, 0, true}, 20);
    EXPECT_TRUE(hatFarbe(kompakt, QRect(40, 45, 20, 10), gruen, 10));
    EXPECT_FALSE(hatFarbe(kompakt, QRect(0, 0, 39, 100), gruen, 100));
    EXPECT_FALSE(hatFarbe(kompakt, QRect(62, 0, 38, 100), gruen, 100));

    // Highlighted: a white border and a wider glow.
    const auto glowPixel = [](const QImage& b) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (std::hypot(x - 49.5, y - 49.5) > 16 && b.pixelColor(x, y).green() > 8) ++n;
        return n;
    };
    const QImage schlicht = malen({"kreis", gruen, false});
    const QImage hervor = malen({"kreis", gruen, true});
    EXPECT_TRUE(hatFarbe(hervor, QRect(35, 49, 2, 2), Qt::white, 60));
    EXPECT_FALSE(hatFarbe(schlicht, QRect(30, 30, 40, 40), Qt::white, 60));
    EXPECT_GT(glowPixel(hervor), glowPixel(schlicht) + 100);
    EXPECT_GT(glowPixel(schlicht), 0);

    // Every symbol paints something, and a glow is blurred once per shape and colour.
    for (const QString& s : planSymbole()) EXPECT_TRUE(hatFarbe(malen({s, gruen}), QRect(30, 30, 40, 40), gruen, 60)) << s.toStdString();
    malen({"raute", gruen, true});
    const int vorher = glowBilderGemacht();
    for (int i = 0; i < 5; ++i) malen({"raute", gruen, true});
    EXPECT_EQ(glowBilderGemacht(), vorher);
    malen({"raute", QColor(0, 254, 0), true});
    EXPECT_EQ(glowBilderGemacht(), vorher + 1);

    EXPECT_FALSE(_SymbolMaler({"kreis", gruen}).shouldRepaint({"kreis", gruen}));
    EXPECT_TRUE(_SymbolMaler({"kreis", gruen}).shouldRepaint({"kreis", gruen, false, 5}));
}

TEST(RichtungMaler, StrahlNachRechtsMitMindestlaenge) {
    QImage bild = leer(200, 200);
    {
        QPainter q(&bild);
        _RichtungMaler{{Strahl{QColor(255, 0, 0), 0, QPointF(100, 100), 15, 90}}}.paint(q, bild.size());
    }
    // Length at least rand + 14 = 29: the line reaches x 129, the cone x 137.
    EXPECT_TRUE(hatFarbe(bild, um(125, 100, 1), QColor(255, 0, 0), 90));
    EXPECT_FALSE(hatFarbe(bild, um(75, 100, 3), QColor(255, 0, 0), 200));
    EXPECT_FALSE(hatFarbe(bild, um(100, 70, 3), QColor(255, 0, 0), 200));
    EXPECT_FALSE(hatFarbe(bild, QRect(142, 80, 40, 40), QColor(255, 0, 0), 250));
    EXPECT_FALSE(hatFarbe(bild, um(108, 100, 0), QColor(255, 0, 0), 40));  // starts at the symbol's rim
}

TEST(NachtBuehneMaler, FlaechenUndAusPdf) {
    const PlotMass m{840, 520, 1};
    QImage bild = leer(840, 520, Qt::magenta);
    {
        QPainter q(&bild);
        _NachtBuehneMaler{m}.paint(q, bild.size());
    }
    EXPECT_TRUE(hatFarbe(bild, um(427, 100, 0), QColor(0x2A2724), 1));
    EXPECT_TRUE(hatFarbe(bild, QRect(0, 0, 56, 400), QColor(0x1B1B1E), 1));
    EXPECT_TRUE(hatFarbe(bild, um(300, 400, 0), QColor(0xB4B2A9), 3));
    EXPECT_TRUE(hatFarbe(bild, um(300, 440, 0), QColor(0x1D1D21), 1));
    EXPECT_TRUE(hatFarbe(bild, QRect(380, 470, 80, 50), QColor(0x3A2526), 3));
    EXPECT_FALSE(hatFarbe(bild, QRect(0, 0, 840, 520), Qt::magenta, 0));

    QImage pdf = leer(840, 520, Qt::magenta);
    {
        QPainter q(&pdf);
        _NachtBuehneMaler{m, QColor(0, 255, 0), true}.paint(q, pdf.size());
    }
    EXPECT_TRUE(hatFarbe(pdf, um(420, 260, 0), QColor(0x141416), 0));
    EXPECT_TRUE(hatFarbe(pdf, QRect(0, 200, 3, 3), QColor(0, 255, 0), 40));
    EXPECT_FALSE(hatFarbe(pdf, QRect(0, 0, 840, 520), QColor(0xB4B2A9), 3));
    EXPECT_TRUE(_NachtBuehneMaler{m}.shouldRepaint(_NachtBuehneMaler{m, QColor(1, 2, 3)}));
    EXPECT_FALSE(_NachtBuehneMaler{m}.shouldRepaint(_NachtBuehneMaler{PlotMass{840, 520, 2}}));
}

TEST(LichtMarke, ScheibeRingUndNummer) {
    Fixture f;
    f.channel = " 12 ";
    const auto malen = [&](const Fixture& x, const LichtMarkeAngaben& a) {
        _LichtMarke marke(x, a);
        QImage bild = leer(marke.width(), marke.height(), Qt::white);
        marke.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
        return bild;
    };
    // The disc with its number in the dark text colour on a light mark.
    const QImage scheibe = malen(f, {QColor(0xE9B949), 28});
    EXPECT_TRUE(hatFarbe(scheibe, um(14, 4), QColor(0xE9B949), 3));
    EXPECT_TRUE(hatFarbe(scheibe, QRect(6, 6, 16, 16), QColor(0x2A1F00), 40));
    // A dot shows no number.
    const QImage punkt = malen(f, {QColor(0xE9B949), 28, false, {}, QStringLiteral("punkt")});
    EXPECT_FALSE(hatFarbe(punkt, QRect(0, 0, 28, 28), QColor(0x2A1F00), 40));
    // A ring shows its number in the mark colour on its dark inside.
    Fixture ring = f;
    ring.planSymbol = "ring";
    const QImage r = malen(ring, {QColor(0x378ADD), 28});
    EXPECT_TRUE(hatFarbe(r, QRect(9, 9, 10, 10), QColor(0x378ADD), 30));
    EXPECT_TRUE(hatFarbe(r, QRect(9, 9, 10, 10), QColor(0x1A1A1A), 4));
    EXPECT_FALSE(hatFarbe(r, QRect(9, 9, 10, 10), Qt::white, 30));
}

// A whole stage plan (the night stage, a beam per fixture, every symbol) painted as the
// screen paints it comes out the same, pixel for pixel, whether its large fills are
// made in bands of lines or in one piece; also scrolled by whole lines.
struct PlanBild {
    QList<Fixture> fixtures;
    PlanBild() {
        for (int i = 0; i < 48; ++i) {
            Fixture f;
            f.channel = QString::number(101 + i);
            f.planSymbol = planSymbole()[i % planSymbole().size()];
            f.planX = 0.06 + 0.88 * ((i * 37) % 48) / 47.0;
            f.planY = 0.04 + 0.9 * (i % 8) / 7.0 + 0.013 * (i % 3);
            f.planWinkel = i * 23.7;
            if (i % 5) f.planFarbe = int64_t(QColor::fromHsv(i * 29 % 360, 200, 230).rgba());
            fixtures << f;
        }
    }
    // The night stage (with `buehne`), a beam per fixture and the marks, some highlighted.
    QImage malen(QPointF verschiebung, bool strahlen = true, bool marken = true, bool buehne = true) const {
        const PlotMass mass{1260, 780, 1.5};
        QImage bild = leer(1260, 780);
        QPainter q(&bild);
        q.translate(verschiebung);
        if (buehne) _NachtBuehneMaler{mass}.paint(q, bild.size());
        _RichtungMaler r;
        for (const Fixture& f : fixtures)
            r.strahlen << Strahl{_farbeVon(f, QColor(0xE9B949)), 40 * mass.massstab,
                                 QPointF(*f.planX * 1260, *f.planY * 780), symbolRand(f.planSymbol), *f.planWinkel};
        if (strahlen) r.paint(q, bild.size());
        for (qsizetype i = 0; marken && i < fixtures.size(); ++i) {
            const Fixture& f = fixtures[i];
            q.save();
            q.translate(*f.planX * 1260 - 14, *f.planY * 780 - 14);
            lichtMarkeMalen(q, f, {_farbeVon(f, QColor(0xE9B949)), 28, i % 7 == 0, f.planWinkel});
            q.restore();
        }
        return bild;
    }
};

TEST(Buehnenplan, InBaendernWieInEinemStueck) {
    const PlanBild plan;
    DirektMalen direkt;
    for (const QPointF verschiebung : {QPointF(), QPointF(-13, 21)}) {
        const QImage gebaendert = plan.malen(verschiebung);
        OhneBaender aus;
        EXPECT_EQ(gebaendert, plan.malen(verschiebung)) << verschiebung.x() << "," << verschiebung.y();
    }
}

// Beams and marks put in place from kept pictures look as painted directly: the beams
// pixel for pixel; the marks' opaque fills and outlines where they are partly
// covered 1 or 2 levels off in a few pixels (Qt mixes a partly covered opaque fill with
// what lies under it in one rounding, a picture's pixel in two). The pictures are made
// once: painted again, also scrolled by whole pixels, nothing new is made, and a moved
// fixture makes only its own.
TEST(Buehnenplan, GehalteneBilderWieDirektGemalt) {
    PlanBild plan;
    for (const QPointF verschiebung : {QPointF(), QPointF(0.25, 0.5)}) {
        const QImage strahlen = plan.malen(verschiebung, true, false);
        const QImage marken = plan.malen(verschiebung, false, true);
        DirektMalen direkt;
        EXPECT_EQ(strahlen, plan.malen(verschiebung, true, false)) << verschiebung.x();
        const test::Abweichung d = test::bildAbweichung(marken, plan.malen(verschiebung, false, true));
        EXPECT_LE(d.hoechstens, 2) << verschiebung.x();
        EXPECT_LT(d.pixel, 1260 * 780 / 1000) << verschiebung.x();
    }
    const QImage einmal = plan.malen(QPointF(0.25, 0.5));
    const int gemacht = gehalteneBilderGemacht();
    EXPECT_EQ(plan.malen(QPointF(0.25, 0.5)), einmal);
    plan.malen(QPointF(-7.75, 12.5));
    EXPECT_EQ(gehalteneBilderGemacht(), gemacht);
    plan.fixtures[3].planX = *plan.fixtures[3].planX + 0.01;
    plan.malen(QPointF(0.25, 0.5));
    const int neu = gehalteneBilderGemacht() - gemacht;
    EXPECT_GT(neu, 3);   // the beam's four parts at least
    EXPECT_LT(neu, 12);  // and the mark's few, nothing of the others
}
