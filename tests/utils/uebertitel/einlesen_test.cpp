// The import's text judgements, each with the inputs that tell the pattern flavours
// apart: NBSP and U+FEFF as white space, "ß" under upper case, umlauts under
// case-insensitive matching, \b beside an umlaut, lookbehind.

#include "utils/uebertitel/einlesen.h"
#include "utils/uebertitel/text.h"

#include <QString>

#include <gtest/gtest.h>

namespace kulisso {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The result is the heading in a uniform spelling: "No", "nr." and "Nº" become "Nr.", a closing
// period and the colon after the number go, and a small first letter is raised. Capitals stay as
// printed.
TEST(EinlesenText, NummerAus) {
    struct Fall {
        const char* zeile;
        const char* erwartet;  // nullptr = none
    };
    const Fall faelle[] = {
        {"Nr. 7 Arie.", "Nr. 7 Arie"},
        {"No 3", "Nr. 3"},
        {"nr.12a: Duett", "Nr. 12a Duett"},
        {"ZWEITER AKT.", "ZWEITER AKT"},
        {"dritte Szene", "Dritte Szene"},
        {"Finale", "Finale"},
        {"FÜNFTER AUFTRITT", "FÜNFTER AUFTRITT"},         // umlaut under ignore-case
        {"fünfter auftritt", "Fünfter auftritt"},
        {"Nr.\xC2\xA0" "5\xC2\xA0" "Chor", "Nr. 5 Chor"},   // NBSP is white space
        {"N\xC2\xBA 4", "Nr. 4"},
        {"Nr. 12ä Arie", "Nr. 12 ä Arie"},                 // \b is ASCII: "ä" is no word character
        {"Finaleü", "Finaleü"},                            // ASCII \b between "e" and "ü"
        {"Finalen", nullptr},
        {"Nr. 3 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr},  // 41 after the number
        {"Nr. 3 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Nr. 3 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"Finale aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr},  // 61 characters
        {"Der Vorhang hebt sich", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const auto r = _Einleser::_nummerAus(u8(f.zeile));
        // The streamed text is evaluated only on failure, when r holds a value, so dereferencing
        // it is valid there.
        if (!f.erwartet) EXPECT_FALSE(r.has_value()) << r->toStdString();
        else EXPECT_EQ(r.value_or(QStringLiteral("<none>")), u8(f.erwartet));
    }
}

// The two judgements are made independently on the same line. No line of the table is both, and
// ordinary speech such as "O Isis und Osiris" must be neither, or it would be lost from the
// titles.
TEST(EinlesenText, EtikettUndRauschen) {
    struct Fall {
        const char* zeile;
        bool etikett;
        bool rauschen;
    };
    // A tempo marking may have five words: "allegro molto vivace con brio" is a label, and with
    // "ma" as the sixth it is not.
    const Fall faelle[] = {
        {"Flöte.", true, false},
        {"Allegro moderato", true, false},
        {"Tutti", true, false},
        {"FLÖTE", true, false},
        {"allegro molto vivace con brio", true, false},
        {"allegro molto vivace con brio ma", false, false},
        {"Ah!", false, false},
        {"xzq", false, true},
        {"123", false, true},
        {"Wo # bist du @ hier", false, true},
        {"O Isis und Osiris", false, false},
        {"„Komm, komm!“", false, false},
        {"rn| ,;; ll nn", false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(_Einleser::_etikett(u8(f.zeile)), f.etikett);
        EXPECT_EQ(_Einleser::_rauschen(u8(f.zeile)), f.rauschen);
    }
}

TEST(EinlesenText, SpracheEinerZeile) {
    struct Fall {
        const char* zeile;
        std::optional<_Sprache> erwartet;
    };
    // A verdict needs clear evidence: "der Mann" has just one typical word, and "und il cane"
    // mixes two languages, so both stay undecided.
    const Fall faelle[] = {
        {"und ich bin hier", _Sprache::de},
        {"der Mann", std::nullopt},
        {"und il cane", std::nullopt},
        {"the king and the queen", _Sprache::en},
        {"non è più il tuo cor", _Sprache::it},
        {"je suis dans la maison avec vous", _Sprache::fr},
        {"ÜBER DICH UND MICH", _Sprache::de},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(_spracheVon(u8(f.zeile)), f.erwartet);
    }
}

TEST(EinlesenText, SprachHinweis) {
    // The sign carries the answer: above 0 the text looks like the last language given, below 0
    // like the one before it. Two equal languages give 0.
    EXPECT_GT(sprachHinweis(u8("I am coming to the house"), EinleseSprache::de, EinleseSprache::en), 0);
    EXPECT_LT(sprachHinweis(u8("Ich komme nicht zu spät"), EinleseSprache::de, EinleseSprache::en), 0);
    EXPECT_EQ(sprachHinweis(u8("I am coming"), EinleseSprache::en, EinleseSprache::en), 0);
    // The word inside the colour markup has to count, otherwise coloured text would give no hint.
    EXPECT_GT(sprachHinweis(u8("{{#ff0000:the}} night"), EinleseSprache::de, EinleseSprache::en), 0);
    EXPECT_GT(sprachHinweis(u8("it's true"), EinleseSprache::de, EinleseSprache::en), 0);
    EXPECT_GT(sprachHinweis(u8("l'amour est là"), EinleseSprache::de, EinleseSprache::fr), 0);
    // The "'tis" form after a NBSP counts as white space before it.
    EXPECT_EQ(_spuren(u8("so\xC2\xA0'tis"), _Sprache::en, _Sprache::fr), 2);
}

TEST(EinlesenText, GesperrtUndNormiert) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
    // For lines spaced throughout, where the gap between words looks like the gap between letters.
    // The capital "M" is what separates "Herr" from "Mayer".
    const Fall entsperrt[] = {{"K ö n i g", "König"}, {"H e r r M a y e r", "Herr Mayer"}};
    for (const Fall& f : entsperrt) EXPECT_EQ(_entsperrt(u8(f.ein)), u8(f.aus));
    // For lines that are spaced only in part. Two single letters are left alone, three or more are
    // joined: "Kö n i g" becomes "Kö nig", as "Kö" is no single letter.
    const Fall entsperren[] = {
        {"a b", "a b"},
        {"Der K ö n i g kommt", "Der König kommt"},
        {"ab c d", "ab c d"},  // a letter right before "b": only two spaced letters remain (lookbehind)
        {"Kö n i g", "Kö nig"},
        {"P A P A G E N O und P A M I N A", "PAPAGENO und PAMINA"},
    };
    for (const Fall& f : entsperren) {
        SCOPED_TRACE(f.ein);
        EXPECT_EQ(_entsperren(u8(f.ein)), u8(f.aus));
    }
    // Numbers and dashes go wherever they stand, so a header compares equal on every page. "ß" is
    // kept and does not become "ss".
    const Fall normiert[] = {{"- 12 - FAUST", "faust"}, {"Faust 13", "faust"}, {"STRASSE 4 – Groß", "strasse groß"}};
    for (const Fall& f : normiert) EXPECT_EQ(_normiert(u8(f.ein)), u8(f.aus));
}

TEST(EinlesenText, RollennameSchoen) {
    struct Fall {
        const char* ein;
        const char* aus;
    };
    // "der" stays small inside a name but is raised at its start. The parts around a hyphen are
    // raised separately. "ß" has the upper-case form "SS", so "ßANDRA" grows by one letter.
    const Fall faelle[] = {
        {"DON GIOVANNI", "Don Giovanni"},
        {"KÖNIGIN DER NACHT", "Königin der Nacht"},
        {"MARIE-LUISE", "Marie-Luise"},
        {"der alte", "Der Alte"},
        {"\xEF\xBB\xBF  ERSTER\xC2\xA0 PRIESTER ", "Erster Priester"},
        {"ßANDRA", "SSandra"},
        {"DIE DAME", "Die Dame"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ein);
        EXPECT_EQ(rollennameSchoen(u8(f.ein)), u8(f.aus));
    }
}

TEST(EinlesenText, TrimmenUndLaenge) {
    // The line separator U+2028 at the end is removed along with the U+FEFF and the blank in
    // front.
    EXPECT_EQ(utTrim(u8("\xEF\xBB\xBF Tamino\xE2\x80\xA8")), u8("Tamino"));
    EXPECT_TRUE(utGleicherName(u8(" PAPAGENO "), u8("papageno")));
    // toUpper turns "straße" into "STRASSE", so both sides are spelled alike before the
    // comparison.
    EXPECT_TRUE(utGleicherName(u8("STRASSE"), u8("straße").toUpper()));
    // Only what is visible counts: without the markup and the outer blanks "Zu Hilfe" is left, 8
    // characters.
    EXPECT_EQ(utLaenge(u8(" {{#ff0000:Zu}} Hilfe ")), 8);
    EXPECT_EQ(utLaenge(u8("𝄞 ü")), 4);  // UTF-16 code units
}

TEST(EinlesenTypen, LeertitelUndFund) {
    EinleseErgebnis e;
    // One title without voices, one whose only line is blank once the markup is taken away, and
    // one with text.
    e.titel = {UebertitelTitel(QStringLiteral("a"), {}, {}, 0, {}, {}),
               UebertitelTitel(QStringLiteral("b"), {}, {}, 0, {}, {UebertitelStimme({}, std::nullopt, {u8("  {{#ff0000: }}  ")})}),
               UebertitelTitel(QStringLiteral("c"), {}, {}, 0, {}, {UebertitelStimme({}, std::nullopt, {u8("x")})})};
    // The first two count as blank: a title with a voice is still blank if its lines show nothing.
    EXPECT_EQ(e.leertitel(), 2);
    const EinleseFund f{FundArt::rolle, u8("KÖNIG:"), u8("König")};
    // The three values above leave the flag at its default, so a finding counts as struck out only
    // when that is set explicitly.
    EXPECT_FALSE(f.gestrichen);
}

}  // namespace
}  // namespace kulisso
