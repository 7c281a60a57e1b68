// The settings frame and the general category: categories and their tiles, the number
// fields of the defaults, the lead time, the language choice, the fade card's two
// layouts and the rename dialog.

#include "es_hilfe.h"

#include "views/felder/feld_zurueck.h"
#include "views/programm/tour_anker.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class EsAllgemein : public EsTest {};

// The titles come in the order findChildren walks the widget tree, so callers can compare whole
// lists or take first() as the top section. A section without a "titel" property still adds an
// empty string, which keeps size() equal to the number of sections.
QStringList abschnittTitel(QWidget* seite) {
    QStringList r;
    for (QWidget* a : seite->findChildren<QWidget*>(QStringLiteral("einstellungs-abschnitt")))
        r << a->property("titel").toString();
    return r;
}

TEST_F(EsAllgemein, StartsOnGeneralAndTilesCarryTheirTourAnchors) {
    oeffnen();
    EXPECT_EQ(es().kategorie(), u"allgemein");
    EXPECT_EQ(abschnittTitel(es().seite()),
              (QStringList{"Darstellung", "Sprache / Language", "Standardwerte", "Vorstellung-Automatik"}));
    for (const QString& key : SettingsScreen::kategorien()) {
        SCOPED_TRACE(key.toStdString());
        KategorieKachel* k = es().kachel(key);
        // ASSERT rather than EXPECT, because k is compared with the tour anchor's element next and
        // a null tile would make that check meaningless.
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(tourAnchor(QStringLiteral("cat_") + key)->element(), k);
        EXPECT_FALSE(tourAnchor(QStringLiteral("cat_") + key)->globalerRahmen().isEmpty());
    }
    // A tap selects the tile's category, and only that changes.
    QTest::mouseClick(es().kachel(QStringLiteral("haus")), Qt::LeftButton);
    EXPECT_EQ(es().kategorie(), u"haus");
    EXPECT_TRUE(es().kachel(QStringLiteral("haus"))->gewaehlt());
    EXPECT_FALSE(es().kachel(QStringLiteral("allgemein"))->gewaehlt());
    // seite() is asked again after the click, since choosing a category replaces the page and a
    // pointer from before would be stale.
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Haus & Bühnen");
    // The legal category: its six sections.
    es().kategorieWaehlen(QStringLiteral("recht"));
    EXPECT_EQ(abschnittTitel(es().seite()).size(), 6);
}

TEST_F(EsAllgemein, FadeFieldsTakeTheirValueWhenTheEditEnds) {
    oeffnen();
    struct Fall {
        const char* text;
        double erwartet;
    };
    // The rows cover both decimal signs, the limits 0 and 600, and text that is no number. They
    // build on each other: "-1" stores 0, so "abc" starts with vorher at 0 and must leave it
    // there. The 0 in the "abc" row itself is not read.
    const Fall faelle[] = {{"2,5", 2.5}, {"700", 600}, {"-1", 0}, {"abc", 0}, {"1.25", 1.25}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        // Looked up anew in each pass instead of being held across ruhe(), where the page may be
        // rebuilt.
        auto* in = finde<QLineEdit>(QStringLiteral("fade-in"));
        ASSERT_NE(in, nullptr);
        const double vorher = state().defaultFadeIn;
        tippen(in, QString::fromUtf8(f.text));
        ruhe();
        // Text that is no number keeps the stored value.
        EXPECT_DOUBLE_EQ(state().defaultFadeIn, std::string(f.text) == "abc" ? vorher : f.erwartet);
        // Editing one fade must leave the others alone, so fade-out stays at 3 through all the
        // rows.
        EXPECT_DOUBLE_EQ(state().defaultFadeOut, 3.0);
    }
    // Now the other direction, from state to field. The loop left fade-in at 1.25, so a "3" in the
    // field can only come from this call. Whole numbers show no decimals, and others show a comma.
    state().setDefaultFades(3.0, std::nullopt, std::nullopt);
    ruhe();
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("fade-in"))->text(), u"3");
    state().setDefaultFades(std::nullopt, 2.5, std::nullopt);
    ruhe();
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("fade-out"))->text(), u"2,5");
    // Nothing is stored while it is typed; leaving the field stores it (Tab, a click into
    // another field, a click on another category, which takes the page away).
    enum class Ende { tab, feld, kategorie };
    struct Verlassen {
        const char* feld;
        const char* text;
        Ende ende;
        double erwartet;
    };
    // The order matters. The category row comes last because it leaves "haus" selected, which the
    // check after the loop expects. The fade-out row leaves by clicking into fade-delay, so it
    // needs a field other than that one.
    for (const Verlassen& f : {Verlassen{"fade-delay", "9", Ende::tab, 9}, Verlassen{"fade-out", "4,5", Ende::feld, 4.5},
                               Verlassen{"fade-in", "5", Ende::kategorie, 5}}) {
        SCOPED_TRACE(f.feld);
        if (es().kategorie() != u"allgemein") {
            QTest::mouseClick(es().kachel(QStringLiteral("allgemein")), Qt::LeftButton);
            ruhe();
        }
        auto* feld = finde<QLineEdit>(QString::fromLatin1(f.feld));
        ASSERT_NE(feld, nullptr);
        QTest::mouseClick(feld, Qt::LeftButton);
        // With the old text selected, the first key replaces it; otherwise "9" would be added to
        // what is already there.
        feld->selectAll();
        QTest::keyClicks(feld, QString::fromUtf8(f.text));
        // Forces a rebuild in the middle of the edit. The same feld pointer is read afterwards, so
        // the field has to survive with its unsaved text.
        state().notifyListeners();
        ruhe();
        EXPECT_EQ(feld->text(), QString::fromUtf8(f.text));  // a rebuild leaves the typing alone
        // Reads the state afresh at each call, so it serves both before and after leaving the
        // field. The name goes into a std::string because == on two const char* would compare
        // addresses.
        const auto wert = [&] {
            const std::string n = f.feld;
            return n == "fade-in" ? state().defaultFadeIn : n == "fade-out" ? state().defaultFadeOut : state().defaultFadeDelay;
        };
        // This proves something only if the typed value differs from the stored one, as with
        // fade-out, where 4.5 meets the 2.5 set above. Keep that in mind when changing a row.
        EXPECT_NE(wert(), f.erwartet);
        switch (f.ende) {
        case Ende::tab: QTest::keyClick(feld, Qt::Key_Tab); break;
        case Ende::feld: QTest::mouseClick(finde<QLineEdit>(QStringLiteral("fade-delay")), Qt::LeftButton); break;
        case Ende::kategorie: QTest::mouseClick(es().kachel(QStringLiteral("haus")), Qt::LeftButton); break;
        }
        ruhe();
        EXPECT_DOUBLE_EQ(wert(), f.erwartet);
    }
    EXPECT_EQ(es().kategorie(), u"haus");
    QTest::mouseClick(es().kachel(QStringLiteral("allgemein")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("fade-in"))->text(), u"5");

    // Escape gives back the value the edit began with, and leaving then stores nothing.
    feldZurueckEinrichten();
    auto* delay = finde<QLineEdit>(QStringLiteral("fade-delay"));
    QTest::mouseClick(delay, Qt::LeftButton);
    delay->selectAll();
    QTest::keyClicks(delay, QStringLiteral("7"));
    QTest::keyClick(delay, Qt::Key_Escape);
    // 9 is what the Tab row stored, so the field is back at its value from before the "7".
    EXPECT_EQ(delay->text(), u"9");
    QTest::mouseClick(es().kachel(QStringLiteral("haus")), Qt::LeftButton);
    ruhe();
    EXPECT_DOUBLE_EQ(state().defaultFadeDelay, 9.0);
}

// The lead time, a value field, is stored when its edit ends too, also when the user
// clicks another category.
TEST_F(EsAllgemein, LeadTimeIsStoredWhenTheEditEnds) {
    oeffnen();
    // The lead time field exists only while the automatic warning is on.
    state().setAutoWarning(true, std::nullopt);
    ruhe();
    auto* feld = finde<QLineEdit>(QStringLiteral("auto-achtung-vorlauf"));
    ASSERT_NE(feld, nullptr);
    const int64_t vorher = state().autoWarningLeadSec;
    QTest::mouseClick(feld, Qt::LeftButton);
    feld->selectAll();
    QTest::keyClicks(feld, QStringLiteral("15"));
    EXPECT_EQ(state().autoWarningLeadSec, vorher);
    // The click takes the page away, so feld must not be used after this line.
    QTest::mouseClick(es().kachel(QStringLiteral("showcontrol")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(state().autoWarningLeadSec, 15);
}

TEST_F(EsAllgemein, LeadTimeIsClampedAndHiddenWhileOff) {
    oeffnen();
    struct Fall {
        const char* text;
        int64_t erwartet;
    };
    // The range is 1 to 120, and blanks around the number are dropped. Only whole numbers count
    // here, unlike in the fade fields: "5.5" and "x" both keep the 7 stored by the row before
    // them, so those rows must stay behind " 7 ".
    const Fall faelle[] = {{"0", 1}, {"500", 120}, {" 7 ", 7}, {"5.5", 7}, {"x", 7}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        auto* feld = finde<QLineEdit>(QStringLiteral("auto-achtung-vorlauf"));
        ASSERT_NE(feld, nullptr);
        tippen(feld, QString::fromUtf8(f.text));
        ruhe();
        EXPECT_EQ(state().autoWarningLeadSec, f.erwartet);
    }
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("auto-achtung")), Qt::LeftButton);
    ruhe();
    EXPECT_FALSE(state().autoWarning);
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("auto-achtung-vorlauf")), nullptr);
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("auto-achtung")), Qt::LeftButton);
    ruhe();
    ASSERT_NE(finde<QLineEdit>(QStringLiteral("auto-achtung-vorlauf")), nullptr);
    // The lead time outlives being hidden: the field that comes back shows the 7 from the loop.
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("auto-achtung-vorlauf"))->text(), u"7");
}

TEST_F(EsAllgemein, LanguageChoiceAndLookTakeEffectAtOnce) {
    state().setAppLocale(QStringLiteral("en"));
    oeffnen();
    EXPECT_TRUE(finde<QPushButton>(QStringLiteral("sprache-en"))->isChecked());
    EXPECT_FALSE(finde<QPushButton>(QStringLiteral("sprache-system"))->isChecked());
    // The page speaks English now.
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Appearance");
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("sprache-system")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(state().appLocale, QString());
    // Checked through _boxWert too, so the choice must reach the stored settings and not just the
    // running state.
    EXPECT_EQ(state()._boxWert(QStringLiteral("appLocale")).toString(), QString());
    EXPECT_TRUE(finde<QPushButton>(QStringLiteral("sprache-system"))->isChecked());
    // German is chosen explicitly, so the title expected below does not depend on the system
    // language of the machine.
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("sprache-de")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Darstellung");

    const bool dunkel = state().darkMode;
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("darstellung-schalter")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(state().darkMode, !dunkel);
    // The label names the mode now in force: starting from dark, the switch leads to "Hell".
    EXPECT_EQ(finde<QLabel>(QStringLiteral("darstellung-modus"))->text(), dunkel ? u"Hell" : u"Dunkel");

    auto* gewerk = finde<QComboBox>(QStringLiteral("standard-gewerk"));
    gewerk->setCurrentIndex(gewerk->findData(QStringLiteral("video")));
    // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
    // user, so the test emits it by hand.
    emit gewerk->activated(gewerk->currentIndex());
    EXPECT_EQ(state().activeGewerk, u"video");
}

// The note that parts of the translation are still German is for the English interface;
// in German it would speak of itself.
TEST_F(EsAllgemein, TranslationNoteOnlyInEnglish) {
    // Counts both wordings, so a note that had merely been translated would still be found in the
    // German page.
    const auto notiz = [&] {
        int n = 0;
        for (QLabel* l : es().seite()->findChildren<QLabel*>())
            if (l->text().startsWith(u"Translation is ongoing") || l->text().startsWith(u"Übersetzung wird laufend")) ++n;
        return n;
    };
    state().setAppLocale(QStringLiteral("en"));
    oeffnen();
    EXPECT_EQ(notiz(), 1);
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("sprache-de")), Qt::LeftButton);
    ruhe();
    // Makes sure the page has really turned German before the missing note is counted.
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Darstellung");
    EXPECT_EQ(notiz(), 0);
}

TEST_F(EsAllgemein, FadeFieldsMoveBelowTheTitleUnder380Points) {
    oeffnen();
    auto* zeilen = finde<QWidget>(QStringLiteral("fade-zeilen"));
    auto* felder = finde<QWidget>(QStringLiteral("fade-felder"));
    ASSERT_TRUE(zeilen && felder);
    // Resizing alone does not move the children at once. The events are processed and the layout
    // activated first, so that the geometry read afterwards belongs to width w.
    const auto breite = [&](int w) {
        zeilen->resize(w, zeilen->height());
        QCoreApplication::processEvents();
        zeilen->layout()->activate();
        return felder->geometry().top() < 8;  // in the title row
    };
    // The limit itself still counts as wide: 380 keeps the fields in the title row, 379 moves them
    // down.
    EXPECT_TRUE(breite(380));
    EXPECT_FALSE(breite(379));
}

TEST_F(EsAllgemein, RenameTrimsAndIgnoresBlanks) {
    oeffnen();
    const QString id = state().currentProduction()->id;
    const QString alt = state().currentProduction()->name;
    // The handler is set up before renameProductionDialog() is called, because it acts on the
    // dialog which that call opens.
    imDialog([](QDialog* d) {
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("umbenennen-feld"));
        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("   "));
        QTest::keyClick(feld, Qt::Key_Return);
    });
    renameProductionDialog(&es(), state(), id, alt);
    EXPECT_EQ(state().currentProduction()->name, alt);
    // The second round confirms with the button instead of Return, so both ways of accepting are
    // covered. The outer blanks go, the one inside the name stays.
    imDialog([](QDialog* d) {
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("umbenennen-feld"));
        feld->setText(QStringLiteral("  Don Carlos  "));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("umbenennen-ok")), Qt::LeftButton);
    });
    renameProductionDialog(&es(), state(), id, alt);
    EXPECT_EQ(state().currentProduction()->name, u"Don Carlos");
}

}  // namespace
