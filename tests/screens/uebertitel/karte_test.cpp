// The title card: head row with running number, role and position buttons and the
// selected card's actions, line counts against the limit, role dots per line, removing
// and splitting titles.

#include "ut_zustand.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/uebertitel_felder.h"
#include "screens/uebertitel/farb_feld.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

namespace ut = AppStateUebertitelOps;

// Tests fill the state `s` first and then look at the editor `ed` built from it. Cards are
// addressed by title id and their parts by object name, so renaming an object in the card breaks
// these lookups.
class Karte : public test::UtEditorTest {
protected:
    // The titles are in the state before the editor is shown, so its first build already has them.
    // The width matters because head row and buttons change their layout with it.
    void oeffne(QList<UebertitelTitel> titel, int breite = 1400) {
        s->currentProduction()->uebertitel = std::move(titel);
        s->notifyListeners();
        editorZeigen(breite);
    }
    _TitelKarte* karte(const QString& id) { return ed->liste()->karte(id); }
    // Collects the named parts of one card that are not hidden. isHidden() looks at the widget's
    // own flag and not at its ancestors, so a part still counts when something around it is not on
    // screen. The pointers belong to the card, so fetch them again after a change that may rebuild
    // it.
    template <typename W>
    QList<W*> teile(const QString& id, const QString& name) {
        // Widgets added to a shown card appear with the next turn of the event loop.
        QTest::qWait(1);
        QList<W*> r;
        for (W* w : karte(id)->findChildren<W*>(name))
            if (!w->isHidden()) r << w;
        return r;
    }
    // The texts come in the order findChildren yields them, and the expected lists rely on that
    // being the order of the lines.
    QStringList texte(const QString& id, const QString& name) {
        QStringList r;
        for (QLabel* l : teile<QLabel>(id, name)) r << l->text();
        return r;
    }
};

// Number and position stay empty, so a test that needs a position has to enter it through the
// card.
UebertitelTitel ktTitel(const QString& id, QList<UebertitelStimme> stimmen) {
    return UebertitelTitel(id, {}, {}, 0, {}, std::move(stimmen));
}
UebertitelStimme ktStimme(const QString& rolle, QStringList zeilen) {
    return UebertitelStimme(rolle, std::nullopt, std::move(zeilen));
}

TEST_F(Karte, Leertitel) {
    oeffne({ktTitel(QStringLiteral("a"), {})});
    QStringList labels;
    for (QLabel* l : karte(QStringLiteral("a"))->findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Leertitel")));
    EXPECT_TRUE(labels.contains(QStringLiteral("LEINWAND DUNKEL")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Ü 1")));
    // Voice index -1 addresses the hint field of a title instead of a line of a voice. The other
    // members are title id, line index and whether the second language is meant.
    FarbFeld* hinweis = karte(QStringLiteral("a"))->feld(_Adresse{QStringLiteral("a"), -1, 0, false});
    ASSERT_NE(hinweis, nullptr);
    EXPECT_EQ(hinweis->placeholderText(), QStringLiteral("Hinweis, etwa eine Regieanweisung"));
    // With no voice there is no line to extend and no role to choose, so both buttons are missing.
    // Removing the title must still be possible.
    EXPECT_TRUE(teile<QToolButton>(QStringLiteral("a"), QStringLiteral("zeileDazu")).isEmpty());
    EXPECT_TRUE(teile<QToolButton>(QStringLiteral("a"), QStringLiteral("rollenKnopf")).isEmpty());
    EXPECT_EQ(teile<QToolButton>(QStringLiteral("a"), QStringLiteral("titelEntfernen")).size(), 1);
}

TEST_F(Karte, ZeichenZahlen) {
    ut::uebertitelGrenzenSetzen(*s, 10, 4);
    // " Chor " is trimmed to 4 characters, plus 3 for the separator and 2 for "Ja" gives 9. The
    // next line shows "Ja Nein", which is 7 without its markup. The voice without a role adds
    // nothing, so its lines stay at 10 and 11.
    oeffne({ktTitel(QStringLiteral("a"), {ktStimme(QStringLiteral(" Chor "), {QStringLiteral("Ja"), QStringLiteral("{{#FF0000:Ja}} Nein")}),
                                          ktStimme(QString(), {QStringLiteral("0123456789"), QStringLiteral("0123456789x")})}),
            ktTitel(QStringLiteral("b"), {ktStimme(QStringLiteral("Chor"), {QStringLiteral("Ja")})})});
    // Role name and " : " count in the first line of a voice when several sing.
    EXPECT_EQ(texte(QStringLiteral("a"), QStringLiteral("zeichenZahl")),
              (QStringList{QStringLiteral("9"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("11")}));
    // A single voice shows no role on the line, so the count is 2 and not 9.
    EXPECT_EQ(texte(QStringLiteral("b"), QStringLiteral("zeichenZahl")), QStringList{QStringLiteral("2")});
    // Indexes 2 and 3 are the lines of the second voice, one exactly at the limit of 10 and one a
    // character over it.
    const auto zahlen = teile<QLabel>(QStringLiteral("a"), QStringLiteral("zeichenZahl"));
    EXPECT_FALSE(zahlen[2]->font().bold());  // at the limit
    EXPECT_TRUE(zahlen[3]->font().bold());   // one more
    EXPECT_EQ(zahlen[3]->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFE0A03A));
}

TEST_F(Karte, ZeilenPunkteNurAufDerGewaehltenKarte) {
    // Only "A" is a stored role. "B" exists merely as the name on a voice, yet its dot must still
    // name it in the tooltip.
    s->currentProduction()->uebertitelRollen = {UebertitelRolle(QStringLiteral("ra"), QStringLiteral("A"))};
    oeffne({ktTitel(QStringLiteral("a"), {ktStimme(QStringLiteral("A"), {QStringLiteral("x")})}),
            ktTitel(QStringLiteral("b"), {ktStimme(QStringLiteral("A"), {QStringLiteral("x")}),
                                          ktStimme(QStringLiteral("B"), {QStringLiteral("y")})})});
    ed->waehle(QStringLiteral("a"));
    EXPECT_TRUE(teile<QToolButton>(QStringLiteral("a"), QStringLiteral("zeilenRolle")).isEmpty());  // one line
    EXPECT_TRUE(teile<QToolButton>(QStringLiteral("b"), QStringLiteral("zeilenRolle")).isEmpty());  // not selected
    // This card meets both conditions: it is selected and has more than one line across its
    // voices. It then shows one dot for each line and one head for each voice.
    ed->waehle(QStringLiteral("b"));
    const auto punkte = teile<QToolButton>(QStringLiteral("b"), QStringLiteral("zeilenRolle"));
    ASSERT_EQ(punkte.size(), 2);
    EXPECT_EQ(punkte[1]->toolTip(), QStringLiteral("B · Rolle dieser Zeile wählen"));
    EXPECT_EQ(teile<QToolButton>(QStringLiteral("b"), QStringLiteral("stimmenKopf")).size(), 2);
    // The dot of the second voice's line opens the menu for that line.
    QTest::mouseClick(punkte[1], Qt::LeftButton);
    // The menu may open after the click has returned, so the test polls for it. The visibility
    // check passes over menus that are closed but still children of the editor.
    QMenu* m = nullptr;
    ASSERT_TRUE(warteBis([&] {
        for (QMenu* x : ed->findChildren<QMenu*>(QStringLiteral("rollenMenue")))
            if (x->isVisible()) m = x;
        return m != nullptr;
    }));
    // Triggering the action directly avoids working out its position in the popup. The menu is
    // then closed by hand, since trigger() does not do that.
    for (QAction* a : m->actions())
        if (a->text() == QStringLiteral("A")) a->trigger();
    m->close();
    // The line "y" moves from B to A. Its neighbour already sings as A, so the two voices join
    // into one with the lines x and y instead of leaving two voices of the same role.
    const UebertitelTitel t = ut::uebertitel(*s)[1];
    ASSERT_EQ(t.stimmen().size(), 1);
    EXPECT_EQ(t.stimmen()[0].zeilen(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

TEST_F(Karte, EntfernenWaehltDenNachfolger) {
    struct Fall {
        int anzahl;
        int weg;
        std::optional<QString> danach;
    };
    // Removing the last of three titles (t2) selects its predecessor t1, and removing the first
    // (t0) selects t1, which moves up into its place. With a single title nothing is left to
    // select.
    const Fall faelle[] = {{1, 0, std::nullopt}, {3, 2, QStringLiteral("t1")}, {3, 0, QStringLiteral("t1")}};
    for (const Fall& f : faelle) {
        QList<UebertitelTitel> l;
        for (int i = 0; i < f.anzahl; ++i) l << ktTitel(QStringLiteral("t%1").arg(i), {ktStimme({}, {QStringLiteral("x")})});
        oeffne(l);
        const QString id = QStringLiteral("t%1").arg(f.weg);
        ed->waehle(id);
        const auto knopf = teile<QToolButton>(id, QStringLiteral("titelEntfernen"));
        ASSERT_EQ(knopf.size(), 1);
        QTest::mouseClick(knopf[0], Qt::LeftButton);
        EXPECT_EQ(ut::uebertitel(*s).size(), f.anzahl - 1);
        EXPECT_EQ(ed->_gewaehlterTitel, f.danach);
        // Dropping the editor makes the next case start with a fresh one that carries no selection
        // over.
        ed.reset();
    }
}

TEST_F(Karte, StelleUeberDenDialog) {
    oeffne({ktTitel(QStringLiteral("a"), {ktStimme({}, {QStringLiteral("x")})})});
    // The button is looked up afresh on each call because an edit may rebuild the card and leave
    // an older pointer dangling. value(0) gives a null pointer for an empty list, which the
    // assertion below catches.
    const auto stelle = [&] { return teile<QToolButton>(QStringLiteral("a"), QStringLiteral("stellenKnopf")).value(0); };
    ASSERT_NE(stelle(), nullptr);
    EXPECT_TRUE(stelle()->text().endsWith(QStringLiteral("Stelle")));
    // An ASSERT inside a lambda leaves only the lambda, and it needs a void return type. The test
    // itself would go on after such a failure.
    const auto eingeben = [&](const QString& text) {
        QTest::mouseClick(stelle(), Qt::LeftButton);
        _StelleDialog* d = nullptr;
        ASSERT_TRUE(warteBis([&] {
            d = ed->findChild<_StelleDialog*>();
            return d && d->isVisible();
        }));
        d->feld()->setText(text);
        QTest::keyClick(d->feld(), Qt::Key_Return);
        // Waits until the dialog is gone and not just closed. Otherwise the next call could find
        // the old dialog with findChild and type into it.
        EXPECT_TRUE(warteBis([&] { return !ed->findChild<_StelleDialog*>(); }));
        QTest::qWait(1);
    };
    eingeben(QStringLiteral(" T. 12 "));
    EXPECT_EQ(ut::uebertitel(*s)[0].stelle(), QStringLiteral("T. 12"));
    EXPECT_TRUE(stelle()->text().endsWith(QStringLiteral("T. 12")));
    // An empty answer is a valid one here: it clears the position, and the button returns to its
    // neutral text.
    eingeben(QString());
    EXPECT_EQ(ut::uebertitel(*s)[0].stelle(), QString());
    EXPECT_TRUE(stelle()->text().endsWith(QStringLiteral("Stelle")));
}

TEST_F(Karte, ZeileDazuSchmalUndBreit) {
    // One width from each side of the layout change. The 900 in the check below merely separates
    // these two values and does not prove where the change happens.
    for (int breite : {700, 1400}) {
        oeffne({ktTitel(QStringLiteral("a"), {ktStimme({}, {QStringLiteral("x")})})}, breite);
        ed->waehle(QStringLiteral("a"));
        QTest::qWait(1);
        const auto dazu = teile<QToolButton>(QStringLiteral("a"), QStringLiteral("zeileDazu"));
        ASSERT_EQ(dazu.size(), 1);
        EXPECT_EQ(dazu[0]->text(), breite < 900 ? QStringLiteral("+") : QStringLiteral("+ Zeile"));
        // The narrow layout shortens the label to "+", so the tooltip has to say what the button
        // does. It is required in both widths.
        EXPECT_FALSE(dazu[0]->toolTip().isEmpty());
        QTest::mouseClick(dazu[0], Qt::LeftButton);
        EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen().size(), 2);
        // The added line has index 1 in voice 0, and the cursor must move there. The focus follows
        // later than the change to the state, hence the wait.
        ASSERT_TRUE(warteBis([&] {
            return ed->_fokusZeile && *ed->_fokusZeile == _Adresse{QStringLiteral("a"), 0, 1, false};
        }));
        ed.reset();
    }
}

TEST_F(Karte, StrgEnterTeiltBeideStimmen) {
    oeffne({ktTitel(QStringLiteral("a"), {ktStimme(QStringLiteral("A"), {QStringLiteral("a1"), QStringLiteral("a2")}),
                                          ktStimme(QStringLiteral("B"), {QStringLiteral("b1"), QStringLiteral("b2")})})});
    FarbFeld* erste = karte(QStringLiteral("a"))->feld(_Adresse{QStringLiteral("a"), 0, 0, false});
    erste->setFocus();
    QTest::keyClick(erste, Qt::Key_Return, Qt::ControlModifier);  // first line: nothing
    EXPECT_EQ(ut::uebertitel(*s).size(), 1);
    FarbFeld* zweite = karte(QStringLiteral("a"))->feld(_Adresse{QStringLiteral("a"), 0, 1, false});
    zweite->setFocus();
    // The Enter key of the number pad arrives as Key_Enter with its own modifier. A check for
    // Key_Return or for exactly Ctrl would miss it.
    QTest::keyClick(zweite, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].stimmen()[1].zeilen(), QStringList{QStringLiteral("b1")});
    EXPECT_EQ(l[1].stimmen()[0].zeilen(), QStringList{QStringLiteral("a2")});
    EXPECT_EQ(l[1].stimmen()[1].zeilen(), QStringList{QStringLiteral("b2")});
    EXPECT_EQ(ed->_gewaehlterTitel, l[1].id());
    ASSERT_TRUE(warteBis([&] {
        return ed->_fokusZeile && *ed->_fokusZeile == _Adresse{l[1].id(), 0, 0, false};
    }));
}

TEST_F(Karte, KopfleisteEinOderZweiZeilig) {
    oeffne({ktTitel(QStringLiteral("a"), {ktStimme({}, {QStringLiteral("x")})})}, 1400);
    EXPECT_TRUE(ed->kopfEinzeilig());  // the list column is 764 wide
    // Resizing alone has to switch the layout, without any change to the state.
    ed->resize(1000, 900);
    EXPECT_FALSE(ed->kopfEinzeilig());
    // grab() renders the widget, so the narrow layout is really painted once as well as computed.
    EXPECT_FALSE(ed->grab().isNull());
    ed->resize(1400, 900);
    EXPECT_TRUE(ed->kopfEinzeilig());
}

TEST_F(Karte, VorschauEinesLeerenTitels) {
    // Title a has a voice, but its text is blank once the markup is taken off, and title b has no
    // voice at all. The preview treats both as empty.
    oeffne({ktTitel(QStringLiteral("a"), {ktStimme({}, {QStringLiteral(" {{#FF0000: }} ")})}),
            ktTitel(QStringLiteral("b"), {}), ktTitel(QStringLiteral("c"), {ktStimme({}, {QStringLiteral("x")})})});
    for (const char* id : {"a", "b"}) {
        ed->waehle(QString::fromUtf8(id));
        auto* leer = ed->inspektor()->findChild<QLabel*>(QStringLiteral("vorschauLeer"));
        ASSERT_NE(leer, nullptr) << id;
        EXPECT_EQ(leer->text(), QStringLiteral("LEER"));
        // isVisibleTo() asks whether the widget would show if the editor did, so the answer does
        // not depend on the state of the window.
        EXPECT_FALSE(ed->farbBereich()->isVisibleTo(ed.get()));
    }
    // The loop ended on b, so the hint is checked for the title without voices.
    EXPECT_TRUE(ed->leertitelHinweis()->isVisibleTo(ed.get()));
    ed->waehle(QStringLiteral("c"));
    QTest::qWait(1);  // the old preview goes with the next turn of the event loop
    EXPECT_EQ(ed->inspektor()->findChild<QLabel*>(QStringLiteral("vorschauLeer")), nullptr);
    EXPECT_TRUE(ed->farbBereich()->isVisibleTo(ed.get()));
}

}  // namespace
}  // namespace kulisso
