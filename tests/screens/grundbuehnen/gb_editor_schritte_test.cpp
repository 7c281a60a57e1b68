// The editor's presses, releases, keys, wheel and editing actions on a real state,
// without a window: undo depth and what a snapshot restores, drawing and its minimum
// drag, the text box, the knob click, polygons, duplicates, Shift selection, the
// context press, quarter turns, mirrors, fitting pictures, the auditorium, library
// shapes and which pictures get decoded again.

#include "gb_hilfe.h"
#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "screens/grundbuehnen/gb_editor_zustand.h"
#include "utils/absturz/crash_log.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace kulisso {
namespace {

constexpr double kPiS = std::numbers::pi;

class GbSchritte : public test::GbPlanTest {
protected:
    StageElem* elem(const QString& id) {
        for (StageElem& e : plan().elems)
            if (e.id == id) return &e;
        return nullptr;
    }
    GbEditorKontext k(bool shift = false) { return GbEditorKontext{*s, plan(), box, shift}; }
    GbFolge druck(QPointF q, Qt::MouseButtons b = Qt::LeftButton, bool shift = false) {
        auto kk = k(shift);
        return z._onPointerDown(kk, ZeigerEreignis{1, q, false}, b, false);
    }
    void zieh(QPointF q, bool shift = false) {
        auto kk = k(shift);
        z._onPointerMove(kk, ZeigerEreignis{1, q, false});
    }
    GbFolge los(QPointF q) {
        auto kk = k();
        return z._onPointerUp(kk, ZeigerEreignis{1, q, false});
    }
    bool taste(int t, Qt::KeyboardModifiers m = {}, const QString& text = {}, bool wdh = false) {
        auto kk = k();
        return z._onKey(kk, t, m, text, wdh);
    }
    GBEditorState z;
    std::optional<QRectF> box = QRectF(0, 0, 700, 420);
};

TEST_F(GbSchritte, UndoTiefeRedoUndNeueObjekte) {
    // 31 changes; 30 undos bring back the state after the first.
    for (int i = 0; i < 31; ++i) {
        z._pushUndo(plan());
        plan().elems << rechteck(i, 0, 10, 10);
    }
    EXPECT_EQ(z._undoStack.size(), 30);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(z._undo(*s, plan()));
    EXPECT_EQ(plan().elems.size(), 1);
    EXPECT_FALSE(z._undo(*s, plan()));
    EXPECT_EQ(z._redoStack.size(), 30);
    EXPECT_TRUE(z._redo(*s, plan()));
    EXPECT_EQ(plan().elems.size(), 2);
    z._pushUndo(plan());
    EXPECT_TRUE(z._redoStack.isEmpty());

    // A deleted layer comes back with its elements; the active layer falls back.
    plan().elems.clear();
    StageElem a = rechteck(0, 0, 10, 10);
    a.layerId = QStringLiteral("l2");
    plan().elems << a;
    z._activeLayerId = QStringLiteral("l2");
    z._pushUndo(plan());
    AppStateGrundbuehneOps::addStageElem(*s, plan().id, rechteck(5, 5, 5, 5));
    z._pushUndo(plan());
    plan().layers.removeAt(1);
    plan().elems.removeFirst();
    z._activeLayerId = QStringLiteral("l9");
    z._undo(*s, plan());
    EXPECT_EQ(plan().layers.size(), 3);
    EXPECT_EQ(plan().elems.first().layerId, QStringLiteral("l2"));
    EXPECT_EQ(z._activeLayerId, QStringLiteral("l1"));
}

TEST_F(GbSchritte, UndoEinerPdfGrundlageNimmtDasSeitenformatMit) {
    plan().meterProPunkt = 0.01;
    z._pushUndo(plan());
    AppStateGrundbuehneOps::grundbuehneAusPdfSetzen(*s, plan().id, QStringLiteral("data:image/png;base64,AAAA"), 50,
                                                    842, 842 / 595.0);
    ASSERT_GT(plan().seitenVerhaeltnis, 0);
    plan().meterProPunkt = 0.02;  // a scale set afterwards stays
    z._undo(*s, plan());
    EXPECT_EQ(plan().seitenVerhaeltnis, 0);
    EXPECT_EQ(plan().elems.size(), 0);
    EXPECT_EQ(plan().meterProPunkt, 0.02);
    z._redo(*s, plan());
    EXPECT_GT(plan().seitenVerhaeltnis, 1.4);
    EXPECT_EQ(plan().elems.size(), 1);
}

TEST_F(GbSchritte, Tasten) {
    struct Fall {
        int taste;
        Qt::KeyboardModifiers mods;
        QString text;
        bool wdh;
        bool erwartet;
        GBTool tool;
    };
    const Fall faelle[] = {
        {Qt::Key_R, Qt::ShiftModifier, "R", false, true, GBTool::rect},
        {Qt::Key_R, Qt::AltModifier, "r", false, false, GBTool::pointer},
        {Qt::Key_1, {}, "1", false, false, GBTool::pointer},
        {Qt::Key_Z, {}, "z", false, true, GBTool::audience},
        {Qt::Key_C, {}, "c", true, false, GBTool::pointer},  // held keys repeat only Z
        {Qt::Key_X, {}, "x", false, false, GBTool::pointer},  // bound to nothing
    };
    for (const Fall& f : faelle) {
        z._tool = GBTool::pointer;
        EXPECT_EQ(taste(f.taste, f.mods, f.text, f.wdh), f.erwartet) << f.text.toStdString();
        EXPECT_EQ(z._tool, f.tool) << f.text.toStdString();
    }
    // Another binding moves the letter.
    s->setEditorKey(QStringLiteral("rect"), QStringLiteral("q"));
    EXPECT_TRUE(taste(Qt::Key_Q, {}, "q"));
    EXPECT_EQ(z._tool, GBTool::rect);

    // Ctrl+Z undoes, also held; Ctrl+Shift+Z redoes.
    z._pushUndo(plan());
    plan().elems << rechteck(0, 0, 10, 10);
    z._pushUndo(plan());
    plan().elems << rechteck(0, 0, 10, 10);
    EXPECT_TRUE(taste(Qt::Key_Z, Qt::ControlModifier, "\x1a"));
    EXPECT_TRUE(taste(Qt::Key_Z, Qt::ControlModifier, "\x1a", true));
    EXPECT_EQ(plan().elems.size(), 0);
    EXPECT_TRUE(taste(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a"));
    EXPECT_EQ(plan().elems.size(), 1);

    // Backspace with the inline field open leaves the plan; Escape closes only the field.
    z._selectedId = plan().elems.first().id;
    z._startInlineText({10, 10});
    EXPECT_FALSE(taste(Qt::Key_Backspace));
    EXPECT_FALSE(taste(Qt::Key_R, {}, "r"));
    EXPECT_EQ(plan().elems.size(), 1);
    EXPECT_TRUE(taste(Qt::Key_Escape));
    EXPECT_FALSE(z._inlineEditing);
    EXPECT_TRUE(z._selectedId);
    // Escape while drawing a polygon drops it and returns to the pointer.
    z._tool = GBTool::poly;
    z._polyPoints = {{0, 0}, {10, 0}};
    EXPECT_TRUE(taste(Qt::Key_Escape));
    EXPECT_TRUE(z._polyPoints.isEmpty());
    EXPECT_EQ(z._tool, GBTool::pointer);
    EXPECT_FALSE(z._selectedId);
}

TEST_F(GbSchritte, ZeichnenMitMindestzugUndText) {
    // A drag of 3 units makes nothing, one of 4 a rectangle.
    z._tool = GBTool::rect;
    z._snapToGrid = false;
    druck({100, 100});
    zieh({103, 103});
    los({103, 103});
    EXPECT_TRUE(plan().elems.isEmpty());
    EXPECT_TRUE(z._undoStack.isEmpty());
    druck({100, 100});
    zieh({100, 104});
    los({100, 104});
    ASSERT_EQ(plan().elems.size(), 1);
    EXPECT_EQ(z._selectedId, plan().elems[0].id);
    EXPECT_EQ(z._tool, GBTool::pointer);
    EXPECT_EQ(z._undoStack.size(), 1);
    EXPECT_EQ(plan().elems[0].h, 4);

    // A click with the text tool opens a 120 × 40 box centred on the snapped point.
    z._snapToGrid = true;
    z._tool = GBTool::text;
    druck({203, 198});
    los({203, 198});
    ASSERT_TRUE(z._inlineEditing);
    EXPECT_EQ(*z._inlineBox, QRectF(140, 180, 120, 40));
    auto kk = k();
    z._commitInlineText(kk, QStringLiteral("   "));
    EXPECT_EQ(plan().elems.size(), 1);
    z._tool = GBTool::text;
    druck({203, 198});
    los({203, 198});
    z._commitInlineText(kk, QStringLiteral(" Tür "));
    ASSERT_EQ(plan().elems.size(), 2);
    const StageElem& t = plan().elems[1];
    EXPECT_EQ(t.text, QStringLiteral("Tür"));
    EXPECT_EQ(t.x, 140);
    EXPECT_EQ(t.w, 120);
    EXPECT_EQ(t.h, 40);
    EXPECT_EQ(z._tool, GBTool::pointer);

    // The curve bends to the right of a left-to-right drag (below it on screen).
    z._tool = GBTool::curve;
    druck({100, 300});
    zieh({200, 300});
    los({200, 300});
    const StageElem& b = plan().elems.last();
    EXPECT_EQ(b.type, StageElemType::arc);
    EXPECT_NEAR(b.pts->at(1).value("y"), 330, 1e-9);
}

TEST_F(GbSchritte, KnopfKlickVerschiebenOhneBewegungUndPolygon) {
    const QString id = dazu(rechteck(300, 200, 100, 50));
    z._snapToGrid = false;
    druck({350, 225});
    los({350, 225});
    // A press and release without moving: saved, no undo entry.
    EXPECT_TRUE(gespeichert());
    EXPECT_TRUE(z._undoStack.isEmpty());
    EXPECT_EQ(z._selectedId, id);
    // Knob: 34 pixels above the frame grown by 4 (scale 1).
    druck({350, 200 - 4 - 34});
    los({350, 200 - 4 - 34});
    EXPECT_NEAR(elem(id)->rotation, kPiS / 2, 1e-12);
    EXPECT_EQ(z._undoStack.size(), 1);

    // Polygon: two points are not closed near the first; three are.
    z._tool = GBTool::poly;
    for (QPointF p : {QPointF(10, 10), QPointF(100, 10), QPointF(12, 12)}) druck(p), los(p);
    EXPECT_EQ(z._polyPoints.size(), 3);
    druck({15, 15});
    EXPECT_TRUE(z._polyPoints.isEmpty());
    EXPECT_EQ(plan().elems.last().type, StageElemType::poly);
    EXPECT_EQ(z._tool, GBTool::pointer);
}

TEST_F(GbSchritte, DuplizierenShiftAuswahlUndKontext) {
    StageElem r = rechteck(100, 50, 40, 40);
    r.groupId = QStringLiteral("g_1");
    const QString a = dazu(r);
    StageElem tri;
    tri.type = StageElemType::triangle;
    tri.pts = QList<StagePunkt>{stagePunkt(400, 300), stagePunkt(450, 380), stagePunkt(350, 380)};
    const QString b = dazu(tri);
    auto kk = k();
    z._selectedId = a;
    z._duplicateSelected(kk);
    const StageElem& kopie = plan().elems.last();
    EXPECT_EQ(kopie.x, 120);
    EXPECT_EQ(kopie.y, 70);
    EXPECT_EQ(kopie.groupId, QStringLiteral("g_1"));
    EXPECT_EQ(z._selectedId, kopie.id);
    z._selectedId = b;
    z._duplicateSelected(kk);
    EXPECT_EQ(plan().elems.last().pts->at(0).value("x"), 420);
    EXPECT_EQ(plan().elems.last().pts->at(2).value("y"), 400);

    // Shift adds both, the second primary.
    z._selectedId.reset();
    z._multiSelect.clear();
    druck({370, 370});  // inside the original triangle, outside its copy
    los({370, 370});
    druck({110, 60}, Qt::LeftButton, true);
    los({110, 60});
    EXPECT_EQ(z._selectedId, a);
    EXPECT_TRUE(z._multiSelect.contains(b));

    // A secondary click on empty canvas clears the selection and asks for the menu;
    // a drag of 4 pixels pans and opens nothing.
    druck({650, 20}, Qt::RightButton);
    const GbFolge f = los({650, 20});
    EXPECT_TRUE(f.kontextMenue);
    EXPECT_FALSE(z._selectedId);
    druck({650, 20}, Qt::RightButton);
    zieh({654, 20});
    EXPECT_FALSE(los({654, 20}).kontextMenue);
    EXPECT_NE(z._pan, QPointF());

    // "Löschen" in the menu deletes only the element hit, not its group.
    const int vorher = plan().elems.size();
    z._selectedId = a;
    z._kontextWahl(kk, QStringLiteral("del"), {});
    EXPECT_EQ(plan().elems.size(), vorher - 1);
}

TEST_F(GbSchritte, ZoomGrenzenUndUmMitte) {
    z._zoomAround(1.1);
    EXPECT_NEAR(z._pan.x(), -0.0454545, 1e-6);
    EXPECT_NEAR(z._pan.y(), -0.0454545, 1e-6);
    z._ganzZeigen();
    for (int i = 0; i < 60; ++i) z._wheelZoom({100, 100}, -120, box);
    EXPECT_DOUBLE_EQ(z._zoom, 3.0);
    const QPointF pan = z._pan;
    EXPECT_FALSE(z._wheelZoom({100, 100}, -120, box));
    EXPECT_EQ(z._pan, pan);
    for (int i = 0; i < 80; ++i) z._wheelZoom({100, 100}, 120, box);
    EXPECT_DOUBLE_EQ(z._zoom, 0.3);
    EXPECT_FALSE(z._wheelZoom({100, 100}, 120, std::nullopt));
}

TEST_F(GbSchritte, ViertelDrehungenUndSpiegeln) {
    const QString id = dazu(rechteck(0, 0, 10, 10));
    z._selectedId = id;
    auto kk = k();
    elem(id)->rotation = 0.7;
    const double rechts[] = {kPiS / 2, kPiS, -kPiS / 2, 0, kPiS / 2};
    for (double soll : rechts) {
        z._dreheUm90(kk, +1);
        EXPECT_NEAR(elem(id)->rotation, soll, 1e-12);
    }
    elem(id)->rotation = 0;
    z._dreheUm90(kk, -1);
    EXPECT_NEAR(elem(id)->rotation, -kPiS / 2, 1e-12);
    z._dreheUm90(kk, -1);
    EXPECT_NEAR(elem(id)->rotation, kPiS, 1e-12);

    // A rectangle is not mirrored, but the step is recorded.
    const int stufen = z._undoStack.size();
    z._mirrorSelected(kk, true);
    EXPECT_EQ(z._undoStack.size(), stufen + 1);
    StageElem l;
    l.type = StageElemType::line;
    l.x1 = 10, l.y1 = 20, l.x2 = 50, l.y2 = 80;
    z._selectedId = dazu(l);
    z._mirrorSelected(kk, true);
    EXPECT_EQ(plan().elems.last().x1, 50);
    EXPECT_EQ(plan().elems.last().x2, 10);
    StageElem tri;
    tri.type = StageElemType::triangle;
    tri.pts = QList<StagePunkt>{stagePunkt(0, 0), stagePunkt(30, 10), stagePunkt(5, 40)};
    z._selectedId = dazu(tri);
    z._mirrorSelected(kk, true);
    EXPECT_EQ(plan().elems.last().pts->at(1).value("x"), 0);
    z._mirrorSelected(kk, true);
    EXPECT_EQ(plan().elems.last().pts, tri.pts);
}

TEST_F(GbSchritte, BildEinpassenZuschauerraumUndBibliothek) {
    StageElem bild;
    bild.type = StageElemType::image;
    bild.x = 0, bild.y = 0, bild.w = 50, bild.h = 50;
    const QString id = dazu(bild);
    auto kk = k();
    z._fitImage(kk, id, false);
    EXPECT_NEAR(*elem(id)->w, 320.04, 1e-9);
    EXPECT_NEAR(*elem(id)->x, 189.98, 1e-9);
    EXPECT_NEAR(*elem(id)->y, 25.2, 1e-9);
    z._fitImage(kk, id, true);
    EXPECT_EQ(elem(id)->w, 700);
    EXPECT_EQ(elem(id)->h, 420);
    plan().elems.clear();
    z._undoStack.clear();

    struct Fall {
        QString seite;
        QRectF erster;
        QPointF beschriftung;
    };
    for (const Fall& f : {Fall{"bottom", {100, 350, 500, 5}, {300, 338}}, Fall{"right", {665, 60, 5, 250}, {605, 179}},
                          Fall{"top", {100, 0, 500, 5}, {300, 26}}, Fall{"left", {0, 60, 5, 250}, {28, 179}}}) {
        z._tool = GBTool::audience;
        z._placeAudience(kk, f.seite, QStringLiteral("Zuschauerraum"));
        ASSERT_EQ(plan().elems.size(), 4);
        const StageElem& e0 = plan().elems[0];
        EXPECT_EQ(QRectF(*e0.x, *e0.y, *e0.w, *e0.h), f.erster) << f.seite.toStdString();
        const StageElem& e2 = plan().elems[2];
        EXPECT_EQ(QPointF(*e2.x, *e2.y) - QPointF(*e0.x, *e0.y),
                  f.erster.width() > f.erster.height() ? QPointF(0, 16) : QPointF(16, 0));
        EXPECT_EQ(QPointF(*plan().elems[3].x, *plan().elems[3].y), f.beschriftung);
        EXPECT_EQ(z._tool, GBTool::pointer);
        EXPECT_TRUE(z._undo(*s, plan()));
        EXPECT_TRUE(plan().elems.isEmpty());
    }

    z._noFill = true;
    z._insertTheaterShape(kk, QStringLiteral("stuhl"), 30, 30);
    const StageElem& stuhl = plan().elems.last();
    EXPECT_EQ(QRectF(*stuhl.x, *stuhl.y, *stuhl.w, *stuhl.h), QRectF(335, 195, 30, 30));
    EXPECT_TRUE(stuhl.noFill);
    EXPECT_EQ(z._selectedId, stuhl.id);
}

TEST_F(GbSchritte, GruppierenUndLoeschen) {
    const QString a = dazu(rechteck(0, 0, 10, 10)), b = dazu(rechteck(20, 0, 10, 10)), c = dazu(rechteck(40, 0, 10, 10));
    auto kk = k();
    z._selectedId = a;
    z._groupSelected(kk);
    EXPECT_FALSE(elem(a)->groupId);
    z._multiSelect = {b, c};
    z._groupSelected(kk);
    ASSERT_TRUE(elem(a)->groupId);
    EXPECT_TRUE(elem(a)->groupId->startsWith(QStringLiteral("g_")));
    EXPECT_EQ(elem(c)->groupId, elem(a)->groupId);
    z._selectedId = b;
    EXPECT_EQ(z._activeIds(plan()).size(), 3);
    z._ungroupSelected(kk);
    EXPECT_FALSE(elem(c)->groupId);
    EXPECT_EQ(z._selectedId, b);
    z._groupSelected(kk);  // nothing more is active than b
    z._multiSelect = {a, c};
    z._groupSelected(kk);
    z._multiSelect.clear();
    EXPECT_TRUE(taste(Qt::Key_Delete));
    EXPECT_TRUE(plan().elems.isEmpty());
}

TEST_F(GbSchritte, BilderNachIdUndDatenNeuDekodiert) {
    StageElem bild;
    bild.type = StageElemType::image;
    bild.imageDataUrl = QStringLiteral("data:image/png;base64,AAAA");
    const QString id = dazu(bild);
    auto neu = z._bilderAbgleichen(plan());
    ASSERT_EQ(neu.size(), 1);
    EXPECT_TRUE(z._bilderAbgleichen(plan()).isEmpty());  // under way
    QImage eins(2, 2, QImage::Format_ARGB32);
    EXPECT_TRUE(z._bildFertig(plan(), id, neu[0].second, eins));
    EXPECT_TRUE(z._bilderAbgleichen(plan()).isEmpty());
    // Other data under the same id: the old picture goes, the new one is decoded.
    plan().elems[0].imageDataUrl = QStringLiteral("data:image/png;base64,BBBB");
    neu = z._bilderAbgleichen(plan());
    EXPECT_EQ(neu.size(), 1);
    EXPECT_FALSE(z._images.contains(id));
    // A decoding that finishes for data no element shows any more is dropped.
    EXPECT_FALSE(z._bildFertig(plan(), id, bildHash(QStringLiteral("data:image/png;base64,AAAA")), eins));
    // A failed decoding is tried again at the next rebuild.
    EXPECT_FALSE(z._bildFertig(plan(), id, neu[0].second, QImage()));
    EXPECT_EQ(z._bilderAbgleichen(plan()).size(), 1);
    z._bildFertig(plan(), id, neu[0].second, eins);
    plan().elems.clear();
    z._bilderAbgleichen(plan());
    EXPECT_TRUE(z._images.isEmpty());
}

}  // namespace
}  // namespace kulisso
