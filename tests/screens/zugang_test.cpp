// The program's own painted buttons as assistive tools and UI automation see them: found
// by the name they show, with the role of a button, in the tab order, and pressed
// through the accessibility interface as a click would press them.

#include "shell_hilfe.h"

#include "screens/textbook/regiebuch_liste_ansicht.h"
#include "screens/textbook/textbook_screen.h"
#include "screens/vorstellung/vorstellung_screen.h"
#include "views/programm/seiten_fokus.h"
#include "views/programm/tab_tabelle.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <functional>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

// The shown element of that name and role, searched through the whole window.
QAccessibleInterface* gezeigtes(QAccessibleInterface* i, const QString& name, QAccessible::Role rolle) {
    if (!i || i->state().invisible) return nullptr;
    if (i->role() == rolle && i->text(QAccessible::Name) == name) return i;
    for (int k = 0; k < i->childCount(); ++k)
        if (QAccessibleInterface* t = gezeigtes(i->child(k), name, rolle)) return t;
    return nullptr;
}

// Presses the button of that name through its accessible action; false when there is
// none that can be pressed and reached with Tab.
bool druecken(QWidget* fenster, const QString& name) {
    QAccessibleInterface* knopf = gezeigtes(QAccessible::queryAccessibleInterface(fenster), name, QAccessible::Button);
    EXPECT_NE(knopf, nullptr) << name.toStdString();
    if (!knopf) return false;
    auto* w = qobject_cast<QWidget*>(knopf->object());
    EXPECT_TRUE(w && (w->focusPolicy() & Qt::TabFocus)) << name.toStdString();
    EXPECT_TRUE(knopf->state().focusable) << name.toStdString();
    QAccessibleActionInterface* aktionen = knopf->actionInterface();
    EXPECT_TRUE(aktionen && aktionen->actionNames().contains(QAccessibleActionInterface::pressAction()));
    if (!aktionen) return false;
    aktionen->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

Cue zugangCue(const QString& id, const QString& num) {
    Cue c;
    c.id = id;
    c.num = num;
    c.gewerk = QStringLiteral("licht");
    c.title = QStringLiteral("Titel ") + num;
    return c;
}

class ZugangTest : public GestarteteShellTest {
protected:
    void SetUp() override {
        GestarteteShellTest::SetUp();
        if (HasFatalFailure()) return;
        Production& p = *state()->currentProduction();
        Scene s;
        s.id = "s1";
        s.title = "Erster Akt";
        s.cues = {zugangCue("c1", "1"), zugangCue("c2", "2"), zugangCue("c3", "3")};
        p.scenes = {s};
        p.textbook.clear();
        p.textbookPdfFile.clear();
        p.textbookMarkers.clear();
        state()->currentSceneId = QStringLiteral("s1");
        state()->notifyListeners();
    }
};

TEST_F(ZugangTest, ListenKopfUndGoWerdenBeimNamenGefundenUndGedrueckt) {
    shell()->_switchTab(tabs::textbuch);
    auto* buch = qobject_cast<TextbookScreen*>(shell()->seite(tabs::textbuch));
    ASSERT_NE(buch, nullptr);
    ASSERT_TRUE(warteBis([&] { return buch->isVisible() && buch->inhalt() == QLatin1String("liste"); }));
    ASSERT_TRUE(druecken(shell()->window(), QStringLiteral("Alle Cues übernehmen")));
    ASSERT_TRUE(warteBis([&] { return buch->liste()->zeilen().size() == 3; }));

    shell()->_switchTab(tabs::vorstellung);
    auto* vs = shell()->seite(tabs::vorstellung)->findChild<VorstellungScreen*>();
    ASSERT_NE(vs, nullptr);
    ASSERT_TRUE(warteBis([&] { return vs->isVisible() && vs->effektiveAnsicht() == u"liste"; }));
    ASSERT_TRUE(vs->letzterCue().isEmpty());
    ASSERT_TRUE(druecken(shell()->window(), QStringLiteral("GO")));
    EXPECT_EQ(vs->letzterCue(), QStringLiteral("c1"));
    ASSERT_TRUE(druecken(shell()->window(), QStringLiteral("GO")));
    EXPECT_EQ(vs->letzterCue(), QStringLiteral("c2"));
}

}  // namespace
}  // namespace kulisso::test
