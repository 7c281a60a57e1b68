// The editor's small controls on the offscreen platform: suggestions of the input field,
// the inline name editor's commit and Escape, the text and position dialogs, the
// wrapping label's remembered heights.

#include "screens/uebertitel/uebertitel_felder.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

// Checks each control by itself, without the editor or any app state: what it offers, measures,
// shows and reports. Focus decides when the input field and the name editor take or report a
// value, so their tests show and activate a window and wait for the focus before typing. Signals
// are counted with spies, while the dialogs give their answer to a callback that the tests wait
// for.
TEST(EingabeFeld, Angebot) {
    const QStringList v{QStringLiteral("Nr. 1"), QStringLiteral("Nr. 12 Arie"), QStringLiteral("Finale")};
    struct Fall {
        const char* text;
        QStringList erwartet;
    };
    // The text is trimmed and may match anywhere in an entry, whatever its case; an empty text
    // offers the full list. "nr. 1" is contained in two entries, but the one equal to it drops
    // out, and for "finale" that leaves nothing.
    const Fall faelle[] = {
        {"", v},
        {"nr. 1", {QStringLiteral("Nr. 12 Arie")}},  // the equal one is not offered
        {"NR. 1", {QStringLiteral("Nr. 12 Arie")}},
        {"ARIE", {QStringLiteral("Nr. 12 Arie")}},
        {" fin ", {QStringLiteral("Finale")}},
        {"finale", {}},
        {"x", {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(_EingabeFeld::_angebotFuer(v, QString::fromUtf8(f.text)), f.erwartet);
    }
}

// The wrapping label answers as a plain wrapping label does, however its text, font and
// the widths asked for change in between (a height remembered too long shows as a cut
// or gaping hint).
TEST(UmbruchLabel, HoeheFolgtTextSchriftUndBreite) {
    const QString kurz = QStringLiteral("Wörter markieren.");
    const QString lang = QStringLiteral("Wörter im Text markieren, dann eine Farbe wählen, und dann noch einmal von vorn.");
    QFont gross = QApplication::font();
    gross.setPixelSize(24);
    struct Schritt {
        QString text;
        bool grosseSchrift;
        int breite;
    };
    // The order matters, since one label goes through all the steps. Returning to width 300 after
    // 60, or changing only the text or the font at the same width, shows a height that was kept
    // wrongly. The last row asks for several widths in turn and then for the first of them again.
    const Schritt schritte[] = {
        {kurz, false, 300}, {kurz, false, 60},  {kurz, false, 300}, {lang, false, 300}, {lang, false, 60},
        {lang, true, 300},  {lang, true, 60},   {lang, false, 300}, {kurz, false, 60},  {lang, false, 100},
        {lang, false, 120}, {lang, false, 140}, {lang, false, 160}, {lang, false, 100},
    };
    QWidget fenster;
    auto* l = new UmbruchLabel(QString(), &fenster);
    // The reference is fixed to plain text and wrapping, so that both labels break the same words.
    auto* vergleich = new QLabel(&fenster);
    vergleich->setTextFormat(Qt::PlainText);
    vergleich->setWordWrap(true);
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(s.text).arg(s.grosseSchrift).arg(s.breite).toStdString());
        for (QLabel* x : {static_cast<QLabel*>(l), vergleich}) {
            x->setText(s.text);
            // The font is set in every step, so a step without the large one goes back to the
            // application's font.
            x->setFont(s.grosseSchrift ? gross : QApplication::font());
        }
        EXPECT_EQ(l->heightForWidth(s.breite), vergleich->heightForWidth(s.breite));
    }
}

TEST(EingabeFeld, TippenUndWertVonAussen) {
    QWidget fenster;
    // The window is the parent of both fields and deletes them, so there is no delete here.
    auto* a = new _EingabeFeld(QStringLiteral("Nr. 1"), {QStringLiteral("Nr. 1"), QStringLiteral("Nr. 2")}, &fenster);
    auto* b = new QLineEdit(&fenster);
    b->move(0, 40);
    fenster.show();
    // Only a widget in the active window can get the keyboard focus, so the waits for hasFocus()
    // depend on this.
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    QSignalSpy spy(a, &_EingabeFeld::geaendert);
    a->setFocus();
    ASSERT_TRUE(warteBis([&] { return a->hasFocus(); }));
    // End puts the cursor behind the text, so that Backspace takes away just the "1".
    QTest::keyClick(a, Qt::Key_End);
    QTest::keyClick(a, Qt::Key_Backspace);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.last().first().toString(), QStringLiteral("Nr. "));
    // "Nr. " is trimmed to "Nr.", which both entries contain and neither equals, so both are
    // offered.
    EXPECT_EQ(a->angeboten(), (QStringList{QStringLiteral("Nr. 1"), QStringLiteral("Nr. 2")}));
    // A value from outside waits while the user types …
    a->setWert(QStringLiteral("Finale"));
    EXPECT_EQ(a->text(), QStringLiteral("Nr. "));
    // … and is taken once the field has lost the focus.
    b->setFocus();
    ASSERT_TRUE(warteBis([&] { return b->hasFocus(); }));
    // The value is passed in again after the focus has gone, so this checks a fresh call and not
    // the earlier one taking effect late.
    a->setWert(QStringLiteral("Finale"));
    EXPECT_EQ(a->text(), QStringLiteral("Finale"));
    EXPECT_EQ(spy.size(), 1);  // not reported as the user's change
    // Choosing an entry puts it into the field and reports it.
    emit a->vervollstaendiger()->activated(QStringLiteral("Nr. 2"));
    // The signal is emitted by hand in place of a click in the popup list, so the popup need not
    // open.
    EXPECT_EQ(a->text(), QStringLiteral("Nr. 2"));
    EXPECT_EQ(spy.last().first().toString(), QStringLiteral("Nr. 2"));
}

class InlineNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        name = new _InlineName(QStringLiteral("Chor"), &fenster);
        anders = new QLineEdit(&fenster);
        anders->move(0, 40);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on an
        // active window and a focused field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
        spy = std::make_unique<QSignalSpy>(name, &_InlineName::umbenennen);
        name->setFocus();
        ASSERT_TRUE(warteBis([&] { return name->hasFocus(); }));
        // With everything selected, the first key replaces "Chor" instead of adding to it.
        name->selectAll();
    }
    // Members are destroyed in reverse order, so the spy goes before the window, which then
    // deletes the two fields it owns.
    QWidget fenster;
    _InlineName* name = nullptr;
    QLineEdit* anders = nullptr;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(InlineNameTest, EscapeStelltWiederHer) {
    QTest::keyClicks(name, QStringLiteral("Volk"));
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), QStringLiteral("Chor"));
    // Escape also gives up the focus, and leaving the field is otherwise a way to commit. The
    // spy's count of 0 shows that this loss of focus reports nothing.
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(spy->size(), 0);
}

TEST_F(InlineNameTest, EnterUebernimmt) {
    QTest::keyClicks(name, QStringLiteral("Volk "));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(name->hasFocus());
    // Enter commits and drops the focus as well, yet the name may be reported only once.
    ASSERT_EQ(spy->size(), 1);
    EXPECT_EQ(spy->first().first().toString(), QStringLiteral("Volk "));  // untrimmed
}

TEST_F(InlineNameTest, LeerUndVerlassenMeldetLeer) {
    // SetUp has selected the whole name, so one Delete empties the field.
    QTest::keyClick(name, Qt::Key_Delete);
    anders->setFocus();
    ASSERT_TRUE(warteBis([&] { return anders->hasFocus(); }));
    ASSERT_EQ(spy->size(), 1);
    // An empty name is reported like any other, so the receiver has to decide what it means.
    EXPECT_EQ(spy->first().first().toString(), QString());
    // Unchanged text, or the same name with blanks, commits nothing.
    name->setFocus();
    // The editor's own name is still "Chor", as nobody has called setName() since the empty
    // report, so this text equals it once trimmed.
    name->setText(QStringLiteral(" Chor "));
    anders->setFocus();
    ASSERT_TRUE(warteBis([&] { return anders->hasFocus(); }));
    EXPECT_EQ(spy->size(), 1);
    // A name from outside shows once the field is left.
    name->setName(QStringLiteral("Volk"));
    EXPECT_EQ(name->text(), QStringLiteral("Volk"));
}

// Waits for the open dialog of type D.
template <typename D>
D* offenerDialog(QWidget& eltern) {
    D* d = nullptr;
    const bool offen = warteBis([&] {
        d = eltern.findChild<D*>();
        return d && d->isVisible();
    });
    return offen ? d : nullptr;
}

TEST(StelleDialog, ErgebnisseTabelle) {
    struct Fall {
        const char* eingabe;  // nullptr: cancelled
        bool enter;
        // An empty answer and a cancelled dialog are different results: an empty string for the
        // one, no value for the other.
        std::optional<QString> erwartet;
    };
    const Fall faelle[] = {
        {" 12a ", true, QStringLiteral("12a")},
        {"B", false, QStringLiteral("B")},
        {"", true, QString()},
        {nullptr, false, std::nullopt},
    };
    for (const Fall& f : faelle) {
        QWidget eltern;
        eltern.show();
        // The outer optional tells whether the callback has run, the inner one holds the answer.
        // After a cancel the outer has a value and the inner has none, so waiting on a single
        // optional would never end.
        std::optional<std::optional<QString>> ergebnis;
        // The call returns while the dialog is still open, so the test can operate it; ergebnis
        // has to outlive it because the callback writes there.
        _StelleDialog::frage(&eltern, QStringLiteral("7"), false, [&](std::optional<QString> r) { ergebnis = r; });
        auto* d = offenerDialog<_StelleDialog>(eltern);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Stelle des Titels"));
        EXPECT_EQ(d->feld()->text(), QStringLiteral("7"));
        EXPECT_EQ(d->feld()->width(), 280);
        if (!f.eingabe) {
            for (auto* k : d->findChildren<QPushButton*>())
                if (k->text() == QStringLiteral("Abbrechen")) k->click();
        } else {
            // This replaces the "7" the dialog was opened with, so the result cannot come from the
            // preset value.
            d->feld()->setText(QString::fromUtf8(f.eingabe));
            if (f.enter) QTest::keyClick(d->feld(), Qt::Key_Return);
            else
                for (auto* k : d->findChildren<QPushButton*>())
                    if (k->text() == QStringLiteral("Fertig")) k->click();
        }
        ASSERT_TRUE(warteBis([&] { return ergebnis.has_value(); }));
        EXPECT_EQ(*ergebnis, f.erwartet);
    }
    QWidget eltern;
    // The dialog lives on the stack and is declared after its parent, so it is destroyed first and
    // the parent does not try to delete it.
    _StelleDialog englisch(QString(), true, &eltern);
    EXPECT_EQ(englisch.windowTitle(), QStringLiteral("Position of the title"));
    EXPECT_EQ(englisch.feld()->placeholderText(), QStringLiteral("Bar or rehearsal mark"));
}

TEST(TextDialog, GibtUngetrimmtZurueck) {
    QWidget eltern;
    eltern.show();
    std::optional<std::optional<QString>> ergebnis;
    _TextDialog::frage(&eltern, QStringLiteral("Neue Rolle …"), QString(), QStringLiteral("Abbrechen"),
                       QStringLiteral("Fertig"), [&](std::optional<QString> r) { ergebnis = r; });
    auto* d = offenerDialog<_TextDialog>(eltern);
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->feld(), QStringLiteral(" Sarastro "));
    QTest::keyClick(d->feld(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(warteBis([&] { return ergebnis.has_value(); }));
    // The blanks around the name stay, unlike in the position dialog, which turns " 12a " into
    // "12a"; trimming is left to the caller.
    EXPECT_EQ(*ergebnis, std::optional<QString>(QStringLiteral(" Sarastro ")));
}

}  // namespace
}  // namespace kulisso
