/*
 * Checks the import of cues from Ableton Live sets, which are gzip-packed XML. Small sets are put
 * together from text fragments and given either to the XML reader directly or, packed by the gzip
 * helper, to the whole path through unpacking. Locators become cues with a time worked out from
 * the set's tempo; scenes serve only when no usable locator exists. Real sets from the fixtures
 * confirm the same rules, and the last test covers damaged data and the bound on the unpacked
 * size.
 */
#include "fixtures.h"
#include "utils/austausch/cue_import.h"
#include "utils/dateien/entpacken.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// gzip of `stueck` repeated `mal` times, packed piecewise so large contents need no
// large buffer.
QByteArray gzip(const QByteArray& stueck, int mal = 1) {
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own. Z_RLE
    // looks only for runs of one byte, which is quick and enough for the repeated content used
    // here.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_RLE);
    QByteArray aus;
    char puffer[1 << 16];
    for (int i = 0; i < mal; ++i) {
        // next_in is a pointer to non-const data in zlib's interface, but deflate only reads from
        // it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stueck.constData()));
        z.avail_in = uInt(stueck.size());
        // Only the last piece finishes the stream, so all repetitions end up in a single gzip
        // member.
        const int flush = i + 1 == mal ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        // A full buffer means that more output may be waiting, so deflate is called again for the
        // same piece. The last piece also goes on until zlib reports the end of the stream;
        // otherwise the trailer could be missing.
        do {
            z.next_out = reinterpret_cast<Bytef*>(puffer);
            z.avail_out = sizeof puffer;
            rc = deflate(&z, flush);
            aus.append(puffer, qsizetype(sizeof puffer - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    return aus;
}

// Both fragments go in unchanged and neither is required, so a case can leave out the tempo or
// nest its locators as it likes.
QString set(const QString& tempo, const QString& inhalt) {
    return QStringLiteral("<?xml version=\"1.0\"?><Ableton><LiveSet>") + tempo + inhalt +
           QStringLiteral("</LiveSet></Ableton>");
}
// LomId carries a Value as well and comes first, so a reader that took the first Value inside
// Tempo would get 0. The locator below has the same trap.
QString tempo(const char* wert) {
    return QStringLiteral("<Tempo><LomId Value=\"0\" /><Manual Value=\"%1\" /></Tempo>").arg(QLatin1String(wert));
}
QString locator(const char* zeit, const char* name) {
    return QStringLiteral("<Locator Id=\"1\"><LomId Value=\"0\" /><Time Value=\"%1\" /><Name Value=\"%2\" /></Locator>")
        .arg(QLatin1String(zeit), QString::fromUtf8(name));
}

struct Erwartet {
    qint64 ms;
    const char* label;
};

void vergleiche(const QList<ImportedCue>& cues, const QList<Erwartet>& erwartet, const char* datei) {
    // Stops here when the sizes differ, since the loop uses one index for both lists. The numbers
    // must run from 1 in the order of time, whatever the order in the set.
    ASSERT_EQ(cues.size(), erwartet.size()) << datei;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i].number, QString::number(i + 1)) << datei;
        EXPECT_EQ(cues[i].timeMs, erwartet[i].ms) << datei << " " << i;
        EXPECT_EQ(cues[i].label, QString::fromUtf8(erwartet[i].label)) << datei << " " << i;
        EXPECT_TRUE(cues[i].notes.isEmpty());
    }
}

}  // namespace

TEST(Ableton, LocatorsBecomeTimedCuesInTimeOrder) {
    // Locator times are in beats: ms = beat * 60000 / tempo, so beat 12 at tempo 90 gives 8000. A
    // missing, zero or unreadable tempo counts as 120, where beat 4 gives 2000. An unreadable time
    // counts as beat 0, but a locator without any time is dropped. Names are unescaped exactly
    // once, so a doubly escaped ampersand keeps one level.
    struct Fall {
        const char* name;
        QString xml;
        QList<Erwartet> erwartet;
    } faelle[] = {
        {"tempo 90, beat 12", set(tempo("90"), "<Locators><Locators>" + locator("12", "A") + "</Locators></Locators>"),
         {{8000, "A"}}},
        {"no tempo: 120", set("", locator("16", "B")), {{8000, "B"}}},
        {"sorted by time", set(tempo("120"), locator("32", "drei") + locator("0", "eins") + locator("16", "zwei")),
         {{0, "eins"}, {8000, "zwei"}, {16000, "drei"}}},
        {"exponent", set(tempo("120"), locator("1.5e2", "x")), {{75000, "x"}}},
        {"no number", set(tempo("120"), locator("1.2.3", "x")), {{0, "x"}}},
        {"escaped name, no name", set(tempo("120"),
                                      locator("2", "Tom &amp;amp; Jerry") +
                                          "<Locator><Time Value=\"4\" /></Locator>"),
         {{1000, "Tom &amp; Jerry"}, {2000, ""}}},
        {"tempo not a number", set(tempo("1.2.3"), locator("4", "x")), {{2000, "x"}}},
        {"tempo zero", set(tempo("0"), locator("4", "x")), {{2000, "x"}}},
        // Older sets keep the tempo only in its automation.
        {"tempo of the automation",
         set("<Tempo><ArrangerAutomation><Events><FloatEvent Time=\"-63072000\" Value=\"60\" /></Events>"
             "</ArrangerAutomation></Tempo>",
             locator("3", "x")),
         {{3000, "x"}}},
        {"locator without time is skipped", set(tempo("120"), "<Locator><Name Value=\"weg\" /></Locator>" + locator("2", "da")),
         {{1000, "da"}}},
    };
    for (const Fall& f : faelle) vergleiche(_abletonAusText(f.xml), f.erwartet, f.name);

    // The same set as the first case, this time packed, so that unpacking and the cue's time text
    // are covered too.
    EXPECT_EQ(parseAbleton(gzip(set(tempo("90"), locator("12", "A")).toUtf8())).first().timecode(),
              QStringLiteral("00:08.0"));
}

TEST(Ableton, WithoutLocatorsTheSessionScenesAreRead) {
    const auto szenen = [](const QStringList& namen) {
        QString s = QStringLiteral("<Scenes>");
        for (const QString& n : namen) s += QStringLiteral("<Scene Id=\"0\"><Name Value=\"%1\" /></Scene>").arg(n);
        // The locator without a time yields no cue, so it must not keep the scenes from being
        // read.
        return _abletonAusText(set(tempo("120"), "<Locator><Name Value=\"ohne Zeit\"/></Locator>" + s + "</Scenes>"));
    };
    // Blank scenes at the end are dropped, which leaves three of five. A blank one between named
    // scenes stays and is labelled by its position, so "Finale" is still scene 3.
    const QList<ImportedCue> r = szenen({"Intro", "", "Finale", " ", ""});
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].number, QStringLiteral("1"));
    EXPECT_EQ(r[0].label, QStringLiteral("Intro"));
    EXPECT_EQ(r[1].label, QStringLiteral("Szene 2"));
    EXPECT_EQ(r[2].label, QStringLiteral("Finale"));
    EXPECT_EQ(r[2].notes, QStringLiteral("Ableton: scene 3"));
    EXPECT_FALSE(r[0].timeMs);

    // When no scene has a name, nothing is dropped and all eight get a label from their position.
    const QList<ImportedCue> leer = szenen(QStringList(8, QString()));
    ASSERT_EQ(leer.size(), 8);
    EXPECT_EQ(leer[7].label, QStringLiteral("Szene 8"));

    EXPECT_TRUE(_abletonAusText(set(tempo("120"), "")).isEmpty());
}

TEST(Ableton, RealSets) {
    vergleiche(parseCueFile(QStringLiteral("example-120.als"), fixture("example-120.als")).cues,
               {{0, "mirvs - his track你好"}, {200000, "comfort - other track"}, {216000, "comfort - yo"},
                {324000, "sh1n - track"}, {464000, "stm - ggr"}, {604000, "heart - ID"}, {716000, "ID - ID"},
                {840000, ""}, {1000000, ""}, {1189054, "track - this track"}, {1392000, "another track"},
                {1512000, "another track"}, {1656000, "another track"}, {1792000, "tids track"}, {3904000, "sd"}},
               "example-120");
    // The first locators are those of example-120 at a faster tempo: 200000 * 120 / 140 =
    // 171428.57, rounded to 171429.
    vergleiche(parseAbleton(fixture("example-140.als")),
               {{0, "mirvs - his track你好"}, {171429, "comfort - other track"}, {185143, "comfort - yo"},
                {277714, "sh1n - track"}, {397714, "stm - ggr"}, {3620571, "sd"}},
               "example-140");
    // The set's own tempo of 120; its tempo automation is not followed.
    vergleiche(parseAbleton(fixture("L12-automation.als")),
               {{0, "A"}, {2000, "B"}, {3000, "D"}, {4000, "C"}, {5000, "Z"}, {7000, "E"}}, "L12");
    // Live 8 keeps its 95.3 beats per minute in the automation.
    vergleiche(parseAbleton(fixture("live8-patch-markers-noauto.als")), {{125918, "b"}, {200210, "c"}}, "live8");
    vergleiche(parseAbleton(fixture("markers-malformed-no-master-ae.als")),
               {{2000, "aa"}, {18000, "bb"}, {30000, "cc"}}, "malformed");

    // parseCueFile turns a read error into a message with an unknown source, so its callers need
    // not catch anything.
    const CueImportResult junk = parseCueFile(QStringLiteral("junk.als"), fixture("junk.als"));
    EXPECT_EQ(junk.source, ImportSource::unknown);
    EXPECT_EQ(junk.message, QStringLiteral("Fehler beim Lesen: gzip: keine gzip-Daten."));
}

TEST(Ableton, DamagedAndOversizedGzipIsRefused) {
    const QByteArray gut = gzip(set(tempo("120"), locator("4", "x")).toUtf8());
    ASSERT_EQ(parseAbleton(gut).size(), 1);

    // A gzip file may hold several members in a row. The locator is split across two of them and
    // can only be read if both are unpacked and joined; beat 2 at the default 120 gives 1000 ms.
    const QByteArray zweiTeile = gzip("<Locator><Time Value=\"2\" />") + gzip("<Name Value=\"y\" /></Locator>");
    EXPECT_EQ(parseAbleton(zweiTeile).value(0).timeMs, 1000);

    QByteArray kaputt = gut;
    // Flips some bits of one byte in the middle, leaving length and header intact. The other cases
    // cut into the data before the 8-byte trailer, stop just behind the 10-byte header, or consist
    // of the two magic bytes alone.
    kaputt[kaputt.size() / 2] = char(kaputt[kaputt.size() / 2] ^ 0x55);
    for (const QByteArray& b : {gut.left(gut.size() - 10), gut.left(12), kaputt, QByteArray("\x1F\x8B")}) {
        const CueImportResult r = parseCueFile(QStringLiteral("set.als"), b);
        ASSERT_TRUE(r.message);
        EXPECT_TRUE(r.message->startsWith(QStringLiteral("Fehler beim Lesen: gzip: "))) << r.message->toStdString();
    }

    // The bound itself is still allowed: exactly 4096 bytes pass, 5000 do not.
    EXPECT_THROW(gunzip(gzip(QByteArray(5000, 'x')), 4096), UnlesbarFehler);
    EXPECT_EQ(gunzip(gzip(QByteArray(4096, 'x')), 4096).size(), 4096);
    // A small file that unpacks to far more than its bound: refused once the bound is passed.
    const QByteArray bombe = gzip(QByteArray(1 << 20, '\0'), 64);
    ASSERT_LT(bombe.size(), 1 << 17);
    try {
        gunzip(bombe, 1 << 20);
        ADD_FAILURE() << "no error";
    } catch (const UnlesbarFehler& e) {
        // The size in the message comes from the limit passed in, 1 << 20 bytes, not from the
        // content's real size.
        EXPECT_STREQ(e.what(), "gzip: Der entpackte Inhalt ist größer als 1 MiB.");
    }
}
