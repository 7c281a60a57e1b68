// Resizing per element kind, the extra shape tools, measurements in metres and the
// placement of a plan inside department plans.

#include "l10n/app_localizations.h"
#include "utils/grundbuehne/gb_geometrie.h"
#include "utils/grundbuehne/gb_masse.h"
#include "utils/grundbuehne/theater_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kulisso;

namespace {

// Pins down the arithmetic of plan elements with small worked examples: resizing by handle,
// generated shape outlines, sizes in metres, the place a plan takes inside a larger area, and the
// labels of the shape catalogue. applyResize changes the element in place from a handle name, a
// drag distance and the Shift flag, so successive calls on one element build on each other. For
// shapes made of points, the box passed as rb is both input and output. The catalogue test
// switches the program's language, which is shared state.
StageElem rechteckG(double x, double y, double w, double h) {
    StageElem e;
    e.type = StageElemType::rect;
    e.x = x, e.y = y, e.w = w, e.h = h;
    return e;
}

// All four values must be set, because they are dereferenced unchecked.
QRectF box(const StageElem& e) { return QRectF(*e.x, *e.y, *e.w, *e.h); }

// With Shift the side dragged further leads and the other keeps the 2:1 proportion: 30 to the
// right gives 130 × 65, 30 down gives 160 × 80. From the top left corner the bottom right stays
// put, so growing to 130 × 65 moves the origin to (-30, -15). An edge handle ignores movement
// along its edge, as the 7 in the "t" case shows.
TEST(GbGroessen, RechteckNachGriff) {
    const struct {
        const char* griff;
        QPointF d;
        bool shift;
        QRectF soll;
    } faelle[] = {
        {"br", {30, 5}, true, {0, 0, 130, 65}},
        {"br", {5, 30}, true, {0, 0, 160, 80}},
        {"tl", {-30, 0}, true, {-30, -15, 130, 65}},
        {"br", {30, 5}, false, {0, 0, 130, 55}},
        {"t", {7, -10}, false, {0, -10, 100, 60}},
        {"r", {-200, 0}, false, {-105, 0, 5, 50}},  // the minimum width keeps the step's right edge
    };
    for (const auto& f : faelle) {
        // A fresh element for each case, because applyResize overwrites the one it gets.
        StageElem e = rechteckG(0, 0, 100, 50);
        std::optional<QRectF> rb;
        applyResize(e, QString::fromLatin1(f.griff), f.d, f.shift, rb, true);
        EXPECT_EQ(box(e), f.soll) << f.griff << " " << f.d.x() << "," << f.d.y();
    }
    // The left handle of a 20 wide rectangle dragged 30 right: 5 wide, right edge kept.
    StageElem schmal = rechteckG(100, 0, 20, 50);
    std::optional<QRectF> rb;
    applyResize(schmal, QStringLiteral("l"), {30, 0}, false, rb, true);
    // Unlimited, the width would be 20 − 30 = −10. At the minimum of 5 the left edge is set back
    // from the right one: 120 − 5 = 115.
    EXPECT_EQ(box(schmal), QRectF(115, 0, 5, 50));
}

TEST(GbGroessen, FlachesRechteckBleibtEndlich) {
    // Shift on a corner of a rectangle without width: there is no proportion to keep,
    // so the handle's sides apply; nothing infinite or NaN is stored.
    for (const auto& [w, h] : {std::pair{0.0, 50.0}, std::pair{50.0, 0.0}, std::pair{0.0, 0.0}}) {
        // One drag goes mainly sideways and one mainly down, so either side gets to lead.
        for (const QPointF d : {QPointF(30, 2), QPointF(2, 30)}) {
            StageElem e = rechteckG(10, 10, w, h);
            std::optional<QRectF> rb;
            applyResize(e, QStringLiteral("br"), d, true, rb, true);
            for (double v : {*e.x, *e.y, *e.w, *e.h}) EXPECT_TRUE(std::isfinite(v)) << w << "x" << h;
            EXPECT_GE(*e.w, 5);
            EXPECT_GE(*e.h, 5);
        }
    }
    StageElem e = rechteckG(10, 10, 0, 50);
    std::optional<QRectF> rb;
    applyResize(e, QStringLiteral("br"), {30, 2}, true, rb, true);
    // The same result as without Shift: 0 + 30 wide and 50 + 2 high.
    EXPECT_EQ(box(e), QRectF(10, 10, 30, 52));
}

TEST(GbGroessen, GedrehtBleibtDieGegenseite) {
    // Turned a quarter, dragging the right handle by screen (0, 20) widens it by 20 in
    // its own frame; the opposite side stays where it was on screen.
    StageElem e = rechteckG(0, 0, 100, 20);
    // After the quarter turn the element's own x axis points down the screen, so a drag of (0, 20)
    // arrives as (20, 0) in its frame.
    e.rotation = std::numbers::pi / 2;
    std::optional<QRectF> rb;
    applyResize(e, QStringLiteral("r"), {0, 20}, false, rb, true);
    EXPECT_NEAR(*e.w, 120, 1e-9);
    // Left side on screen: the top end of the turned rectangle, at y = centre − w/2.
    const double obenVorher = 10 - 50, obenNachher = (*e.y + *e.h / 2) - *e.w / 2;
    // Before the drag the edge lies at 10 − 50 = −40. With a width of 120 the centre has to move
    // to y 20, since 20 − 60 is again −40. Widening about a fixed centre would shift this edge.
    EXPECT_NEAR(obenNachher, obenVorher, 1e-9);
}

TEST(GbGroessen, KreisLinieUndPunkte) {
    StageElem k;
    k.type = StageElemType::circle;
    k.cx = 100, k.cy = 100, k.rx = 10, k.ry = 10;
    std::optional<QRectF> rb;
    applyResize(k, QStringLiteral("r"), {20, 0}, false, rb, true);
    // The circle spans x 90 to 110. Moving its right side to 130 leaves the left at 90, so the
    // radius is 20 and the centre 110.
    EXPECT_EQ(*k.rx, 20);
    EXPECT_EQ(*k.cx, 110);
    applyResize(k, QStringLiteral("l"), {100, 0}, false, rb, true);
    // The left side is dragged from 90 to 190, past the right side at 130, and the radius stops at
    // its minimum of 3.
    EXPECT_EQ(*k.rx, 3);

    StageElem l;
    l.type = StageElemType::line;
    l.x1 = 0, l.y1 = 0, l.x2 = 100, l.y2 = 100;
    applyResize(l, QStringLiteral("t"), {13, 4}, false, rb, true);
    applyResize(l, QStringLiteral("b"), {-6, 0}, false, rb, true);
    // "t" moves the first end of the line and "b" the second, and both land on the grid of 10:
    // (13, 4) becomes (10, 0), and 94 becomes 90.
    EXPECT_EQ(*l.x1, 10);
    EXPECT_EQ(*l.y1, 0);
    EXPECT_EQ(*l.x2, 90);

    StageElem d;
    d.type = StageElemType::triangle;
    // The list must exist before points are appended through the optional.
    d.pts = QList<StagePunkt>{};
    for (const QPointF p : {QPointF(50, 0), QPointF(100, 100), QPointF(0, 100)}) {
        StagePunkt s;
        s.insert("x", p.x());
        s.insert("y", p.y());
        d.pts->append(s);
    }
    // rb holds the box the points are measured against. The drag makes it 200 × 150, so x doubles
    // and y grows by half: (100, 100) moves to (200, 150). The new box is written back to rb.
    rb = QRectF(0, 0, 100, 100);
    applyResize(d, QStringLiteral("br"), {100, 50}, false, rb, true);
    EXPECT_EQ(rb, QRectF(0, 0, 200, 150));
    const QList<QPointF> pts = alsPunkte(*d.pts);
    EXPECT_EQ(pts, (QList<QPointF>{{100, 0}, {200, 150}, {0, 150}}));
}

TEST(GbGroessen, FormWerkzeuge) {
    const QList<QPointF> kreuz = alsPunkte(shapePts(GBTool::cross, 0, 0, 100, 60));
    ASSERT_EQ(kreuz.size(), 12);
    // The arm is 34 % of the shorter side: 0.34 × 60 = 20.4. Taken from the longer side it would
    // be 34.
    EXPECT_NEAR(kreuz[1].x() - kreuz[0].x(), 20.4, 1e-9);
    const QList<QPointF> fuenf = alsPunkte(shapePts(GBTool::pentagon, 0, 0, 100, 100));
    ASSERT_EQ(fuenf.size(), 5);
    EXPECT_NEAR(fuenf[0].x(), 50, 1e-9);
    EXPECT_NEAR(fuenf[0].y(), 0, 1e-9);
    const QList<QPointF> acht = alsPunkte(shapePts(GBTool::octagon, 0, 0, 100, 100));
    EXPECT_NEAR(acht[0].y(), acht[7].y(), 1e-9);  // a flat top
    // The corners run clockwise from the top.
    EXPECT_EQ(alsPunkte(shapePts(GBTool::diamond, 0, 0, 10, 20)), (QList<QPointF>{{5, 0}, {10, 10}, {5, 20}, {0, 10}}));
    // A rectangle is not stored as points, so its tool yields an empty list.
    EXPECT_TRUE(shapePts(GBTool::rect, 0, 0, 10, 10).isEmpty());
}

TEST(GbGroessen, MasseInMetern) {
    EXPECT_EQ(gb::meterText(12.5), QStringLiteral("12,50 m"));
    StageElem r = rechteckG(0, 0, 100, 50);
    EXPECT_EQ(elemMassText(r, 0.05), QStringLiteral("5,00 × 2,50 m"));
    // Without a scale there is no text at all, rather than a size of zero.
    EXPECT_FALSE(elemMassText(r, 0));
    StageElem k;
    k.type = StageElemType::circle;
    // ry is left unset and the radius in x stands in for it: 2 × 20 × 0.1 = 4 metres both ways.
    k.rx = 20;
    EXPECT_EQ(elemMassText(k, 0.1), QStringLiteral("4,00 × 4,00 m"));
    StageElem l;
    l.type = StageElemType::line;
    l.x1 = 1, l.y1 = 1, l.x2 = 1, l.y2 = 1;
    EXPECT_FALSE(elemMassText(l, 0.1));
    l.x2 = 4, l.y2 = 5;
    // Sides of 3 and 4 make a length of 5, times 0.1 metres per unit. The line of no length above
    // gets no text.
    EXPECT_EQ(elemMassText(l, 0.1), QStringLiteral("0,50 m"));
    StageElem p;
    p.type = StageElemType::poly;
    p.pts = QList<StagePunkt>{};
    EXPECT_FALSE(elemMasse(p));
    // The ratio is reached by enlarging one side: 100 × 100 is too narrow for 2:1 and grows in
    // width, 300 × 100 is too flat and grows in height.
    EXPECT_EQ(mitSeitenverhaeltnis(QSizeF(100, 100), 2), QSizeF(200, 100));
    EXPECT_EQ(mitSeitenverhaeltnis(QSizeF(300, 100), 2), QSizeF(300, 150));
}

TEST(GbGroessen, PlatzImGewerkPlan) {
    Grundbuehne liegend;
    // The standard plan is 700 × 420, or 5:3. A height of 300 allows a width of 500, centred
    // between 250 and 750.
    EXPECT_EQ(grundbuehnePlatz(liegend, 1000, 300), QRectF(QPointF(250, 0), QPointF(750, 300)));
    // Here the width is the limit: 1000 wide makes 600 high, and the plan sits at the bottom of
    // the area, not in its middle.
    EXPECT_EQ(grundbuehnePlatz(liegend, 1000, 900), QRectF(QPointF(0, 300), QPointF(1000, 900)));
    Grundbuehne aufrecht;
    aufrecht.stageRotation = 90;
    EXPECT_EQ(grundbuehnePlatz(aufrecht, 1000, 500), QRectF(QPointF(350, 0), QPointF(650, 500)));

    Grundbuehne din;
    din.aspectPreset = QStringLiteral("din");
    const QRectF f = gbZeichenflaeche(din, QSizeF(500, 300));
    // 300 × √2 = 424.26; the width left over is split evenly between both sides.
    EXPECT_NEAR(f.width(), 424.26, 0.01);
    EXPECT_NEAR(f.height(), 300, 1e-9);
    EXPECT_NEAR(f.left(), (500 - f.width()) / 2, 1e-9);
    EXPECT_EQ(gbZeichenflaeche(liegend, QSizeF(500, 300)), QRectF(0, 0, 500, 300));
    EXPECT_EQ(grundbuehneImPlan(liegend, 1000, 300), QRectF(250, 0, 500, 300));

    EXPECT_FALSE(grundbuehneAusPdf(liegend));
    StageElem bild = rechteckG(0, 0, 500, 200);
    bild.type = StageElemType::image;
    liegend.elems = {bild};
    EXPECT_TRUE(grundbuehneAusPdf(liegend));
    liegend.elems[0].w = 300, liegend.elems[0].h = 300;
    EXPECT_FALSE(grundbuehneAusPdf(liegend));
    Grundbuehne pdf;
    // A stored aspect ratio is enough by itself, even with no elements in the plan.
    pdf.seitenVerhaeltnis = 1.4142;
    EXPECT_TRUE(grundbuehneAusPdf(pdf));

    const QRectF rahmen = stageFrame(Grundbuehne{});
    // On the 700 wide plan the frame leaves the same margin on both sides: 39.9 + 620.2 + 39.9 =
    // 700.
    EXPECT_NEAR(rahmen.x(), 39.9, 1e-9);
    EXPECT_NEAR(rahmen.y(), 25.2, 1e-9);
    EXPECT_NEAR(rahmen.width(), 620.2, 1e-9);
    EXPECT_NEAR(rahmen.height(), 320.04, 1e-9);
}

TEST(GbGroessen, FormenKatalog) {
    // The only ASSERT stands before the first language switch. A failing one leaves the test at
    // once and would skip the last call, which replaces the language set here.
    ASSERT_EQ(theaterShapes().size(), 31);
    setzeSprache(QStringLiteral("en"));
    EXPECT_EQ(formBeschriftung(texte(), QStringLiteral("fluegel")), QStringLiteral("Grand piano"));
    EXPECT_EQ(formGruppe(texte(), QStringLiteral("Technik")), QStringLiteral("Tech"));
    EXPECT_EQ(formBeschriftung(texte(), QStringLiteral("sofa")), QStringLiteral("Sofa"));
    setzeSprache(QStringLiteral("de"));
    EXPECT_EQ(formBeschriftung(texte(), QStringLiteral("fluegel")), QStringLiteral("Flügel"));
    EXPECT_EQ(formBeschriftung(texte(), QStringLiteral("person")), QStringLiteral("Person"));
    // An unknown key comes back as its own label.
    EXPECT_EQ(formBeschriftung(texte(), QStringLiteral("xyz")), QStringLiteral("xyz"));
    EXPECT_EQ(formGruppe(texte(), QStringLiteral("xyz")), QStringLiteral("xyz"));
    setzeSprache(QString());
}

}  // namespace
