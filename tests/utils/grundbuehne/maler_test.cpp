// The painters of a ground plan, checked on the pixels they paint into a QImage and on
// the primitives they hand a recording paint engine: preview, element drawing, the
// editor canvas, the mini stage and the theatre shapes. Damaged plans paint in bounded
// time.

#include "utils/grundbuehne/gb_painter.h"
#include "utils/grundbuehne/theater_shapes.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kulisso;

namespace {

// ---- A paint device that records what it is asked to draw --------------------------

struct Strich {
    QLineF linie;
    QColor farbe;
};
struct Ellipse {
    QRectF rechteck;
    QColor fuellung;
};

class Aufzeichner : public QPaintEngine {
public:
    Aufzeichner() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyTransform) t_ = s.transform();
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
    }
    void drawEllipse(const QRectF& r) override { ellipsen << Ellipse{t_.mapRect(r), brush_.color()}; }
    void drawLines(const QLineF* l, int n) override {
        for (int i = 0; i < n; ++i) striche << Strich{t_.map(l[i]), pen_.color()};
    }
    void drawRects(const QRectF* r, int n) override {
        for (int i = 0; i < n; ++i) rechtecke << qMakePair(t_.mapRect(r[i]), pen_.color());
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}

    QList<Ellipse> ellipsen;
    QList<Strich> striche;
    QList<QPair<QRectF, QColor>> rechtecke;

private:
    QTransform t_;
    QPen pen_;
    QBrush brush_;
};

class Aufnahme : public QPaintDevice {
public:
    explicit Aufnahme(QSize g) : g_(g) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return g_.width();
        case PdmHeight: return g_.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    mutable Aufzeichner engine;

private:
    QSize g_;
};

// ---- Helpers ----------------------------------------------------------------------------

QImage leer(int w, int h) {
    QImage b(w, h, QImage::Format_ARGB32);
    b.fill(Qt::transparent);
    return b;
}

StageElem rechteckM(double x, double y, double w, double h, uint32_t fill = 0xFFFF0000) {
    StageElem e;
    e.type = StageElemType::rect;
    e.x = x, e.y = y, e.w = w, e.h = h;
    e.fillColor = fill;
    e.strokeColor = fill;
    e.strokeWidth = 0;
    return e;
}

int alpha(const QImage& b, int x, int y) { return qAlpha(b.pixel(x, y)); }

TEST(GbMaler, VorschauFuelltDieSeiteImVerhaeltnis) {
    Grundbuehne plan;  // 700 × 420
    plan.elems = {rechteckM(-100, -100, 900, 700)};  // reaches beyond the page
    const GbBilder keine;
    QImage hell = leer(200, 200);
    {
        QPainter p(&hell);
        GBPreviewPainter(plan, keine, true).paint(p, QSizeF(200, 200));
    }
    // The page is (0, 40, 200 × 120); the element is cut at its edge.
    EXPECT_EQ(alpha(hell, 100, 38), 0);
    EXPECT_EQ(hell.pixel(100, 41), 0xFFFF0000u);
    EXPECT_EQ(hell.pixel(100, 158), 0xFFFF0000u);
    EXPECT_EQ(alpha(hell, 100, 161), 0);

    plan.elems.clear();
    QImage dunkel = leer(200, 200);
    {
        QPainter p(&dunkel);
        GBPreviewPainter(plan, keine).paint(p, QSizeF(200, 200));
    }
    EXPECT_EQ(dunkel.pixel(100, 10), 0xFF2C2C2Au);
    EXPECT_EQ(dunkel.pixel(100, 100), 0xFF2C2C2Au);
}

// A library shape in the preview (the library's cards, the PDF and PNG exports) is the
// shape, as in the editor: a door is its leaf, swing and sill, not a filled square; a
// plain rectangle and an unknown key stay rectangles.
TEST(GbMaler, VorschauZeichntBibliotheksformen) {
    Grundbuehne plan;  // 700 × 420
    StageElem tuer = rechteckM(100, 100, 200, 200);
    tuer.strokeColor = 0xFF0000FF;
    tuer.strokeWidth = 4;
    tuer.preset = QStringLiteral("tuer");
    StageElem fremd = rechteckM(400, 100, 200, 200);
    fremd.preset = QStringLiteral("gibtsnicht");
    plan.elems = {tuer, fremd};
    const GbBilder keine;
    QImage bild = leer(700, 420);
    {
        QPainter p(&bild);
        GBPreviewPainter(plan, keine, true).paint(p, QSizeF(700, 420));
    }
    const QRgb seite = bild.pixel(650, 400);
    // Inside the door's box, away from its lines: the page, no fill.
    EXPECT_EQ(bild.pixel(200, 150), seite);
    EXPECT_EQ(bild.pixel(250, 250), seite);
    // Its leaf at the left edge (x 0.05 of the box) in the stroke colour.
    EXPECT_EQ(bild.pixel(110, 200), 0xFF0000FFu);
    // An unknown key: the filled rectangle.
    EXPECT_EQ(bild.pixel(500, 200), 0xFFFF0000u);
}

TEST(GbMaler, FarbenDrehungUndPfeilspitze) {
    const GbBilder keine;
    // The colour's own alpha byte 0 with opacity 1 fills opaque; opacity 0.5 halves all.
    Grundbuehne plan;
    StageElem r = rechteckM(10, 10, 100, 100, 0x00FF0000);
    plan.elems = {r};
    QImage b = leer(700, 420);
    {
        QPainter p(&b);
        GBPreviewPainter(plan, keine, true).paint(p, QSizeF(700, 420));
    }
    EXPECT_EQ(b.pixel(50, 50), 0xFFFF0000u);
    plan.elems[0].opacity = 0.5;
    b = leer(700, 420);
    {
        QPainter p(&b);
        GBPreviewPainter(plan, keine, true).paint(p, QSizeF(700, 420));
    }
    EXPECT_NEAR(alpha(b, 50, 50), 128, 1);

    // A quarter turn of 100 × 20 at (100, 100) turns about (150, 110): x 140..160.
    StageElem d = rechteckM(100, 100, 100, 20);
    d.rotation = std::numbers::pi / 2;
    plan.elems = {d};
    b = leer(700, 420);
    {
        QPainter p(&b);
        GBPreviewPainter(plan, keine, true).paint(p, QSizeF(700, 420));
    }
    EXPECT_EQ(alpha(b, 150, 65), 255);
    EXPECT_EQ(alpha(b, 150, 155), 255);
    EXPECT_EQ(alpha(b, 141, 110), 255);
    EXPECT_EQ(alpha(b, 138, 110), 0);
    EXPECT_EQ(alpha(b, 120, 110), 0);

    // A connector from (0, 0) to (100, 0): the arrowhead's corners lie at (91.2, ±4.8).
    StageElem pfeil;
    pfeil.type = StageElemType::line;
    pfeil.isConnector = true;
    pfeil.x1 = 0, pfeil.y1 = 0, pfeil.x2 = 100, pfeil.y2 = 0;
    pfeil.strokeColor = 0xFF000000;
    pfeil.strokeWidth = 0.5;
    b = leer(120, 40);
    {
        QPainter p(&b);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, 20);
        drawShape(p, pfeil, elemFuellung(pfeil), elemStift(pfeil), keine, true);
    }
    EXPECT_EQ(alpha(b, 95, 20 + 1), 255);
    EXPECT_EQ(alpha(b, 95, 20 - 2), 255);
    EXPECT_EQ(alpha(b, 90, 20 + 6), 0);
    EXPECT_EQ(alpha(b, 92, 20 + 6), 0);
    EXPECT_GT(alpha(b, 91, 20 + 4), 0);
    // The preview draws no arrowhead.
    b = leer(120, 40);
    {
        QPainter p(&b);
        p.translate(0, 20);
        drawShape(p, pfeil, elemFuellung(pfeil), elemStift(pfeil), keine, false);
    }
    EXPECT_EQ(alpha(b, 94, 20 + 2), 0);
}

TEST(GbMaler, EbenenUndFehlendeKoordinaten) {
    const GbBilder keine;
    Grundbuehne plan;
    plan.layers[1].visible = false;
    StageElem versteckt = rechteckM(0, 0, 50, 50);
    versteckt.layerId = plan.layers[1].id;
    StageElem fremd = rechteckM(100, 0, 50, 50);
    fremd.layerId = QStringLiteral("gibt-es-nicht");
    StageElem ohneY = rechteckM(200, 0, 50, 50);
    ohneY.y.reset();
    StageElem ohneW = rechteckM(300, 0, 50, 50);
    ohneW.w.reset();
    plan.elems = {versteckt, fremd, ohneY, ohneW};
    QImage editor = leer(700, 420);
    {
        QPainter p(&editor);
        GBEditorBild bild;
        bild.snapToGrid = false;
        GBEditorPainter(plan, keine, bild).paint(p, QSizeF(700, 420));
    }
    const QRgb seite = editor.pixel(605, 405);
    EXPECT_EQ(editor.pixel(25, 35), seite);          // hidden layer
    EXPECT_EQ(editor.pixel(125, 35), 0xFFFF0000u);   // a layer that is gone: drawn
    EXPECT_EQ(editor.pixel(225, 35), seite);         // no y: no bounds, not drawn in the editor
    EXPECT_EQ(editor.pixel(345, 35), 0xFFFF0000u);   // no w: 50 wide, as its bounds

    QImage vorschau = leer(700, 420);
    {
        QPainter p(&vorschau);
        GBPreviewPainter(plan, keine, true).paint(p, QSizeF(700, 420));
    }
    EXPECT_EQ(alpha(vorschau, 25, 35), 0);
    EXPECT_EQ(vorschau.pixel(225, 35), 0xFFFF0000u);  // the preview takes y 0
}

TEST(GbMaler, EditorRasterUndBuehnenumriss) {
    const GbBilder keine;
    Grundbuehne plan;
    GBEditorBild bild;
    Aufnahme geraet(QSize(700, 420));
    {
        QPainter p(&geraet);
        GBEditorPainter(plan, keine, bild).paint(p, QSizeF(700, 420));
    }
    int punkte = 0;
    for (const Ellipse& e : geraet.engine.ellipsen)
        if (e.fuellung.rgba() == 0x14FFFFFFu && std::abs(e.rechteck.width() - 1.2) < 1e-6) ++punkte;
    EXPECT_EQ(punkte, 71 * 43);
    QList<double> senkrecht, waagrecht;
    int umriss = 0;
    for (const Strich& s : geraet.engine.striche) {
        if (s.farbe.rgba() == 0x0FFFFFFFu) (s.linie.x1() == s.linie.x2() ? senkrecht : waagrecht) << (s.linie.x1() == s.linie.x2() ? s.linie.x1() : s.linie.y1());
        if (s.farbe.rgba() == 0x40FFFFFFu) ++umriss;
    }
    EXPECT_EQ(senkrecht.size(), 15);
    EXPECT_EQ(waagrecht.size(), 9);
    EXPECT_EQ(senkrecht.last(), 700);
    EXPECT_EQ(waagrecht.last(), 400);
    EXPECT_EQ(umriss, 8);  // two marks at each corner of the stage outline

    // Grid off: 35 and 21 faint lines from 0; a plan from a PDF page: no outline.
    bild.snapToGrid = false;
    plan.seitenVerhaeltnis = 5.0 / 3.0;
    Aufnahme ohne(QSize(700, 420));
    {
        QPainter p(&ohne);
        GBEditorPainter(plan, keine, bild).paint(p, QSizeF(700, 420));
    }
    int schwach = 0;
    umriss = 0;
    for (const Strich& s : ohne.engine.striche) {
        if (s.farbe.rgba() == 0x0AFFFFFFu) ++schwach;
        if (s.farbe.rgba() == 0x40FFFFFFu) ++umriss;
    }
    EXPECT_EQ(schwach, 35 + 21);
    EXPECT_EQ(umriss, 0);
    for (const auto& r : ohne.engine.rechtecke) EXPECT_NE(r.second.rgba(), 0x1FFFFFFFu);
}

TEST(GbMaler, EditorVorschauMitGroessenMarke) {
    const GbBilder keine;
    Grundbuehne plan;
    GBEditorBild bild;
    bild.tool = GBTool::rect;
    bild.drawing = true;
    bild.snapToGrid = false;
    bild.drawStart = QPointF(110, 60);  // dragged right to left: the same preview
    bild.drawCurrent = QPointF(10, 10);
    QImage b = leer(700, 420);
    GBEditorPainter maler(plan, keine, bild);
    {
        QPainter p(&b);
        maler.paint(p, QSizeF(700, 420));
    }
    EXPECT_EQ(maler.badgeText(), QStringLiteral("100 × 50"));
    const QRgb seite = b.pixel(605, 305);
    // The translucent rectangle.
    EXPECT_NE(b.pixel(60, 35), seite);
    // The badge, 20 high (text + 7), is centred 14 pixels below the rectangle's bottom
    // (y 60): its fill above the text, the page just above and below it.
    EXPECT_LT(qRed(b.pixel(65, 65)), qRed(seite));
    EXPECT_EQ(b.pixel(65, 62), seite);
    EXPECT_EQ(b.pixel(65, 87), seite);

    // Resizing shows the badge of the selected element's unrotated bounds.
    StageElem r = rechteckM(100, 100, 80, 40);
    r.rotation = 1;
    plan.elems = {r};
    GBEditorBild groesse;
    groesse.selectedId = r.id;
    groesse.isResizing = true;
    EXPECT_EQ(GBEditorPainter(plan, keine, groesse).badgeText(), QStringLiteral("80 × 40"));
    groesse.isResizing = false;
    EXPECT_FALSE(GBEditorPainter(plan, keine, groesse).badgeText());
}

TEST(GbMaler, MiniBuehneRaster) {
    const GbBilder keine;
    QImage b = leer(300, 180);
    {
        QPainter p(&b);
        MiniStagePainter(nullptr, keine).paint(p, QSizeF(300, 180));
    }
    const auto laeufe = [&](bool spalte, int fest, int von, int bis) {
        int n = 0;
        bool drin = false;
        const QRgb grund = spalte ? b.pixel(fest, von) : b.pixel(von, fest);
        for (int i = von; i < bis; ++i) {
            const bool anders = (spalte ? b.pixel(fest, i) : b.pixel(i, fest)) != grund;
            if (anders && !drin) ++n;
            drin = anders;
        }
        return n;
    };
    EXPECT_EQ(laeufe(false, 170, 8, 292), 9);  // vertical lines, below the stage outline
    EXPECT_EQ(laeufe(true, 5, 8, 172), 5);     // horizontal lines, left of it
}

TEST(GbMaler, TheaterFormen) {
    const QBrush fuellung(QColor(0, 0, 255));
    const QPen strich(QColor(255, 0, 0), 1);
    const auto maske = [](const QImage& b) {
        QList<QPoint> r;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (qAlpha(b.pixel(x, y)) > 128) r << QPoint(x, y);
        return r;
    };
    for (const TheaterShape& s : theaterShapes()) {
        QImage klein = leer(60, 40), gross = leer(120, 80);
        {
            QPainter p(&klein);
            p.setRenderHint(QPainter::Antialiasing);
            EXPECT_TRUE(drawTheaterShape(p, QRectF(0, 0, 60, 40), s.key, fuellung, strich)) << s.key.toStdString();
        }
        {
            QPainter p(&gross);
            p.setRenderHint(QPainter::Antialiasing);
            EXPECT_TRUE(drawTheaterShape(p, QRectF(0, 0, 120, 80), s.key, fuellung, strich));
        }
        const QList<QPoint> k = maske(klein), g = maske(gross);
        EXPECT_GT(k.size(), 20) << s.key.toStdString();
        // The larger picture is the smaller scaled by 2, within the line widths.
        int fremd = 0;
        for (const QPoint& q : g) {
            bool nah = false;
            for (int dy = -2; dy <= 2 && !nah; ++dy)
                for (int dx = -2; dx <= 2 && !nah; ++dx) {
                    const QPoint z(q.x() / 2 + dx, q.y() / 2 + dy);
                    nah = klein.rect().contains(z) && qAlpha(klein.pixel(z)) > 0;
                }
            if (!nah) ++fremd;
        }
        EXPECT_EQ(fremd, 0) << s.key.toStdString();
    }
    QImage b = leer(60, 40);
    {
        QPainter p(&b);
        EXPECT_FALSE(drawTheaterShape(p, QRectF(0, 0, 60, 40), QStringLiteral("xyz"), fuellung, strich));
    }
    EXPECT_TRUE(maske(b).isEmpty());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(b.pixel(x, y), 0u);

    // The door's swing runs clockwise from straight up: through (161.6, 38.4), not (48.4, 38.4).
    QImage tuer = leer(220, 120);
    {
        QPainter p(&tuer);
        p.setRenderHint(QPainter::Antialiasing);
        drawTheaterShape(p, QRectF(100, 0, 100, 100), QStringLiteral("tuer"), Qt::NoBrush, QPen(Qt::black, 2));
    }
    EXPECT_GT(alpha(tuer, 161, 38), 0);
    EXPECT_EQ(alpha(tuer, 48, 38), 0);

    // A library tile of 76 × 52: a chair (30 × 30) in a 42 × 42 square in its middle.
    const TheaterShapePreview kachel(theaterShapes().first(), Qt::blue, Qt::black);
    EXPECT_EQ(kachel.formRechteck(QSizeF(76, 52)), QRectF(17, 5, 42, 42));
    EXPECT_FALSE(kachel.shouldRepaint(TheaterShapePreview(theaterShapes().first(), Qt::blue, Qt::black)));
    EXPECT_TRUE(kachel.shouldRepaint(TheaterShapePreview(theaterShapes().first(), Qt::red, Qt::black)));
}

TEST(GbMaler, BeschaedigtePlaeneMalenInBegrenzterZeit) {
    // Coordinates of 1e300 on selected and grouped elements (dashed outlines), a font of
    // 1e300 and a stroke of 1e300: every painter finishes, the stored values stay.
    Grundbuehne plan;
    StageElem weit;
    weit.type = StageElemType::line;
    weit.x1 = 0, weit.y1 = 0, weit.x2 = 1e300, weit.y2 = 1e300;
    StageElem gruppe = rechteckM(0, 0, 1e300, 1e300);
    gruppe.groupId = QStringLiteral("g_1");
    gruppe.strokeWidth = 1e300;
    StageElem vieleck;
    vieleck.type = StageElemType::poly;
    vieleck.pts = QList<StagePunkt>{};
    for (const QPointF q : {QPointF(0, 0), QPointF(1e300, 5), QPointF(-1e300, 1e300)}) {
        StagePunkt s;
        s.insert("x", q.x());
        s.insert("y", q.y());
        vieleck.pts->append(s);
    }
    StageElem text;
    text.type = StageElemType::text;
    text.x = 10, text.y = 10;
    text.text = QStringLiteral("Riesig");
    text.fontSize = 1e300;
    StageElem nan = rechteckM(std::nan(""), 0, 10, 10);
    nan.opacity = std::nan("");
    plan.elems = {weit, gruppe, vieleck, text, nan};
    GBEditorBild bild;
    bild.selectedId = weit.id;
    bild.activeIds = {weit.id, gruppe.id, vieleck.id};
    const GbBilder keine;
    QImage b = leer(700, 420);
    {
        QPainter p(&b);
        GBEditorPainter(plan, keine, bild).paint(p, QSizeF(700, 420));
        bild.selectedId = vieleck.id;
        GBEditorPainter(plan, keine, bild).paint(p, QSizeF(700, 420));
        bild.selectedId = gruppe.id;
        GBEditorPainter(plan, keine, bild).paint(p, QSizeF(700, 420));
        GBPreviewPainter(plan, keine).paint(p, QSizeF(700, 420));
        MiniStagePainter(&plan, keine).paint(p, QSizeF(700, 420));
    }
    EXPECT_EQ(*plan.elems[3].fontSize, 1e300);
    EXPECT_EQ(plan.elems[1].strokeWidth, 1e300);
    EXPECT_GT(textElemBox(plan.elems[3]).hoehe, 0);
}

TEST(GbMaler, GestrichelterRahmen) {
    QImage b = leer(40, 20);
    {
        QPainter p(&b);
        DashedBoxPainter().paint(p, QSizeF(40, 20));
    }
    // Along the top: dashes at 0..5, 8..13, …; gaps at 6, 14.
    EXPECT_GT(alpha(b, 2, 0), 0);
    EXPECT_EQ(alpha(b, 6, 0), 0);
    EXPECT_GT(alpha(b, 10, 0), 0);
    EXPECT_EQ(alpha(b, 14, 0), 0);
    EXPECT_TRUE(DashedBoxPainter(Qt::red).shouldRepaint(DashedBoxPainter()));
    EXPECT_FALSE(DashedBoxPainter().shouldRepaint(DashedBoxPainter()));
}

}  // namespace
