// The equipment-check builder: rows, cells and candidate groups of every kind from the
// department lists, their order, the note a row shows, the done count, and the blocks
// of the user's and the automatic groups by grouping mode.

#include "hilfen.h"
#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/checkliste/geraete_check.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::checkliste_test;

namespace {


// The id becomes the row's key, by which checklist entries refer to it. An empty name or place is
// allowed and used on purpose by the tests below.
Fixture fixture(const QString& id, const QString& name, const QString& ort = {}) {
    Fixture f;
    f.id = id;
    f.name = name;
    f.position = ort;
    return f;
}

// Keeps the order of the rows, so comparing the result checks both which rows exist and how they
// are sorted.
QStringList schluessel(const QList<CheckZeile>& zeilen) {
    QStringList r;
    for (const CheckZeile& z : zeilen) r << z.schluessel;
    return r;
}

// The order matters: the position of a candidate in the list is its level, and grouping tries the
// levels one after the other.
QStringList gruppenKeys(const CheckZeile& z) {
    QStringList r;
    for (const CheckGruppe& g : z.gruppen) r << g.schluessel;
    return r;
}

// Blocks as "group key: rows" or "row" for a block without group.
QStringList bloecke(const QList<CheckBlock>& bs) {
    QStringList r;
    for (const CheckBlock& b : bs) {
        const QStringList rows = schluessel(b.zeilen);
        // Rows of one block are joined by commas, so two rows wrongly sharing a block without
        // group would read "a,b" and not pass as "a", "b".
        r << (b.gruppe ? b.gruppe->schluessel + ": " + rows.join(",") : rows.join(","));
    }
    return r;
}

TEST(GeraeteCheck, TextHelfer) {
    const QList<std::pair<QString, QString>> zaehler = {
        {"PAR 64 3", "PAR"}, {"Profil 25/50 L", "Profil 25/50"}, {"Fresnel-2b", "Fresnel"}, {"-1", "-1"},
        {"  Spot_links ", "Spot"}, {"PC.rechts", "PC"}, {"Blinder", "Blinder"}, {"", ""}, {"Zug 7", "Zug"},
    };
    // Trailing counters and side words go, along with the separator before them, and several in a
    // row if need be: "PAR 64 3" loses both numbers. "25/50" is no counter and stays, and a text
    // that is nothing but a counter, like "-1", is returned as it is so the name does not vanish.
    for (const auto& [ein, aus] : zaehler) EXPECT_EQ(ohneZaehler(ein), aus) << ein.toStdString();
    // No value and zero differ: nullopt gives an empty text, 0 gives "0 s".
    EXPECT_EQ(_sekunden(std::nullopt), "");
    EXPECT_EQ(_sekunden(0), "0 s");
    EXPECT_EQ(_sekunden(-5), "-5 s");
    EXPECT_EQ(_sekunden(59), "59 s");
    // From 60 seconds on the form changes to minutes and seconds, with the seconds padded to two
    // digits: 605 is 10 * 60 + 5, so "10:05". Negative values stay in seconds.
    EXPECT_EQ(_sekunden(60), "1:00");
    EXPECT_EQ(_sekunden(90), "1:30");
    EXPECT_EQ(_sekunden(605), "10:05");
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    EXPECT_EQ(_kg(250, de), "250");
    EXPECT_EQ(_kg(12.5, de), "12,5");
    EXPECT_EQ(_kg(12.5, en), "12.5");
    // The sum 3.75 is cut to one decimal by rounding; whole numbers show no decimals, and the
    // language picks comma or point.
    EXPECT_EQ(_kg(0.75 + 3, de), "3,8");
    // Parts are trimmed and blank ones dropped before joining, so no separator is left standing
    // alone.
    EXPECT_EQ(_zusammen({" a ", "", "  ", "b"}), QString::fromUtf8("a · b"));
    EXPECT_EQ(_zusammen({}), "");
}

TEST(GeraeteCheck, ArtenNamenUndSpalten) {
    EXPECT_TRUE(istGeraeteCheck("umzug"));
    EXPECT_FALSE(istGeraeteCheck("custom"));
    EXPECT_EQ(gewerkDesGeraeteChecks("input"), "audio");
    EXPECT_EQ(gewerkDesGeraeteChecks("umbau"), "technik");
    // Unknown kinds are answered differently: the department and the columns come back empty, but
    // checkName falls back to the name of the fixture check.
    EXPECT_EQ(gewerkDesGeraeteChecks("x"), "");
    EXPECT_EQ(checkName(de(), "mic"), "Mikrofon-Check");
    EXPECT_EQ(checkName(en(), "umbau"), "Changeover check");
    EXPECT_EQ(checkName(de(), "anders"), "Scheinwerfer-Check");
    EXPECT_EQ(checkNotizTitel("fixture", de()), "Zusatz");
    EXPECT_EQ(checkNotizTitel("mic", de()), "Notiz");
    EXPECT_EQ(checkNotizTitel("fixture", en()), "Note");
    const QList<CheckSpalte> fix = checkSpalten("fixture", en());
    // Asserted because the lines below index into the list.
    ASSERT_EQ(fix.size(), 5);
    EXPECT_EQ(fix[0].titel, "Addr.");
    EXPECT_EQ(fix[0].breite, 58.0);
    EXPECT_TRUE(fix[1].fett);
    // A column has either a fixed width, like the 58 of the address, or none and then a flex share
    // of the remaining space.
    EXPECT_FALSE(fix[2].breite);
    EXPECT_EQ(fix[2].flex, 3);
    EXPECT_EQ(checkSpalten("umbau", de()).size(), 5);
    EXPECT_TRUE(checkSpalten("x").isEmpty());
    Production p;
    p.fixtures = {fixture("a", "A")};
    EXPECT_TRUE(checkZeilen(p, "x").isEmpty());
    // geraeteAnzahl takes a department such as "licht", not a kind of check such as "fixture".
    EXPECT_EQ(geraeteAnzahl(p, "licht"), 1);
    EXPECT_EQ(geraeteAnzahl(p, "x"), 0);
}

// Four fixtures cover the cases of the place cell: side with distance, centre, a wing, and a side
// text that is no known code.
TEST(GeraeteCheck, ScheinwerferZellenUndSeiten) {
    Production p;
    Fixture l = fixture("l", "PAR 3", "Zug 2");
    l.seite = "L";
    l.abstand = 2.5;
    l.seil = 1.25;
    l.type = "PAR 64";
    l.adresse = "1/101";
    l.channel = "12";
    // Without a name the type takes its place in the cell, and the line below stays empty so the
    // type is not shown twice. The row's name puts the channel in front: "7 Profil".
    Fixture m = fixture("m", "", "Zug 2");
    m.seite = "M";
    m.type = "Profil";
    m.channel = "7";
    Fixture g = fixture("g", "PAR 7", "Gasse 1");
    g.seite = "R";
    // The distance is set here, yet the cell reads "Gasse 1 · rechts": at a wing only the side is
    // shown, unlike at the bar "Zug 2".
    g.abstand = 3;
    Fixture frei = fixture("x", "Spot", "Saal");
    // A side outside the codes L, M and R is printed as entered.
    frei.seite = "oben";
    p.fixtures = {l, m, g, frei};
    const QList<CheckZeile> z = checkZeilen(p, "fixture", de());
    ASSERT_EQ(z.size(), 4);
    EXPECT_EQ(z[0].zellen[0].text, "1/101");
    EXPECT_EQ(z[0].zellen[1].text, "12");
    EXPECT_EQ(z[0].zellen[2].text, "PAR 3");
    EXPECT_EQ(z[0].zellen[2].unter, "PAR 64");
    EXPECT_EQ(z[0].zellen[3].text, QString::fromUtf8("Zug 2 · 2,5 m links"));
    EXPECT_EQ(z[0].zellen[3].unter, "Seil 1,25 m");
    EXPECT_EQ(z[1].zellen[2].text, "Profil");
    EXPECT_EQ(z[1].zellen[2].unter, "");
    EXPECT_EQ(z[1].zellen[3].text, QString::fromUtf8("Zug 2 · Mitte"));
    EXPECT_EQ(z[1].name, "7 Profil");
    EXPECT_EQ(z[2].zellen[3].text, QString::fromUtf8("Gasse 1 · rechts"));
    EXPECT_EQ(z[3].zellen[3].text, QString::fromUtf8("Saal · oben"));
    EXPECT_EQ(checkZeilen(p, "fixture", en())[0].zellen[3].text, QString::fromUtf8("Zug 2 · 2.5 m left"));
    // Candidates come by name first, then by place. Keys are in lower case so that spellings meet,
    // while the title keeps the case. The counter is gone from the name, which lets "PAR 3" and
    // "PAR 7" share "name:par".
    EXPECT_EQ(gruppenKeys(z[0]), QStringList({"name:par", "ort:zug 2"}));
    EXPECT_EQ(z[0].gruppen[0].titel, "PAR");
    // A name group needs two rows; a single one would only add a heading to one fixture.
    EXPECT_EQ(z[0].gruppen[0].mindestens, 2);
    EXPECT_FALSE(z[0].gruppen[0].ort);
    EXPECT_TRUE(z[0].gruppen[1].ort);
    // A nameless fixture has no name candidate, so its place moves up to level 0. The type shown
    // in its cell is not used for grouping.
    EXPECT_EQ(gruppenKeys(z[1]), QStringList({"ort:zug 2"}));

    // PAR 3 and PAR 7 form the name group; Spot, alone with its name and its place,
    // stands alone; the nameless one at Zug 2 is alone there at level 0.
    Checklist c("c");
    c.type = "fixture";
    // A group stands where its first row stood and pulls the others up, so g comes before m
    // although it is third in the plan.
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"name:par: l,g", "m", "x"}));
}

// Five fixtures, one of them nameless, go through the three grouping modes and then through a
// manual group.
TEST(GeraeteCheck, AutomatischeGruppenNachEbenenUndModus) {
    Production p;
    p.fixtures = {fixture("a", "Profil 2", "Zug 1"), fixture("b", "Fresnel 1", "Zug 1"), fixture("c", "", "Zug 1"),
                  fixture("d", "PAR 1", "Zug 1"), fixture("e", "PAR 2", "Zug 3")};
    const QList<CheckZeile> z = checkZeilen(p, "fixture", de());
    Checklist c("c");
    c.type = "fixture";
    // Level 0: the PARs by name; the nameless one has its place at level 0, where no
    // other row stands at Zug 1, so it stays alone. Level 1: Profil and Fresnel, each
    // alone with its name, gather at Zug 1.
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"ort:zug 1: a,b", "c", "name:par: d,e"}));
    // By place only, d leaves the PAR group for Zug 1 and e remains alone at Zug 3. The nameless c
    // still stands alone, because its place is at level 0 while a, b and d have theirs at level 1.
    c.gruppierung = "ort";
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"ort:zug 1: a,b,d", "c", "e"}));
    c.gruppierung = "aus";
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"a", "b", "c", "d", "e"}));

    // A manual group takes its rows out of every automatic group; an entry whose head
    // is gone is grouped automatically again.
    c.gruppierung = "";
    // The head's text becomes the title of the manual group; its id after the "__header__" prefix
    // is what the members name in groupId.
    ChecklistItem kopf("Meine");
    kopf.groupId = "__header__g1";
    c.items << kopf;
    // The entries are added as e, a, but the block below lists a, e: rows keep the order of the
    // check, not that of the checklist.
    for (const char* k : {"e", "a"}) {
        ChecklistItem e("");
        e.fixtureId = QString::fromLatin1(k);
        e.groupId = "g1";
        c.items << e;
    }
    ChecklistItem verwaist("");
    // This entry names the group "weg", which has no head, so row b takes part in automatic
    // grouping.
    verwaist.fixtureId = "b";
    verwaist.groupId = "weg";
    c.items << verwaist;
    const QList<CheckBlock> bs = checkBloecke(c, z);
    // With e taken by hand, d is the only PAR left and falls through to level 1, where it meets b
    // at Zug 1. The manual group comes first.
    EXPECT_EQ(bloecke(bs), QStringList({"hand:g1: a,e", "ort:zug 1: b,d", "c"}));
    // The block must have a head before its group is read below; a missing one ends the test here.
    ASSERT_TRUE(bs[0].kopf);
    EXPECT_EQ(bs[0].gruppe->titel, "Meine");
    // A block with a head is identified by the head's full groupId, an automatic one by its group
    // key.
    EXPECT_EQ(bs[0].schluessel(), "__header__g1");
    EXPECT_EQ(bs[1].schluessel(), "ort:zug 1");
}

// Two channels share a transmitter, written "TX1" and " tx1"; the third has neither actor, role
// nor pack.
TEST(GeraeteCheck, MikrofoneNachSender) {
    Production p;
    p.roles = {Role{.id = "r1", .name = "Faust"}};
    MicChannel a;
    a.id = "a";
    a.number = "1";
    a.roleId = "r1";
    a.actor = "Anna";
    a.pack = "TX1";
    a.freq = "606";
    a.battery = "AA";
    a.note = "Ersatz";
    MicChannel b;
    b.id = "b";
    b.number = "2";
    b.roleId = "r1";
    b.pack = " tx1";
    MicChannel c;
    c.id = "c";
    c.number = "3";
    p.micPlan = {a, b, c};
    const QList<CheckZeile> z = checkZeilen(p, "mic", de());
    // The actor is the main text and the role the line below. In the next row the actor is
    // missing, so the role moves up and nothing stands below it.
    EXPECT_EQ(z[0].zellen[1].text, "Anna");
    EXPECT_EQ(z[0].zellen[1].unter, "Faust");
    EXPECT_EQ(z[0].zellen[3].unter, "Akku AA");
    EXPECT_EQ(z[1].zellen[1].text, "Faust");
    EXPECT_EQ(z[1].zellen[1].unter, "");
    // With neither actor nor role the row is named by its number.
    EXPECT_EQ(z[2].name, "Nr. 3");
    // The pack is trimmed and put in lower case for the key, so both spellings fall into one
    // group.
    EXPECT_EQ(z[0].gruppen[0].schluessel, "sender:tx1");
    EXPECT_EQ(z[0].gruppen[0].titel, "Sender TX1");
    // What the row already shows is collected as one joined text, here frequency, battery and
    // note.
    EXPECT_EQ(z[0].angezeigt, QStringList({QString::fromUtf8("606 · Akku AA · Ersatz")}));
    EXPECT_EQ(z[0].notiz, "Ersatz");
    Checklist c1("c");
    c1.type = "mic";
    // Channel c has no pack and therefore no group; it stands as its own block.
    EXPECT_EQ(bloecke(checkBloecke(c1, z)), QStringList({"sender:tx1: a,b", "c"}));
}

// Inputs and outputs share one list. The data is entered out of order, with mixed spellings of the
// boxes, to check both sorting and matching.
TEST(GeraeteCheck, InputsNachBoxUndBuchse) {
    Production p;
    auto ein = [](const QString& id, const QString& box, const QString& buchse, const QString& platz = {}) {
        TonEingang e;
        e.id = id;
        e.stagebox = box;
        e.buchse = buchse;
        e.platz = platz;
        e.kanal = id;
        return e;
    };
    // Outputs carry their socket as text such as "Out 4"; the number inside it decides the order.
    auto aus = [](const QString& id, const QString& box, const QString& buchse) {
        TonAusgang a;
        a.id = id;
        a.stagebox = box;
        a.buchse = buchse;
        return a;
    };
    p.inputliste = {ein("i12", "SB1", "12"), ein("ix", "sb1 ", "x"), ein("i3", "SB1", "3"), ein("o1", "", "1", "Pult"),
                    ein("o2", "", "2", "pult"), ein("i4a", "SB2", "4a"), ein("i2", "SB2", "2")};
    p.ausgaenge = {aus("a4", "SB1", "Out 4"), aus("a1", "SB1", "Out 1"), aus("af", "", "")};
    Stagebox sb2;
    sb2.name = "sb2";
    sb2.ort = "links";
    p.stageboxen = {sb2};
    const QList<CheckZeile> z = checkZeilen(p, "input", de());
    // Within a box the inputs come before the outputs, sorted by socket number: 3 before 12, and
    // "x" without a number last. Rows with only a place follow the boxes, and the one with neither
    // box nor place ends the list.
    EXPECT_EQ(schluessel(z), QStringList({"i3", "i12", "ix", "a1", "a4", "i2", "i4a", "o1", "o2", "af"}));
    EXPECT_EQ(z[0].gruppen[0].schluessel, "box:sb1");
    EXPECT_EQ(z[0].gruppen[0].titel, "SB1");
    // SB2 has an entry in stageboxen, so its title takes the name from there and adds the place.
    // SB1 has none and is titled by the text of its rows.
    EXPECT_EQ(z[5].gruppen[0].titel, QString::fromUtf8("sb2 · links"));
    // Without a box the place serves as the group, and such a group needs at least two rows.
    EXPECT_EQ(z[7].gruppen[0].schluessel, "platz:pult");
    EXPECT_EQ(z[7].gruppen[0].mindestens, 2);
    EXPECT_TRUE(z[9].gruppen.isEmpty());
    Checklist c("c");
    c.type = "input";
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"box:sb1: i3,i12,ix,a1,a4", "box:sb2: i2,i4a", "platz:pult: o1,o2", "af"}));
}

// Loads are entered as free text and added up per bar, then compared with the bar's limit.
TEST(GeraeteCheck, BuehnenbildLastAmZug) {
    Production p;
    Zug z7;
    z7.name = "Zug 7";
    z7.traglast = 500;
    Zug z2;
    z2.name = "Zug 2";
    Zug gasse;
    gasse.name = "Gasse 1";
    gasse.gasse = true;
    p.zuege = {z2, z7, gasse};
    auto teil = [](const QString& id, const QString& bar, const QString& last) {
        RigItem r;
        r.id = id;
        r.bar = bar;
        r.load = last;
        r.content = id;
        return r;
    };
    // The bar is matched regardless of case ("zug 7"), and a load may carry a unit, a decimal
    // comma or nothing at all.
    p.rigPlan = {teil("a", "zug 7", "300 kg"), teil("frei", "", ""), teil("g", "Gasse 1", "12,5"), teil("b", "Zug 7", "300"),
                 teil("c", "Zug 2", "")};
    const QList<CheckZeile> z = checkZeilen(p, "rig", de());
    // The rows are gathered by bar, not kept in plan order; the one without a bar comes last.
    EXPECT_EQ(schluessel(z), QStringList({"c", "a", "b", "g", "frei"}));
    EXPECT_EQ(z[1].zellen[0].text, "7");
    EXPECT_EQ(z[1].gruppen[0].schluessel, "zug:zug 7");
    EXPECT_EQ(z[1].gruppen[0].titel, "Zug 7");
    // "300 kg" and "300" both read as 300, so the sum is 600 against a limit of 500, which raises
    // the warning.
    EXPECT_EQ(z[1].gruppen[0].hinweis, "600 von 500 kg");
    EXPECT_TRUE(z[1].gruppen[0].warnung);
    // No load and no limit, so there is nothing to say.
    EXPECT_EQ(z[0].gruppen[0].hinweis, "");
    // The wing has a load but no limit: the sum is shown alone and cannot be exceeded.
    EXPECT_EQ(z[3].gruppen[0].hinweis, "12,5 kg");
    EXPECT_FALSE(z[3].gruppen[0].warnung);
    EXPECT_TRUE(z[4].gruppen.isEmpty());
    EXPECT_EQ(checkZeilen(p, "rig", en())[1].gruppen[0].hinweis, "600 of 500 kg");

    // A load it cannot read leaves the bar unchecked: a warning, saying why.
    p.rigPlan[0].load = "100 kg";
    // 100 + 300 = 400 stays below 500 and the warning goes away. Item a is still row 1, as the
    // load does not affect the order.
    EXPECT_FALSE(checkZeilen(p, "rig", de())[1].gruppen[0].warnung);
    p.rigPlan[0].load = "viel";
    const QList<CheckZeile> offen = checkZeilen(p, "rig", de());
    // The sum covers only the readable 300. It is below the limit, yet the warning stays on
    // because the real total is not known.
    EXPECT_EQ(offen[1].gruppen[0].hinweis, QString::fromUtf8("300 von 500 kg · Last unbekannt"));
    EXPECT_TRUE(offen[1].gruppen[0].warnung);
    EXPECT_EQ(checkZeilen(p, "rig", en())[1].gruppen[0].hinweis, QString::fromUtf8("300 of 500 kg · load unknown"));
}

// The time a changeover needs is the latest end of its tasks, not the sum of their durations.
TEST(GeraeteCheck, UmbauZeitUndAufgaben) {
    Production p;
    Umbau u;
    u.id = "u1";
    u.soll = 60;
    UmbauAufgabe spaet;
    spaet.id = "t2";
    spaet.wer = "Max";
    spaet.was = "Tisch";
    spaet.aktion = "ab";
    spaet.von = "Bühne";
    spaet.nach = "Lager";
    // Start 75 plus 15 seconds ends at 90, the other task ends at 40. So 1:30 is needed against a
    // target of 60 seconds, and the group warns.
    spaet.start = 75;
    spaet.dauer = 15;
    UmbauAufgabe frueh;
    frueh.id = "t1";
    frueh.start = 0;
    frueh.dauer = 40;
    // Entered with the later task first; the rows must come out by start time within the
    // changeover.
    u.aufgaben = {spaet, frueh};
    Umbau ohne;
    ohne.id = "u2";
    // A task in a changeover without a target time: there is nothing to compare with, so neither
    // hint nor warning appears.
    UmbauAufgabe t3;
    t3.id = "t3";
    t3.dauer = 30;
    ohne.aufgaben = {t3};
    p.umbauten = {u, ohne};
    const QList<CheckZeile> z = checkZeilen(p, "umbau", de());
    ASSERT_EQ(schluessel(z), QStringList({"t1", "t2", "t3"}));
    // A start at 0 leaves the cell empty; a later one is shown as an offset with a plus sign.
    EXPECT_EQ(z[0].zellen[2].text, "");
    EXPECT_EQ(z[1].zellen[2].text, "+1:15");
    EXPECT_EQ(z[1].zellen[3].text, "15 s");
    EXPECT_EQ(z[1].zellen[1].unter, QString::fromUtf8("ab · Bühne → Lager"));
    EXPECT_EQ(z[1].name, "Max: Tisch");
    // These rows carry no note of their own, which is not the same as an empty one.
    EXPECT_FALSE(z[1].notiz);
    EXPECT_EQ(z[0].gruppen[0].hinweis, QString::fromUtf8("Zeit 1:00 · braucht 1:30"));
    EXPECT_TRUE(z[0].gruppen[0].warnung);
    EXPECT_EQ(z[2].gruppen[0].hinweis, "");
    EXPECT_FALSE(z[2].gruppen[0].warnung);
}

// An entry's note is dropped if the row already shows the same text, in a cell or in angezeigt.
// The comparison ignores case and outer blanks, so " zug 1 " is hidden while " klemmt " is shown
// trimmed.
TEST(GeraeteCheck, NotizUndStand) {
    CheckZeile z;
    z.schluessel = "k";
    z.zellen = {{"PAR 3", ""}};
    z.angezeigt = {"Zug 1", ""};
    ChecklistItem e("");
    e.fixtureId = "k";
    for (const auto& [notiz, zeigt] : QList<std::pair<QString, QString>>{
             {" zug 1 ", ""}, {"par 3", ""}, {" klemmt ", "klemmt"}, {"", ""}}) {
        e.focusTarget = notiz;
        EXPECT_EQ(checkNotiz(&e, z), zeigt) << notiz.toStdString();
    }
    // A row may have no entry in the checklist yet; null is accepted and gives no note.
    EXPECT_EQ(checkNotiz(nullptr, z), "");
    z.notiz = "";
    EXPECT_EQ(checkNotizText(&e, z), "");  // the list's note, even when empty

    // An ordinary checklist: heads are not counted.
    Checklist c("c");
    ChecklistItem kopf("G");
    kopf.groupId = "__header__g";
    // The head is marked done on purpose: if heads were counted, the result would be 2 of 4.
    kopf.done = true;
    c.items << kopf << ChecklistItem("a") << ChecklistItem("b") << ChecklistItem("c");
    // Index 0 is the head, so this ticks "a".
    c.items[1].done = true;
    EXPECT_EQ(checkStand(nullptr, c), std::make_pair(1, 3));

    // An equipment check: rows and free entries; entries of vanished rows don't count.
    Production p;
    p.fixtures = {fixture("a", "A"), fixture("b", "B")};
    Checklist check("check");
    check.type = "fixture";
    ChecklistItem ea("");
    ea.fixtureId = "a";
    ea.done = true;
    ChecklistItem weg("");
    weg.fixtureId = "weg";
    weg.done = true;
    ChecklistItem frei("Kabel");
    frei.done = true;
    check.items << ea << weg << frei << kopf;
    // The total is rows a and b plus the free entry "Kabel", so 3; done are a and "Kabel", so 2.
    // Row b has no entry and counts as open.
    EXPECT_EQ(checkStand(&p, check), std::make_pair(2, 3));
    EXPECT_EQ(checkFreieEintraege(check).size(), 1);
    // checkEintraege returns the entries tied to a row key, including the one whose fixture is
    // gone.
    EXPECT_EQ(checkEintraege(check).size(), 2);
    // Without a production the rows are unknown, so the entries themselves are counted, among them
    // the vanished one; the head is still left out.
    EXPECT_EQ(checkStand(nullptr, check), std::make_pair(3, 3));
}

// The name falls back step by step: device, then surface, then the running number. v2 is therefore
// called "leinwand" and v3 "3".
TEST(GeraeteCheck, VideoNachFlaeche) {
    Production p;
    auto video = [](const QString& id, const QString& geraet, const QString& flaeche) {
        VideoOutput v;
        v.id = id;
        v.device = geraet;
        v.surface = flaeche;
        return v;
    };
    p.videoOutputs = {video("v1", "Beamer", "Leinwand"), video("v2", "", " leinwand "), video("v3", "", "")};
    p.videoOutputs[0].resolution = "1080p";
    const QList<CheckZeile> z = checkZeilen(p, "video", de());
    EXPECT_EQ(z[0].zellen[0].text, "1");
    EXPECT_EQ(z[0].zellen[1].unter, "1080p");
    EXPECT_EQ(z[1].name, "leinwand");
    EXPECT_EQ(z[2].name, "3");
    Checklist c("c");
    c.type = "video";
    // Case and outer blanks of the surface are ignored, so v1 and v2 meet; v3 has no surface and
    // stays alone.
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"flaeche:leinwand: v1,v2", "v3"}));
}

// Covers where a prop's scene comes from, how its cue is labelled, and the special group for props
// handed to a performer.
TEST(GeraeteCheck, RequisitenNachTisch) {
    Production p;
    p.scenes = {Scene{.id = "s1", .title = "Szene 1: Wald"}, Scene{.id = "s2", .title = "Nacht"}};
    p.scenes[1].cues << Cue{.id = "r5", .num = "5", .gewerk = "requisiten"};
    p.roles = {Role{.id = "faust", .name = "Faust"}};
    auto prop = [](const QString& id, const QString& name, const QString& platz) {
        PropItem r;
        r.id = id;
        r.name = name;
        r.bereitstellung = platz;
        return r;
    };
    PropItem krug = prop("a", "Krug", "Tisch links");
    krug.abgang = "Lager";
    krug.verantwortlich = "Max";
    // The prop names no scene itself; "Nacht" is found through the scene that holds cue r5. The
    // label "R5" is a letter for the department followed by the cue number.
    krug.cueId = "r5";
    // The id "weg" matches no role and is left out, so only "Faust" appears below the name.
    krug.rollen = {"faust", "weg"};
    PropItem ohneName = prop("b", "", " tisch LINKS ");
    // Of the title "Szene 1: Wald" only the part before the colon is shown; "Nacht" has no colon
    // and appears whole.
    ohneName.szene = "s1";
    p.propPlan = {krug, ohneName, prop("c", "Brief", "Faust"), prop("d", "Hut", "")};
    const QList<CheckZeile> z = checkZeilen(p, "prop", de());
    ASSERT_EQ(schluessel(z), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(z[0].zellen[0].text, "Krug");
    EXPECT_EQ(z[0].zellen[0].unter, "Faust");
    EXPECT_EQ(z[0].zellen[1].text, "Nacht");
    EXPECT_EQ(z[0].zellen[2].text, "R5");
    EXPECT_EQ(z[0].zellen[3].text, "Max");
    EXPECT_EQ(z[0].zellen[4].text, "Lager");
    EXPECT_EQ(z[0].angezeigt, QStringList({"Tisch links / Lager"}));
    EXPECT_FALSE(z[0].notiz);
    // A prop without a name is still listed, with a question mark standing in.
    EXPECT_EQ(z[1].name, "?");
    EXPECT_EQ(z[1].zellen[1].text, "Szene 1");
    EXPECT_EQ(z[0].gruppen[0].schluessel, "tisch:tisch links");
    // The place "Faust" is the name of a role, so the prop counts as being on the performer. The
    // "#" keeps this key apart from the group of a table called "darsteller".
    EXPECT_EQ(z[2].gruppen[0].schluessel, "tisch:#darsteller");
    EXPECT_EQ(checkZeilen(p, "prop", en())[2].gruppen[0].titel, "on the performer");
    EXPECT_TRUE(z[3].gruppen.isEmpty());
    Checklist c("c");
    c.type = "prop";
    EXPECT_EQ(bloecke(checkBloecke(c, z)), QStringList({"tisch:tisch links: a,b", "tisch:#darsteller: c", "d"}));
}

// Both roles are on stage in all three scenes. The entry before s1 is what Faust first wears, so
// it gives no row; the three later ones do.
TEST(GeraeteCheck, UmzuegeNachOrt) {
    Production p;
    for (int i = 1; i <= 3; ++i) p.scenes << Scene{.id = QStringLiteral("s%1").arg(i), .title = QStringLiteral("Szene %1: Ort").arg(i)};
    p.scenes[1].cues << Cue{.id = "c2", .num = "5", .gewerk = "sonstige"};
    for (const auto& [id, name] : {std::pair{"r1", "Faust"}, std::pair{"r2", "Gretchen"}}) {
        Role r{.id = id, .name = name};
        for (const Scene& sz : p.scenes) r.buehne.insert(sz.id, true);
        p.roles << r;
    }
    p.umzuege << Umzug{.id = "erst", .rolle = "r1", .vorSzene = "s1", .kostuem = "Mantel"};
    Umzug amCue{.id = "amCue", .rolle = "r1", .vorSzene = "s2", .kostuem = "Hut", .ort = "Gasse links", .helfer = "Eva"};
    amCue.zeit = 45;
    amCue.notiz = "eilig";
    // The cue belongs to scene 2 and is appended to it in the scene cell as "S5".
    amCue.cueId = "c2";
    // The costume being taken off is given here and wins over "Mantel" from the earlier entry; the
    // blanks around it are trimmed.
    amCue.von = " Jacke ";
    // This change has no place, so it forms no group and is sorted behind those that have one.
    p.umzuege << amCue << Umzug{.id = "zwei", .rolle = "r1", .vorSzene = "s3", .kostuem = "Kleid"}
              << Umzug{.id = "drei", .rolle = "r2", .vorSzene = "s2", .kostuem = "Frack", .ort = " gasse LINKS"};
    const QList<CheckZeile> z = checkZeilen(p, "umzug", de());
    const QStringList keys = schluessel(z);
    ASSERT_EQ(keys.size(), 3);  // the first costume is no change
    EXPECT_FALSE(keys.contains("erst"));
    EXPECT_EQ(keys.last(), "zwei");  // without a place after the places
    // Looked up by key, because the test leaves open whether amCue or drei comes first within
    // their shared place.
    const CheckZeile& a = z[keys.indexOf("amCue")];
    EXPECT_EQ(a.zellen[0].text, "Faust");
    EXPECT_EQ(a.zellen[1].text, "Hut");
    EXPECT_EQ(a.zellen[1].unter, "statt Jacke");
    EXPECT_EQ(a.zellen[2].text, QString::fromUtf8("Szene 2 · S5"));
    EXPECT_EQ(a.zellen[3].text, "Eva");
    EXPECT_EQ(a.zellen[4].text, "45 s");
    EXPECT_EQ(a.name, "Faust: Hut");
    EXPECT_EQ(a.notiz, "eilig");
    // " gasse LINKS" and "Gasse links" give the same key.
    EXPECT_EQ(a.gruppen[0].schluessel, "ort:gasse links");
    EXPECT_EQ(a.gruppen[0].titel, "Gasse links");
    EXPECT_EQ(checkZeilen(p, "umzug", en())[keys.indexOf("amCue")].zellen[1].unter, "instead of Jacke");
    Checklist c("c");
    c.type = "umzug";
    EXPECT_EQ(bloecke(checkBloecke(c, z)).last(), "zwei");
    // Only the group key is compared, again leaving the order of its rows open.
    EXPECT_TRUE(bloecke(checkBloecke(c, z)).first().startsWith("ort:gasse links: "));
}

}  // namespace
