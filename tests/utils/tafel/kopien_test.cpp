// Copies for pasting and duplicating: connectors join the copies (never the originals),
// a connector whose other end stayed behind is left out, and copied groups form groups
// of their own; where the copies land and the clipboard text.

#include "utils/tafel/tafel_kopien.h"

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

TafelElement karte(const char* id, double x = 0, double y = 0) {
    TafelElement e("licht", "notiz");
    e.id = id;
    e.x = x, e.y = y, e.b = 100, e.h = 50;
    return e;
}

TEST(Kopien, VerbinderUndGruppenZeigenAufDieKopien) {
    TafelElement a = karte("a"), b = karte("b"), c = karte("c");
    a.gruppe = b.gruppe = "g1";
    TafelElement ab("licht", "verbinder"), ac("licht", "verbinder");
    ab.id = "ab", ab.von = "a", ab.nach = "b";
    ac.id = "ac", ac.von = "a", ac.nach = "c";
    // c is not copied: its connector goes; a and b keep theirs, between the copies.
    const QList<TafelElement> k = tafelKopien({a, b, ab, ac}, "audio");
    ASSERT_EQ(k.size(), 3);
    for (const TafelElement& e : k) {
        EXPECT_EQ(e.gewerk, "audio");
        EXPECT_FALSE(QStringList({"a", "b", "ab", "ac"}).contains(e.id));
    }
    EXPECT_EQ(k[2].art, "verbinder");
    EXPECT_EQ(std::pair(k[2].von, k[2].nach), std::pair(k[0].id, k[1].id));
    EXPECT_FALSE(k[0].gruppe.isEmpty());
    EXPECT_NE(k[0].gruppe, "g1");
    EXPECT_EQ(k[0].gruppe, k[1].gruppe);
    EXPECT_TRUE(k[2].gruppe.isEmpty());
    // Two copies of the same originals are two separate groups.
    EXPECT_NE(tafelKopien({a, b}, "licht")[0].gruppe, k[0].gruppe);
}

TEST(Kopien, ZielUndText) {
    const QList<TafelElement> k = {karte("a", 100, 100), karte("b", 300, 200)};  // box 100..400 × 100..250
    const QRectF sicht(0, 0, 1000, 700);
    EXPECT_EQ(tafelEinfuegeVersatz(k, QPointF(0, 0), sicht, {}), QPointF(-100, -100));
    EXPECT_EQ(tafelEinfuegeVersatz(k, std::nullopt, sicht, {}), QPointF(24, 24));
    // Out of view: centred on the middle of the view.
    EXPECT_EQ(tafelEinfuegeVersatz(k, std::nullopt, QRectF(2000, 0, 100, 100), QPointF(2050, 50)),
              QPointF(2050 - 150 - 100, 50 - 75 - 100));

    TafelElement n = karte("n");
    n.text = "  Licht  ";
    TafelElement t = karte("t");
    t.art = "text";
    t.text = "Ton";
    TafelElement r = karte("r");
    r.art = "rechteck";
    EXPECT_EQ(tafelKopieText({n, r, t}, false), "Licht\n\nTon");
    EXPECT_EQ(tafelKopieText({r}, false), "Ein Element vom Kulisso-Whiteboard");
    EXPECT_EQ(tafelKopieText({r, r}, true), "2 items from the Kulisso whiteboard");

    EXPECT_DOUBLE_EQ(tafelTextHoehe("kurz"), 12 + 23.4);
    EXPECT_DOUBLE_EQ(tafelTextHoehe(QString(31, 'x') + "\n"), 12 + 23.4 * 3);
    EXPECT_DOUBLE_EQ(tafelTextHoehe(QString(3000, 'x')), 600);
}

}  // namespace
}  // namespace kulisso::test
