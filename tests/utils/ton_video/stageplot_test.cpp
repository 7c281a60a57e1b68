// The stage plot: drawing sizes and their shares, the boxes and their places, the short
// labels, and the painter of the schematic stage checked on rendered pixels.

#include "utils/ton_video/stageplot.h"
#include "utils/ton_video/stageplot_maler.h"

#include "models/production.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kulisso;

// Without a ground plan the size falls back to 840 by 520. The shares are fractions of that size,
// so a caller can place stage lines on a drawing of another size.
TEST(PlotMass, GroessenUndAnteile) {
    const PlotMass ohne = plotMass(nullptr);
    EXPECT_EQ(ohne.breite, 840);
    EXPECT_EQ(ohne.hoehe, 520);
    EXPECT_DOUBLE_EQ(ohne.rampeAnteil(), 400.0 / 520);
    EXPECT_DOUBLE_EQ(ohne.grabenAnteil(), 465.0 / 520);
    EXPECT_DOUBLE_EQ(ohne.seiteAnteil(), 56.0 / 840);
    // mal(2) scales the drawing and massstab together, and the factor cancels out of the shares:
    // the stage edge moves from 400 of 520 to 800 of 1040, the same fraction.
    const PlotMass doppelt = ohne.mal(2);
    EXPECT_EQ(doppelt.breite, 1680);
    EXPECT_EQ(doppelt.hoehe, 1040);
    EXPECT_EQ(doppelt.massstab, 2);
    EXPECT_DOUBLE_EQ(doppelt.rampeAnteil(), ohne.rampeAnteil());
    EXPECT_DOUBLE_EQ(doppelt.grabenAnteil(), ohne.grabenAnteil());
    EXPECT_DOUBLE_EQ(doppelt.seiteAnteil(), ohne.seiteAnteil());

    Production p;
    p.grundbuehnen = {Grundbuehne{}};
    p.stageplotGb = p.grundbuehnen[0].id;
    // The lookup goes by id and returns the element inside p.grundbuehnen, not a copy, so changing
    // that list can leave the pointer dangling.
    ASSERT_EQ(stageplotGrundbuehne(p), &p.grundbuehnen[0]);
    // The default orientation is read from the plan rather than assumed, so this check holds for
    // either one: 520 wide when upright, 840 otherwise.
    const bool upright = p.grundbuehnen[0].isPortrait();
    EXPECT_EQ(plotMass(&p.grundbuehnen[0]).breite, upright ? 520 : 840);
    // An id that matches no plan gives null, which plotMass accepts and turns into the default
    // size.
    p.stageplotGb = "weg";
    EXPECT_FALSE(stageplotGrundbuehne(p));
}

// Boxes are gathered from the inputs, the outputs and the places set by hand. Place boxes come
// first, in order of first mention, with unused hand-set places after them; stage boxes follow.
TEST(Stageplot, KaestenUndOrte) {
    EXPECT_TRUE(stageplotKaesten(Production{}).kaesten.isEmpty());
    EXPECT_TRUE(stageplotKaesten(Production{}).ohnePlatz.isEmpty());

    Production p;
    // Names are matched trimmed and without regard to case, so the first two inputs share one
    // Drums box and one SB1 box, and the first spelling is shown. Input 3 has no place but still
    // counts for SB2.
    p.inputliste = {TonEingang{.kanal = "1", .quelle = "Kick", .stagebox = "SB1", .platz = " Drums"},
                    TonEingang{.kanal = "2", .stagebox = "sb1", .platz = "drums "},
                    TonEingang{.kanal = "3", .quelle = " Vox ", .stagebox = "SB2"},
                    TonEingang{.kanal = "4", .platz = "Keys"}};
    p.ausgaenge = {TonAusgang{.weg = "Mon 1", .art = "Wedge", .stagebox = "SB1", .buchse = "A3", .platz = "Bass"}};
    // Chor is kept although nothing is plugged in there, while the unused stage box SB9 gets no
    // box. The trailing blank in "SB2 " does not stop its position from being applied.
    p.stageplot = {StageplotPlatz{.name = "Chor", .art = "platz", .x = 0.1, .y = 0.9},
                   StageplotPlatz{.name = "SB2 ", .art = "stagebox", .x = 0.3, .y = 0.6},
                   StageplotPlatz{.name = "SB9", .art = "stagebox", .x = 0.7, .y = 0.6}};
    const Stageplot s = stageplotKaesten(p);
    ASSERT_EQ(s.kaesten.size(), 6);
    struct Fall {
        const char* name;
        const char* art;
        qsizetype eingaenge, ausgaenge;
        double x, y;
        bool gesetzt;
    };
    // The automatic x values fit position / (count + 1) within each kind, hand-set boxes included
    // in the count: four places give 1/5, 2/5 and 3/5, two stage boxes give 1/3. Hand-set boxes
    // keep their own coordinates.
    const QList<Fall> faelle{{"Drums", "platz", 2, 0, 0.2, 0.4, false},   {"Keys", "platz", 1, 0, 0.4, 0.4, false},
                             {"Bass", "platz", 0, 1, 0.6, 0.4, false},    {"Chor", "platz", 0, 0, 0.1, 0.9, true},
                             {"SB1", "stagebox", 2, 1, 1.0 / 3, 0.68, false}, {"SB2", "stagebox", 1, 0, 0.3, 0.6, true}};
    for (int i = 0; i < faelle.size(); ++i) {
        const PlotKasten& k = s.kaesten[i];
        EXPECT_EQ(k.name, QString::fromUtf8(faelle[i].name)) << i;
        EXPECT_EQ(k.art, QString::fromUtf8(faelle[i].art)) << i;
        EXPECT_EQ(k.eingaenge.size(), faelle[i].eingaenge) << i;
        EXPECT_EQ(k.ausgaenge.size(), faelle[i].ausgaenge) << i;
        EXPECT_DOUBLE_EQ(k.x, faelle[i].x) << i;
        EXPECT_DOUBLE_EQ(k.y, faelle[i].y) << i;
        EXPECT_EQ(k.gesetzt, faelle[i].gesetzt) << i;
    }
    // A box points at the entries of the production instead of copying them, so p has to outlive s
    // and its lists must stay unchanged meanwhile.
    EXPECT_EQ(s.kaesten[0].eingaenge[0], &p.inputliste[0]);
    ASSERT_EQ(s.ohnePlatz.size(), 1);
    // The short label joins the trimmed parts with one blank and drops missing parts along with
    // their separator.
    EXPECT_EQ(eingangKurz(*s.ohnePlatz[0]), u"3 Vox");
    EXPECT_EQ(eingangKurz(TonEingang{.quelle = " Vox "}), u"Vox");
    EXPECT_EQ(eingangKurz(TonEingang{}), u"");
    EXPECT_EQ(ausgangKurz(p.ausgaenge[0]), u"Mon 1 Wedge");
}

namespace {

// A new QImage holds undefined pixels. Filling it with transparency first is what lets the tests
// recognise unpainted areas by alpha 0.
QImage gemalt(const _PlotMaler& m, int w, int h) {
    QImage bild(w, h, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    m.paint(p, QSizeF(w, h));
    p.end();
    return bild;
}

// Alpha is forced to opaque so that colours compare as plain RGB. An unpainted pixel would
// therefore read as black, which is why the checks for empty areas use qAlpha on the raw pixel.
QRgb px(const QImage& b, int x, int y) { return b.pixel(x, y) | 0xFF000000u; }

}  // namespace

TEST(PlotMaler, Quer840x520) {
    auto mass = std::make_shared<const PlotMass>(plotMass(nullptr));
    // The first flag picks the dark ground colour, the third turns on the drop highlight, and the
    // last paints the ground without the schematic stage.
    const _PlotMaler m = _PlotMaler::mitFarben(false, mass, false, false);
    const QImage b = gemalt(m, 840, 520);
    const QRgb weiss = 0xFFFFFFFF, graben = 0xFFEFEDE8, linie = 0xFF8E8D88, schraffur = 0xFFD8D5CF;
    EXPECT_EQ(px(b, 200, 100), weiss);           // the floor
    EXPECT_EQ(px(b, 56, 200), linie);            // the wing's edge
    EXPECT_EQ(px(b, 784, 200), linie);           // the right wing's edge at x = W - s
    EXPECT_EQ(px(b, 300, 400), linie);           // the downstage edge, 5 thick
    EXPECT_EQ(px(b, 300, 402), linie);
    EXPECT_EQ(px(b, 420, 2), linie);             // a dash of the centre line
    EXPECT_EQ(px(b, 420, 6), weiss);             // and its gap
    EXPECT_EQ(px(b, 420, 440), graben);          // the pit
    EXPECT_EQ(qAlpha(b.pixel(80, 440)), 0);      // beside the pit: nothing painted
    EXPECT_EQ(qAlpha(b.pixel(420, 500)), 0);     // below the pit: free
    EXPECT_EQ(px(b, 420, 465), linie);           // the pit's lower outline
    // The hatch colour is counted over the whole 56 by 400 wing, 22400 pixels, so the check does
    // not depend on where a single line falls.
    int schraffiert = 0;
    for (int x = 0; x < 56; ++x)
        for (int y = 0; y < 400; ++y) schraffiert += px(b, x, y) == schraffur;
    EXPECT_GT(schraffiert, 1000);                // hatching in the wing
    EXPECT_EQ(qAlpha(b.pixel(20, 460)), 0);      // not below it
}

// The upright drawing keeps the distances from the bottom edge: the apron is 120 above it (520 -
// 400 and 860 - 740), the lower edge of the pit 55 (520 - 465 and 860 - 805).
TEST(PlotMaler, Hoch520x860UndEbeneFlaeche) {
    auto mass = std::make_shared<const PlotMass>(PlotMass{520, 860, 1});
    QImage b = gemalt(_PlotMaler::mitFarben(false, mass, false, false), 520, 860);
    EXPECT_EQ(px(b, 56, 300), 0xFF8E8D88u);
    EXPECT_EQ(px(b, 200, 740), 0xFF8E8D88u);     // the apron line
    EXPECT_EQ(px(b, 260, 780), 0xFFEFEDE8u);     // the pit between 758 and 805
    EXPECT_EQ(qAlpha(b.pixel(260, 830)), 0);

    // Plain mode: only the ground; with a highlight, only its frame on top.
    b = gemalt(_PlotMaler::mitFarben(true, mass, false, true), 520, 860);
    // Apart from the two corners, these points would hit the wing's edge, the apron and the pit in
    // the schematic mode, so a stage line painted by mistake shows up here.
    for (const QPoint q : {QPoint(0, 0), QPoint(56, 300), QPoint(200, 740), QPoint(260, 780), QPoint(519, 859)})
        EXPECT_EQ(px(b, q.x(), q.y()), 0xFF242424u) << q.x() << "," << q.y();
    b = gemalt(_PlotMaler::mitFarben(false, mass, true, true), 520, 860);
    EXPECT_EQ(px(b, 1, 300), 0xFF4CAF50u);
    EXPECT_EQ(px(b, 200, 740), 0xFFFFFFFFu);

    // The drop highlight tints the schematic stage.
    b = gemalt(_PlotMaler::mitFarben(false, mass, true, false), 520, 860);
    // Blending the green 4CAF50 over white lowers red (towards 76) more than green (towards 175),
    // so the test needs no exact opacity.
    const QColor getoent = QColor::fromRgb(px(b, 200, 300));
    EXPECT_LT(getoent.red(), 255);
    EXPECT_GT(getoent.green(), getoent.red());
}

// Each case starts again from a copy of alt and changes one thing, so a repaint can be traced to
// that field. Changed line and pit colours alone do not ask for one.
TEST(PlotMaler, NeuZeichnen) {
    auto mass = std::make_shared<const PlotMass>();
    const _PlotMaler alt = _PlotMaler::mitFarben(false, mass, false, false);
    _PlotMaler neu = alt;
    neu.linie = Qt::red;
    neu.graben = Qt::blue;
    EXPECT_FALSE(neu.shouldRepaint(alt));
    // The sizes are compared by pointer, not by value. A caller that builds a new PlotMass for
    // each painter gets a repaint even when the numbers are equal.
    neu.mass = std::make_shared<const PlotMass>(*mass);  // equal, but another object
    EXPECT_TRUE(neu.shouldRepaint(alt));
    neu = alt;
    neu.ziel = QColor(0xFF4CAF50u);
    EXPECT_TRUE(neu.shouldRepaint(alt));
    neu = alt;
    neu.nurFlaeche = true;
    EXPECT_TRUE(neu.shouldRepaint(alt));
    neu = alt;
    neu.boden = Qt::black;
    EXPECT_TRUE(neu.shouldRepaint(alt));
}
