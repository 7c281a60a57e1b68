// The spreadsheet export, read back by a real spreadsheet reader (openpyxl) and by
// the program's own table reader.

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/austausch/cues_tabelle.h"
#include "utils/dateien/entpacken.h"
#include "utils/austausch/tabelle_lesen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Everything openpyxl sees of the workbook, as JSON.
const char* kLeser = R"PY(
import json, sys, zipfile, openpyxl
pfad = sys.argv[1]
wb = openpyxl.load_workbook(pfad)
ws = wb.active
zellen = []
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            zellen.append({"ref": c.coordinate, "wert": c.value, "typ": type(c.value).__name__, "fett": bool(c.font.b)})
print(json.dumps({
    "eintraege": zipfile.ZipFile(pfad).namelist(),
    "blaetter": wb.sheetnames,
    "fixiert": ws.freeze_panes,
    "breiten": {k: v.width for k, v in ws.column_dimensions.items()},
    "zellen": zellen,
}))
)PY";

// Needs python3 at the fixed path below, with openpyxl installed. If the script fails, its output
// is no JSON and the result is an empty object, which callers can test for.
QJsonObject mitOpenpyxl(const QByteArray& xlsx) {
    // The folder is deleted when this function returns, so the script has to be finished by then.
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("cues.xlsx"));
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xlsx);
    // Closing writes out what is still buffered; the script would otherwise open an incomplete
    // file.
    f.close();
    QProcess p;
    // With -c the script text takes the place of a file, so the path arrives as sys.argv[1].
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kLeser), pfad});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString()
                               << "\n(openpyxl comes with the test packages of scripts/deps)";
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Values go through QVariant, so numbers and truth values can be compared as text: 3 becomes "3"
// and bold becomes "true". The script leaves out cells without a value, and those give "<keine>",
// which differs from an empty text.
QString zelle(const QJsonObject& o, const QString& ref, const char* feld = "wert") {
    for (const QJsonValue& z : o.value("zellen").toArray())
        if (z.toObject().value("ref").toString() == ref) return z.toObject().value(QLatin1String(feld)).toVariant().toString();
    return QStringLiteral("<keine>");
}

QList<TabellenZeile> beispiel() {
    const QString langerText(100, QLatin1Char('n'));
    TabellenZeile breit;
    // 27 columns go one past Z. For the last one i is 26, and 26 % 26 = 0 gives "a" again, now in
    // column AA.
    for (int i = 0; i < 27; ++i) breit.append(QString(QLatin1Char('a' + i % 26)));
    // Each row carries its own edge cases: a control character, markup and a line break in the
    // second, an empty text, a tiny number and an overlong note in the third. std::monostate
    // stands for a cell without a value.
    return {
        {QStringLiteral("Szene"), QStringLiteral("Cue"), QStringLiteral("Gewerk"), QStringLiteral("Titel"),
         QStringLiteral("Fade In"), QStringLiteral("Fade Out"), QStringLiteral("Delay"), QStringLiteral("Notiz")},
        {QStringLiteral("Akt 1"), QStringLiteral("Q1.10"), QStringLiteral("Licht"), QStringLiteral("Tom & <Jerry>\u0007"),
         3.0, 0.5, std::monostate{}, QStringLiteral("Zeile 1\nZeile 2")},
        {QStringLiteral("Akt 1"), QStringLiteral("A2"), QStringLiteral("Audio"), QString(), std::monostate{},
         std::monostate{}, 1e-7, langerText},
        breit,
    };
}

}  // namespace

TEST(CueExport, ReadBackByARealSpreadsheetReader) {
    const QJsonObject o = mitOpenpyxl(xlsxAusZeilen(beispiel()));
    // An empty object means that the script gave no result; stopping here avoids a row of failures
    // that say nothing more.
    ASSERT_FALSE(o.isEmpty());
    // The order of the entries is compared too, not only their names.
    EXPECT_EQ(o.value("eintraege").toVariant().toStringList(),
              (QStringList{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                           "xl/styles.xml", "xl/worksheets/sheet1.xml"}));
    EXPECT_EQ(o.value("blaetter").toVariant().toStringList(), QStringList{"Cues"});
    // A2 is the first cell that scrolls, so exactly the header row stays in place.
    EXPECT_EQ(o.value("fixiert").toString(), QStringLiteral("A2"));

    // Header bold, the rest not.
    EXPECT_EQ(zelle(o, "A1"), QStringLiteral("Szene"));
    EXPECT_EQ(zelle(o, "H1", "fett"), QStringLiteral("true"));
    EXPECT_EQ(zelle(o, "A2", "fett"), QStringLiteral("false"));
    // Cue numbers stay text; numbers are numbers, whole ones without a point.
    EXPECT_EQ(zelle(o, "B2"), QStringLiteral("Q1.10"));
    EXPECT_EQ(zelle(o, "B2", "typ"), QStringLiteral("str"));
    EXPECT_EQ(zelle(o, "E2"), QStringLiteral("3"));
    EXPECT_EQ(zelle(o, "E2", "typ"), QStringLiteral("int"));
    EXPECT_EQ(zelle(o, "F2"), QStringLiteral("0.5"));
    // 1e-7 has to be written in a form that still reads as a number and doesn't end up as text or
    // zero.
    EXPECT_EQ(zelle(o, "G3", "typ"), QStringLiteral("float"));
    EXPECT_EQ(zelle(o, "G2"), QStringLiteral("<keine>"));
    // An empty text is left out just like a missing value, so D3 and G2 look the same to the
    // reader.
    EXPECT_EQ(zelle(o, "D3"), QStringLiteral("<keine>"));
    // Escaped, the control character gone, the line break kept.
    EXPECT_EQ(zelle(o, "D2"), QStringLiteral("Tom & <Jerry>"));
    EXPECT_EQ(zelle(o, "H2"), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(zelle(o, "AA4"), QStringLiteral("a"));

    const QJsonObject b = o.value("breiten").toObject();
    EXPECT_EQ(b.value("A").toDouble(), 8);    // "Szene", "Akt 1", "a": at least 8
    EXPECT_EQ(b.value("F").toDouble(), 10);   // "Fade Out": 8 characters + 2
    EXPECT_EQ(b.value("H").toDouble(), 60);   // the long note: at most 60
    EXPECT_EQ(b.value("D").toDouble(), 15);   // "Tom & <Jerry>" without the control character
    EXPECT_EQ(b.value("AA").toDouble(), 8);
}

TEST(CueExport, SheetXmlAndOwnReader) {
    const QByteArray xlsx = xlsxAusZeilen(beispiel());
    const ZipLeser zip(xlsx);
    const QString blatt = QString::fromUtf8(*zip.eintrag(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Texts stand directly in the cell, so the workbook needs no shared string table. s="1" is the
    // bold style of the header, and xml:space="preserve" keeps spaces at the edges of a text.
    EXPECT_TRUE(blatt.contains(QStringLiteral("<c r=\"A1\" t=\"inlineStr\" s=\"1\"><is><t xml:space=\"preserve\">Szene</t></is></c>")));
    // H2 follows F2 directly: the empty G2 is not written, and a reader has to go by the cell
    // references instead of counting cells.
    EXPECT_TRUE(blatt.contains(QStringLiteral("<c r=\"E2\"><v>3</v></c><c r=\"F2\"><v>0.5</v></c><c r=\"H2\"")));
    EXPECT_TRUE(blatt.contains(QStringLiteral("Tom &amp; &lt;Jerry&gt;</t>")));
    EXPECT_TRUE(blatt.contains(QStringLiteral("<col min=\"27\" max=\"27\" width=\"8\" customWidth=\"1\"/>")));
    EXPECT_TRUE(blatt.contains(
        QStringLiteral("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>")));

    const Tabelle t = tabelleAusXlsx(xlsx);
    ASSERT_EQ(t.size(), 4);
    // The own reader fills the gap at G with an empty text, so the note stays in the eighth place.
    // Numbers come back as text. The row ends after 8 cells although the last row has 27.
    EXPECT_EQ(t[1], (QStringList{"Akt 1", "Q1.10", "Licht", "Tom & <Jerry>", "3", "0.5", "", "Zeile 1\nZeile 2"}));

    // Without rows: a sheet without columns that still opens.
    const QJsonObject leer = mitOpenpyxl(xlsxAusZeilen({}));
    // A missing "zellen" would also be an empty array here, so it is the exit code check in
    // mitOpenpyxl that shows the file opened.
    EXPECT_TRUE(leer.value("zellen").toArray().isEmpty());
    EXPECT_EQ(tabelleAusXlsx(xlsxAusZeilen({})), Tabelle());
}

TEST(CueExport, ColumnLetters) {
    // The letters count without a zero: after Z = 26 comes AA = 1 * 26 + 1 = 27, and ZZ = 26 * 26
    // + 26 = 702 is followed by AAA. XFD, the last column of an Excel sheet, is 24 * 676 + 6 * 26
    // + 4 = 16384.
    EXPECT_EQ(spaltenBuchstaben(1), QStringLiteral("A"));
    EXPECT_EQ(spaltenBuchstaben(26), QStringLiteral("Z"));
    EXPECT_EQ(spaltenBuchstaben(27), QStringLiteral("AA"));
    EXPECT_EQ(spaltenBuchstaben(28), QStringLiteral("AB"));
    EXPECT_EQ(spaltenBuchstaben(702), QStringLiteral("ZZ"));
    EXPECT_EQ(spaltenBuchstaben(703), QStringLiteral("AAA"));
    EXPECT_EQ(spaltenBuchstaben(16384), QStringLiteral("XFD"));
}

TEST(CueExport, TheCueListOfAProduction) {
    Production p;
    Scene eins{.title = QStringLiteral("Prolog")};
    eins.cues = {Cue{.num = QStringLiteral("1.10"), .gewerk = QStringLiteral("audio"), .title = QStringLiteral("Donner"),
                     .notes = QStringLiteral("laut"), .fadeIn = 3.0, .fadeOut = 0.5, .fadeDelay = 1.25},
                 Cue{.num = QStringLiteral("2"), .gewerk = QStringLiteral("licht")}};
    Scene zwei{.title = QStringLiteral("Akt 1")};
    zwei.cues = {Cue{.num = QStringLiteral("7"), .gewerk = QStringLiteral("technik")},
                 Cue{.num = QStringLiteral("8"), .gewerk = QStringLiteral("xyz")}};
    // The scene in the middle has no cues and must leave no row behind, not even an empty one.
    p.scenes = {eins, Scene{.title = QStringLiteral("leer")}, zwei};

    // The language holds for the whole process, so it is put back for the tests that follow. No
    // ASSERT may stand between here and the restoring call, since it would leave the function
    // early with the wrong language set.
    const QString vorher = prozessSprache();
    setzeSprache(QStringLiteral("en"));
    const QList<TabellenZeile> englisch = cuesTabelle(p);
    setzeSprache(QStringLiteral("de"));
    const QJsonObject o = mitOpenpyxl(cuesAlsXlsx(p));
    setzeSprache(vorher);

    // One header row and four cues.
    ASSERT_EQ(englisch.size(), 5);
    EXPECT_EQ(englisch[0], (TabellenZeile{QStringLiteral("Scene"), QStringLiteral("Cue"), QStringLiteral("Department"),
                                          QStringLiteral("Title"), QStringLiteral("Fade In"), QStringLiteral("Fade Out"),
                                          QStringLiteral("Delay"), QStringLiteral("Notes")}));
    // Row 3 is the first cue of the second filled scene. Its key "technik" is shown in the
    // language set at the time of the call.
    EXPECT_EQ(englisch[3][2], TabellenWert(QStringLiteral("Stage")));

    const QStringList kopf = {"Szene", "Cue", "Gewerk", "Titel", "Fade In", "Fade Out", "Delay", "Notiz"};
    for (int i = 0; i < kopf.size(); ++i) EXPECT_EQ(zelle(o, spaltenBuchstaben(i + 1) + "1"), kopf[i]);
    const QStringList zeile2 = {"Prolog", "A1.10", "Audio", "Donner", "3", "0.5", "1.25", "laut"};
    // The cue number is put together from the department's letter and num: audio gives A, so
    // "1.10" becomes "A1.10". num is text, which is why the final zero survives.
    for (int i = 0; i < zeile2.size(); ++i) EXPECT_EQ(zelle(o, spaltenBuchstaben(i + 1) + "2"), zeile2[i]);
    EXPECT_EQ(zelle(o, "B3"), QStringLiteral("Q2"));
    EXPECT_EQ(zelle(o, "C3"), QStringLiteral("Licht"));
    // A fade that was never set leaves its cell out and is not shown as 0.
    EXPECT_EQ(zelle(o, "E3"), QStringLiteral("<keine>"));
    EXPECT_EQ(zelle(o, "A4"), QStringLiteral("Akt 1"));
    EXPECT_EQ(zelle(o, "C4"), QStringLiteral("Technik"));
    // A department outside the six: letter Q, its key as its name.
    EXPECT_EQ(zelle(o, "B5"), QStringLiteral("Q8"));
    EXPECT_EQ(zelle(o, "C5"), QStringLiteral("xyz"));
    // Nothing follows the fourth cue.
    EXPECT_EQ(zelle(o, "A6"), QStringLiteral("<keine>"));

    // Without scenes: the header row only.
    const Tabelle leer = tabelleAusXlsx(cuesAlsXlsx(Production{}));
    ASSERT_EQ(leer.size(), 1);
    EXPECT_EQ(leer[0].size(), 8);
}
