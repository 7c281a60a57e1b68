// The surtitle editor driven as a user would: creating the first title, typing, Enter,
// Ctrl+Enter, Backspace in an empty line, colouring the selection, the lazy list and
// the sidebar at the width where it appears.

#include "ut_zustand.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/app_state_uebertitel.h"
#include "screens/uebertitel/uebertitel_bearbeiten.h"
#include "screens/uebertitel/farb_feld.h"
#include "views/primary_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

namespace ut = AppStateUebertitelOps;

class Bearbeiten : public test::UtEditorTest {
protected:
    void oeffne(int breite = 1400, int hoehe = 900) {
        editorZeigen(breite, hoehe);
    }
    // The line field that holds the focus, waiting for it to arrive.
    FarbFeld* fokusFeld() {
        FarbFeld* f = nullptr;
        const bool da = QTest::qWaitFor([&] {
            f = qobject_cast<FarbFeld*>(QApplication::focusWidget());
            return f != nullptr;
        }, 5000);
        return da ? f : nullptr;
    }
    void setze(QList<UebertitelTitel> titel) {
        s->currentProduction()->uebertitel = std::move(titel);
        s->notifyListeners();
    }
};

UebertitelTitel titel(const QString& id, QStringList zeilen, const QString& nummer = {}, const QString& rolle = {}) {
    return UebertitelTitel(id, nummer, {}, 0, {}, {UebertitelStimme(rolle, std::nullopt, std::move(zeilen))});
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
    FarbFeld* f = fokusFeld();
    ASSERT_NE(f, nullptr);
    QTest::keyClicks(f, QStringLiteral("Zu Hilfe"));
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen(), QStringList{QStringLiteral("Zu Hilfe")});
    // The rebuild after each key keeps the same field with its cursor.
    QTest::qWait(0);
    EXPECT_EQ(QApplication::focusWidget(), f);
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
    ASSERT_TRUE(QTest::qWaitFor([&] {
        zwei = qobject_cast<FarbFeld*>(QApplication::focusWidget());
        return zwei && zwei != f;
    }, 5000));
    QTest::keyClicks(zwei, QStringLiteral("zwei"));
    QTest::keyClick(zwei, Qt::Key_Enter, Qt::KeypadModifier);  // full, last line: next title
    const auto l = ut::uebertitel(*s);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].nummer(), u"Nr. 1");
    EXPECT_EQ(l[1].stimmen()[0].rolle(), u"Tamino");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed->_fokusZeile && ed->_fokusZeile->titel == l[1].id(); }, 5000));
    EXPECT_EQ(ed->_gewaehlterTitel, l[1].id());
}

TEST_F(Bearbeiten, StrgEnterTeiltUndRueckschrittEntfernt) {
    setze({titel(QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral(""), QStringLiteral("c")})});
    oeffne();
    FarbFeld* leer = ed->liste()->karte(QStringLiteral("t"))->feld(_Adresse{QStringLiteral("t"), 0, 1, false});
    leer->setFocus();
    QTest::keyClick(leer, Qt::Key_Backspace);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QTest::qWait(0);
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
    f->setTextCursor(cur);
    QTest::mouseClick(ed->farbKnoepfe().first(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f);
    EXPECT_EQ(ut::uebertitel(*s)[0].stimmen()[0].zeilen(), QStringList{QStringLiteral("{{#FFE27A:Hallo}} Welt")});
}

TEST_F(Bearbeiten, NurSichtbareKartenUndFokusUeberlebtScrollen) {
    QList<UebertitelTitel> l;
    for (int i = 0; i < 1500; ++i) l << titel(QStringLiteral("t%1").arg(i), {QStringLiteral("Zeile %1").arg(i)});
    setze(l);
    oeffne();
    const auto karten = ed->liste()->karten().size();
    EXPECT_GT(karten, 3);
    EXPECT_LT(karten, 60);
    FarbFeld* f = ed->liste()->karte(QStringLiteral("t0"))->feld(_Adresse{QStringLiteral("t0"), 0, 0, false});
    f->setFocus();
    ed->liste()->verticalScrollBar()->setValue(ed->liste()->verticalScrollBar()->maximum());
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
    ed->suchFeld()->setText(QStringLiteral("drache"));
    EXPECT_EQ(ed->liste()->karten().size(), 1);
    EXPECT_FALSE(ed->liste()->naechsterKnopf()->isVisible());
    ed->suchFeld()->setText(QStringLiteral("e24b4a"));
    EXPECT_EQ(ed->liste()->karten().size(), 0);
    ed->suchFeld()->setText(QStringLiteral("   "));
    EXPECT_EQ(ed->liste()->karten().size(), 2);
    EXPECT_TRUE(ed->liste()->naechsterKnopf()->isVisible());
}

}  // namespace
}  // namespace kulisso
