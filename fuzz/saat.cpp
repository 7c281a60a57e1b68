// Writes the seed corpora of the fuzz targets: small sound inputs of every reader,
// from which the fuzzer mutates. Usage: fuzz_saat <folder>; makes one subfolder per
// target.
#include "plist_bauer.h"
#include "utils/austausch/cues_tabelle.h"
#include "utils/dateien/entpacken.h"

#include <QDir>
#include <QFile>

using namespace kulisso;
using namespace kulisso::test;

namespace {

// Makes the folder and its missing parents first, since opening a file does not create them. An
// existing seed of the same name is replaced, and a file that cannot be opened is passed over.
void schreibe(const QString& ordner, const QString& name, const QByteArray& inhalt) {
    QDir().mkpath(ordner);
    QFile f(ordner + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly)) f.write(inhalt);
}

// Each builder call returns a number by which later calls refer to the object. The integer -3 is
// reached twice, once through the list and once directly from the dictionary, so the seed also
// holds a shared reference.
QByteArray allesPlist() {
    PlistBauer p;
    const int a = p.ascii("Text"), u = p.utf16(QStringLiteral("Grüße")), d = p.daten("bytes"), i = p.ganz(-3),
              r = p.reell(2.5), w = p.wahr(true), n = p.nichts(), id = p.uid(7);
    const int liste = p.liste({a, u, d, i, r, w, n, id});
    return p.bytes(p.dict({{a, liste}, {u, i}}));
}

// Builds from the leaves up, because an object needs its number before another can refer to it:
// file target, cues, group, list, workspace. Array elements are passed as bare numbers, field
// values as references.
QByteArray qlab() {
    ArchivBauer a;
    const auto t = [&](const char* s) { return a.ref(a.text(QString::fromUtf8(s))); };
    const int ziel = a.objekt(QStringLiteral("FileTarget"), {{QStringLiteral("relativePath"), t("media/a.wav")}});
    const int audio = a.objekt(QStringLiteral("AudioCue"), {{QStringLiteral("number"), t("1")},
                                                           {QStringLiteral("fileTarget"), a.ref(ziel)},
                                                           {QStringLiteral("preWait"), a.reell(1.5)},
                                                           {QStringLiteral("continueMode"), a.zahl(1)}});
    const int memo = a.objekt(QStringLiteral("MemoCue"), {{QStringLiteral("name"), t("Memo")}});
    const int gruppe = a.objekt(QStringLiteral("GroupCue"), {{QStringLiteral("cues"), a.ref(a.array({audio, memo}))}});
    const int liste = a.objekt(QStringLiteral("CueList"), {{QStringLiteral("name"), t("Main")},
                                                          {QStringLiteral("cues"), a.ref(a.array({gruppe}))}});
    const int wurzel = a.objekt(QStringLiteral("Workspace"), {{QStringLiteral("cues"), a.ref(a.array({liste}))}});
    return qlabWorkspace(a.bytes(wurzel));
}

// Cell A1 points at shared string 0, Cue, and C1 at string 1, whose two runs join to Titel; column
// B is left out. The cells of the second row carry no r attribute, so only their order tells their
// columns.
QByteArray mappeMitGeteilten() {
    return zipPacken({
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/></Relationships>"},
        {QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>Cue</t></si><si><r><t>Ti</t></r><r><t>tel</t></r></si></sst>"},
        {QStringLiteral("xl/worksheets/s.xml"),
         "<worksheet><sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
         "<row><c t=\"b\"><v>1</v></c><c><v>2.0</v></c><c t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData></worksheet>"},
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString o = QString::fromLocal8Bit(argv[1]);
    schreibe(o + "/plist", "alles.bplist", allesPlist());
    schreibe(o + "/plist", "qlab.bplist", qlab());
    schreibe(o + "/keyed_archive", "qlab.qlab5", qlab());
    const QList<TabellenZeile> zeilen = {{QStringLiteral("Cue"), QStringLiteral("Titel"), QStringLiteral("Fade In")},
                                         {QStringLiteral("Q1"), QStringLiteral("Anfang"), 3.0},
                                         {QStringLiteral("A2"), QStringLiteral("Donner"), 0.5}};
    // The 1 in front is odd, so fuzz_xlsx takes the rest as the finished zip file.
    schreibe(o + "/xlsx", "export.xlsx", QByteArray(1, '\1') + xlsxAusZeilen(zeilen));
    schreibe(o + "/xlsx", "geteilt.xlsx", QByteArray(1, '\1') + mappeMitGeteilten());
    // The even first byte leads into the packing branch of fuzz_xlsx, which cuts at pairs of zero
    // bytes: three pairs give four parts. The worksheet is packed there as
    // xl/worksheets/sheet1.xml, so the relationship has to name that path. AB1 is column 28, which
    // leaves a wide gap after A1.
    schreibe(o + "/xlsx", "teile",
             QByteArray(1, '\0') +
                 QByteArray("<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>") +
                 QByteArray(2, '\0') +
                 "<Relationships><Relationship Id=\"rId1\" Target=\"/xl/worksheets/sheet1.xml\"/></Relationships>" +
                 QByteArray(2, '\0') + "<sst><si><t>Cue</t></si><si><r><t>A</t></r><r><t>1</t></r></si></sst>" +
                 QByteArray(2, '\0') +
                 "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"AB1\" t=\"s\"><v>1</v></c>"
                 "</row><row><c t=\"b\"><v>1</v></c><c><v>2.0</v></c><c t=\"inlineStr\"><is><t>x</t></is></c></row>"
                 "</sheetData></worksheet>");
    // fuzz_cue_datei picks the file name by the first byte modulo 8: 0 gives x.asc, 1 x.csv, 3
    // x.xml and 4 x.xlsx. These bytes have to follow the order of its name list.
    const QByteArray namen[] = {QByteArray(1, '\0'), QByteArray(1, '\1'), QByteArray(1, '\3'), QByteArray(1, '\4')};
    schreibe(o + "/cue_datei", "usitt", namen[0] + QByteArray("Ident 3:0\nCue 1 1\nText A\nUp 1:30\nDown 3\nGroup 1\nText G\n"));
    // Covers a quoted field with doubled quotes, a decimal comma and empty fields at the end of a
    // row.
    schreibe(o + "/cue_datei", "tabelle", namen[1] + QByteArray("Nr.;Titel;Fade In;Notiz\n\"1\";\"a \"\"b\"\"\";2,5;x\nA2;b;;\n"));
    schreibe(o + "/cue_datei", "ma3",
             namen[2] + QByteArray("<GMA3><Sequence Name=\"S\"><Cue No=\"1\" Name=\"a &amp; b\" TrigType=\"Follow\">"
                                   "<Part CueInFade=\"2\"/></Cue><Cue No=\"0\"/></Sequence></GMA3>"));
    schreibe(o + "/cue_datei", "xlsx", namen[3] + xlsxAusZeilen(zeilen));
    return 0;
}
