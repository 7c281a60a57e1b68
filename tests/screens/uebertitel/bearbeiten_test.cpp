// The surtitle editor driven as a user would: creating the first title, typing, Enter,
// Ctrl+Enter, Backspace in an empty line, colouring the selection, the lazy list and
// the sidebar at the width where it appears.

#include "ut_zustand.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/uebertitel/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/farb_feld.h"
#include "screens/uebertitel/uebertitel_rollen.h"
#include "views/knoepfe/primary_button.h"
#include "views/stil/theme.h"

#include "views/programm/tour_anker.h"
#include "gemeinsam/warten.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

using kulisso::test::warteBis;

namespace kulisso {
namespace {

namespace ut = AppStateUebertitelOps;

// Fills the current production's title list, opens the editor on it, sends real key presses and
// clicks, and reads the result back from the app state. The fixture supplies the shared state
// object and the editor pointer. Tests that need titles store them first and open the editor
// afterwards, then fetch line fields by address from the cards of the list. Focus moves and
// rebuilds may arrive late, so the tests wait or poll before they look up a field or widget again.
class Bearbeiten : public test::UtEditorTest {
protected:
    void oeffne(int breite = 1400, int hoehe = 900) {
        editorZeigen(breite, hoehe);
    }
    // The line field that holds the focus, waiting for it to arrive.
    FarbFeld* fokusFeld() {
        // The cast gives null both for no focus and for a focus on another kind of widget, so the
        // poll goes on until a line field has it. After a timeout the caller gets null and has to
        // check for it.
        FarbFeld* f = nullptr;
        const bool da = warteBis([&] {
            f = qobject_cast<FarbFeld*>(QApplication::focusWidget());
            return f != nullptr;
        });
        return da ? f : nullptr;
    }
    // Replaces the whole list without going through the editor's operations, so the listeners have
    // to be notified by hand.
    void setze(QList<UebertitelTitel> titel) {
        s->currentProduction()->uebertitel = std::move(titel);
        s->notifyListeners();
    }
};

// Builds a title with exactly one voice, so the tests can read its lines back through
// stimmen()[0].
UebertitelTitel titel(const QString& id, QStringList zeilen, const QString& nummer = {}, const QString& rolle = {}) {
    return UebertitelTitel(id, nummer, {}, 0, {}, {UebertitelStimme(rolle, std::nullopt, std::move(zeilen))});
}

// Whether the ink of a grabbed text stays off the image's top and bottom rows (a cut
// line of text reaches the edge), and there is ink at all.
bool tinteGanz(const QImage& bild) {
    // The top left pixel stands for the background, so the image must not be empty and its corner
    // must be free of ink.
    const QRgb grund = bild.pixel(0, 0);
    int oben = -1, unten = -1;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QRgb p = bild.pixel(x, y);
            // Grey and alpha differences are added up, so faint smoothing at letter edges is not
            // taken for ink. On an opaque background of grey 30, a pixel of grey 80 differs by 50
            // and is skipped, while one of grey 100 differs by 70 and counts.
            if (std::abs(qGray(p) - qGray(grund)) + std::abs(qAlpha(p) - qAlpha(grund)) < 60) continue;
            if (oben < 0) oben = y;
            unten = y;
        }
    // A first row of -1 (no ink) and of 0 (ink at the top edge) both fail the first test. In an
    // image 28 rows high, ink from row 6 to 20 passes, and ink reaching row 27 fails.
    return oben > 0 && unten >= oben && unten < bild.height() - 1;
}

// With the program's style sheet, at a laptop's and a desktop's size: every line field
// holds its font's line within its margins, its text shows whole, and a role's name
// field holds its line too. (The wide inner spacing of ordinary fields once left a
// line field of 28 pixels a few pixels for its letters.)
TEST_F(Bearbeiten, ZeilenfelderUndRollennamenZeigenGanzeBuchstaben) {
    // Font and palette belong to the whole application, so they are kept here and put back at the
    // end; otherwise later tests in this process would measure with the theme's values.
    const QFont schriftVorher = QApplication::font();
    const QPalette farbenVorher = QApplication::palette();
    AppTheme::anwenden(AppTheme::dark());
    setze({titel(QStringLiteral("t"), {QStringLiteral("Zu Hilfe! Zu Hilfe!"), QStringLiteral("Sonst bin ich verloren")},
                 QStringLiteral("Nr. 1"), QStringLiteral("Tamino")),
           titel(QStringLiteral("u"), {QStringLiteral("Papageno, gib acht")}, QStringLiteral("Nr. 2"), QStringLiteral("Pamina"))});
    for (const QSize groesse : {QSize(1280, 800), QSize(1600, 1000)}) {
        SCOPED_TRACE(groesse.width());
        oeffne(groesse.width(), groesse.height());
        QCoreApplication::processEvents();
        int felder = 0;
        for (FarbFeld* f : ed->findChildren<FarbFeld*>()) {
            // An empty field has no ink and would fail the picture check, so it is passed over, as
            // are hidden ones.
            if (!f->isVisibleTo(ed.get()) || f->toPlainText().isEmpty()) continue;
            ++felder;
            // The document margin counts twice, once above and once below the line.
            EXPECT_GE(f->viewport()->height(), QFontMetrics(f->font()).height() + 2 * FarbFeld::kDokumentRand)
                << f->toPlainText().toStdString();
            EXPECT_TRUE(tinteGanz(f->viewport()->grab().toImage())) << f->toPlainText().toStdString();
        }
        // Without a minimum count the loop would pass even if it found no field. The two titles
        // hold three lines of text between them.
        EXPECT_GE(felder, 3);
        int namen = 0;
        for (QLineEdit* e : ed->rollenBereich()->findChildren<QLineEdit*>()) {
            if (!e->isVisibleTo(ed.get())) continue;
            ++namen;
            // The option is filled by hand because QLineEdit keeps its own initialisation
            // protected. The style then answers with the rectangle left for the text, from which
            // the text margins still have to be taken.
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            const QRect innen = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
            EXPECT_GE(innen.height(), QFontMetrics(e->font()).height()) << e->text().toStdString();
        }
        // The names are only demanded where the roles area shows at this width; Tamino and Pamina
        // make two.
        if (ed->rollenBereich()->isVisibleTo(ed.get())) EXPECT_GE(namen, 2);
        ed.reset();
    }
    // The checks above are EXPECTs, which do not leave the test, so this clean-up is reached after
    // a failed check too. An ASSERT up there would skip it.
    qApp->setStyleSheet(QString());
    QApplication::setFont(schriftVorher);
    QApplication::setPalette(farbenVorher);
}

TEST_F(Bearbeiten, ErsterTitelUndTippen) {
    oeffne();
    EXPECT_TRUE(ed->leerAnsicht()->isVisible());
    PrimaryButton* erster = nullptr;
    for (auto* k : ed->leerAnsicht()->findChildren<PrimaryButton*>())
        if (k->label().contains(QStringLiteral("Ersten Titel"))) erster = k;
    ASSERT_NE(erster, nullptr);
    QTest::mouseClick(erster, Qt::LeftButton);
    ASSERT_EQ(ut::uebertitel(*s).size(), 1);
    // The guided tour points at the first title's card.
    QTest::qWait(0);
    EXPECT_EQ(tourAnchor(QStringLiteral("uebertitelKarte"))->element(), ed->liste()->karte(ut::uebertitel(*s)[0].id()));
    FarbFeld* f = fokusFeld();
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f, QStringLiteral("Zu Hilfe"));
    // The text is in the state right after the keys, with no Enter or loss of focus needed.
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen(), QStringList{QStringLiteral("Zu Hilfe")});
    // The rebuild after each key keeps the same field with its cursor.
    QTest::qWait(0);
    EXPECT_EQ(QApplication::focusWidget(), f);
    // "Zu Hilfe" has 8 characters, so the cursor must still stand behind the last one.
    EXPECT_EQ(f->textCursor().position(), 8);
}

TEST_F(Bearbeiten, EnterZeileDannNeuerTitel) {
    setze({titel(QStringLiteral("t"), {QStringLiteral("eins")}, QStringLiteral("Nr. 1"), QStringLiteral("Tamino"))});
    oeffne();
    FarbFeld* f = ed->liste()->karte(QStringLiteral("t"))->feld(_Adresse{QStringLiteral("t"), 0, 0, false});
    ASSERT_NE(f, nullptr);
    f->setFocus();
    QTest::keyClick(f, Qt::Key_Return);  // below the limit: a line
    ASSERT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen().size(), 2);
    FarbFeld* zwei = nullptr;
    // The old field may keep the focus for a moment, so the poll asks for a different field, not
    // just for any.
    ASSERT_TRUE(warteBis([&] {
        zwei = qobject_cast<FarbFeld*>(QApplication::focusWidget());
        return zwei && zwei != f;
    }));
    QTest::keyClicks(zwei, QStringLiteral("zwei"));
    // The keypad sends Key_Enter where the main key sends Key_Return, so the two presses in this
    // test cover both codes.
    QTest::keyClick(zwei, Qt::Key_Enter, Qt::KeypadModifier);  // full, last line: next title
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].nummer(), u"Nr. 1");
    EXPECT_EQ(l[1].stimmen()[0].rolle(), u"Tamino");
    // The focused line is optional and is tested before it is read.
    ASSERT_TRUE(warteBis([&] { return ed->_fokusZeile && ed->_fokusZeile->titel == l[1].id(); }));
    EXPECT_EQ(ed->_gewaehlterTitel, l[1].id());
}

TEST_F(Bearbeiten, StrgEnterTeiltUndRueckschrittEntfernt) {
    setze({titel(QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral(""), QStringLiteral("c")})});
    oeffne();
    // The third value of the address is the line index, so 1 picks the empty line between a and c.
    FarbFeld* leer = ed->liste()->karte(QStringLiteral("t"))->feld(_Adresse{QStringLiteral("t"), 0, 1, false});
    leer->setFocus();
    QTest::keyClick(leer, Qt::Key_Backspace);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QTest::qWait(0);
    // After the removal c has moved up from index 2 to 1, so its field is looked up anew once the
    // rebuild has had its turn.
    FarbFeld* c = ed->liste()->karte(QStringLiteral("t"))->feld(_Adresse{QStringLiteral("t"), 0, 1, false});
    ASSERT_NE(c, nullptr);
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Return, Qt::ControlModifier);
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].stimmen()[0].zeilen(), QStringList{QStringLiteral("c")});
    EXPECT_EQ(ed->_gewaehlterTitel, l[1].id());
}

TEST_F(Bearbeiten, FarbknopfFaerbtDieAuswahl) {
    setze({titel(QStringLiteral("t"), {QStringLiteral("Hallo Welt")})});
    oeffne();
    FarbFeld* f = ed->liste()->karte(QStringLiteral("t"))->feld(_Adresse{QStringLiteral("t"), 0, 0, false});
    f->setFocus();
    QTextCursor cur = f->textCursor();
    cur.setPosition(0);
    cur.setPosition(5, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection of positions 0 to 5, "Hallo", takes effect
    // only when the cursor is set back.
    f->setTextCursor(cur);
    QTest::mouseClick(ed->farbKnoepfe().first(), Qt::LeftButton);
    // The button must not keep the focus, or the user could not go on typing after colouring.
    EXPECT_EQ(QApplication::focusWidget(), f);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen(), QStringList{QStringLiteral("{{#FFE27A:Hallo}} Welt")});
}

TEST_F(Bearbeiten, NurSichtbareKartenUndFokusUeberlebtScrollen) {
    QList<UebertitelTitel> l;
    for (int i = 0; i < 1500; ++i) l << titel(QStringLiteral("t%1").arg(i), {QStringLiteral("Zeile %1").arg(i)});
    setze(l);
    oeffne();
    // Of 1500 titles only a screenful may have cards; the bounds are loose, so the exact row
    // height does not matter.
    const auto karten = ed->liste()->karten().size();
    EXPECT_GT(karten, 3);
    EXPECT_LT(karten, 60);
    FarbFeld* f = ed->liste()->karte(QStringLiteral("t0"))->feld(_Adresse{QStringLiteral("t0"), 0, 0, false});
    f->setFocus();
    ed->liste()->verticalScrollBar()->setValue(ed->liste()->verticalScrollBar()->maximum());
    // The first card is far out of view now and survives because its field has the focus. The card
    // of t700, neither focused nor in view, shows that the list does not simply keep them all.
    EXPECT_NE(ed->liste()->karte(QStringLiteral("t0")), nullptr);
    EXPECT_NE(ed->liste()->karte(QStringLiteral("t1499")), nullptr);
    EXPECT_EQ(ed->liste()->karte(QStringLiteral("t700")), nullptr);
}

TEST_F(Bearbeiten, SeitenleisteAbSiebenhundertsechzig) {
    setze({titel(QStringLiteral("t"), {QStringLiteral("a")}, QStringLiteral("Nr. 1 Introduktion"))});
    oeffne(759, 600);
    EXPECT_FALSE(ed->seitenleiste()->isVisible());
    EXPECT_EQ(ed->inspektor()->width(), 250);
    EXPECT_FALSE(ed->grab().isNull());
    // The same editor is widened by one pixel, so the sidebar has to react to a resize and not
    // only when the editor is opened.
    ed->resize(760, 600);
    EXPECT_TRUE(ed->seitenleiste()->isVisible());
    EXPECT_EQ(ed->seitenleiste()->width(), 164);
    EXPECT_FALSE(ed->grab().isNull());
}

TEST_F(Bearbeiten, SucheFindetTextNichtFarbcode) {
    setze({UebertitelTitel(QStringLiteral("a"), {}, {}, 0, {},
                           {UebertitelStimme({}, std::nullopt, {QStringLiteral("{{#E24B4A:Drache}} kommt")})}),
           titel(QStringLiteral("b"), {QStringLiteral("anders")})});
    oeffne();
    // The lower case search matches "Drache", so case does not count.
    ed->suchFeld()->setText(QStringLiteral("drache"));
    EXPECT_EQ(ed->liste()->karten().size(), 1);
    EXPECT_FALSE(ed->liste()->naechsterKnopf()->isVisible());
    // These characters occur only in the colour markup, so a search through the raw line would
    // wrongly find a card.
    ed->suchFeld()->setText(QStringLiteral("e24b4a"));
    EXPECT_EQ(ed->liste()->karten().size(), 0);
    // Blanks alone count as no search: both cards return, and so does the button that was hidden
    // during the first search.
    ed->suchFeld()->setText(QStringLiteral("   "));
    EXPECT_EQ(ed->liste()->karten().size(), 2);
    EXPECT_TRUE(ed->liste()->naechsterKnopf()->isVisible());
}

}  // namespace
}  // namespace kulisso
