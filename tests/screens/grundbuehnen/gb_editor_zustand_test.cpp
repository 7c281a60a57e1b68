// The editor's steps without a window: pointer to plan units, connector anchors, the
// selection, and the pointer movement's gestures (pan, rotation, control point,
// resize, move with guides or grid, drawing, two fingers), each on a real state.

#include "gb_hilfe.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "screens/grundbuehnen/gb_editor_zustand.h"
#include "utils/absturz/crash_log.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace kulisso {
namespace {

constexpr double kPiT = std::numbers::pi;

class GbEditor : public test::GbPlanTest {
protected:
    // One movement to the plan point q; the canvas box is the plan at 1:1 from (0, 0).
    bool bewege(QPointF q, bool shift = false, int pointer = 1) {
        GbEditorKontext k{*s, plan(), box, shift};
        return z._onPointerMove(k, ZeigerEreignis{pointer, q, false});
    }
    GBEditorState z;
    std::optional<QRectF> box = QRectF(0, 0, 700, 420);
};

TEST_F(GbEditor, ZeigerInPlanEinheiten) {
    EXPECT_EQ(z._toCanvas({350, 210}, plan(), QRectF(0, 0, 700, 420)), QPointF(350, 210));
    EXPECT_EQ(z._toCanvas({100, 100}, plan(), std::nullopt), QPointF(0, 0));
    EXPECT_EQ(z._toCanvas({100, 100}, plan(), QRectF(0, 0, 0, 0)), QPointF(0, 0));
    z._zoom = 2;
    z._pan = QPointF(-0.5, -0.5);
    // Box 350 × 210 at (10, 20): the middle of the box shows the plan's middle.
    EXPECT_EQ(z._toCanvas({10 + 175, 20 + 105}, plan(), QRectF(10, 20, 350, 210)), QPointF(350, 210));
    EXPECT_DOUBLE_EQ(z._skala(plan(), QRectF(0, 0, 350, 210)), 1);
    EXPECT_DOUBLE_EQ(z._skala(plan(), std::nullopt), 2);
}

TEST_F(GbEditor, VerbinderEndenRastenAnAnkern) {
    const QString a = dazu(rechteck(100, 100, 50, 50));
    z._snapToGrid = true;
    EXPECT_EQ(z._snapToNearestEdge({100 - 14.9, 100}, plan()), QPointF(100, 100));
    EXPECT_EQ(z._snapToNearestEdge({100 - 15, 104}, plan()), QPointF(90, 100));  // the grid
    z._snapToGrid = false;
    EXPECT_EQ(z._snapToNearestEdge({100 - 15, 104}, plan()), QPointF(85, 104));
    EXPECT_EQ(z._snapToNearestEdge({126, 126}, plan()), QPointF(125, 125));  // the centre
    z._selectedId = a;  // the primary selected element offers none
    EXPECT_EQ(z._snapToNearestEdge({126, 126}, plan()), QPointF(126, 126));
}

TEST_F(GbEditor, AktiveIdsMitGruppe) {
    StageElem a = rechteck(0, 0, 10, 10), b = rechteck(20, 0, 10, 10), c = rechteck(40, 0, 10, 10);
    a.groupId = c.groupId = QStringLiteral("g_1");
    dazu(a), dazu(b), dazu(c);
    z._selectedId = a.id;
    z._multiSelect = {b.id, a.id};
    EXPECT_EQ(z._activeIds(plan()), (QStringList{a.id, b.id, c.id}));
    z._selectedId = QStringLiteral("weg");
    EXPECT_EQ(z._selectedElem(plan()), nullptr);
}

TEST_F(GbEditor, VerschiebenMitRasterUndLinien) {
    const QString id = dazu(rechteck(203, 203, 20, 20));  // off the grid, far from the stage edges
    z._selectedId = id;  // the press selected it
    z._dragId = id;
    z._dragAnchor = QPointF(300, 300);
    EXPECT_FALSE(bewege({304, 300}));  // 4 units: rounds to nothing
    EXPECT_EQ(elem(id).x, 203);
    EXPECT_TRUE(bewege({306, 300}));   // 6 in all: one grid step, still off the grid
    EXPECT_EQ(elem(id).x, 213);
    EXPECT_FALSE(gespeichert());

    // 3 units from another element's left edge: onto it, with a vertical guide; y still
    // on the grid.
    const QString ziel = dazu(rechteck(260, 100, 40, 40));
    z._dragAnchor = QPointF(300, 300);
    EXPECT_TRUE(bewege({300 + 24, 300 + 12}));  // right edge 233 + 24 = 257: 3 from 260
    EXPECT_EQ(elem(id).x, 240);
    EXPECT_EQ(elem(id).y, 213);  // 12 rounds to 10
    ASSERT_EQ(z._guides.size(), 1);
    EXPECT_TRUE(z._guides[0].vertical);
    EXPECT_EQ(z._guides[0].pos, 260);
    Q_UNUSED(ziel);

    // Two selected: whole grid steps, no guides.
    const QString zwei = dazu(rechteck(500, 300, 10, 10));
    z._multiSelect = {zwei};
    z._dragAnchor = QPointF(0, 0);
    EXPECT_TRUE(bewege({17, 3}));
    EXPECT_EQ(elem(id).x, 260);
    EXPECT_EQ(elem(zwei).x, 520);
    EXPECT_EQ(elem(zwei).y, 300);
    EXPECT_TRUE(z._guides.isEmpty());
}

TEST_F(GbEditor, DrehenRastetEin) {
    const QString id = dazu(rechteck(100, 100, 100, 100));  // centre (150, 150)
    z._selectedId = id;
    z._rotating = true;
    z._rotateOffset = 0;
    z._rotateStartPos = QPointF(250, 150);
    EXPECT_FALSE(bewege({252, 151}));  // under 4 pixels: still a click
    const auto winkel = [&](double grad, bool shift) {
        const double a = grad * kPiT / 180;
        bewege(QPointF(150 + 100 * std::cos(a), 150 + 100 * std::sin(a)), shift);
        return elem(id).rotation * 180 / kPiT;
    };
    EXPECT_NEAR(winkel(87, false), 90, 1e-9);
    EXPECT_TRUE(gespeichert());  // every rotation step saves
    EXPECT_NEAR(winkel(80, false), 80, 1e-9);
    EXPECT_NEAR(winkel(37, true), 30, 1e-9);
    EXPECT_NEAR(winkel(38, true), 45, 1e-9);
}

TEST_F(GbEditor, GroesseUndKontrollpunkt) {
    const QString id = dazu(rechteck(100, 100, 100, 50));
    z._selectedId = id;
    z._resizeHandle = QStringLiteral("br");
    z._dragAnchor = QPointF(200, 150);
    EXPECT_FALSE(bewege({203, 152}));  // rounds to nothing: the movement accumulates
    EXPECT_TRUE(bewege({206, 150}));
    EXPECT_EQ(elem(id).w, 110);
    EXPECT_EQ(z._dragAnchor, QPointF(210, 150));
    EXPECT_FALSE(gespeichert());

    StageElem bogen;
    bogen.type = StageElemType::arc;
    bogen.pts = QList<StagePunkt>{};
    for (int i = 0; i < 3; ++i) {
        StagePunkt p;
        p.insert("x", i * 50);
        p.insert("y", 0);
        bogen.pts->append(p);
    }
    z = GBEditorState{};
    z._selectedId = dazu(bogen);
    z._arcPointIndex = 1;
    EXPECT_TRUE(bewege({53, -37}));
    EXPECT_EQ(elem(bogen.id).pts->at(1).value("x"), 50);
    EXPECT_EQ(elem(bogen.id).pts->at(1).value("y"), -40);
}

TEST_F(GbEditor, SchwenkenZeichnenUndZweiFinger) {
    // A secondary press pans once it has moved 4 pixels.
    z._panLast = QPointF(100, 100);
    z._contextPressPos = QPointF(100, 100);
    EXPECT_FALSE(bewege({102, 102}));
    EXPECT_TRUE(bewege({170, 100}));
    EXPECT_TRUE(z._contextDragged);
    EXPECT_NEAR(z._pan.x(), 0.1, 1e-12);

    z = GBEditorState{};
    z._tool = GBTool::rect;
    z._isDrawing = true;
    z._drawStart = QPointF(10, 10);
    EXPECT_TRUE(bewege({114, 57}));
    EXPECT_EQ(z._drawCurrent, QPointF(110, 60));
    dazu(rechteck(200, 200, 40, 40));
    z._tool = GBTool::connector;
    EXPECT_TRUE(bewege({213, 206}));
    EXPECT_EQ(z._drawCurrent, QPointF(220, 200));

    // Two fingers: twice the distance from zoom 2 gives 3; the point between them stays.
    z = GBEditorState{};
    z._zoom = 2;
    z._pan = QPointF(-0.5, -0.5);
    z._touches = {{1, QPointF(300, 200)}, {2, QPointF(400, 200)}};
    z._twoFinger = true;
    z._pinchStartDistance = 100;
    z._pinchStartZoom = 2;
    const QPointF vorher = z._toCanvas({350, 200}, plan(), box);
    GbEditorKontext k{*s, plan(), box, false};
    EXPECT_TRUE(z._onPointerMove(k, ZeigerEreignis{2, QPointF(500, 200), true}));
    EXPECT_DOUBLE_EQ(z._zoom, 3);
    // The fingers' midpoint moved to 400; the plan point that was between them is there.
    const QPointF nachher = z._toCanvas({400, 200}, plan(), box);
    EXPECT_NEAR(nachher.x(), vorher.x(), 1e-9);
    EXPECT_NEAR(nachher.y(), vorher.y(), 1e-9);
    // A third finger changes nothing but its own position.
    z._touches.append({3, QPointF(10, 10)});
    const double zoom = z._zoom;
    const QPointF pan = z._pan;
    EXPECT_FALSE(z._onPointerMove(k, ZeigerEreignis{3, QPointF(20, 20), true}));
    EXPECT_EQ(z._zoom, zoom);
    EXPECT_EQ(z._pan, pan);
    EXPECT_EQ(z._touches[2].second, QPointF(20, 20));
}

}  // namespace
}  // namespace kulisso
