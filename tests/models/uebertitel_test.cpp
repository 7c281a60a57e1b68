/*
 * Pins down how surtitle titles, voices and roles behave as value records, and how colour mark-up
 * is stripped from their text. Reading is lenient: a title without a string id gives no record,
 * while other fields of the wrong kind fall back to empty or zero. Most tests walk a table of
 * cases, with SCOPED_TRACE naming the row that failed. The records are changed only through
 * copies, which the last test compares with their source.
 */
#include "models/uebertitel_titel.h"
#include "rundreise.h"
#include "models/uebertitel_farbe.h"

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

TEST(Uebertitel, OhneFarbe) {
    struct Fall {
        const char* zeile;
        const char* erwartet;
    };
    // Hex digits may be of either case, but there must be six of them: "GG0000" and "FF00" leave
    // the whole text as it was, braces included.
    const std::vector<Fall> faelle = {
        {"{{#FF0000:Halt}}", "Halt"},
        {"a {{#ff00aa:b}} c {{#00FF00:d}}", "a b c d"},
        {"{{#FF0000:x}y}} z}}", "x}y z}}"},           // ends at the first "}}"
        {"{{#FF0000:}}", ""},
        {"{{#FF00:kurz}}", "{{#FF00:kurz}}"},          // four digits: no mark-up
        {"{{#GG0000:x}}", "{{#GG0000:x}}"},
        {"{{#FF0000:über\nzwei}}", "{{#FF0000:über\nzwei}}"},  // never across a line break
        {"{{#FF0000:a\\1}}", "a\\1"},                  // the text is taken literally
        {"ohne", "ohne"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(ohneFarbe(QString::fromUtf8(f.zeile)), QString::fromUtf8(f.erwartet));
    }
}

TEST(Uebertitel, Rundreise) {
    pruefeRundreise(UebertitelTitel{});
    pruefeRundreise(UebertitelRolle{});
    pruefeRundreise(UebertitelStimme{});
    // The two line lists differ in length and the second ends in a null string, so the round trip
    // also covers lists that do not pair up.
    const UebertitelStimme farbig(QStringLiteral("Tosca"), 0xFF112233, {QStringLiteral("{{#FF0000:Nein}}!")},
                                  {QStringLiteral("No!"), QString()});
    pruefeRundreise(farbig);
    pruefeRundreise(UebertitelTitel(QStringLiteral("t1"), QStringLiteral("12a"), QStringLiteral("T. 40"), 3,
                                    QStringLiteral("Pause"), {farbig, UebertitelStimme{}}));
    // Colour 0 has to come back as 0, not as the grey that a role without a colour gets on
    // reading.
    pruefeRundreise(UebertitelRolle(QStringLiteral("r"), QStringLiteral("Chor"), 0));
    // The vectors compare in order, so moving a key in toJson fails here just as dropping one
    // does. Empty fields are still written.
    EXPECT_EQ(schluessel(UebertitelTitel{}.toJson()),
              (std::vector<std::string>{"id", "nummer", "stelle", "seite", "hinweis", "stimmen"}));
    EXPECT_EQ(schluessel(farbig.toJson()), (std::vector<std::string>{"rolle", "farbe", "zeilen", "zeilen2"}));
    // Without a colour the "farbe" key is left out altogether, unlike the empty lists, which stay.
    EXPECT_EQ(schluessel(UebertitelStimme{}.toJson()), (std::vector<std::string>{"rolle", "zeilen", "zeilen2"}));
}

TEST(Uebertitel, TitelLesen) {
    struct Fall {
        const char* json;
        bool gelesen;
        int64_t seite;
    };
    // Page numbers are rounded, so 2.5 gives 3 and 2.4 gives 2. Negative numbers and strings end
    // up as 0. Only a missing or non-string id, or a value that is not an object, makes the read
    // fail.
    const std::vector<Fall> faelle = {
        {R"({"id":"a"})", true, 0},
        {R"({"id":"a","seite":2.5})", true, 3},
        {R"({"id":"a","seite":2.4})", true, 2},
        {R"({"id":"a","seite":-1})", true, 0},
        {R"({"id":"a","seite":"7"})", true, 0},
        {R"({"id":"a","seite":0.3})", true, 0},
        {R"({"nummer":"1"})", false, 0},
        {R"({"id":null})", false, 0},
        {R"({"id":4})", false, 0},
        {R"(["a"])", false, 0},
        {R"("a")", false, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json);
        const auto t = UebertitelTitel::fromJson(Json::parse(f.json));
        ASSERT_EQ(t.has_value(), f.gelesen);
        if (t) {
            EXPECT_EQ(t->seite(), f.seite);
        }
    }
    // Every other key is tested: another kind counts as missing, nothing throws.
    const auto t = UebertitelTitel::fromJson(
        Json::parse(R"({"id":"a","nummer":1,"stelle":[],"hinweis":{},"stimmen":"x"})"));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->nummer().isEmpty() && t->stelle().isEmpty() && t->hinweis().isEmpty() && t->stimmen().isEmpty());
    // A voice that is not an object is the empty voice, not a dropped one.
    const auto fuenf = UebertitelTitel::fromJson(Json::parse(R"({"id":"a","stimmen":[5]})"));
    ASSERT_TRUE(fuenf);
    EXPECT_EQ(fuenf->stimmen(), QList<UebertitelStimme>{UebertitelStimme{}});
}

TEST(Uebertitel, ListeLaesstUnlesbareAusUndBehaeltReihenfolge) {
    // How the production reads its surtitles: entries that give none are dropped.
    const Json doc = Json::parse(
        R"({"uebertitel":[{"id":"1"},{"nummer":"x"},{"id":2},7,{"id":"3"}],
            "uebertitelRollen":[{"id":"r1","name":"A"},{"id":"r2"},{"id":"r3","name":"C","farbe":-1}]})");
    const JsonLeser l(doc, "Production");
    const auto titel = l.listeGefiltert<UebertitelTitel>("uebertitel", &UebertitelTitel::fromJson);
    // Dropped are the entry without an id, the one with a numeric id and the bare 7, which leaves
    // "1" and "3" in their order.
    ASSERT_EQ(titel.size(), 2);
    EXPECT_EQ(titel[0].id(), "1");
    EXPECT_EQ(titel[1].id(), "3");
    const auto rollen = l.listeGefiltert<UebertitelRolle>("uebertitelRollen", &UebertitelRolle::fromJson);
    // A role needs its name as well as its id, so "r2" goes.
    ASSERT_EQ(rollen.size(), 2);
    // "r1" names no colour and gets the default grey; the -1 of "r3" keeps its low 32 bits and
    // becomes 0xFFFFFFFF.
    EXPECT_EQ(rollen[0].farbe(), 0xFFBDBDBD);
    EXPECT_EQ(rollen[1].farbe(), 0xFFFFFFFF);
}

TEST(Uebertitel, StimmeLesen) {
    struct Fall {
        const char* json;
        std::optional<int64_t> farbe;
        QStringList zeilen;
    };
    // 8589934593 is 2 * 2^32 + 1, hence 1. A colour must be an integer in the JSON: 1.0 counts as
    // none, although a page number may have a fraction. Entries of "zeilen" that are not strings
    // are skipped and the rest move up.
    const std::vector<Fall> faelle = {
        {R"({"farbe":4294901760})", 4294901760, {}},
        {R"({"farbe":-1})", 0xFFFFFFFF, {}},
        {R"({"farbe":8589934593})", 1, {}},  // only the low 32 bits
        {R"({"farbe":"#FF0000"})", std::nullopt, {}},
        {R"({"farbe":1.0})", std::nullopt, {}},
        {R"({"zeilen":["a",1,null,"b"]})", std::nullopt, {"a", "b"}},
        {R"({"zeilen":"a"})", std::nullopt, {}},
        {R"({"rolle":3})", std::nullopt, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.json);
        const UebertitelStimme s = UebertitelStimme::fromJson(Json::parse(f.json));
        EXPECT_EQ(s.farbe(), f.farbe);
        EXPECT_EQ(s.zeilen(), f.zeilen);
        EXPECT_TRUE(s.rolle().isEmpty());
        // A colour that could not be read must not reappear as a key when the voice is written.
        EXPECT_EQ(s.toJson().contains("farbe"), f.farbe.has_value());
    }
}

TEST(Uebertitel, Leer) {
    struct Fall {
        QStringList zeilen, zeilen2;
        bool leer;
    };
    // Mark-up is stripped before blanks are judged, so a coloured run of spaces is empty. Text in
    // either list is enough to make the voice count as filled.
    const std::vector<Fall> faelle = {
        {{}, {}, true},
        {{"", "  "}, {"\t"}, true},
        {{"{{#FF0000:   }}"}, {}, true},
        {{"{{#FF0000: a }}"}, {}, false},
        {{"{{#FF00:  }}"}, {}, false},  // not mark-up, so the braces are text
        {{""}, {"x"}, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeilen.join('|').toStdString() + " / " + f.zeilen2.join('|').toStdString());
        const UebertitelStimme s(QString(), std::nullopt, f.zeilen, f.zeilen2);
        EXPECT_EQ(s.leer(), f.leer);
        // The empty voice comes first, so a title that looked only at its first voice would fail
        // the rows with text.
        EXPECT_EQ(UebertitelTitel(QStringLiteral("t"), {}, {}, 0, {}, {UebertitelStimme{}, s}).leer(), f.leer);
    }
    EXPECT_TRUE(UebertitelTitel{}.leer());
}

TEST(Uebertitel, KopienMitAenderungen) {
    const UebertitelStimme s(QStringLiteral("A"), 0xFF000001, {QStringLiteral("x")});
    const UebertitelTitel t(QStringLiteral("t1"), QStringLiteral("1"), QStringLiteral("S"), 4, QStringLiteral("H"), {s});

    EXPECT_EQ(t.mit(), t);
    // A null string given here counts as a value and clears the note; fields left out of the
    // braces keep theirs.
    const UebertitelTitel h = t.mit({.hinweis = QString()});
    EXPECT_EQ(h.id(), "t1");
    EXPECT_EQ(h.seite(), 4);
    EXPECT_EQ(h.nummer(), "1");
    EXPECT_TRUE(h.hinweis().isEmpty());
    EXPECT_EQ(h.stimmen(), t.stimmen());
    const UebertitelTitel k = t.kopieMitNeuerKennung(QStringLiteral("t2"));
    EXPECT_EQ(k.id(), "t2");
    // Putting the old id back must give an equal title, which shows that the copy changed nothing
    // but the id.
    EXPECT_EQ(k.kopieMitNeuerKennung(QStringLiteral("t1")), t);

    // Giving no colour keeps the old one.
    const UebertitelStimme s2 = s.mit({.rolle = QStringLiteral("B")});
    EXPECT_EQ(s2.farbe(), 0xFF000001);
    EXPECT_EQ(s2.zeilen(), s.zeilen());
    EXPECT_EQ(s.mit({.farbe = 5}).farbe(), 5);
    EXPECT_EQ(s.rolle(), "A");  // the original is untouched

    const UebertitelRolle r(QStringLiteral("r1"), QStringLiteral("Chor"), 1);
    const UebertitelRolle r2 = r.mit({.farbe = 2});
    EXPECT_EQ(r2.id(), "r1");
    EXPECT_EQ(r2.name(), "Chor");
    EXPECT_EQ(r2.farbe(), 2);
    EXPECT_EQ(r.mit({.name = QStringLiteral("Solo")}).farbe(), 1);
}
