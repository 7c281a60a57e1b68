// What the run sheets and the task chart show: the line texts, the chart's rows (one
// per person, any spelling), its bars, the planned-time line and the scale labels.

#include "l10n/app_localizations.h"
#include "utils/technik/umbau_balken.h"
#include "utils/technik/umbauplan.h"

#include "hilfen.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::technik_test;

namespace {

TEST(UmbauBalken, LaufzettelZeile) {
    UmbauAufgabe a = aufgabe("x", "Anna", 45, 90, "Baum");
    a.aktion = "hoch";
    a.von = "Bühne";
    a.nach = "Lager";
    EXPECT_EQ(laufzettelBeschreibung(a), "Baum, hoch, Bühne → Lager");
    EXPECT_EQ(laufzettelZeit(a), "45 s · 1:30");
    a.was.clear();
    a.von.clear();
    a.dauer.reset();
    EXPECT_EQ(laufzettelBeschreibung(a), "hoch, Lager");
    EXPECT_EQ(laufzettelZeit(a), "45 s");
}

TEST(UmbauBalken, ZeilenBalkenUndPlanlinie) {
    // Two tasks of Anna from 0 to 20 s and from 15 to 35 s, planned 30 s.
    Umbau u;
    u.aufgaben = {aufgabe("a", "Anna", 0, 20, "Wand"), aufgabe("b", "anna & Ben", 15, 20, "Tisch"),
                  aufgabe("c", "Carl", 5, std::nullopt)};
    EXPECT_EQ(umbauBalkenNamen(u), (QStringList{"Anna", "Ben", "Carl"}));
    const QSet<QString> konflikte = umbauGleichzeitig(u);
    const UmbauBalkenLage l = umbauBalkenLage(u, 30, konflikte, 110 + 350, de());
    EXPECT_EQ(l.skala, 35);
    EXPECT_TRUE(l.zuLang);
    EXPECT_DOUBLE_EQ(l.spur, 350);
    EXPECT_DOUBLE_EQ(l.hoehe, 3 * 26 + 4 + 16);
    ASSERT_EQ(l.balken.size(), 3);  // Anna's two, Ben's one; Carl's task has no length
    EXPECT_EQ(l.balken[0].zeile, 0);
    EXPECT_EQ(l.balken[0].rechteck, QRectF(110, 0, 200, 22));
    EXPECT_EQ(l.balken[1].zeile, 0);
    EXPECT_TRUE(l.balken[1].konflikt);
    EXPECT_EQ(l.balken[2].zeile, 1);
    EXPECT_EQ(l.balken[2].rechteck.top(), 26);
    EXPECT_EQ(l.balken[0].tipp, "Wand · 0 bis 20 s");
    EXPECT_EQ(umbauBalkenLage(u, 30, konflikte, 460, en()).balken[0].tipp, "Wand · 0 to 20 s");
    ASSERT_TRUE(l.planX.has_value());
    EXPECT_DOUBLE_EQ(*l.planX, 410);
    ASSERT_TRUE(l.planText.has_value());
    EXPECT_EQ(l.planText->text, "Zeit 30 s");
    EXPECT_EQ(l.planText->rechteck, QRectF(340, 3 * 26 + 6, 120, 14));
    EXPECT_TRUE(l.planRechts);  // 410 + 60 lies beyond the track's end at 460
    // 0 s and 17 s stay; 35 s lies within 70 of the line at 30 s.
    ASSERT_EQ(l.skalaTexte.size(), 2);
    EXPECT_EQ(l.skalaTexte[0].text, "0 s");
    EXPECT_EQ(l.skalaTexte[1].text, "17 s");

    // A chart narrower than 210 keeps a track of 100; without a plan no line.
    const UmbauBalkenLage schmal = umbauBalkenLage(u, std::nullopt, {}, 150, de());
    EXPECT_DOUBLE_EQ(schmal.spur, 100);
    EXPECT_FALSE(schmal.planX.has_value());
    EXPECT_EQ(schmal.skalaTexte.size(), 3);
    EXPECT_FALSE(schmal.balken[1].konflikt);
    // Equal planned and needed times are not too long; a line well inside is centred.
    EXPECT_FALSE(umbauBalkenLage(u, 35, konflikte, 460, de()).zuLang);
    const UmbauBalkenLage frueh = umbauBalkenLage(u, 10, konflikte, 460, de());
    EXPECT_FALSE(frueh.planRechts);
    EXPECT_EQ(frueh.planText->rechteck.left(), 110 + 100 - 60);

    // Nobody named: no rows, the scale and the planned line over a 4-high area.
    const UmbauBalkenLage leer = umbauBalkenLage(Umbau{}, 20, {}, 400, de());
    EXPECT_TRUE(leer.namen.isEmpty());
    EXPECT_EQ(leer.hoehe, 20);
    EXPECT_EQ(leer.skala, 20);
}

}  // namespace
