// The tests' props page inside the frame: rows on the prop operations through the
// shared list views, the empty note, the house templates bar, and a picture per view.

#include "gewerk_hilfe.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/shell_hilfe.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/zelle.h"

#include <QLineEdit>

using namespace kulisso;
using kulisso::test::warteBis;

namespace {

class GewerkSeite : public kulisso::test::GewerkTest {
protected:
    QList<PropItem> props() const { return state->currentProduction()->propPlan; }
};

}  // namespace

TEST_F(GewerkSeite, ZeilenAufDenRequisitenOperationen) {
    state->currentProduction()->propPlan.clear();
    oeffnen("requisiten");
    QWidget* seite = screen->seite();
    auto* liste = seite->findChild<AnsichtMitAngaben*>();
    ASSERT_NE(liste, nullptr);
    EXPECT_FALSE(liste->isVisible());  // the empty note stands instead
    auto* haus = seite->findChild<_HouseBar*>();
    ASSERT_NE(haus, nullptr);
    EXPECT_EQ(haus->art(), u"requisiten");

    QTest::mouseClick(seite->findChild<PillButton*>(), Qt::LeftButton);
    ASSERT_EQ(props().size(), 1);
    const QString id = props()[0].id;
    _Cell* name = nullptr;
    ASSERT_TRUE(warteBis([&] { return (name = seite->findChild<_Cell*>("prop-name-" + id)) && name->isVisible(); }));
    name->zeile()->setFocus();
    QTest::keyClicks(name->zeile(), "Degen");
    EXPECT_EQ(props()[0].name, u"Degen");
    // A value from elsewhere replaces the text once the row is built again.
    AppStateMediaListOps::updatePropItem(*state, id, {.name = QStringLiteral("Säbel")});
    ASSERT_TRUE(warteBis([&] { return name->text() == QString::fromUtf8("Säbel"); }));
    QTest::mouseClick(seite->findChild<QWidget*>("prop-" + id)->findChild<DeleteButton*>(), Qt::LeftButton);
    EXPECT_TRUE(props().isEmpty());
    ASSERT_TRUE(warteBis([&] { return !liste->isVisible(); }));
}

TEST_F(GewerkSeite, BildJeAnsicht) {
    for (int i = 0; i < 30; ++i) {
        PropItem r;
        r.name = QStringLiteral("Requisit %1").arg(i + 1);
        state->currentProduction()->propPlan << r;
    }
    oeffnen("requisiten");
    for (const char* ansicht : {"liste", "tische"}) {
        screen->ansicht("requisiten")->setWert(ansicht);
        QCoreApplication::processEvents();
        const QImage bild = kulisso::test::bildSpeichern(fenster.get(), QStringLiteral("gewerk_requisiten_%1").arg(ansicht));
        EXPECT_EQ(bild.size() / bild.devicePixelRatio(), QSize(1280, 800)) << ansicht;
        EXPECT_EQ(titel(), QString(ansicht == std::string("liste") ? "Requisitenliste" : "Requisitentische"));
        // The page fills the space under the header and the strip.
        QWidget* seite = screen->seite();
        EXPECT_GT(seite->height(), 500) << ansicht;
        EXPECT_EQ(seite->width(), 1280) << ansicht;
    }
    auto* liste = screen->seite()->findChild<AnsichtMitAngaben*>();
    EXPECT_TRUE(liste->nebeneinander());
}
