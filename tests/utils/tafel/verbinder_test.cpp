// Connector routes between two cards: border points on the centre line, chosen sides,
// right-angle routes whose coinciding corners drop out, the label's place, and no route
// at all for cards with one centre.

#include "utils/tafel/tafel_verbinder.h"

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

std::string wegText(const QList<QPointF>& weg) {
    std::string r;
    for (const QPointF& p : weg) r += "(" + std::to_string(int(std::lround(p.x()))) + "," +
                                      std::to_string(int(std::lround(p.y()))) + ")";
    return r;
}

TEST(Verbinder, GeradeZwischenNachbarn) {
    const QRectF a(0, 0, 100, 100);
    const QRectF b(300, 0, 100, 100);
    const QList<QPointF> weg = verbinderWeg(a, b, {}, {}, false);
    EXPECT_EQ(wegText(weg), "(100,50)(300,50)");
    EXPECT_EQ(wegMitte(weg), QPointF(200, 50));
    // On a diagonal the line leaves through the nearer border.
    const auto s = verbinderStrecke(QRectF(0, 0, 100, 40), QRectF(200, 200, 100, 40));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->first, QPointF(70, 40));
    EXPECT_EQ(s->second, QPointF(230, 200));
}

TEST(Verbinder, Rechtwinklig) {
    struct Fall {
        const char* was;
        QRectF von, nach;
        const char *vonSeite, *nachSeite;
        const char* weg;
    };
    const QList<Fall> faelle = {
        // Same height, right to left: the two middle corners coincide, one drops out.
        {"waagerecht", {0, 0, 100, 100}, {300, 0, 100, 100}, "rechts", "links", "(100,50)(124,50)(200,50)(276,50)(300,50)"},
        {"waagerecht versetzt", {0, 0, 100, 100}, {300, 200, 100, 100}, "rechts", "links",
         "(100,50)(124,50)(200,50)(200,250)(276,250)(300,250)"},
        // Leaving a horizontal side, entering a vertical one: one corner.
        {"eine Ecke", {0, 0, 100, 100}, {300, 300, 100, 100}, "rechts", "oben", "(100,50)(124,50)(350,50)(350,276)(350,300)"},
        {"senkrecht", {0, 0, 100, 100}, {0, 300, 100, 100}, "unten", "oben", "(50,100)(50,124)(50,200)(50,276)(50,300)"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(wegText(verbinderWeg(f.von, f.nach, QString::fromLatin1(f.vonSeite), QString::fromLatin1(f.nachSeite), true)),
                  f.weg)
            << f.was;
    // Five points: the label sits on the second segment.
    const QList<QPointF> weg = verbinderWeg({0, 0, 100, 100}, {300, 0, 100, 100}, "rechts", "links", true);
    EXPECT_EQ(wegMitte(weg), QPointF(162, 50));
}

TEST(Verbinder, SeitenUndRichtungen) {
    const QRectF k(0, 0, 100, 60);
    EXPECT_EQ(seitenPunkt(k, "oben"), QPointF(50, 0));
    EXPECT_EQ(seitenPunkt(k, "rechts"), QPointF(100, 30));
    EXPECT_FALSE(seitenPunkt(k, ""));
    EXPECT_EQ(_hinaus(k, {}, "unten"), QPointF(0, 1));
    // A corner: left and right win ties over top and bottom.
    EXPECT_EQ(_hinaus(k, QPointF(0, 0), ""), QPointF(-1, 0));
    EXPECT_EQ(_hinaus(k, QPointF(100, 60), ""), QPointF(1, 0));
    EXPECT_EQ(_hinaus(k, QPointF(50, 58), ""), QPointF(0, 1));
}

TEST(Verbinder, GleicheMitteKeinWeg) {
    const QRectF a(0, 0, 100, 100);
    const QRectF b(25, 25, 50, 50);
    EXPECT_FALSE(verbinderStrecke(a, b));
    EXPECT_TRUE(verbinderWeg(a, b, "oben", "unten", true).isEmpty());
    EXPECT_EQ(wegMitte({}), QPointF());
    EXPECT_EQ(wegMitte({QPointF(0, 0), QPointF(4, 2)}), QPointF(2, 1));
    // A box of no size gives its centre.
    const auto s = verbinderStrecke(QRectF(10, 10, 0, 0), QRectF(100, 10, 20, 20));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->first, QPointF(10, 10));
}

}  // namespace
}  // namespace kulisso::test
