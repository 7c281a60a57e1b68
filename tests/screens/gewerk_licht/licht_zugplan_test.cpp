// The setup plan's further places: which fixtures are listed, edits in place, a place
// that names a bar taking the row away, the 640-point table in a narrow section, the
// placeholder without bars, and the picture a dragged fixture shows.

#include "gemeinsam/warten.h"
#include "licht_hilfe.h"
#include "providers/app_state.h"
#include "providers/hilfen.h"
#include "screens/gewerk/licht_zugplan.h"
#include "views/gewerk/zelle.h"

#include <QLabel>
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
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("a") && v->weiterZeile("c"); }));
    // Blank place, name and channel: no further place; a channel alone is one.
    EXPECT_EQ(v->weiterZeile("b"), nullptr);
    EXPECT_EQ(v->weiterZeile("c")->nummer()->text(), u"7");
    EXPECT_EQ(v->weiterZeile("a")->griff()->toolTip(), u"Auf einen Zug oder eine Gasse ziehen");

    Zug e1;
    e1.name = "E1";
    p().zuege = {e1};
    state->notifyListeners();
    ASSERT_TRUE(warteBis([&] { return v->hinweis()->text().startsWith("Die Zeichnung der Züge"); }));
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

TEST_F(ZugplanTest, SchmalerBereichRolltEineTabelleVon640) {
    p().fixtures = {teil("a", "1", "Profil", "Balkon")};
    auto* v = oeffnen(500);
    ASSERT_TRUE(warteBis([&] { return v->weiterZeile("a") != nullptr; }));
    EXPECT_EQ(v->tabelle()->width(), _ZugplanView::kTabelleMin);
    fenster->resize(1200, 700);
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

TEST(ZugplanZiehBild, TitelOderFragezeichen) {
    const QPixmap leer = _teilZiehBild("", 1.0);
    const QPixmap lang = _teilZiehBild("12 Profil · S4", 1.0);
    EXPECT_GT(leer.width(), 16);
    EXPECT_GT(lang.width(), leer.width());
    EXPECT_EQ(lang.height(), leer.height());
}
