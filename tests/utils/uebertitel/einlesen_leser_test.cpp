// The libretto reader and its front-matter scan on small librettos written for these
// tests: speakers in their printed forms, directions, numbers, wrapping under the line
// limits, skipped headers and page numbers, letter-spaced names, the end marker.

#include "utils/uebertitel/einlesen.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace kulisso {
namespace {

// The expected strings hold umlauts, some written as \x escapes, so they are decoded from UTF-8
// explicitly. Lengths in these tests then count UTF-16 code units instead of bytes.
QString le8(const char* s) { return QString::fromUtf8(s); }

// Page numbers start at 1 and follow the list order. SeitenDerTitel compares titles against
// exactly these numbers, so they must not become list indexes.
QList<EinleseSeite> leSeiten(const QStringList& texte) {
    QList<EinleseSeite> r;
    for (int i = 0; i < texte.size(); ++i) r << EinleseSeite{i + 1, texte[i], false, {}};
    return r;
}

// Keeps the reader's result next to the ids it requested, so a test can compare the ids given out
// with the ids that ended up in the titles.
struct LeLauf {
    EinleseErgebnis e;
    QStringList ids;  // in the order they were asked for
};

// Runs the whole import once with German as the main language. By default the text is read as a
// libretto without known roles. The id source captures the locals n and l by reference, so it is
// usable only while this function runs.
LeLauf leLesen(const QStringList& seiten, const QStringList& bekannt = {}, EinleseRegeln regeln = {},
           EinleseQuelle quelle = EinleseQuelle::textbuch) {
    LeLauf l;
    // Local to the call, so each run begins again at "t1" and expected ids do not depend on
    // earlier runs. The callback increments before it formats.
    int n = 0;
    l.e = uebertitelEinlesen(
        leSeiten(seiten), bekannt, EinleseSprache::de,
        [&] {
            l.ids << QStringLiteral("t%1").arg(++n);
            return l.ids.last();
        },
        quelle, regeln);
    return l;
}

// "number#note#role:line/line|role:line" for each title.
QStringList leTitel(const EinleseErgebnis& e) {
    QStringList r;
    for (const UebertitelTitel& t : e.titel) {
        QStringList stimmen;
        // A voice without a speaker still leaves its colon, while a title without voices leaves
        // nothing after the second '#'. So "##:Wo bist du" is text without a role, "##" is a blank
        // title and "#Er geht.#" is a title with only a direction.
        for (const UebertitelStimme& s : t.stimmen()) stimmen << s.rolle() + u':' + s.zeilen().join(u'/');
        r << t.nummer() + u'#' + t.hinweis() + u'#' + stimmen.join(u'|');
    }
    return r;
}

// Picks the findings of one kind in their stored order and prints each as "text=value", with a
// trailing "!" when gestrichen is set. A direction cut out of running text reads
// "(lachend)=lachend!", one on its own line "(Er geht ab.)=Er geht ab.". Findings of other kinds
// are dropped here, so a test does not notice them.
QStringList leFunde(const EinleseErgebnis& e, FundArt art) {
    QStringList r;
    for (const EinleseFund& f : e.funde)
        if (f.art == art) r << f.text + u'=' + f.wert + (f.gestrichen ? QStringLiteral("!") : QString());
    return r;
}

QStringList leListe(std::initializer_list<const char*> l) {
    QStringList r;
    for (const char* s : l) r << le8(s);
    return r;
}

// Each case is one small page run through the full reader. The titles and roles are compared in
// every case, the findings for one chosen kind only.
TEST(Libretto, Faelle) {
    struct Fall {
        const char* name;
        const char* text;
        // Roles known before reading. With Tamino known, the mixed-case "tamino. Ich komme schon"
        // opens a speech at once; without it, a single "Tamino." before "Wo bist du" stays text.
        QStringList bekannt;
        // In the notation of leTitel. A '/' marks a line break inside a title, so these strings
        // also pin the wrapping.
        QStringList titel;
        // The expected roles in their display form: "PAMINA UND TAMINO." gives two entries, and
        // PAMINA speaking twice gives one.
        QStringList rollen;
        FundArt art = FundArt::rolle;  // the kind of finding checked
        // An empty list means "not compared", except for the kind rauschen, where it demands that
        // there are none.
        QStringList funde = {};
        // The values are given by position, starting with characters per line and lines per title.
        // In "Dialog in einem Titel" the two false flags let both speakers share one title; under
        // the default rules the same text gives two.
        EinleseRegeln regeln = {};
        // The source changes the judgement of a line: "12345" is noise in a libretto but stays as
        // a title in pasted text.
        EinleseQuelle quelle = EinleseQuelle::textbuch;
    };
    const QStringList tamino{le8("Tamino")};
    // Neighbouring cases often differ in one detail that decides the result. "Lie-" before "be"
    // joins to "Liebe", but "Jean-" before the capital in "Paul" keeps its hyphen and gets a
    // space. "D o n" and "J u a n" on two lines form one name, while "F a u s t" stands alone and
    // the spaced "W a s" after it is already speech. A bracket that is never closed takes in all
    // lines to the end, even "Nr. 5" and "TAMINO.". Five instrument labels in a row leave only
    // three findings.
    const Fall faelle[] = {
        {"bekannt mit Punkt", "TAMINO.\nIch komme schon", tamino, leListe({"##Tamino:Ich komme schon"}), tamino,
         FundArt::rolle, leListe({"TAMINO.=Tamino"})},
        {"bekannt mit Doppelpunkt", "Tamino:\nIch komme schon", tamino, leListe({"##Tamino:Ich komme schon"}), tamino,
         FundArt::rolle, leListe({"Tamino:=Tamino"})},
        {"bekannt mit Text", "tamino. Ich komme schon", tamino, leListe({"##Tamino:Ich komme schon"}), tamino},
        {"zwei Namen in Versalien", "PAMINA UND TAMINO. Wir gehen", {}, leListe({"##Pamina, Tamino:Wir gehen"}),
         leListe({"Pamina", "Tamino"}), FundArt::pruefen, leListe({"PAMINA UND TAMINO. Wir gehen=Pamina, Tamino"})},
        {"ein Name allein", "PAMINA.\nWir gehen", {}, leListe({"##Pamina:Wir gehen"}), leListe({"Pamina"}),
         FundArt::rolle, leListe({"PAMINA.=Pamina"})},
        {"dieselbe Rolle noch einmal", "PAMINA.\nWir gehen\nPAMINA.\nnun fort", {},
         leListe({"##Pamina:Wir gehen nun fort"}), leListe({"Pamina"}), FundArt::rolle, leListe({"PAMINA.=Pamina"})},
        // "ß" never equals its upper-case form: no name in capitals.
        {"Eszett in Versalien", "SCHLIEßER.", {}, leListe({"##:SCHLIEßER."}), {}},
        {"Rollenwechsel teilt", "PAMINA.\nWir gehen\nTAMINO.\nJa gern", {},
         leListe({"##Pamina:Wir gehen", "##Tamino:Ja gern"}), leListe({"Pamina", "Tamino"})},
        {"Dialog in einem Titel", "PAMINA.\nWir gehen\nTAMINO.\nJa gern", {},
         leListe({"##Pamina:Wir gehen|Tamino:Ja gern"}), leListe({"Pamina", "Tamino"}), FundArt::rolle,
         leListe({"PAMINA.=Pamina", "TAMINO.=Tamino"}), EinleseRegeln{40, 2, false, false}},
        {"Seitenzahlen", "- 12 -\n147\n\xE2\x80\x93\xE2\x80\xAF" "3\xE2\x80\xAF\xE2\x80\x93\nWo bist du", {},
         leListe({"##:Wo bist du"}), {}},
        {"fünf Ziffern sind Rauschen", "12345\nWo bist du", {}, leListe({"##:Wo bist du"}), {}, FundArt::rauschen,
         leListe({"12345="})},
        {"fünf Ziffern im eingefügten Text", "12345", {}, leListe({"##:12345"}), {}, FundArt::rauschen, {},
         EinleseRegeln{}, EinleseQuelle::text},
        {"Regie auf eigener Zeile", "(Er geht ab.)\n[Sie lacht.]", {}, leListe({"#Er geht ab. Sie lacht.#"}), {},
         FundArt::regie, leListe({"(Er geht ab.)=Er geht ab.", "[Sie lacht.]=Sie lacht."})},
        {"Regie über zwei Zeilen", "(Er geht\nlangsam ab.) Weiter im Text", {},
         leListe({"#Er geht langsam ab.#", "##:Weiter im Text"}), {}, FundArt::regie,
         leListe({"(Er geht langsam ab.)=Er geht langsam ab."})},
        {"Regie im Text", "Schön ist (lachend) die Welt", {}, leListe({"##:Schön ist die Welt"}), {}, FundArt::regie,
         leListe({"(lachend)=lachend!"})},
        {"nie geschlossene Klammer", "Wo bist du\n(Er geht\nund geht\nNr. 5\nTAMINO.", {},
         leListe({"##:Wo bist du", "#Er geht und geht Nr. 5 TAMINO.#"}), {}},
        {"Nummer zweimal", "Hallo du da\nNr. 7 Arie.\nEins zwei drei\nNr. 7 Arie.\nVier fünf", {},
         leListe({"##:Hallo du da", "Nr. 7 Arie##:Eins zwei drei", "Nr. 7 Arie##:Vier fünf"}), {}, FundArt::nummer,
         leListe({"Nr. 7 Arie.=Nr. 7 Arie", "Nr. 7 Arie.=Nr. 7 Arie"})},
        {"Nummer setzt die Rolle zurück", "PAMINA.\nWir gehen\nNr. 2\nJa gern", {},
         leListe({"##Pamina:Wir gehen", "Nr. 2##:Ja gern"}), leListe({"Pamina"})},
        {"Leertitel zwischen Nummern", "Nr. 1\nNr. 2\nText hier\nNr. 3\nNr. 4\nMehr Text", {},
         leListe({"Nr. 2##:Text hier", "Nr. 3##", "Nr. 4##:Mehr Text"}), {}, FundArt::nummer, {},
         EinleseRegeln{40, 2, true, true}},
        {"Leertitel-Zeile", "Wo bist du\nBLACKOUT\n[Leer]\nHier bin ich", {},
         leListe({"##:Wo bist du", "##", "##", "##:Hier bin ich"}), {}, FundArt::leer,
         leListe({"BLACKOUT=", "[Leer]="})},
        {"Trennstrich", "Die Lie-\nbe ist schön", {}, leListe({"##:Die Liebe ist schön"}), {}},
        {"Bindestrich vor Großbuchstabe", "Jean-\nPaul kommt", {}, leListe({"##:Jean- Paul kommt"}), {}},
        {"Etiketten", "Flöte.\nAllegro moderato\nWo bist du", {}, leListe({"##:Wo bist du"}), {}, FundArt::rauschen,
         leListe({"Flöte.=", "Allegro moderato="})},
        {"gesperrter Sprecher", "F l ö t e\nSpiel mir was", {}, leListe({"##Flöte:Spiel mir was"}),
         leListe({"Flöte"})},
        {"gesperrter Name über zwei Zeilen", "D o n\nJ u a n\nWas soll das", {},
         leListe({"##Don Juan:Was soll das"}), leListe({"Don Juan"})},
        {"fünf gesperrte Buchstaben bleiben allein", "F a u s t\nW a s soll das", {},
         leListe({"##Faust:Was soll das"}), leListe({"Faust"})},
        {"gesperrter Sprecher mit Text", "K ö n i g . Wohlan denn", {}, leListe({"##König:Wohlan denn"}),
         leListe({"König"})},
        {"Ende des E-Texts", "Wo bist du\n*** END OF THE PROJECT GUTENBERG EBOOK\nMehr hier", {},
         leListe({"##:Wo bist du"}), {}},
        {"vierter Fund nur gezählt", "Flöte.\nOboe\nHorn\nHarfe\nPauken", {}, {}, {}, FundArt::rauschen,
         leListe({"Flöte.=", "Oboe=", "Horn="})},
        {"Verlagszeilen", "Edition Peters Leipzig\nB\xC3\x84RENREITER KASSEL\nVerlagshaus Meier", {},
         leListe({"##:Verlagshaus Meier"}), {}, FundArt::kopfzeile,
         leListe({"Edition Peters Leipzig=", "B\xC3\x84RENREITER KASSEL="})},
        // ASCII \b: "ä" is no word character, so "Verlag" before it ends a word.
        {"Wortgrenze vor Umlaut", "Verlag\xC3\xA4 und so", {}, {}, {}, FundArt::kopfzeile,
         leListe({"Verlag\xC3\xA4 und so="})},
        {"weiche Trennzeichen und Unterstriche", "Wo bist\xC2\xAD du__hier", {}, leListe({"##:Wo bist du hier"}), {}},
        {"Name gemischt, oft allein", "Tamino.\nWo bist du\nTamino.\nWo bist du\n", {},
         leListe({"##Tamino:Wo bist du Wo bist du"}), leListe({"Tamino"})},
        {"Name gemischt, einmal", "Tamino.\nWo bist du", {}, leListe({"##:Tamino. Wo bist du"}), {}},
        // A wrapped speech's last word alone on a line, twice: it goes on with the speech
        // while the line before is unfinished, and is no speaker.
        {"Satzende auf eigener Zeile", "PAMINA. Ich zähle mit dir die\nStunden.\nTAMINO. Und ich zähle die\nStunden.", {},
         leListe({"##Pamina:Ich zähle mit dir die Stunden.", "##Tamino:Und ich zähle die Stunden."}),
         leListe({"Pamina", "Tamino"})},
        {"Satzende nach Komma", "Wo bist du,\nGeliebter.\nWo bist du,\nGeliebter.", {},
         leListe({"##:Wo bist du, Geliebter. Wo bist du,/Geliebter."}), {}},
        // After a finished sentence the same word is a speaker, and stays one after an
        // unfinished line once it spoke.
        {"Name nach Satzende", "Wo bist du?\nTamino.\nHier bin ich\nTamino.\nund bleibe", {},
         leListe({"##:Wo bist du?", "##Tamino:Hier bin ich und bleibe"}), leListe({"Tamino"})},
        {"Name vorn mit Text nach offenem Satz", "Ich warte auf\nStunden. Sie kommen\nStunden. Sie gehen\nStunden. Sie bleiben", {},
         leListe({"##:Ich warte auf Stunden. Sie kommen/Stunden. Sie gehen Stunden. Sie bleiben"}), {}},
        {"Stoppwort ist kein Name", "Doch.\nDoch.\nDoch.\nWo bist du", {}, leListe({"##:Doch. Doch. Doch. Wo bist du"}),
         {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The whole text goes in as page 1, with its line breaks inside.
        const LeLauf l = leLesen({le8(f.text)}, f.bekannt, f.regeln, f.quelle);
        // The titles are printed one per line on failure, since the list comparison alone is hard
        // to read with umlauts and long lines.
        EXPECT_EQ(leTitel(l.e), f.titel) << leTitel(l.e).join(u'\n').toStdString();
        EXPECT_EQ(l.e.rollen, f.rollen);
        // The second condition is there for "fünf Ziffern im eingefügten Text": its list is empty
        // on purpose, and without the exception the missing noise finding would go unchecked. An
        // empty list with another kind, as in "Leertitel zwischen Nummern", skips the comparison.
        if (!f.funde.isEmpty() || f.art == FundArt::rauschen) EXPECT_EQ(leFunde(l.e, f.art), f.funde);
        EXPECT_FALSE(l.e.zweiteSpracheFehlt);
    }
}

// Twenty equal words make the wrapping easy to calculate: n words of four letters with spaces
// between them take 5n - 1 characters.
TEST(Libretto, UmbruchUnterDenGrenzen) {
    QStringList woerter;
    for (int i = 0; i < 20; ++i) woerter << QStringLiteral("Haus");
    const QString text = woerter.join(u' ');
    struct Fall {
        int zeichen;
        int zeilen;
        QList<int> titelZeilen;   // lines per title
        QList<int> zeilenLaenge;  // length of every line in order
    };
    // With a limit of 40, eight words give 39 characters and a ninth would give 44, so 20 words
    // fall into lines of 8, 8 and 4 words, or 39, 39 and 19 characters. Two lines per title then
    // make titles of 2 and 1 lines. With the limit raised from 5 to 10, two words (9) fit and
    // three (14) do not, which gives ten lines in five titles. At 100 all twenty words fit on one
    // line of 99.
    const Fall faelle[] = {
        {40, 2, {2, 1}, {39, 39, 19}},
        {5, 2, {2, 2, 2, 2, 2}, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},  // the limit is at least 10
        {40, 0, {1, 1, 1}, {39, 39, 19}},                        // at least one line per title
        {100, 3, {1}, {99}},
    };
    for (const Fall& f : faelle) {
        // Packs both limits into one number for the failure message: 40 characters and 2 lines
        // show as 4002.
        SCOPED_TRACE(f.zeichen * 100 + f.zeilen);
        const LeLauf l = leLesen({text}, {}, EinleseRegeln{f.zeichen, f.zeilen, true, false});
        QList<int> titelZeilen;
        QList<int> laengen;
        for (const UebertitelTitel& t : l.e.titel) {
            // Must be an ASSERT, because the next lines call first() on this list and need it to
            // be non-empty. There is one voice as the text names no speaker.
            ASSERT_EQ(t.stimmen().size(), 1);
            titelZeilen << int(t.stimmen().first().zeilen().size());
            for (const QString& z : t.stimmen().first().zeilen()) laengen << int(z.size());
        }
        // Both lists are needed: the line lengths run on across titles and would not show where
        // one title ends and the next begins.
        EXPECT_EQ(titelZeilen, f.titelZeilen);
        EXPECT_EQ(laengen, f.zeilenLaenge);
    }
    // A word longer than the limit stands alone and is not broken.
    const LeLauf lang = leLesen({le8("ab Donaudampfschifffahrtsgesellschaft cd")}, {}, EinleseRegeln{10, 5, true, false});
    // The long word has 34 characters against a limit of 10, so neither "ab" nor "cd" can share
    // its line. The limit of five lines keeps all three in one title.
    EXPECT_EQ(leTitel(lang.e), leListe({"##:ab/Donaudampfschifffahrtsgesellschaft/cd"}));
}

// Ids must be requested once per finished title and in title order, because the callback hands out
// a new one at every call.
TEST(Libretto, KennungenInDerReihenfolgeDerTitel) {
    // The direction after the blank title joins it: the copy keeps the first id.
    const LeLauf l = leLesen({le8("Wo bist du\n(Er geht ab.)\n(Sie folgt.)\nNr. 2\nHier bin ich")});
    // Stops the test before the titles are indexed. The five input lines give three titles: the
    // first text, the two directions merged, and the text under "Nr. 2".
    ASSERT_EQ(l.e.titel.size(), 3);
    // Comparing the complete list also shows that no id is requested and then thrown away. If the
    // merge of "(Sie folgt.)" took a new one, a fourth entry would appear here.
    EXPECT_EQ(l.ids, leListe({"t1", "t2", "t3"}));
    EXPECT_EQ(l.e.titel[0].id(), le8("t1"));
    EXPECT_EQ(l.e.titel[1].id(), le8("t2"));
    EXPECT_EQ(l.e.titel[1].hinweis(), le8("Er geht ab. Sie folgt."));
    EXPECT_EQ(l.e.titel[2].id(), le8("t3"));
}

// A title may run over a page break: "Freund" on page 2 completes the sentence from page 1, and
// the speaker line after it starts a new title.
TEST(Libretto, SeitenDerTitel) {
    const LeLauf l = leLesen({le8("Wo bist du mein"), le8("Freund\nTAMINO.\nHier"), le8("(Er geht.)")});
    ASSERT_EQ(l.e.titel.size(), 3);
    // The texts are checked before the pages, so that a wrong split shows up as such and not as a
    // wrong page number.
    EXPECT_EQ(leTitel(l.e), leListe({"##:Wo bist du mein Freund", "##Tamino:Hier", "#Er geht.#"}));
    EXPECT_EQ(l.e.titel[0].seite(), 1);  // the page of its first word
    EXPECT_EQ(l.e.titel[1].seite(), 2);
    EXPECT_EQ(l.e.titel[2].seite(), 3);
}

TEST(Libretto, Hauptsprache) {
    // German is the main language; an English line in between is skipped with a finding.
    const LeLauf l = leLesen({le8("Ich bin hier und du bist dort\nthe king and the queen\nDu bist nicht hier")});
    // The skipped line does not end the title: the German lines before and after it run together.
    // The first line breaks at 37 characters, because "nicht" would bring it to 43.
    EXPECT_EQ(leTitel(l.e), leListe({"##:Ich bin hier und du bist dort Du bist/nicht hier"}));
    EXPECT_EQ(leFunde(l.e, FundArt::sprache), leListe({"the king and the queen="}));
}

// A libretto of five pages with a list of persons, running headers, page numbers, a
// letter-spaced name, a publisher line and the end marker of an e-text.
TEST(Libretto, TextbuchMitVorlauf) {
    // Page 1 holds only front matter and gives no title. Its list of persons works on later pages,
    // where the misprint "TAMIMO." is one letter away from the listed Tamino. "DIE ZAUBERFLÖTE"
    // stands on top of each of the five pages and is therefore a running header.
    const QStringList seiten = {
        le8("DIE ZAUBERFLÖTE\nEdition Peters\nPersonen:\nSARASTRO, Bass\nTAMINO, ein Prinz\nPAMINA . . . Sopran\n"
           "Papageno (Bariton)\nDie Königin der Nacht, Sopran\nChor der Priester, gemischt\nErster Aufzug\n1"),
        le8("DIE ZAUBERFLÖTE\nNr. 1 Introduktion\nTAMINO.\nZu Hilfe, zu Hilfe,\nsonst bin ich verloren!\n"
           "- 2 -"),
        le8("DIE ZAUBERFLÖTE\nP A P A G E N O\nDer Vogelfänger bin ich ja\nTAMIMO.\nWer bist du?\n3"),
        le8("DIE ZAUBERFLÖTE\nCHOR DER PRIESTER.\nO Isis und Osiris\nPAPAGENO. Ich weiß nicht\n4"),
        le8("DIE ZAUBERFLÖTE\nSARASTRO.\nIn diesen heil'gen Hallen\n"
           "*** END OF THE PROJECT GUTENBERG EBOOK DIE ZAUBERFLÖTE ***\nPAMINA.\nNicht mehr"),
    };
    const LeLauf l = leLesen(seiten);
    // "Nr. 1 Introduktion" stays with all six titles, since a number holds until the next one and
    // none follows. "TAMIMO." has become Tamino and the letter-spaced name Papageno. Pamina's
    // speech stands after the end marker and is gone.
    EXPECT_EQ(leTitel(l.e), leListe({
                                  "Nr. 1 Introduktion##Tamino:Zu Hilfe, zu Hilfe, sonst bin ich/verloren!",
                                  "Nr. 1 Introduktion##Papageno:Der Vogelfänger bin ich ja",
                                  "Nr. 1 Introduktion##Tamino:Wer bist du?",
                                  "Nr. 1 Introduktion##Chor der Priester:O Isis und Osiris",
                                  "Nr. 1 Introduktion##Papageno:Ich weiß nicht",
                                  "Nr. 1 Introduktion##Sarastro:In diesen heil'gen Hallen",
                              }));
    // Only roles that speak are listed, in the order of their first speech. Pamina and the Königin
    // are in the list of persons but not here.
    EXPECT_EQ(l.e.rollen, leListe({"Tamino", "Papageno", "Chor der Priester", "Sarastro"}));
    // The list yields a single finding under its heading, with the names in display form:
    // "SARASTRO" is shown as "Sarastro".
    EXPECT_EQ(leFunde(l.e, FundArt::personen),
              leListe({"Personen=Sarastro, Tamino, Pamina, Papageno, Die Königin der Nacht, Chor der Priester"}));
    // The header occurs on five pages and the publisher on one, but only three findings of this
    // kind are listed.
    EXPECT_EQ(leFunde(l.e, FundArt::kopfzeile),
              leListe({"DIE ZAUBERFLÖTE=", "Edition Peters=", "DIE ZAUBERFLÖTE="}));
    // "Erster Aufzug" is reported as a number although no title carries it, because "Nr. 1
    // Introduktion" replaces it before the first text.
    EXPECT_EQ(leFunde(l.e, FundArt::nummer),
              leListe({"Erster Aufzug=Erster Aufzug", "Nr. 1 Introduktion=Nr. 1 Introduktion"}));
}

TEST(Vorlauf, PersonenListe) {
    // The list runs from its heading to the "Ort:" line, which is no longer a person. "Hier
    // beginnt es" after it must not be picked up either.
    const _Vorlauf v(leSeiten({le8("Personen:\nTAMINO, ein Prinz\nPAMINA . . . Sopran\nPapageno (Bariton)\n"
                                    "Die Königin der Nacht, Sopran\nOrt: Ägypten\nHier beginnt es")}));
    // personen() keeps the names as printed, capitals and article included; _anzeige, tested
    // further down, gives the display form.
    EXPECT_EQ(v.personen(), leListe({"TAMINO", "PAMINA", "Papageno", "Die Königin der Nacht"}));
    // The lines of the list are stored in normalised form, so a lookup has to pass through
    // _normiert as well. The heading belongs to them.
    for (const char* z : {"Personen:", "TAMINO, ein Prinz", "PAMINA . . . Sopran", "Papageno (Bariton)",
                          "Die Königin der Nacht, Sopran"})
        EXPECT_TRUE(v.personenZeilen().contains(_normiert(le8(z)))) << z;
    EXPECT_FALSE(v.personenZeilen().contains(_normiert(le8("Ort: Ägypten"))));
    // The heading and four persons. The exact count rules out extra lines that the checks above do
    // not name.
    EXPECT_EQ(v.personenZeilen().size(), 5);

    // Two persons are too few for a list: neither the names nor the heading line is taken. Three
    // are enough, as the next list shows.
    const _Vorlauf zwei(leSeiten({le8("Personen\nTAMINO, ein Prinz\nPAMINA, Sopran\nErster Akt\nIch bin es")}));
    EXPECT_TRUE(zwei.personen().isEmpty());
    EXPECT_TRUE(zwei.personenZeilen().isEmpty());

    // Two lists: both add their persons, each once.
    const _Vorlauf doppelt(leSeiten({le8("Rollen\nAnna\nBerta\nCarla\nSzene 1\nDramatis personae\nBerta\nDora\nEmil")}));
    // "Szene 1" ends the first list and "Dramatis personae" opens the second. Berta stands in both
    // and keeps her first place.
    EXPECT_EQ(doppelt.personen(), leListe({"Anna", "Berta", "Carla", "Dora", "Emil"}));
}

// The name ends where the description starts: at a comma, colon, semicolon, bracket, dot leader,
// or before a voice such as "Tenor" or a performer after "Hr.". A line that begins with "Hr." has
// no role left and gives nothing, and neither does "der alte Mann" with its small first letter.
TEST(Vorlauf, PersonAusZeile) {
    struct Fall {
        const char* zeile;
        const char* person;  // nullptr = none
    };
    const Fall faelle[] = {
        {"TAMINO, ein Prinz", "TAMINO"},
        {"PAMINA . . . Sopran", "PAMINA"},
        {"Papageno (Bariton)", "Papageno"},
        {"Die Königin der Nacht, Sopran", "Die Königin der Nacht"},
        {"Hr. Müller", nullptr},
        {"Sarastro Hr. Weber", "Sarastro"},
        {"Sarastro\xC2\xA0Hr.\xC2\xA0Weber", "Sarastro"},  // NBSP is white space
        {"Erster Priester, Bass", "Erster Priester"},
        {"Monostatos Tenor", "Monostatos"},
        {"Kostüme, Masken, Requisiten usw.", nullptr},
        {"Chor, Statisten", "Chor"},
        {"Sprecher....... Bass", "Sprecher"},
        {"Drei Damen u. a.", "Drei Damen"},
        {"Zweiter Geharnischter: Bass", "Zweiter Geharnischter"},
        {"der alte Mann", nullptr},
        {"Ab", nullptr},
        {"Ein sehr langer Name mit vielen Worten", nullptr},
        {"Ölhändler; stumm", "Ölhändler"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeile);
        const auto p = _Vorlauf::_personAus(le8(f.zeile));
        if (!f.person) EXPECT_FALSE(p.has_value()) << p->toStdString();
        else EXPECT_EQ(p.value_or(QStringLiteral("<none>")), le8(f.person));
    }
}

TEST(Vorlauf, Kopfzeilen) {
    // Ten pages share the same seven lines, and the first three also carry a numbered "FAUST" on
    // top.
    QStringList zehn;
    for (int i = 0; i < 10; ++i)
        zehn << (i < 3 ? QStringLiteral("- %1 - FAUST\n").arg(i + 1) : QString()) +
                    le8("Zeile eins\nZeile zwei\nZeile drei\nMitte\nZeile vier\nZeile fünf\nZeile sechs");
    const _Vorlauf v(leSeiten(zehn));
    // "- 1 - FAUST", "- 2 - FAUST" and "- 3 - FAUST" differ as printed and count as one line only
    // after _normiert has removed the numbers. Three of ten pages are enough.
    EXPECT_TRUE(v.kopfzeilen().contains(le8("faust")));
    EXPECT_TRUE(v.kopfzeilen().contains(le8("zeile eins")));  // at the top of every page
    // Repetition alone does not make a header. "Mitte" is on all ten pages, but with at least
    // three lines above and below it.
    EXPECT_FALSE(v.kopfzeilen().contains(le8("mitte")));      // the middle of every page

    const _Vorlauf drei(leSeiten({le8("FAUST\na"), le8("FAUST\nb"), le8("FAUST\nc")}));
    // With three pages in all, even a line on every one of them is not taken as a header.
    EXPECT_TRUE(drei.kopfzeilen().isEmpty());

    // 21 pages need 6.
    QStringList viele;
    for (int i = 0; i < 21; ++i) viele << (i < 5 ? le8("FAUST\nx") : le8("y"));
    EXPECT_FALSE(_Vorlauf(leSeiten(viele)).kopfzeilen().contains(le8("faust")));
    // Overwrites a "y" page instead of adding one, so the total stays at 21 and only the number of
    // "FAUST" pages goes from 5 to 6.
    viele[5] = le8("FAUST\nx");
    EXPECT_TRUE(_Vorlauf(leSeiten(viele)).kopfzeilen().contains(le8("faust")));
}

TEST(Vorlauf, Statistik) {
    // Two lines hold the name alone, "TAMINO." and "Tamino:", and two have text after it. Both
    // counters below therefore come to 2.
    const _Vorlauf v(leSeiten({le8("TAMINO.\nTamino:\nTamino. Ich komme\nTamino. Ich gehe\nthe king and the queen\n"
                                    "ich bin hier und du\nein eBook")}));
    // The argument is given with blanks and in small letters to show that neither matters for the
    // lookup.
    EXPECT_EQ(v.wiederkehr(le8(" tamino ")), 2);
    EXPECT_EQ(v.wiederkehr(le8("Pamina")), 0);
    EXPECT_EQ(v.anfang(le8("TAMINO")), 2);
    EXPECT_TRUE(v.kleinWoerter().contains(le8("ich")));
    // Words are kept in their own spelling: "eBook" starts small and is stored with its inner
    // capital, while "Tamino" never occurs with a small first letter.
    EXPECT_TRUE(v.kleinWoerter().contains(le8("eBook")));
    EXPECT_FALSE(v.kleinWoerter().contains(le8("Tamino")));
    // One German and one English line: the one counted first wins the tie.
    EXPECT_EQ(v.sprache(), _Sprache::en);
    // Without a line that points to a language there is no default, so callers have to handle the
    // empty result.
    EXPECT_EQ(_Vorlauf(leSeiten({le8("Nichts")})).sprache(), std::nullopt);
}

TEST(Vorlauf, PersonNachschlagen) {
    // Builds one page of heading, list and further text. The "Ort:" line closes the list, so that
    // names in the rest count as text and not as further persons.
    const auto mit = [](const char* liste, const char* rest = "") {
        return _Vorlauf(leSeiten({le8("Personen\n") + le8(liste) + le8("\nOrt: hier\n") + le8(rest)}));
    };
    struct Fall {
        const char* liste;
        // Text after the list. It matters for near matches: "Tamimo" becomes Tamino only if
        // "TAMINO." stands alone in this text, otherwise it stays "Tamimo".
        const char* rest;
        const char* name;
        const char* erwartet;  // nullptr = none
    };
    // "Anna" finds "Donna Anna" as long as one person ends in that name; with "Figlia Anna" beside
    // her the match is ambiguous and gives nothing. A name that is listed itself wins over a
    // similar one: "Papagena" stays Papagena if she is in the list, and turns into Papageno only
    // if she is not and he stands alone in the text. "Tam" is too far from Tamino for a near
    // match.
    const Fall faelle[] = {
        {"PAPAGENO, Vogelfänger\nPAPAGENA, Weib\nSARASTRO, Priester", "", "Papagena", "Papagena"},
        {"PAPAGENO, Vogelfänger\nMONOSTATOS, Mohr\nSARASTRO, Priester", "PAPAGENO", "Papagena", "Papageno"},
        {"PAPAGENO, Vogelfänger\nMONOSTATOS, Mohr\nSARASTRO, Priester", "", "Papagena", "Papagena"},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "TAMINO.", "Tam", nullptr},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "TAMINO.", "Tamimo", "Tamino"},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "", "Tamimo", "Tamimo"},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "", "Chor der Geister", "Chor der Geister"},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "", "DIE PRIESTER", "Die Priester"},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "", "Alle", "Alle"},
        {"TAMINO, Prinz\nMONOSTATOS, Mohr\nSARASTRO, Priester", "", "Niemand", nullptr},
        {"Don Giovanni\nDonna Anna\nLeporello", "", "Anna", "Donna Anna"},
        {"Don Giovanni\nDonna Anna\nLeporello", "", "Giovanni", "Don Giovanni"},
        {"Donna Anna\nFiglia Anna\nLeporello", "", "Anna", nullptr},
        {"KÖNIGIN DER NACHT\nEin Sprecher\nTAMINO", "", "Die Königin der Nacht", "Königin der Nacht"},
        {"KÖNIGIN DER NACHT\nEin Sprecher\nTAMINO", "", "SPRECHER", "Sprecher"},
        {"KÖNIGIN DER NACHT\nEin Sprecher\nTAMINO", "", "Eine Sprecher", "Sprecher"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.liste) + " / " + f.name);
        const _Vorlauf v = mit(f.liste, f.rest);
        // Makes sure that the list was recognised at all. Otherwise the cases that expect no
        // person could pass against an empty list.
        ASSERT_EQ(v.personen().size(), 3);
        const auto p = v.person(le8(f.name));
        if (!f.erwartet) EXPECT_FALSE(p.has_value()) << p->toStdString();
        else EXPECT_EQ(p.value_or(QStringLiteral("<none>")), le8(f.erwartet));
    }
    EXPECT_EQ(_Vorlauf::_anzeige(le8("KÖNIGIN DER NACHT")), le8("Königin der Nacht"));
    // The indefinite article is dropped only with a capital: "ein Sprecher" on the next line stays
    // as it is.
    EXPECT_EQ(_Vorlauf::_anzeige(le8("Ein Sprecher")), le8("Sprecher"));
    EXPECT_EQ(_Vorlauf::_anzeige(le8("ein Sprecher")), le8("ein Sprecher"));
}

TEST(Vorlauf, Abstand) {
    struct Fall {
        const char* a;
        const char* b;
        int d;
    };
    // For "kitten" and "sitting" two letters are replaced and one is added, which makes 3. The
    // clef takes two UTF-16 units, so turning it into "x" costs one replacement and one deletion.
    const Fall faelle[] = {{"", "", 0},          {"tamino", "tamimo", 1}, {"papageno", "papagena", 1},
                           {"kitten", "sitting", 3}, {"", "abc", 3},       {"ä", "a", 1},
                           {"𝄞", "x", 2}};  // two code units
    for (const Fall& f : faelle) {
        EXPECT_EQ(_Vorlauf::_abstand(le8(f.a), le8(f.b)), f.d) << f.a << " " << f.b;
        // The distance must not depend on the order of the arguments, so each pair is also
        // measured the other way round.
        EXPECT_EQ(_Vorlauf::_abstand(le8(f.b), le8(f.a)), f.d);
    }
}

TEST(Einlesen, WahlDesLesers) {
    // Three numbered blocks separated by blank lines. The digits are block numbers here; the
    // libretto reader would drop such lines as page numbers.
    const QString bloecke = le8("1\nErster Titel\n\n2\nZweiter Titel\n\n3\nDritter Titel\n");
    // A document always goes to the block reader; pasted text only when it looks like blocks.
    const LeLauf dok = leLesen({bloecke}, {}, {}, EinleseQuelle::dokument);
    EXPECT_EQ(leTitel(dok.e), leListe({"##:Erster Titel", "##:Zweiter Titel", "##:Dritter Titel"}));
    // One finding for each block.
    EXPECT_EQ(leFunde(dok.e, FundArt::stelle).size(), 3);
    const LeLauf text = leLesen({bloecke}, {}, {}, EinleseQuelle::text);
    // Compared with the document's result instead of a second list, because both sources must take
    // the same path for this text.
    EXPECT_EQ(leTitel(text.e), leTitel(dok.e));
    // Running text pasted: the libretto reader, without the garbage test.
    const LeLauf lauf = leLesen({le8("PAMINA.\nWo bist du\n%%%")}, {}, {}, EinleseQuelle::text);
    EXPECT_EQ(leTitel(lauf.e), leListe({"##Pamina:Wo bist du %%%"}));
    // Pages of a document are joined before the block reader sees them.
    const LeLauf zwei = leLesen({le8("1\nErster Titel\n"), le8("\n2\nZweiter Titel")}, {}, {}, EinleseQuelle::dokument);
    // The first page ends with a line break and the second starts with one, so the blank line
    // between the blocks is still there after joining.
    EXPECT_EQ(leTitel(zwei.e), leListe({"##:Erster Titel", "##:Zweiter Titel"}));
}

// Without usable text the reader returns an empty result: for no pages at all, for an empty page,
// and for a page with only a page number.
TEST(Einlesen, LeereEingabe) {
    EXPECT_TRUE(leLesen({}).e.titel.isEmpty());
    EXPECT_TRUE(leLesen({le8(""), le8("\n\n - 3 - \n")}).e.titel.isEmpty());
    const LeLauf nurRolle = leLesen({le8("PAMINA.")});
    EXPECT_TRUE(nurRolle.e.titel.isEmpty());
    // A speaker without text makes no title, but the role is still recorded.
    EXPECT_EQ(nurRolle.e.rollen, leListe({"Pamina"}));
}

}  // namespace
}  // namespace kulisso
