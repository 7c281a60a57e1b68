// The fly plot's grid: heights carried from the setup height, positions with and
// without a height, moves and their direction, the moves at one cue and the texts of
// its cells; and the first figure of a height text.

#include "l10n/app_localizations.h"
#include "utils/technik/zugbuch.h"

#include "models/production.h"

#include "hilfen.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::technik_test;

namespace {

ZugStand stand(const QString& cueId, std::optional<double> h, const QString& r = {}, bool tag = false) {
    return ZugStand{.cue = cueId, .h = h, .r = r, .tag = tag};
}

// Scenes S1 (t1, a licht cue, t2) and S2 (t3, t4); bars A and B and a wing.
Production grid() {
    Production p;
    Scene s1, s2;
    s1.cues = {cue("t1"), cue("l1", "licht"), cue("t2")};
    s2.cues = {cue("t3"), cue("t4")};
    p.scenes = {s1, s2};
    Zug a, b, w;
    a.name = "A";
    a.hoehe = 8;
    b.name = "B";
    w.name = "Gasse";
    w.gasse = true;
    p.zuege = {a, w, b};
    return p;
}

TEST(Zugbuch, SpaltenUndZeilen) {
    Production p = grid();
    const QList<ZugbuchSpalte> spalten = zugbuchCues(p);
    ASSERT_EQ(spalten.size(), 4);
    EXPECT_EQ(spalten[1].cue->id, "t2");
    EXPECT_EQ(spalten[2].szene, &p.scenes[1]);
    const QList<ZugbuchZeile> zeilen = zugbuch(p);
    ASSERT_EQ(zeilen.size(), 2);  // a wing never has a row
    EXPECT_EQ(zeilen[1].zug->name, "B");

    Production ohneCues = p;
    for (Scene& s : ohneCues.scenes) s.cues = {cue("x", "licht")};
    ASSERT_EQ(zugbuch(ohneCues).size(), 2);
    EXPECT_TRUE(zugbuch(ohneCues)[0].felder.isEmpty());
    Production ohneZuege = p;
    ohneZuege.zuege = {p.zuege[1]};
    EXPECT_TRUE(zugbuch(ohneZuege).isEmpty());
}

TEST(Zugbuch, FelderTragenUndFahren) {
    Production p = grid();
    // A: setup 8; 8.0005 at t2 is no move; without height "ab" at t3; 5 at t4 goes up.
    p.zuege[0].staende = {stand("t2", 7), stand("t2", 8.0005), stand("t3", std::nullopt, "ab"), stand("t4", 5)};
    // B: no setup height; its first position at 6 moves up; a tag-made "auf".
    p.zuege[2].staende = {stand("t2", 6), stand("t3", std::nullopt, "auf", true)};
    const QList<ZugbuchZeile> z = zugbuch(p);
    ASSERT_EQ(z[0].einrichtung, 8.0);
    const QList<ZugbuchFeld>& a = z[0].felder;
    EXPECT_EQ(a[0], (ZugbuchFeld{8.0, false, 0, false}));     // carries the setup height
    EXPECT_EQ(a[1], (ZugbuchFeld{8.0005, true, 0, false}));   // the last position at a cue counts
    EXPECT_EQ(a[2], (ZugbuchFeld{std::nullopt, true, -1, false}));
    EXPECT_EQ(a[3], (ZugbuchFeld{5.0, true, 1, false}));      // after a position without height
    const QList<ZugbuchFeld>& b = z[1].felder;
    EXPECT_EQ(b[0], (ZugbuchFeld{}));                         // no setup height: nothing carried
    EXPECT_EQ(b[1], (ZugbuchFeld{6.0, true, 1, false}));
    EXPECT_EQ(b[2], (ZugbuchFeld{std::nullopt, true, 1, true}));
    EXPECT_EQ(b[3], (ZugbuchFeld{}));

    const QList<ZugbuchFahrt> t3 = zugbuchFahrtenAm(p, "t3");
    ASSERT_EQ(t3.size(), 2);
    EXPECT_EQ(t3[0].zug, &p.zuege[0]);
    EXPECT_EQ(t3[1].feld.richtung, 1);
    EXPECT_EQ(zugbuchFahrtenAm(p, "t2").size(), 1);  // A at 8.0005 does not move
    EXPECT_TRUE(zugbuchFahrtenAm(p, "l1").isEmpty());
    EXPECT_TRUE(zugbuchFahrtenAm(p, "nirgends").isEmpty());

    EXPECT_EQ(_zbHoehe(de(), a[2]), "ab, Höhe?");
    EXPECT_EQ(_zbHoehe(en(), b[2]), "out, height?");
    EXPECT_EQ(_zbHoehe(de(), a[3]), "auf 5 m");
    EXPECT_EQ(_zbHoehe(en(), (ZugbuchFeld{7.5, true, -1, false})), "in 7.5 m");
    EXPECT_EQ(_zbHoehe(de(), a[0]), "8 m");
    EXPECT_EQ(_zbHoehe(de(), a[1]), "8 m");
    EXPECT_EQ(_zbHoehe(de(), b[0]), "");
}

TEST(Zugbuch, HoehenImText) {
    struct Fall {
        const char* text;
        std::optional<double> m;
    };
    const Fall faelle[] = {{"ca. 7,5 m", 7.5}, {"7.2", 7.2}, {"oben", std::nullopt}, {"", std::nullopt},
                           {"Zug 3 auf 8", 3}, {"\u0667 m", std::nullopt}};
    for (const Fall& f : faelle) EXPECT_EQ(meterAusText(QString::fromUtf8(f.text)), f.m) << f.text;

    EXPECT_EQ(hoeheErsetzen("7 m / 9 m", "8"), "8 m / 9 m");
    EXPECT_EQ(hoeheErsetzen("ca. 7,5 m über Portal", "8"), "ca. 8 m über Portal");
    EXPECT_EQ(hoeheErsetzen("oben", "8"), "oben 8 m");
    EXPECT_EQ(hoeheErsetzen("", "8"), "8 m");

    // The setup height comes from the first piece whose height holds a figure.
    Production p = grid();
    RigItem r1, r2;
    r1.bar = "a";
    r1.height = "oben";
    r2.bar = "A ";
    r2.height = "6,5 m";
    p.rigPlan = {r1, r2};
    EXPECT_EQ(zugEinrichtung(p, p.zuege[0]), 6.5);
    EXPECT_EQ(zugbuch(p)[0].felder[0].hoehe, 6.5);
    EXPECT_EQ(zugNameMitEinrichtung(p, p.zuege[0], de()), "A · 6,5 m");
    EXPECT_EQ(zugNameMitEinrichtung(p, p.zuege[0], en()), "A · 6.5 m");
    r2.bar = "Gasse";
    p.rigPlan = {r2};
    EXPECT_FALSE(einrichtungKurz(p, p.zuege[1], de()).has_value());
}

}  // namespace
