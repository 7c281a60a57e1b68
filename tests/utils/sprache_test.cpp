/*
 * Checks the German and English text tables and the rules that choose between them. The tables are
 * first compared entry by entry, then through single texts and through texts that depend on a
 * count. After that come the choice of a table from a locale name, and from the app language with
 * the system languages as fallback. The test of the process-wide language changes state shared
 * with other tests, so it saves the earlier language and sets it again at its end. The last test
 * creates its own QCoreApplication, of which Qt allows one at a time.
 */
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <set>

using namespace kulisso;

TEST(Sprachtabellen, JederSchluesselHatBeideTexte) {
    const auto de = AppLocalizationsDe().alleTexte();
    const auto en = AppLocalizationsEn().alleTexte();
    // A new entry in the tables needs this number raised. Both size checks are assertions because
    // the loop indexes the two lists together and would otherwise run past the shorter one.
    ASSERT_EQ(de.size(), 163);  // plus the two text functions: 165 keys
    ASSERT_EQ(en.size(), de.size());
    std::set<QString> schluessel;
    std::set<QString> gleich;
    for (qsizetype i = 0; i < de.size(); ++i) {
        // Both tables must list their keys in the same order, since the entries are paired by
        // position.
        ASSERT_EQ(de[i].first, en[i].first);
        EXPECT_TRUE(schluessel.insert(de[i].first).second) << "doppelt: " << de[i].first.toStdString();
        EXPECT_FALSE(de[i].second.trimmed().isEmpty()) << de[i].first.toStdString();
        EXPECT_FALSE(en[i].second.trimmed().isEmpty()) << en[i].first.toStdString();
        if (de[i].second == en[i].second) gleich.insert(de[i].first);
    }
    // Equal texts in both languages usually mean a missing translation, so the keys where this is
    // intended are listed in full. A further text that is the same in both has to be added here.
    EXPECT_EQ(gleich, (std::set<QString>{"navZeitplaner", "twWhiteboard", "skUmschaltTaste"}));
}

TEST(Sprachtabellen, TexteDerTabelle) {
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    EXPECT_EQ(de.navPlaner(), "Cue Planer");
    EXPECT_EQ(en.navPlaner(), "Cue Planner");
    EXPECT_EQ(de.setScDialogs(), "Dialoge (überall)");
    EXPECT_EQ(en.scUtGo(), "Output and Drive: GO, the next title. → and Page Down always work too, for a presenter");
    EXPECT_EQ(de.skAltDrag(), "Rechte Maustaste, mittlere Taste, Alt oder Leertaste + Ziehen");
    EXPECT_EQ(en.zpFertig(), "Done");
}

// Each count picks its form independently of the other: 21 and 1 give "21 Szenen · 1 Cue". Zero
// takes the plural, and 21 does too, although it ends in 1.
TEST(Sprachtabellen, PluralUndAuswahlformen) {
    struct Fall {
        int szenen, cues;
        const char* de;
        const char* en;
    };
    const std::vector<Fall> faelle = {
        {1, 1, "1 Szene · 1 Cue", "1 scene · 1 cue"},
        {0, 12, "0 Szenen · 12 Cues", "0 scenes · 12 cues"},
        {2, 0, "2 Szenen · 0 Cues", "2 scenes · 0 cues"},
        {21, 1, "21 Szenen · 1 Cue", "21 scenes · 1 cue"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(AppLocalizationsDe().siInhalt(f.szenen, f.cues), QString::fromUtf8(f.de));
        EXPECT_EQ(AppLocalizationsEn().siInhalt(f.szenen, f.cues), QString::fromUtf8(f.en));
    }
    EXPECT_EQ(AppLocalizationsDe().ilFunkMikro("7"), "Funk 7");
    EXPECT_EQ(AppLocalizationsEn().ilFunkMikro("7"), "Wireless 7");
}

// The one plural rule every count goes through: the singular for exactly one, the plural
// for every other count, in the table's language; "%1" takes the count and later
// placeholders stay for the caller; a singular without "%1" stands as written.
TEST(Sprachtabellen, AnzahlEinzahlNurFuerGenauEins) {
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    struct Fall {
        qint64 n;
        const char* de;
        const char* en;
    };
    // The number is written without group separators, as 1000000 shows, and -1 takes the plural
    // because just the exact value 1 is singular.
    const Fall faelle[] = {{0, "0 Notizen", "0 notes"}, {1, "1 Notiz", "1 note"}, {2, "2 Notizen", "2 notes"},
                           {-1, "-1 Notizen", "-1 notes"}, {1'000'000, "1000000 Notizen", "1000000 notes"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.n);
        // Taking the base class lets the same call, with all four forms passed in, serve both
        // tables; the table alone decides which language pair is used.
        const auto text = [&](const AppLocalizations& l) {
            return l.anzahl(f.n, QStringLiteral("%1 Notiz"), QStringLiteral("%1 Notizen"), QStringLiteral("%1 note"),
                            QStringLiteral("%1 notes"));
        };
        EXPECT_EQ(text(de), QString::fromUtf8(f.de));
        EXPECT_EQ(text(en), QString::fromUtf8(f.en));
    }
    // This singular has no "%1", so the count must not be filled in at all: arg() replaces the
    // lowest marker present and would turn "%2" into the number, giving "Den einen 1-Cue". Left
    // alone, "%2" is free for the caller's "Licht".
    EXPECT_EQ(de.anzahl(1, QStringLiteral("Den einen %2-Cue"), QStringLiteral("Alle %1 %2-Cues"), QStringLiteral("The one %2 cue"),
                        QStringLiteral("All %1 %2 cues"))
                  .arg(QStringLiteral("Licht")),
              "Den einen Licht-Cue");
    // The count 3 fills "%1" first and leaves "All 3 %2 cues"; the caller's arg() then finds "%2"
    // as the lowest marker.
    EXPECT_EQ(en.anzahl(3, QStringLiteral("Den einen %2-Cue"), QStringLiteral("Alle %1 %2-Cues"), QStringLiteral("The one %2 cue"),
                        QStringLiteral("All %1 %2 cues"))
                  .arg(QStringLiteral("Lighting")),
              "All 3 Lighting cues");
    EXPECT_EQ(AppLocalizations::anzahlIn(1, QStringLiteral("vor %1 Tag"), QStringLiteral("vor %1 Tagen")), "vor 1 Tag");
    EXPECT_EQ(AppLocalizations::anzahlIn(4, QStringLiteral("vor %1 Tag"), QStringLiteral("vor %1 Tagen")), "vor 4 Tagen");
}

// The region is ignored, and both the hyphen and the underscore are accepted before it.
TEST(Sprachtabellen, NachschlagenNurDeutschUndEnglisch) {
    EXPECT_FALSE(lookupAppLocalizations("de-AT")->istEnglisch());
    EXPECT_TRUE(lookupAppLocalizations("en_GB")->istEnglisch());
    EXPECT_EQ(lookupAppLocalizations("en-GB")->localeName(), "en");
    try {
        lookupAppLocalizations("fr_FR");
        FAIL() << "fr must not load";
    } catch (const std::invalid_argument& e) {
        const std::string text = e.what();
        // rfind with start position 0 can match only at the very beginning, so this tests the
        // prefix of the message.
        EXPECT_EQ(text.rfind("AppLocalizations.delegate failed to load unsupported locale", 0), 0u) << text;
        EXPECT_NE(text.find("\"fr_FR\""), std::string::npos) << text;
    }
}

// Views and code without a view follow one rule: the app language, else the first
// system language that is German or English, else German.
TEST(Sprachtabellen, SystemsprachenUndRueckfall) {
    struct Fall {
        QString app;
        QStringList system;
        const char* ansicht;
    };
    // The order of the system languages decides: "fr-FR" is skipped and "en-US" behind it is
    // taken, while "en-GB" before "de-DE" gives English. A supported app language wins over the
    // system list. An empty list, or one with nothing but "C" or French, ends at German.
    const std::vector<Fall> faelle = {
        {"", {"fr-FR", "en-US"}, "en"},
        {"", {"fr-FR", "de-DE"}, "de"},
        {"", {"fr-FR"}, "de"},
        {"", {"C"}, "de"},
        {"", {}, "de"},
        {"", {"de-CH"}, "de"},
        {"", {"en-GB", "de-DE"}, "en"},
        {"en", {"de-DE"}, "en"},
        {"de", {"en-US"}, "de"},
        {"xx", {"de-DE"}, "de"},  // never written by the program
    };
    for (const Fall& f : faelle) {
        const std::string name = (f.app + "|" + f.system.join(",")).toStdString();
        EXPECT_EQ(ansichtsSprache(f.app, f.system), QString::fromLatin1(f.ansicht)) << name;
        // The language code and the table come from separate functions and have to agree for the
        // same input.
        EXPECT_EQ(texteFuer(f.app, f.system).istEnglisch(), QLatin1String(f.ansicht) == u"en") << name;
    }
}

TEST(Sprachtabellen, ProzessweiteSpracheUndAnsichtsbaum) {
    // The language is shared by the whole process. The checks below are expectations that let the
    // test go on after a failure, so the last line still restores it.
    const QString vorher = prozessSprache();
    EXPECT_EQ(setzeSprache("en"), "en");
    EXPECT_TRUE(texte().istEnglisch());
    EXPECT_EQ(tr2("Ja", "Yes"), "Yes");
    setzeSprache("de");
    EXPECT_FALSE(aktuelleSprache().istEnglisch());
    EXPECT_EQ(tr2("Ja", "Yes"), "Ja");

    QObject wurzel;
    auto* kind = new QObject(&wurzel);
    auto* enkel = new QObject(kind);
    // The language is set on the root alone, and the grandchild has to find it through its
    // parents. The second round shows that a later change at the root is seen as well.
    setzeAnsichtsSprache(&wurzel, "en");
    EXPECT_TRUE(AppLocalizations::of(enkel).istEnglisch());
    setzeAnsichtsSprache(&wurzel, "de");
    EXPECT_FALSE(AppLocalizations::of(enkel).istEnglisch());
    setzeSprache(vorher);
}

TEST(Sprachtabellen, TexteDerStandardbedienelemente) {
    // QCoreApplication keeps references to argc and argv, so both are locals that outlive it.
    int argc = 1;
    char name[] = "test_utils";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ASSERT_TRUE(setzeWerkzeugTexte("de"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    ASSERT_TRUE(setzeWerkzeugTexte("en"));
    // translate() returns the source text when no translation applies, so this shows that the
    // German texts from the step before are no longer in effect.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}
