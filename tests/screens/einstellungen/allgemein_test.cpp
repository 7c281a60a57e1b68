// The settings frame and the general category: categories and their tiles, the number
// fields of the defaults, the lead time, the language choice, the fade card's two
// layouts and the rename dialog.

#include "es_hilfe.h"

#include "views/programm/tour_anker.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

class EsAllgemein : public EsTest {};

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
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(tourAnchor(QStringLiteral("cat_") + key)->element(), k);
        EXPECT_FALSE(tourAnchor(QStringLiteral("cat_") + key)->globalerRahmen().isEmpty());
    }
    // A tap selects the tile's category, and only that changes.
    QTest::mouseClick(es().kachel(QStringLiteral("haus")), Qt::LeftButton);
    EXPECT_EQ(es().kategorie(), u"haus");
    EXPECT_TRUE(es().kachel(QStringLiteral("haus"))->gewaehlt());
    EXPECT_FALSE(es().kachel(QStringLiteral("allgemein"))->gewaehlt());
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Haus & Bühnen");
    // The legal category: its six sections.
    es().kategorieWaehlen(QStringLiteral("recht"));
    EXPECT_EQ(abschnittTitel(es().seite()).size(), 6);
}

TEST_F(EsAllgemein, FadeFieldsTakeTheirValueOnEnterOnly) {
    oeffnen();
    struct Fall {
        const char* text;
        double erwartet;
    };
    const Fall faelle[] = {{"2,5", 2.5}, {"700", 600}, {"-1", 0}, {"abc", 0}, {"1.25", 1.25}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        auto* in = finde<QLineEdit>(QStringLiteral("fade-in"));
        ASSERT_NE(in, nullptr);
        const double vorher = state().defaultFadeIn;
        tippen(in, QString::fromUtf8(f.text));
        ruhe();
        // Text that is no number keeps the stored value.
        EXPECT_DOUBLE_EQ(state().defaultFadeIn, std::string(f.text) == "abc" ? vorher : f.erwartet);
        EXPECT_DOUBLE_EQ(state().defaultFadeOut, 3.0);
    }
    state().setDefaultFades(3.0, std::nullopt, std::nullopt);
    ruhe();
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("fade-in"))->text(), u"3");
    state().setDefaultFades(std::nullopt, 2.5, std::nullopt);
    ruhe();
    EXPECT_EQ(finde<QLineEdit>(QStringLiteral("fade-out"))->text(), u"2,5");
    // Leaving without Enter stores nothing, and the next build shows the stored value.
    auto* delay = finde<QLineEdit>(QStringLiteral("fade-delay"));
    delay->setFocus();
    QTest::keyClicks(delay, QStringLiteral("9"));
    finde<QLineEdit>(QStringLiteral("fade-in"))->setFocus();
    state().notifyListeners();
    ruhe();
    EXPECT_DOUBLE_EQ(state().defaultFadeDelay, 0.0);
    EXPECT_EQ(delay->text(), u"0");
}

TEST_F(EsAllgemein, LeadTimeIsClampedAndHiddenWhileOff) {
    oeffnen();
    struct Fall {
        const char* text;
        int64_t erwartet;
    };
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
    EXPECT_EQ(state()._boxWert(QStringLiteral("appLocale")).toString(), QString());
    EXPECT_TRUE(finde<QPushButton>(QStringLiteral("sprache-system"))->isChecked());
    QTest::mouseClick(finde<QPushButton>(QStringLiteral("sprache-de")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Darstellung");

    const bool dunkel = state().darkMode;
    QTest::mouseClick(finde<QAbstractButton>(QStringLiteral("darstellung-schalter")), Qt::LeftButton);
    ruhe();
    EXPECT_EQ(state().darkMode, !dunkel);
    EXPECT_EQ(finde<QLabel>(QStringLiteral("darstellung-modus"))->text(), dunkel ? u"Hell" : u"Dunkel");

    auto* gewerk = finde<QComboBox>(QStringLiteral("standard-gewerk"));
    gewerk->setCurrentIndex(gewerk->findData(QStringLiteral("video")));
    emit gewerk->activated(gewerk->currentIndex());
    EXPECT_EQ(state().activeGewerk, u"video");
}

// The note that parts of the translation are still German is for the English interface;
// in German it would speak of itself.
TEST_F(EsAllgemein, TranslationNoteOnlyInEnglish) {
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
    EXPECT_EQ(abschnittTitel(es().seite()).first(), u"Darstellung");
    EXPECT_EQ(notiz(), 0);
}

TEST_F(EsAllgemein, FadeFieldsMoveBelowTheTitleUnder380Points) {
    oeffnen();
    auto* zeilen = finde<QWidget>(QStringLiteral("fade-zeilen"));
    auto* felder = finde<QWidget>(QStringLiteral("fade-felder"));
    ASSERT_TRUE(zeilen && felder);
    const auto breite = [&](int w) {
        zeilen->resize(w, zeilen->height());
        QCoreApplication::processEvents();
        zeilen->layout()->activate();
        return felder->geometry().top() < 8;  // in the title row
    };
    EXPECT_TRUE(breite(380));
    EXPECT_FALSE(breite(379));
}

TEST_F(EsAllgemein, RenameTrimsAndIgnoresBlanks) {
    oeffnen();
    const QString id = state().currentProduction()->id;
    const QString alt = state().currentProduction()->name;
    imDialog([](QDialog* d) {
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("umbenennen-feld"));
        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("   "));
        QTest::keyClick(feld, Qt::Key_Return);
    });
    renameProductionDialog(&es(), state(), id, alt);
    EXPECT_EQ(state().currentProduction()->name, alt);
    imDialog([](QDialog* d) {
        auto* feld = d->findChild<QLineEdit*>(QStringLiteral("umbenennen-feld"));
        feld->setText(QStringLiteral("  Don Carlos  "));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("umbenennen-ok")), Qt::LeftButton);
    });
    renameProductionDialog(&es(), state(), id, alt);
    EXPECT_EQ(state().currentProduction()->name, u"Don Carlos");
}

}  // namespace
