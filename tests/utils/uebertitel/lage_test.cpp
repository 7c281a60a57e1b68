// The line layout of PDF pages: normal height and oversized lines, unsure lines, rows
// from the y positions, words left to right and italic runs in parentheses.
#include "utils/uebertitel/lage.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// The defaults keep a box upright and sure, so a case spells out k and c just where they matter.
LageZeile lzBox(const char* t, double x, double y, double h, bool k = false, double c = 1) {
    LageZeile z;
    z.t = QString::fromUtf8(t);
    z.x = x;
    z.y = y;
    z.h = h;
    z.k = k;
    z.c = c;
    return z;
}

// Page number 3 and erkannt = true are fixed values that the table test looks for again in the
// result.
EinleseSeite lzSeite(QList<LageZeile> zeilen, const char* text = "") {
    EinleseSeite s;
    s.seite = 3;
    s.text = QString::fromUtf8(text);
    s.erkannt = true;
    s.zeilen = std::move(zeilen);
    return s;
}

struct LageFall {
    const char* name;
    QList<LageZeile> zeilen;
    const char* text;
    int unsichere;
    int uebergrosse;
};

}  // namespace

TEST(Lage, SeitenTabelle) {
    // Shared height for the cases that are not about size. With it, a y distance of 0.004 still
    // joins two boxes in a row and 0.006 separates them.
    const double h = 0.010;
    // In the first case the heights 0.010, 0.010, 0.012, 0.0288 and 0.030 have the median 0.012;
    // 0.0288 is 2.4 times that and stays, 0.030 is 2.5 times and goes. Boxes with fewer than three
    // letters give no normal height, so the 0.5 high "ab" stays. Neighbouring italic rows share
    // one pair of parentheses, but a row that brings its own bracket ends the run, hence "(geht)"
    // and then a new "(ab)".
    const QList<LageFall> faelle = {
        {"Normalhöhe 0.012, 0.030 zu groß, 0.0288 bleibt",
         {lzBox("Abc", 0, 0.1, 0.010), lzBox("Def", 0, 0.2, 0.010), lzBox("Ghi", 0, 0.3, 0.012), lzBox("Jkl", 0, 0.4, 0.030),
          lzBox("Mno", 0, 0.5, 0.0288)},
         "Abc\nDef\nGhi\nMno", 0, 1},
        {"ohne Kasten mit drei Buchstaben keine Normalhöhe", {lzBox("1.", 0, 0.1, 0.01), lzBox("ab", 0, 0.3, 0.5)}, "1.\nab", 0, 0},
        {"Buchstaben zählen ungetrimmt und in Unicode", {lzBox("äöü", 0, 0.1, 0.01), lzBox("Ωx", 0, 0.3, 0.03)}, "äöü", 0, 1},
        {"eine Reihe bei Abstand 0.004", {lzBox("eins", 0, 0.100, h), lzBox("zwei", 0.5, 0.104, h)}, "eins zwei", 0, 0},
        {"zwei Reihen bei Abstand 0.006", {lzBox("eins", 0, 0.100, h), lzBox("zwei", 0.5, 0.106, h)}, "eins\nzwei", 0, 0},
        {"links nach rechts, gleich wie sie kommen",
         {lzBox("drei", 0.7, 0.1, h), lzBox("eins", 0.1, 0.1, h), lzBox("zwei", 0.4, 0.101, h)}, "eins zwei drei", 0, 0},
        {"oben nach unten", {lzBox("unten", 0, 0.8, h), lzBox("oben", 0, 0.2, h)}, "oben\nunten", 0, 0},
        {"drei kursive Reihen", {lzBox("a", 0, 0.1, h, true), lzBox("b", 0, 0.2, h, true), lzBox("c", 0, 0.3, h, true)}, "(a\nb\nc)", 0, 0},
        {"eine kursive Reihe", {lzBox("Text", 0, 0.1, h), lzBox("x", 0, 0.2, h, true), lzBox("Text", 0, 0.3, h)}, "Text\n(x)\nText", 0, 0},
        {"eckige Klammer bleibt", {lzBox("[leise]", 0, 0.1, h, true)}, "[leise]", 0, 0},
        {"runde Klammer bleibt, die nächste beginnt neu",
         {lzBox("(geht)", 0, 0.1, h, true), lzBox("ab", 0, 0.2, h, true)}, "(geht)\n(ab)", 0, 0},
        {"Reihe halb kursiv ist nicht kursiv", {lzBox("halb", 0, 0.1, h, true), lzBox("gerade", 0.5, 0.1, h)}, "halb gerade", 0, 0},
        {"unsicher 0.49 fällt, 0.5 bleibt", {lzBox("weg", 0, 0.1, h, false, 0.49), lzBox("da", 0, 0.2, h, false, 0.5)}, "da", 1, 0},
        {"leere Kästen fallen ungezählt", {lzBox("  ", 0, 0.1, h, false, 0.1), lzBox("", 0, 0.2, h)}, "", 0, 0},
        {"Text eines Kastens getrimmt", {lzBox("  Wort  ", 0, 0.1, h), lzBox(" zwei", 0.3, 0.1, h)}, "Wort zwei", 0, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The old text "alt" must not survive once a page has boxes, not even when they all drop
        // out and the text becomes empty.
        const LageLesung l = seitenNachLage({lzSeite(f.zeilen, "alt")});
        // Fatal on purpose: the lines below index the first page.
        ASSERT_EQ(l.seiten.size(), 1);
        EXPECT_EQ(l.seiten[0].text, QString::fromUtf8(f.text));
        EXPECT_EQ(l.seiten[0].seite, 3);
        EXPECT_TRUE(l.seiten[0].erkannt);
        // Dropped boxes are missing from the text alone; the box list comes back at full length,
        // five in the first case.
        EXPECT_EQ(l.seiten[0].zeilen.size(), f.zeilen.size());
        EXPECT_EQ(l.unsichere, f.unsichere);
        EXPECT_EQ(l.uebergrosse, f.uebergrosse);
    }
}

TEST(Lage, SeitenOhneKaestenUndZaehlerUeberAlleSeiten) {
    // A page without boxes keeps the text it came with. The second page loses its one box and ends
    // up empty, and the counter adds up over the pages: one unsure box there and one on the third
    // make 2.
    const LageLesung l = seitenNachLage({lzSeite({}, "vom Host"), lzSeite({lzBox("x", 0, 0.1, 0.01, false, 0.2)}),
                                         lzSeite({lzBox("y", 0, 0.1, 0.01, false, 0.3), lzBox("z", 0, 0.2, 0.01)})});
    ASSERT_EQ(l.seiten.size(), 3);
    EXPECT_EQ(l.seiten[0].text, "vom Host");
    EXPECT_EQ(l.seiten[1].text, "");
    EXPECT_EQ(l.seiten[2].text, "z");
    EXPECT_EQ(l.unsichere, 2);
    EXPECT_EQ(seitenNachLage({}).seiten.size(), 0);
}

TEST(Lage, Median) {
    EXPECT_EQ(_median({}), 0);
    EXPECT_EQ(_median({0.5}), 0.5);
    // With an even count the upper of the two middle values is taken, not their mean: sorted
    // 0.010, 0.010, 0.012, 0.030 gives 0.012, not 0.011.
    EXPECT_EQ(_median({0.030, 0.010, 0.012, 0.010}), 0.012);
    EXPECT_EQ(_median({3, 1, 2}), 2);
}
