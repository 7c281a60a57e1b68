// The mic plans: labels, transmitter groups, the scene plan's swaps and conflicts, and
// the cue plan's switching cues in running order.

#include "utils/ton_video/mikro_szenen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// n scenes s0 … s(n-1); channels open by hand in the scenes given.
Production szenen(int n) {
    Production p;
    for (int i = 0; i < n; ++i) p.scenes.append(Scene{.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("Szene %1").arg(i)});
    return p;
}

MicChannel kanal(const QString& nummer, const QString& pack, std::initializer_list<int> offen, int szenenZahl) {
    MicChannel k{.number = nummer, .pack = pack};
    for (int i = 0; i < szenenZahl; ++i) k.szenen.insert(QStringLiteral("s%1").arg(i), std::find(offen.begin(), offen.end(), i) != offen.end());
    return k;
}

Cue tonCue(const QString& num, const QString& aktion, QStringList rollen) {
    Cue c{.num = num, .gewerk = "audio", .title = "Cue " + num};
    if (!aktion.isEmpty()) c.tagValues.insert("au_aktion", {aktion});
    c.rollen = rollen;
    return c;
}

}  // namespace

TEST(MikroName, PersonUndNummer) {
    Production p;
    p.roles = {Role{.id = "r1", .name = " Hamlet "}, Role{.id = "r2", .name = "  "}};
    struct Fall {
        MicChannel k;
        const char* erwartet;
    };
    const QList<Fall> faelle{
        {MicChannel{.number = " 3 ", .roleId = "r1", .actor = "Anna"}, "3 · Hamlet"},
        {MicChannel{.number = "3", .roleId = "r2", .actor = " Anna "}, "3 · Anna"},  // blank role name: the wearer
        {MicChannel{.number = "3", .roleId = "weg", .actor = "Anna"}, "3 · Anna"},  // deleted role
        {MicChannel{.number = " ", .roleId = "r1"}, "Hamlet"},
        {MicChannel{.number = "7"}, "7"},
        {MicChannel{}, ""},
    };
    for (const Fall& f : faelle) EXPECT_EQ(mikroName(f.k, p), QString::fromUtf8(f.erwartet));
}

TEST(MikroSender, GruppenUeberNummerUndPackTransitiv) {
    const QList<MicChannel> k{MicChannel{.number = "1", .pack = "A"}, MicChannel{.number = "9"},
                              MicChannel{.number = "2", .pack = " a "},  // pack A and a
                              MicChannel{.number = " 2", .pack = "B"},   // number 2 again
                              MicChannel{.number = "", .pack = ""},      // blank never joins
                              MicChannel{.number = "", .pack = ""},      MicChannel{.number = "9 "}};
    EXPECT_EQ(mikroSenderGruppen(k), (QList<QList<int>>{{0, 2, 3}, {1, 6}, {4}, {5}}));
    EXPECT_TRUE(mikroSenderGruppen({}).isEmpty());
}

TEST(MikroSzenenPlan, Umhaengen) {
    // A only in the first scene, B only in the second: a direct swap.
    Production p = szenen(5);
    p.micPlan = {kanal("1", "", {0}, 5), kanal("1", "", {1}, 5)};
    MikroSzenenPlan plan = mikroSzenenPlan(p);
    ASSERT_EQ(plan.wechsel.size(), 1);
    EXPECT_EQ(plan.wechsel[0].sender, u"1");
    EXPECT_EQ(plan.wechsel[0].von, &p.micPlan[0]);
    EXPECT_EQ(plan.wechsel[0].nach, &p.micPlan[1]);
    EXPECT_EQ(plan.wechsel[0].vonSzene, 0);
    EXPECT_EQ(plan.wechsel[0].nachSzene, 1);
    EXPECT_TRUE(plan.felder[1][1].direkt);
    for (const auto& zeile : plan.felder)
        for (const MikroFeld& f : zeile) EXPECT_FALSE(f.wechsel);

    // B first in the fourth scene: both get the swap mark in the second.
    p.micPlan[1] = kanal("", "1", {3}, 5);
    p.micPlan[1].number = "";
    p.micPlan[0].pack = "1";
    plan = mikroSzenenPlan(p);
    ASSERT_EQ(plan.wechsel.size(), 1);
    EXPECT_EQ(plan.wechsel[0].sender, u"1");
    EXPECT_EQ(plan.wechsel[0].nachSzene, 3);
    EXPECT_TRUE(plan.felder[0][1].wechsel);
    EXPECT_TRUE(plan.felder[1][1].wechsel);
    EXPECT_FALSE(plan.felder[1][3].direkt);
    EXPECT_EQ(plan.offen(3), 1);
    EXPECT_EQ(plan.offen(2), 0);
}

TEST(MikroSzenenPlan, BeideUndDreierGruppe) {
    Production p = szenen(3);
    // A open throughout, B joins in scene 1: both, no swap.
    p.micPlan = {kanal("5", "", {0, 1, 2}, 3), kanal("5", "", {1}, 3)};
    MikroSzenenPlan plan = mikroSzenenPlan(p);
    EXPECT_TRUE(plan.wechsel.isEmpty());
    EXPECT_TRUE(plan.felder[0][1].beide && plan.felder[1][1].beide);
    EXPECT_FALSE(plan.felder[0][0].beide);

    // Three channels, two new after one old: two swaps from the same channel.
    p.micPlan = {kanal("", "P", {0}, 3), kanal("", "P", {2}, 3), kanal("", "P", {2}, 3)};
    plan = mikroSzenenPlan(p);
    ASSERT_EQ(plan.wechsel.size(), 2);
    EXPECT_EQ(plan.wechsel[0].von, &p.micPlan[0]);
    EXPECT_EQ(plan.wechsel[1].von, &p.micPlan[0]);
    EXPECT_EQ(plan.wechsel[0].nach, &p.micPlan[1]);
    EXPECT_EQ(plan.wechsel[1].nach, &p.micPlan[2]);
    EXPECT_EQ(plan.wechsel[0].sender, u"P");
    EXPECT_TRUE(plan.felder[1][2].beide && plan.felder[2][2].beide);
    EXPECT_TRUE(plan.felder[0][1].wechsel && plan.felder[1][1].wechsel && plan.felder[2][1].wechsel);
}

TEST(MikroSzenenPlan, RegiebuchUndVonHand) {
    Production p = szenen(3);
    p.roles = {Role{.id = "r1", .name = "Tosca"}};
    p.roles[0].buehne.insert("s1", true);
    MicChannel mitRolle{.number = "1", .roleId = "r1"};
    mitRolle.szenen.insert("s1", true);    // equal to the prompt book: not by hand
    mitRolle.szenen.insert("s2", true);    // differs: by hand
    mitRolle.szenen.insert("alt", false);  // a scene that is gone: ignored, kept
    p.micPlan = {mitRolle, MicChannel{.number = "2"}};
    const MikroSzenenPlan plan = mikroSzenenPlan(p);
    EXPECT_FALSE(plan.ohneAuftritte);
    EXPECT_FALSE(plan.felder[0][0].an);
    EXPECT_TRUE(plan.felder[0][1].an);
    EXPECT_FALSE(plan.felder[0][1].vonHand);
    EXPECT_TRUE(plan.felder[0][2].an && plan.felder[0][2].vonHand);
    for (const MikroFeld& f : plan.felder[1]) EXPECT_FALSE(f.an);  // no role, no entries
    EXPECT_TRUE(p.micPlan[0].szenen.contains("alt"));
    EXPECT_TRUE(mikroSzenenPlan(szenen(2)).ohneAuftritte);
    EXPECT_TRUE(mikroSzenenPlan(Production{}).felder.isEmpty());
}

TEST(MikroCueAblauf, SchaltendeCuesInZeitreihe) {
    Production p = szenen(2);
    p.roles = {Role{.id = "r1", .name = "Hamlet"}, Role{.id = "r2", .name = "Geist"}, Role{.id = "r3", .name = "Horatio"}};
    p.micPlan = {MicChannel{.number = "1", .roleId = "r1", .pack = "TX"}, MicChannel{.number = "2", .roleId = "r1", .pack = "TX"},
                 MicChannel{.number = "3", .roleId = "r2"}};
    Cue beides = tonCue("9", "Mikro auf", {"r2"});
    beides.tagValues.insert("au_aktion", {"Mikro auf", "Mikro zu"});
    Cue licht = tonCue("8", "Mikro auf", {"r2"});
    licht.gewerk = "licht";
    p.scenes[0].cues = {tonCue("1", "Mikro auf", {"r2"}), tonCue("2", "Mikro auf", {"r1", "r3"}), beides,
                        tonCue("3", "", {"r1"}), licht};
    p.scenes[1].cues = {tonCue("4", "Mikro zu", {"r2"}), tonCue("5", "Mikro zu", {})};
    // The second cue of scene 0 runs first by its time.
    p.timeMarkers = {TimeMarker{.timestampMs = 5000, .cueId = p.scenes[0].cues[0].id},
                     TimeMarker{.timestampMs = 9000, .cueId = p.scenes[0].cues[0].id},
                     TimeMarker{.timestampMs = 1000, .cueId = p.scenes[0].cues[1].id},
                     TimeMarker{.timestampMs = 0, .cueId = p.scenes[0].cues[1].id, .type = "scene"}};
    const MikroCueAblauf a = mikroCueAblauf(p);
    ASSERT_EQ(a.zeilen.size(), 4);
    EXPECT_EQ(a.zeilen[0].cue->num, u"2");
    EXPECT_TRUE(a.zeilen[0].ersteDerSzene);
    EXPECT_EQ(a.zeilen[0].ohneMikrofon, QStringList{"Horatio"});
    for (int k : {0, 1}) {
        EXPECT_TRUE(a.zeilen[0].felder[k].offen && a.zeilen[0].felder[k].schaltet && a.zeilen[0].felder[k].beide);
    }
    EXPECT_FALSE(a.zeilen[0].felder[2].offen);
    EXPECT_EQ(a.zeilen[1].cue->num, u"1");
    EXPECT_FALSE(a.zeilen[1].ersteDerSzene);
    EXPECT_TRUE(a.zeilen[1].felder[2].schaltet && a.zeilen[1].felder[2].offen);
    EXPECT_TRUE(a.zeilen[1].felder[0].offen && !a.zeilen[1].felder[0].schaltet);
    // Open flags run on into the next scene.
    EXPECT_TRUE(a.zeilen[2].ersteDerSzene);
    EXPECT_TRUE(a.zeilen[2].felder[0].offen);
    EXPECT_FALSE(a.zeilen[2].felder[2].offen);
    EXPECT_TRUE(a.zeilen[3].ohneRollen);
    EXPECT_TRUE(a.zeilen[3].felder[0].offen);
}

TEST(MikroCueAblauf, UneinheitlicheReihenfolgeBleibtImRahmen) {
    // A with time 1 at position 3, B without time at 2, C with time 2 at 1: the rule runs
    // in a circle (A before C by time, C before B and B before A by position), so no
    // order keeps it whole; every cue comes out once, and nothing undefined happens.
    Production p = szenen(1);
    p.roles = {Role{.id = "r1", .name = "X"}};
    p.micPlan = {MicChannel{.number = "1", .roleId = "r1"}};
    p.scenes[0].cues = {tonCue("C", "Mikro auf", {"r1"}), tonCue("B", "Mikro zu", {"r1"}), tonCue("A", "Mikro auf", {"r1"})};
    p.timeMarkers = {TimeMarker{.timestampMs = 2, .cueId = p.scenes[0].cues[0].id},
                     TimeMarker{.timestampMs = 1, .cueId = p.scenes[0].cues[2].id}};
    const MikroCueAblauf a = mikroCueAblauf(p);
    ASSERT_EQ(a.zeilen.size(), 3);
    QStringList reihe;
    for (const MikroCueZeile& z : a.zeilen) reihe << z.cue->num;
    EXPECT_EQ(QSet<QString>(reihe.begin(), reihe.end()), (QSet<QString>{"A", "B", "C"}));
}
