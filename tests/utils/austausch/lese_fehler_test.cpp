// The readers' error details in both languages: every way a foreign file can fail
// gives a German text and its English twin, and the import's message carries each in
// its own language.

#include "plist_bauer.h"
#include "utils/austausch/binary_plist.h"
#include "utils/austausch/cue_import.h"
#include "utils/austausch/lese_fehler.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/dateien/entpacken.h"

#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using namespace kulisso;
using kulisso::test::ArchivBauer;
using kulisso::test::PlistBauer;

namespace {

// The 32-byte trailer of a binary property list.
QByteArray plistTrailer(int offsetGroesse, int refGroesse, qint64 anzahl, qint64 wurzel, qint64 tabelle) {
    // Six zero bytes, two size bytes and three 8-byte numbers make 6 + 2 + 24 = 32. The values go
    // in unchecked, so a test can write sizes and positions that no sound file has.
    QByteArray t(6, '\0');
    t.append(char(offsetGroesse));
    t.append(char(refGroesse));
    for (const qint64 v : {anzahl, wurzel, tabelle}) {
        char be[8];
        // The format stores its numbers big-endian, whatever the machine's order.
        qToBigEndian(quint64(v), be);
        t.append(be, 8);
    }
    return t;
}

// A property list of hand-written object bytes (starting at offset 8), an offset
// table of one byte per entry right behind them, and its trailer.
QByteArray handPlist(const QByteArray& objekte, const QList<int>& offsets, qint64 wurzel = 0) {
    QByteArray b = QByteArray("bplist00") + objekte;
    // The table starts where the objects end: one object byte after the 8-byte header puts it at
    // 9. `wurzel` is an index into this table, not a file position, and an offset has to stay
    // below 256 to fit its single byte.
    const qint64 tabelle = b.size();
    for (const int o : offsets) b.append(char(o));
    return b + plistTrailer(1, 1, offsets.size(), wurzel, tabelle);
}

QByteArray gzipVon(const QByteArray& daten) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper.
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Room for the worst case, so that one call with Z_FINISH can end the stream; the unused tail
    // is cut off by total_out afterwards.
    QByteArray aus(int(deflateBound(&z, uLong(daten.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten.constData()));
    z.avail_in = uInt(daten.size());
    z.next_out = reinterpret_cast<Bytef*>(aus.data());
    z.avail_out = uInt(aus.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    aus.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return aus;
}

// The archive holds the sheet alone, without a workbook part; the sheet errors expected below show
// that the reader still gets to it.
QByteArray xlsxMitBlatt(const QByteArray& blatt) {
    return zipPacken({{QStringLiteral("xl/worksheets/sheet1.xml"), blatt}});
}

QByteArray blattMit(const QByteArray& zeilen) {
    return QByteArray("<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                      "<sheetData>") + zeilen + "</sheetData></worksheet>";
}

// A QLab workspace whose one cue is named by a string object that wraps itself.
QByteArray qlabMitStringSchleife() {
    ArchivBauer a;
    // The entry needs its index before its content can point at it: reserve first, then fill it
    // with a reference to itself. Following NSString from there leads back to the same entry
    // without end.
    const int schleife = a.reserviere();
    a.fuelleObjekt(schleife, QStringLiteral("NSMutableString"), {{QStringLiteral("NSString"), a.ref(schleife)}});
    const int cue = a.objekt(QStringLiteral("AudioCue"), {{QStringLiteral("name"), a.ref(schleife)}});
    const int liste = a.objekt(QStringLiteral("CueList"), {{QStringLiteral("name"), a.ref(a.text(QStringLiteral("Main")))},
                                                         {QStringLiteral("cues"), a.ref(a.array({cue}))}});
    const int wurzel = a.objekt(QStringLiteral("Workspace"), {{QStringLiteral("cues"), a.ref(a.array({liste}))}});
    return test::qlabWorkspace(a.bytes(wurzel));
}

// Whether a text holds the marks of German writing: umlauts, ß or German quotes.
bool klingtDeutsch(const QString& s) {
    // The closing quote of German is left out of the set because the English messages use the same
    // character as their opening quote. A German text without any of these marks, such as "gzip:
    // keine gzip-Daten.", returns false.
    for (const QChar c : s)
        if (QStringLiteral("äöüÄÖÜß„").contains(c)) return true;
    return false;
}

}  // namespace

// Each failing file through the import's one entry: the German and the English message
// in full (or, where a library adds its own words, their beginning).
TEST(LeseFehler, EveryReaderErrorOfAFileInBothLanguages) {
    struct Fall {
        const char* name;
        QString datei;
        QByteArray bytes;
        QString de;
        QString en;
        bool nurAnfang = false;
    };

    // Each file gets its own builder, since a builder keeps adding to one object table. Here the
    // root is the integer 1 where the reader expects a dictionary.
    PlistBauer keinWoerterbuch;
    const QByteArray archivkopfZahl = keinWoerterbuch.bytes(keinWoerterbuch.ganz(1));
    PlistBauer leer;
    const QByteArray ohneObjects = leer.bytes(leer.dict({}));
    PlistBauer weit;
    // The key becomes object 0 and the dictionary object 1, which makes the table two entries long
    // and index 7 a miss.
    const int schluessel = weit.ascii("$objects");
    // The value refers to entry 7 of a table of two.
    const QByteArray verweisInsLeere = weit.bytes(weit.dict({{schluessel, 7}}));

    // 40 strings of 14 characters each starting one byte after the other: every byte is
    // read 14 times over.
    QList<int> ueberlappend;
    // Offsets 8 to 47 each point at a 0x5E byte, the marker of an ASCII string of 14 characters.
    // The last string ends at 62, well inside the file of 8 + 40 + 40 + 32 = 120 bytes, so the
    // overlap is what fails and not a read past the end.
    for (int i = 0; i < 40; ++i) ueberlappend << 8 + i;
    const QByteArray gesetzt = gzipVon("<Ableton><LiveSet><Locators/></LiveSet></Ableton>");
    QByteArray gzipKaputt = gesetzt;
    // Bytes 12 and 13 lie in the compressed data behind the 10-byte gzip header, so the file still
    // passes as gzip and fails while unpacking.
    gzipKaputt[12] = char(0xFF);
    gzipKaputt[13] = char(0xFF);
    QByteArray ueberXfd;
    // One cell more than kMaxSpalten. The cells carry no `r` reference, so the reader has to count
    // them to notice.
    for (int i = 0; i <= kMaxSpalten; ++i) ueberXfd += "<c><v>1</v></c>";

    const QString p = QStringLiteral("PlistException: ");
    // The handmade lists fail by their bytes. Offset 2 points into the header, root 5 misses a
    // table of one entry, and 0x70 has the type 7. 0x5F says that a length object follows, but
    // 0x20 is no integer. In AF 11 03 E8 an array takes its count from the 2-byte integer 0x03E8 =
    // 1000; its references would start at 8 + 4 = 12 in a file of 8 + 4 + 1 + 32 = 45 bytes.
    // Cutting 12 bytes off the gzip removes its 8-byte trailer and the last 4 bytes of compressed
    // data.
    const QList<Fall> faelle = {
        {"plist too short", "Show.qlab5", QByteArray("bplist00") + QByteArray(10, '\0'),
         p + "Datei zu kurz für eine Property-List.", p + "File too short for a property list."},
        {"no plist header", "Show.qlab5", QByteArray(60, 'x'),
         p + "Kein „bplist\"-Kopf, also keine binäre Property-List.",
         p + "No \"bplist\" header, so not a binary property list."},
        {"pointer sizes", "Show.qlab5", QByteArray("bplist00\x08") + plistTrailer(0, 1, 1, 0, 8),
         p + "Unplausible Zeigergrößen im Trailer.", p + "Implausible pointer sizes in the trailer."},
        {"table outside", "Show.qlab5", QByteArray("bplist00\x08") + plistTrailer(1, 1, 1, 0, 1000),
         p + "Objekttabelle liegt außerhalb der Datei.", p + "Object table lies outside the file."},
        {"pointer outside", "Show.qlab5", handPlist("\x08", {2}), p + "Objektzeiger außerhalb der Datei.",
         p + "Object pointer outside the file."},
        {"root nowhere", "Show.qlab5", handPlist("\x08", {8}, 5), p + "Wurzelobjekt zeigt ins Leere.",
         p + "Root object points nowhere."},
        {"unknown type", "Show.qlab5", handPlist("\x70", {8}), p + "Unbekannter Objekttyp 0x7.",
         p + "Unknown object type 0x7."},
        {"length not a number", "Show.qlab5", handPlist("\x5F\x20", {8}), p + "Längenangabe ist keine Zahl.",
         p + "Length marker is not a number."},
        {"overlapping objects", "Show.qlab5", handPlist(QByteArray(40, '\x5E'), ueberlappend),
         p + "Objekte überlappen sich, die Property-List ist beschädigt.",
         p + "Objects overlap, the property list is damaged."},
        {"count beyond the data", "Show.qlab5", handPlist(QByteArray("\xAF\x11\x03\xE8", 4), {8}),
         "Bereichsfehler: 1000 Bytes ab Stelle 12 verlangt, die Daten haben 45.",
         "Range error: 1000 bytes asked for at offset 12, the data has 45."},
        {"archive header a number", "Show.qlab5", archivkopfZahl, p + "Archivkopf ist kein Wörterbuch.",
         p + "Archive header is not a dictionary."},
        {"no $objects", "Show.qlab5", ohneObjects, p + "Kein $objects im Archiv.", p + "No $objects in the archive."},
        {"reference outside the table", "Show.qlab5", verweisInsLeere,
         "Bereichsfehler: 1 Bytes ab Stelle 7 verlangt, die Daten haben 2.",
         "Range error: 1 bytes asked for at offset 7, the data has 2."},
        {"string wraps itself", "Show.qlab5", qlabMitStringSchleife(), p + "NSString-Verweise laufen im Kreis.",
         p + "NSString references run in a circle."},
        {"not gzip", "Set.als", "not packed", "gzip: keine gzip-Daten.", "gzip: no gzip data."},
        {"gzip cut short", "Set.als", gesetzt.left(gesetzt.size() - 12), "gzip: die Daten enden vorzeitig.",
         "gzip: the data ends early."},
        {"gzip damaged", "Set.als", gzipKaputt, "gzip: ", "gzip: ", true},
        {"not a zip", "Cues.xlsx", "PK but nothing more", "Zip: ", "Zip: ", true},
        {"part not UTF-8", "Cues.xlsx", zipPacken({{QStringLiteral("xl/workbook.xml"), "<workbook>\xFF\xFE</workbook>"}}),
         "„xl/workbook.xml“ ist kein gültiges UTF-8.", "“xl/workbook.xml” is not valid UTF-8."},
        {"broken XML", "Cues.xlsx", xlsxMitBlatt("<worksheet><sheetData><row></sheetData>"),
         "„xl/worksheets/sheet1.xml“, Zeile 1: ", "“xl/worksheets/sheet1.xml”, line 1: ", true},
        {"cell beyond XFD", "Cues.xlsx", xlsxMitBlatt(blattMit("<row><c r=\"XFE1\"><v>1</v></c></row>")),
         "Zelle „XFE1“ liegt jenseits der Spalte XFD.", "Cell “XFE1” lies beyond column XFD."},
        {"row beyond XFD", "Cues.xlsx", xlsxMitBlatt(blattMit("<row>" + ueberXfd + "</row>")),
         "Eine Zeile reicht über die Spalte XFD hinaus.", "A row reaches beyond column XFD."},
    };
    for (const Fall& f : faelle) {
        const CueImportResult r = parseCueFile(f.datei, f.bytes);
        EXPECT_TRUE(r.cues.isEmpty()) << f.name;
        ASSERT_TRUE(r.message && r.messageEn) << f.name;
        const QString de = QStringLiteral("Fehler beim Lesen: ") + f.de;
        const QString en = QStringLiteral("Error while reading: ") + f.en;
        if (f.nurAnfang) {
            EXPECT_TRUE(r.message->startsWith(de)) << f.name << ": " << r.message->toStdString();
            EXPECT_TRUE(r.messageEn->startsWith(en)) << f.name << ": " << r.messageEn->toStdString();
        } else {
            EXPECT_EQ(*r.message, de) << f.name;
            EXPECT_EQ(*r.messageEn, en) << f.name;
        }
        // Also covers the cases compared by their beginning alone, whose remaining text could
        // otherwise stay German unnoticed.
        EXPECT_FALSE(klingtDeutsch(*r.messageEn)) << f.name << ": " << r.messageEn->toStdString();
    }
}

// Errors the files above cannot reach cheaply (bounds of hundreds of MiB) raised by the
// readers themselves, with a small bound: `what()` German, the twin English.
TEST(LeseFehler, BoundsOfTheUnpackersInBothLanguages) {
    struct Fall {
        const char* name;
        std::function<void()> lesen;
        const char* de;
        const char* en;
    };
    // 2 MiB against a bound of 1 << 20 bytes, the 1 MiB named in the messages. A run of one letter
    // packs very small, so the size shows up in the unpacked content, not in the packed input.
    const QByteArray gross(2 << 20, 'x');
    const QList<Fall> faelle = {
        {"gzip beyond its bound", [&] { gunzip(gzipVon(gross), 1 << 20); },
         "gzip: Der entpackte Inhalt ist größer als 1 MiB.", "gzip: The unpacked content is larger than 1 MiB."},
        {"zip entry beyond its bound",
         [&] { ZipLeser(zipPacken({{QStringLiteral("a.xml"), gross}})).eintrag(QStringLiteral("a.xml"), 1 << 20); },
         "Zip: „a.xml“: Der entpackte Inhalt ist größer als 1 MiB.",
         "Zip: “a.xml”: The unpacked content is larger than 1 MiB."},
        {"plain reader error", [] { throw PlistException(QStringLiteral("x")); }, "PlistException: x",
         "PlistException: x"},
    };
    for (const Fall& f : faelle) {
        try {
            f.lesen();
            // Reached when nothing was thrown; without it such a case would pass silently.
            ADD_FAILURE() << f.name << ": no error";
        } catch (const std::exception& e) {
            // Caught by the base class, so fehlerText has to find the English twin behind a plain
            // std::exception. For the last case, built from one text, both languages give the
            // same.
            EXPECT_EQ(fehlerText(e, false), QString::fromUtf8(f.de)) << f.name;
            EXPECT_EQ(fehlerText(e, true), QString::fromUtf8(f.en)) << f.name;
        }
    }
    // An error from elsewhere has only its one text, in both languages.
    const std::runtime_error fremd("zip: whatever");
    EXPECT_EQ(fehlerText(fremd, true), QStringLiteral("zip: whatever"));
}

// The declared size lets a reader refuse an oversized entry before inflating it.
TEST(LeseFehler, ZipDeclaresEntrySizes) {
    const ZipLeser zip(zipPacken({{QStringLiteral("a.xml"), QByteArray(5000, 'a')}, {QStringLiteral("leer"), QByteArray()}}));
    EXPECT_EQ(zip.groesse(QStringLiteral("a.xml")), 5000);
    EXPECT_EQ(zip.groesse(QStringLiteral("leer")), 0);
    // A missing entry has no size, which keeps it apart from an empty one with size 0.
    EXPECT_EQ(zip.groesse(QStringLiteral("fehlt")), std::nullopt);
}
