// The pure helpers behind the department lists: table splitting and column finding,
// metres along a bar, height texts, channels and areas of the stage plan, input rows
// from a spreadsheet, video cue numbers, who is on stage, set-change proposals.

#include "l10n/app_localizations.h"
#include "utils/gewerk/namen.h"
#include "utils/gewerk/scheinwerfer_tabelle.h"
#include "utils/gewerk/tabelle_import.h"
#include "utils/licht/buehnenplan.h"
#include "utils/licht/zugplan.h"
#include "utils/technik/umbauplan.h"
#include "utils/technik/zugbuch.h"
#include "utils/ton_video/inputliste.h"
#include "utils/ton_video/mikro_szenen.h"
#include "utils/ton_video/video_flaechen.h"

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// The separator is found for the table as a whole: comma, semicolon or tab. Inside quotes a
// doubled quote stands for one and a line break belongs to the cell. Blank lines and rows of empty
// cells such as ";;" are dropped. A quote in the middle of a cell, as in 12" Fresnel, is plain
// text, an unclosed one does not swallow the following lines, and a leading byte order mark is
// removed.
TEST(TabelleZerlegen, AnfuehrungszeichenTrennerUndZeilen) {
    struct Fall {
        QString text;
        QList<QStringList> zeilen;
    } faelle[] = {
        {"a,\"b, c\",d\r\n", {{"a", "b, c", "d"}}},
        {"a;\"x\"\"y\";\"zwei\nZeilen\"\n\n;;\nz", {{"a", "x\"y", "zwei\nZeilen"}, {"z"}}},
        {"a\tb;c,d", {{"a", "b;c,d"}}},                     // a tab table splits at tabs only
        {"Kanal,Name\n1,12\" Fresnel", {{"Kanal", "Name"}, {"1", "12\" Fresnel"}}},
        {"a,\"nie zu\nb,c", {{"a", "\"nie zu"}, {"b", "c"}}},  // never closed: text
        {QString(QChar(0xFEFF)) + "a;b", {{"a", "b"}}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(tabelleZerlegen(f.text), f.zeilen) << f.text.toStdString();
}

// Fixtures from rows: the found columns, every other column an extra under its heading;
// a heading over several columns keeps, in the place of its first, the last a row fills.
TEST(ScheinwerferTabelle, SpaltenUndExtras) {
    EXPECT_TRUE(scheinwerferAusTabelle({{"Kanal", "Name"}}).fixtures.isEmpty());
    // Three kinds of row: a full one, where the second "Farbe" wins with L202; a short one that
    // ends before the second "Farbe" and so keeps L201; and one with an eighth cell that has no
    // heading and is left out.
    const ScheinwerferTabelle t = scheinwerferAusTabelle({
        {"Farbe", "Kanal", "Notiz", "Name", "Farbe", "Typ", "DMX"},
        {"L201", "1", "a", "PC", "L202", "Fresnel", "1/1"},
        {"L201", "2", "b"},
        {"", "3", "", "Profil", "", "", "", "zu viel"},
    });
    // The headings are returned as read, the doubled one included, though the extras hold it once.
    EXPECT_EQ(t.koepfe, (QStringList{"Farbe", "Kanal", "Notiz", "Name", "Farbe", "Typ", "DMX"}));
    ASSERT_EQ(t.fixtures.size(), 3);
    // Flattened to a list, so the comparison covers the order of the extras as well as their
    // values.
    const auto extras = [](const Fixture& f) {
        QStringList r;
        for (const auto& [k, v] : f.extras) r << k + "=" + v;
        return r;
    };
    EXPECT_EQ(t.fixtures[0].channel, "1");
    EXPECT_EQ(t.fixtures[0].name, "PC");
    EXPECT_EQ(t.fixtures[0].type, "Fresnel");
    EXPECT_EQ(t.fixtures[0].adresse, "1/1");
    EXPECT_EQ(extras(t.fixtures[0]), (QStringList{"Farbe=L202", "Notiz=a"}));
    EXPECT_EQ(extras(t.fixtures[1]), (QStringList{"Farbe=L201", "Notiz=b"}));
    EXPECT_EQ(t.fixtures[1].name, "");
    EXPECT_EQ(extras(t.fixtures[2]), (QStringList{"Farbe=", "Notiz="}));
    // The table has no ids, so each row needs one of its own.
    EXPECT_NE(t.fixtures[0].id, t.fixtures[1].id);

    // As many columns as a workbook has: every heading once, in linear time.
    QStringList koepfe{"Kanal"};
    QStringList zeile{"1"};
    // The values are the negated column numbers, so a value put under the wrong heading would
    // show.
    for (int i = 1; i < 16384; ++i) {
        koepfe << QString::number(i);
        zeile << QString::number(-i);
    }
    // Twenty-one copies of the row, the first then replaced by the headings: 20 fixtures remain.
    QList<QStringList> zeilen(21, zeile);
    zeilen[0] = koepfe;
    const ScheinwerferTabelle breit = scheinwerferAusTabelle(zeilen);
    ASSERT_EQ(breit.fixtures.size(), 20);
    // 16384 columns less the channel, which goes to its own field.
    EXPECT_EQ(breit.fixtures.last().extras.size(), 16383);
    EXPECT_EQ(breit.fixtures.last().extras.value("16383"), "-16383");
}

// Case and outer blanks do not count, blanks within the name do: two blanks are not one. The box
// key follows the first two rules, so spellings of one box meet in the same key.
TEST(Namen, GleicherPlatz) {
    EXPECT_TRUE(_gleicherPlatz(" Bühne links ", "bühne LINKS"));
    EXPECT_FALSE(_gleicherPlatz("Bühne  links", "Bühne links"));
    EXPECT_EQ(_boxSchluessel(" SB1 "), u"sb1");
}

// An equal heading beats an earlier one that merely contains a word: "Kanal" wins over "Kanal-Nr."
// in front of it. Longer words may be part of a heading, as in "Kreis-Nr.", but "ch" has to stand
// alone: it is found in "DMX Ch." and not in "Scheinwerfer" or "Bezeichnung".
TEST(SpalteFinden, GleichheitZuerstKurzeWoerterNurGanz) {
    const QStringList kanal{"channel", "kanal", "kreis", "ch", "dimmer"};
    struct Fall {
        QStringList koepfe;
        int spalte;
    } faelle[] = {
        {{"Scheinwerfer", "Kanal"}, 1},
        {{"Bezeichnung", "Ch"}, 1},
        {{"Kreis-Nr.", "Name"}, 0},
        {{"Scheinwerfer", "DMX Ch."}, 1},
        {{"Scheinwerfer", "Bezeichnung"}, -1},
        {{"Kanal-Nr.", "Kanal"}, 1},
    };
    for (const Fall& f : faelle) EXPECT_EQ(spalteFinden(f.koepfe, kanal), f.spalte) << f.koepfe.join("|").toStdString();
    // Column 1 is passed as taken, so its exact match does not count and nothing is found.
    EXPECT_EQ(spalteFinden({"DMX", "Kanal"}, kanal, {1}), -1);
    EXPECT_EQ(spalteFinden({QString::fromUtf8("Gerät")}, {QString::fromUtf8("gerät")}), 0);
}

TEST(Zugplan, MeterUndFarben) {
    const AppLocalizationsDe de;
    const AppLocalizationsEn en;
    // Compared exactly, without a tolerance: writing a value and reading it back must not shift
    // it.
    for (const auto& [m, text] : QList<std::pair<double, QString>>{{1.5, "1,5"}, {2, "2"}, {0.25, "0,25"},
                                                                   {-3.1, "-3,1"}, {10, "10"}, {0.1, "0,1"}}) {
        EXPECT_EQ(zugplan::meterText(m, de), text);
        // English writes the decimal point, and each language reads what it wrote.
        EXPECT_EQ(zugplan::meterText(m, en), QString(text).replace(u',', u'.'));
        EXPECT_EQ(zugplan::meterAus(zugplan::meterText(m, de), de), m);
        EXPECT_EQ(zugplan::meterAus(zugplan::meterText(m, en), en), m);
    }
    EXPECT_EQ(zugplan::meterText(std::nullopt, de), u"");
    // What both languages read alike: blanks and the unit in either case are skipped, and a comma
    // before a single digit is a decimal sign in English too. Infinity, "nan" and a number too
    // large for a double give no value instead of reaching the plan as a position.
    for (const AppLocalizations* l : {static_cast<const AppLocalizations*>(&de), static_cast<const AppLocalizations*>(&en)}) {
        EXPECT_EQ(zugplan::meterAus(" 3 m", *l), 3.0);
        EXPECT_EQ(zugplan::meterAus("2.5M", *l), 2.5);
        EXPECT_EQ(zugplan::meterAus("2,5 m", *l), 2.5);
        for (const char* nichts : {"m", "abc", "1.2.3", "", "inf", "nan", "1e999"})
            EXPECT_FALSE(zugplan::meterAus(nichts, *l)) << nichts;
    }
    // Here the language decides. A comma before three digits groups thousands in English, so
    // "12,500" is 12500 there and 12.5 in German.
    EXPECT_EQ(zugplan::meterAus("1.234,5", de), 1234.5);
    EXPECT_EQ(zugplan::meterAus("12,500", en), 12500);
    EXPECT_EQ(zugplan::meterAus("12,500", de), 12.5);
    // Near the middle a dragged piece snaps to 0, even where 0.15 would be closer. Further out,
    // 1.125 lies halfway between 1.10 and 1.15 and goes up.
    EXPECT_EQ(zugplan::ziehMeter(0.149), 0);
    EXPECT_DOUBLE_EQ(zugplan::ziehMeter(1.125), 1.15);
    EXPECT_EQ(kGassenFarben().size(), 14);
    // Pins one colour to its position, so a reordering of the list shows.
    EXPECT_EQ(kGassenFarben()[6], 0xFFE24B4A);
}

TEST(Zugbuch, HoehenTexte) {
    // The first height is exchanged and the words around it stay; in "7 m / 9 m" the second height
    // is untouched. Text without a height gets the new one at its end.
    EXPECT_EQ(hoeheErsetzen(QString::fromUtf8("ca. 7,5 m über Portal"), "8"), QString::fromUtf8("ca. 8 m über Portal"));
    EXPECT_EQ(hoeheErsetzen("oben", "8"), u"oben 8 m");
    EXPECT_EQ(hoeheErsetzen("", "8"), u"8 m");
    EXPECT_EQ(hoeheErsetzen("7 m / 9 m", "8"), u"8 m / 9 m");
    // The "m" here begins a word and is no unit, so the number goes and the word stays whole. The
    // case with "märchenhaft" checks the same before an umlaut, which must count as a letter.
    EXPECT_EQ(hoeheEntfernen("7 mittig"), u"mittig");
    EXPECT_EQ(hoeheEntfernen("Wald 7m"), u"Wald");
    EXPECT_EQ(hoeheEntfernen(QString::fromUtf8("8 märchenhaft")), QString::fromUtf8("märchenhaft"));
}

TEST(Buehnenplan, KanaeleOrteWinkel) {
    auto mit = [](QStringList kanaele) {
        QList<Fixture> l;
        for (const QString& k : kanaele) l << Fixture{.channel = k};
        return l;
    };
    // One more than the highest number; "x" is no number and is passed over.
    EXPECT_EQ(naechsteFixtureNummer(mit({"1", "2", "x", "10"})), u"11");
    EXPECT_EQ(naechsteFixtureNummer({}), u"1");
    // Hexadecimal is read as well: 0x10 is 16, so 17 follows.
    EXPECT_EQ(naechsteFixtureNummer(mit({"0x10", "-3"})), u"17");
    // Asked for the number after 12, it cannot give 13, which is taken, and goes on to 14.
    EXPECT_EQ(naechsteFixtureNummer(mit({"12", "13", "012"}), QStringLiteral("12")), u"14");
    // The largest signed 64-bit number: its successor must not wrap round to a negative one.
    EXPECT_EQ(naechsteFixtureNummer(mit({"9223372036854775807"})), u"9223372036854775808");
    EXPECT_EQ(naechsteFixtureNummer(mit({"99999999999999999999", "4"})), u"5");  // beyond 64 bits: no number

    const PlanOrtNamen n{"Boden", "GL", "Rampe", "GR", "Saal"};
    const PlotMass hoch{520, 860, 1};
    // Positions are fractions of the plan's width and height. The two heights, 0.937 and 0.935,
    // lie close on either side of the border between hall and ramp.
    EXPECT_EQ(planOrt(hoch, n, 0.5, 0.937), u"Saal");
    EXPECT_EQ(planOrt(hoch, n, 0.5, 0.935), u"Rampe");
    EXPECT_EQ(planOrt(hoch, n, 0.1, 0.5), u"GL");
    EXPECT_EQ(planOrt(hoch, n, 0.9, 0.5), u"GR");
    // Angles run from 0 up to but not including 360.
    EXPECT_EQ(winkelNormal(359.5), 359.5);
    EXPECT_EQ(winkelNormal(360), 0);

    Production p;
    p.buehnenplanWeitere = {"B"};
    // Half a position is none: with just the x set, the fixture is not on the main plan, whose
    // name is the empty string.
    Fixture f{.planX = 0.1};
    EXPECT_FALSE(ortAufPlan(f, p, ""));
    // A place on a further plan is kept under that plan's name and read back by it.
    ortSetzen(f, p, "B", PlanOrt{0.2, 0.3, std::nullopt});
    EXPECT_EQ(ortAufPlan(f, p, "B")->x, 0.2);
    EXPECT_EQ(buehnenplaene(p), (QStringList{"", "B"}));
}

TEST(Inputliste, KopfzeileSpaltenUndZeilen) {
    // The heading stands in the fifth row, index 4, the last one searched. One more row in front
    // moves it out of reach, and without a heading no input is read at all.
    QList<QStringList> t{{"x"}, {"y"}, {"z"}, {"w"}, {"Kanal", "Quelle", "Stagebox"}, {"1", "Bass", "SB1-12"}};
    EXPECT_EQ(inputKopfzeile(t), 4);
    t.prepend({"v"});
    EXPECT_FALSE(inputKopfzeile(t));
    EXPECT_TRUE(eingaengeAusTabelle(t).isEmpty());
    // One known heading is not enough to take a row for the header.
    EXPECT_FALSE(inputKopfzeile({{"Kanal"}, {"1"}}));

    // Each column serves one field, and the more telling reading wins: "Stagebox Input" is the
    // socket, "Channel Name" the source and not the channel. "Mic Stand" goes to the microphone
    // and is then no longer free for the stand.
    const QMap<QString, int> s = inputSpalten({"Stagebox Input", "Channel Name", "Mic Stand", "Ch"});
    EXPECT_EQ(s.value("buchse"), 0);
    EXPECT_EQ(s.value("quelle"), 1);
    EXPECT_EQ(s.value("mikrofon"), 2);
    EXPECT_FALSE(s.contains("stativ"));
    EXPECT_EQ(s.value("kanal"), 3);

    // The middle row has nothing but a phantom mark and gives no input. Names such as "Box-12"
    // stay whole, with their number.
    const QList<TonEingang> e =
        eingaengeAusTabelle({{"Kanal", "Stagebox", "48V"}, {"1", "Box-12", "ja"}, {"", "", "x"}, {"2", "Stagebox 3", ""}});
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].stagebox, u"Box-12");
    EXPECT_TRUE(e[0].phantom);
    EXPECT_EQ(e[1].stagebox, u"Stagebox 3");

    Production p;
    // The next input continues the list: 13 after the highest plain number 12, as "A3" does not
    // count; the box of the last input, trimmed; and its first free socket. Both spellings mean
    // the same box, where 1 and 3 are in use, so 2 is free.
    p.inputliste = {TonEingang{.kanal = "12", .stagebox = "SB1", .buchse = "1"},
                    TonEingang{.kanal = "A3", .stagebox = "sb1 ", .buchse = "3"}};
    const TonEingang n = naechsterEingang(p);
    EXPECT_EQ(n.kanal, u"13");
    EXPECT_EQ(n.stagebox, u"sb1");
    EXPECT_EQ(n.buchse, u"2");

    p.stageboxen = {Stagebox{.name = "SB1", .buchsen = 8}};
    // This box was not declared, so its size is derived from its use: the highest socket is 17,
    // which gives 24. The declared box keeps its 8.
    p.inputliste.append(TonEingang{.stagebox = "SB7", .buchse = "17"});
    const QList<BoxBelegung> b = stageboxBelegung(p);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].buchsen, 8);
    EXPECT_EQ(b[1].name, u"SB7");
    EXPECT_EQ(b[1].buchsen, 24);
}

// A cue is put in behind another by adding a 5: "12" would give 12.5, which is taken, so 12.6;
// "12.5" gives 12.55. Once 3.5 to 3.9 are used up, letters follow, and as "3a" is taken too, the
// result is "3b".
TEST(VideoNummer, NachEinemCue) {
    EXPECT_EQ(videoNummerNach("12", {"12", "12.5"}), u"12.6");
    EXPECT_EQ(videoNummerNach("12.5", {"12.5"}), u"12.55");
    EXPECT_EQ(videoNummerNach(" ", {}), u"");
    EXPECT_EQ(videoNummerNach("3", {"3.5", "3.6", "3.7", "3.8", "3.9", "3a"}), u"3b");
}

TEST(AufDerBuehne, AbgaengeTragenRollenWeiter) {
    Production p;
    for (const char* id : {"s1", "s2", "s3", "s4", "s5"}) p.scenes.append(Scene{.id = id, .title = id});
    p.roles = {Role{.id = "r1", .name = "Tosca"}, Role{.id = "r2", .name = "Mario"}};
    // Markers tie to scenes by page: an entrance names its role but no scene, and belongs to the
    // scene whose marker comes before it.
    auto marke = [](const char* typ, int seite, const char* szene, const char* rolle) {
        TextbookMarker m;
        m.type = typ;
        m.page = seite;
        m.sceneId = szene;
        m.roleId = rolle;
        return m;
    };
    p.textbookMarkers = {marke("scene", 1, "s1", ""), marke("scene", 2, "s2", ""), marke("scene", 3, "s3", ""),
                         marke("scene", 4, "s4", ""), marke("scene", 5, "s5", ""),
                         marke("auftritt", 2, "", "r1"), marke("auftritt", 3, "", "r2")};
    TextbookMarker ab = marke("abgang", 4, "", "");
    // Places the exit below the marker of s4 on the same page, so Tosca still counts in s4 and is
    // gone from s5.
    ab.y = 1;
    ab.rollen = {"r1"};
    p.textbookMarkers.append(ab);
    RollenJeSzene r = rollenJeSzene(p);
    EXPECT_EQ(r.value("s2"), QStringList{"r1"});
    EXPECT_EQ(r.value("s4"), QStringList{"r1"});
    EXPECT_FALSE(r.value("s5").contains("r1"));
    EXPECT_TRUE(r.value("s3").contains("r1") && r.value("s3").contains("r2"));
    EXPECT_FALSE(r.value("s4").contains("r2"));  // never named by an exit: only where it enters

    // Set by hand, these go before the prompt book: Mario is added to s5, where no marker puts
    // him, and Tosca is taken out of s3.
    p.roles[1].buehne.insert("s5", true);
    p.roles[0].buehne.insert("s3", false);
    r = mikroRollenJeSzene(p);
    EXPECT_EQ(r.value("s5"), QStringList{"r2"});
    EXPECT_EQ(r.value("s3"), QStringList{"r2"});
    EXPECT_TRUE(mikroLautRegiebuch(r, MicChannel{.roleId = "r2"}, "s5"));
    // A channel without a role matches nobody on stage.
    EXPECT_FALSE(mikroLautRegiebuch(r, MicChannel{}, "s5"));
}

TEST(Umbauplan, Vorschlaege) {
    Production p;
    p.zuege = {Zug{.name = "Zug 3"}, Zug{.name = "Zug 4"}, Zug{.name = "Gasse", .gasse = true}};
    p.rigPlan = {RigItem{.bar = "zug 3", .content = "Wald"}, RigItem{.bar = "Gasse", .content = "Baum"},
                 RigItem{.bar = "Boden", .content = "Tisch"}};
    // A bar with scenery is proposed with its piece, in the piece's spelling, ahead of the plain
    // bar names. The wing and the floor give no proposal, neither by name nor through their
    // pieces.
    EXPECT_EQ(umbauVorschlaege(p), (QStringList{QString::fromUtf8("zug 3 · Wald"), "Zug 3", "Zug 4"}));
}

}  // namespace
