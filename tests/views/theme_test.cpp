// The root view: themes, fonts, language and window title.

#include "ansicht_hilfe.h"
#include "l10n/app_localizations.h"
#include "views/gewerk/ansicht_kopf.h"
#include "views/dialoge/app_dialog.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/programm/kulisso_app.h"
#include "views/stand_ansicht.h"
#include "views/stil/theme.h"
#include "gemeinsam/warten.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

TEST(Theme, TabellenDerBeidenThemes) {
    struct Fall {
        const Theme& t;
        bool dunkel;
        QColor hintergrund, karte, linie, text, leise, eingabe, fehler;
        int eingabeRadius, knopfHoehe;
    };
    const std::vector<Fall> faelle = {
        {AppTheme::light(), false, QColor("#F7F6F3"), QColor("#FFFFFF"), QColor("#D8D5CF"), QColor("#1C1B18"),
         QColor("#5C5B56"), QColor("#EFEDE8"), QColor("#B00020"), 8, 34},
        {AppTheme::dark(), true, QColor("#1A1A1A"), QColor("#242424"), QColor("#3A3A38"), QColor("#E8E6E1"),
         QColor("#888780"), QColor("#2C2C2A"), QColor("#CF6679"), 6, 32},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(f.t.dunkel, f.dunkel);
        EXPECT_EQ(f.t.akzent, QColor("#185FA5"));
        EXPECT_EQ(f.t.hintergrund, f.hintergrund);
        EXPECT_EQ(f.t.karte, f.karte);
        EXPECT_EQ(f.t.linie, f.linie);
        EXPECT_EQ(f.t.text, f.text);
        EXPECT_EQ(f.t.textLeise, f.leise);
        EXPECT_EQ(f.t.eingabe, f.eingabe);
        EXPECT_EQ(f.t.fehler, f.fehler);
        EXPECT_EQ(f.t.eingabeRadius, f.eingabeRadius);
        EXPECT_EQ(f.t.knopfHoehe, f.knopfHoehe);
        EXPECT_EQ(f.t.palette().color(QPalette::Window), f.hintergrund);
        EXPECT_EQ(f.t.palette().color(QPalette::Highlight), QColor("#185FA5"));
        EXPECT_TRUE(f.t.stilblatt().contains("padding: 8px 10px"));
        EXPECT_TRUE(f.t.stilblatt().contains("rgba(24,95,165,0.550)")) << "the focused border";
    }
    EXPECT_EQ(AppTheme::light().gefahr, QColor("#C62828"));
    EXPECT_EQ(AppTheme::dark().gefahr, QColor("#A32D2D"));
    EXPECT_EQ(AppTheme::light().tooltip, QColor("#2C2C2A"));
    EXPECT_EQ(AppTheme::light().schalterSpurAn, QColor("#B5D4F4"));
}

TEST(Theme, InterUndDieSymbolschriftSindDaMitJedemSymbol) {
    ASSERT_TRUE(AppTheme::schriftenLaden());
    EXPECT_EQ(QFontInfo(schrift(14)).family(), "Inter");
    const QFontMetrics symbole(iconSchrift(24));
    EXPECT_EQ(QFontInfo(iconSchrift(24)).family(), iconFamilie());
    for (const Icon i : alleIcons()) {
        EXPECT_TRUE(symbole.inFontUcs4(i.code)) << std::hex << uint32_t(i.code);
        EXPECT_TRUE(iconVorhanden(i));
    }
}

// Views and screens also name icons by their code point where they use them (a table of
// file kinds, a constant of their own). Every code point of the icon font's range that
// stands in their sources is an icon they ask for, and the font must have it.
TEST(Theme, JedesSymbolDasDieAnsichtenNennenIstInDerSchrift) {
    ASSERT_TRUE(AppTheme::schriftenLaden());
    const QFontMetrics symbole(iconSchrift(24));
    static const QRegularExpression code(QStringLiteral(R"(\b0x([eEfF][0-9a-fA-F]{3})\b)"));
    int gefunden = 0;
    for (const char* ordner : {"app/views", "app/screens"}) {
        QDirIterator it(QStringLiteral(KULISSO_QUELLEN "/") + QLatin1String(ordner), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = code.globalMatch(text); m.hasNext();) {
                const uint c = m.next().captured(1).toUInt(nullptr, 16);
                if (c > 0xF8FF) continue;  // beyond the private use area: not an icon
                ++gefunden;
                EXPECT_TRUE(symbole.inFontUcs4(c)) << f.fileName().toStdString() << ": " << std::hex << c;
            }
        }
    }
    EXPECT_GT(gefunden, 100);
}

namespace {
struct KopfWurzel {
    Darstellung darstellung;
    KulissoApp app;
    QLineEdit* feld;
    AnsichtKopf* kopf;
    KopfWurzel() {
        app.setDarstellungsQuelle([this] { return darstellung; });
        auto* seite = new QWidget;
        auto* l = new QVBoxLayout(seite);
        kopf = new AnsichtKopf("Erklärung", {"Eins", "Zwei"}, QColor("#FFC107"), {});
        l->addWidget(kopf);
        feld = new QLineEdit("Probe am Dienstag");
        l->addWidget(feld);
        l->addWidget(new QLabel("Kulisso"));
        l->addStretch(1);
        app.setStartseite(seite);
        app.resize(1000, 680);
    }
};
}  // namespace

// A smaller or larger face of the interface font: its size is in pixels, whose point size
// reads -1, so scaling the point size gave -0.8 (a warning and the unscaled size).
TEST(Theme, SchriftMalSkaliertPixelUndPunkte) {
    EXPECT_EQ(schriftMal(schrift(12), 0.8).pixelSize(), 10);
    EXPECT_EQ(schriftMal(schrift(13), 1.4).pixelSize(), 18);
    EXPECT_EQ(schriftMal(schrift(2), 0.1).pixelSize(), 1);
    QFont punkte;
    punkte.setPointSizeF(10);
    EXPECT_DOUBLE_EQ(schriftMal(punkte, 0.85).pointSizeF(), 8.5);
    EXPECT_EQ(schriftMal(schrift(12, QFont::DemiBold), 0.8).weight(), QFont::DemiBold);
}

TEST(KulissoApp, ErsterStartDunkelUndSystemspracheMitDeutschAlsRueckfall) {
    KopfWurzel w;
    w.app.aufbauen();  // no stored settings: the defaults
    EXPECT_TRUE(AppTheme::dunkel);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#1A1A1A"));
    EXPECT_EQ(w.app.ansichtsSprache(), ansichtsSprache(""));
    EXPECT_EQ(ansichtsSprache("", {"fr-FR", "it"}), "de");
    EXPECT_EQ(w.app.windowTitle(), "Kulisso");
    EXPECT_EQ(QApplication::font().family(), "Inter");
}

TEST(KulissoApp, ThemeWechselBlendetUeberUndSetztDenDunkelSchalterImSelbenSchritt) {
    KopfWurzel w;
    w.darstellung = {false, "de"};
    w.app.aufbauen();
    w.app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.app));
    EXPECT_FALSE(AppTheme::dunkel);
    const QImage hell = bildSpeichern(&w.app, "wurzel_hell");
    EXPECT_EQ(hell.size(), QSize(1000, 680));
    EXPECT_EQ(hell.pixelColor(990, 670), QColor("#F7F6F3"));

    w.darstellung.dunkel = true;
    w.app.aufbauen();
    EXPECT_TRUE(AppTheme::dunkel);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor("#1A1A1A"));
    auto* blende = w.app.findChild<QLabel*>("theme-blende");
    ASSERT_NE(blende, nullptr) << "the old look fades out";
    EXPECT_EQ(blende->geometry(), w.app.rect());
    ASSERT_TRUE(warteBis([&] { return w.app.findChild<QLabel*>("theme-blende") == nullptr; }));
    const QImage dunkel = bildSpeichern(&w.app, "wurzel_dunkel");
    EXPECT_EQ(dunkel.pixelColor(990, 670), QColor("#1A1A1A"));

    // Another build without a change of theme does not fade.
    w.app.aufbauen();
    EXPECT_EQ(w.app.findChild<QLabel*>("theme-blende"), nullptr);
}

TEST(KulissoApp, SprachwechselErreichtJedeAnsichtOhneNeustart) {
    KopfWurzel w;
    w.darstellung = {true, "de"};
    w.app.aufbauen();
    w.app.show();
    auto* dialog = new AppDialog(&w.app, "Titel", {}, ic::info_outline, std::nullopt, new QLabel("x"), {});
    EXPECT_EQ(w.kopf->knopf()->text(), "So geht es");
    EXPECT_EQ(dialog->schliessenKnopf()->toolTip(), "Schließen");
    EXPECT_EQ(QLocale().language(), QLocale::German);

    w.darstellung.sprache = "en";
    w.app.aufbauen();
    EXPECT_EQ(w.app.ansichtsSprache(), "en");
    EXPECT_EQ(w.kopf->knopf()->text(), "How it works");
    EXPECT_EQ(dialog->schliessenKnopf()->toolTip(), "Close");
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(AppLocalizations::of(w.feld).localeName(), "en");

    // Notices of every view below appear over the root.
    EXPECT_EQ(HinweisHost::von(w.feld), w.app.hinweise());
}

namespace {
// A screen that counts its builds and reads its language at each.
class SprachZaehler : public StandAnsicht {
public:
    QStringList sprachen;

protected:
    void aufbauen() override { sprachen << AppLocalizations::of(this).localeName(); }
};
}  // namespace

// The language reaches a screen by one build: a screen put in after the root's first
// build (as the shell is at start) is not built again before its first frame, and a
// change of language builds a shown screen once, in the new language.
TEST(KulissoApp, SpracheBautJedenGezeigtenSchirmEinmal) {
    KulissoApp app;
    Darstellung darstellung{true, "de"};
    app.setDarstellungsQuelle([&darstellung] { return darstellung; });
    app.resize(1000, 680);
    app.aufbauen();
    auto* schirm = new SprachZaehler;
    app.setStartseite(schirm);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(schirm->sprachen, QStringList({"de"})) << "built once, at its first showing";

    darstellung.sprache = "en";
    app.aufbauen();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(schirm->sprachen, QStringList({"de", "en"}));

    darstellung.sprache = "de";
    app.aufbauen();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(schirm->sprachen, QStringList({"de", "en", "de"}));
}
