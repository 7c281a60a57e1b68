// The set-change model: show order and titles, planned and needed times, persons and
// their conflicts, run sheets, ground plans before and after a cue, the plan's lines
// and the texts offered to tasks.

#include "utils/technik/umbau_zeit.h"
#include "utils/technik/umbauplan.h"

#include "hilfen.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::technik_test;

namespace {

Scene szene(const QString& id, const QString& titel, QList<Cue> cues) {
    Scene s;
    s.id = id;
    s.title = titel;
    s.cues = cues;
    return s;
}

// With both `cueId` and `nach` given, a test can check which of the two places a change.
Umbau umbau(const QString& id, const QString& cueId, const QString& nach = {}) {
    Umbau u;
    u.id = id;
    u.cueId = cueId;
    u.nachSzene = nach;
    return u;
}

// S1 (a, b), S2 (c): a 0, b 1, the gap after S1 2, c 3, after the end 5.
Production show() {
    Production p;
    // The spaces around "Wald auf" are there for the title test. c belongs to the light
    // department, yet it still takes a slot in the show order.
    p.scenes = {szene("S1", "Wald", {cue("a"), cue("b", "technik", " Wald auf ")}), szene("S2", "Schloss", {cue("c", "licht")})};
    return p;
}

TEST(Umbauplan, ReiheUndTitel) {
    Production p = show();
    // Stored out of show order on purpose. "ohne" names a cue and a scene that do not exist,
    // "nachS1" a missing cue but a real scene, and "b" and "b2" share one cue.
    p.umbauten = {umbau("ohne", "weg", "weg"), umbau("nachS2", "", "S2"), umbau("b", "b"),
                  umbau("nachS1", "geloescht", "S1"), umbau("b2", "b")};
    EXPECT_EQ(umbauStelle(p, p.umbauten[0]), kUmbauOhneStelle);
    EXPECT_EQ(umbauStelle(p, p.umbauten[1]), 5);
    EXPECT_EQ(umbauStelle(p, p.umbauten[2]), 1);
    // A `cueId` that finds no cue falls back to `nachSzene`, so the change keeps slot 2 instead of
    // losing its place.
    EXPECT_EQ(umbauStelle(p, p.umbauten[3]), 2);
    QStringList ids;
    for (const Umbau& u : umbautenInReihe(p)) ids << u.id;
    EXPECT_EQ(ids, (QStringList{"b", "b2", "nachS1", "nachS2", "ohne"}));  // equal places keep their order

    // The spaces around the cue's title are gone.
    EXPECT_EQ(umbauTitel(p, p.umbauten[2]), "T1 Wald auf");
    EXPECT_EQ(umbauTitel(p, p.umbauten[3]), "Wald → Schloss");  // its cue is gone: by its scene
    // S2 is the last scene, so there is no second title for an arrow; the word passed in stands
    // before the scene, and "nach" is the default.
    EXPECT_EQ(umbauTitel(p, p.umbauten[1], "after"), "after Schloss");
    EXPECT_EQ(umbauTitel(p, p.umbauten[0]), "?");
    Production ohneTitel;
    // Scene titles that are empty or only spaces give way to a figure: the second scene reads 2,
    // the third 3.
    ohneTitel.scenes = {szene("1", "", {}), szene("2", " ", {}), szene("3", "", {})};
    EXPECT_EQ(umbauTitel(ohneTitel, umbau("x", "", "2")), "2 → 3");
    EXPECT_EQ(umbauTitel(ohneTitel, umbau("x", "", "3")), "nach 3");
    Production leer;
    EXPECT_EQ(umbauStelle(leer, p.umbauten[2]), kUmbauOhneStelle);
    EXPECT_EQ(umbauTitel(leer, p.umbauten[2]), "?");
}

TEST(Umbauplan, Zeiten) {
    struct Fall {
        const char* dauer;
        std::optional<int64_t> s;
    };
    // Accepted are whole seconds with an optional small s, or minutes and seconds: 1:5 is 60 + 5 =
    // 65, and 0:75 may pass 59. Decimals, a capital S, hours, three digits after the colon, a
    // number too large for int64_t and non-ASCII characters give no time rather than a wrong one.
    const Fall faelle[] = {{"90", 90},          {"90 s", 90},          {"90s", 90},           {" 1:30 ", 90},
                           {"1:30 s", 90},      {"1:5", 65},           {"0:75", 75},          {"", std::nullopt},
                           {"1,5", std::nullopt}, {"90 S", std::nullopt}, {"1:30:00", std::nullopt},
                           {"1:123", std::nullopt}, {"99999999999999999999", std::nullopt},
                           {"\u0669\u0660", std::nullopt}};
    for (const Fall& f : faelle) {
        Cue c = cue("x");
        // The row with the empty text leaves "dauer" unset, so it covers a cue without the
        // property.
        if (*f.dauer) c.props.insert("dauer", QString::fromUtf8(f.dauer));
        EXPECT_EQ(cueDauerSekunden(c), f.s) << f.dauer;
    }

    Production p = show();
    Umbau amCue = umbau("u", "b");
    amCue.soll = 40;
    EXPECT_FALSE(umbauGeplant(p, amCue).has_value());  // the cue's empty "dauer" wins over `soll`
    p.scenes[0].cues[1].props.insert("dauer", "30");
    EXPECT_EQ(umbauGeplant(p, amCue), 30);
    // With no cue there is no "dauer" to ask, so `soll` counts.
    Umbau ohneCue = umbau("v", "", "S1");
    ohneCue.soll = 40;
    EXPECT_EQ(umbauGeplant(p, ohneCue), 40);

    Umbau u;
    u.aufgaben = {aufgabe("1", "", 10, std::nullopt), aufgabe("2", "", 0, 20)};
    // The needed time is the latest end, not the sum: task 1 counts only with its start at 10,
    // task 2 ends at 0 + 20.
    EXPECT_EQ(umbauNoetig(u), 20);
    u.aufgaben = {aufgabe("1", "", 10, std::nullopt), aufgabe("2", "", 25, std::nullopt)};
    EXPECT_EQ(umbauNoetig(u), 25);
    EXPECT_EQ(umbauNoetig(Umbau{}), 0);
    EXPECT_FALSE(umbauZuLang(30, 30));
    // Only a planned time strictly below the needed one is too long; without a planned time
    // nothing is, whatever is needed.
    EXPECT_TRUE(umbauZuLang(29, 30));
    EXPECT_FALSE(umbauZuLang(std::nullopt, 300));
}

TEST(Umbauplan, PersonenUndKonflikte) {
    EXPECT_EQ(umbauPersonen("Anna, Ben und Carl"), (QStringList{"Anna", "Ben", "Carl"}));
    // Only a small "und" standing as its own word separates names; capitals or the letters inside
    // "Hund" do not.
    EXPECT_EQ(umbauPersonen("Anna UND Ben"), QStringList{"Anna UND Ben"});
    EXPECT_EQ(umbauPersonen("Hund"), QStringList{"Hund"});
    EXPECT_EQ(umbauPersonen(" Anna ;Ben/ Carl & Dora,, "), (QStringList{"Anna", "Ben", "Carl", "Dora"}));
    // Repeated names are kept here, which is why "Ben, Ben" puts a task on his run sheet twice.
    EXPECT_EQ(umbauPersonen("Anna, Anna"), (QStringList{"Anna", "Anna"}));

    Umbau u;
    // a runs 0 to 20 and b 19 to 40, so Anna is double-booked for one second. d and e start within
    // a but have no length.
    u.aufgaben = {aufgabe("a", "Anna", 0, 20), aufgabe("b", "Anna, Carl", 19, 21), aufgabe("c", "Carl", 40, 10),
                  aufgabe("d", "Anna", 0, 0), aufgabe("e", "Anna", 5, std::nullopt)};
    // c starts where b ends: touching is no conflict; tasks without a length never are.
    EXPECT_EQ(umbauGleichzeitig(u), (QSet<QString>{"a", "b"}));
    // "ben" is Ben: one person written two ways.
    u.aufgaben = {aufgabe("a", "Anna/Ben", 0, 20), aufgabe("b", " ben ", 10, 20)};
    // The set holds task ids, not persons: one shared name marks the whole task, so a is in it
    // although Anna herself is free.
    EXPECT_EQ(umbauGleichzeitig(u), (QSet<QString>{"a", "b"}));
}

TEST(Umbauplan, Laufzettel) {
    Production p = show();
    Umbau spaet = umbau("spaet", "", "S2");
    spaet.aufgaben = {aufgabe("s1", "Ben", 0, 5)};
    Umbau frueh = umbau("frueh", "b");
    frueh.aufgaben = {aufgabe("f2", "Anna und ben", 30, std::nullopt), aufgabe("f1", "Ben, Ben", 10, 5),
                      aufgabe("f3", "", 0, 5)};
    // The later change is stored first, so the sheets can only come out right if they follow the
    // show order.
    p.umbauten = {spaet, frueh};
    const QList<Laufzettel> z = umbauLaufzettel(p);
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].name, "Ben");  // first spelling met; "ben" is on the same sheet
    QStringList ben;
    for (const LaufzettelEintrag& e : z[0].eintraege) ben << e.aufgabe->id;
    // frueh at cue b precedes spaet after S2, and within frueh the start decides: f1 at 10 before
    // f2 at 30. f3 names nobody and is on no sheet.
    EXPECT_EQ(ben, (QStringList{"f1", "f1", "f2", "s1"}));
    // Entries point into the production's own lists, so `p` must outlive them and its lists must
    // not be rebuilt meanwhile.
    EXPECT_EQ(z[0].eintraege[3].umbau, &p.umbauten[0]);
    EXPECT_EQ(z[1].name, "Anna");

    for (Umbau& u : p.umbauten)
        for (UmbauAufgabe& a : u.aufgaben) a.wer.clear();
    EXPECT_TRUE(umbauLaufzettel(p).isEmpty());
}

TEST(Umbauplan, Grundbuehnen) {
    Production p;
    Cue eigen = cue("c2");
    eigen.gbId = "G2";
    p.scenes = {szene("S1", "", {cue("c1"), eigen, cue("c3")}), szene("S2", "", {cue("c4")})};
    p.scenes[0].gbId = "G1";
    p.scenes[1].gbId = "G3";
    // c1 has no plan of its own and no cue before it, so the plan of its scene stands on both
    // sides.
    EXPECT_EQ(umbauGrundbuehnen(p, "c1"), (UmbauGrundbuehnen{"G1", "G1"}));
    // The first value is the plan from the cue on, the second the one before it: c2 replaces G1
    // with G2.
    EXPECT_EQ(umbauGrundbuehnen(p, "c2"), (UmbauGrundbuehnen{"G2", "G1"}));
    EXPECT_EQ(umbauGrundbuehnen(p, "c3"), (UmbauGrundbuehnen{"G2", "G2"}));
    EXPECT_EQ(umbauGrundbuehnen(p, "c4"), (UmbauGrundbuehnen{"G2", "G2"}));  // the last cue's plan goes on
    EXPECT_EQ(umbauGrundbuehnen(p, "weg"), (UmbauGrundbuehnen{}));
    // With G1 and G2 gone, c1 has no plan at all; G3 of the later scene is not borrowed.
    p.scenes[0].gbId.clear();
    p.scenes[0].cues[1].gbId.clear();
    EXPECT_EQ(umbauGrundbuehnen(p, "c1"), (UmbauGrundbuehnen{}));
}

TEST(Umbauplan, ListeUndVorschlaege) {
    Production p = show();
    p.scenes[1].cues << cue("t", "technik");
    p.umbauten = {umbau("frueher", "b"), umbau("nachS1", "", "S1"), umbau("licht", "c"), umbau("spaeter", "b")};
    const QList<UmbauListenEintrag> l = umbauListe(p);
    // Three rows for the technik cues a, b and t, then three for the changes not shown at one of
    // them.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0].cue->id, "a");
    EXPECT_EQ(l[0].umbau, nullptr);
    EXPECT_EQ(l[1].umbau, &p.umbauten[3]);  // the later change on b shows at the cue
    EXPECT_EQ(l[2].cue->id, "t");
    EXPECT_EQ(l[3].umbau, &p.umbauten[0]);  // the earlier one after the cues, in show order
    EXPECT_EQ(l[3].cue, nullptr);
    EXPECT_EQ(l[4].umbau, &p.umbauten[1]);
    EXPECT_EQ(l[4].szene, &p.scenes[0]);
    // The change at the light cue c sorts at c's slot (3), after the gap after S1 (2).
    EXPECT_EQ(l[5].umbau, &p.umbauten[2]);
    // This change hangs on a cue, not on the end of a scene, so `szene` stays null.
    EXPECT_EQ(l[5].szene, nullptr);

    Zug z3, z4, gasse;
    z3.name = "Zug 3";
    z4.name = "Zug 4";
    gasse.name = "Gasse";
    gasse.gasse = true;
    p.zuege = {z3, gasse, z4};
    RigItem wald, stativ, lager;
    wald.bar = "zug 3";
    wald.content = "Wald";
    stativ.bar = "Gasse";
    stativ.content = "Stativ";
    lager.bar = "Lager";
    lager.content = "Stuhl";
    p.rigPlan = {wald, stativ, lager};
    // The piece finds its bar whatever the case and keeps the rig plan's spelling. The wing, its
    // piece and the piece on "Lager", which is no bar of the production, are not offered.
    EXPECT_EQ(umbauVorschlaege(p), (QStringList{"zug 3 · Wald", "Zug 3", "Zug 4"}));
}

}  // namespace
