// The light stage plans: the plans list and its menu, the tray, new fixtures by the
// button, marks dragged, copied (Alt or Ctrl at the start only) and taken off, the
// direction handle, drops from the tray, the stage's keys, the card of the selected
// fixture, the list on the plan, undo, and the sub-view switch of the setup plan.

#include "../../views/ansicht_hilfe.h"
#include "gemeinsam/bild_vergleich.h"
#include "gemeinsam/warten.h"
#include "licht_hilfe.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/licht/licht_buehnenplan.h"
#include "screens/licht/licht_buehnenplan_teile.h"
#include "screens/licht/licht_zugplan.h"
#include "utils/licht/buehnenplan.h"
#include "utils/zeichnen/gehalten.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/plan_mit_angaben.h"
#include "views/gewerk/zelle.h"
#include "views/stil/theme.h"
#include "views/dialoge/tipp_nach.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

Fixture bpScheinwerfer(const QString& id, const QString& nr, const QString& name, const QString& ort,
                     std::optional<QPointF> platz = std::nullopt) {
    Fixture f;
    f.id = id;
    f.channel = nr;
    f.name = name;
    f.position = ort;
    if (platz) {
        f.planX = platz->x();
        f.planY = platz->y();
    }
    return f;
}

void bpMaus(QWidget* w, QEvent::Type art, QPointF pos, Qt::MouseButtons knoepfe, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(art, pos, w->mapToGlobal(pos), Qt::LeftButton, knoepfe, mods);
    QCoreApplication::sendEvent(w, &e);
}

class BuehnenplanTest : public test::LichtAnsichtTest {
protected:
    _LichtBuehnenplan* oeffnen(int breite = 1280, int hoehe = 800) {
        auto* v = zeigen(new _LichtBuehnenplan(*state), breite, hoehe);
        EXPECT_TRUE(warteBis([&] { return v->buehne() && v->buehne()->isVisible(); }));
        return v;
    }
    const Fixture* f(const QString& id) {
        for (const Fixture& x : p().fixtures)
            if (x.id == id) return &x;
        return nullptr;
    }
    // A mark dragged: pressed `griff` px from its centre, moved in steps until the
    // pointer stands at the stage point `nach`, released there. `vorher` are the keys
    // held at the start, `danach` those held from the second step on.
    void markeZiehen(_LichtBuehnenplan* v, const QString& id, QPointF griff, QPointF nach,
                     Qt::KeyboardModifiers vorher = {}, Qt::KeyboardModifiers danach = {}) {
        _LichtBuehne* b = v->buehne();
        QWidget* m = b->marke(id);
        ASSERT_NE(m, nullptr);
        const std::optional<PlanOrt> ort = ortAufPlan(*f(id), p(), v->_planVon());
        ASSERT_TRUE(ort);
        const QPointF mitte(ort->x * b->mass().breite, ort->y * b->mass().hoehe);
        const QPointF start = m->mapFromParent(mitte + griff);
        bpMaus(m, QEvent::MouseButtonPress, start, Qt::LeftButton, vorher);
        const QPointF ziel = m->mapFromGlobal(b->mapToGlobal(nach));
        bpMaus(m, QEvent::MouseMove, start + QPointF(12, 0), Qt::LeftButton, vorher);
        for (int i = 1; i <= 3; ++i) {
            // The mark moves with the drag: positions are taken from where it stands now.
            const QPointF hier = m->mapFromGlobal(b->mapToGlobal(nach * (i / 3.0) + (mitte + griff) * (1 - i / 3.0)));
            bpMaus(m, QEvent::MouseMove, hier, Qt::LeftButton, danach);
        }
        bpMaus(m, QEvent::MouseMove, m->mapFromGlobal(b->mapToGlobal(nach)), Qt::LeftButton, danach);
        Q_UNUSED(ziel);
        bpMaus(m, QEvent::MouseButtonRelease, m->mapFromGlobal(b->mapToGlobal(nach)), Qt::NoButton, danach);
    }
    void taste(QWidget* w, int key, bool* angenommen = nullptr) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        e.setAccepted(false);
        QCoreApplication::sendEvent(w, &e);
        if (angenommen) *angenommen = e.isAccepted();
    }
};

// A key typed into a field of the selected fixture's card is the field's: Backspace and
// Delete edit the name, key after key, and leave the fixture on the plan.
TEST_F(BuehnenplanTest, TastenImFeldBleibenImFeld) {
    p().fixtures = {bpScheinwerfer("a", "7", "Profil", "Portal", QPointF(0.5, 0.5))};
    auto* v = oeffnen();
    // A click on the mark selects it and gives the stage the keys.
    QWidget* m = v->buehne()->marke("a");
    ASSERT_NE(m, nullptr);
    QTest::mouseClick(m, Qt::LeftButton, {}, m->rect().center());
    ASSERT_TRUE(warteBis([&] { return v->gewaehlt() == QStringLiteral("a") && v->angaben(); }));
    _Cell* name = v->angaben()->findChild<_Cell*>("lichtplan-feld-name");
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    ASSERT_TRUE(warteBis([&] { return name->hatFokus(); }));
    for (const Qt::Key taste : {Qt::Key_End, Qt::Key_X, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Home,
                                Qt::Key_Delete, Qt::Key_Delete}) {
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        QTest::keyClick(fokus, taste);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f("a")->name, u"ofi");
    EXPECT_TRUE(name->hatFokus());
    ASSERT_EQ(p().fixtures.size(), 1);
    EXPECT_TRUE(f("a")->planX);
    EXPECT_EQ(v->gewaehlt(), QStringLiteral("a"));
}

}  // namespace

TEST_F(BuehnenplanTest, PlaeneListeMenueUndAblage) {
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Balkon", QPointF(0.3, 0.3)), bpScheinwerfer("b", "2", "Fresnel", "Boden")};
    p().grundbuehnen.clear();
    auto* v = oeffnen();
    _PlaeneListe* liste = v->plaene();
    // A new production: the main plan without a ground plan, which cannot be removed.
    ASSERT_NE(liste->zeile(""), nullptr);
    EXPECT_EQ(liste->zeile("")->findChild<QWidget*>("lichtplan-plan-weg-"), nullptr);
    EXPECT_EQ(liste->dazuText(), u"Grundbühne darunter");
    EXPECT_EQ(liste->anzahlText(0), u"noch leer");
    EXPECT_EQ(liste->anzahlText(1), u"1 Scheinwerfer");
    EXPECT_EQ(liste->anzahlText(3), u"3 Scheinwerfer");
    // The count is of the plan's fixtures, not of the tray's.
    EXPECT_NE(liste->zeile("")->findChild<QLabel*>(), nullptr);
    bool einer = false;
    for (QLabel* l : liste->zeile("")->findChildren<QLabel*>()) einer = einer || l->text() == u"1 Scheinwerfer";
    EXPECT_TRUE(einer);
    EXPECT_EQ(v->ablage()->text(), u"1 Scheinwerfer noch ohne Platz");
    EXPECT_EQ(v->ablage()->aussehen(), _LichtAblage::Aussehen::voll);
    EXPECT_EQ(v->ablage()->chipIds(), QStringList{"b"});
    EXPECT_FALSE(v->hinweis()->isVisible());
    // Copying is Alt or Ctrl + drag: window managers often keep Alt + drag for themselves.
    auto* kopf = v->findChild<AnsichtKopf*>();
    ASSERT_NE(kopf, nullptr);
    EXPECT_TRUE(kopf->panelTexte().join('\n').contains(u"Am runden Griff drehst du die Richtung, mit Alt oder Strg ziehen kopiert ihn."));

    // Without ground plans the menu holds one disabled entry.
    std::unique_ptr<QMenu> m(liste->menue(nullptr));
    ASSERT_EQ(m->actions().size(), 1);
    EXPECT_FALSE(m->actions()[0]->isEnabled());
    EXPECT_EQ(m->actions()[0]->text(), u"Noch keine Grundbühnen. Leg sie unter Grundbühnen an.");

    Grundbuehne g1, g2;
    g1.name = "Erster Akt";
    g2.name = "Zweiter Akt";
    p().grundbuehnen = {g1, g2};
    state->notifyListeners();
    m.reset(liste->menue(nullptr));
    ASSERT_EQ(m->actions().size(), 2);
    // Chosen while the main plan has none: it goes under the main plan, which keeps its fixtures.
    m->actions()[0]->trigger();
    ASSERT_TRUE(warteBis([&] { return v->plaene()->zeile(g1.id) != nullptr; }));
    EXPECT_EQ(p().buehnenplanGb, g1.id);
    EXPECT_EQ(v->_planVon(), g1.id);
    EXPECT_TRUE(ortAufPlan(*f("a"), p(), g1.id));
    EXPECT_EQ(liste->dazuText(), u"Plan mit Grundbühne");
    m.reset(liste->menue(nullptr));
    ASSERT_EQ(m->actions().size(), 1);
    m->actions()[0]->trigger();
    ASSERT_TRUE(warteBis([&] { return v->_planVon() == g2.id; }));
    EXPECT_EQ(p().buehnenplanWeitere, QStringList{g2.id});
    // The further plan is empty: both fixtures wait in the tray.
    EXPECT_EQ(v->ablage()->text(), u"2 Scheinwerfer noch ohne Platz");
    m.reset(liste->menue(nullptr));
    ASSERT_EQ(m->actions().size(), 1);
    EXPECT_EQ(m->actions()[0]->text(), u"Jede Grundbühne hat schon einen Plan");
    EXPECT_FALSE(m->actions()[0]->isEnabled());

    // Removing the plan shown falls back to the first.
    QWidget* weg = liste->zeile(g2.id)->findChild<QWidget*>("lichtplan-plan-weg-" + g2.id);
    ASSERT_NE(weg, nullptr);
    QTest::mouseClick(weg, Qt::LeftButton);
    ASSERT_TRUE(warteBis([&] { return v->plaene()->zeile(g2.id) == nullptr; }));
    EXPECT_EQ(v->_planVon(), g1.id);

    // The empty tray and the hint when nothing stands outside the bars.
    p().fixtures.clear();
    state->notifyListeners();
    EXPECT_EQ(v->ablage()->aussehen(), _LichtAblage::Aussehen::leer);
    EXPECT_EQ(v->ablage()->text(), u"Ablage leer");
    EXPECT_TRUE(v->hinweis()->isVisible());
}

TEST_F(BuehnenplanTest, NeuInDerMitteDuplizierenUndListe) {
    p().fixtures = {bpScheinwerfer("a", "10", "A", "", QPointF(0.5, 0.4)), bpScheinwerfer("b", "2", "B", "", QPointF(0.58, 0.4)),
                    bpScheinwerfer("c", "B", "C", "", QPointF(0.95, 0.7))};
    auto* v = oeffnen();
    // The list on the plan by channel number, a text last.
    QStringList reihe;
    for (QWidget* z : v->listenZeilen()) reihe << z->objectName().mid(QStringLiteral("lichtplan-liste-").size());
    EXPECT_EQ(reihe, (QStringList{"b", "a", "c"}));

    QTest::mouseClick(v->findChild<QWidget*>("lichtplan-neu"), Qt::LeftButton);
    ASSERT_EQ(p().fixtures.size(), 4);
    const Fixture& neu = p().fixtures[3];
    EXPECT_NEAR(*neu.planX, 0.42, 1e-9);
    EXPECT_NEAR(*neu.planY, 0.4, 1e-9);
    EXPECT_EQ(neu.channel, u"11");
    EXPECT_EQ(neu.position, u"Boden");
    EXPECT_EQ(v->gewaehlt(), neu.id);
    EXPECT_EQ(v->neu(), neu.id);
    ASSERT_NE(v->angaben(), nullptr);
    EXPECT_EQ(v->angaben()->fixtureId(), neu.id);

    // Duplicating at x 0.95 puts the copy left of it, at 0.92 right of it.
    v->_duplizieren("c");
    ASSERT_EQ(p().fixtures.size(), 5);
    EXPECT_NEAR(*p().fixtures[3].planX, 0.89, 1e-9);
    EXPECT_EQ(v->gewaehlt(), p().fixtures[3].id);
    p().fixtures[0].planX = 0.92;
    v->_duplizieren("a");
    ASSERT_EQ(p().fixtures.size(), 6);
    EXPECT_NEAR(*p().fixtures[1].planX, 0.98, 1e-9);
}

TEST_F(BuehnenplanTest, MarkeZiehenKopierenUndHerunternehmen) {
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Portal", QPointF(0.5, 0.5))};
    auto* v = oeffnen();
    _LichtBuehne* b = v->buehne();
    const double W = b->mass().breite, H = b->mass().hoehe;
    const double y = 0.5 * H;

    // Grabbed 5 px right of its centre, let go with the pointer at 205: lands at 200.
    markeZiehen(v, "a", QPointF(5, 0), QPointF(205, y));
    EXPECT_NEAR(*f("a")->planX, 200 / W, 1e-9);
    EXPECT_EQ(v->gewaehlt(), "a");
    EXPECT_FALSE(v->zieht());

    // 5 px beyond the right edge is still on the stage (held at x = 1); 7 px is off it.
    markeZiehen(v, "a", {}, QPointF(W + 5, y));
    EXPECT_DOUBLE_EQ(*f("a")->planX, 1.0);
    markeZiehen(v, "a", {}, QPointF(W + 7, y));
    EXPECT_FALSE(f("a")->planX);
    EXPECT_EQ(v->gewaehlt(), std::nullopt);
    ASSERT_TRUE(warteBis([&] { return v->ablage()->chipIds() == QStringList{"a"}; }));

    // Copies: Alt or Ctrl held at the start; the source stays.
    for (Qt::KeyboardModifier taste : {Qt::AltModifier, Qt::ControlModifier}) {
        p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Portal", QPointF(0.5, 0.5))};
        state->notifyListeners();
        markeZiehen(v, "a", {}, QPointF(0.25 * W, y), taste, taste);
        ASSERT_EQ(p().fixtures.size(), 2);
        EXPECT_DOUBLE_EQ(*p().fixtures[0].planX, 0.5);
        EXPECT_NEAR(*p().fixtures[1].planX, 0.25, 1e-9);
        EXPECT_EQ(v->gewaehlt(), p().fixtures[1].id);
        EXPECT_EQ(b->geist(), nullptr);
    }
    // A copying drag let go outside creates nothing.
    markeZiehen(v, "a", {}, QPointF(W + 40, y), Qt::AltModifier, Qt::AltModifier);
    EXPECT_EQ(p().fixtures.size(), 2);
    EXPECT_DOUBLE_EQ(*p().fixtures[0].planX, 0.5);
    // Alt pressed after the start changes nothing: the drag moves.
    markeZiehen(v, "a", {}, QPointF(0.75 * W, y), {}, Qt::AltModifier);
    EXPECT_EQ(p().fixtures.size(), 2);
    EXPECT_NEAR(*p().fixtures[0].planX, 0.75, 1e-9);
}

TEST_F(BuehnenplanTest, GeistUndAblageWaehrendDesZiehens) {
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Portal", QPointF(0.5, 0.5))};
    auto* v = oeffnen();
    _LichtBuehne* b = v->buehne();
    QWidget* m = b->marke("a");
    const QPointF mitte(0.5 * b->mass().breite, 0.5 * b->mass().hoehe);
    const QPointF start = m->mapFromParent(mitte);
    bpMaus(m, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::ControlModifier);
    bpMaus(m, QEvent::MouseMove, start + QPointF(30, 0), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(v->zieht());
    EXPECT_TRUE(v->zieht()->kopie);
    ASSERT_NE(b->geist(), nullptr);
    EXPECT_EQ(b->geist()->objectName(), u"lichtplan-kopie-geist");
    EXPECT_EQ(b->drehGriff(), nullptr);
    // Outside the stage a copy does not take off: the tray keeps its look.
    bpMaus(m, QEvent::MouseMove, m->mapFromGlobal(b->mapToGlobal(QPointF(-50, 40))), Qt::LeftButton);
    EXPECT_TRUE(v->zieht()->draussen);
    EXPECT_NE(v->ablage()->aussehen(), _LichtAblage::Aussehen::wegnehmen);
    bpMaus(m, QEvent::MouseButtonRelease, m->mapFromGlobal(b->mapToGlobal(QPointF(-50, 40))), Qt::NoButton);

    // A moving drag outside shows the tray's take-off look until it is let go.
    bpMaus(m, QEvent::MouseButtonPress, start, Qt::LeftButton);
    bpMaus(m, QEvent::MouseMove, m->mapFromGlobal(b->mapToGlobal(QPointF(-50, 40))), Qt::LeftButton);
    EXPECT_EQ(v->ablage()->aussehen(), _LichtAblage::Aussehen::wegnehmen);
    EXPECT_EQ(v->ablage()->text(), u"Loslassen nimmt ihn vom Plan");
    bpMaus(m, QEvent::MouseMove, m->mapFromGlobal(b->mapToGlobal(QPointF(100, 40))), Qt::LeftButton);
    EXPECT_NE(v->ablage()->aussehen(), _LichtAblage::Aussehen::wegnehmen);
    bpMaus(m, QEvent::MouseButtonRelease, m->mapFromGlobal(b->mapToGlobal(QPointF(100, 40))), Qt::NoButton);
    EXPECT_TRUE(f("a")->planX);
}

TEST_F(BuehnenplanTest, DrehenTastenUndAblegen) {
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Portal", QPointF(0.5, 0.5)), bpScheinwerfer("b", "2", "PAR", "Saal")};
    auto* v = oeffnen();
    _LichtBuehne* b = v->buehne();
    const QPointF pp(0.5 * b->mass().breite, 0.5 * b->mass().hoehe);
    EXPECT_TRUE(b->strahlen().isEmpty());
    v->_waehle(QStringLiteral("a"));
    QWidget* griff = b->drehGriff();
    ASSERT_NE(griff, nullptr);
    // Without a direction the handle points straight up.
    EXPECT_NEAR(b->griffMitte().x(), pp.x(), 1);
    EXPECT_NEAR(b->griffMitte().y(), pp.y() - 50, 1);
    EXPECT_EQ(griff->objectName(), u"lichtplan-dreh-a");
    // Turned towards the right: 90, stored on release.
    bpMaus(griff, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    bpMaus(griff, QEvent::MouseMove, griff->mapFromGlobal(b->mapToGlobal(pp + QPointF(80, 2))), Qt::LeftButton);
    EXPECT_EQ(v->dreht(), "a");
    EXPECT_DOUBLE_EQ(v->liveWinkel(), 90);
    bpMaus(griff, QEvent::MouseButtonRelease, griff->mapFromGlobal(b->mapToGlobal(pp + QPointF(80, 2))), Qt::NoButton);
    ASSERT_TRUE(f("a")->planWinkel);
    EXPECT_DOUBLE_EQ(*f("a")->planWinkel, 90);
    ASSERT_EQ(b->strahlen().size(), 1);
    EXPECT_DOUBLE_EQ(b->strahlen()[0].winkel, 90);
    EXPECT_DOUBLE_EQ(b->strahlen()[0].laenge, 40 * b->mass().massstab);

    // Keys: Escape lets go, Delete without a selection passes on, with one takes off.
    bool angenommen = true;
    taste(b, Qt::Key_Escape, &angenommen);
    EXPECT_TRUE(angenommen);
    EXPECT_EQ(v->gewaehlt(), std::nullopt);
    taste(b, Qt::Key_Delete, &angenommen);
    EXPECT_FALSE(angenommen);
    EXPECT_TRUE(f("a")->planX);
    v->_waehle(QStringLiteral("a"));
    taste(b, Qt::Key_Backspace, &angenommen);
    EXPECT_TRUE(angenommen);
    EXPECT_FALSE(f("a")->planX);

    // A fixture id dropped from the tray stands where it fell and is selected.
    QMimeData daten;
    daten.setText("b");
    const QPoint hin(210, 130);
    QDragEnterEvent rein(hin, Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &rein);
    EXPECT_TRUE(rein.isAccepted());
    EXPECT_TRUE(b->hervorgehoben());
    QDropEvent ab(hin, Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &ab);
    ASSERT_TRUE(f("b")->planX);
    EXPECT_NEAR(*f("b")->planX, 210 / b->mass().breite, 1e-9);
    EXPECT_NEAR(*f("b")->planY, 130 / b->mass().hoehe, 1e-9);
    EXPECT_EQ(v->gewaehlt(), "b");
    EXPECT_FALSE(b->hervorgehoben());

    // A double-click on the stage makes a fixture there; the release after it keeps it selected.
    const QPointF doppel(0.5 * b->mass().breite, 0.95 * b->mass().hoehe);
    bpMaus(b, QEvent::MouseButtonPress, doppel, Qt::LeftButton);
    bpMaus(b, QEvent::MouseButtonRelease, doppel, Qt::NoButton);
    bpMaus(b, QEvent::MouseButtonDblClick, doppel, Qt::LeftButton);
    bpMaus(b, QEvent::MouseButtonRelease, doppel, Qt::NoButton);
    ASSERT_EQ(p().fixtures.size(), 3);
    EXPECT_EQ(p().fixtures[2].position, u"Saal");
    EXPECT_EQ(v->gewaehlt(), p().fixtures[2].id);
    EXPECT_EQ(v->neu(), p().fixtures[2].id);
}

// The marks and the direction handle show their tooltips after 500 ms, the symbol tiles
// theirs after 400 ms: not at once, then with their text, under a real hover.
TEST_F(BuehnenplanTest, TippsNachEigenerRast) {
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Portal", QPointF(0.5, 0.5))};
    // Tall enough for the whole card, symbol tiles included.
    auto* v = oeffnen(1280, 1600);
    v->_waehle(QStringLiteral("a"));
    ASSERT_TRUE(test::aktivieren(fenster.get()));
    QWidget* marke = v->findChild<QWidget*>("lichtplan-fixture-a");
    QWidget* kachel = v->findChild<QWidget*>("lichtplan-symbol-punkt");
    ASSERT_TRUE(marke && kachel && v->buehne()->drehGriff());
    const struct {
        QWidget* ziel;
        QPoint wo;
        int ms;
        QString tipp;
    } faelle[] = {
        {marke, QPoint(60, 22), 500, "Profil · Portal"},
        {v->buehne()->drehGriff(), QPoint(10, 10), 500, "Ziehen gibt die Richtung"},
        {kachel, QPoint(15, 15), 400, "Punkt"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.tipp.toStdString());
        EXPECT_EQ(TippNach::von(f.ziel), f.ms);
        EXPECT_EQ(f.ziel->toolTip(), f.tipp);
        QTest::mouseMove(f.ziel, f.wo);
        EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == f.tipp);
        EXPECT_TRUE(warteBis([&] { return QToolTip::isVisible() && QToolTip::text() == f.tipp; }));
        QTest::mouseMove(fenster.get(), QPoint(2, 2));
        QToolTip::hideText();
    }
}

TEST_F(BuehnenplanTest, AngabenKarte) {
    Fixture a = bpScheinwerfer("a", "7", "Profil", "Portal", QPointF(0.5, 0.5));
    a.type = "S4";
    p().fixtures = {a};
    auto* v = oeffnen();
    v->_waehle(QStringLiteral("a"));
    _LichtPlanAngaben* k = v->angaben();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->objectName(), u"lichtplan-angaben-a");
    EXPECT_EQ(k->karte()->titel(), u"7 · Profil");
    EXPECT_FALSE(v->uebersicht()->isVisible());

    // Title rules.
    Fixture t;
    t.name = "Nebel";
    EXPECT_EQ(_LichtPlanAngaben::titel(t), u"Nebel");
    t.name.clear();
    t.position = "Boden";
    EXPECT_EQ(_LichtPlanAngaben::titel(t), u"Boden");

    auto* wert = k->findChild<QLabel*>("lichtplan-richtung-wert");
    ASSERT_NE(wert, nullptr);
    EXPECT_EQ(wert->text(), u"ohne");
    EXPECT_FALSE(k->findChild<QWidget*>("lichtplan-richtung-weg")->isVisible());
    QTest::mouseClick(k->findChild<QWidget*>("lichtplan-richtung-rechts"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(*f("a")->planWinkel, 15);
    ASSERT_EQ(v->angaben(), k);  // kept for the same fixture
    EXPECT_EQ(wert->text(), u"15°");
    EXPECT_TRUE(k->findChild<QWidget*>("lichtplan-richtung-weg")->isVisible());
    QTest::mouseClick(k->findChild<QWidget*>("lichtplan-richtung-weg"), Qt::LeftButton);
    EXPECT_FALSE(f("a")->planWinkel);
    EXPECT_TRUE(f("a")->planX);
    QTest::mouseClick(k->findChild<QWidget*>("lichtplan-richtung-links"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(*f("a")->planWinkel, 345);
    p().fixtures[0].planWinkel = 344.6;
    state->notifyListeners();
    EXPECT_EQ(wert->text(), u"345°");

    // Symbol and colour: none marks the circle and the first swatch.
    auto* kreis = k->findChild<QWidget*>("lichtplan-symbol-kreis");
    ASSERT_NE(kreis, nullptr);
    QTest::mouseClick(k->findChild<QWidget*>("lichtplan-symbol-punkt"), Qt::LeftButton);
    EXPECT_EQ(f("a")->planSymbol, u"punkt");
    QTest::mouseClick(kreis, Qt::LeftButton);
    EXPECT_EQ(f("a")->planSymbol, u"");
    const QString erste = "lichtplan-farbe-" + QString::number(AppStateFixtureOps::planFarben().first());
    const QString zweite = "lichtplan-farbe-" + QString::number(AppStateFixtureOps::planFarben()[1]);
    QTest::mouseClick(k->findChild<QWidget*>(zweite), Qt::LeftButton);
    EXPECT_EQ(f("a")->planFarbe, AppStateFixtureOps::planFarben()[1]);
    QTest::mouseClick(k->findChild<QWidget*>(erste), Qt::LeftButton);
    EXPECT_FALSE(f("a")->planFarbe);

    // Typing the name stores the whole text as the name and clears the type.
    _Cell* name = k->findChild<_Cell*>("lichtplan-feld-name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u"Profil · S4");
    name->zeile()->setFocus();
    name->zeile()->end(false);
    QTest::keyClicks(name->zeile(), "x");
    EXPECT_EQ(f("a")->name, u"Profil · S4x");
    EXPECT_EQ(f("a")->type, u"");
    EXPECT_EQ(v->angaben(), k);
    EXPECT_TRUE(name->hatFokus());
    EXPECT_EQ(_zweiZeilen(*f("a")).second, u"S4x");

    // Take off through the card.
    QTest::mouseClick(k->findChild<QWidget*>("lichtplan-weg"), Qt::LeftButton);
    EXPECT_FALSE(f("a")->planX);
    ASSERT_TRUE(warteBis([&] { return v->angaben() == nullptr && v->uebersicht()->isVisible(); }));
}

TEST_F(BuehnenplanTest, RueckgaengigUndBilder) {
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "Portal", QPointF(0.4, 0.5)), bpScheinwerfer("b", "2", "PAR", "Saal")};
    auto* v = oeffnen(1500, 900);
    // A stored step to go back to.
    AppStateFixtureOps::fixtureAufPlan(*state, "a", "", 0.5, 0.5);
    state->flushPendingSave();
    state->_flushPendingUndo();
    markeZiehen(v, "a", {}, QPointF(100, 100));
    // The stage's scale is not whole here: pointer positions are good to a pixel.
    EXPECT_NEAR(*f("a")->planX, 100 / v->buehne()->mass().breite, 1 / v->buehne()->mass().breite);
    state->flushPendingSave();
    state->_flushPendingUndo();
    state->undo();
    ASSERT_TRUE(f("a"));
    EXPECT_DOUBLE_EQ(*f("a")->planX, 0.5);
    ASSERT_TRUE(warteBis([&] {
        QWidget* m = v->buehne()->marke("a");
        return m && std::abs(m->geometry().center().x() - 0.5 * v->buehne()->mass().breite) < 2;
    }));

    // A copy and a take-off go back as well.
    markeZiehen(v, "a", {}, QPointF(300, 200), Qt::ControlModifier, Qt::ControlModifier);
    ASSERT_EQ(p().fixtures.size(), 3);
    state->flushPendingSave();
    state->_flushPendingUndo();
    state->undo();
    EXPECT_EQ(p().fixtures.size(), 2);
    v->_vomPlan(QStringLiteral("a"));
    EXPECT_FALSE(f("a")->planX);
    state->flushPendingSave();
    state->_flushPendingUndo();
    state->undo();
    ASSERT_TRUE(f("a") && f("a")->planX);
    EXPECT_DOUBLE_EQ(*f("a")->planX, 0.5);

    // Both themes: the page's size and its texts.
    for (bool dunkel : {false, true}) {
        AppTheme::setMode(dunkel);
        v->_waehle(QStringLiteral("a"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(warteBis([&] { return v->angaben() && v->angaben()->isVisible() && v->listenZeilen().size() == 1; }));
        const QImage bild = test::bildSpeichern(fenster.get(), dunkel ? "licht_buehnenplan_dunkel" : "licht_buehnenplan");
        EXPECT_EQ(bild.width(), 1500 * bild.devicePixelRatio());
        EXPECT_EQ(v->plan()->anordnung().art, PlanAnordnung::DreiSpalten);
        EXPECT_EQ(v->ablage()->text(), u"1 Scheinwerfer noch ohne Platz");
        EXPECT_NE(v->buehne()->marke("a"), nullptr);
    }
    AppTheme::setMode(false);
}

// Marks and beams are put on the stage from kept pictures: the page grabbed in both
// themes looks as when everything is painted directly, within 2 levels at a few edge
// pixels of the marks (see `Buehnenplan.GehalteneBilderWieDirektGemalt`).
TEST_F(BuehnenplanTest, GehalteneBilderWieGemalt) {
    p().fixtures.clear();
    for (int i = 0; i < 24; ++i) {
        Fixture f = bpScheinwerfer(QString("f%1").arg(i), QString::number(i + 1), "Profil", "Portal",
                                   QPointF(0.1 + (i % 8) * 0.11, 0.15 + (i / 8) * 0.25));
        f.planSymbol = planSymbole()[i % planSymbole().size()];
        if (i % 3) f.planWinkel = i * 31.0;
        if (i % 4) f.planFarbe = int64_t(QColor::fromHsv(i * 37 % 360, 190, 230).rgba());
        p().fixtures << f;
    }
    auto* v = oeffnen(1500, 900);
    for (bool dunkel : {false, true}) {
        AppTheme::setMode(dunkel);
        v->_waehle(QStringLiteral("f4"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(warteBis([&] { return v->angaben() && v->angaben()->isVisible(); }));
        const QImage gehalten = fenster->grab().toImage();
        QImage direkt;
        {
            DirektMalen d;
            direkt = fenster->grab().toImage();
        }
        ASSERT_EQ(gehalten.size(), direkt.size());
        const test::Abweichung a = test::bildAbweichung(gehalten, direkt);
        EXPECT_LE(a.hoechstens, 2) << dunkel;
        EXPECT_LT(a.pixel, 24 * 40) << dunkel;
    }
    AppTheme::setMode(false);
}

// A ground plan chosen for the stage plan is drawn under it, the main plan's as well as a
// further plan's; a drawn layout once stayed blank, its picture made while the stage was
// shown and never shown itself.
TEST_F(BuehnenplanTest, GrundbuehneDarunterWirdGezeichnet) {
    gewerkEingebautAnmelden();  // the pictures of ground plans, as the program installs them
    const auto flaeche = [](const char* name, int64_t farbe) {
        Grundbuehne g;
        g.name = name;
        StageElem e;
        e.type = StageElemType::rect;
        e.x = 100;
        e.y = 100;
        e.w = 300;
        e.h = 150;
        e.fillColor = farbe;
        g.elems = {e};
        return g;
    };
    p().grundbuehnen = {flaeche("Strand", 0xFFFF0000), flaeche("Wald", 0xFF00FF00)};
    const QString strand = p().grundbuehnen[0].id, wald = p().grundbuehnen[1].id;
    auto* v = oeffnen();
    // Pixels of the stage in which the one colour stands out.
    const auto anteil = [&](int kanal) {
        const QImage bild = v->buehne()->grab().toImage();
        int n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                const int rot = c.red(), gruen = c.green();
                n += kanal == 0 ? rot > 150 && gruen < 90 : gruen > 150 && rot < 90;
            }
        return n;
    };
    EXPECT_EQ(anteil(0), 0);
    struct Fall {
        QString plan;
        int kanal;
    };
    for (const Fall& f : {Fall{strand, 0}, Fall{wald, 1}}) {
        std::unique_ptr<QMenu> m(v->plaene()->menue(nullptr));
        ASSERT_FALSE(m->actions().isEmpty());
        m->actions()[0]->trigger();
        ASSERT_TRUE(warteBis([&] { return v->_planVon() == f.plan; }));
        ASSERT_TRUE(warteBis([&] {
            QWidget* ebene = v->buehne()->findChild<QWidget*>("plot-gb-ebene-" + f.plan);
            return ebene && ebene->isVisible();
        }));
        // The 300 × 150 units of the rectangle cover tens of thousands of pixels; the other
        // plan's colour is not there.
        EXPECT_GT(anteil(f.kanal), 10000) << f.plan.toStdString();
        EXPECT_EQ(anteil(1 - f.kanal), 0) << f.plan.toStdString();
    }
}

TEST_F(BuehnenplanTest, UnteransichtImAufbauplan) {
    Zug z;
    z.name = "E1";
    Zug leer;
    leer.name = "E2";
    p().zuege = {z, leer};
    p().fixtures = {bpScheinwerfer("a", "1", "Profil", "E1")};
    auto* v = zeigen(new _ZugplanView(*state), 1280, 800);
    EXPECT_EQ(v->unteransicht(), u"zuege");
    ASSERT_NE(v->leereSchalter(), nullptr);
    EXPECT_EQ(v->buehnenplan(), nullptr);
    QTest::mouseClick(v->findChild<QWidget*>("aufbau-buehnenplan"), Qt::LeftButton);
    EXPECT_EQ(v->unteransicht(), u"buehnenplan");
    ASSERT_NE(v->buehnenplan(), nullptr);
    ASSERT_TRUE(warteBis([&] { return v->buehnenplan()->isVisible() && v->buehnenplan()->buehne(); }));
    EXPECT_EQ(v->leereSchalter(), nullptr);
    EXPECT_FALSE(v->zeichnung()->isVisible());
    QTest::mouseClick(v->findChild<QWidget*>("aufbau-zuege"), Qt::LeftButton);
    EXPECT_EQ(v->unteransicht(), u"zuege");
    ASSERT_TRUE(warteBis([&] { return v->leereSchalter() != nullptr; }));
}
