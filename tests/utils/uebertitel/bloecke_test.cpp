// Block documents: cutting, recognising, reading titles and voices, and sorting out a
// second language, on small documents written for these tests.

#include "utils/uebertitel/bloecke.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

// Turns short texts into lines, runs them through the block reader and compares titles, voices,
// roles and findings. Most tests call uebertitelAusBloecken, which cuts the lines into blocks,
// reads titles from them and, when a second language is named, moves its lines to the matching
// voices. The tests of _trennerFuer, _bloecke, _teilen and _anhaengen check single steps of this
// on their own, so a failure there helps to explain one in the whole run. Titles are compared
// through bild, which flattens them to text.
QStringList zeilen(const char* text) { return QString::fromUtf8(text).split(u'\n'); }

// A fresh id per call: t1, t2, …
std::function<QString()> ids() {
    // std::function copies what it holds. With the counter behind a shared pointer, all copies go
    // on counting together, and no id is given out twice.
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("t%1").arg(++*n); };
}

QStringList bild(const UebertitelTitel& t) {
    QStringList r;
    for (const UebertitelStimme& st : t.stimmen()) {
        // The form is "role: line|line / second language". A voice without a role starts with ":
        // ", so a missing role stays visible in the comparison.
        QString z = st.rolle() + QStringLiteral(": ") + st.zeilen().join(u'|');
        if (!st.zeilen2().isEmpty()) z += QStringLiteral(" / ") + st.zeilen2().join(u'|');
        r << z;
    }
    return r;
}

int zahl(const EinleseErgebnis& e, FundArt art) {
    return int(std::count_if(e.funde.begin(), e.funde.end(), [art](const EinleseFund& f) { return f.art == art; }));
}

TEST(Bloecke, ErkennenNachAnteil) {
    struct Fall {
        const char* name;
        const char* text;
        bool bloecke;
    };
    // Two blocks are too few even when both open with a number. With three blocks, two openers are
    // enough and one is not. A blackout, a bar given as "Takt 4" and a starred number count as
    // openers like a plain number.
    const Fall faelle[] = {
        {"zwei bloecke", "12\nA\n\n13\nB", false},
        {"zwei von drei", "12\nA\n\n13\nB\n\nC", true},
        {"eins von drei", "12\nA\n\nB\n\nC", false},
        {"schwarz zaehlt", "(Blackout)\n\nTakt 4\nX\n\nY", true},
        {"stern zaehlt", "* Nr. 1\nA\n\n* Nr. 2\nB\n\nC", true},
        {"fliesstext", "Es war einmal\nein König\n\nder hatte\n\nzwei Töchter", false},
        {"leer", "", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(sehenAusWieBloecke(zeilen(f.text)), f.bloecke);
    }
}

TEST(Bloecke, TrennerZweiBeiLeerzeilenImTitel) {
    // Single blank lines inside titles, two between them; every block opens with a bar.
    const QStringList doppelt = zeilen("12\nA\n\nA2\n\n\n13\nB\n\nB2\n\n\n14\nC\n\nC2");
    EXPECT_EQ(_trennerFuer(doppelt), 2);
    EXPECT_EQ(_bloecke(doppelt, 2).size(), 3);
    // Cutting at each blank line gives 6 blocks, of which only 3 open with a bar. Cutting at two
    // blank lines gives 3 that all do, so the wider cut is chosen.
    EXPECT_EQ(_bloecke(doppelt, 1).size(), 6);
    const auto e = uebertitelAusBloecken(doppelt, EinleseSprache::de, ids());
    ASSERT_EQ(e.titel.size(), 3);
    // The blank line inside the title disappears, and the lines on both sides end up in one voice.
    EXPECT_EQ(bild(e.titel[0]), QStringList{QStringLiteral(": A|A2")});
    // Two blank lines everywhere: the one-line cut is as good, so 1.
    EXPECT_EQ(_trennerFuer(zeilen("12\nA\n\n\n13\nB\n\n\n14\nC")), 1);
}

TEST(Bloecke, TitelStimmenUndFunde) {
    const char* dokument =
        "Übertitel\nFassung 2\n\n"
        "* Nr. 3 Duett\n12\nKÖNIG: Ich komme.\nBOTE: Ich auch.\n\n"
        "(Blackout)\n\n"
        "20\n\n"
        "Nr. 4\n\n"
        "KÖNIG:\nJa, ja\nKönig: nein\nAB: Ja\n\n"
        "Leertitel.\n\n"
        "1. DAME: {{#ff0000:Stirb}}, Ungeheuer!";
    // Eight blocks give six titles: the opening one is taken as the heading, and the lone "Nr. 4"
    // only sets the number for what follows.
    const auto e = uebertitelAusBloecken(zeilen(dokument), EinleseSprache::de, ids());
    ASSERT_EQ(e.titel.size(), 6);
    const auto& t = e.titel;
    EXPECT_EQ(t[0].id(), u"t1");
    EXPECT_EQ(t[0].stelle(), u"12");
    EXPECT_EQ(t[0].nummer(), u"Nr. 3 Duett");
    EXPECT_EQ(bild(t[0]), (QStringList{QStringLiteral("König: Ich komme."), QStringLiteral("Bote: Ich auch.")}));
    EXPECT_TRUE(t[1].stimmen().isEmpty());
    // A number stays in force for later titles until another one replaces it.
    EXPECT_EQ(t[1].nummer(), u"Nr. 3 Duett");
    EXPECT_EQ(t[2].stelle(), u"20");
    EXPECT_TRUE(t[2].stimmen().isEmpty());
    EXPECT_EQ(t[3].nummer(), u"Nr. 4");
    // "König:" in normal spelling and the two letters "AB:" do not start a voice; they stay part
    // of the text of KÖNIG.
    EXPECT_EQ(bild(t[3]), QStringList{QStringLiteral("König: Ja, ja|König: nein|AB: Ja")});
    EXPECT_TRUE(t[4].stimmen().isEmpty());
    // The role ends at the first colon, and the one inside the colour mark does not cut the text.
    // The leading "1." belongs to the role name.
    EXPECT_EQ(bild(t[5]), QStringList{QString::fromUtf8("1. Dame: {{#ff0000:Stirb}}, Ungeheuer!")});
    EXPECT_EQ(e.rollen, (QStringList{QStringLiteral("König"), QStringLiteral("Bote"), QStringLiteral("1. Dame")}));
    EXPECT_EQ(e.funde.first(), (EinleseFund{FundArt::kopfzeile, QStringLiteral("Übertitel / Fassung 2"), {}}));
    EXPECT_EQ(zahl(e, FundArt::leer), 2);
    EXPECT_EQ(zahl(e, FundArt::rolle), 3);  // four found, three listed
    EXPECT_EQ(zahl(e, FundArt::nummer), 2);
    EXPECT_FALSE(e.zweiteSpracheFehlt);
}

TEST(Bloecke, SternUebertitelIstKopf) {
    const auto e = uebertitelAusBloecken(zeilen("* Übertitel\n\n12\nA\n\n13\nB"), EinleseSprache::de, ids());
    ASSERT_EQ(e.titel.size(), 2);
    // A starred line normally sets the number, as "* Nr. 3 Duett" does. Here it is taken as the
    // heading, so the title's number must stay empty.
    EXPECT_EQ(e.titel[0].nummer(), QString());
    EXPECT_EQ(e.funde.first().art, FundArt::kopfzeile);
}

TEST(Bloecke, ZweiteSpracheImTitel) {
    const char* dokument =
        "1\nIch komme nicht zu dir.\nI am coming to the house.\n\n"
        "2\nWo ist der Mann mit dem Schwert?\nWhere is the man with the sword?\n\n"
        "3\nDas ist nicht schön.\nThat is not nice at all.";
    const auto e = uebertitelAusBloecken(zeilen(dokument), EinleseSprache::de, ids(), EinleseSprache::en);
    ASSERT_EQ(e.titel.size(), 3);
    // Within one title the lines are cut where the language changes, and the second part goes to
    // the same voice as its other language.
    EXPECT_EQ(bild(e.titel[0]), QStringList{QStringLiteral(": Ich komme nicht zu dir. / I am coming to the house.")});
    EXPECT_EQ(bild(e.titel[2]), QStringList{QString::fromUtf8(": Das ist nicht schön. / That is not nice at all.")});
    EXPECT_EQ(zahl(e, FundArt::zweiteSprache), 3);
    EXPECT_FALSE(e.zweiteSpracheFehlt);
}

TEST(Bloecke, ZweiteSpracheInEigenenBloecken) {
    const char* dokument =
        "1\nKÖNIG: Ich komme nicht zu dir.\n\n"
        "KING: I am coming to the house.\n\n"
        "2\nWo ist der Mann mit dem Schwert?\n\n"
        "Where is the man with the sword?\n\n"
        "3\nDas ist nicht schön.";
    const auto e = uebertitelAusBloecken(zeilen(dokument), EinleseSprache::de, ids(), EinleseSprache::en);
    // A translation voice with a role finds no voice of that role, and both have roles:
    // that block cannot be placed and stays a title. The unnamed one is attached.
    ASSERT_EQ(e.titel.size(), 4);
    EXPECT_EQ(bild(e.titel[1]), QStringList{QStringLiteral("King: I am coming to the house.")});
    EXPECT_EQ(bild(e.titel[2]), QStringList{QStringLiteral(": Wo ist der Mann mit dem Schwert? / Where is the man with the sword?")});
    EXPECT_EQ(e.titel[2].id(), u"t3");  // the translation block used up t4
    // Ids are used up in the order of the blocks, including those later attached to another title,
    // so the ids of the remaining titles can have gaps.
    EXPECT_EQ(e.titel[3].id(), u"t5");
}

TEST(Bloecke, ZweiteSpracheFehlt) {
    const auto e = uebertitelAusBloecken(zeilen("1\nIch komme nicht zu dir.\n\n2\nDas ist nicht schön.\n\n3\nJa"),
                                         EinleseSprache::de, ids(), EinleseSprache::en);
    // No line looks like the second language, so the result says that it is missing and the titles
    // keep their lines undivided.
    EXPECT_TRUE(e.zweiteSpracheFehlt);
    EXPECT_EQ(bild(e.titel[0]), QStringList{QStringLiteral(": Ich komme nicht zu dir.")});
}

TEST(Bloecke, GepaarteStimmen) {
    const char* dokument =
        "1\nKÖNIG: Ich komme nicht zu dir.\nKÖNIG: I am coming to the house.\n\n"
        "2\nDer Mann ist nicht hier.\nThe man is not there at all.\n\n"
        "3\nWo bist du?\nWhere are you?";
    const auto e = uebertitelAusBloecken(zeilen(dokument), EinleseSprache::de, ids(), EinleseSprache::en);
    ASSERT_EQ(e.titel.size(), 3);
    // Two voices with the same role, one in each language, are joined into one, not kept as two
    // voices of König.
    EXPECT_EQ(bild(e.titel[0]), QStringList{QString::fromUtf8("König: Ich komme nicht zu dir. / I am coming to the house.")});
}

TEST(Bloecke, TeilenAmGleichstand) {
    struct Fall {
        QList<int> hinweise;
        int k;
        bool klar;
    };
    // Each hint belongs to one line: below zero speaks for the first language, above zero for the
    // second. k is the number of lines in the first part. For -3, -1, 2, 4 the cut after two lines
    // gives the sums -4 and 6; after one line they are -3 and 5, after three -2 and 4, both closer
    // together.
    const QList<Fall> faelle = {
        {{-2, 3}, 1, true},
        {{5}, 1, true},
        {{0, 0, 0, 0}, 2, false},   // all tie; middle, but no sign either side
        {{-1, 0, 0, 1}, 2, true},   // k = 1, 2, 3 tie; the middle, with signs on both sides
        {{0, 0, 0}, 1, false},      // ties not at the middle: closest, smaller k
        {{-3, -1, 2, 4}, 2, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.hinweise.size());
        QStringList z;
        // The lines are mere position numbers without any words, so the hints have to decide the
        // cut.
        for (int i = 0; i < f.hinweise.size(); ++i) z << QString::number(i);
        const _Teilung t = _teilen(z, f.hinweise);
        EXPECT_EQ(t.erste.size(), f.k);
        EXPECT_EQ(t.klar, f.klar);
    }
}

TEST(Bloecke, AnhaengenNachRolle) {
    const UebertitelTitel t(QStringLiteral("x"), {}, {}, 0, {},
                            {UebertitelStimme(QStringLiteral("König"), std::nullopt, {QStringLiteral("a")}),
                             UebertitelStimme(QStringLiteral("Bote"), std::nullopt, {QStringLiteral("b")})});
    // BOTE finds Bote despite the different case and although it comes first in the list. The
    // voice without a role then goes to König, the only one still free.
    const auto r = _anhaengen(t, {UebertitelStimme(QStringLiteral("BOTE"), std::nullopt, {QStringLiteral("B")}),
                                  UebertitelStimme(QString(), std::nullopt, {QStringLiteral("A")})});
    ASSERT_TRUE(r);
    EXPECT_EQ(bild(*r), (QStringList{QStringLiteral("König: a / A"), QStringLiteral("Bote: b / B")}));
    // No voice has the role Dame, so nothing is returned; attaching it anyway would put a
    // translation under the wrong role.
    EXPECT_FALSE(_anhaengen(t, {UebertitelStimme(QStringLiteral("Dame"), std::nullopt, {QStringLiteral("x")})}));
}

}  // namespace
}  // namespace kulisso
