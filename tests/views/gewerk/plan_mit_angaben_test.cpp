// The plan-and-inspector frame: which of its three arrangements a space gets and at what
// scale, where tray and inspector stand, and taps on the background versus the
// inspector.

#include "hilfe.h"

#include "views/gewerk/plan_mit_angaben.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>

namespace kulisso::test {
namespace {

TEST(PlanAnordnung, RaeumeUndMassstaebe) {
    const PlotMass quer{840, 520, 1};
    const PlotMass hoch{520, 860, 1};
    const std::optional<QRectF> ohne;
    struct Fall {
        const char* name;
        double W;
        std::optional<double> H;
        PlotMass masse;
        bool links;
        std::optional<QRectF> fokus;
        PlanAnordnung::Art art;
        double massstab;
    };
    const Fall faelle[] = {
        // Two columns fit at scale 1 (P = 1200 − 52 − 280 = 868 ≥ 840).
        {"quer zwei", 1200, 800, quer, false, ohne, PlanAnordnung::ZweiSpalten, std::min(868.0 / 840, 740.0 / 520)},
        // Too narrow for 840 at scale 1 beside the inspector: narrow, never below 1.
        {"quer schmal", 1100, 800, quer, false, ohne, PlanAnordnung::Schmal, 1.0},
        {"unter breitAb", 999, 2000, quer, false, ohne, PlanAnordnung::Schmal, 1.0},
        // A portrait drawing may shrink to 0.55 beside the inspector.
        {"hoch zwei", 1000, 500, hoch, false, ohne, PlanAnordnung::ZweiSpalten, 0.55},
        // Unbounded height counts as 900: (900 − 60) / 860.
        {"hoch offen", 1600, std::nullopt, hoch, false, ohne, PlanAnordnung::ZweiSpalten, 840.0 / 860},
        // Three columns with a left column when the drawing fits the middle.
        {"drei", 1500, 800, quer, true, ohne, PlanAnordnung::DreiSpalten, std::min(980.0 / 872, 768.0 / 520)},
        // With a focus whenever W ≥ breitAb, the scale following the focus (0.3 … 8).
        {"drei fokus", 1000, 800, quer, true, QRectF(0, 0, 100, 50), PlanAnordnung::DreiSpalten, 4.48},
        {"drei fokus gross", 1000, 800, quer, true, QRectF(0, 0, 5000, 5000), PlanAnordnung::DreiSpalten, 0.3},
        // Without a focus a middle too narrow falls back (here to narrow: P too small).
        {"links zu eng", 1000, 800, quer, true, ohne, PlanAnordnung::Schmal, 1.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const PlanAnordnung a = planAnordnung(f.W, f.H, f.masse, 280, f.links, 1000, 0, f.fokus);
        EXPECT_EQ(a.art, f.art);
        EXPECT_NEAR(a.massstab, f.massstab, 1e-9);
        if (a.art == PlanAnordnung::DreiSpalten) {
            ASSERT_TRUE(a.fenster);
            EXPECT_DOUBLE_EQ(a.fenster->width(), f.W - 520);
        }
    }
}

class PlanMitAngabenTest : public GewerkAnsichtTest {
protected:
    _PlanMitAngaben* ansicht(QSize groesse, bool mitLinks, QWidget*& angaben, QWidget*& ablage) {
        angaben = new QLabel(QStringLiteral("Inspektor"));
        angaben->setMinimumHeight(120);
        ablage = new QLabel(QStringLiteral("Ablage"));
        _PlanMitAngaben::Angaben a;
        a.key = QStringLiteral("stageplot");
        a.masse = PlotMass{840, 520, 1};
        a.kopf = {new QLabel(QStringLiteral("Kopf"))};
        a.ablage = ablage;
        a.plan = [](double, QWidget* bisher) { return bisher ? bisher : new QWidget; };
        a.angaben = angaben;
        a.angabenBreite = 280;
        a.hintergrundTipp = [this] { ++tipps; };
        if (mitLinks) a.linkeSpalte = new QLabel(QStringLiteral("Links"));
        auto* v = new _PlanMitAngaben(std::move(a), fenster.get());
        v->resize(groesse);
        fenster->show();
        v->show();
        QCoreApplication::processEvents();
        return v;
    }
    void tippen(QWidget* w, QPoint ort) {
        QMouseEvent druck(QEvent::MouseButtonPress, ort, w->mapToGlobal(ort), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, ort, w->mapToGlobal(ort), Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(w, &los);
    }
    int tipps = 0;
};

TEST_F(PlanMitAngabenTest, AblageUndTipps) {
    QWidget *angaben, *ablage;
    _PlanMitAngaben* v = ansicht(QSize(1200, 800), false, angaben, ablage);
    ASSERT_EQ(v->anordnung().art, PlanAnordnung::ZweiSpalten);
    // Two columns: the tray above the inspector.
    EXPECT_LT(ablage->mapTo(v, QPoint()).y(), angaben->mapTo(v, QPoint()).y());
    EXPECT_EQ(ablage->mapTo(v, QPoint()).x(), angaben->mapTo(v, QPoint()).x());
    EXPECT_NE(v->findChild<QScrollArea*>(QStringLiteral("stageplot")), nullptr);

    // A tap on the plan's background reaches the page; one in the inspector does not.
    tippen(v->zoomPlan()->plan(), QPoint(20, 20));
    EXPECT_EQ(tipps, 1);
    tippen(angaben, QPoint(5, 5));
    EXPECT_EQ(tipps, 1);

    // Narrow: the tray above the plan, the inspector after it.
    v->resize(900, 800);
    QCoreApplication::processEvents();
    ASSERT_EQ(v->anordnung().art, PlanAnordnung::Schmal);
    const int planOben = v->zoomPlan()->mapTo(v, QPoint()).y();
    EXPECT_LT(ablage->mapTo(v, QPoint()).y(), planOben);
    EXPECT_GT(angaben->mapTo(v, QPoint()).y(), planOben);
    EXPECT_EQ(v->zoomPlan()->width(), 840);
    tippen(v->zoomPlan()->plan(), QPoint(20, 20));
    EXPECT_EQ(tipps, 2);
}

TEST_F(PlanMitAngabenTest, DreiSpaltenMitDunklerMitte) {
    QWidget *angaben, *ablage;
    _PlanMitAngaben* v = ansicht(QSize(1600, 800), true, angaben, ablage);
    ASSERT_EQ(v->anordnung().art, PlanAnordnung::DreiSpalten);
    EXPECT_EQ(v->zoomPlan()->size(), QSize(1080, 800));
    EXPECT_FALSE(ablage->isVisible());
    const QImage bild = v->grab().toImage();
    EXPECT_EQ(bild.pixelColor(230, 400), QColor::fromRgba(0xFF141416));
    tippen(angaben, QPoint(5, 5));
    EXPECT_EQ(tipps, 0);
}

}  // namespace
}  // namespace kulisso::test
