// Cue tables (delimited text and workbooks) and the table reader under them.

#include "utils/austausch/cue_import.h"
#include "utils/dateien/entpacken.h"
#include "utils/austausch/tabelle_lesen.h"
#include "utils/dateien/eingabe_lesen.h"
#include "utils/host/abschluss.h"
#include "utils/gewerk/tabelle_import.h"
#include "utils/ton_video/utf8_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kulisso;

namespace {

// The part of a cue that most cases compare. gewerk has a default, so an expected cue without
// department is written as {"3", "c"}.
struct Kurz {
    QString nummer;
    QString label;
    std::optional<QString> gewerk = std::nullopt;
};

// Drops times and notes, so a test that cares about them has to look at the ImportedCue itself.
QList<Kurz> kurz(const QList<ImportedCue>& cues) {
    QList<Kurz> k;
    for (const ImportedCue& c : cues) k.append({c.number, c.label, c.gewerk});
    return k;
}

// Needed by the comparison of whole lists: QList compares element by element and finds this
// operator through the namespace of Kurz.
bool operator==(const Kurz& a, const Kurz& b) { return a.nummer == b.nummer && a.label == b.label && a.gewerk == b.gewerk; }
// GoogleTest picks this up by its name and signature to show a Kurz in a failure message; "-"
// stands for no department.
void PrintTo(const Kurz& k, std::ostream* os) {
    *os << "{" << k.nummer.toStdString() << ", " << k.label.toStdString() << ", " << k.gewerk.value_or("-").toStdString() << "}";
}

// The styles come before the sheet and the ids are out of order, so a reader that took the first
// relationship, or guessed the file name, would not find the cells.
const char* kWorkbookRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId7\" Type=\"x/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"x/worksheet\" Target=\"worksheets/blatt_a.xml\"/></Relationships>";
// The first sheet leads through rId3 to blatt_a.xml. The second names rId4, which kWorkbookRels
// does not have; that must not disturb the reading of the first.
const char* kWorkbook =
    "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Cues\" sheetId=\"1\" r:id=\"rId3\"/><sheet name=\"B\" sheetId=\"2\" r:id=\"rId4\"/></sheets></workbook>";

QByteArray sheet(const QString& zeilen) {
    return (QStringLiteral("<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                           "<sheetData>") + zeilen + QStringLiteral("</sheetData></worksheet>")).toUtf8();
}

// The default name is the one kWorkbookRels points to. Another name makes a workbook whose named
// sheet is missing, and mitRels = false leaves out both workbook parts, so the reader has to fall
// back on a fixed name. An empty geteilt adds no shared strings part.
QByteArray mappe(const QByteArray& blatt, const QString& name = QStringLiteral("xl/worksheets/blatt_a.xml"),
                 bool mitRels = true, const QByteArray& geteilt = {}) {
    QList<std::pair<QString, QByteArray>> e;
    if (mitRels) {
        e.append({QStringLiteral("xl/workbook.xml"), kWorkbook});
        e.append({QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels});
    }
    if (!geteilt.isEmpty()) e.append({QStringLiteral("xl/sharedStrings.xml"), geteilt});
    e.append({name, blatt});
    return zipPacken(e);
}

}  // namespace

// ---- Cue tables -------------------------------------------------------------------

TEST(CueTabelle, DelimitersAndRows) {
    // One tab against one comma: the tie goes to the tab. Below, two semicolons beat one comma,
    // and a line without delimiter falls back to the comma.
    EXPECT_EQ(_sniffDelimiter(QStringLiteral("a\tb,c")), QLatin1Char('\t'));
    EXPECT_EQ(_sniffDelimiter(QStringLiteral("a;b;c,d")), QLatin1Char(';'));
    EXPECT_EQ(_sniffDelimiter(QStringLiteral("abc")), QLatin1Char(','));

    QStringList zeilen{QStringLiteral("Titel der Liste")};
    for (int i = 0; i < 19; ++i) zeilen << (i < 10 ? QStringLiteral("1;a") : QStringLiteral("x"));
    EXPECT_EQ(_trennzeichen(zeilen), QLatin1Char(';'));
    // Index 10 is the last line with a semicolon; without it nine of twenty remain, and no
    // delimiter is chosen.
    zeilen[10] = QStringLiteral("y");
    EXPECT_EQ(_trennzeichen(zeilen), std::nullopt);

    EXPECT_EQ(_splitRow(QStringLiteral("1,\"Er sagt \"\"ja\"\", laut\",3"), QLatin1Char(',')),
              (QStringList{"1", "Er sagt \"ja\", laut", "3"}));
    // In _splitRow a quote also opens in the middle of a cell, so the comma in b"c,d"e does not
    // split. The comma at the end yields one more, empty cell.
    EXPECT_EQ(_splitRow(QStringLiteral("a,b\"c,d\"e,"), QLatin1Char(',')), (QStringList{"a", "bc,de", ""}));
    // An empty line is one empty cell, not a row without cells.
    EXPECT_EQ(_splitRow(QString(), QLatin1Char(';')), QStringList{QString()});
}

TEST(CueTabelle, HeaderMatching) {
    // The byte-order mark in front of "Nr." must not keep the first column from being recognised.
    const QMap<QString, int> m = _matchHeader(
        {QStringLiteral("\uFEFFNr."), QStringLiteral("Beschreibung"), QStringLiteral("Einblendzeit"),
         QStringLiteral("Ausblendzeit"), QStringLiteral("Bemerkung")});
    EXPECT_EQ(m.value("number"), 0);
    EXPECT_EQ(m.value("label"), 1);
    EXPECT_EQ(m.value("up"), 2);
    EXPECT_EQ(m.value("down"), 3);
    // A field without column is stored as -1. Were the key simply absent, QMap::value would return
    // 0, which is a real column.
    EXPECT_EQ(m.value("delay"), -1);
    EXPECT_EQ(m.value("notes"), 4);

    // Underscores, doubled blanks and quotes around a heading are ignored in the match. "Fade"
    // alone at index 1 says neither up nor down and is passed over; of the two title columns, "Cue
    // Name" at 4 is taken and "Name" at 5 is not.
    const QMap<QString, int> n = _matchHeader({"Cue_Nr", "Fade", "Fade  In", "\"Follow\"", "Cue Name", "Name"});
    EXPECT_EQ(n.value("number"), 0);
    EXPECT_EQ(n.value("up"), 2);
    EXPECT_EQ(n.value("down"), -1);
    EXPECT_EQ(n.value("delay"), 3);
    EXPECT_EQ(n.value("label"), 4);
}

TEST(CueTabelle, NumbersWithDepartmentPrefixes) {
    // gewerk is nullptr where the prefix gives no department. "xy 3" loses its unknown prefix
    // because a blank sets it apart, while "abc3" is kept whole; a decimal comma becomes a point,
    // so "Cue 12,5" gives "12.5".
    struct Fall {
        const char* text;
        const char* nummer;
        const char* gewerk;
    } faelle[] = {
        {"Q5", "5", "licht"},      {"Cue 12,5", "12.5", nullptr}, {"LX 7", "7", "licht"},   {"12a", "12a", nullptr},
        {" sq 3 ", "3", "audio"},  {"A1.10", "1.10", "audio"},    {"#4", "4", nullptr},      {"Nr.9", "9", nullptr},
        {"vq2", "2", "video"},     {"T1", "1", "technik"},        {"r1", "1", "requisiten"}, {"S1", "1", "sonstige"},
        {"xy 3", "3", nullptr},    {"abc3", "abc3", nullptr},     {"", "", nullptr},         {"7", "7", nullptr},
    };
    for (const Fall& f : faelle) {
        const auto [nummer, gewerk] = cueNummerAusText(QString::fromUtf8(f.text));
        EXPECT_EQ(nummer, QString::fromUtf8(f.nummer)) << f.text;
        // The null pointer has to become nullopt: an empty QString inside the optional would be a
        // different value.
        EXPECT_EQ(gewerk, f.gewerk ? std::optional<QString>(QString::fromUtf8(f.gewerk)) : std::nullopt) << f.text;
    }
}

TEST(CueTabelle, DelimitedFiles) {
    // Q means licht only beside another department's prefix: in a table with Q1 and A1 the cue Q1
    // is light, while in one of Q and bare numbers it stays undecided. A1 is audio even next to a
    // bare number. Rows with only delimiters vanish; a title without number stays.
    struct Fall {
        const char* name;
        const char* text;
        QList<Kurz> erwartet;
    } faelle[] = {
        {"semicolons with a German header",
         "\xEF\xBB\xBFNr.;Beschreibung;Einblendzeit;Ausblendzeit;Bemerkung\r\n1;Einlass;3;2,5;Saal\r\n;;;;\r\n"
         "\"1.10\";\"Er sagt \"\"ja\"\"\";1:30;;\r\n",
         {{"1", "Einlass"}, {"1.10", "Er sagt \"ja\""}}},
        {"no header: number and title only", "Q1,Opening,3,2\nQ2,Close,1,1\n", {{"1", "Opening"}, {"2", "Close"}}},
        {"mixed prefixes", "Cue,Title\nQ1,a\nA1,b\n3,c\n", {{"1", "a", "licht"}, {"1", "b", "audio"}, {"3", "c"}}},
        {"A and a bare number", "Cue\tTitle\nA1\ta\n2\tb\n", {{"1", "a", "audio"}, {"2", "b"}}},
        {"Q and bare numbers stay undecided", "Q1;a\nQ2;b\n3;c\n", {{"1", "a"}, {"2", "b"}, {"3", "c"}}},
        {"title without number stays", "Cue;Titel\n;nur Titel\n12a;x\n", {{"", "nur Titel"}, {"12a", "x"}}},
        {"one word per line", "eins\nzwei\n", {{"eins", ""}, {"zwei", ""}}},
        {"nothing", " \n\r\n", {}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(kurz(parseDelimited(QString::fromUtf8(f.text))), f.erwartet) << f.name;

    // Here the times themselves are checked: "2,5" is 2.5 and "1:30" is 90 seconds. An "x" in a
    // time column leaves that time unset without losing the cue.
    const QList<ImportedCue> zeiten =
        parseDelimited(QStringLiteral("Nr.;Beschreibung;Einblendzeit;Ausblendzeit;Wait;Bemerkung\n1;a;3;2,5;1:30;Saal\n2;b;;x;;\n"));
    ASSERT_EQ(zeiten.size(), 2);
    EXPECT_EQ(zeiten[0].up, 3.0);
    EXPECT_EQ(zeiten[0].down, 2.5);
    EXPECT_EQ(zeiten[0].delay, 90.0);
    EXPECT_EQ(zeiten[0].notes, QStringLiteral("Saal"));
    EXPECT_FALSE(zeiten[1].up || zeiten[1].down || zeiten[1].delay);
    // Without a known column the times are not read.
    EXPECT_FALSE(parseDelimited(QStringLiteral("Q1,Opening,3,2")).first().up);
}

// ---- Table reader -----------------------------------------------------------------

TEST(TabelleLesen, DelimitedText) {
    // This reader takes a quote as opening only at the very start of a cell, unlike _splitRow
    // above: in a, "b,c" the blank comes first, so the comma splits and both quotes stay as text.
    // It also keeps an empty line as a row with one empty cell, which parseDelimited drops.
    struct Fall {
        const char* name;
        const char* text;
        Tabelle erwartet;
    } faelle[] = {
        {"semicolons win", "a;b;c,d\n", {{"a", "b", "c,d"}}},
        {"tab wins a tie", "a\tb;c\n", {{"a", "b;c"}}},
        {"no delimiter: comma", "abc\n", {{"abc"}}},
        {"quoted comma", "a,\"b,c\",d", {{"a", "b,c", "d"}}},
        {"quote after a blank is plain", "a, \"b,c\",d", {{"a", "\"b", "c\"", "d"}}},
        {"doubled quote", "\"x\"\"y\"", {{"x\"y"}}},
        {"line break in quotes; text after the closing quote", "\"a\nb\"c,d\r\ne", {{"a\nbc", "d"}, {"e"}}},
        {"empty line, final break", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"byte-order mark; blanks inside quotes are trimmed", "\xEF\xBB\xBF x ;\" y \" ", {{"x", "y"}}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(tabelleAusText(QString::fromUtf8(f.text)), f.erwartet) << f.name;
}

TEST(TabelleLesen, FilesByExtensionAndEncoding) {
    QTemporaryDir dir;
    // Returns the path. The QFile is closed as the lambda ends, so the content is on disk before
    // the reader opens it.
    const auto schreibe = [&](const char* name, const QByteArray& inhalt) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return f.fileName();
    };
    // The bytes F6, DF and FC do not form valid UTF-8 here, so the text is read as Latin-1. The
    // literal is split before "e" because the hex escape would otherwise take that letter as a
    // further digit.
    EXPECT_EQ(tabelleLesen(schreibe("latin.csv", "Gr\xF6\xDF" "e;T\xFCr\n")), (Tabelle{{"Größe", "Tür"}}));
    EXPECT_EQ(tabelleLesen(schreibe("utf8.TXT", "Gr\xC3\xB6\xC3\x9F" "e\tx\n")), (Tabelle{{"Größe", "x"}}));
    // The extension decides, not the content: "a;b" would read well as a csv file. tabelleLesen
    // answers unknown types, damage and missing files alike with nullopt and throws nothing.
    EXPECT_EQ(tabelleLesen(schreibe("liste.ods", "a;b")), std::nullopt);
    EXPECT_EQ(tabelleLesen(schreibe("kaputt.xlsx", "PK nicht wirklich")), std::nullopt);
    EXPECT_EQ(tabelleLesen(dir.filePath(QStringLiteral("fehlt.csv"))), std::nullopt);
    EXPECT_EQ(tabelleLesen(schreibe("gut.xlsx", mappe(sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>")))),
              (Tabelle{{"a"}}));
}

TEST(TabelleLesen, WorkbookCellsAndSheets) {
    // Cells refer to these texts by position, from 0. The second is split into formatted runs that
    // have to be joined; the blank after "teilig" is trimmed from the finished cell.
    const QByteArray geteilt =
        "<sst xmlns=\"x\"><si><t>Erster</t></si><si><r><t>Zwei</t></r><r><rPr/><t xml:space=\"preserve\">teilig </t></r></si></sst>";
    // Row numbers jump from 1 to 5, but gaps between rows are not filled, so four rows result. A
    // cell without reference takes the column after the one before it.
    const QByteArray blatt = sheet(
        "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"D1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"5\"><c r=\"A5\"><v>12.0</v></c><c><v>12.50</v></c><c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c>"
        "<c t=\"s\"><v>9</v></c><c t=\"s\"><v>x</v></c><c t=\"inlineStr\"><is><t> in</t><t>line </t></is></c>"
        "<c r=\"a5\"><v>ersetzt</v></c></row>"
        "<row r=\"6\"/>"
        "<row r=\"7\"><c r=\"7\"><v>ohne Buchstaben</v></c><c r=\"XFD7\"><v>letzte</v></c></row>");
    const Tabelle t = tabelleAusXlsx(mappe(blatt, QStringLiteral("xl/worksheets/blatt_a.xml"), true, geteilt));
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], (QStringList{"", "Erster", "", "Zweiteilig"}));
    // The last cell of row 5 is "a5", in small letters; it goes back to the first column and
    // replaces 12.0. "12.50" stays as written, true becomes "ja", and false, index 9 and index "x"
    // give the three empty cells.
    EXPECT_EQ(t[1], (QStringList{"ersetzt", "12.50", "ja", "", "", "", "inline"}));
    EXPECT_EQ(t[2], QStringList());
    // XFD is 24·676 + 6·26 + 4 = 16384, the last column allowed, so the row is filled with empty
    // cells up to it. The reference "7" has no letters and counts as none, which puts its cell
    // first.
    ASSERT_EQ(t[3].size(), kMaxSpalten);
    EXPECT_EQ(t[3].first(), QStringLiteral("ohne Buchstaben"));
    EXPECT_EQ(t[3].last(), QStringLiteral("letzte"));

    // Without relationships the first sheet is "sheet1.xml"; a target with "/" is absolute.
    const QByteArray einfach = sheet("<row><c><v>1</v></c></row>");
    EXPECT_EQ(tabelleAusXlsx(mappe(einfach, QStringLiteral("xl/worksheets/sheet1.xml"), false)), (Tabelle{{"1"}}));
    // The usual target "worksheets/…" is taken relative to xl/. The replacement works on a copy,
    // so kWorkbookRels keeps its value for the other tests.
    QByteArray absolut = zipPacken({{QStringLiteral("xl/workbook.xml"), kWorkbook},
                                    {QStringLiteral("xl/_rels/workbook.xml.rels"),
                                     QByteArray(kWorkbookRels).replace("worksheets/blatt_a.xml", "/xl/anders.xml")},
                                    {QStringLiteral("xl/anders.xml"), einfach}});
    EXPECT_EQ(tabelleAusXlsx(absolut), (Tabelle{{"1"}}));
    // A named sheet that is missing falls back to sheet1.xml, then to an empty table.
    EXPECT_EQ(tabelleAusXlsx(mappe(einfach, QStringLiteral("xl/worksheets/sheet1.xml"))), (Tabelle{{"1"}}));
    // A workbook with no sheet to be found is an empty table, not an error.
    EXPECT_EQ(tabelleAusXlsx(mappe(einfach, QStringLiteral("xl/worksheets/sonstwo.xml"))), Tabelle());
    // Prefixed elements are not found.
    EXPECT_EQ(tabelleAusXlsx(mappe(sheet("<x:row xmlns:x=\"y\"><c><v>1</v></c></x:row>"))), (Tabelle{}));
}

TEST(TabelleLesen, DamagedWorkbooksAreRefused) {
    // Returns a fixed text when nothing is thrown, so a workbook read by mistake fails the checks
    // with a readable value. Only UnlesbarFehler is caught; another exception fails the test.
    const auto fehler = [](const QByteArray& bytes) -> QString {
        try {
            tabelleAusXlsx(bytes);
        } catch (const UnlesbarFehler& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("kein Fehler");
    };
    EXPECT_TRUE(fehler("kein zip").startsWith(QStringLiteral("Zip: ")));
    // Damage inside a part is reported with that part's name, here for tags that are not closed.
    // The byte FF in the next case cannot occur in UTF-8.
    EXPECT_TRUE(fehler(mappe("<worksheet><sheetData><row>")).contains(QStringLiteral("blatt_a.xml")));
    EXPECT_TRUE(fehler(mappe("<worksheet>\xFF</worksheet>")).contains(QStringLiteral("kein gültiges UTF-8")));
    // A column beyond XFD, however many letters it has, is not read into memory.
    EXPECT_TRUE(fehler(mappe(sheet("<row><c r=\"XFE1\"><v>1</v></c></row>"))).contains(QStringLiteral("XFD")));
    // Twenty letters as digits of base 26 go beyond 64 bits. The bound has to stop the count while
    // the letters are read, since a sum checked afterwards could have wrapped round to a small
    // column.
    EXPECT_TRUE(fehler(mappe(sheet("<row><c r=\"ZZZZZZZZZZZZZZZZZZZZ1\"><v>1</v></c></row>"))).contains(QStringLiteral("XFD")));
    // The second cell has no reference and would land on column 16385, so the bound also has to
    // hold for columns that are merely counted on.
    QString weiter = QStringLiteral("<row><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>");
    EXPECT_TRUE(fehler(mappe(sheet(weiter))).contains(QStringLiteral("XFD")));
    // Many rows each reaching to the last column would fill memory with empty cells.
    QString weit;
    // 300 rows of 16384 cells would be 4,915,200. The bound of 4,000,000 is passed in row 245,
    // though each row by itself is allowed.
    for (int i = 0; i < 300; ++i) weit += QStringLiteral("<row><c r=\"XFD1\"><v>1</v></c></row>");
    EXPECT_TRUE(fehler(mappe(sheet(weit))).contains(QStringLiteral("mehr als 4000000 Zellen")));
    // An entry that unpacks beyond the bound is refused, whatever size it declares.
    const ZipLeser gross(zipPacken({{QStringLiteral("a.xml"), QByteArray(5000, 'x')}}));
    EXPECT_THROW(gross.eintrag(QStringLiteral("a.xml"), 4096), UnlesbarFehler);
    // The bound is inclusive: 5000 bytes pass with a limit of 5000.
    EXPECT_EQ(gross.eintrag(QStringLiteral("a.xml"), 5000)->size(), 5000);
    // A truncated archive.
    const QByteArray gut = mappe(sheet("<row><c><v>1</v></c></row>"));
    // The 30 bytes cut off take in the record at the end of the archive, by which a zip reader
    // finds its entries. Which error follows is left open; only silence would be wrong.
    EXPECT_NE(fehler(gut.left(gut.size() - 30)), QStringLiteral("kein Fehler"));
}

TEST(TabelleLesen, WorkbooksThroughTheCueImport) {
    // Header and rows go the same way as in delimited text: "Fade In" is recognised as the up
    // time, and "A1.10" splits into number and department.
    const QByteArray b = mappe(sheet(
        "<row><c t=\"inlineStr\"><is><t>Cue</t></is></c><c t=\"inlineStr\"><is><t>Titel</t></is></c>"
        "<c t=\"inlineStr\"><is><t>Fade In</t></is></c></row>"
        "<row><c t=\"inlineStr\"><is><t>A1.10</t></is></c><c t=\"inlineStr\"><is><t>Donner</t></is></c><c><v>2.5</v></c></row>"));
    const CueImportResult r = parseCueFile(QStringLiteral("Liste.XLSX"), b);
    ASSERT_TRUE(r.ok());
    // Workbooks report the source csv too; there is no separate check for them by source.
    EXPECT_EQ(r.source, ImportSource::csv);
    EXPECT_EQ(r.cues[0].number, QStringLiteral("1.10"));
    EXPECT_EQ(r.cues[0].gewerk, QStringLiteral("audio"));
    EXPECT_EQ(r.cues[0].up, 2.5);

    // Just the four bytes of a zip signature: the error of the zip reader arrives as a message
    // behind the import's own prefix, not as an exception.
    const CueImportResult kaputt = parseCueFile(QStringLiteral("Liste.xlsx"), "PK\x03\x04");
    ASSERT_TRUE(kaputt.message);
    EXPECT_TRUE(kaputt.message->startsWith(QStringLiteral("Fehler beim Lesen: Zip: ")));
}

// ---- Bounds ---------------------------------------------------------------------------

namespace {

// The German and English text of the error a call raises; empty when it raises none.
template <class F>
std::pair<QString, QString> tabFehler(F&& f) {
    try {
        f();
    } catch (const UnlesbarFehler& e) {
        return {QString::fromUtf8(e.what()), e.englisch()};
    }
    return {};
}

// The peak resident size of this process so far, in MiB.
long tabSpitzeMb() {
    struct rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

}  // namespace

// Both readers of delimited text refuse past the row and the cell bound (lowered here),
// with the bound in the message; at the bounds they read. Rows the department reader
// drops as empty still count their cells, so a line of commas cannot fill memory.
TEST(TabellenGrenzen, ZeilenUndZellenMitGesenktenWerten) {
    // Bounds not named in such a list keep their defaults. Three rows of two cells are just
    // allowed; 3 + 4 = 7 cells are one too many, and ten delimiters alone make 11 cells in a
    // single row.
    const TabellenGrenzen g{.bytes = 1024, .zeilen = 3, .zellen = 6};
    struct Fall {
        const char* name;
        QString text;
        const char* deutsch;  // empty: read
        const char* englisch;
    };
    for (const Fall& f : std::vector<Fall>{
             {"an den Grenzen", "a;b\nc;d\ne;f\n", "", ""},
             {"eine Zeile zu viel", "a\nb\nc\nd\n", "Die Tabelle hat mehr als 3 Zeilen.", "The table has more than 3 rows."},
             {"eine Zelle zu viel", "a;b;c\nd;e;f;g\n", "Die Tabelle hat mehr als 6 Zellen.", "The table has more than 6 cells."},
             {"eine Zeile nur aus Trennern", ";;;;;;;;;;\n", "Die Tabelle hat mehr als 6 Zellen.", "The table has more than 6 cells."},
         }) {
        SCOPED_TRACE(f.name);
        // Both readers get the same text and the same bounds and must answer with the same words.
        for (const auto& lesen : std::vector<std::function<void()>>{[&] { tabelleAusText(f.text, g); },
                                                                    [&] { tabelleZerlegen(f.text, g); }}) {
            const auto [de, en] = tabFehler(lesen);
            EXPECT_EQ(de, QString::fromUtf8(f.deutsch));
            EXPECT_EQ(en, QString::fromUtf8(f.englisch));
        }
    }
    // Four lines pass with a row bound of 2, because the two dropped as empty are not counted as
    // rows. Their cells are: 2 + 2 + 1 + 2 comes to 7, just within the bound.
    EXPECT_EQ(tabelleZerlegen("a;b\n;\n\nc;d\n", {.zeilen = 2, .zellen = 7}), (Tabelle{{"a", "b"}, {"c", "d"}}));
    // A row has at most the columns a workbook has (A … XFD).
    const QString breit = QString(";").repeated(kMaxSpalten - 1) + "x";
    // value(0) yields an empty row if the table is empty, so a failure shows up as a wrong size
    // instead of an access out of range.
    EXPECT_EQ(tabelleAusText(breit).value(0).size(), kMaxSpalten);
    EXPECT_EQ(tabelleZerlegen(breit).value(0).size(), kMaxSpalten);
    EXPECT_EQ(tabFehler([&] { tabelleAusText(";" + breit); }).first, "Eine Zeile der Tabelle hat mehr als 16384 Spalten.");
    EXPECT_EQ(tabFehler([&] { tabelleZerlegen(";" + breit); }).second, "A row of the table has more than 16384 columns.");

    // Workbooks have the row bound too.
    const QByteArray vier = mappe(sheet("<row r=\"1\"/><row r=\"2\"/><row r=\"3\"/><row r=\"4\"/>"));
    EXPECT_EQ(tabelleAusXlsx(vier, {.zeilen = 4}).size(), 4);
    EXPECT_EQ(tabFehler([&] { tabelleAusXlsx(vier, g); }).first, "Die Tabelle hat mehr als 3 Zeilen.");
}

// A file is refused by its size before a byte is read (a sparse file of 200 MB), and a
// path that is no regular file (a fifo, which would block) without waiting.
TEST(TabellenGrenzen, DateiGroesseUndArt) {
    QTemporaryDir dir;
    // The inner block closes the file, so its 2048 bytes are written out before its size is looked
    // at.
    const QString klein = dir.filePath("klein.csv");
    {
        QFile f(klein);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    EXPECT_EQ(tabFehler([&] { tabelleDateiLesen(klein, {.bytes = 1024}); }),
              (std::pair<QString, QString>{"„klein.csv“: Die Datei ist größer als 1 KB und wird nicht gelesen.",
                                           "“klein.csv”: The file is larger than 1 KB and is not read."}));
    // A file of exactly the bound is read. Its 2048 characters have no line break and give one
    // row.
    EXPECT_EQ(tabelleDateiLesen(klein, {.bytes = 2048}).size(), 1);
    const QString riesig = dir.filePath("riesig.csv");
    {
        QFile f(riesig);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::resize(riesig, 200LL * 1024 * 1024));
    // Without bounds of its own the call uses the default of 64 MB. The next line reads the same
    // file through tabelleLesen, which turns this refusal into nullopt.
    EXPECT_EQ(tabFehler([&] { tabelleDateiLesen(riesig); }).first,
              "„riesig.csv“: Die Datei ist größer als 64 MB und wird nicht gelesen.");
    EXPECT_EQ(tabelleLesen(riesig), std::nullopt);
    const QString fifo = dir.filePath("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(tabFehler([&] { tabelleDateiLesen(fifo); }).first, "„fifo.csv“: keine gewöhnliche Datei, nicht gelesen.");
    // The department import takes its text through utf8TextLesen, so that way in has to refuse a
    // fifo as well.
    EXPECT_EQ(tabFehler([&] { utf8TextLesen(fifo); }).first, "„fifo.csv“: keine gewöhnliche Datei, nicht gelesen.");
}

// A rental list of 100,000 fixtures reads, through both readers, within a small
// multiple of its size; a million rows (45 MB, which took more than 3 GB) and a 20 MB
// line of cells are refused by the bounds, and memory stays low on the way. Each read
// runs in a child process of its own, whose growth in peak resident size is measured.
TEST(TabellenGrenzen, GrosseTabellenImKindprozess) {
    QTemporaryDir dir;
    // Writes a header and then the given number of rows, each starting with its index. The text
    // goes out in pieces of about 1 MiB, so the test does not hold a whole list in memory.
    const auto datei = [&](const QString& name, qint64 zeilen, const QByteArray& zeile) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Kanal;Name;Typ;Adresse;Watt;Farbe;Position;Notiz\n");
        QByteArray stueck;
        for (qint64 i = 0; i < zeilen; ++i) {
            stueck += QByteArray::number(i) + zeile;
            if (stueck.size() > (1 << 20)) {
                f.write(stueck);
                stueck.clear();
            }
        }
        f.write(stueck);
        return f.fileName();
    };
    const QString verleih = datei("verleih.csv", 100'000, ";PC 1kW;Stufenlinse;1/101;1000;L201;Zug 3;\"Klappe, Filterrahmen\"\n");
    const QString million = datei("million.csv", 1'000'000, ";a;b;1/1;5;x;y;z\n");
    // The file has to stay below the size bound; otherwise it would be refused for its bytes and
    // the row bound would not be reached.
    ASSERT_LT(QFileInfo(million).size(), kMaxTabelleBytes);
    const QString zeile = dir.filePath("zeile.csv");
    {
        QFile f(zeile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each of the 10 Mi commas becomes "a,", which gives 20 MiB in one line without a break.
        f.write(QByteArray(10 * 1024 * 1024, ',').replace(",", "a,"));
    }
    // lesen is called only in the child. erwartet is searched for in what the child writes to
    // stderr, and hoechstensMb limits how far its peak may grow, in MiB.
    struct Fall {
        const char* name;
        std::function<qint64()> lesen;  // the rows read
        const char* erwartet;           // what the child writes (a regular expression)
        long hoechstensMb;
    };
    // Both readers count the header as a row, hence 100001 for 100,000 fixtures.
    for (const Fall& f : std::vector<Fall>{
             {"Verleihliste als Tabelle", [&] { return qint64(tabelleDateiLesen(verleih).size()); }, "zeilen=100001 ", 150},
             {"Verleihliste als Gewerksliste", [&] { return qint64(tabelleZerlegen(utf8TextLesen(verleih)).size()); },
              "zeilen=100001 ", 150},
             {"eine Million Zeilen", [&] { return qint64(tabelleZerlegen(utf8TextLesen(million)).size()); },
              "mehr als 250000 Zeilen", 400},
             {"20 MB in einer Zeile", [&] { return qint64(tabelleDateiLesen(zeile).size()); }, "mehr als 16384 Spalten", 100},
         }) {
        SCOPED_TRACE(f.name);
        // Only the exit code and stderr come back from the child, so the outcome is printed and
        // the memory check becomes the code: 0 below the limit, 1 otherwise. The statement leaves
        // through _Exit, which runs no exit handlers or static destructors of the test program.
        EXPECT_EXIT(
            {
                const long vorher = tabSpitzeMb();
                qint64 n = -1;
                QString meldung;
                try {
                    // If the read throws, n stays -1 and the message is printed in its place.
                    n = f.lesen();
                } catch (const UnlesbarFehler& e) {
                    meldung = QString::fromUtf8(e.what());
                }
                const long mehr = tabSpitzeMb() - vorher;
                std::fprintf(stderr, "zeilen=%lld %s mehr=%ld MB\n", n, meldung.toUtf8().constData(), mehr);
                std::_Exit(mehr < f.hoechstensMb ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), f.erwartet);
    }
}

// Small workbooks that unpack to far more than they are: one cell of 250 MB of blanks in
// the sheet, in the shared strings or in another part, rows without end, nesting
// without end. Each is refused with the bound in its message while memory stays low;
// each read runs in a child process of its own, whose growth in peak size is measured.
TEST(TabellenGrenzen, MappenBombenImKindprozess) {
    // A run of one character packs to a tiny part of its length, which is what keeps these
    // workbooks small.
    const auto blanks = [](qint64 n) { return QByteArray(n, ' '); };
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray workbook = "<?xml version=\"1.0\"?><workbook xmlns:r=\"r\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>";
    // Puts the cells under sheet1.xml, the name the reader falls back on, so cases that add no
    // workbook part still reach their sheet.
    const auto mitBlatt = [&](const QByteArray& blatt, const QList<std::pair<QString, QByteArray>>& weitere = {}) {
        QList<std::pair<QString, QByteArray>> e{{QStringLiteral("xl/worksheets/sheet1.xml"), blatt}};
        e += weitere;
        return zipPacken(e);
    };
    QByteArray zeilen = "<worksheet><sheetData>";
    // 300,000 empty rows exceed the default bound of 250,000 and hold no cell that another bound
    // could catch.
    for (int i = 0; i < 300'000; ++i) zeilen += "<row/>";
    zeilen += "</sheetData></worksheet>";
    // meldung is a regular expression, hence the escaped points in the part names.
    struct Fall {
        const char* name;
        QByteArray mappe;
        const char* meldung;  // a regular expression the child writes
    };
    // 250 << 20 is 250 MiB of blanks, against a bound of 1048576 characters for one entry. In the
    // third case they stand in an attribute of workbook.xml, so the bound has to cover more than
    // cells. The last case opens 1048576 elements and closes none; the depth bound must stop it
    // before the missing end tags matter.
    const std::vector<Fall> faelle{
        {"eine Zelle des Blatts", mitBlatt("<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>" + blanks(250 << 20) +
                                           "</t></is></c></row></sheetData></worksheet>"),
         "sheet1\\.xml.*: Eine Zelle oder ein anderer Eintrag hat mehr als 1048576 Zeichen"},
        {"ein geteilter Text", mitBlatt(sheet("<row><c t=\"s\"><v>0</v></c></row>"),
                                        {{QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>" + blanks(250 << 20) + "</t></si></sst>"}}),
         "sharedStrings\\.xml.*: Eine Zelle oder ein anderer Eintrag hat mehr als 1048576 Zeichen"},
        {"ein anderer Teil", mitBlatt(sheet("<row><c><v>1</v></c></row>"),
                                      {{QStringLiteral("xl/workbook.xml"), "<workbook><sheets><sheet name=\"" + blanks(250 << 20) + "\"/></sheets></workbook>"},
                                       {QStringLiteral("xl/_rels/workbook.xml.rels"), rels}}),
         "workbook\\.xml.*: Eine Zelle oder ein anderer Eintrag hat mehr als 1048576 Zeichen"},
        {"Zeilen ohne Ende", mitBlatt(zeilen, {{QStringLiteral("xl/workbook.xml"), workbook}, {QStringLiteral("xl/_rels/workbook.xml.rels"), rels}}),
         "Die Tabelle hat mehr als 250000 Zeilen"},
        {"Verschachtelung ohne Ende", mitBlatt("<worksheet>" + QByteArray("<a>").repeated(1 << 20)),
         "sheet1\\.xml.* ist tiefer als 256 Ebenen verschachtelt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Each packed workbook is under 1 MiB, so its own size gives no hint of what it unpacks
        // to; the refusal has to come during unpacking.
        ASSERT_LT(f.mappe.size(), 1 << 20);
        EXPECT_EXIT(
            {
                const long vorher = tabSpitzeMb();
                QString meldung = QStringLiteral("gelesen");
                try {
                    // If the workbook were read after all, the child would print "gelesen", which
                    // matches none of the expected messages. The growth allowed is 64 MiB, well
                    // below the 250 MiB of one such text.
                    tabelleAusXlsx(f.mappe);
                } catch (const UnlesbarFehler& e) {
                    meldung = QString::fromUtf8(e.what());
                }
                const long mehr = tabSpitzeMb() - vorher;
                std::fprintf(stderr, "%s mehr=%ld MB\n", meldung.toUtf8().constData(), mehr);
                std::_Exit(mehr < 64 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), f.meldung);
    }
}

// The bounds that need no bomb to be seen, lowered: a part that unpacks beyond its
// bound, a cell just above and just at the bound of its text (also when written as runs
// or entities), and the text the whole table keeps.
TEST(TabellenGrenzen, MappenTeileUndZellenMitGesenktenWerten) {
    // teil bounds one unpacked part in bytes, zelle the characters of one text.
    const TabellenGrenzen g{.teil = 4096, .zelle = 10};
    // grenzen belongs to each case because two of them lower a single bound and leave the others
    // at their defaults.
    struct Fall {
        const char* name;
        QByteArray mappe;
        TabellenGrenzen grenzen;
        const char* meldung;  // empty: read as `erwartet`
        Tabelle erwartet;
    };
    // The first text is 5 + 5 = 10 characters over two runs, just allowed. In lang the second text
    // has 5 + 6 = 11, so the runs have to be counted together.
    const QByteArray laeufe = "<sst><si><r><t>12345</t></r><r><t>67890</t></r></si></sst>";
    const QByteArray lang = "<sst><si><t>1</t></si><si><r><t>12345</t></r><r><t>678901</t></r></si></sst>";
    // The first message says 0 MiB because 4096 bytes are less than one whole MiB. Entities count
    // as the character they stand for: five digits and five entities make 10, while ten digits and
    // one in CDATA make 11. The shared text that is too long is refused although no cell uses it.
    // In the last case .bytes bounds the text kept, 6 + 4 + 1 = 11, not the size of the workbook.
    for (const Fall& f : std::vector<Fall>{
             {"Teil über der Grenze", mappe(sheet("<row><c><v>1</v></c></row>" + QString(5000, ' '))), g,
              "Zip: „xl/worksheets/blatt_a.xml“: Der entpackte Inhalt ist größer als 0 MiB.", {}},
             {"Zelle an der Grenze", mappe(sheet("<row><c t=\"inlineStr\"><is><t>12345</t><t>&amp;&lt;&gt;&#65;&#66;</t></is></c></row>")), g,
              "", {{"12345&<>AB"}}},
             {"Zelle über der Grenze", mappe(sheet("<row><c><v>1234567890<![CDATA[1]]></v></c></row>")), g,
              "„xl/worksheets/blatt_a.xml“: Eine Zelle oder ein anderer Eintrag hat mehr als 10 Zeichen.", {}},
             {"Läufe eines geteilten Texts", mappe(sheet("<row><c t=\"s\"><v>0</v></c></row>"), QStringLiteral("xl/worksheets/blatt_a.xml"), true, laeufe), g,
              "", {{"1234567890"}}},
             {"geteilter Text über der Grenze", mappe(sheet("<row/>"), QStringLiteral("xl/worksheets/blatt_a.xml"), true, lang), {.zelle = 10},
              "„xl/sharedStrings.xml“: Eine Zelle oder ein anderer Eintrag hat mehr als 10 Zeichen.", {}},
             {"Text der ganzen Tabelle", mappe(sheet("<row><c><v>123456</v></c><c><v>7890</v></c><c><v>x</v></c></row>")), {.bytes = 10},
              "Die Tabelle hat mehr als 10 Zeichen Text.", {}},
         }) {
        SCOPED_TRACE(f.name);
        Tabelle t;
        const auto [de, en] = tabFehler([&] { t = tabelleAusXlsx(f.mappe, f.grenzen); });
        EXPECT_EQ(de, QString::fromUtf8(f.meldung));
        // The English text is checked only for being there whenever the German one is.
        EXPECT_EQ(en.isEmpty(), de.isEmpty());
        // After an error t was not assigned, so comparing it would say nothing about the reader.
        if (de.isEmpty()) EXPECT_EQ(t, f.erwartet);
    }
}

// A workbook as a spreadsheet program writes it (openpyxl: shared strings, numbers,
// booleans, gaps, a cell of the format's longest text and rows enough for several
// pieces of the stream, umlauts across their seams) reads as it did when read whole.
TEST(TabelleLesen, MappeVonOpenpyxl) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("liste.xlsx"));
    QProcess p;
    // With -c the first argument after the script arrives as sys.argv[1], the path to save to. B1
    // and D1 are set by hand, and the appended rows follow from row 2 on.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Geräte"
ws["B1"] = "Größe"
ws["D1"] = "Tür"
ws.append([12, 12.5, True, False, "  mit Rand  "])
ws.append(["ä" * 32767])
for i in range(3000):
    ws.append(["Scheinwerfer %d" % i, "Zug ü%d" % (i % 7), i])
wb.save(sys.argv[1])
)PY"), pfad});
    // Also false when the program cannot be started or takes longer than a minute; a missing
    // openpyxl shows in the exit code and in stderr below.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << "\n(openpyxl comes with the test packages of scripts/deps)";
    const Tabelle t = tabelleDateiLesen(pfad);
    // The row with the headings, the mixed row, the long cell and 3000 generated rows.
    ASSERT_EQ(t.size(), 3003);
    EXPECT_EQ(t[0], (QStringList{"", "Größe", "", "Tür"}));
    // True becomes "ja" and False an empty cell, as in the hand-written workbook above, and the
    // blanks around "mit Rand" are trimmed.
    EXPECT_EQ(t[1], (QStringList{"12", "12.5", "ja", "", "mit Rand"}));
    // 32767 characters of two bytes each, 65534 bytes in UTF-8: where the stream is cut into
    // pieces, a seam may fall inside a character and must not damage it.
    EXPECT_EQ(t[2], (QStringList{QString(32767, QChar(u'ä'))}));
    // Stops at the first row that differs, since a shift would otherwise report up to 3000
    // failures.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(t[3 + i], (QStringList{QStringLiteral("Scheinwerfer %1").arg(i), QStringLiteral("Zug ü%1").arg(i % 7), QString::number(i)})) << i;
}

// A reader on a worker gives up at its next progress report once the program quits, so
// the quit does not wait for the rest of a large file (run in a child: quitting is once).
TEST(TabellenGrenzen, LeserGibtBeimBeendenAuf) {
    const QString text = QStringLiteral("a;b\n").repeated(100'000);
    int berichte = 0;
    // Called by the reader between rows. The check throws once the program is quitting, and the
    // exception leaves the reader through this callback; the progress value itself is not used.
    const TabellenFortschritt pruefen = [&berichte](int) {
        ++berichte;
        eingabeAbbruchPruefen();
    };
    // Before the quit the same callback must let the whole text through. More than one report
    // shows that the reader asks again on the way, not just once.
    EXPECT_EQ(tabelleZerlegen(text, {}, pruefen).size(), 100'000);
    EXPECT_GT(berichte, 1);
    // Each reader has to fail for itself: an empty message ends the child with code 1, because the
    // pattern alone would be satisfied by the text of one reader. That tabFehler catches the abort
    // shows that it is an UnlesbarFehler like the others.
    EXPECT_EXIT(
        {
            abschliessen();
            for (const auto& lesen : std::vector<std::function<void()>>{[&] { tabelleZerlegen(text, {}, pruefen); },
                                                                        [&] { tabelleAusText(text, {}, pruefen); }}) {
                const QString m = tabFehler(lesen).first;
                std::fprintf(stderr, "%s\n", m.toUtf8().constData());
                if (m.isEmpty()) std::_Exit(1);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "Abgebrochen: Kulisso wird beendet.");
}
