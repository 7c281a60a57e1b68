/*
 * Checks how cue lists exported by lighting desks are read, in two formats: USITT ASCII text and
 * grandMA3 XML. Small handwritten inputs go straight to the format's parser, while the real files
 * go through parseCueFile, which also has to recognise the source. Expected cues built with cue()
 * are compared whole, so a field left out there has to be empty in the result too; finde() picks a
 * cue out of a long list by its number.
 */
#include "fixtures.h"
#include "utils/austausch/cue_import.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// The countdown runs only on matches, as && stops at a differing number: `vorkommen` 0 is the
// first cue with that number, 1 the second. Null when there are too few. The pointer leads into
// the given list, so that list has to outlive it.
const ImportedCue* finde(const QList<ImportedCue>& cues, const QString& nummer, int vorkommen = 0) {
    for (const ImportedCue& c : cues)
        if (c.number == nummer && vorkommen-- == 0) return &c;
    return nullptr;
}

// Times left out stay empty, which is not the same as 0.
ImportedCue cue(QString nummer, QString label, std::optional<double> up = {}, std::optional<double> down = {},
                std::optional<double> delay = {}, QString notes = {}, QString liste = {}) {
    ImportedCue c;
    c.liste = liste;
    c.number = nummer;
    c.label = label;
    c.up = up;
    c.down = down;
    c.delay = delay;
    c.notes = notes;
    return c;
}

}  // namespace

// ---- USITT ASCII ------------------------------------------------------------------

TEST(UsittAscii, SmallFiles) {
    // Rules the cases pin down: the second number of a cue line is its list, so "Cue 10 1" is cue
    // 10 of list 1; "Up 2,5" reads as 2.5 and "1:30" as 60 + 30 = 90 seconds. Of several times the
    // first stays (Up 1 before Up 2 gives 1, FollowOn 4 before Link 9 gives 4), of several texts
    // the last, and notes are joined by a space. A group or list header ends the current cue.
    struct Fall {
        const char* name;
        const char* text;
        QList<ImportedCue> erwartet;
    } faelle[] = {
        {"cues with label and times", "Cue 1\nText Opening\nUp 5\nDown 3\nCue 2\nUp 2,5\n",
         {cue("1", "Opening", 5, 3), cue("2", "", 2.5)}},
        {"number with its cue list; CR line ends", "Cue 10 1\r  Label \"Er sagt \"\"Hallo\"\"\"\r",
         {cue("10", "Er sagt \"Hallo\"", {}, {}, {}, {}, "1")}},
        {"cues of several lists", "Cue 1 1\nCue 1 2\nUp 3\nCue 500 3 extra\nCue 7\n",
         {cue("1", "", {}, {}, {}, {}, "1"), cue("1", "", 3, {}, {}, {}, "2"), cue("500", "", {}, {}, {}, {}, "3"), cue("7", "")}},
        {"numbers stay as written", "CUE 1.10\n$$Cue 001\n", {cue("1.10", ""), cue("001", "")}},
        {"text before the first cue is dropped", "Text Vorher\nNote davor\nUp 9\nCue 3\n", {cue("3", "")}},
        {"a bare cue keyword makes a cue without number", "Cue\nText Ohne\n", {cue("", "Ohne")}},
        {"first up counts, later text replaces", "Cue 4\nUp 1\nUp 2\nText A\nText B\n", {cue("4", "B", 1)}},
        {"notes join, follow and link give the delay",
         "Cue 5\nNote eins\nNote \"zwei\"\nFollowOn 4\nLink 9\n", {cue("5", "", {}, {}, 4, "eins zwei")}},
        {"minutes and seconds are the whole time", "Cue 6\nUp 1:30\nDown 2:00\nFollow 0:05.5\n",
         {cue("6", "", 90, 120, 5.5)}},
        {"a group after the last cue keeps its text to itself",
         "Cue 7\nText Sieben\nGroup 1\nText Gruppe\nUp 4\n", {cue("7", "Sieben")}},
        {"the next list's header does not rename the last cue",
         "$CueList 1\nText Liste 1\nCue 8 1\nText Acht\n$CueList 2\nText Liste 2\nCue 8 2\n",
         {cue("8", "Acht", {}, {}, {}, {}, "1"), cue("8", "", {}, {}, {}, {}, "2")}},
        {"unknown lines and an empty file", "", {}},
        {"garbage", "\x01\x02 $$ $ \n\t\n!!!", {}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(parseUsittAscii(QString::fromUtf8(f.text)), f.erwartet) << f.name;
}

TEST(UsittAscii, RealEosExport) {
    const CueImportResult r = parseCueFile(QStringLiteral("eos_show.asc"), fixture("eos_show.asc"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.source, ImportSource::eosAscii);
    EXPECT_EQ(r.cues.size(), 122);
    // Each cue keeps the list it belongs to: 37 of list 1, 23 of list 2, 62 of list 3.
    QMap<QString, int> jeListe;
    for (const ImportedCue& c : r.cues) ++jeListe[c.liste];
    // The counts add up to the 122 cues, so none is left without a list.
    EXPECT_EQ(jeListe, (QMap<QString, int>{{"1", 37}, {"2", 23}, {"3", 62}}));

    // Cue 99 of lists 1 and 3; the decimal cues keep their text.
    const ImportedCue* c99 = finde(r.cues, QStringLiteral("99"));
    ASSERT_TRUE(c99);
    EXPECT_EQ(*c99, cue("99", "Cue 99", 5, 5, {}, {}, "1"));
    EXPECT_EQ(finde(r.cues, QStringLiteral("99"), 1)->liste, QStringLiteral("3"));
    EXPECT_TRUE(finde(r.cues, QStringLiteral("99"), 1));
    // Looked up as text, so a number rounded or rewritten on the way would not be found.
    for (const char* n : {"549.5", "18.3", "18.5", "20.3", "20.5", "117.3", "117.5", "160.5"})
        EXPECT_TRUE(finde(r.cues, QString::fromLatin1(n))) << n;
    EXPECT_EQ(finde(r.cues, QStringLiteral("117.3"))->label, QStringLiteral("Cue 117.3"));

    // Times written as minutes and seconds.
    EXPECT_EQ(*finde(r.cues, QStringLiteral("114")), cue("114", "Cue 114", 90, 90, {}, {}, "1"));
    EXPECT_EQ(*finde(r.cues, QStringLiteral("150")), cue("150", "Cue 150", 60, 30, {}, {}, "1"));
    // Cue 19 of list 3 has two parts: its own times count, its own text wins.
    const ImportedCue* c19 = finde(r.cues, QStringLiteral("19"));
    ASSERT_TRUE(c19);
    EXPECT_EQ(c19->label, QStringLiteral("Cue 19"));
    EXPECT_EQ(c19->up, 5.0);
    // Cues without a text of their own stay without one.
    EXPECT_EQ(finde(r.cues, QStringLiteral("580"))->label, QString());
    EXPECT_EQ(finde(r.cues, QStringLiteral("581"))->label, QString());

    // No cue takes the text of a submaster, group or cue list that follows it.
    for (const ImportedCue& c : r.cues) {
        EXPECT_FALSE(c.label.startsWith(QStringLiteral("Sub ")) || c.label.startsWith(QStringLiteral("CueList")) ||
                     c.label.startsWith(QStringLiteral("Preset")))
            << c.number.toStdString() << " " << c.label.toStdString();
        // Stricter than the check above: in this file a cue is either unnamed or named "Cue " plus
        // its own number, so a text taken from a neighbouring cue shows too.
        EXPECT_TRUE(c.label.isEmpty() || c.label == QStringLiteral("Cue ") + c.number) << c.label.toStdString();
    }
}

TEST(UsittAscii, RealSampleOfAnotherProgram) {
    const CueImportResult r = parseCueFile(QStringLiteral("olc_sample.asc"), fixture("olc_sample.asc"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.source, ImportSource::eosAscii);
    // 53 cues of the main sequence, then the 12 steps of two chasers.
    ASSERT_EQ(r.cues.size(), 65);
    // Indexes up to 52 are used from here on, which the asserted size allows.
    EXPECT_EQ(r.cues[0], cue("1.0", "Text Cue 1", 5, 5));
    EXPECT_EQ(r.cues[2].number, QStringLiteral("1.0"));  // written twice in the file, read twice
    // The later "$$TEXT" line with the accent replaces the plain "TEXT".
    EXPECT_EQ(r.cues[1], cue("2.0", "Entrée Public", 5, 5));
    EXPECT_EQ(r.cues[52].number, QStringLiteral("130.0"));
    // The main sequence's last cue is not renamed after the chaser sequence that follows.
    EXPECT_NE(r.cues[52].label, QStringLiteral("Chaser 1"));
    for (int i = 0; i < 53; ++i) EXPECT_TRUE(r.cues[i].number.endsWith(QStringLiteral(".0"))) << i;
}

// ---- grandMA3 ---------------------------------------------------------------------

namespace {
// The sequences go in unescaped between the document's head and end, so the tests can pass
// malformed markup too.
QString ma3(const QString& sequenzen) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GMA3 DataVersion=\"2.0\">\n") + sequenzen +
           QStringLiteral("</GMA3>\n");
}
}  // namespace

TEST(GrandMa3, SmallExports) {
    const QString eine = ma3(QStringLiteral(
        "<Sequence Name=\"Main &amp; more\" Guid=\"1\">\n"
        "  <Cue No=\"0\" Name=\"OffCue\"><Part Part=\"0\" CueInFade=\"2\"/></Cue>\n"
        "  <Cue Name=\"CueZero\" No=\"0\"/>\n"
        "  <Cue No=\"1\" Name=\" Opening \" TrigType=\"Go\">\n"
        "    <Part Part=\"0\" CueInFade=\"3\" CueOutFade=\"2.5\" CueInDelay=\"0\"/>\n"
        "  </Cue>\n"
        "  <Cue No=\"2.50\" TrigType=\"Follow\"><Part CueInFade=\"0\"/></Cue>\n"
        "  <Cue No=\"3\" Name=\"Tom &amp; Jerry\"/>\n"
        "  <Cue Name=\"ohne Nummer\"/>\n"
        "  <CueZero No=\"9\"/>\n"
        "</Sequence>\n"));
    const QList<ImportedCue> r = parseGrandMa3(eine);
    // Seven elements give three cues: number 0 is dropped twice, the cue without a number once,
    // and CueZero only begins like a Cue element.
    ASSERT_EQ(r.size(), 3);
    // The name is trimmed, a CueInDelay of 0 counts as no delay, and the trigger Go leaves no
    // trace in the notes.
    EXPECT_EQ(r[0], cue("1", "Opening", 3, 2.5, {}, "grandMA3"));
    // Without a name the label is built from the number as written. The fade of 0 stays empty, and
    // Follow goes into the notes.
    EXPECT_EQ(r[1], cue("2.50", "Cue 2.50", {}, {}, {}, "grandMA3 · Follow"));
    EXPECT_EQ(r[2], cue("3", "Tom & Jerry", {}, {}, {}, "grandMA3"));

    // With several sequences the notes name the one a cue comes from; the single "Main & more"
    // above did not appear there. An unnamed sequence adds nothing, and cue 1 of each stays a cue
    // of its own.
    const QString zwei = ma3(QStringLiteral(
        "<Sequence Name=\"Akt 1\"><Cue No=\"1\"><Part CueInDelay=\"1.5\"/></Cue></Sequence>\n"
        "<Sequence Name=\"\"><Cue No=\"1\"/></Sequence>\n"
        "<Sequence Name=\"Akt 2\"><Cue No=\"1\"/></Sequence>\n"));
    const QList<ImportedCue> r2 = parseGrandMa3(zwei);
    ASSERT_EQ(r2.size(), 3);
    EXPECT_EQ(r2[0].notes, QStringLiteral("grandMA3 · Akt 1"));
    EXPECT_EQ(r2[0].delay, 1.5);
    EXPECT_EQ(r2[1].notes, QStringLiteral("grandMA3"));
    EXPECT_EQ(r2[2].notes, QStringLiteral("grandMA3 · Akt 2"));

    // Through the entry, by content under any name.
    const CueImportResult e = parseCueFile(QStringLiteral("export.xml"), eine.toUtf8());
    EXPECT_EQ(e.source, ImportSource::grandma3);
    EXPECT_EQ(e.cues.size(), 3);
}

TEST(GrandMa3, MalformedExportsNeverHangOrCrash) {
    // A part after the cue's end belongs to no cue; unclosed elements read nothing.
    EXPECT_EQ(parseGrandMa3(ma3("<Sequence><Cue No=\"1\"></Cue><Part CueInFade=\"4\"/></Sequence>"))[0].up, std::nullopt);
    EXPECT_TRUE(parseGrandMa3(ma3("<Sequence><Cue No=\"1\">")).isEmpty());
    EXPECT_TRUE(parseGrandMa3(QStringLiteral("<GMA3><Sequence Name=\"x")).isEmpty());
    EXPECT_TRUE(parseGrandMa3(QStringLiteral("<Cue No=\"1\">")).isEmpty());
    // The quote of the name never closes, so no name is taken and the label falls back to the
    // number, which stands before it.
    EXPECT_EQ(parseGrandMa3(ma3("<Sequence><Cue No=\"1\" Name=\"a></Cue></Sequence>"))[0].label, QStringLiteral("Cue 1"));

    // Many cues left open, with parts far away: linear, not quadratic, in the length.
    QString viele = QStringLiteral("<GMA3><Sequence>");
    // Searching for each cue's end anew would walk the rest of the text 20000 times. One part and
    // one closing tag at the very end serve the whole row of cues.
    for (int i = 1; i <= 20000; ++i) viele += QStringLiteral("<Cue No=\"%1\">").arg(i);
    viele += QStringLiteral("<Part CueInFade=\"2\"/></Cue></Sequence>");
    const QList<ImportedCue> r = parseGrandMa3(viele);
    // Asserted because last() and first() need a list that isn't empty.
    ASSERT_EQ(r.size(), 20000);
    EXPECT_EQ(r.last().up, 2.0);
    EXPECT_EQ(r.first().up, 2.0);  // every open cue reaches the same part
}
