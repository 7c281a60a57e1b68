// The bar plan's measures, the match of fixtures to bars, the label rows under a bar and
// the stands on a wing.

#include "l10n/app_localizations.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/zuege.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// The stage width of 0 stands for unset, and the measures then reckon with 16 m. Rows are 70 high
// unless a list of heights is passed.
ZugplanMasse masse(double breite, double rand, int zeilen, double oben = 22, double untenRaum = 44,
                   std::optional<QList<double>> hoehen = std::nullopt, double buehneM = 0) {
    return ZugplanMasse{.breite = breite, .buehneM = buehneM, .zeilen = zeilen, .rand = rand, .zeilenHoehe = 70,
                        .zeilenHoehen = hoehen, .oben = oben, .untenRaum = untenRaum, .zusatzHoehe = 10};
}

Zug zug(const QString& name, bool gasse = false, int64_t farbe = Zug::kVorgabeFarbe) {
    Zug z;
    z.name = name;
    z.gasse = gasse;
    z.farbe = farbe;
    return z;
}

Fixture teil(const QString& ort, const QString& seite = {}, std::optional<double> abstand = {}, const QString& zusatz = {}) {
    Fixture f;
    f.position = ort;
    f.seite = seite;
    f.abstand = abstand;
    f.zusatz = zusatz;
    return f;
}

}  // namespace

TEST(ZugplanMasse, ZeilenSkalaUndSchmaleZeichnung) {
    EXPECT_EQ(masse(840, 40, 0).unten(), 92);
    // Three rows have two gaps between them: 22 + 34 + 2 × 70 + 44 = 240. The total height below
    // adds the extra 10.
    EXPECT_EQ(masse(840, 40, 3).unten(), 22 + 34 + 140 + 44);
    // The list has two heights for nine rows. Row 5 lies past its end, so the sum stops at 66 + 80
    // = 146.
    EXPECT_EQ(masse(840, 40, 9, 22, 44, QList<double>{66, 80}).zeileY(5), 22 + 34 + 146);
    EXPECT_EQ(masse(840, 40, 3).hoehe(), 250);
    EXPECT_EQ(masse(840, 40, 3).rahmenOben(), 36);

    const ZugplanMasse m = masse(840, 40, 1);
    // Both margins come off first: (840 - 2 × 40) / 16 = 47.5 per metre.
    EXPECT_DOUBLE_EQ(m.proMeter(), 47.5);
    // Metres beyond the stage are held at its edges, so -20 lands on the left margin and 100 on
    // 840 - 40 = 800.
    EXPECT_EQ(m.x(-20), 40);
    EXPECT_EQ(m.x(0), 420);
    EXPECT_EQ(m.x(100), 800);
    EXPECT_DOUBLE_EQ(m.meterAusX(420 + 47.5 * 3), 3);
    EXPECT_DOUBLE_EQ(m.meterAusX(0), -420 / 47.5);  // neither rounded nor held

    // proMeter 30: 1 m is too short for 44, 2 m is not; proMeter 5: no step fits.
    EXPECT_EQ(masse(30 * 16 + 80, 40, 1).skalaSchritt(), 2);
    EXPECT_EQ(masse(5 * 16 + 80, 40, 1).skalaSchritt(), 10);
    EXPECT_EQ(masse(30 * 16 + 80, 40, 1).skalaSchritt(26), 1);

    // Narrower than its two margins: no width per metre, every x at the centre.
    const ZugplanMasse eng = masse(60, 40, 1);
    // 60 - 2 × 40 would be negative and is held at 0, so meterAusX has to answer 0 instead of
    // dividing by it.
    EXPECT_EQ(eng.proMeter(), 0);
    EXPECT_EQ(eng.x(-3), 30);
    EXPECT_EQ(eng.x(5), 30);
    EXPECT_EQ(eng.meterAusX(10), 0);
    EXPECT_EQ(eng.skalaSchritt(), 10);
}

TEST(Zugplan, RandVersatzUndOrte) {
    Production p;
    EXPECT_EQ(zugplanRand(p), 54);
    p.zuege = {zug("E1"), zug(QString::fromUtf8("Bühnenportalbrücke links"))};
    // The longest name sets the margin, and 130 is its upper limit.
    EXPECT_EQ(zugplanRand(p), 130);  // 24 × 4.6 + 22 = 132.4
    EXPECT_NEAR(zugplanRand(p, [](const Zug&) { return QString(20, u'x'); }), 20 * 4.6 + 22, 1e-9);
    EXPECT_EQ(zugplanRand(p, [](const Zug&) { return std::nullopt; }), 130);  // falls back to the name

    struct Fall {
        QString seite;
        std::optional<double> abstand;
        std::optional<double> m;
    };
    // The side gives the sign. M is 0 whatever distance is stored, and L without a distance is 0
    // too. A lower-case l is not read as left: it has no value at all, like an empty or unknown
    // side.
    for (const Fall& f : {Fall{"L", 2.5, -2.5}, Fall{"R", 1, 1}, Fall{"M", 4, 0}, Fall{"L", {}, 0}, Fall{"l", 1, {}},
                          Fall{"", 1, {}}, Fall{"X", 1, {}}})
        EXPECT_EQ(meterAbM(teil("E1", f.seite, f.abstand)), f.m) << f.seite.toStdString();

    p.zuege << zug("E15");
    EXPECT_EQ(zugZumOrt(p, "  e15 ")->name, u"E15");
    // A bar without a name must not catch fixtures whose place is blank. It is removed again
    // because the checks below count three bars.
    p.zuege << zug("");
    EXPECT_EQ(zugZumOrt(p, "   "), nullptr);
    p.zuege.removeLast();

    p.fixtures = {teil("Boden"), teil("e15"), teil("boden "), teil("E15 "), teil(""), teil("Portal")};
    // Places are compared trimmed and without case, so "boden " merges into "Boden", the spelling
    // that came first. Both spellings of E15 drop out because a bar has that name.
    EXPECT_EQ(ortVorschlaege(p), (QStringList{"Boden", "Portal"}));
    EXPECT_EQ(teileAmZug(p, p.zuege[2]).size(), 2);

    EXPECT_TRUE(istGassenOrt("  GASSE 2 links"));
    EXPECT_FALSE(istGassenOrt("Portalgasse"));

    // Further places: a place, a name or a channel; nothing blank.
    Fixture nurKanal;
    nurKanal.channel = "7";
    Fixture leer;
    leer.name = "  ";
    p.fixtures << nurKanal << leer;
    QStringList weiter;
    for (const Fixture* f : weitereOrte(p)) weiter << f->position + u'/' + f->channel;
    // Unlike the suggestions, this lists fixtures, so both spellings of the floor stay. A channel
    // alone is enough to be listed.
    EXPECT_EQ(weiter, (QStringList{"Boden/", "boden /", "Portal/", "/7"}));

    EXPECT_EQ(zuegeImAufbauplan(p, false).size(), 3);
    // With true, bars without fixtures fall away, which leaves E15.
    ASSERT_EQ(zuegeImAufbauplan(p, true).size(), 1);
    EXPECT_EQ(zuegeImAufbauplan(p, true)[0]->name, u"E15");

    EXPECT_EQ(reihenZahl({}), 1);
    // Rows count from 0, so the number is the highest index plus one. An empty list still counts
    // as one row.
    EXPECT_EQ(reihenZahl({0, 2, 1}), 3);
}

TEST(Zugplan, FarbenVonZuegenUndGassen) {
    Production p;
    for (int i = 0; i < 15; ++i) p.zuege << zug(QString("Gasse %1").arg(i), true);
    // The bar between the wings shows that a colour follows the place among the wings, not in the
    // whole list: zuege[3] is the fourth entry but the third wing.
    p.zuege.insert(1, zug("E1", false));
    p.zuege << zug("Gasse rot", true, 0xFFE24B4A) << zug("Gasse grau", true, 0xFF888780);
    EXPECT_EQ(zugFarbe(p, p.zuege[3]), 0xFF7F77DD);   // the third wing
    EXPECT_EQ(zugFarbe(p, p.zuege[15]), 0xFF1D9E75);  // the fifteenth wraps round
    EXPECT_EQ(zugFarbe(p, p.zuege[16]), 0xFFE24B4A);  // a colour of its own
    // This stored grey counts as no choice, so the palette applies. Sixteen wings stand before it,
    // the one with its own colour included, and 16 % 14 = 2.
    EXPECT_EQ(zugFarbe(p, p.zuege[17]), kGassenFarben()[(16) % 14]);
    EXPECT_EQ(zugFarbe(p, p.zuege[1]), 0xFF378ADD);   // a real bar keeps the first colour
    EXPECT_EQ(zugFarbe(p, zug("fremd", true)), 0xFF1D9E75);  // not among the wings
}

TEST(Zugplan, TitelUndUnterzeile) {
    Fixture f = teil("E1", "L", 2.5);
    f.adresse = " 1/101 ";
    f.channel = "12";
    f.name = "Profiler";
    f.type = "Profiler";
    EXPECT_EQ(teilTitel(f), u"1/101 12 Profiler");
    EXPECT_EQ(teilTitel(Fixture{}), u"");

    const AppLocalizations& de = texteFuer("de", "");
    const AppLocalizations& en = texteFuer("en", "");
    f.seil = 1.5;
    f.zusatz = " Safety ";
    // Figures are written in the language of the line, whatever the process speaks.
    for (const char* prozess : {"de", "en"}) {
        SCOPED_TRACE(prozess);
        setzeSprache(QString::fromLatin1(prozess));
        // The extra goes in untrimmed, hence the two blanks after the last dot.
        EXPECT_EQ(_teilUnterzeile(f, de), QString::fromUtf8("2,5 m links · Seil 1,5 m ·  Safety "));
        EXPECT_EQ(_teilUnterzeile(f, en), QString::fromUtf8("2.5 m left · Cable 1.5 m ·  Safety "));
        EXPECT_EQ(_teilUnterzeile(f, en, true), QString::fromUtf8("left · Cable 1.5 m ·  Safety "));
        EXPECT_EQ(_teilUnterzeile(teil("E1", "R", 0.25), en), u"0.25 m right");
    }
    setzeSprache(QString());
    EXPECT_EQ(_teilUnterzeile(teil("E1", "R", 3), de, true), u"rechts");
    EXPECT_EQ(_teilUnterzeile(teil("E1", "M"), de), u"Mitte");
    EXPECT_EQ(_teilUnterzeile(teil("E1", "x"), en), u"no side, not in the drawing");
}

// A part set to the left or right without a distance stands on its own half, the
// parts so set spread over it in list order, and says its distance is missing: four
// fixtures set L, R, L, R without metres were once all drawn and labelled "Mitte".
TEST(Zugplan, SeiteOhneAbstandAufIhrerHaelfte) {
    struct Fall {
        const char* name;
        QList<Fixture> teile;
        double buehneM;
        QList<std::optional<double>> meter;
    };
    const std::optional<double> nichts;
    // A side's n parts without a distance cut its half into n + 1 equal steps. On 12 m the half is
    // 6 m, so two parts stand at 2 and 4 m, and a single one at 3 m. Both halves fill from left to
    // right: the first L is at -4, the first R at 2.
    const Fall faelle[] = {
        {"L R L R on 12 m", {teil("E1", "L"), teil("E1", "R"), teil("E1", "L"), teil("E1", "R")}, 12, {-4, 2, -2, 4}},
        {"one each side, 0 m counts as none", {teil("E1", "L", 0), teil("E1", "R")}, 12, {-3, 3}},
        {"stage width unset counts 16", {teil("E1", "R")}, 0, {4}},
        {"with a distance, centre and no side as they are",
         {teil("E1", "L", 2.5), teil("E1", "M"), teil("E1", "x"), teil("E1", "R", 1), teil("E1", "L")},
         12,
         {-2.5, 0, nichts, 1, -3}},
        {"a negative distance is none", {teil("E1", "R", -2)}, 12, {3}},
    };
    // Parts with a distance do not count in the spread: in the fourth case the last L stands at -3
    // as if alone, though another is at -2.5. An unknown side keeps an empty entry, so results and
    // parts match by index.
    for (const Fall& f : faelle) {
        QList<const Fixture*> zeiger;
        for (const Fixture& t : f.teile) zeiger << &t;
        EXPECT_EQ(teileImPlan(zeiger, f.buehneM), f.meter) << f.name;
    }
    const AppLocalizations& de = texteFuer("de", "");
    const AppLocalizations& en = texteFuer("en", "");
    EXPECT_EQ(_teilUnterzeile(teil("E1", "L"), de), QString::fromUtf8("links · Abstand fehlt"));
    // A distance of 0 counts as missing here as in teileImPlan, so label and drawing agree.
    EXPECT_EQ(_teilUnterzeile(teil("E1", "R", 0), en), QString::fromUtf8("right · distance missing"));
    EXPECT_EQ(_teilUnterzeile(teil("Gasse 1", "L"), en, true), u"left");  // a wing's stands need no distance
    EXPECT_TRUE(abstandFehlt(teil("E1", "R")));
    EXPECT_FALSE(abstandFehlt(teil("E1", "R", 0.5)));
    EXPECT_FALSE(abstandFehlt(teil("E1", "M")));
}

TEST(SchildLage, FaelleDerZeilen) {
    const auto lage = [](QList<double> xs, double w = 60, double B = 1000) {
        QList<ZugSchild> s;
        for (const double x : xs) s << ZugSchild{x, w};
        return schildLage(s, B);
    };
    EXPECT_TRUE(lage({}).isEmpty());
    // Half the width is 30, so a centre at 10 would stick out on the left.
    EXPECT_EQ(lage({10}), (QList<SchildLage>{{30, 0}}));
    // The centres need 60 + 4 = 64 between them and have 50. The missing 14 is shared, 7 each.
    EXPECT_EQ(lage({100, 150}), (QList<SchildLage>{{93, 0}, {157, 0}}));
    // Here 54 is missing, 27 each, which is more than the play of 60 / 2 - 8 = 22. The second
    // label takes the next row instead, and both keep their place.
    EXPECT_EQ(lage({100, 110}), (QList<SchildLage>{{100, 0}, {110, 1}}));
    EXPECT_EQ(lage({100, 105, 110}), (QList<SchildLage>{{100, 0}, {105, 1}, {110, 2}}));
    EXPECT_EQ(lage({200, 200}), (QList<SchildLage>{{200, 0}, {200, 1}}));
    // A label wider than the plan starts at the left edge: 1200 / 2 = 600.
    EXPECT_EQ(lage({500}, 1200), (QList<SchildLage>{{600, 0}}));
    EXPECT_EQ(lage({990}), (QList<SchildLage>{{970, 0}}));  // kept inside on the right
}

TEST(SchildLage, ZufaelligeReihenUeberlappenNie) {
    // The fixed seed repeats the same runs, so a reported run number can be looked at again.
    QRandomGenerator zufall(4711);
    for (int lauf = 0; lauf < 300; ++lauf) {
        const double B = 200 + zufall.bounded(900);
        QList<ZugSchild> s;
        const int n = zufall.bounded(1, 40);
        // Odd runs crowd the labels into 60 units from here, which forces several rows; even runs
        // scatter them over the width.
        const double haufen = zufall.bounded(B);
        for (int i = 0; i < n; ++i)
            s << ZugSchild{lauf % 2 ? haufen + zufall.bounded(60) : zufall.bounded(B), 24.0 + zufall.bounded(100)};
        const QList<SchildLage> l = schildLage(s, B);
        // The checks below index l by label number, so a wrong count has to end the test here.
        ASSERT_EQ(l.size(), n);
        QList<int> reihen;
        for (const SchildLage& x : l) reihen << x.reihe;
        for (int r = 0; r < reihenZahl(reihen); ++r) {
            QList<int> inReihe;
            for (int i = 0; i < n; ++i)
                if (l[i].reihe == r) inReihe << i;
            ASSERT_FALSE(inReihe.isEmpty()) << "row " << r << " empty";
            std::sort(inReihe.begin(), inReihe.end(), [&](int a, int b) { return l[a].mitte < l[b].mitte; });
            for (int k = 1; k < inReihe.size(); ++k) {
                const int a = inReihe[k - 1], b = inReihe[k];
                EXPECT_LE(l[a].mitte + s[a].w / 2 + 4, l[b].mitte - s[b].w / 2 + 1e-6) << "run " << lauf << " row " << r;
            }
            // A box pushed edge to edge with a neighbour stays within its play of its place.
            for (int k = 0; k < inReihe.size(); ++k) {
                const int i = inReihe[k];
                const auto beruehrt = [&](int a, int b) {
                    return l[b].mitte - s[b].w / 2 - (l[a].mitte + s[a].w / 2) < 4 + 1e-6;
                };
                const bool imHaufen = (k > 0 && beruehrt(inReihe[k - 1], i)) ||
                                      (k + 1 < inReihe.size() && beruehrt(i, inReihe[k + 1]));
                // Labels that touch no neighbour are left out, because the plan's edge may move
                // one further than its play: a label 60 wide wanted at 0 goes to 30, with a play
                // of 22.
                if (imHaufen)
                    EXPECT_LE(std::abs(l[i].mitte - s[i].x), std::max(s[i].w / 2 - 8, 0.0) + 1e-6) << "run " << lauf;
            }
        }
    }
}

TEST(Gestelle, HoeheReihenfolgeUndZusatz) {
    struct Fall {
        const char* zusatz;
        std::optional<double> hoehe;
        bool zeigen;
    };
    // A height is a number with comma or point and a small m as its unit, so 25mm and 1,5 M give
    // none. The extra is shown when more is left than the height, separators and the words Gestell
    // and hoch in any case; hochkant is another word and stays.
    for (const Fall& f : {Fall{"Gestell 2,5 m hoch", 2.5, false}, Fall{"2.5m, Bodenstativ", 2.5, true},
                          Fall{"25mm Linse", {}, true}, Fall{"1,5 M", {}, true}, Fall{"", {}, false},
                          Fall{"GESTELL 3m · Hoch;", 3, false}, Fall{"hochkant 2 m", 2, true}}) {
        const Fixture t = teil("Gasse 1", "L", {}, QString::fromUtf8(f.zusatz));
        EXPECT_EQ(gestellHoehe(t), f.hoehe) << f.zusatz;
        EXPECT_EQ(gestellZusatzZeigen(t), f.zeigen) << f.zusatz;
    }
    Production p;
    p.zuege = {zug("Gasse 1", true)};
    p.fixtures = {teil("Gasse 1", "L", {}, "ohne"), teil("Gasse 1", "L", {}, "1 m"), teil("gasse 1", "R", {}, "9 m"),
                  teil("Gasse 1", "L", {}, "3 m"), teil("Gasse 1", "M", {}, "5 m"), teil("Gasse 1", "L", {}, "auch ohne")};
    QStringList reihe;
    // The tallest comes first, then the parts without a height in list order. The 5 m one stands
    // in the centre and is left out.
    for (const Fixture* f : gestellTeile(p, p.zuege[0], "L")) reihe << f->zusatz;
    EXPECT_EQ(reihe, (QStringList{"3 m", "1 m", "ohne", "auch ohne"}));
    EXPECT_EQ(gestellTeile(p, p.zuege[0], "R").size(), 1);
}
