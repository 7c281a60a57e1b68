// The setup plan's further places: which fixtures are listed, edits in place, a place
// that names a bar taking the row away, the 640-point table in a narrow section, the
// placeholder without bars, and the picture a dragged fixture shows.

#include "../../views/ansicht_hilfe.h"
#include "gemeinsam/warten.h"
#include "licht_hilfe.h"
#include "providers/app_state.h"
#include "providers/gewerk/app_state_fixture_ops.h"
#include "providers/hilfen.h"
#include "screens/licht/licht_zugplan.h"
#include "utils/licht/zugplan.h"
#include "views/gewerk/zelle.h"

#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class ZugplanTest : public test::LichtAnsichtTest {
protected:
    _ZugplanView* oeffnen(int breite) { return zeigen(new _ZugplanView(*state), breite, 700); }
};

Fixture teil(const QString& id, const QString& nr, const QString& name, const QString& ort) {
    Fixture f;
    f.id = id;
    f.channel = nr;
    f.name = name;
    f.position = ort;
    return f;
}

}  // namespace

TEST_F(ZugplanTest, WeitereOrteListeUndOrtAufEinenZug) {
    p().zuege.clear();
    p().fixtures = {teil("a", "1", "Profil", "Balkon"), teil("b", "", "", ""), teil("c", "7", "", "")};
    auto* v = oeffnen(1200);
    EXPECT_TRUE(v->hinweis()->text().startsWith("Noch keine Züge."));
    EXPECT_FALSE(v->zeichnung()->isVisible());
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("a") && v->weiterZeile("c"); }));
    // Blank place, name and channel: no further place; a channel alone is one.
    EXPECT_EQ(v->weiterZeile("b"), nullptr);
    EXPECT_EQ(v->weiterZeile("c")->nummer()->text(), u"7");
    EXPECT_EQ(v->weiterZeile("a")->griff()->toolTip(), u"Auf einen Zug oder eine Gasse ziehen");

    Zug e1;
    e1.name = "E1";
    p().zuege = {e1};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return v->zeichnung()->isVisible() && !v->hinweis()->isVisible(); }));
    // Typing the bar's name as the place hangs the fixture there: its row goes.
    _Cell* ort = v->weiterZeile("a")->ort();
    ort->editor()->setFocus();
    ort->zeile()->selectAll();
    QTest::keyClicks(ort->editor(), "e1");
    EXPECT_EQ(p().fixtures[0].position, u"e1");
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("a") == nullptr; }));
    ASSERT_NE(v->weiterZeile("c"), nullptr);

    // Every fixture on a bar: no section.
    p().fixtures[2].position = "E1";
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return !v->weitereOrte()->isVisible(); }));
}

// An edit of one fixture says so, and the view shows it by laying out only what holds
// that fixture: after each edit the drawing and the further places are as a view built
// afresh shows them, and a new name repaints its label, not the whole drawing.
TEST_F(ZugplanTest, EinTeilGeaendertWieFrischGebaut) {
    p().zuege.clear();
    p().fixtures.clear();
    for (const QString name : {"E1", "E2", "E3"}) {
        Zug z;
        z.name = name;
        p().zuege << z;
    }
    for (int i = 0; i < 9; ++i) {
        Fixture f = teil(QStringLiteral("t%1").arg(i), QString::number(i + 1), "Profil", p().zuege[i % 3].name);
        f.seite = i % 2 ? "L" : "R";
        f.abstand = 0.5 + i * 0.4;
        p().fixtures << f;
    }
    p().fixtures << teil("w", "20", "Floor", "Balkon");
    auto* v = oeffnen(1200);
    ASSERT_TRUE(warteBis([&] { return v->zeichnung()->punkt("t0").has_value(); }));
    QList<Aenderung> notizen;
    QObject::connect(state.get(), &AppState::changed, v, [&](const Aenderung& a) { notizen << a; });
    QRect gemalt;
    struct Filter : QObject {
        QRect* r;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) *r |= static_cast<QPaintEvent*>(e)->rect();
            return false;
        }
    } filter;
    filter.r = &gemalt;
    v->zeichnung()->installEventFilter(&filter);

    const auto wieFrisch = [&](const char* schritt) {
        SCOPED_TRACE(schritt);
        QCoreApplication::processEvents();
        auto frisch = std::make_unique<_ZugplanView>(*state);
        frisch->resize(v->size());
        frisch->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(warteBis([&] { return frisch->zeichnung()->width() == v->zeichnung()->width(); }));
        QCoreApplication::processEvents();
        for (const Fixture& f : p().fixtures) {
            EXPECT_EQ(v->zeichnung()->punkt(f.id), frisch->zeichnung()->punkt(f.id)) << f.id.toStdString();
            EXPECT_EQ(v->zeichnung()->reihe(f.id), frisch->zeichnung()->reihe(f.id)) << f.id.toStdString();
        }
        for (const Zug& z : p().zuege) {
            EXPECT_EQ(v->zeichnung()->namensSchild(z.id), frisch->zeichnung()->namensSchild(z.id));
            EXPECT_EQ(v->zeichnung()->zeileY(z.id), frisch->zeichnung()->zeileY(z.id));
        }
        EXPECT_EQ(v->zeichnung()->height(), frisch->zeichnung()->height());
        EXPECT_EQ(v->weitereOrte()->isHidden(), frisch->weitereOrte()->isHidden());
    };
    namespace ops = AppStateFixtureOps;
    // A longer name: only its label changes, and only there is painted again.
    notizen.clear();
    gemalt = QRect();
    ops::updateFixture(*state, "t3", {.name = QStringLiteral("Profil mit einem langen Namen")});
    ASSERT_EQ(notizen.size(), 1);
    EXPECT_FALSE(notizen[0].ganz(Aenderung::Produktion));
    EXPECT_EQ(notizen[0].ids(Aenderung::Produktion), QSet<QString>{"t3"});
    ASSERT_TRUE(warteBis([&] { return !gemalt.isEmpty(); }));
    EXPECT_LT(gemalt.height(), 120);
    wieFrisch("Name");
    // Slid along its bar, then hung on another bar by its place, then on no bar.
    ops::fixturePlatzSetzen(*state, "t3", {.seite = QStringLiteral("L"), .abstand = 6.5});
    EXPECT_EQ(notizen.last().ids(Aenderung::Produktion), QSet<QString>{"t3"});
    wieFrisch("Platz");
    ops::updateFixture(*state, "t3", {.position = QStringLiteral("E2")});
    wieFrisch("anderer Zug");
    ops::updateFixture(*state, "t3", {.position = QStringLiteral("Portal")});
    wieFrisch("weiterer Ort");
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("t3") != nullptr || !v->weitereOrte()->isVisible(); }));
    // A further place's row shows its new name; emptied of everything, it leaves the list.
    ops::updateFixture(*state, "w", {.name = QStringLiteral("Boden")});
    if (_WeiterOrtZeile* z = v->weiterZeile("w")) EXPECT_EQ(z->name()->text(), u"Boden");
    ops::updateFixture(*state, "w", {.channel = QString(), .name = QString(), .position = QString()});
    wieFrisch("leer");
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("w") == nullptr; }));
    ops::updateFixture(*state, "t3", {.position = QStringLiteral("E1")});
    wieFrisch("zurueck");
    // Labels placed at other widths, then at this one again.
    for (const int breite : {1000, 1500, 1200}) {
        fenster->resize(breite, 700);
        ASSERT_TRUE(warteBis([&] { return v->width() == breite; }));
        wieFrisch("Breite");
    }
}

TEST_F(ZugplanTest, SchmalerBereichRolltEineTabelleVon640) {
    p().fixtures = {teil("a", "1", "Profil", "Balkon")};
    auto* v = oeffnen(500);
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("a") != nullptr; }));
    EXPECT_EQ(v->tabelle()->width(), _ZugplanView::kTabelleMin);
    // Wide, the inspector takes its column at the right; the table fills the rest.
    fenster->resize(1500, 700);
    ASSERT_TRUE(warteBis([&] { return v->tabelle()->width() > 1000; }));
    // The channel follows the handle directly, the cells 8 apart.
    _WeiterOrtZeile* z = v->weiterZeile("a");
    EXPECT_EQ(z->nummer()->x(), z->griff()->x() + 26);
    EXPECT_EQ(z->name()->x(), z->nummer()->x() + 64 + 8);
    EXPECT_NEAR(double(z->name()->width()) / z->ausrichtung()->width(), 1.0, 0.05);
    EXPECT_NEAR(double(z->ort()->width()) / z->zusatz()->width(), 1.0, 0.05);
    // The headings stand over their cells.
    for (QLabel* k : v->tabelle()->findChildren<QLabel*>())
        if (k->text() == u"BEZEICHNUNG" || k->text() == u"FIXTURE")
            EXPECT_EQ(k->mapTo(v, QPoint()).x(), (k->text() == u"FIXTURE" ? z->nummer() : z->name())->mapTo(v, QPoint()).x());
}

// Under a drawing taller than the window the further places are out of view: none of
// their rows exists until the list scrolls there, then only the rows in view (a row being
// typed in stays while it scrolls out), each where its place in the table puts it.
TEST_F(ZugplanTest, WeitereOrteBauenNurDieZeilenInSicht) {
    p().zuege.clear();
    p().fixtures.clear();
    for (int i = 0; i < 20; ++i) {
        Zug z;
        z.name = QStringLiteral("E%1").arg(i + 1);
        p().zuege << z;
        Fixture f = teil(QStringLiteral("z%1").arg(i), QString::number(i + 1), "Profil", z.name);
        f.seite = "M";
        p().fixtures << f;
    }
    QStringList weitere;
    for (int i = 0; i < 60; ++i) {
        weitere << QStringLiteral("w%1").arg(i);
        p().fixtures << teil(weitere.last(), QString::number(100 + i), "Floor", i % 2 ? "Portal" : "Boden");
    }
    auto* v = oeffnen(1200);
    auto* liste = v->findChild<QScrollArea*>(QStringLiteral("zugplan"));
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(warteBis([&] { return v->weitereOrte()->isVisible() && liste->verticalScrollBar()->maximum() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(v->weiterGebaut(), 0);

    // Each row where the rows before it put it; those in view, and only those, exist.
    const auto pruefen = [&] {
        const QRect sicht = liste->viewport()->rect();
        int gebaut = 0;
        for (int i = 0; i < weitere.size(); ++i) {
            _WeiterOrtZeile* z = v->weiterZeile(weitere[i]);
            if (!z) continue;
            const QRect platz(z->mapTo(liste->viewport(), QPoint()), z->size());
            ++gebaut;
            EXPECT_EQ(z->y(), i * (z->height() + 6)) << i;
            EXPECT_TRUE(platz.intersects(sicht)) << i;
        }
        return gebaut;
    };
    liste->verticalScrollBar()->setValue(liste->verticalScrollBar()->maximum());
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile(weitere.last()) != nullptr; }));
    const int amEnde = pruefen();
    EXPECT_GT(amEnde, 3);
    EXPECT_LT(amEnde, 30);
    // The table is as tall as all its rows, built or not.
    const _WeiterOrtZeile* letzte = v->weiterZeile(weitere.last());
    EXPECT_EQ(letzte->parentWidget()->height(), 60 * (letzte->height() + 6) - 6);

    // Typing into the last row, then scrolling up: the row and its text stay.
    _Cell* name = v->weiterZeile(weitere.last())->name();
    name->editor()->setFocus();
    QTest::keyClicks(name->editor(), "X");
    EXPECT_EQ(p().fixtures.last().name, u"FloorX");
    liste->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(v->weiterZeile(weitere.last()), name->parentWidget());
    EXPECT_EQ(name->text(), u"FloorX");
    EXPECT_TRUE(name->editor()->hasFocus());
    // Once the focus is elsewhere, the next scroll leaves only the rows in view.
    v->zeichnung()->setFocus();
    liste->verticalScrollBar()->setValue(1);
    ASSERT_TRUE(warteBis([&] { return v->weiterGebaut() == 0; }));
}

TEST(ZugplanZiehBild, TitelOderFragezeichen) {
    const QPixmap leer = _teilZiehBild("", 1.0);
    const QPixmap lang = _teilZiehBild("12 Profil · S4", 1.0);
    EXPECT_GT(leer.width(), 16);
    EXPECT_GT(lang.width(), leer.width());
    EXPECT_EQ(lang.height(), leer.height());
}

namespace {
void maus(QWidget* w, QEvent::Type art, QPointF pos, Qt::MouseButtons knoepfe) {
    QMouseEvent e(art, pos, w->mapToGlobal(pos), Qt::LeftButton, knoepfe, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
// Presses at `von`, moves in a few steps to `nach` and lets go there.
void ziehen(QWidget* w, QPointF von, QPointF nach) {
    maus(w, QEvent::MouseButtonPress, von, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i) maus(w, QEvent::MouseMove, von + (nach - von) * (i / 4.0), Qt::LeftButton);
    maus(w, QEvent::MouseButtonRelease, nach, Qt::NoButton);
}
void fallenLassen(QWidget* w, QPointF pos, const QString& text, bool* angenommen = nullptr) {
    QMimeData daten;
    daten.setText(text);
    QDragEnterEvent rein(pos.toPoint(), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &rein);
    if (angenommen) *angenommen = rein.isAccepted();
    if (!rein.isAccepted()) return;
    QDragMoveEvent bewegen(pos.toPoint(), Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &bewegen);
    QDropEvent ab(pos, Qt::CopyAction | Qt::MoveAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ab);
}
}  // namespace

TEST_F(ZugplanTest, ZeichnungWaehltHaengtSchiebtUndNimmtAuf) {
    Zug e1, e2, gasse;
    e1.id = "e1";
    e1.name = "E1";
    e2.id = "e2";
    e2.name = "E2";
    gasse.id = "g1";
    gasse.name = "Gasse 1";
    gasse.gasse = true;
    p().zuege = {e1, e2, gasse};
    p().zugplanBreite = 16;
    Fixture r2 = teil("r2", "5", "Profil", "E1");
    r2.seite = "R";
    r2.abstand = 2;
    Fixture ohne = teil("ohne", "6", "PAR", "E1");  // no side: not drawn, counted
    p().fixtures = {r2, ohne, teil("w", "9", "Fluter", "Balkon"), teil("w2", "10", "Fluter", "Balkon")};
    auto* v = oeffnen(1200);
    _ZugplanZeichnung* z = v->zeichnung();
    ASSERT_TRUE(warteBis([&] { return z->isVisible() && z->punkt("r2").has_value(); }));
    EXPECT_FALSE(z->punkt("ohne").has_value());
    const double P = z->masse().proMeter();
    EXPECT_NEAR(P, (z->width() - 80) / 16.0, 1e-9);
    EXPECT_NEAR(z->punkt("r2")->x(), z->width() / 2.0 + 2 * P, 1e-6);
    // Rows 70 apart, the first at 56.
    EXPECT_EQ(z->zeileY("e1"), 56);
    EXPECT_EQ(z->zeileY("e2"), 126);

    // The name label chooses the bar; the mark chooses the fixture and its bar.
    QTest::mouseClick(z, Qt::LeftButton, {}, z->namensSchild("e2").center().toPoint());
    EXPECT_EQ(v->gewaehlterZug(), QString("e2"));
    EXPECT_FALSE(v->gewaehltesTeil().has_value());
    QTest::mouseClick(z, Qt::LeftButton, {}, z->punkt("r2")->toPoint());
    EXPECT_EQ(v->gewaehltesTeil(), QString("r2"));
    EXPECT_EQ(v->gewaehlterZug(), QString("e1"));
    // A tap on empty space clears both.
    QTest::mouseClick(z, Qt::LeftButton, {}, QPoint(z->width() / 2, 8));
    EXPECT_FALSE(v->gewaehlterZug().has_value());
    EXPECT_FALSE(v->gewaehltesTeil().has_value());

    // Slides: to 0.12 m stores the centre, to −1.23 m the left at 1.25 m.
    const struct {
        double nach;
        const char* seite;
        double abstand;
    } faelle[] = {{0.12, "M", 0}, {-1.23, "L", 1.25}, {30, "R", 8}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nach);
        const QPointF von = *z->punkt("r2");
        const double start = p().fixtures[0].seite == u"L" ? -*p().fixtures[0].abstand
                                                            : p().fixtures[0].seite == u"R" ? *p().fixtures[0].abstand : 0;
        ziehen(z, von, von + QPointF((f.nach - start) * P, 0));
        EXPECT_EQ(p().fixtures[0].seite, QString(f.seite));
        EXPECT_DOUBLE_EQ(p().fixtures[0].abstand.value_or(-1), f.abstand);
        EXPECT_FALSE(z->liveVersatz("r2").has_value());
        ASSERT_TRUE(warteBis([&] { return z->punkt("r2") && std::abs(z->punkt("r2")->x() - (z->width() / 2.0 + (f.seite == std::string("L") ? -1 : 1) * f.abstand * P)) < 0.5; }));
    }

    // A click on a bar's line hangs a new fixture there and chooses it.
    ASSERT_EQ(p().fixtures.size(), 4);
    const int vorher = p().fixtures.size();
    QTest::mouseClick(z, Qt::LeftButton, {}, QPoint(int(z->width() / 2.0 - 3 * P), int(z->zeileY("e2"))));
    ASSERT_EQ(p().fixtures.size(), vorher + 1);
    EXPECT_EQ(p().fixtures.last().position, u"E2");
    EXPECT_EQ(p().fixtures.last().seite, u"L");
    EXPECT_DOUBLE_EQ(*p().fixtures.last().abstand, 3);
    EXPECT_EQ(v->gewaehltesTeil(), p().fixtures.last().id);

    // Drops: a further place onto a bar and onto a wing's right half; a foreign text is
    // refused.
    bool angenommen = true;
    fallenLassen(z, QPointF(z->width() / 2.0, z->zeileY("e2")), "keine-id", &angenommen);
    EXPECT_FALSE(angenommen);
    fallenLassen(z, QPointF(z->width() / 2.0 + 4 * P, z->zeileY("e2") + 20), "w");
    ASSERT_GE(p().fixtures.size(), 3);
    EXPECT_EQ(p().fixtures[2].position, u"E2");
    EXPECT_EQ(p().fixtures[2].seite, u"R");
    EXPECT_DOUBLE_EQ(*p().fixtures[2].abstand, 4);
    state->flushPendingSave();
    state->_flushPendingUndo();
    fallenLassen(z, QPointF(z->width() - 60, z->zeileY("g1")), "w2");
    ASSERT_GE(p().fixtures.size(), 4);
    EXPECT_EQ(p().fixtures[3].position, u"Gasse 1");
    EXPECT_EQ(p().fixtures[3].seite, u"R");
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("w") == nullptr && v->weiterZeile("w2") == nullptr; }));

    // The undo takes the drop back.
    state->notifyListeners();
    state->flushPendingSave();
    state->_flushPendingUndo();
    state->undo();
    ASSERT_NE(state->currentProduction(), nullptr);
    ASSERT_GE(p().fixtures.size(), 4);
    EXPECT_EQ(p().fixtures[3].position, u"Balkon");
    const QImage bild = test::bildSpeichern(fenster.get(), QStringLiteral("licht_zugplan"));
    EXPECT_EQ(bild.width(), 1200 * bild.devicePixelRatio());
}

// Fixtures set left or right without metres are drawn on their own half of the bar,
// spread over it, and follow the stage width; once all four stood on the centre line.
TEST_F(ZugplanTest, SeiteOhneAbstandAufIhrerHaelfte) {
    Zug e1;
    e1.id = "e1";
    e1.name = "E1";
    p().zuege = {e1};
    p().zugplanBreite = 12;
    p().fixtures.clear();
    for (const auto& [id, seite] : {std::pair("f1", "L"), std::pair("f2", "R"), std::pair("f3", "L"), std::pair("f4", "R")}) {
        Fixture f = teil(id, QString(id).mid(1), "PC", "E1");
        f.seite = seite;
        p().fixtures << f;
    }
    auto* v = oeffnen(1200);
    _ZugplanZeichnung* z = v->zeichnung();
    ASSERT_TRUE(warteBis([&] { return z->isVisible() && z->punkt("f4").has_value(); }));
    const auto meter = [&](const char* id) { return (z->punkt(id)->x() - z->masse().mitte()) / z->masse().proMeter(); };
    EXPECT_NEAR(meter("f1"), -4, 1e-6);
    EXPECT_NEAR(meter("f3"), -2, 1e-6);
    EXPECT_NEAR(meter("f2"), 2, 1e-6);
    EXPECT_NEAR(meter("f4"), 4, 1e-6);

    // A wider stage spreads them over its wider halves.
    p().zugplanBreite = 18;
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return std::abs(meter("f1") + 6) < 1e-6; })) << meter("f1");
    EXPECT_NEAR(meter("f4"), 6, 1e-6);
    // Given a distance, a fixture stands at it; the others keep to their halves.
    AppStateFixtureOps::fixturePlatzSetzen(*state, "f1", {.seite = QStringLiteral("L"), .abstand = 1.5});
    ASSERT_TRUE(warteBis([&] { return std::abs(meter("f1") + 1.5) < 1e-6; })) << meter("f1");
    EXPECT_NEAR(meter("f3"), -4.5, 1e-6);
}

TEST_F(ZugplanTest, LeereZuegeAusblenden) {
    Zug a, b, c;
    a.id = "a";
    a.name = "E1";
    b.id = "b";
    b.name = "E2";
    c.id = "c";
    c.name = "E3";
    p().zuege = {a, b, c};
    Fixture f = teil("f", "1", "Profil", "E1");
    f.seite = "M";
    Fixture g = teil("g", "2", "PAR", "E3");
    g.seite = "M";
    p().fixtures = {f, g};
    state->leereZuegeAus = false;
    auto* v = oeffnen(1200);
    ASSERT_TRUE(warteBis([&] { return v->leereSchalter() != nullptr; }));
    EXPECT_EQ(v->leereText(), u"Leere Züge ausblenden (1)");
    EXPECT_GE(v->zeichnung()->zeileY("b"), 0);
    QTest::mouseClick(v->leereSchalter(), Qt::LeftButton);
    EXPECT_TRUE(state->leereZuegeAus);
    ASSERT_TRUE(warteBis([&] { return v->zeichnung()->zeileY("b") < 0; }));
    EXPECT_EQ(v->zeichnung()->zeileY("c"), 126);
    EXPECT_EQ(v->leereText(), u"Alle Züge zeigen");
    // Every bar with fixtures: the switch stays while the bars are hidden.
    p().fixtures.append(teil("h", "3", "Fluter", "E2"));
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return v->zeichnung()->zeileY("b") >= 0; }));
    EXPECT_NE(v->leereSchalter(), nullptr);
    EXPECT_EQ(v->leereText(), u"Alle Züge zeigen");
    QTest::mouseClick(v->leereSchalter(), Qt::LeftButton);
    EXPECT_FALSE(state->leereZuegeAus);
    ASSERT_TRUE(warteBis([&] { return v->leereSchalter() == nullptr; }));
}
