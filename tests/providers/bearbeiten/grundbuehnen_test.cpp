// The ground-plan operations of the state: which save, how deleting a plan clears its
// references and hands the light stage plans on, the order of elements, turning the
// page, the PDF base and the scale.

#include "bearbeiten.h"

#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"

#include <cmath>

namespace kulisso::test {
namespace {

using Grundbuehnen = Bearbeiten;
namespace gbOps = AppStateGrundbuehneOps;

// Only the centre varies, since turning and moving are checked by it. The id is left to the
// element's own default, and the tests count on two elements getting different ones.
StageElem kreisElem(double cx, double cy) {
    StageElem e;
    e.type = StageElemType::circle;
    e.cx = cx, e.cy = cy, e.rx = 10, e.ry = 5;
    return e;
}

// The order in the list is the drawing order, with later elements covering earlier ones, so
// comparing ids is enough to check what lies on top.
QStringList ids(const Grundbuehne& g) {
    QStringList r;
    for (const StageElem& e : g.elems) r << e.id;
    return r;
}

TEST_F(Grundbuehnen, NeuerPlanHeisstNachDerAnzahl) {
    p().grundbuehnen = {Grundbuehne{}, Grundbuehne{}};
    // The number in the name is the count of plans including the new one: two exist, so this is 3.
    // A new plan starts with three layers. After the switch to English the count simply goes on,
    // with "Stage layout 4".
    const QString id = gbOps::addGrundbuhne(*s);
    ASSERT_EQ(p().grundbuehnen.size(), 3);
    EXPECT_EQ(p().grundbuehnen.last().id, id);
    EXPECT_EQ(p().grundbuehnen.last().name, QStringLiteral("Grundbühne 3"));
    EXPECT_EQ(p().grundbuehnen.last().layers.size(), 3);
    EXPECT_TRUE(gespeichert());
    s->appLocale = QStringLiteral("en");
    setzeSprache(s->appLocale);
    gbOps::addGrundbuhne(*s);
    EXPECT_EQ(p().grundbuehnen.last().name, QStringLiteral("Stage layout 4"));
}

TEST_F(Grundbuehnen, LoeschenRaeumtVerweiseAuf) {
    // Three plans with ids of their own: one to delete, the main plan, and the further plan that
    // will succeed it.
    Grundbuehne weg, bleibt, weiter;
    p().grundbuehnen = {weg, bleibt, weiter};
    szene("s1").gbId = weg.id;
    szene("s2").gbId = weg.id;
    szene("s1").cues[0].gbId = weg.id;
    p().stageplotGb = weg.id;
    p().buehnenplanGb = bleibt.id;
    p().buehnenplanWeitere = {weg.id, weiter.id};
    Fixture f;
    // A fixture's place on the main plan lives in `planX`, `planY` and `planWinkel`; its places on
    // further plans are in `planOrte`, keyed by plan id.
    f.planX = 0.5, f.planY = 0.5;
    f.planOrte.insert(weg.id, PlanOrt{0.1, 0.2, 90});
    f.planOrte.insert(weiter.id, PlanOrt{0.3, 0.4, std::nullopt});
    p().fixtures = {f};
    gespeichert();
    // Deleting a further plan clears it from scenes, cues, the stage plot and the fixtures'
    // places. The main plan and the coordinates on it are not affected.
    gbOps::deleteGrundbuhne(*s, weg.id);
    EXPECT_TRUE(gespeichert());
    EXPECT_EQ(p().grundbuehnen.size(), 2);
    EXPECT_TRUE(szene("s1").gbId.isEmpty());
    EXPECT_TRUE(szene("s2").gbId.isEmpty());
    EXPECT_TRUE(szene("s1").cues[0].gbId.isEmpty());
    EXPECT_TRUE(p().stageplotGb.isEmpty());
    EXPECT_EQ(p().buehnenplanGb, bleibt.id);
    EXPECT_EQ(p().buehnenplanWeitere, QStringList{weiter.id});
    EXPECT_FALSE(p().fixtures[0].planOrte.contains(weg.id));
    EXPECT_EQ(p().fixtures[0].planX, 0.5);

    // The main plan goes: the first further plan takes over, with the fixtures' places.
    Fixture ohne;
    ohne.planX = 0.9, ohne.planY = 0.9, ohne.planWinkel = 45;
    p().fixtures << ohne;
    // The places on "weiter" move from `planOrte` into the main fields. The first fixture goes
    // from 0.5, 0.5 to 0.3, 0.4 and has no angle, as its entry there had none. Keeping the old
    // values of a fixture without such an entry would put it at a spot that belonged to the
    // deleted drawing.
    gbOps::deleteGrundbuhne(*s, bleibt.id);
    EXPECT_EQ(p().buehnenplanGb, weiter.id);
    EXPECT_TRUE(p().buehnenplanWeitere.isEmpty());
    EXPECT_EQ(p().fixtures[0].planX, 0.3);
    EXPECT_EQ(p().fixtures[0].planY, 0.4);
    EXPECT_FALSE(p().fixtures[0].planWinkel);
    EXPECT_FALSE(p().fixtures[0].planOrte.contains(weiter.id));
    EXPECT_FALSE(p().fixtures[1].planX);  // no place on the successor: cleared
    EXPECT_FALSE(p().fixtures[1].planWinkel);
    EXPECT_EQ(p().fixtures.size(), 2);
    // Called on the production directly. With no further plan left to move up, the main plan ends
    // up empty.
    AppStateFixtureOps::_buehnenplanOhne(p(), weiter.id);
    EXPECT_TRUE(p().buehnenplanGb.isEmpty());
}

TEST_F(Grundbuehnen, WelcheOperationSpeichert) {
    Grundbuehne g;
    p().grundbuehnen = {g};
    gespeichert();
    const QString fehlt = QStringLiteral("gibt-es-nicht");
    // Two groups of operations behave differently when the plan is missing: renaming, editing
    // elements and reordering save anyway, while width, page format, turning and the PDF base
    // return without saving. The cases run in sequence on one plan, and reading the mark after
    // each also clears it for the next.
    const struct {
        const char* name;
        std::function<void()> op;
        bool speichert;
    } faelle[] = {
        {"rename missing", [&] { gbOps::renameGrundbuhne(*s, fehlt, "x"); }, true},
        {"add missing", [&] { gbOps::addStageElem(*s, fehlt, StageElem{}); }, true},
        {"delete missing", [&] { gbOps::deleteStageElem(*s, fehlt, "e"); }, true},
        {"clear missing", [&] { gbOps::clearStageElems(*s, fehlt); }, true},
        {"reorder missing plan", [&] { gbOps::reorderStageElemZ(*s, fehlt, "e", "front"); }, true},
        {"reorder missing element", [&] { gbOps::reorderStageElemZ(*s, g.id, "e", "front"); }, false},
        {"width negative", [&] { gbOps::setGbBreiteM(*s, g.id, -1); }, false},
        {"width missing", [&] { gbOps::setGbBreiteM(*s, fehlt, 5); }, false},
        {"width", [&] { gbOps::setGbBreiteM(*s, g.id, 14); }, true},
        {"aspect missing", [&] { gbOps::toggleStageAspect(*s, fehlt); }, false},
        {"rotate missing", [&] { gbOps::rotateStage(*s, fehlt); }, false},
        {"pdf ratio 0", [&] { gbOps::grundbuehneAusPdfSetzen(*s, g.id, "data:,", 100, 800, 0); }, false},
        {"pdf ratio nan", [&] { gbOps::grundbuehneAusPdfSetzen(*s, g.id, "data:,", 100, 800, std::nan("")); }, false},
        {"pdf remove missing", [&] { gbOps::grundbuehnePdfEntfernen(*s, fehlt); }, false},
        {"pdf remove without base", [&] { gbOps::grundbuehnePdfEntfernen(*s, g.id); }, true},
    };
    for (const auto& f : faelle) {
        f.op();
        EXPECT_EQ(gespeichert(), f.speichert) << f.name;
    }
    // The width is kept as metres per point of a 700-point page: 14 / 700 = 0.02, and reading it
    // back multiplies again, hence the tolerance. The refused PDF calls after it must not have
    // changed it. A width of 0 removes the scale, while -1 was refused.
    EXPECT_NEAR(p().grundbuehnen[0].buehnenBreiteM(), 14, 1e-9);
    gbOps::setGbBreiteM(*s, g.id, 0);
    EXPECT_EQ(p().grundbuehnen[0].meterProPunkt, 0);
}

TEST_F(Grundbuehnen, ReihenfolgeUndVerschieben) {
    Grundbuehne g;
    StageElem a = kreisElem(0, 0), b = kreisElem(0, 0), c = kreisElem(0, 0);
    g.elems = {a, b, c};
    p().grundbuehnen = {g};
    // Each row starts from the result of the one before. The first two try to move past the top
    // and the bottom and change nothing; "quer" is no known direction and changes nothing either.
    // These calls still save.
    const struct {
        const char* elem;
        const char* richtung;
        QStringList soll;
    } faelle[] = {
        {"c", "forward", {a.id, b.id, c.id}}, {"a", "backward", {a.id, b.id, c.id}},
        {"a", "front", {b.id, c.id, a.id}},   {"a", "back", {a.id, b.id, c.id}},
        {"a", "forward", {b.id, a.id, c.id}}, {"c", "backward", {b.id, c.id, a.id}},
        {"b", "quer", {b.id, c.id, a.id}},
    };
    const QHash<QString, QString> name{{"a", a.id}, {"b", b.id}, {"c", c.id}};
    for (const auto& f : faelle) {
        gbOps::reorderStageElemZ(*s, g.id, name.value(f.elem), f.richtung);
        EXPECT_EQ(ids(p().grundbuehnen[0]), f.soll) << f.elem << " " << f.richtung;
        EXPECT_TRUE(gespeichert());
    }

    // Moving by kind; absent coordinates count as 0, absent points stay absent.
    StageElem r;
    r.x = 5;
    StageElem linie;
    linie.type = StageElemType::line;
    linie.x1 = 1, linie.y1 = 2;
    StageElem stern;
    stern.type = StageElemType::star;
    StagePunkt halb;
    halb.insert("x", 3);
    stern.pts = QList<StagePunkt>{halb};
    StageElem leer;
    leer.type = StageElemType::arc;
    p().grundbuehnen[0].elems = {r, linie, stern, leer};
    // The element is shifted by 10 and 20. The missing `y` of the first counts as 0 and becomes
    // 20, the line's missing `x2` becomes 10, and the half point goes from 3 to 13 and 20. Unlike
    // reordering, moving does not save.
    for (const StageElem& e : p().grundbuehnen[0].elems) gbOps::moveStageElem(*s, g.id, e.id, 10, 20);
    const QList<StageElem>& el = p().grundbuehnen[0].elems;
    EXPECT_EQ(el[0].x, 15);
    EXPECT_EQ(el[0].y, 20);
    EXPECT_EQ(el[1].x2, 10);
    EXPECT_EQ(el[1].y1, 22);
    EXPECT_EQ(el[2].pts->first().value("x"), 13);
    EXPECT_EQ(el[2].pts->first().value("y"), 20);
    EXPECT_FALSE(el[3].pts);
    EXPECT_FALSE(gespeichert());
}

TEST_F(Grundbuehnen, DrehenUndPdfGrund) {
    Grundbuehne g;
    g.elems = {kreisElem(100, 50)};
    p().grundbuehnen = {g};
    // A quarter turn on a page of 700 by 420 maps x, y to 420 - y, x: from 100, 50 to 370, 100.
    // Width and height change places with each turn, so three more turns lead back to the start
    // and the angle returns to 0.
    gbOps::rotateStage(*s, g.id);
    Grundbuehne& plan = p().grundbuehnen[0];
    EXPECT_EQ(plan.elems[0].cx, 370);
    EXPECT_EQ(plan.elems[0].cy, 100);
    EXPECT_EQ(plan.stageRotation, 90);
    EXPECT_NEAR(plan.baseW(), 420, 1e-9);
    for (int i = 0; i < 3; ++i) gbOps::rotateStage(*s, g.id);
    EXPECT_NEAR(*plan.elems[0].cx, 100, 1e-9);
    EXPECT_NEAR(*plan.elems[0].cy, 50, 1e-9);
    EXPECT_EQ(plan.stageRotation, 0);

    gbOps::rotateStage(*s, g.id);  // turned before the PDF: the base resets it
    StageElem unten = kreisElem(1, 1);
    plan.elems.insert(0, unten);
    // Set twice to show that a new base replaces the old one and stays the first element, on the
    // first layer. The page is fitted to a width of 700, so its height is 700 / 1.4143 = 494.95.
    // At 72 points per inch 841.89 points are 0.297 m; at a scale of 1:100 that is 29.70 m across,
    // or 0.0424286 m per point.
    gbOps::grundbuehneAusPdfSetzen(*s, g.id, "data:image/png;base64,AA==", 100, 841.89, 841.89 / 595.28);
    gbOps::grundbuehneAusPdfSetzen(*s, g.id, "data:image/png;base64,AA==", 100, 841.89, 841.89 / 595.28);
    ASSERT_EQ(plan.elems.first().id, StageElem::pdfGrundId);
    EXPECT_EQ(ids(plan).count(StageElem::pdfGrundId), 1);
    EXPECT_EQ(plan.stageRotation, 0);
    EXPECT_NEAR(*plan.elems.first().h, 494.95, 0.01);
    EXPECT_EQ(plan.elems.first().w, 700);
    EXPECT_EQ(plan.elems.first().layerId, plan.layers.first().id);
    EXPECT_NEAR(plan.meterProPunkt, 0.0424286, 1e-6);
    EXPECT_NEAR(plan.buehnenBreiteM(), 29.70, 0.01);
    const QList<StageElem> vorher = plan.elems;
    // While a PDF base is present, turning and switching the page format have no effect, so the
    // drawing cannot come apart from its base.
    gbOps::rotateStage(*s, g.id);
    gbOps::toggleStageAspect(*s, g.id);
    EXPECT_EQ(plan.elems[1].cx, vorher[1].cx);
    EXPECT_EQ(plan.aspectPreset, QStringLiteral("standard"));

    // The base can be moved in the order like other elements, so it is not always the first.
    // Removing it must go by its id, not by position.
    gbOps::reorderStageElemZ(*s, g.id, plan.elems[1].id, "backward");
    EXPECT_EQ(plan.elems[1].id, StageElem::pdfGrundId);  // now covered by the base
    gbOps::grundbuehnePdfEntfernen(*s, g.id);
    EXPECT_FALSE(ids(plan).contains(StageElem::pdfGrundId));
    // Without the base the page returns to its usual proportions and a width of 700. The scale won
    // from the PDF stays, so what was drawn over it keeps its real size.
    EXPECT_EQ(plan.seitenVerhaeltnis, 0);
    EXPECT_EQ(plan.stageRotation, 0);
    EXPECT_NEAR(plan.baseW(), 700, 1e-9);
    EXPECT_NEAR(plan.meterProPunkt, 0.0424286, 1e-6);
    // Clearing takes the elements only; the layers remain.
    gbOps::clearStageElems(*s, g.id);
    EXPECT_TRUE(plan.elems.isEmpty());
    EXPECT_EQ(plan.layers.size(), 3);
}

}  // namespace
}  // namespace kulisso::test
