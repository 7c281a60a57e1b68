// The bars drawing laid out: row heights by the most pieces on a bar, piece boxes
// across the stage (whole width, narrow at the edge, dragged), the ruler, light dots,
// and a drag's centre snapping in 0.05 m steps; painted once without fault.

#include "l10n/app_localizations.h"
#include "utils/technik/technik_zuege.h"

#include <QImage>
#include <QPainter>

#include "hilfen.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::technik_test;

namespace {

RigItem breit(const QString& bar, double breite, double mitte) {
    RigItem r = teil(bar);
    r.breite = breite;
    r.mitteM = mitte;
    return r;
}

TEST(TechnikZuege, ZeilenUndKaesten) {
    Production p;
    p.zugplanBreite = 12;
    p.zuege = {zug("A"), zug("Gasse", true), zug("B")};
    EXPECT_DOUBLE_EQ(technikZeilenHoehe(p), 70);  // no pieces count as one
    p.rigPlan = {teil("A"), breit("A", 2, 5.9)};
    EXPECT_DOUBLE_EQ(technikZeilenHoehe(p), 84);
    p.rigPlan << teil("a");
    EXPECT_DOUBLE_EQ(technikZeilenHoehe(p), 104);

    const double W = 1080;  // 1000 px for 12 m
    const TechnikZeichnung z = technikZeichnung(p, W, {}, de());
    ASSERT_EQ(z.zuege.size(), 2);  // wings are not drawn
    EXPECT_DOUBLE_EQ(z.zuege[0].y, 56);
    EXPECT_DOUBLE_EQ(z.zuege[1].y, 56 + 104);
    EXPECT_DOUBLE_EQ(z.hoehe, 56 + 104 + 44 + 34);
    EXPECT_EQ(z.zuege[0].strich, QRectF(40, 48, W - 80, 16));
    const QList<TechnikTeilKasten>& k = z.zuege[0].teile;
    ASSERT_EQ(k.size(), 3);
    EXPECT_EQ(k[0].rechteck, QRectF(40, 62, W - 80, 17));  // no width: the whole stage
    EXPECT_FALSE(k[0].ziehbar);
    EXPECT_TRUE(k[1].ziehbar);
    EXPECT_DOUBLE_EQ(k[1].rechteck.right(), W - 40);  // held at the stage edge
    EXPECT_DOUBLE_EQ(k[1].rechteck.top(), 56 + 6 + 20);
    EXPECT_EQ(k[0].text, "Prospekt");

    // A very narrow piece is still 24 px wide and stays on the stage.
    p.rigPlan = {breit("A", 0.01, 6)};
    const TechnikTeilKasten schmal = technikZeichnung(p, W, {}, de()).zuege[0].teile[0];
    EXPECT_DOUBLE_EQ(schmal.rechteck.width(), 24);
    EXPECT_DOUBLE_EQ(schmal.rechteck.right(), W - 40);

    // While dragged a piece is drawn at its live centre.
    p.rigPlan = {breit("A", 2, 0)};
    const QHash<QString, double> mitten{{p.rigPlan[0].id, -3}};
    EXPECT_DOUBLE_EQ(technikZeichnung(p, W, mitten, de()).zuege[0].teile[0].rechteck.left(), 540 - 4 * 1000.0 / 12);
}

TEST(TechnikZuege, LinealLichterUndZiehen) {
    Production p;
    p.zuege = {zug("A")};
    p.zugplanBreite = 12;
    QStringList texte;
    for (const auto& s : technikZeichnung(p, 1080, {}, de()).skala) texte << s.second;
    EXPECT_EQ(texte, (QStringList{"M", "1 m", "1 m", "2 m", "2 m", "3 m", "3 m", "4 m", "4 m", "5 m", "5 m", "6 m", "6 m"}));
    texte.clear();
    for (const auto& s : technikZeichnung(p, 480, {}, de()).skala) texte << s.second;  // 400 px for 12 m: 2 m steps
    EXPECT_EQ(texte, (QStringList{"M", "2 m", "2 m", "4 m", "4 m", "6 m", "6 m"}));
    p.zugplanBreite = 0;
    const TechnikZeichnung null = technikZeichnung(p, 480, {}, de());
    EXPECT_EQ(null.skala.size(), 1);
    EXPECT_DOUBLE_EQ(null.masse.proMeter(), 400.0 / 16);

    // The light department's fixtures with a place across the bar show as dots.
    p.zugplanBreite = 12;
    p.fixtures = {Fixture{.position = "a", .seite = "L", .abstand = 3}, Fixture{.position = "A", .seite = ""}};
    const TechnikZeichnung z = technikZeichnung(p, 1080, {}, de());
    ASSERT_EQ(z.zuege[0].lichter.size(), 1);
    EXPECT_DOUBLE_EQ(z.zuege[0].lichter[0].x(), 540 - 250);
    // A side without a distance stands on its half, never on the centre line: the two
    // on the left at a third and two thirds of it, the one on the right in its middle.
    p.fixtures = {Fixture{.position = "A", .seite = "L"}, Fixture{.position = "A", .seite = "R"},
                  Fixture{.position = "A", .seite = "L"}};
    QList<double> xs;
    const TechnikZeichnung seiten = technikZeichnung(p, 1080, {}, de());
    for (const QPointF& q : seiten.zuege[0].lichter) xs << q.x();
    EXPECT_EQ(xs, (QList<double>{540 - 4 * 1000.0 / 12, 540 + 3 * 1000.0 / 12, 540 - 2 * 1000.0 / 12}));
    p.fixtures = {Fixture{.position = "a", .seite = "L", .abstand = 3}, Fixture{.position = "A", .seite = ""}};

    // A drag: 0.05 m steps, the centre line within 0.15 m, never past the stage edge.
    RigItem r = breit("A", 2, 1.5);
    const double start = technikZiehStart(r, 12);
    EXPECT_DOUBLE_EQ(start, 1.5);
    const double px = 1000.0 / 12;
    EXPECT_DOUBLE_EQ(technikZiehMitte(z, start, 0.12 * px, 12, 2), 1.6);
    EXPECT_DOUBLE_EQ(technikZiehMitte(z, start, -1.4 * px, 12, 2), 0);
    EXPECT_DOUBLE_EQ(technikZiehMitte(z, start, 40 * px, 12, 2), 5);

    // Painted once in each theme, with a piece and a dot.
    p.rigPlan = {r};
    QImage bild(1080, int(z.hoehe), QImage::Format_ARGB32);
    for (const bool dunkel : {false, true}) {
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        technikZeichnungMalen(maler, p, technikZeichnung(p, 1080, {}, de()),
                              TechnikMalStand{.zug = p.zuege[0].id, .teil = r.id, .zugUeber = std::nullopt, .dunkel = dunkel}, de());
        maler.end();
        EXPECT_NE(bild.pixel(540 + int(1.5 * px), 56 + 6 + 8), 0u);
    }

    // A label held down is drawn smaller about its centre: its outline moves inwards, and
    // nothing outside the label changes.
    const TechnikZeichnung jetzt = technikZeichnung(p, 1080, {}, de());
    const auto malen = [&](std::optional<QString> gedrueckt) {
        QImage b(1080, int(jetzt.hoehe), QImage::Format_ARGB32);
        b.fill(Qt::white);
        QPainter m(&b);
        technikZeichnungMalen(m, p, jetzt, TechnikMalStand{.zug = std::nullopt, .zugGedrueckt = gedrueckt}, de());
        return b;
    };
    const QImage ruhig = malen(std::nullopt), gedrueckt = malen(p.zuege[0].id);
    const QRect schild = jetzt.zuege[0].schild.toAlignedRect().adjusted(-2, -2, 2, 2);
    bool innenAnders = false, aussenGleich = true;
    for (int y = 0; y < ruhig.height(); ++y)
        for (int x = 0; x < ruhig.width(); ++x) {
            const bool anders = ruhig.pixel(x, y) != gedrueckt.pixel(x, y);
            if (schild.contains(x, y)) innenAnders = innenAnders || anders;
            else aussenGleich = aussenGleich && !anders;
        }
    EXPECT_TRUE(innenAnders);
    EXPECT_TRUE(aussenGleich);
}

}  // namespace
