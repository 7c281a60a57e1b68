// The performance tab in the whole program with the example production: keys as the
// main window delivers them. One press of ↓ is one GO, its repeats and its release do
// nothing; Space after a click on GO only turns the page (no button holds the focus);
// the window's own shortcuts (Ctrl+1) still work.

#include "screens/shell_hilfe.h"
#include "views/programm/tab_tabelle.h"
#include "screens/vorstellung/vorstellung_pdf.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "vs_hilfe.h"
#include "gemeinsam/warten.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class VsTasten : public GestarteteShellTest {
protected:
    VorstellungScreen* vs() const { return shell()->seite(tabs::vorstellung)->findChild<VorstellungScreen*>(); }
};

TEST_F(VsTasten, OnePressOneGoAndTheShellKeepsItsShortcuts) {
    state()->loadExampleProduction();
    QApplication::setActiveWindow(fenster_.get());
    QTest::keyClick(fenster_.get(), Qt::Key_0, Qt::ControlModifier);
    ASSERT_TRUE(warteBis([&] { return shell()->sichtbarerTab() == tabs::vorstellung; }));
    VorstellungScreen* s = vs();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(warteBis([&] { return s->seitenAnzahl() > 0; }));
    ASSERT_TRUE(warteBis([&] { return s->hasFocus(); }));
    ASSERT_EQ(s->effektiveAnsicht(), u"textbuch");
    // A page with at least two marks to walk.
    while (s->seitenMarken().size() < 2 && s->seite() < s->seitenAnzahl() - 1) s->turnPage(1);
    ASSERT_GE(s->seitenMarken().size(), 2);
    const int seite = s->seite();

    vsTaste(true, Qt::Key_Down);
    QCoreApplication::processEvents();
    const int nachEinemGo = s->ausgewaehlt();
    EXPECT_GE(nachEinemGo, 0);
    // The keyboard's repeats of the held key and its release fire nothing more.
    struct Taste {
        const char* was;
        bool druck;
        bool wiederholt;
    };
    const Taste folge[] = {{"gehalten", true, true}, {"noch gehalten", true, true}, {"losgelassen", false, false}};
    for (const Taste& t : folge) {
        SCOPED_TRACE(t.was);
        vsTaste(t.druck, Qt::Key_Down, t.wiederholt);
        QCoreApplication::processEvents();
        EXPECT_EQ(s->seite(), seite);
        EXPECT_EQ(s->ausgewaehlt(), nachEinemGo);
    }

    // A click on GO fires the next mark; Space then turns the page and fires nothing.
    auto* go = s->pdf()->findChild<QWidget*>(QStringLiteral("vs-go"));
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(warteBis([&] { return go->isVisible(); }));
    QTest::mouseClick(go, Qt::LeftButton);
    const QString gefeuert = s->letzterCue();
    const int nachKlick = s->ausgewaehlt();
    EXPECT_GT(nachKlick, nachEinemGo);
    EXPECT_TRUE(s->hasFocus() || QApplication::focusWidget() == nullptr || !QApplication::focusWidget()->inherits("QAbstractButton"));
    vsTaste(true, Qt::Key_Space, false, Qt::NoModifier, " ");
    vsTaste(false, Qt::Key_Space, false, Qt::NoModifier, " ");
    QCoreApplication::processEvents();
    EXPECT_EQ(s->seite(), std::min(seite + 1, s->seitenAnzahl() - 1));
    EXPECT_EQ(s->letzterCue(), gefeuert);

    // Keys the screen does not use reach the window: Ctrl+1 shows the first tab.
    vsTaste(true, Qt::Key_1, false, Qt::ControlModifier, "1");
    vsTaste(false, Qt::Key_1, false, Qt::ControlModifier, "1");
    EXPECT_TRUE(warteBis([&] { return shell()->angefragterTab() == 0; }));
}

}  // namespace
