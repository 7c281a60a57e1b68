// The role colouring of the note field, under real key and input-method events.

#include "views/rollen/rollen_text_controller.h"

#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

struct Feld {
    QPlainTextEdit edit;
    QList<Role> roles;
    RollenTextController* farbe;

    Feld() {
        Role r;
        r.id = "f";
        r.name = "Faust";
        r.color = 0xFFE24B4A;
        roles << r;
        // The controller gets a function instead of a list, so a test can change the roles after
        // construction and a later colouring pass reads the current ones.
        farbe = new RollenTextController(edit.document(), &edit, [this] { return roles; });
    }
    // The role-coloured ranges of the first block: start, length and colour. The field's
    // own underline of a composition is no role colour and is left out.
    std::vector<std::tuple<int, int, QRgb>> bereiche() const {
        // The colours are read from the layout because a highlighter puts its formats there and
        // leaves the character formats of the document untouched. Starts count from the beginning
        // of the block.
        std::vector<std::tuple<int, int, QRgb>> aus;
        for (const auto& f : edit.document()->firstBlock().layout()->formats())
            if (f.format.hasProperty(QTextFormat::BackgroundBrush))
                aus.emplace_back(f.start, f.length, f.format.foreground().color().rgba());
        return aus;
    }
};

TEST(RollenTextController, TypedNameTakesTheRoleColourBoldOnFaintGround) {
    Feld feld;
    feld.edit.show();
    QTest::keyClicks(&feld.edit, "Licht auf Faust!");
    const auto b = feld.bereiche();
    ASSERT_EQ(b.size(), 1u);
    // "Licht auf " is ten characters long, so the name covers 10 to 14 and the exclamation mark
    // stays uncoloured.
    EXPECT_EQ(std::get<0>(b[0]), 10);
    EXPECT_EQ(std::get<1>(b[0]), 5);
    EXPECT_EQ(std::get<2>(b[0]), 0xFFE24B4Au);
    const auto format = feld.edit.document()->firstBlock().layout()->formats().front().format;
    EXPECT_EQ(format.fontWeight(), QFont::ExtraBold);
    EXPECT_NEAR(format.background().color().alphaF(), 0.16, 0.01);
    // rgb() reports an opaque alpha, so the mask leaves just red, green and blue to compare; the
    // faint alpha is checked separately above.
    EXPECT_EQ(format.background().color().rgb() & 0xFFFFFFu, 0xE24B4Au);
}

TEST(RollenTextController, NoColourWithoutRolesOrHits) {
    Feld feld;
    QTest::keyClicks(&feld.edit, "Licht auf Gretchen");
    EXPECT_TRUE(feld.bereiche().empty());
    // The list is emptied before the text is set, so the pass started by the text change already
    // finds no roles, although the text is exactly a role name.
    feld.roles.clear();
    feld.edit.setPlainText("Faust");
    EXPECT_TRUE(feld.bereiche().empty());
}

TEST(RollenTextController, UncolouredWhileAnInputMethodComposes) {
    Feld feld;
    feld.edit.show();
    QTest::keyClicks(&feld.edit, "Faust ");
    ASSERT_EQ(feld.bereiche().size(), 1u);
    // A preedit text without a commit string opens a composition. It is not yet part of the
    // document, and even the finished "Faust" before it has to lose its colour meanwhile.
    QInputMethodEvent vorschau(QStringLiteral("に"), {});
    QCoreApplication::sendEvent(&feld.edit, &vorschau);
    EXPECT_TRUE(feld.farbe->komponiert());
    EXPECT_TRUE(feld.bereiche().empty());
    // An event with an empty preedit and a commit string ends the composition and inserts the
    // text, after which the colour of "Faust" must return.
    QInputMethodEvent fertig;
    fertig.setCommitString(QStringLiteral("に"));
    QCoreApplication::sendEvent(&feld.edit, &fertig);
    EXPECT_FALSE(feld.farbe->komponiert());
    EXPECT_EQ(feld.edit.toPlainText(), QStringLiteral("Faust に"));
    EXPECT_EQ(feld.bereiche().size(), 1u);
}

TEST(RollenTextController, FollowsTheRolesAtTheNextPass) {
    Feld feld;
    feld.edit.setPlainText("Gretchen weint");
    EXPECT_TRUE(feld.bereiche().empty());
    Role g;
    g.id = "g";
    g.name = "Gretchen";
    g.color = 0xFF378ADD;
    feld.roles << g;
    // Adding a role changes nothing in the document, so no pass starts by itself and this call has
    // to ask for one.
    feld.farbe->rehighlight();
    ASSERT_EQ(feld.bereiche().size(), 1u);
    EXPECT_EQ(std::get<2>(feld.bereiche()[0]), 0xFF378ADDu);
}

}  // namespace
