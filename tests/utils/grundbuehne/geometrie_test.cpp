// Ground-plan geometry: snapping, bounds, text boxes, alignment guides, hit tests,
// resizing per kind, the extra shape tools, measurements and placement.

#include "utils/grundbuehne/align_guides.h"
#include "utils/grundbuehne/gb_geometrie.h"
#include "utils/grundbuehne/gb_masse.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kulisso;

namespace {

StageElem rechteck(double x, double y, double w, double h) {
    StageElem e;
    e.type = StageElemType::rect;
    e.x = x, e.y = y, e.w = w, e.h = h;
    return e;
}

StagePunkt punkt(double x, double y) {
    StagePunkt p;
    p.insert(QStringLiteral("x"), x);
    p.insert(QStringLiteral("y"), y);
    return p;
}

StageElem punktform(StageElemType t, QList<QPointF> pts) {
    StageElem e;
    e.type = t;
    QList<StagePunkt> l;
    for (const QPointF& p : pts) l << punkt(p.x(), p.y());
    e.pts = l;
    return e;
}

StageElem textElem(const QString& text, double groesse) {
    StageElem e;
    e.type = StageElemType::text;
    e.x = 0, e.y = 0;
    e.text = text;
    e.fontSize = groesse;
    return e;
}

TEST(GbGeometrie, RasterRundetHalbeVonNullWeg) {
    const struct {
        double ein, an, aus;
    } faelle[] = {{14, 10, 14}, {15, 20, 15}, {-15, -20, -15}, {-14, -10, -14}, {0.4, 0, 0.4}, {25, 30, 25}};
    for (const auto& f : faelle) {
        EXPECT_EQ(gbSnap(f.ein, true), f.an) << f.ein;
        EXPECT_EQ(gbSnap(f.ein, false), f.aus) << f.ein;
    }
}

TEST(GbGeometrie, GrenzenNachArt) {
    StageElem kreis;
    kreis.type = StageElemType::circle;
    kreis.cx = 100, kreis.cy = 50;
    EXPECT_EQ(elemBounds(kreis), QRectF(80, 30, 40, 40));
    kreis.cy.reset();
    EXPECT_FALSE(elemBounds(kreis));
    EXPECT_EQ(vorschauBounds(kreis), QRectF(80, -20, 40, 40));  // the preview takes y 0

    StageElem r;
    r.x = 10, r.y = 20;
    EXPECT_EQ(elemBounds(r), QRectF(10, 20, 50, 50));
    r.y.reset();
    EXPECT_FALSE(elemBounds(r));

    StageElem linie;
    linie.type = StageElemType::line;
    linie.x1 = 50, linie.y1 = 10, linie.x2 = 10, linie.y2 = 40;
    EXPECT_EQ(elemBounds(linie), QRectF(10, 10, 40, 30));
    linie.y2.reset();
    EXPECT_FALSE(elemBounds(linie));

    EXPECT_EQ(elemBounds(punktform(StageElemType::star, {{5, 9}, {1, 2}, {7, 3}})), QRectF(1, 2, 6, 7));
    EXPECT_FALSE(elemBounds(punktform(StageElemType::poly, {})));

    // A rotated text turns about its preview box: 10 characters at size 14.
    StageElem t = textElem(QStringLiteral("0123456789"), 14);
    EXPECT_EQ(vorschauBounds(t)->center(), QPointF(42, 9.8));
}

TEST(GbGeometrie, TextBoxBreiteUndHoehe) {
    EXPECT_DOUBLE_EQ(textElemBox(textElem(QStringLiteral("Bühne"), 20)).breite, 60);
    EXPECT_DOUBLE_EQ(textElemBox(textElem(QStringLiteral("B"), 20)).breite, 20);
    EXPECT_DOUBLE_EQ(textElemBox(textElem(QString(), 20)).breite, 20);
    StageElem ohne = textElem({}, 20);
    ohne.text.reset();
    EXPECT_DOUBLE_EQ(textElemBox(ohne).breite, 20);

    StageElem t = textElem(QStringLiteral("Bühne"), 20);
    t.w = 200;
    const double th = textElemBox(t).hoehe;
    EXPECT_NEAR(th, 23, 0.01);  // one line, line height 1.15
    t.h = 10;
    EXPECT_DOUBLE_EQ(textElemBox(t).hoehe, th);
    EXPECT_DOUBLE_EQ(textElemBox(t).offset, 0);
    t.h = 63;
    EXPECT_DOUBLE_EQ(textElemBox(t).hoehe, 63);
    EXPECT_DOUBLE_EQ(textElemBox(t).offset, 20);
}

TEST(GbGeometrie, TextUmbruchFolgtDerSchrift) {
    // "Arial" is laid out in its metric twin: the lines break where Liberation Sans
    // measures them.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(20);
    const QFontMetricsF fm(f);
    StageElem t = textElem(QStringLiteral("Bühne Bühne Bühne"), 20);
    t.fontFamily = QStringLiteral("Arial");
    t.w = fm.horizontalAdvance(QStringLiteral("Bühne Bühne Bühne")) + 2;
    EXPECT_NEAR(textElemBox(t).hoehe, 23, 0.5);
    t.w = fm.horizontalAdvance(QStringLiteral("Bühne Bühne")) + 2;
    EXPECT_NEAR(textElemBox(t).hoehe, 46, 0.5);
    t.w = fm.horizontalAdvance(QStringLiteral("Bühne")) + 2;
    EXPECT_NEAR(textElemBox(t).hoehe, 69, 0.5);
}

TEST(GbGeometrie, AusrichtungsLinien) {
    EXPECT_EQ(computeAlignGuides(QRectF(0, 0, 10, 10), {}, 5).guides.size(), 0);
    EXPECT_EQ(computeAlignGuides(QRectF(0, 0, 10, 10), {}, 5).dx, 0);

    // Left edge exactly 5 right of another's right edge aligns; 5.01 does not.
    const QRectF anderes(0, 200, 100, 20);
    SnapGuides g = computeAlignGuides(QRectF(105, 0, 30, 30), {anderes}, 5);
    EXPECT_DOUBLE_EQ(g.dx, -5);
    g = computeAlignGuides(QRectF(105.01, 0, 30, 30), {anderes}, 5);
    EXPECT_EQ(g.dx, 0);
    EXPECT_TRUE(g.guides.isEmpty());

    // Left 3 from one candidate, right 2 from another: the nearer wins; ties go to left.
    const QRectF a(0, 300, 50, 10), b(200, 300, 50, 10);
    g = computeAlignGuides(QRectF(53, 0, 145, 10), {a, b}, 5);  // left 53 (3 from 50), right 198 (2 from 200)
    EXPECT_DOUBLE_EQ(g.dx, 2);
    g = computeAlignGuides(QRectF(53, 0, 144, 10), {a, b}, 5);  // right 197, also 3 away
    EXPECT_DOUBLE_EQ(g.dx, -3);

    // The vertical guide spans both rectangles, after the vertical correction.
    g = computeAlignGuides(QRectF(102, 40, 20, 20), {QRectF(0, 100, 100, 50)}, 5);
    ASSERT_EQ(g.guides.size(), 1);
    EXPECT_TRUE(g.guides[0].vertical);
    EXPECT_EQ(g.guides[0].pos, 100);
    EXPECT_EQ(g.guides[0].start, 40);
    EXPECT_EQ(g.guides[0].end, 150);
    // Both axes: the vertical guide first.
    g = computeAlignGuides(QRectF(102, 152, 20, 20), {QRectF(0, 100, 100, 50)}, 5);
    ASSERT_EQ(g.guides.size(), 2);
    EXPECT_TRUE(g.guides[0].vertical);
    EXPECT_FALSE(g.guides[1].vertical);
    EXPECT_EQ(g.guides[0].start, 100);
    EXPECT_EQ(g.guides[0].end, 170);
}

TEST(GbGeometrie, TrefferVonObenNachUnten) {
    Grundbuehne plan;
    StageElem unten = rechteck(0, 0, 100, 100);
    StageElem oben = rechteck(50, 50, 100, 100);
    StageElem versteckt = rechteck(0, 0, 200, 200);
    versteckt.layerId = QStringLiteral("l3");
    plan.layers[2].visible = false;
    StageElem grund = rechteck(0, 0, 700, 420);
    grund.id = StageElem::pdfGrundId;
    plan.elems = {grund, unten, oben, versteckt};
    EXPECT_EQ(hitTest(plan, {75, 75}), oben.id);
    EXPECT_EQ(hitTest(plan, {10, 10}), unten.id);
    EXPECT_FALSE(hitTest(plan, {400, 400}));  // only the PDF base lies there

    // A rectangle 100 wide is hit from 4 left of it up to, not including, 4 right of it.
    Grundbuehne breit;
    StageElem r = rechteck(100, 0, 100, 20);
    breit.elems = {r};
    EXPECT_TRUE(hitTest(breit, {96, 10}));
    EXPECT_FALSE(hitTest(breit, {95.9, 10}));
    EXPECT_TRUE(hitTest(breit, {203.9, 10}));
    EXPECT_FALSE(hitTest(breit, {204, 10}));

    // Turned a quarter, the thin rectangle is hit along its new long axis.
    breit.elems[0].rotation = std::numbers::pi / 2;
    EXPECT_TRUE(hitTest(breit, {150, -30}));
    EXPECT_FALSE(hitTest(breit, {110, 10}));

    // Circle with the margin of 4, line within 10, polygon by its inside, arc near its curve.
    Grundbuehne formen;
    StageElem k;
    k.type = StageElemType::circle;
    k.cx = 300, k.cy = 300, k.rx = 20, k.ry = 10;
    StageElem l;
    l.type = StageElemType::line;
    l.x1 = 0, l.y1 = 400, l.x2 = 100, l.y2 = 400;
    StageElem dreieck = punktform(StageElemType::triangle, {{500, 0}, {600, 100}, {400, 100}});
    StageElem zwei = punktform(StageElemType::poly, {{0, 600}, {100, 600}});
    StageElem bogen = punktform(StageElemType::arc, {{0, 500}, {50, 450}, {100, 500}});
    formen.elems = {k, l, dreieck, zwei, bogen};
    EXPECT_EQ(hitTest(formen, {323.9, 300}), k.id);
    EXPECT_FALSE(hitTest(formen, {300, 315}));
    EXPECT_EQ(hitTest(formen, {50, 409}), l.id);
    EXPECT_FALSE(hitTest(formen, {50, 411}));
    EXPECT_EQ(hitTest(formen, {500, 90}), dreieck.id);
    EXPECT_FALSE(hitTest(formen, {420, 10}));
    EXPECT_FALSE(hitTest(formen, {50, 600}));  // two points are never hit
    EXPECT_EQ(hitTest(formen, {50, 478}), bogen.id);  // the curve's top is at y 475
    EXPECT_FALSE(hitTest(formen, {50, 490}));
}

TEST(GbGeometrie, GriffeUndDrehknopf) {
    const StageElem r = rechteck(100, 100, 100, 50);
    // Frame grown by 4: 96..204 × 96..154; knob 34 / skala above its top.
    EXPECT_EQ(hitTestHandle(r, {150, 96 - 34}, 1, 1), QStringLiteral("rotate"));
    EXPECT_EQ(hitTestHandle(r, {96, 96}, 1, 1), QStringLiteral("tl"));
    EXPECT_EQ(hitTestHandle(r, {205, 155}, 1, 1), QStringLiteral("br"));
    EXPECT_EQ(hitTestHandle(r, {150, 154}, 1, 1), QStringLiteral("b"));
    EXPECT_EQ(hitTestHandle(r, {96, 125}, 1, 1), QStringLiteral("l"));
    EXPECT_FALSE(hitTestHandle(r, {150, 125}, 1, 1));
    // At zoom 2 the handles shrink to 7 units; the knob sits 17 units up at skala 2.
    EXPECT_FALSE(hitTestHandle(r, {96, 106}, 2, 2));
    EXPECT_EQ(hitTestHandle(r, {150, 96 - 17}, 2, 2), QStringLiteral("rotate"));
    StageElem t = textElem(QStringLiteral("x"), 14);
    EXPECT_FALSE(hitTestHandle(t, {0, 0}, 1, 1));  // a text sizing itself has none
}

}  // namespace
