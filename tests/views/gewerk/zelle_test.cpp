// The inline cell of department lists: typing is reported key by key and never undone
// by the list's answer, a value from elsewhere replaces the text unless the user typed
// since the last rebuild, and the commit-on-leave mode reports once per change.

#include "views/gewerk/zelle.h"

#include "gemeinsam/warten.h"
#include "views/ansicht_hilfe.h"
#include "views/stil/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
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
        // Being edited, the cursor goes to the end of the new text, as in a field; not
        // being edited, the cell shows the text from its start.
        if (f.ersetzt) EXPECT_EQ(z->zeile()->cursorPosition(), f.fokussiert ? 3 : 0);
        // A rebuild resets the typing flag: the next outside value always replaces.
        z->setZellText(QStringLiteral("danach"));
        EXPECT_EQ(z->text(), QStringLiteral("danach"));
        delete z;
    }
}

// A text longer than its cell, not being edited: the cell shows its start, whether the
// list set it anew, the cell has its field, or the user typed and left, as the same cell
// built with that text shows it.
TEST_F(ZelleTest, NichtBearbeitetZeigtDenAnfangDesTexts) {
    const QString lang = QStringLiteral("Frontlicht warm - PAR 64 CP62 - Buehne links vorn, Zug 3");
    const auto bild = [](_Cell* z) {
        QImage b(z->size(), QImage::Format_ARGB32_Premultiplied);
        b.fill(Qt::white);
        z->render(&b);
        return b;
    };
    struct Fall {
        const char* name;
        bool feld;     // the cell has made its field
        bool getippt;  // the user typed at the end and left the cell
    };
    for (const Fall& f : {Fall{"gemalt, von der Liste gesetzt", false, false}, Fall{"mit Feld, von der Liste gesetzt", true, false},
                          Fall{"getippt und verlassen", true, true}}) {
        SCOPED_TRACE(f.name);
        _Cell* vorbild = zelle(lang);
        if (f.feld) vorbild->zeile();
        _Cell* z = zelle(QStringLiteral("kurz"));
        if (f.feld) z->zeile();
        if (f.getippt) {
            fokus(z);
            z->zeile()->selectAll();
            QTest::keyClicks(z->editor(), lang.chopped(1));
            QTest::keyClicks(z->editor(), lang.right(1));
            weg();
            vorbild->setZellText(lang);
        } else {
            weg();
            z->setZellText(lang);
        }
        ASSERT_EQ(z->text(), lang);
        ASSERT_GT(QFontMetrics(z->font()).horizontalAdvance(lang), z->width());
        EXPECT_EQ(bild(z), bild(vorbild));
        delete z;
        delete vorbild;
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

// A cell paints its text until it makes its field; the field, once made, shows the same
// pixels, with and without the application's style sheet.
TEST_F(ZelleTest, GemaltWieMitFeld) {
    struct Fall {
        const char* name;
        QString anfang;
        QString gesetzt;  // given by the list afterwards (the cursor goes to the end)
        bool mittig;
    };
    const QString lang = QStringLiteral("Ein sehr langer Text, der nicht in die Zelle passt, Ende");
    const Fall faelle[] = {
        {"leer mit Hinweis", QString(), QString(), false},
        {"kurz", QStringLiteral("Degen"), QString(), false},
        {"kurz gesetzt", QString(), QStringLiteral("Degen"), false},
        {"lang von Anfang", lang, QString(), false},
        {"lang gesetzt", QString(), lang, false},
        {"mittig", QStringLiteral("12"), QString(), true},
        {"Zeilenumbruch", QStringLiteral("a\nb"), QString(), false},
        // Marks stacked above and below: the ink may stand taller than the line.
        {"hohe Tinte", QStringLiteral("\u00C5\u0301\u0308 g\u0327\u0328\u0323"), QString(), false},
    };
    // Plain, then in both themes as the application applies them (palette, font, style
    // sheet).
    const QPalette palette = QApplication::palette();
    const QFont schrift = QApplication::font();
    const bool dunkel = AppTheme::dunkel;
    for (const int thema : {-1, 0, 1}) {
        if (thema >= 0) AppTheme::anwenden(thema ? AppTheme::dark() : AppTheme::light());
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (thema < 0 ? "" : thema ? ", dunkel" : ", hell"));
            _Cell::Optionen o;
            o.platzhalter = QStringLiteral("Verantwortlich");
            o.mittig = f.mittig;
            _Cell* z = zelle(f.anfang, o);
            if (!f.gesetzt.isEmpty()) z->setZellText(f.gesetzt);
            ASSERT_FALSE(z->hatEditor());
            const QImage gemalt = z->grab().toImage();
            ASSERT_NE(z->zeile(), nullptr);
            ASSERT_TRUE(z->hatEditor());
            QCoreApplication::processEvents();
            const QImage mitFeld = z->grab().toImage();
            EXPECT_EQ(mitFeld, gemalt);
            if (mitFeld != gemalt && qEnvironmentVariableIsSet("ZELLE_BILDER")) {
                gemalt.save(QStringLiteral("/tmp/zelle_%1_%2_gemalt.png").arg(thema).arg(f.name));
                mitFeld.save(QStringLiteral("/tmp/zelle_%1_%2_feld.png").arg(thema).arg(f.name));
            }
            delete z;
        }
    }
    qApp->setStyleSheet(QString());
    QApplication::setPalette(palette);
    QApplication::setFont(schrift);
    AppTheme::setMode(dunkel);
}

// Tab and Shift+Tab go from cell to cell in their order and a click lands in the field
// where it was made, whether or not the cells have made their fields.
TEST_F(ZelleTest, TabUndKlickErreichenDasFeld) {
    fenster->resize(700, 200);
    _Cell* a = zelle(QStringLiteral("eins"));
    _Cell* b = zelle(QStringLiteral("zwei"));
    _Cell* c = zelle(QStringLiteral("drei drei"));
    b->move(210, 0);
    c->move(420, 0);
    auto* danach = new QLineEdit(fenster.get());
    danach->move(0, 160);
    danach->show();
    ablenkung->setFocus(Qt::OtherFocusReason);
    QWidget::setTabOrder(ablenkung, a);
    QWidget::setTabOrder(c, danach);
    QCoreApplication::processEvents();

    QTest::keyClick(ablenkung, Qt::Key_Tab);
    EXPECT_TRUE(a->hatFokus());
    EXPECT_FALSE(b->hatEditor());
    // Tab selects the whole text, as it does in a line edit.
    EXPECT_EQ(a->zeile()->selectedText(), QStringLiteral("eins"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(b->hatFokus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(c->hatFokus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), danach);
    QTest::keyClick(danach, Qt::Key_Backtab);
    EXPECT_TRUE(c->hatFokus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(b->hatFokus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(a->hatFokus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), ablenkung);

    // A click into a cell without a field: the field takes the focus with the cursor
    // where the click was, and typing reaches the list.
    _Cell* d = zelle(QStringLiteral("vier"));
    d->move(0, 60);
    ASSERT_FALSE(d->hatEditor());
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 12, d->height() / 2));
    ASSERT_TRUE(d->hatFokus());
    EXPECT_EQ(d->zeile()->cursorPosition(), 4);
    gemeldet.clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    EXPECT_EQ(gemeldet, QStringList({"vier!"}));
    QTest::mouseClick(d->zeile(), Qt::LeftButton, {}, QPoint(1, d->zeile()->height() / 2));
    EXPECT_EQ(d->zeile()->cursorPosition(), 0);

    // Assistive tools see a cell without its field as a text field with its value, and
    // its focus action makes the field and gives it the focus.
    _Cell::Optionen o;
    o.platzhalter = QStringLiteral("Telefon");
    _Cell* e = zelle(QStringLiteral("0171"), o);
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(e);
    ASSERT_NE(zugang, nullptr);
    EXPECT_EQ(zugang->role(), QAccessible::EditableText);
    EXPECT_EQ(zugang->text(QAccessible::Value), QStringLiteral("0171"));
    EXPECT_EQ(zugang->text(QAccessible::Name), QStringLiteral("Telefon"));
    ASSERT_NE(zugang->actionInterface(), nullptr);
    zugang->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(e->hatFokus());
}

}  // namespace
}  // namespace kulisso::test
