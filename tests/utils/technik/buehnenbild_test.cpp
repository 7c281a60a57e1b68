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

TEST(Buehnenbild, LastAusText) {
    struct Fall {
        const char* text;
        std::optional<double> kg;
    };
    const Fall faelle[] = {
        {"", std::nullopt},          {"   ", std::nullopt},     {"zwei Stück", std::nullopt},
        {"2 x 25 kg", 50},           {"3×12,5", 37.5},          {"2X3", 6},
        {"1,2 t", 1200},             {"0,5 t", 500},            {"3 × 0,5 t", 1500},
        {"ca. 80kg", 80},            {"10-20 kg", 10},          {"2 t x 3", 2000},
        // A tonne unit counts only for the figure it follows, and "tons" is one.
        {"250 kg, 2 t Kette", 250},  {"5 tons", 5000},          {"2 Tonnen", 2000},
        {"1,5 to", 1500},            {"3 ton", 3000},           {"4 tonne", 4000},
        {"7 teile", 7},              {"12 tage", 12},
        // Only ASCII digits are figures.
        {"\u0663 kg", std::nullopt},
    };
    for (const Fall& f : faelle) {
        const std::optional<double> kg = lastKg(QString::fromUtf8(f.text));
        EXPECT_EQ(kg.has_value(), f.kg.has_value()) << f.text;
        if (kg && f.kg) EXPECT_DOUBLE_EQ(*kg, *f.kg) << f.text;
    }
    EXPECT_FALSE(lastKg(QString(400, u'9')).has_value());
}

TEST(Buehnenbild, LastZustandUndText) {
    struct Fall {
        double last;
        std::optional<double> grenze;
        LastZustand zustand;
    };
    const Fall faelle[] = {{89.9, 100, LastZustand::gut},    {90, 100, LastZustand::knapp},
                           {100, 100, LastZustand::knapp},   {100.01, 100, LastZustand::zuViel},
                           {500, 0, LastZustand::offen},     {500, std::nullopt, LastZustand::offen},
                           {5, -3, LastZustand::offen}};
    for (const Fall& f : faelle) EXPECT_EQ(lastZustand(f.last, f.grenze), f.zustand) << f.last;

    EXPECT_EQ(zugLastText(de(), 500, 62.5), "62,5 von 500 kg");
    EXPECT_EQ(zugLastText(en(), 500, 62.5), "62,5 of 500 kg");
    EXPECT_EQ(zugLastText(de(), std::nullopt, 40), "40 kg");
    EXPECT_EQ(_lastZahl(120), "120");
    EXPECT_EQ(_lastFarbe(LastZustand::zuViel, false), QColor(0xC6, 0x28, 0x28));
    EXPECT_EQ(_lastFarbe(LastZustand::knapp, true), QColor(0xBA, 0x75, 0x17));
    EXPECT_EQ(_lastFarbe(LastZustand::gut, false), _lastFarbe(LastZustand::offen, false));

    // The total of a bar: the readable loads of its pieces, any spelling of its name.
    Production p;
    Zug z = zug("Zug 3");
    z.traglast = 100;
    p.zuege = {z};
    p.rigPlan = {teil(" zug 3 ", "Wald", "2 x 25 kg"), teil("ZUG 3", "Wolke", "viel"), teil("Zug 3", "Baum", "45 kg")};
    EXPECT_DOUBLE_EQ(zugLast(p, p.zuege[0]), 95);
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
    EXPECT_EQ(rigWoText(r, 12, en()), "1,5 m left · 2 m wide");
    EXPECT_EQ(rigBandText(r, 12.0, de()), "Wald · 1,5 m links · 2 m breit · 7 m · 80 kg");

    struct Fall {
        double meter, buehne, breite, mitte;
    };
    const Fall faelle[] = {{0.1, 12, 2, 0},  {1.23, 12, 2, 1.25}, {-7, 12, 2, -5},
                           {3, 12, 14, 0},   {-0.14, 12, 2, 0},   {4.98, 12, 2, 5}};
    for (const Fall& f : faelle) EXPECT_DOUBLE_EQ(rigMitteZiehen(f.meter, f.buehne, f.breite), f.mitte) << f.meter;
}

}  // namespace
