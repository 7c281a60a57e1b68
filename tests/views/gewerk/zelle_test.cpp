// The inline cell of department lists: typing is reported key by key and never undone
// by the list's answer, a value from elsewhere replaces the text unless the user typed
// since the last rebuild, and the commit-on-leave mode reports once per change.

#include "views/gewerk/zelle.h"

#include "gemeinsam/warten.h"
#include "views/ansicht_hilfe.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kulisso::test {
namespace {

class ZelleTest : public ::testing::Test {
protected:
    void SetUp() override {
        fenster = std::make_unique<QWidget>();
        fenster->resize(400, 200);
        ablenkung = new QLineEdit(fenster.get());
        ablenkung->setObjectName(QStringLiteral("anderes-feld"));
        ablenkung->move(0, 120);
    }
    _Cell* zelle(const QString& wert, _Cell::Optionen o = {}) {
        auto* z = new _Cell(wert, [this](const QString& t) { gemeldet << t; }, o, fenster.get());
        z->resize(200, z->sizeHint().height());
        z->show();
        if (!fenster->isVisible()) {
            fenster->show();
            EXPECT_TRUE(aktivieren(fenster.get()));
        }
        return z;
    }
    void fokus(_Cell* z) {
        z->editor()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(z->hatFokus());
    }
    void weg() { ablenkung->setFocus(Qt::TabFocusReason); }

    std::unique_ptr<QWidget> fenster;
    QLineEdit* ablenkung = nullptr;
    QStringList gemeldet;
};

TEST_F(ZelleTest, TippenWirdGemeldetUndDieAntwortLaesstDenTextStehen) {
    _Cell* z = zelle(QString());
    fokus(z);
    QTest::keyClicks(z->editor(), QStringLiteral("a"));
    QTest::keyClicks(z->editor(), QStringLiteral("b"));
    EXPECT_EQ(gemeldet, QStringList({"a", "ab"}));
    z->zeile()->setCursorPosition(1);
    // The list answers the first keystroke late: the typed text and the cursor stay.
    z->setZellText(QStringLiteral("a"));
    EXPECT_EQ(z->text(), QStringLiteral("ab"));
    EXPECT_EQ(z->zeile()->cursorPosition(), 1);
    EXPECT_EQ(z->stand(), QStringLiteral("a"));
    // Its answer to the second keystroke changes nothing either.
    z->setZellText(QStringLiteral("ab"));
    EXPECT_EQ(z->text(), QStringLiteral("ab"));
    EXPECT_EQ(z->zeile()->cursorPosition(), 1);
}

TEST_F(ZelleTest, WertVonAussenErsetztDenText) {
    struct Fall {
        const char* name;
        bool fokussiert;
        bool getippt;
        bool ersetzt;
    };
    for (const Fall& f : {Fall{"ohne Fokus", false, false, true}, Fall{"Fokus, nicht getippt", true, false, true},
                          Fall{"Fokus, getippt", true, true, false}, Fall{"getippt, Fokus weg", false, true, true}}) {
        SCOPED_TRACE(f.name);
        gemeldet.clear();
        _Cell* z = zelle(QStringLiteral("alt"));
        if (f.getippt) {
            fokus(z);
            z->zeile()->setCursorPosition(3);
            QTest::keyClicks(z->editor(), QStringLiteral("x"));
            ASSERT_EQ(gemeldet, QStringList({"altx"}));
        }
        if (f.fokussiert) fokus(z);
        else weg();
        // Undo elsewhere puts another value into the state; the list builds the cell.
        z->setZellText(QStringLiteral("neu"));
        EXPECT_EQ(z->text(), f.ersetzt ? QStringLiteral("neu") : QStringLiteral("altx"));
        if (f.ersetzt) EXPECT_EQ(z->zeile()->cursorPosition(), 3);
        // A rebuild resets the typing flag: the next outside value always replaces.
        z->setZellText(QStringLiteral("danach"));
        EXPECT_EQ(z->text(), QStringLiteral("danach"));
        delete z;
    }
}

TEST_F(ZelleTest, BeimVerlassenMeldetEinmalJeAenderung) {
    _Cell::Optionen o;
    o.beimVerlassen = true;
    _Cell* z = zelle(QStringLiteral("A"), o);
    fokus(z);
    z->zeile()->setCursorPosition(1);
    QTest::keyClicks(z->editor(), QStringLiteral("bc"));
    EXPECT_TRUE(gemeldet.isEmpty());
    weg();
    EXPECT_EQ(gemeldet, QStringList({"Abc"}));

    // Leaving without a change reports nothing.
    gemeldet.clear();
    z->setZellText(QStringLiteral("Abc"));
    fokus(z);
    weg();
    EXPECT_TRUE(gemeldet.isEmpty());

    // Enter, the list builds the new value, leaving: one report.
    fokus(z);
    QTest::keyClicks(z->editor(), QStringLiteral("d"));
    QTest::keyClick(z->editor(), Qt::Key_Return);
    EXPECT_EQ(gemeldet, QStringList({"Abcd"}));
    z->setZellText(QStringLiteral("Abcd"));
    weg();
    EXPECT_EQ(gemeldet, QStringList({"Abcd"}));

    // Enter without a rebuild in between: leaving reports the same text again.
    gemeldet.clear();
    fokus(z);
    QTest::keyClicks(z->editor(), QStringLiteral("e"));
    QTest::keyClick(z->editor(), Qt::Key_Enter);
    weg();
    EXPECT_EQ(gemeldet, QStringList({"Abcde", "Abcde"}));

    // The same value again leaves text typed and not yet committed alone.
    gemeldet.clear();
    z->setZellText(QStringLiteral("Abcde"));
    fokus(z);
    QTest::keyClicks(z->editor(), QStringLiteral("f"));
    z->setZellText(QStringLiteral("Abcde"));
    EXPECT_EQ(z->text(), QStringLiteral("Abcdef"));
    EXPECT_TRUE(gemeldet.isEmpty());
}

TEST_F(ZelleTest, MehrzeiligUndOptionen) {
    _Cell::Optionen o;
    o.mehrzeilig = true;
    o.platzhalter = QStringLiteral("Notiz");
    _Cell* z = zelle(QString(), o);
    ASSERT_NE(z->mehrzeilen(), nullptr);
    EXPECT_EQ(z->mehrzeilen()->placeholderText(), QStringLiteral("Notiz"));
    const int eineZeile = z->height();
    fokus(z);
    QTest::keyClicks(z->editor(), QStringLiteral("a"));
    QTest::keyClick(z->editor(), Qt::Key_Return);
    QTest::keyClicks(z->editor(), QStringLiteral("b"));
    // Enter makes a new line, which is reported and grows the cell.
    EXPECT_EQ(gemeldet.last(), QStringLiteral("a\nb"));
    EXPECT_GT(z->height(), eineZeile);
    // At most six lines are shown.
    for (int i = 0; i < 10; ++i) QTest::keyClick(z->editor(), Qt::Key_Return);
    const int sechs = z->height();
    QTest::keyClick(z->editor(), Qt::Key_Return);
    EXPECT_EQ(z->height(), sechs);
    // The list's answer does not disturb the typing; an outside value later replaces.
    z->setZellText(QStringLiteral("a\nb"));
    EXPECT_TRUE(z->text().startsWith(QStringLiteral("a\nb\n")));
    weg();
    z->setZellText(QStringLiteral("x"));
    EXPECT_EQ(z->text(), QStringLiteral("x"));

    _Cell::Optionen auto_;
    auto_.autofocus = true;
    _Cell* zweite = zelle(QStringLiteral("1"), auto_);
    EXPECT_TRUE(zweite->hatFokus());
}

}  // namespace
}  // namespace kulisso::test
