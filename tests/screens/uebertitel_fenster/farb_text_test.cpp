// Coloured runs of a surtitle line: reading and writing the mark-up, runs carried
// across edits, undo and redo through the field, and the field driven by keys.

#include "screens/uebertitel/farb_feld.h"
#include "screens/uebertitel/farb_text_controller.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

TEST(FarbText, LesenUndSchreiben) {
    // A run is start, end (exclusive) and colour with full alpha. The last field is what writing
    // gives after reading, which may differ from what was stored.
    struct Fall {
        const char* gespeichert;
        const char* text;
        QList<_Bereich> bereiche;
        const char* zurueck;
    };
    // Neighbouring runs of one colour merge into one, and hex digits come back in upper case. An
    // empty run vanishes, while a colour of five digits or a missing "}}" leaves the mark-up
    // standing as plain text. Positions count UTF-16 units: "ä" is one and the clef a surrogate
    // pair, so that run ends at 3.
    const QList<Fall> faelle = {
        {"{{#e24b4a:Hallo}} Welt", "Hallo Welt", {{0, 5, 0xFFE24B4A}}, "{{#E24B4A:Hallo}} Welt"},
        {"{{#FF0000:ab}}{{#ff0000:cd}}", "abcd", {{0, 4, 0xFFFF0000}}, "{{#FF0000:abcd}}"},
        {"{{#FF0000:ab}}{{#00FF00:cd}}", "abcd", {{0, 2, 0xFFFF0000}, {2, 4, 0xFF00FF00}},
         "{{#FF0000:ab}}{{#00FF00:cd}}"},
        {"x{{#FF0000:}}y", "xy", {}, "xy"},
        {"{{#FF000:ab}}", "{{#FF000:ab}}", {}, "{{#FF000:ab}}"},
        {"{{#FF0000:ab", "{{#FF0000:ab", {}, "{{#FF0000:ab"},
        {"{{#00000a:ä\xF0\x9D\x84\x9E}}", "ä\xF0\x9D\x84\x9E", {{0, 3, 0xFF00000A}}, "{{#00000A:ä\xF0\x9D\x84\x9E}}"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.gespeichert);
        FarbTextController c(QString::fromUtf8(f.gespeichert));
        EXPECT_EQ(c.text(), QString::fromUtf8(f.text));
        EXPECT_EQ(c.bereiche(), f.bereiche);
        EXPECT_EQ(c.gespeichert(), QString::fromUtf8(f.zurueck));
    }
    // The run 1 to 4 covers "b", the line break and "c". It is written as two marks, so no mark-up
    // reaches across a line break.
    EXPECT_EQ(FarbTextController::_schreibe(QStringLiteral("ab\ncd"), {{1, 4, 0xFF112233}}),
              QStringLiteral("a{{#112233:b}}\n{{#112233:c}}d"));
}

// One edit: the text before with a selection, the text after with the cursor.
TEST(FarbText, BereicheFolgenDerBearbeitung) {
    struct Fall {
        const char* name;
        QString neu;
        int cursor;
        QList<_Bereich> erwartet;
    };
    // "Hallo Welt" with "Hallo" red.
    const int64_t rot = 0xFFFF0000;
    // Text typed at the end of a run joins it (0 to 5 becomes 0 to 6), while text typed at its
    // start only pushes it along (1 to 6). A run whose text is all deleted disappears.
    const QList<Fall> faelle = {
        {"am ende", QStringLiteral("Hallox Welt"), 6, {{0, 6, rot}}},
        {"davor", QStringLiteral("xHallo Welt"), 1, {{1, 6, rot}}},
        {"mitte", QStringLiteral("Haxllo Welt"), 3, {{0, 6, rot}}},
        {"gleicher buchstabe am cursor", QStringLiteral("Halllo Welt"), 3, {{0, 6, rot}}},
        {"ganzes wort weg", QStringLiteral(" Welt"), 0, {}},
        {"dahinter", QStringLiteral("Hallo Welt!"), 11, {{0, 5, rot}}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FarbTextController c(QStringLiteral("{{#FF0000:Hallo}} Welt"));
        // The two numbers are the ends of the selection; equal ones mean a plain cursor.
        c.setWert(FarbWert{f.neu, f.cursor, f.cursor});
        EXPECT_EQ(c.bereiche(), f.erwartet);
    }
    // A "b" typed inside the run before a run of b's: the edit is placed at the cursor,
    // so the run grows instead of staying put.
    FarbTextController c(QStringLiteral("{{#FF0000:ab}}b"));
    // Comparing "abb" with "abbb" from the front alone would put the new letter at 3, outside the
    // run 0 to 2. The cursor at 2 places it at 1, so the run becomes 0 to 3.
    c.setWert(FarbWert{QStringLiteral("abbb"), 1 + 1, 2});
    EXPECT_EQ(c.bereiche(), (QList<_Bereich>{{0, 3, rot}}));

    // Typing over a selection that is exactly the coloured word keeps the colour.
    FarbTextController d(QStringLiteral("{{#FF0000:Hallo}} Welt"));
    // The text stays the same here; the call only records the selection 0 to 5, which the next
    // edit then replaces.
    d.setWert(FarbWert{QStringLiteral("Hallo Welt"), 0, 5});
    d.setWert(FarbWert{QStringLiteral("X Welt"), 1, 1});
    EXPECT_EQ(d.bereiche(), (QList<_Bereich>{{0, 1, rot}}));
}

TEST(FarbText, FaerbenUndEntfaerben) {
    FarbTextController c(QStringLiteral("{{#FF0000:abcdef}} g"));
    // A bare cursor selects nothing, so colouring is refused.
    c.setWert(FarbWert{c.text(), 3, 3});
    EXPECT_FALSE(c.faerbeAuswahl(0xFF00FF00));
    c.setWert(FarbWert{c.text(), 6, 7});
    EXPECT_FALSE(c.faerbeAuswahl(0xFF00FF00));  // only a blank
    // The selection runs backwards, from 4 to 2, and must colour "cd" just like 2 to 4.
    c.setWert(FarbWert{c.text(), 4, 2});
    EXPECT_TRUE(c.faerbeAuswahl(0xFF00FF00));
    EXPECT_EQ(c.gespeichert(), QStringLiteral("{{#FF0000:ab}}{{#00FF00:cd}}{{#FF0000:ef}} g"));
    // The selection survives the colouring, so clearing hits the same two letters and the red runs
    // on both sides stay apart.
    EXPECT_TRUE(c.faerbeAuswahl(std::nullopt));
    EXPECT_EQ(c.gespeichert(), QStringLiteral("{{#FF0000:ab}}cd{{#FF0000:ef}} g"));
}

TEST(FarbText, HoechstensZweihundertSchritte) {
    FarbTextController c(QStringLiteral("{{#FF0000:a}}"));
    QString t = c.text();
    // One edit more than the 200 steps kept, so the first one falls out of the history. Each "x"
    // lands at the end of the run, which grows to 1 + 201 = 202.
    for (int i = 0; i < 201; ++i) {
        t += u'x';
        c.setWert(FarbWert{t, int(t.size()), int(t.size())});
    }
    EXPECT_EQ(c.bereiche(), (QList<_Bereich>{{0, 202, 0xFFFF0000}}));
    // Back to the very first text: that edit was dropped, so the runs are shifted.
    c.setWert(FarbWert{QStringLiteral("a"), 1, 1});
    EXPECT_EQ(c.bereiche(), (QList<_Bereich>{{0, 1, 0xFFFF0000}}));
    // A new edit directly before the way back, so this time the earlier text is still in the
    // history.
    c.setWert(FarbWert{QStringLiteral("ab"), 2, 2});
    c.setWert(FarbWert{QStringLiteral("a"), 1, 1});  // an undo through the history
    EXPECT_EQ(c.bereiche(), (QList<_Bereich>{{0, 1, 0xFFFF0000}}));
}

// Shows a real field with the keyboard focus, holding "rot" in red at 0 to 3 and " grau"
// uncoloured behind it.
class FarbFeldTest : public ::testing::Test {
protected:
    void SetUp() override {
        feld = std::make_unique<FarbFeld>(QStringLiteral("{{#FF0000:rot}} grau"));
        feld->resize(300, 30);
        feld->show();
        QApplication::setActiveWindow(feld.get());
        feld->setFocus();
        // A fatal failure in SetUp keeps the test body from running, so no keys go to an inactive
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(feld.get()));
    }
    void setzeCursor(int pos) {
        QTextCursor c = feld->textCursor();
        c.setPosition(pos);
        // textCursor() returns a copy, so the moved cursor has to be set back.
        feld->setTextCursor(c);
    }
    std::unique_ptr<FarbFeld> feld;
};

TEST_F(FarbFeldTest, TippenInUndNebenDemLauf) {
    QSignalSpy spy(feld.get(), &FarbFeld::bearbeitet);
    // Position 3 is the end of the run, where typed letters take its colour; at 0, before the run,
    // they stay uncoloured.
    setzeCursor(3);
    QTest::keyClicks(feld.get(), QStringLiteral("es"));
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rotes}} grau"));
    setzeCursor(0);
    QTest::keyClicks(feld.get(), QStringLiteral("_"));
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("_{{#FF0000:rotes}} grau"));
    // One signal for each key: two for "es", one for "_".
    EXPECT_EQ(spy.count(), 3);
    // The run is displayed as one extra selection of the editor.
    EXPECT_EQ(feld->extraSelections().size(), 1);
}

TEST_F(FarbFeldTest, RueckgaengigUndWiederherstellenImFeld) {
    setzeCursor(3);
    QTest::keyClicks(feld.get(), QStringLiteral("X"));
    // Two separate edits; undo steps back through both with their runs, redo forward.
    setzeCursor(9);
    // Position 9 is the end of "rotX grau", away from the first edit, so the two keys are undone
    // one at a time.
    QTest::keyClicks(feld.get(), QStringLiteral("!"));
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rotX}} grau!"));
    QTest::keyClick(feld.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rotX}} grau"));
    QTest::keyClick(feld.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rot}} grau"));
    QTest::keyClick(feld.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rotX}} grau"));
}

TEST_F(FarbFeldTest, KompositionUndEnter) {
    setzeCursor(3);
    {
        // Preedit text without a commit string: the input method shows it, but the document does
        // not hold it yet.
        QInputMethodEvent vor(QStringLiteral("ü"), {});
        QApplication::sendEvent(feld.get(), &vor);
    }
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rot}} grau"));  // composing: not yet text
    {
        QInputMethodEvent fertig;
        fertig.setCommitString(QStringLiteral("ü"));
        QApplication::sendEvent(feld.get(), &fertig);
    }
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#FF0000:rotü}} grau"));

    QSignalSpy enter(feld.get(), &FarbFeld::enter);
    QTest::keyClick(feld.get(), Qt::Key_Return, Qt::ControlModifier);
    // The keypad's Enter counts like Return, and its keypad modifier is removed before the signal
    // goes out.
    QTest::keyClick(feld.get(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(enter.count(), 2);
    EXPECT_EQ(enter[0][0].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    EXPECT_EQ(enter[1][0].value<Qt::KeyboardModifiers>(), Qt::NoModifier);
    // Neither key put a line break into the text.
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("rotü grau"));
}

TEST_F(FarbFeldTest, RueckschrittImLeerenFeld) {
    QSignalSpy leer(feld.get(), &FarbFeld::leerZurueck);
    feld->selectAll();
    // This key press still has text to delete, so it only empties the field; the signal needs a
    // field that was empty before the key.
    QTest::keyClick(feld.get(), Qt::Key_Backspace);
    EXPECT_EQ(leer.count(), 0);
    EXPECT_EQ(feld->gespeichert(), QString());
    QTest::keyClick(feld.get(), Qt::Key_Backspace);
    EXPECT_EQ(leer.count(), 1);
}

TEST_F(FarbFeldTest, WertVonAussenNurOhneFokus) {
    // The field has the focus here, so a value from outside must not overwrite what is being
    // typed.
    feld->setGespeichertVonAussen(QStringLiteral("neu"));
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("rot grau"));
    feld->clearFocus();
    feld->setGespeichertVonAussen(QStringLiteral("{{#00FF00:neu}}"));
    EXPECT_EQ(feld->toPlainText(), QStringLiteral("neu"));
    EXPECT_EQ(feld->gespeichert(), QStringLiteral("{{#00FF00:neu}}"));
}

}  // namespace
}  // namespace kulisso
