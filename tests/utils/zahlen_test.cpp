// How the two interface languages read and write the numbers a user types: one table of
// texts and what German and English read in them, and the writers' texts read back.

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace kulisso;

namespace {

const AppLocalizationsDe kDe;
const AppLocalizationsEn kEn;

// Every text, read in German and in English: the language's marks first, the other mark
// as a decimal mark wherever it cannot group thousands, and none for anything else.
TEST(Zahlen, LesenInBeidenSprachen) {
    const std::optional<double> keine;
    struct Fall {
        const char* text;
        std::optional<double> deutsch, englisch;
    };
    const Fall faelle[] = {
        // One separator before three digits: the only form the languages read apart.
        {"1.500", 1500, 1.5},
        {"1,500", 1.5, 1500},
        {"12,500", 12.5, 12500},
        {"-1.234", -1234, -1.234},
        {"1.500e3", 1.5e6, 1500},
        // Everywhere else both marks read alike.
        {"2,5", 2.5, 2.5},
        {"2.5", 2.5, 2.5},
        {"1,25", 1.25, 1.25},
        {"1.5000", 1.5, 1.5},
        {"1,2345", 1.2345, 1.2345},
        {"0,500", 0.5, 0.5},
        {"0.500", 0.5, 0.5},
        {"01.500", 1.5, 1.5},
        {"1234,5", 1234.5, 1234.5},
        {"1234.500", 1234.5, 1234.5},
        {"4,", 4, 4},
        {"4.", 4, 4},
        {",5", 0.5, 0.5},
        {".5", 0.5, 0.5},
        {"1.250,5", 1250.5, 1250.5},
        {"1,250.5", 1250.5, 1250.5},
        {"1.234.567", 1234567, 1234567},
        {"1,234,567", 1234567, 1234567},
        {"12.345.678,9", 12345678.9, 12345678.9},
        {"1 250", 1250, 1250},
        {"1\u00a0234,5", 1234.5, 1234.5},
        {"1'250", 1250, 1250},
        {"12 500 000", 12500000, 12500000},
        {" 7 ", 7, 7},
        {"+3", 3, 3},
        {"\u22122,5", -2.5, -2.5},
        {"1e3", 1000, 1000},
        {"1E3", 1000, 1000},
        {"2,5e-2", 0.025, 0.025},
        {"1e+3", 1000, 1000},
        // No number.
        {"", keine, keine},
        {"   ", keine, keine},
        {"abc", keine, keine},
        {"12 kg", keine, keine},
        {"1,2,3", keine, keine},
        {"1.2.3", keine, keine},
        {"12.34.56", keine, keine},
        {"1.500,5,3", keine, keine},
        {"1,5.3", keine, keine},
        {"1_000", keine, keine},
        {"0x3E8", keine, keine},
        {"1 2", keine, keine},
        {"1 2500", keine, keine},
        {"1250 000", keine, keine},
        {".", keine, keine},
        {"-", keine, keine},
        {"1e", keine, keine},
        {"2 e 3", keine, keine},
        {"inf", keine, keine},
        {"nan", keine, keine},
        {"Infinity", keine, keine},
        {"1e999", keine, keine},
        {"-1e999", keine, keine},
        {"\u0663", keine, keine},
    };
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(zahlLesen(text, kDe), f.deutsch) << f.text << " de";
        EXPECT_EQ(zahlLesen(text, kEn), f.englisch) << f.text << " en";
        EXPECT_EQ(zahlMehrdeutig(text), f.deutsch != f.englisch) << f.text;
    }
    // An amount may carry its currency.
    EXPECT_EQ(geldLesen(u"1.234,50 €", kDe), 1234.5);
    EXPECT_EQ(geldLesen(u"1,234.50 €", kEn), 1234.5);
    EXPECT_EQ(geldLesen(u"1,500", kEn), 1500);
    EXPECT_EQ(geldLesen(u" € ", kDe), std::nullopt);
}

TEST(Zahlen, GanzeZahlen) {
    EXPECT_EQ(ganzeZahlLesen(u"1.200", kDe), 1200);
    EXPECT_EQ(ganzeZahlLesen(u"1.200", kEn), std::nullopt);  // 1.2
    EXPECT_EQ(ganzeZahlLesen(u"1,200", kEn), 1200);
    EXPECT_EQ(ganzeZahlLesen(u"-3", kEn), -3);
    EXPECT_EQ(ganzeZahlLesen(u"1e3", kDe), 1000);
    EXPECT_EQ(ganzeZahlLesen(u"1,5", kDe), std::nullopt);
    EXPECT_EQ(ganzeZahlLesen(u"abc", kDe), std::nullopt);
    EXPECT_EQ(ganzeZahlLesen(u"1e300", kDe), std::nullopt);
}

// What the writers give reads back, in the same language, as the value written.
TEST(Zahlen, SchreibenUndZuruecklesen) {
    struct Fall {
        double wert;
        const char* deutsch;
        const char* englisch;
    };
    const Fall hoechstensZwei[] = {
        {3.0, "3", "3"},           {-12.0, "-12", "-12"},      {2.5, "2,5", "2.5"},       {2.125, "2,13", "2.13"},
        {-2.125, "-2,13", "-2.13"}, {0.1, "0,1", "0.1"},        {2.999, "3", "3"},         {1.005, "1", "1"},
        {0.0, "0", "0"},           {-0.0, "0", "0"},           {-0.001, "0", "0"},        {1234.56, "1234,56", "1234.56"},
        {1500, "1500", "1500"},    {1e20, "100000000000000000000", "100000000000000000000"},
    };
    for (const Fall& f : hoechstensZwei) {
        EXPECT_EQ(zahlSchreiben(f.wert, kDe), QString::fromUtf8(f.deutsch)) << f.wert;
        EXPECT_EQ(zahlSchreiben(f.wert, kEn), QString::fromUtf8(f.englisch)) << f.wert;
        for (const AppLocalizations* l : {static_cast<const AppLocalizations*>(&kDe), static_cast<const AppLocalizations*>(&kEn)})
            EXPECT_EQ(zahlLesen(zahlSchreiben(f.wert, *l), *l), zahlLesen(zahlSchreiben(f.wert, kEn), kEn)) << f.wert;
    }
    EXPECT_EQ(zahlSchreiben(1.125, kDe, 3), "1,125");  // three decimals: still the language's mark
    EXPECT_EQ(zahlLesen(zahlSchreiben(1.125, kDe, 3), kDe), 1.125);
    EXPECT_EQ(zahlLesen(zahlSchreiben(1.125, kEn, 3), kEn), 1.125);
    EXPECT_EQ(zahlFestSchreiben(5, kDe, 2), "5,00");
    EXPECT_EQ(zahlFestSchreiben(2.5, kEn, 2), "2.50");
    EXPECT_EQ(zahlFestSchreiben(1.75, kDe, 1), "1,8");

    // The exact form of a fade: shortest, always with a mark and a digit after it.
    const Fall genau[] = {
        {2, "2,0", "2.0"},     {2.5, "2,5", "2.5"},          {0.1, "0,1", "0.1"},
        {-3, "-3,0", "-3.0"},  {12.125, "12,125", "12.125"}, {0.30000000000000004, "0,30000000000000004", "0.30000000000000004"},
        {1e21, "1000000000000000000000,0", "1000000000000000000000.0"},
    };
    for (const Fall& f : genau) {
        EXPECT_EQ(zahlGenauSchreiben(f.wert, kDe), QString::fromUtf8(f.deutsch));
        EXPECT_EQ(zahlGenauSchreiben(f.wert, kEn), QString::fromUtf8(f.englisch));
        EXPECT_EQ(zahlLesen(zahlGenauSchreiben(f.wert, kDe), kDe), f.wert);
        EXPECT_EQ(zahlLesen(zahlGenauSchreiben(f.wert, kEn), kEn), f.wert);
    }
}

TEST(Zahlen, Geld) {
    struct Fall {
        double betrag;
        const char* deutsch;
        const char* englisch;
    };
    const Fall faelle[] = {
        {1234.5, "1.234,50 €", "1,234.50 €"},
        {0, "0,00 €", "0.00 €"},
        {-5, "-5,00 €", "-5.00 €"},
        {0.125, "0,13 €", "0.13 €"},
        {999.999, "1.000,00 €", "1,000.00 €"},
        {-0.004, "-0,00 €", "-0.00 €"},
        {1000000.5, "1.000.000,50 €", "1,000,000.50 €"},
        {999, "999,00 €", "999.00 €"},
        {123456.78, "123.456,78 €", "123,456.78 €"},
        {1500, "1.500,00 €", "1,500.00 €"},
        {1e18, "1.000.000.000.000.000.000,00 €", "1,000,000,000,000,000,000.00 €"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(geldSchreiben(f.betrag, kDe), QString::fromUtf8(f.deutsch)) << f.betrag;
        EXPECT_EQ(geldSchreiben(f.betrag, kEn), QString::fromUtf8(f.englisch)) << f.betrag;
        // What a money field shows reads back as the amount.
        EXPECT_EQ(geldLesen(geldSchreiben(f.betrag, kDe), kDe), geldLesen(geldSchreiben(f.betrag, kEn), kEn));
    }
    // Beyond whole cents (and where × 100 overflows): whole euros, never an int of infinity.
    for (const double riesig : {1e308, -1e308, std::numeric_limits<double>::max()}) {
        const QString t = geldSchreiben(riesig, kDe);
        EXPECT_TRUE(t.endsWith(",00 €")) << t.toStdString();
        EXPECT_EQ(t.startsWith('-'), riesig < 0);
        EXPECT_FALSE(t.contains("inf") || t.contains("2147483648")) << t.toStdString();
        EXPECT_TRUE(t.startsWith(riesig < 0 ? "-1" : "1")) << t.toStdString();
    }
    EXPECT_EQ(geldSchreiben(1e308, kDe).count('.'), 102);  // 309 digits in groups of three
    EXPECT_EQ(geldSchreiben(1e308, kEn).count(','), 102);
    EXPECT_FALSE(geldSchreiben(std::nan(""), kDe).isEmpty());
    EXPECT_FALSE(geldSchreiben(std::numeric_limits<double>::infinity(), kEn).isEmpty());
}

}  // namespace
