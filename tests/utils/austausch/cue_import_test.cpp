/*
 * Checks how a cue list is recognised from its file name and content, and how the import's small
 * text helpers and records behave. detectSource is tried with a table of names and contents, the
 * helpers with single strings, and parseCueFile with whole files, which ties recognition and
 * reading together. No test shares state with another, so their order is free.
 */
#include "utils/austausch/cue_import.h"

#include <gtest/gtest.h>

using namespace kulisso;
using S = ImportSource;

namespace {
// Gives the source as text, so that a failed comparison prints a word instead of a number. A new
// source needs its own case here: two values without one would both give "?" and compare as equal.
const char* name(S s) {
    switch (s) {
    case S::eosAscii: return "eosAscii";
    case S::csv: return "csv";
    case S::ableton: return "ableton";
    case S::qlab: return "qlab";
    case S::grandma3: return "grandma3";
    case S::unknown: return "unknown";
    }
    return "?";
}
}  // namespace

TEST(CueImportDetection, ByNameAndContentInRuleOrder) {
    const QByteArray plist = QByteArray("bplist00") + QByteArray(40, '\0');
    // The length is given because the zero byte would otherwise end the array before "rest".
    const QByteArray gzip("\x1F\x8B\x08\x00rest", 8);
    // Many cases set name against content, or differ from a neighbour in one detail. The endings
    // .als, .xlsx and .qlab5 win over the text "Cue 1", but the plist header wins over .csv. "<MA
    // a=1>" needs the ending .xml to count as grandMA, and with a comma instead of the equals sign
    // the .dat file passes as a table.
    struct Fall {
        const char* datei;
        QByteArray inhalt;
        S erwartet;
    } faelle[] = {
        {"Show.ALS", "Cue 1", S::ableton},
        {"liste.xlsx", "Cue 1", S::csv},
        {"Show.QLAB5", "kein plist", S::qlab},
        {"irgendwas.csv", plist, S::qlab},
        {"x.asc", gzip, S::ableton},
        {"x.asc", QByteArray("bplist00"), S::unknown},  // 8 bytes are not enough for a plist
        {"seq.txt", "<?xml?>\n<GMA3 DataVersion=\"1\">", S::grandma3},
        {"seq.xml", "<?xml?><MA major=\"2\">", S::grandma3},
        {"seq.xml", "<x>www.malighting.com</x>", S::grandma3},
        {"seq.dat", "<MA a=1>", S::unknown},
        {"seq.dat", "<MA a,1>", S::csv},
        {"show.asc", "  Ident 3:0\n", S::eosAscii},
        {"show.asc", "\xEF\xBB\xBFIdent 3:0\r\nManufacturer ETC, Inc\r\n", S::eosAscii},
        {"show.asc", "ident 3:0\n", S::unknown},
        {"show.asc", "x\n\t$$cue 1\n", S::eosAscii},
        {"show.asc", "CUE\n", S::eosAscii},
        {"show.asc", "$$$Cue 1\n", S::unknown},
        {"show.asc", "Cue1\n", S::unknown},
        {"show.txt", "\r\rCue 5\r", S::eosAscii},
        {"wörter.txt", "eins\nzwei\n", S::csv},
        {"wörter.md", "eins\nzwei\n", S::unknown},
        {"tabelle.dat", "a;b", S::csv},
        {"tabelle.dat", "a\tb", S::csv},
        {"leer", "", S::unknown},
    };
    for (const Fall& f : faelle)
        EXPECT_STREQ(name(detectSource(QString::fromUtf8(f.datei), f.inhalt)), name(f.erwartet)) << f.datei << " " << f.inhalt.toStdString();

    // Only the first 4000 bytes are looked at.
    EXPECT_EQ(detectSource(QStringLiteral("x.dat"), QByteArray(4000, 'x') + "<GMA3"), S::unknown);
    // 3995 + 5 = 4000, so the mark ends exactly on the last byte that is looked at.
    EXPECT_EQ(detectSource(QStringLiteral("x.dat"), QByteArray(3995, 'x') + "<GMA3"), S::grandma3);
}

TEST(CueImportRecords, TimecodeLabelsAndOk) {
    const auto tc = [](std::optional<qint64> ms) {
        ImportedCue c;
        c.timeMs = ms;
        return c.timecode();
    };
    EXPECT_EQ(tc(65300), QStringLiteral("01:05.3"));
    EXPECT_EQ(tc(3000), QStringLiteral("00:03.0"));
    EXPECT_EQ(tc(600000), QStringLiteral("10:00.0"));
    // Minutes run on past 59 and don't turn into hours.
    EXPECT_EQ(tc(6000000), QStringLiteral("100:00.0"));
    // 119.96 s has to be rounded to 120.0 before it is split. Splitting first would leave 59.96 s,
    // shown as "01:60.0".
    EXPECT_EQ(tc(119960), QStringLiteral("02:00.0"));
    EXPECT_EQ(tc(0), QStringLiteral("00:00.0"));
    // No time gives an empty text, which keeps it apart from a cue at zero.
    EXPECT_EQ(tc(std::nullopt), QString());

    EXPECT_EQ(label(S::eosAscii), QStringLiteral("ETC EOS / USITT-ASCII"));
    EXPECT_EQ(label(S::ableton), QStringLiteral("Ableton Live (Locators / Session-Szenen)"));
    EXPECT_EQ(label(S::unknown), QStringLiteral("Unbekannt"));

    CueImportResult r;
    // Success takes both, at least one cue and no message; the steps below change one at a time.
    EXPECT_FALSE(r.ok());
    r.cues.append(ImportedCue{});
    EXPECT_TRUE(r.ok());
    r.message = QStringLiteral("x");
    EXPECT_FALSE(r.ok());
}

TEST(CueImportText, UnquoteFirstNumTimesAndEntities) {
    EXPECT_EQ(_unquote(QStringLiteral("  \"Er sagt \"\"Licht!\"\"\"\u00A0")), QStringLiteral("Er sagt \"Licht!\""));
    // A single quote is not a pair and stays.
    EXPECT_EQ(_unquote(QStringLiteral("\"")), QStringLiteral("\""));
    // Doubled quotes are halved even without quotes around the text, and a byte order mark is
    // trimmed like a space.
    EXPECT_EQ(_unquote(QStringLiteral("\uFEFF a\"\"b ")), QStringLiteral("a\"b"));

    // first stops at the colon, while zeit weighs the parts: 1:30 is 60 + 30 = 90, and 1:02:03 is
    // 3600 + 120 + 3 = 3723. Exponents aren't read, so 1e999 is 1.
    struct Zahl {
        const char* text;
        std::optional<double> first, zeit;
    } zahlen[] = {
        {"2,5s", 2.5, 2.5},
        {"-1", -1, -1},
        {"1:30", 1, 90},
        {"Up 1:30.5 0", 1, 90.5},
        {"1:02:03", 1, 3723},
        {"x7.", 7, 7},
        {"", std::nullopt, std::nullopt},
        {"ohne", std::nullopt, std::nullopt},
        {"1e999", 1, 1},
    };
    for (const Zahl& z : zahlen) {
        EXPECT_EQ(_firstNum(QString::fromUtf8(z.text)), z.first) << z.text;
        EXPECT_EQ(_zeitSekunden(QString::fromUtf8(z.text)), z.zeit) << z.text;
    }
    // A run of digits too long for a real number is no number.
    EXPECT_FALSE(_firstNum(QString(400, QLatin1Char('9'))));

    EXPECT_EQ(_xmlUnescape(QStringLiteral("a &lt;b&gt; &quot;c&quot; &apos;d&apos; &amp;")), QStringLiteral("a <b> \"c\" 'd' &"));
    // Each entity is resolved once. Replacing &amp; before &lt; would turn this into "<".
    EXPECT_EQ(_xmlUnescape(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
    EXPECT_EQ(_xmlUnescape(QStringLiteral("&#33; &x; &")), QStringLiteral("&#33; &x; &"));
}

TEST(CueImportEntry, UnknownAndGrandMa2FilesGiveTheirMessages) {
    const CueImportResult unbekannt = parseCueFile(QStringLiteral("x.md"), "nur Text");
    EXPECT_EQ(unbekannt.source, S::unknown);
    EXPECT_EQ(unbekannt.message, QStringLiteral("Format nicht erkannt."));

    const CueImportResult ma2 = parseCueFile(QStringLiteral("seq.xml"), "<?xml version=\"1.0\"?>\n<MA major_vers=\"3\">");
    // A grandMA2 file keeps the source grandma3 and differs by its message alone.
    EXPECT_EQ(ma2.source, S::grandma3);
    ASSERT_TRUE(ma2.message);
    EXPECT_TRUE(ma2.message->startsWith(QStringLiteral("Das sieht nach einem grandMA2-Export aus.")));

    // Text that is not UTF-8 is read with replacement characters, not refused.
    const CueImportResult kaputt = parseCueFile(QStringLiteral("x.asc"), "Cue 1\nText Licht \xFF\xFE an\n");
    // Stops here if nothing was read, as cues[0] would then be out of range.
    ASSERT_TRUE(kaputt.ok());
    EXPECT_EQ(kaputt.cues[0].label, QStringLiteral("Licht \uFFFD\uFFFD an"));
}
