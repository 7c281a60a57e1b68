// The light stage plan's rules: channels of new fixtures, areas, directions, and the
// symbols' small functions.

#include "l10n/app_localizations.h"
#include "utils/licht/buehnenplan.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// The fixtures differ only in channel and keep the order given, so each check below turns on the
// channel texts and the optional start value alone.
QList<Fixture> mitKanaelen(const QStringList& kanaele) {
    QList<Fixture> l;
    for (const QString& k : kanaele) {
        Fixture f;
        f.channel = k;
        l << f;
    }
    return l;
}

}  // namespace

TEST(BuehnenplanRegeln, NaechsteNummer) {
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"A", "", "12a"})), u"1");
    // Channels are trimmed and those that are not whole numbers are passed over: of 1, 2 and 7 the
    // highest is 7, so the next is 8.
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"1", " 2 ", "7", "x"})), u"8");
    // With a start channel the search goes upwards from it to the first free number. From 1 the
    // next would be 2, but " 2 " already holds that, so both starts end at 3.
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"1", " 2 ", "7", "x"}), QStringLiteral("2")), u"3");
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"1", " 2 ", "7", "x"}), QStringLiteral("1")), u"3");
    // A start that is no number falls back to the highest channel plus one.
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"1", " 2 ", "7", "x"}), QStringLiteral("x")), u"8");
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"-3", "-5"})), u"-2");
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"3"}), QStringLiteral(" -2 ")), u"-1");
    // 9223372036854775807 is the largest signed 64-bit value. It is taken, so the answer lies one
    // beyond that range and must not wrap round to a negative number.
    EXPECT_EQ(naechsteFixtureNummer(mitKanaelen({"9223372036854775807"}), QStringLiteral("9223372036854775806")),
              u"9223372036854775808");
}

TEST(BuehnenplanRegeln, OrtUndRichtung) {
    const PlanOrtNamen n{"Boden", "GL", "Rampe", "GR", "Saal"};
    const PlotMass m{840, 520, 1};
    EXPECT_EQ(planOrt(m, n, 0.5, 0.9), u"Saal");
    EXPECT_EQ(planOrt(m, n, 0.5, 0.8), u"Rampe");
    EXPECT_EQ(planOrt(m, n, 0.05, 0.5), u"GL");
    EXPECT_EQ(planOrt(m, n, 0.95, 0.5), u"GR");
    EXPECT_EQ(planOrt(m, n, 0.5, 0.5), u"Boden");
    EXPECT_EQ(planOrt(m, n, 0.5, 400.0 / 520), u"Boden");  // on the border: the area above

    struct Fall {
        QPointF zu;
        int grad;
    };
    // Angles run clockwise from straight up, in steps of 5. The point (110, 0) lies about 5.7° to
    // the right and gives 5; (99, 0) lies about 0.6° to the left and gives 0, not 360 or 355.
    // Equal points give 0.
    for (const Fall& f : {Fall{{100, 50}, 0}, Fall{{150, 100}, 90}, Fall{{100, 150}, 180}, Fall{{50, 100}, 270},
                          Fall{{103, 0}, 0}, Fall{{110, 0}, 5}, Fall{{99, 0}, 0}, Fall{{100, 100}, 0}})
        EXPECT_EQ(richtungZu(QPointF(100, 100), f.zu), f.grad) << f.zu.x() << "," << f.zu.y();
}

TEST(BuehnenplanRegeln, PlaeneUndOrte) {
    Production p;
    EXPECT_EQ(buehnenplaene(p), QStringList{""});
    Grundbuehne g;
    g.id = "gb1";
    p.grundbuehnen = {g};
    p.buehnenplanWeitere = {"gb1"};
    // The result points into the production's own list and is no copy, so it holds only while that
    // list stays as it is.
    EXPECT_EQ(planGrundbuehne(p, "gb1"), &p.grundbuehnen[0]);
    EXPECT_EQ(planGrundbuehne(p, ""), nullptr);
    EXPECT_EQ(planGrundbuehne(p, "weg"), nullptr);
    Fixture f;
    // One coordinate alone is no place: with planY unset the fixture does not yet stand on the
    // main plan.
    f.planX = 0.3;
    EXPECT_FALSE(ortAufPlan(f, p, ""));
    ortSetzen(f, p, "", PlanOrt{0.2, 0.4, std::nullopt});
    EXPECT_EQ(ortAufPlan(f, p, ""), (PlanOrt{0.2, 0.4, std::nullopt}));
    EXPECT_FALSE(ortAufPlan(f, p, "gb1"));
    EXPECT_EQ(winkelNormal(-720), 0);
    EXPECT_EQ(winkelNormal(359.5), 359.5);
}

TEST(PlanSymbole, KleineFunktionen) {
    EXPECT_EQ(planSymbole().size(), 12);
    EXPECT_TRUE(symbolMitNummer(""));
    EXPECT_FALSE(symbolMitNummer("punkt"));
    EXPECT_TRUE(symbolMitNummer("movinghead"));
    EXPECT_EQ(symbolRand(""), 15);
    EXPECT_EQ(symbolRand("nebel"), 17);
    EXPECT_EQ(symbolRand("spot"), 15);
    EXPECT_EQ(_symbolName(texteFuer("de", ""), "spot"), u"Kreis mit Nummer");
    EXPECT_EQ(_symbolName(texteFuer("en", ""), "stativ"), u"Floor stand");

    EXPECT_EQ(_schriftAuf(QColor(0xE9B949)), QColor(0x2A1F00));
    EXPECT_EQ(_schriftAuf(QColor(0xF1EFE8)), QColor(0x2A1F00));
    EXPECT_EQ(_schriftAuf(QColor(0x378ADD)), QColor(Qt::white));

    Fixture f;
    EXPECT_EQ(_farbeVon(f, QColor(1, 2, 3)), QColor(1, 2, 3));
    // The alpha 0x80 has to survive, hence fromRgba in the check; QColor's constructor from an RGB
    // value would make it opaque.
    f.planFarbe = 0x80112233;
    EXPECT_EQ(_farbeVon(f, Qt::red), QColor::fromRgba(0x80112233));

    struct Fall {
        QString name, typ, ort, erste, zweite;
    };
    const QString punkt = QString::fromUtf8(" · ");
    // The name is split at the dot only when there is no type; otherwise the type takes the second
    // line, unless it repeats the name. A blank name is replaced by the type, and failing that by
    // the place.
    for (const Fall& z : {Fall{"A" + punkt + "B", "", "", "A", "B"}, Fall{" Spot ", "Spot", "", "Spot", ""},
                          Fall{"", " PAR ", "x", "PAR", ""}, Fall{" ", "", " Portal ", "Portal", ""},
                          Fall{"A" + punkt + "B", "T", "", "A" + punkt + "B", "T"}}) {
        Fixture x;
        x.name = z.name;
        x.type = z.typ;
        x.position = z.ort;
        EXPECT_EQ(_zweiZeilen(x), std::make_pair(z.erste, z.zweite)) << z.name.toStdString();
    }
    // Darkening by 0.35 leaves 0.65 of each channel: 200 becomes 130 and 100 becomes 65.
    EXPECT_EQ(abgedunkelt(QColor(200, 100, 0), 0.35), QColor(130, 65, 0));
}
