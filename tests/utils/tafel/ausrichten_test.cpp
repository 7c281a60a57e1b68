// Aligning and distributing boxes: only boxes that move are named, by 0.01 units or more,
// distributing keeps the outer boxes and may overlap the others evenly.

#include "utils/tafel/tafel_ausrichten.h"

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

std::string lagenText(const QList<std::pair<QString, QPointF>>& r) {
    std::string s;
    for (const auto& [id, p] : r)
        s += id.toStdString() + "=" + QString::number(p.x()).toStdString() + "," + QString::number(p.y()).toStdString() + " ";
    return s;
}

TEST(Ausrichten, Tabelle) {
    const TafelKaesten drei = {{"a", QRectF(0, 0, 100, 40)}, {"b", QRectF(300, 10, 200, 60)}, {"c", QRectF(100, 200, 50, 20)}};
    struct Fall {
        Ausrichtung a;
        TafelKaesten kaesten;
        const char* erwartet;
    };
    const QList<Fall> faelle = {
        {Ausrichtung::mitteWaagerecht, drei, "a=200,0 b=150,10 c=225,200 "},
        {Ausrichtung::links, drei, "b=0,10 c=0,200 "},
        {Ausrichtung::rechts, drei, "a=400,0 c=450,200 "},
        {Ausrichtung::oben, drei, "b=300,0 c=100,0 "},
        {Ausrichtung::unten, drei, "a=0,180 b=300,160 "},
        {Ausrichtung::mitteSenkrecht, drei, "a=0,90 b=300,80 c=100,100 "},
        // One box, or boxes already aligned (0.005 off counts as aligned): nothing.
        {Ausrichtung::links, {{"a", QRectF(0, 0, 10, 10)}}, ""},
        {Ausrichtung::links, {{"a", QRectF(0, 0, 10, 10)}, {"b", QRectF(0.005, 50, 10, 10)}}, ""},
        // Distributing: two do nothing; span 0..500, total 300, gap 100.
        {Ausrichtung::verteileWaagerecht, {{"a", QRectF(0, 0, 100, 10)}, {"b", QRectF(400, 0, 100, 10)}}, ""},
        {Ausrichtung::verteileWaagerecht,
         {{"c", QRectF(400, 0, 100, 10)}, {"b", QRectF(10, 5, 100, 10)}, {"a", QRectF(0, 0, 100, 10)}},
         "b=200,5 "},
        // Wider together than their span: a negative gap, overlapping evenly.
        {Ausrichtung::verteileWaagerecht,
         {{"a", QRectF(0, 0, 100, 10)}, {"b", QRectF(20, 0, 100, 10)}, {"c", QRectF(100, 0, 100, 10)}},
         "b=50,0 "},
        {Ausrichtung::verteileSenkrecht,
         {{"a", QRectF(0, 0, 10, 10)}, {"b", QRectF(5, 15, 10, 30)}, {"c", QRectF(0, 90, 10, 10)}},
         "b=5,35 "},
    };
    for (const Fall& f : faelle) EXPECT_EQ(lagenText(neueLagen(f.kaesten, f.a)), f.erwartet) << int(f.a);
}

}  // namespace
}  // namespace kulisso::test
