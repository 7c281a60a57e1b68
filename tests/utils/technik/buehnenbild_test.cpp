// The scenery list's model: groups by bar and place, loads read from free text and
// weighed against the limit, a narrower piece's place across the stage, and the texts
// offered to set-change tasks.

#include "l10n/app_localizations.h"
#include "utils/technik/buehnenbild.h"

#include "hilfen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kulisso;
using namespace kulisso::technik_test;

namespace {

// Loads and limits from free text, one table that holds in both languages and for a
// load kept without its language: the load is the sum of every figure with its unit (a
// range at its upper figure); the limit the smallest figure (a range at its lower one);
// none where a part reads as no load.
TEST(Buehnenbild, LastUndTraglastAusText) {
    const std::optional<double> keine;
    struct Fall {
        const char* text;
        std::optional<double> last, grenze;
    };
    const Fall faelle[] = {
        {"", keine, keine},
        {"   ", keine, keine},
        {"80", 80, 80},
        {"ca. 80kg", 80, 80},
        {"2 x 25 kg", 50, 50},
        {"3×12,5", 37.5, 37.5},
        {"2X3", 6, 6},
        {"2 Stück à 25 kg", 50, 50},
        {"2 Stück 25 kg", 50, 50},
        {"2 t x 3", 6000, 6000},
        {"1,2 t", 1200, 1200},
        {"0,5 t", 500, 500},
        {"3 × 0,5 t", 1500, 1500},
        {"500 g", 0.5, 0.5},
        // Every figure counts, each with its own unit.
        {"250 kg, 2 t Kette", 2250, 250},
        {"250 kg + 30 kg Kette", 280, 30},
        {"250 kg - 2 t", 2250, 250},
        {"Kette 5 m, 30 kg", 30, 30},
        // Ranges: the upper figure for a load, the lower one for a limit.
        {"10-20 kg", 20, 10},
        {"10 – 20 kg", 20, 10},
        {"10 kg bis 20 kg", 20, 10},
        {"1-1,5 t", 1500, 1000},
        {"1,5 to 2 t", 2000, 1500},
        // Thousands that read one way only.
        {"1.250,5 kg", 1250.5, 1250.5},
        {"1,250.5 kg", 1250.5, 1250.5},
        {"1 250 kg", 1250, 1250},
        {"1'250 kg", 1250, 1250},
        {"1.250.000 g", 1250, 1250},
        {"0,125 t", 125, 125},
        {"1,5 kg", 1.5, 1.5},
        {"1.5 kg", 1.5, 1.5},
        {"1.5000 kg", 1.5, 1.5},
        // Tonne words.
        {"5 tons", 5000, 5000},
        {"2 Tonnen", 2000, 2000},
        {"1,5 to", 1500, 1500},
        {"3 ton", 3000, 3000},
        {"4 tonne", 4000, 4000},
        // Nothing that reads as a load: no reading at all, or a part that says no weight.
        {"zwei Stück", keine, keine},
        {"schwer", keine, keine},
        {"7 teile", keine, keine},
        {"12 tage", keine, keine},
        {"80 kg, 7 teile", keine, 80},
        {"1.2.3 kg", keine, keine},
        {"2 kg x 3 kg", keine, keine},
        {"16 A", keine, keine},
        // Figures in another notation are never read as a lighter one ("1_000 kg" once
        // read as 1 kg, "0x3E8 kg" as 0 kg).
        {"1_000 kg", keine, keine},
        {"1000_ kg", keine, keine},
        {"0x3E8 kg", keine, keine},
        {"0x10 kg", keine, keine},
        // Only ASCII digits are figures.
        {"\u0663 kg", keine, keine},
    };
    for (const AppLocalizations* l : {&de(), &en()})
        for (const Fall& f : faelle) {
            const QString text = QString::fromUtf8(f.text);
            const std::string sprache = l->localeName().toStdString();
            for (const QString& geschrieben : {l->localeName(), QString()}) {
                const std::optional<double> last = lastKg(text, geschrieben);
                EXPECT_EQ(last.has_value(), f.last.has_value()) << f.text << " " << geschrieben.toStdString();
                if (last && f.last) EXPECT_DOUBLE_EQ(*last, *f.last) << f.text << " " << geschrieben.toStdString();
            }
            const std::optional<double> grenze = traglastKg(text, *l);
            EXPECT_EQ(grenze.has_value(), f.grenze.has_value()) << f.text << " " << sprache;
            if (grenze && f.grenze) EXPECT_DOUBLE_EQ(*grenze, *f.grenze) << f.text << " " << sprache;
        }
    EXPECT_FALSE(lastKg(QString(400, u'9')).has_value());
    EXPECT_FALSE(lastKg(QString(200, u'9') + " x " + QString(200, u'9') + " kg").has_value());  // beyond a double
}

// A figure whose one separator stands before three digits reads as the language the
// text was written in writes numbers, whoever reads it: a load in the language kept with
// the piece, a limit in the one it is typed in. A load kept without its language cannot be
// read ("1.200 kg" once weighed 1200 kg in German and 1.2 kg in English, the same bar
// "zu viel" for one crew and "gut" for the other).
TEST(Buehnenbild, GruppierteZahlWieGeschrieben) {
    struct Fall {
        const char* text;
        double deutsch, englisch;
    };
    const Fall faelle[] = {
        {"1.500", 1500, 1.5},        {"1.200 kg", 1200, 1.2},      {"12.500 kg", 12500, 12.5},
        {"1,500", 1.5, 1500},        {"12,500 kg", 12.5, 12500},   {"2 x 1.500 kg", 3000, 3},
        {"1.500 - 2.000 kg", 2000, 2}, {"1.200e3 kg", 1.2e6, 1200}, {"2 x 150 kg + 1,200 kg", 301.2, 1500},
    };
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        for (const auto& [l, kg] : {std::pair(&de(), f.deutsch), std::pair(&en(), f.englisch)}) {
            const std::optional<double> last = lastKg(text, l->localeName()), grenze = traglastKg(text, *l);
            ASSERT_TRUE(last && grenze) << f.text;
            EXPECT_DOUBLE_EQ(*last, kg) << f.text << " " << l->localeName().toStdString();
            if (!text.contains(u'-') && !text.contains(u'+'))
                EXPECT_DOUBLE_EQ(*grenze, kg) << f.text << " " << l->localeName().toStdString();
        }
        EXPECT_FALSE(lastKg(text).has_value()) << f.text;
        EXPECT_FALSE(lastKg(text, QStringLiteral("fr")).has_value()) << f.text;
    }
    EXPECT_DOUBLE_EQ(*traglastKg("1.500 - 2.000 kg", de()), 1500);
    EXPECT_DOUBLE_EQ(*traglastKg("1.500 - 2.000 kg", en()), 1.5);

    // What a load was read as, its figure in the reader's own way of writing it.
    RigItem r = teil("Zug 1", "Prospekt", "1.500");
    r.lastSprache = "de";
    EXPECT_EQ(lastGelesenText(de(), r), "= 1500 kg");
    EXPECT_EQ(lastGelesenText(en(), r), "= 1500 kg");
    r.lastSprache = "en";
    EXPECT_EQ(lastGelesenText(de(), r), "= 1,5 kg");
    EXPECT_EQ(lastGelesenText(en(), r), "= 1.5 kg");
    r.lastSprache.clear();
    EXPECT_EQ(lastGelesenText(de(), r), "= ?");
    r.load = "1,5 kg";
    EXPECT_EQ(lastGelesenText(de(), r), "= 1,5 kg");
    r.load = "1e3 kg";
    EXPECT_EQ(lastGelesenText(en(), r), "= 1000 kg");
    r.load = "schwer";
    EXPECT_EQ(lastGelesenText(de(), r), "= ?");
    r.load = "  ";
    EXPECT_EQ(lastGelesenText(de(), r), "");

    // A bar weighs its pieces as they were written, the same for every reader; a
    // figure whose language is not kept makes the load unknown, never good.
    Production p;
    Zug z = zug("Zug 1");
    z.traglast = 1000;
    p.zuege = {z};
    p.rigPlan = {teil("Zug 1", "Prospekt", "1.200 kg")};
    p.rigPlan[0].lastSprache = "de";
    EXPECT_DOUBLE_EQ(zugLast(p, p.zuege[0]), 1200);
    EXPECT_EQ(zugLastZustand(p, p.zuege[0]), LastZustand::zuViel);
    p.rigPlan[0].lastSprache = "en";
    EXPECT_DOUBLE_EQ(zugLast(p, p.zuege[0]), 1.2);
    EXPECT_EQ(zugLastZustand(p, p.zuege[0]), LastZustand::gut);
    p.rigPlan[0].lastSprache.clear();
    EXPECT_TRUE(zugLastUnbekannt(p, p.zuege[0]));
    EXPECT_EQ(zugLastZustand(p, p.zuege[0]), LastZustand::unbekannt);
    // The language is kept in the production file.
    p.rigPlan[0].lastSprache = "de";
    EXPECT_EQ(RigItem::fromJson(p.rigPlan[0].toJson()).lastSprache, "de");
    EXPECT_FALSE(teil("Zug 1").toJson().contains("lastSprache"));
}

// An exponent belongs to its figure: a load is read as the weight it may mean at most, or
// as unknown, never lighter ("1e3 kg" once read as 1 × 3 kg, good under a 1000 kg limit).
TEST(Buehnenbild, LastMitExponentNieLeichter) {
    const std::optional<double> unbekannt;
    struct Fall {
        const char* text;
        std::optional<double> last;
    };
    const Fall faelle[] = {
        {"1e3 kg", 1000},
        {"1E3 kg", 1000},
        {"2 x 1e3 kg", 2000},
        {"1.2e3 kg", 1200},
        {"1,2e3 kg", 1200},
        {"1e+3", 1000},
        {"2,5e-1 t", 250},
        {"2 x 1e300 kg", 2e300},
        {"1e3kg + 5 kg", 1005},
        // An exponent written otherwise is not read, nor taken for a figure of its own.
        {"2 x 1e400 kg", unbekannt},
        {"10^3 kg", unbekannt},
        {"10 ^ 3 kg", unbekannt},
        {"1,2 × 10³ kg", unbekannt},
        {"2 e 3 kg", unbekannt},
        // A word that begins with e is no exponent.
        {"2 Elemente à 25 kg", 50},
    };
    for (const QString& sprache : {QStringLiteral("de"), QStringLiteral("en"), QString()})
        for (const Fall& f : faelle) {
            const std::optional<double> last = lastKg(QString::fromUtf8(f.text), sprache);
            EXPECT_EQ(last.has_value(), f.last.has_value()) << f.text << " " << sprache.toStdString();
            if (last && f.last) EXPECT_DOUBLE_EQ(*last, *f.last) << f.text << " " << sprache.toStdString();
        }

    // Under a limit of 1000 kg, "1e3 kg" and more is never good.
    Production p;
    Zug z = zug("Zug 1");
    z.traglast = 1000;
    p.zuege = {z};
    for (const char* text : {"2 x 1e3 kg", "1.2e3 kg", "2 x 1e300 kg", "10^3 kg"}) {
        p.rigPlan = {teil("Zug 1", "Prospekt", QString::fromUtf8(text))};
        for (const char* sprache : {"de", "en", ""}) {
            p.rigPlan[0].lastSprache = QString::fromLatin1(sprache);
            EXPECT_NE(zugLastZustand(p, p.zuege[0]), LastZustand::gut) << text;
        }
    }
}

// A load text is read up to a bound; a longer one is an unknown load, at once.
TEST(Buehnenbild, LangerLasttextIstUnbekannt) {
    const QString grenzlang = QStringLiteral("80 kg") + QString(kLastTextGrenze - 5, u' ');
    EXPECT_DOUBLE_EQ(lastKg(grenzlang, "de").value_or(-1), 80);
    EXPECT_FALSE(lastKg(grenzlang + u' ', "de").has_value());
    EXPECT_FALSE(lastKg(QStringLiteral("80 kg ") + QString(1 << 20, u'x'), "de").has_value());
    EXPECT_EQ(lastGelesenText(en(), teil("Zug 1", "Prospekt", grenzlang + u' ')), "= ?");
    Production p;
    Zug z = zug("Zug 1");
    z.traglast = 1000;
    p.zuege = {z};
    p.rigPlan = {teil("Zug 1", "Prospekt", QString(1 << 20, u'1') + QStringLiteral(" kg"))};
    EXPECT_EQ(zugLastZustand(p, p.zuege[0]), LastZustand::unbekannt);
}

TEST(Buehnenbild, LastZustandUndText) {
    struct Fall {
        double last;
        std::optional<double> grenze;
        bool unbekannt;
        LastZustand zustand;
    };
    const Fall faelle[] = {{89.9, 100, false, LastZustand::gut},        {90, 100, false, LastZustand::knapp},
                           {100, 100, false, LastZustand::knapp},       {100.01, 100, false, LastZustand::zuViel},
                           {500, 0, false, LastZustand::offen},         {500, std::nullopt, false, LastZustand::offen},
                           {5, -3, false, LastZustand::offen},
                           // A load that cannot be read is never good; what is read may
                           // already be too much.
                           {10, 100, true, LastZustand::unbekannt},     {95, 100, true, LastZustand::unbekannt},
                           {0, std::nullopt, true, LastZustand::unbekannt}, {120, 100, true, LastZustand::zuViel}};
    for (const Fall& f : faelle) EXPECT_EQ(lastZustand(f.last, f.grenze, f.unbekannt), f.zustand) << f.last;

    // Figures as the reader's language writes them.
    EXPECT_EQ(zugLastText(de(), 500, 62.5), "62,5 von 500 kg");
    EXPECT_EQ(zugLastText(en(), 500, 62.5), "62.5 of 500 kg");
    EXPECT_EQ(zugLastText(de(), std::nullopt, 40), "40 kg");
    EXPECT_EQ(_lastZahl(120, en()), "120");
    EXPECT_EQ(_lastZahl(301.2, en()), "301.2");
    EXPECT_EQ(_lastFarbe(LastZustand::zuViel, false), QColor(0xC6, 0x28, 0x28));
    EXPECT_EQ(_lastFarbe(LastZustand::knapp, true), QColor(0xBA, 0x75, 0x17));
    EXPECT_EQ(_lastFarbe(LastZustand::unbekannt, false), _lastFarbe(LastZustand::knapp, false));
    EXPECT_EQ(_lastFarbe(LastZustand::gut, false), _lastFarbe(LastZustand::offen, false));
    EXPECT_EQ(lastZustandWort(de(), LastZustand::unbekannt), "Last unbekannt");
    EXPECT_EQ(lastZustandWort(en(), LastZustand::unbekannt), "load unknown");
    EXPECT_EQ(lastZustandWort(de(), LastZustand::zuViel), "zu schwer");
    EXPECT_EQ(lastZustandWort(en(), LastZustand::knapp), "close to the limit");
    EXPECT_TRUE(lastZustandWort(de(), LastZustand::gut).isEmpty());

    // The total of a bar: the readable loads of its pieces, any spelling of its name; one
    // load it cannot read makes the state unknown.
    Production p;
    Zug z = zug("Zug 3");
    z.traglast = 100;
    p.zuege = {z};
    p.rigPlan = {teil(" zug 3 ", "Wald", "2 x 25 kg"), teil("ZUG 3", "Wolke", "viel"), teil("Zug 3", "Baum", "45 kg"),
                 teil("Zug 3", "Leer", "  ")};
    EXPECT_DOUBLE_EQ(zugLast(p, p.zuege[0]), 95);
    EXPECT_TRUE(zugLastUnbekannt(p, p.zuege[0]));
    EXPECT_EQ(zugLastZustand(p, p.zuege[0]), LastZustand::unbekannt);
    p.rigPlan[1].load = "3 kg";
    EXPECT_FALSE(zugLastUnbekannt(p, p.zuege[0]));  // an empty load is no load, not an unknown one
    EXPECT_EQ(zugLastZustand(p, p.zuege[0]), LastZustand::knapp);
}

TEST(Buehnenbild, GruppenNachZugUndOrt) {
    Production p;
    p.zuege = {zug("Zug 1"), zug("Gasse 1", true), zug("Zug 2")};
    p.rigPlan = {teil("", "lose"),          teil(" Seitenbühne links", "Stuhl"), teil("zug 2", "Wand"),
                 teil("Gasse 1", "Stativ"), teil("seitenbühne LINKS", "Tisch"),  teil("Unterbühne", "Falle")};
    const QList<BuehnenbildGruppe> g = buehnenbildGruppen(p);
    ASSERT_EQ(g.size(), 6);
    EXPECT_EQ(g[0].zug, &p.zuege[0]);
    EXPECT_TRUE(g[0].teile.isEmpty());  // a bar without pieces still has its group
    EXPECT_EQ(g[1].zug, &p.zuege[2]);
    EXPECT_EQ(g[1].teile, QList<const RigItem*>{&p.rigPlan[2]});
    EXPECT_EQ(g[2].name, "Seitenbühne links");
    EXPECT_EQ(g[2].teile, (QList<const RigItem*>{&p.rigPlan[1], &p.rigPlan[4]}));
    // A wing is a place: its pieces stand there.
    EXPECT_EQ(g[3].zug, nullptr);
    EXPECT_EQ(g[3].name, "Gasse 1");
    EXPECT_FALSE(rigHaengt(p, p.rigPlan[3]));
    EXPECT_TRUE(rigHaengt(p, p.rigPlan[2]));
    EXPECT_EQ(g[4].name, "Unterbühne");
    EXPECT_EQ(g[5].name, "");
    EXPECT_EQ(g[5].teile, QList<const RigItem*>{&p.rigPlan[0]});

    // The flat list and the place a dropped row takes in its own group.
    const QList<BuehnenbildEintrag> liste = buehnenbildListe(g);
    ASSERT_EQ(liste.size(), 6 + 6);
    EXPECT_EQ(liste[3].kopf, 3);
    EXPECT_EQ(liste[4].teil, &p.rigPlan[1]);
    EXPECT_EQ(liste[5].kopf, 3);
    EXPECT_EQ(buehnenbildZielStelle(5, 3), 1);
    EXPECT_EQ(buehnenbildZielStelle(2, 3), 0);  // above its own head: first of its group

    // Suggestions: an empty bar's name, a hanging piece as "bar · content", a standing
    // piece's content with its place; repeats and empty texts left out.
    p.rigPlan << teil("Lager", "Stuhl") << teil("Lager", "");
    const QList<BuehnenbildVorschlag> v = buehnenbildVorschlaege(p);
    ASSERT_GE(v.size(), 4);
    EXPECT_EQ(v[0], (BuehnenbildVorschlag{"", "Zug 1"}));
    EXPECT_EQ(v[1], (BuehnenbildVorschlag{"", "zug 2 · Wand"}));
    EXPECT_EQ(v[2], (BuehnenbildVorschlag{"Seitenbühne links", "Stuhl"}));
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const BuehnenbildVorschlag& x) { return x.wert == "Stuhl"; }), 1);
    EXPECT_TRUE(std::none_of(v.begin(), v.end(), [](const BuehnenbildVorschlag& x) { return x.wert.isEmpty(); }));
}

TEST(Buehnenbild, QuerUeberDieBuehne) {
    RigItem r;
    r.content = "  Wald ";
    r.height = "7 m";
    r.load = "80 kg";
    EXPECT_EQ(rigWoText(r, 24, de()), "");
    EXPECT_EQ(rigBereich(r, 24), std::pair(-12.0, 12.0));
    EXPECT_EQ(rigBandText(r, std::nullopt, de()), "Wald · 7 m · 80 kg");
    EXPECT_EQ(rigBandText(r, 24.0, de()), "Wald · 7 m · 80 kg");

    r.breite = 24;
    EXPECT_EQ(rigWoText(r, 24, de()), "");
    r.breite = 4;
    EXPECT_EQ(rigWoText(r, 24, de()), "Mitte · 4 m breit");
    r.mitteM = -0.004;
    EXPECT_EQ(rigWoText(r, 24, de()), "Mitte · 4 m breit");
    r.mitteM = 11;  // held on the stage
    EXPECT_EQ(rigBereich(r, 24), std::pair(8.0, 12.0));
    EXPECT_EQ(rigWoText(r, 24, de()), "10 m rechts · 4 m breit");
    r.breite = 2;
    r.mitteM = -1.5;
    EXPECT_EQ(rigWoText(r, 12, en()), "1.5 m left · 2 m wide");
    EXPECT_EQ(rigBandText(r, 12.0, de()), "Wald · 1,5 m links · 2 m breit · 7 m · 80 kg");

    struct Fall {
        double meter, buehne, breite, mitte;
    };
    const Fall faelle[] = {{0.1, 12, 2, 0},  {1.23, 12, 2, 1.25}, {-7, 12, 2, -5},
                           {3, 12, 14, 0},   {-0.14, 12, 2, 0},   {4.98, 12, 2, 5}};
    for (const Fall& f : faelle) EXPECT_DOUBLE_EQ(rigMitteZiehen(f.meter, f.buehne, f.breite), f.mitte) << f.meter;
}

}  // namespace
