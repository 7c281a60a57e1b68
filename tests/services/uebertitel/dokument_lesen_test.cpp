// Reading documents into surtitle lines: .docx made here with libzip, HTML as the
// converter writes it, plain text in its encodings, and the converter process itself
// (stand-ins that succeed, fail and overrun; the real LibreOffice).

#include "gemeinsam/werkzeug.h"
#include "services/uebertitel/dokument_lesen.h"
#include "utils/dateien/entpacken.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <exception>
#include <sys/resource.h>
#include <functional>

using namespace kulisso;

namespace {

// Wraps the body XML in a minimal Word document and packs it as the archive that docxZeilen reads.
// The body goes in unescaped, so a caller can pass tags, entities and CDATA, but must keep the XML
// well-formed unless broken XML is the point. The namespace declared here is what makes the "w:"
// prefix valid.
QByteArray dlDocx(const QString& koerper) {
    const QString xml = QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>%1</w:body></w:document>")
                            .arg(koerper);
    return zipPacken({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")}, {QStringLiteral("word/document.xml"), xml.toUtf8()}});
}

// A run, coloured with the given "w:val" when there is one.
QString dlLauf(const QString& text, const QString& farbe = {}) {
    const QString rpr = farbe.isEmpty() ? QString() : QStringLiteral("<w:rPr><w:b/><w:color w:val=\"%1\"/></w:rPr>").arg(farbe);
    // Both values go into one arg call, so a "%1" or "%2" inside the text stays as it is; chained
    // calls would replace it.
    return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(rpr, text);
}
QString dlAbsatz(const QString& inhalt) { return QStringLiteral("<w:p>%1</w:p>").arg(inhalt); }

// Waits for the reading and hands back what it threw, or null when it succeeded. The exception is
// kept whole instead of being reduced to a reason, because one test needs its type: a missing file
// gives DateiLeseFehler, which has no DokumentFehler.
std::exception_ptr dlFehler(QFuture<QStringList> f) {
    try {
        // Waiting and fetching the result both stand inside the try, since a QFuture passes on a
        // stored exception from either call.
        f.waitForFinished();
        (void)f.result();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Runs f and returns the reason of a DokumentNichtLesbar. Nothing thrown gives nullopt, which
// compares unequal to every reason, so an expected refusal that does not come fails the test.
// Other exception types pass through and gtest reports them.
std::optional<DokumentFehler> dlGrund(const std::function<void()>& f) {
    try {
        f();
    } catch (const DokumentNichtLesbar& e) {
        return e.grund;
    }
    return std::nullopt;
}

// The same for an exception caught earlier by dlFehler, so asynchronous readings are checked like
// direct calls.
std::optional<DokumentFehler> dlGrund(std::exception_ptr e) {
    return dlGrund([&] {
        // Rethrowing a null exception_ptr is undefined, hence the check; null then ends as
        // nullopt, "no error".
        if (e) std::rethrow_exception(e);
    });
}

// The ASSERT leaves this helper, not the test that called it. The file is flushed and closed when
// f goes out of scope, so callers can read it right after the call.
void dlSchreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

// Writes an executable shell script and returns its path. An existing file of that name is
// overwritten, which lets a loop reuse "fall.sh". EXPECT is used because gtest's ASSERT needs a
// function returning void.
QString dlSkript(const QString& ordner, const QString& name, const QString& rumpf) {
    const QString pfad = ordner + QLatin1Char('/') + name;
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + rumpf).toUtf8());
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for writing
    // ("text file busy"), and buffered bytes would be missing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return pfad;
}

// Processes of the group that are still alive (zombies are dead already).
int dlLebende(int gruppe) {
    int n = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool zahl = false;
        pid.toInt(&zahl);
        // /proc also holds directories such as "sys"; those with a numeric name are processes.
        if (!zahl) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process can end between the listing and this open. It is then gone and rightly not
        // counted.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = f.readAll();
        // The command name stands in parentheses and may itself contain spaces or ")", so
        // splitting starts after the last ")". From "42 (sh) S 1 42 ..." remains "S 1 42 ...":
        // field 0 is the state, 1 the parent, 2 the process group.
        const QList<QByteArray> felder = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (felder.size() > 2 && felder[0] != "Z" && felder[0] != "X" && felder[2].toInt() == gruppe) ++n;
    }
    return n;
}

}  // namespace

// ---- .docx ---------------------------------------------------------------------------

struct DocxFall {
    const char* name;
    QString koerper;
    QStringList zeilen;
};

TEST(DokumentLesen, DocxZeilenTabelle) {
    const QString rot = QStringLiteral("FF0000");
    // The rows fix these rules: black, white and "auto" count as no colour; neighbouring runs of
    // one colour share a mark; whitespace at the edge of a coloured run moves outside it, so "a",
    // red " Nein ", "b" gives "a {{#FF0000:Nein}} b". A break at the end of a paragraph adds no
    // line, yet an empty paragraph is a line of its own. Page and column breaks do not split.
    const QList<DocxFall> faelle = {
        {"roter Lauf", dlAbsatz(dlLauf("Er sagt: ") + dlLauf("Nein", rot)), {"Er sagt: {{#FF0000:Nein}}"}},
        {"klein geschriebene Farbe", dlAbsatz(dlLauf("Er sagt: ") + dlLauf("Nein", "ff0000")), {"Er sagt: {{#FF0000:Nein}}"}},
        {"auto", dlAbsatz(dlLauf("Er sagt: ") + dlLauf("Nein", "auto")), {"Er sagt: Nein"}},
        {"schwarz", dlAbsatz(dlLauf("Er sagt: ") + dlLauf("Nein", "000000")), {"Er sagt: Nein"}},
        {"weiss", dlAbsatz(dlLauf("Er sagt: ") + dlLauf("Nein", "FFFFFF")), {"Er sagt: Nein"}},
        {"zwei rote Läufe teilen eine Auszeichnung", dlAbsatz(dlLauf("Ne", rot) + dlLauf("in", rot)), {"{{#FF0000:Nein}}"}},
        {"Leerraum am Rand bleibt draußen", dlAbsatz(dlLauf("a") + dlLauf(" Nein ", rot) + dlLauf("b")), {"a {{#FF0000:Nein}} b"}},
        {"roter Leerraum bleibt unmarkiert", dlAbsatz(dlLauf("a") + dlLauf("   ", rot) + dlLauf("b")), {"a b"}},
        {"w:br ohne Typ", dlAbsatz(dlLauf("a") + "<w:r><w:br/></w:r>" + dlLauf("b")), {"a", "b"}},
        {"w:br textWrapping", dlAbsatz(dlLauf("a") + "<w:r><w:br w:type=\"textWrapping\"/></w:r>" + dlLauf("b")), {"a", "b"}},
        {"w:br Seitenumbruch", dlAbsatz(dlLauf("a") + "<w:r><w:br w:type=\"page\"/></w:r>" + dlLauf("b")), {"ab"}},
        {"w:br Spaltenumbruch", dlAbsatz(dlLauf("a") + "<w:r><w:br w:type=\"column\"/></w:r>" + dlLauf("b")), {"ab"}},
        {"w:cr", dlAbsatz(dlLauf("a") + "<w:r><w:cr/></w:r>" + dlLauf("b")), {"a", "b"}},
        {"Umbruch am Ende ohne Leerzeile", dlAbsatz(dlLauf("a") + "<w:r><w:br/></w:r>") + dlAbsatz(dlLauf("b")), {"a", "b"}},
        {"leerer Absatz", dlAbsatz("") + dlAbsatz(dlLauf("b")), {"", "b"}},
        {"w:tab zwischen roten Läufen", dlAbsatz(dlLauf("a", rot) + "<w:r><w:tab/></w:r>" + dlLauf("b", rot)), {"{{#FF0000:a}} {{#FF0000:b}}"}},
        {"Leerraum zusammengefasst", dlAbsatz(dlLauf("  a \t") + "<w:r><w:tab/></w:r>" + dlLauf(QString::fromUtf8("\u00A0 b  "))), {"a b"}},
        {"Tabelle", "<w:tbl><w:tr><w:tc>" + dlAbsatz(dlLauf("Zelle")) + "</w:tc></w:tr></w:tbl>" + dlAbsatz(dlLauf("danach")), {"Zelle", "danach"}},
        {"verschachtelter Absatz nach dem äußeren",
         dlAbsatz(dlLauf("außen") + "<w:r><w:txbxContent>" + dlAbsatz(dlLauf("innen")) + "</w:txbxContent></w:r>" + dlLauf(" weiter")),
         {"außen weiter", "innen"}},
        {"Text ohne w:r hat keine Farbe", dlAbsatz("<w:ins><w:t>frei</w:t></w:ins>"), {"frei"}},
        {"Farbe nur aus der direkten Formatierung",
         dlAbsatz("<w:r><w:rPr><w:rStyle w:val=\"Rot\"/></w:rPr><w:t>ohne</w:t></w:r>"), {"ohne"}},
        {"Entitäten und CDATA", dlAbsatz("<w:r><w:t>A &amp; <![CDATA[B<]]></w:t></w:r>"), {"A & B<"}},
        {"keine Absätze", "<w:sectPr/>", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(docxZeilen(dlDocx(f.koerper)), f.zeilen);
    }
}

TEST(DokumentLesen, DocxKaputt) {
    // Well-formed content, used under the wrong entry name, so that row fails for the missing
    // word/document.xml and not for its XML.
    const QByteArray gut = QStringLiteral("<w:document xmlns:w=\"x\"><w:body><w:p/></w:body></w:document>").toUtf8();
    struct Fall {
        const char* name;
        QByteArray bytes;
    };
    // Each row breaks at a different stage: opening the archive, finding the entry, decoding it,
    // parsing it. In the UTF-8 row the byte E4 announces a longer sequence but "<" follows. The
    // last row is well-formed apart from the undeclared "w:" prefix, so the parser has to process
    // namespaces.
    const QList<Fall> faelle = {
        {"kein Zip", QByteArray("PK nicht wirklich")},
        {"leer", QByteArray()},
        {"ohne word/document.xml", zipPacken({{QStringLiteral("word/andere.xml"), gut}})},
        {"kein UTF-8", zipPacken({{QStringLiteral("word/document.xml"), QByteArray("<w:document xmlns:w=\"x\"><w:t>\xE4</w:t></w:document>")}})},
        {"XML nicht wohlgeformt", zipPacken({{QStringLiteral("word/document.xml"), QByteArray("<w:document xmlns:w=\"x\"><w:p></w:document>")}})},
        {"unbekanntes Präfix", zipPacken({{QStringLiteral("word/document.xml"), QByteArray("<w:document><w:p/></w:document>")}})},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // All stages report the same reason; a caller cannot tell from it where the document
        // broke.
        EXPECT_EQ(dlGrund([&] { docxZeilen(f.bytes); }), DokumentFehler::kaputt);
    }
}

// A few kilobytes of archive must not unpack to gigabytes: the declared size is
// refused before anything is inflated.
TEST(DokumentLesen, DocxUeberDerGrenzeIstKaputt) {
    QByteArray gross = "<w:document xmlns:w=\"x\"><w:body><w:p><w:r><w:t>";
    // The text alone fills the limit and the tags around it push the entry past it. One repeated
    // letter compresses to a tiny fraction of its size.
    gross.append(QByteArray(kDocxGrenze, 'a'));
    gross.append("</w:t></w:r></w:p></w:body></w:document>");
    const QByteArray zip = zipPacken({{QStringLiteral("word/document.xml"), gross}});
    // Frees the large buffer before reading, so it does not sit in memory beside whatever the
    // reader allocates.
    gross = {};
    // Shows that the archive itself is small, so the refusal below stems from the unpacked size.
    ASSERT_LT(zip.size(), 1024 * 1024);
    EXPECT_EQ(dlGrund([&] { docxZeilen(zip); }), DokumentFehler::kaputt);

    // Just below a small bound it is read; above it not.
    const QByteArray klein = dlDocx(dlAbsatz(dlLauf("Hallo")));
    // The second argument replaces the default limit and applies to the unpacked entry. The XML
    // declaration and root tag alone exceed 100 bytes, while the whole entry stays far below 4096.
    EXPECT_EQ(docxZeilen(klein, 4096), QStringList{"Hallo"});
    EXPECT_EQ(dlGrund([&] { docxZeilen(klein, 100); }), DokumentFehler::kaputt);
}

// ---- HTML ----------------------------------------------------------------------------

struct HtmlFall {
    const char* name;
    QString html;
    QStringList zeilen;
};

TEST(DokumentLesen, HtmlZeilenTabelle) {
    // The stylesheet shared by the class rows: p1 has no colour, p2 is red, s1 green, s0 black. s2
    // sets just a background, which must not be taken for a text colour although
    // "background-color" ends in "color".
    const QString stil = QStringLiteral(
        "<html><head><style type=\"text/css\">\n"
        "p.p1 {margin: 0.0px; font: 12.0px Helvetica}\n"
        "p.p2 {margin: 0.0px; color: #ff0000}\n"
        "span.s1 {font: 12.0px Helvetica; color: #00ff00}\n"
        "span.s2 {background-color: #00ff00}\n"
        "span.s0 {color: #000000}\n"
        "</style></head><body>");
    // Colours nest: a span or font without a colour inherits the one around it, and black inside a
    // red paragraph interrupts the mark. The stray </span> row checks that a surplus end tag does
    // not take away the paragraph's own red. Numeric entities that name no character (above
    // 10FFFF, surrogates such as 56320 = DC00, zero, overflowing numbers) stay in the text as
    // written, as does a name the reader does not know.
    const QList<HtmlFall> faelle = {
        {"farbige Klasse", stil + "<p class=\"p1\"><span class=\"s1\">Hallo</span> Welt</p>", {"{{#00FF00:Hallo}} Welt"}},
        {"nur Hintergrundfarbe", stil + "<p class=\"p1\"><span class=\"s2\">Hallo</span> Welt</p>", {"Hallo Welt"}},
        {"Absatzfarbe, schwarze Spanne", stil + "<p class=\"p2\">Alles <span class=\"s0\">schwarz</span> rot</p>",
         {"{{#FF0000:Alles}} schwarz {{#FF0000:rot}}"}},
        {"Spanne ohne Farbklasse erbt", stil + "<p class=\"p2\"><span class=\"s2\">a</span>b</p>", {"{{#FF0000:ab}}"}},
        {"verirrtes </span>", stil + "<p class=\"p2\"><span class=\"s0\">a</span></span>b</p>", {"a{{#FF0000:b}}"}},
        {"mehrere Klassen, erste bekannte zählt", stil + "<p><span class=\"x s1 s0\">a</span></p>", {"{{#00FF00:a}}"}},
        {"font color", "<body><p><font color=\"#c9211e\">Rot</font> normal</p>", {"{{#C9211E:Rot}} normal"}},
        {"verschachtelte font", "<body><p><font color=\"#ff0000\">a <font color=\"#000000\">b</font> c</font></p>",
         {"{{#FF0000:a}} b {{#FF0000:c}}"}},
        {"font ohne Farbe erbt", "<body><p><font color=\"#ff0000\">a<font face=\"Serif\">b</font>c</font></p>", {"{{#FF0000:abc}}"}},
        {"Zeilenende im Text ist ein Leerzeichen", "<body><p>Hallo\nWelt und\r\nmehr</p>", {"Hallo Welt und mehr"}},
        {"Zeilenende zwischen Spannen", stil + "<p><span class=\"s1\">Hallo</span>\n<span class=\"s1\">Welt</span></p>",
         {"{{#00FF00:Hallo}} {{#00FF00:Welt}}"}},
        {"br", "<body><p>a<br>b<br/>c<BR /></p><p>d</p>", {"a", "b", "c", "d"}},
        {"leerer Absatz", "<body><p></p><p>x</p>", {"", "x"}},
        {"Entitäten", "<body><p>&amp; &#233; &#xE9; &hellip; a&nbsp;&nbsp;b &lt;&gt;&quot;&apos;</p>", {"& é é &hellip; a b <>\"'"}},
        {"Nummern ohne Zeichen bleiben stehen", "<body><p>&#x110000; &#xD800; &#56320; &#0; &#99999999999999999999;x</p>",
         {"&#x110000; &#xD800; &#56320; &#0; &#99999999999999999999;x"}},
        {"nur Absätze zählen", "<body><h1>Titel</h1><p>a</p><div>b</div>", {"a"}},
        {"erst ab <body", "<head><p>kopf</p></head><BODY><p>rumpf</p>", {"rumpf"}},
        {"ohne Absätze", "<body><div>x</div></body>", {}},
        {"P groß geschrieben", "<body><P CLASS=\"p2\">x</P>", {"x"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(htmlZeilen(f.html), f.zeilen);
    }
}

// Tests the two helpers directly, for inputs that are awkward to see through a whole document.
TEST(DokumentLesen, HexUndEntitaeten) {
    // A colour comes back in upper case, so equal colours written differently compare equal and
    // can share one mark.
    EXPECT_EQ(_hex(QStringLiteral("c9211e")), QStringLiteral("C9211E"));
    EXPECT_EQ(_hex(QStringLiteral("000000")), std::nullopt);
    EXPECT_EQ(_hex(QStringLiteral("ffffff")), std::nullopt);
    EXPECT_EQ(_hex(QStringLiteral("auto")), std::nullopt);
    // Seven digits: a value that merely begins like a colour is refused, not cut to six.
    EXPECT_EQ(_hex(QStringLiteral("FF00001")), std::nullopt);
    // A missing attribute can be passed on without a check by the caller.
    EXPECT_EQ(_hex(std::nullopt), std::nullopt);
    EXPECT_EQ(_entitaeten(QStringLiteral("&#x1F3AD;")), QString::fromUtf8("\U0001F3AD"));
    // U+10FFFF is the last valid code point and takes a surrogate pair in UTF-16, hence two QChars
    // for one character.
    EXPECT_EQ(_entitaeten(QStringLiteral("&#x10FFFF;")).size(), 2);
    // Names are case-sensitive and need the closing semicolon; otherwise the text stays untouched.
    EXPECT_EQ(_entitaeten(QStringLiteral("&AMP; &amp")), QStringLiteral("&AMP; &amp"));
}

// ---- plain text ----------------------------------------------------------------------

TEST(DokumentLesen, TextZeilenTabelle) {
    // Mixes what the encodings must preserve: an umlaut, a note sign outside Latin-1, Windows line
    // ends, spaces at the end of a line (dropped) and at its start (kept).
    const QString text = QString::fromUtf8("Königin\r\nder Nacht  \r\n\r\n  ♪ Arie");
    const QStringList erwartet = {QString::fromUtf8("Königin"), "der Nacht", "", QString::fromUtf8("  ♪ Arie")};
    // Both buffers begin with their byte order mark, FF FE for little endian and FE FF for big
    // endian.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (QChar c : text) {
        // Splits each UTF-16 unit by hand, independent of the machine's byte order. The note
        // U+266A becomes 6A 26 here and 26 6A in the big-endian buffer.
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    struct Fall {
        const char* name;
        QByteArray bytes;
        QStringList zeilen;
    };
    // Bytes that are not valid UTF-8 are read as Latin-1: in "K\xE4se" the E4 is followed by a
    // plain "s". A final line end leaves an empty last line, and empty input is one empty line,
    // not none. A second byte order mark is ordinary text and stays as U+FEFF.
    const QList<Fall> faelle = {
        {"UTF-8", text.toUtf8(), erwartet},
        {"UTF-16 LE mit BOM", le, erwartet},
        {"UTF-16 BE mit BOM", be, erwartet},
        {"UTF-16 LE, letztes Einzelbyte fällt weg", le + QByteArray("x"), erwartet},
        {"UTF-8 mit BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), erwartet},
        {"Latin-1", QByteArray("K\xE4se\n"), {QString::fromUtf8("Käse"), ""}},
        {"Leerraum hinten weg, vorn bleibt", QByteArray("a  \n\n  b"), {"a", "", "  b"}},
        {"nur \\r", QByteArray("a\rb"), {"a", "b"}},
        {"nur die erste BOM fällt", QByteArray("\xEF\xBB\xBF" "a\xEF\xBB\xBF"), {QString::fromUtf8("a\uFEFF")}},
        {"leer", QByteArray(), {""}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(textZeilen(f.bytes), f.zeilen);
    }
}

// ---- files ---------------------------------------------------------------------------

TEST(DokumentLesen, DokumentZeilenNachEndung) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Upper and mixed case in the endings here and below: the choice of reader must ignore case.
    dlSchreiben(dir.filePath("Akt1.DOCX"), dlDocx(dlAbsatz(dlLauf("Er sagt: ") + dlLauf("Nein", "FF0000"))));
    dlSchreiben(dir.filePath("text.TxT"), QByteArray("eins\nzwei"));
    dlSchreiben(dir.filePath("libretto.md"), QByteArray("eins"));
    dlSchreiben(dir.filePath("libretto"), QByteArray("eins"));
    // A folder with a known ending holding a file without one. The ending has to come from the
    // file name; taking whatever follows the last dot of the path would go wrong here.
    QDir(dir.path()).mkdir("ordner.txt");
    dlSchreiben(dir.filePath("ordner.txt/libretto"), QByteArray("eins"));

    auto f = dokumentZeilen(dir.filePath("Akt1.DOCX"));
    EXPECT_EQ(f.result(), QStringList{"Er sagt: {{#FF0000:Nein}}"});
    EXPECT_EQ(dokumentZeilen(dir.filePath("text.TxT")).result(), (QStringList{"eins", "zwei"}));
    for (const char* name : {"libretto.md", "libretto", "ordner.txt/libretto"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dlGrund(dlFehler(dokumentZeilen(dir.filePath(name)))), DokumentFehler::unbekannt);
    }
    // A missing file keeps the file system's error.
    const auto fehlt = dlFehler(dokumentZeilen(dir.filePath("fehlt.txt")));
    // Rethrowing null would be undefined, so the test stops here if no error came.
    ASSERT_TRUE(fehlt);
    EXPECT_THROW(std::rethrow_exception(fehlt), DateiLeseFehler);

    DokumentWandler keiner;
    // A converter that cannot even be started counts as a document that cannot be read, the same
    // reason as a failed conversion.
    keiner.programm = dir.filePath("gibt-es-nicht");
    keiner.profilOrdner = dir.filePath("profil");
    dlSchreiben(dir.filePath("a.rtf"), QByteArray("{\\rtf1 a}"));
    EXPECT_EQ(dlGrund(dlFehler(dokumentZeilen(dir.filePath("a.rtf"), keiner))), DokumentFehler::kaputt);
}

// A .docx as a real word processor library writes it.
TEST(DokumentLesen, DocxVonPythonDocx) {
    // Checks for the Python module first, so a missing package shows up as a clear message and not
    // as a puzzling failure of the script below.
    QProcess pruefen;
    pruefen.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import docx")});
    // The exit code has meaning only after a normal exit, so the exit status is checked before it.
    // waitForFinished is also false when the program could not start.
    ASSERT_TRUE(pruefen.waitForFinished(60000) && pruefen.exitStatus() == QProcess::NormalExit && pruefen.exitCode() == 0)
        << "python3-docx is missing (scripts/deps --test)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ziel = dir.filePath("libretto.docx");
    QProcess py;
    // The target path is passed as an argument and read from sys.argv, so it needs no quoting
    // inside the script.
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"), QStringLiteral("import sys\n"
                                                   "from docx import Document\n"
                                                   "from docx.shared import RGBColor\n"
                                                   "d = Document()\n"
                                                   "p = d.add_paragraph('Er sagt: ')\n"
                                                   "r = p.add_run('Nein'); r.font.color.rgb = RGBColor(0xFF, 0, 0)\n"
                                                   "p = d.add_paragraph('Erste Zeile'); p.add_run().add_break(); p.add_run('Zweite Zeile')\n"
                                                   "t = d.add_table(rows=1, cols=1); t.cell(0, 0).text = 'In der Zelle'\n"
                                                   "p = d.add_paragraph(); r = p.add_run('schwarz'); r.font.color.rgb = RGBColor(0, 0, 0)\n"
                                                   "p = d.add_paragraph('K\u00f6nigin '); r = p.add_run('der Nacht'); r.font.color.rgb = RGBColor(0x1F, 0x4E, 0x79)\n"
                                                   "d.save(sys.argv[1])\n"),
              ziel});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    // The run break splits one paragraph into two lines, the table cell appears in document order,
    // and the black run has no mark. The space after "Königin" belongs to the uncoloured run and
    // stays outside the mark.
    EXPECT_EQ(dokumentZeilen(ziel).result(), (QStringList{"Er sagt: {{#FF0000:Nein}}", "Erste Zeile", "Zweite Zeile", "In der Zelle", "schwarz",
                                                          QString::fromUtf8("Königin {{#1F4E79:der Nacht}}")}));
}

// ---- the converter -------------------------------------------------------------------

TEST(DokumentLesen, WandlerMitStandIn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString argumente = dir.filePath("argumente");
    // Writes its arguments one a line and an HTML file like the converter's.
    const QString gut = dlSkript(dir.path(), "gut.sh",
                               QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n"
                                              "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\n"
                                              "printf '<html><body><p>Er sagt: <font color=\"#ff0000\">Nein</font></p></body></html>' > \"$out/$(basename \"$1\" .rtf).html\"\n")
                                   .arg(argumente));
    dlSchreiben(dir.filePath("stück.rtf"), QByteArray("{\\rtf1 egal}"));
    DokumentWandler w;
    w.programm = gut;
    // The space in the folder name is deliberate: it has to arrive encoded in the URL checked
    // below. The parent folder "cache" does not exist yet either.
    w.profilOrdner = dir.filePath("cache/libreoffice profil");
    const QString vorher = QDir::currentPath();
    // The current directory belongs to the whole process. It is restored only after the reading
    // has finished, so the relative name resolves inside the test folder whenever the reader looks
    // at it.
    QDir::setCurrent(dir.path());
    auto relativ = dokumentZeilen(QStringLiteral("stück.rtf"), w);
    relativ.waitForFinished();
    QDir::setCurrent(vorher);
    EXPECT_EQ(relativ.result(), QStringList{"Er sagt: {{#FF0000:Nein}}"});
    QFile a(argumente);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(a.readAll()).split('\n', Qt::SkipEmptyParts);
    // One line per argument: the profile, four fixed words, the output folder and the input. The
    // positions below rely on this order.
    ASSERT_EQ(args.size(), 7);
    EXPECT_EQ(args[0], "-env:UserInstallation=file://" + dir.filePath("cache/libreoffice%20profil"));
    EXPECT_EQ(args.mid(1, 4), (QStringList{"--headless", "--convert-to", "html", "--outdir"}));
    EXPECT_FALSE(QFileInfo::exists(args[5])) << "the temporary folder is removed";
    EXPECT_EQ(args[6], dir.filePath("stück.rtf")) << "the path is made absolute";
    EXPECT_TRUE(QFileInfo(w.profilOrdner).isDir());

    struct Fall {
        const char* name;
        QString rumpf;
    };
    // The first row does write usable HTML, so the exit code alone must cause the refusal. The
    // third exits with 0 but its file holds nothing except whitespace.
    const QList<Fall> faelle = {
        {"Exit-Code 1", "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\necho '<p>x</p>' > \"$out/a.html\"\nexit 1\n"},
        {"keine Ausgabe", "exit 0\n"},
        {"leere Ausgabe", "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\necho '  ' > \"$out/a.html\"\n"},
        {"durch Signal beendet", "kill -9 $$\n"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        w.programm = dlSkript(dir.path(), "fall.sh", f.rumpf);
        EXPECT_EQ(dlGrund(dlFehler(dokumentZeilen(dir.filePath("stück.rtf"), w))), DokumentFehler::kaputt);
    }
}

// A converter that overruns the limit is stopped with everything it started, its
// temporary folder goes, and what it would still write is never read.
TEST(DokumentLesen, WandlerUeberDerGrenze) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marke = dir.filePath("marke");
    // The script starts a background child, reports its own pid and output folder, then sleeps far
    // beyond the limit. The report is written under another name and renamed, so a marker that
    // exists is complete. The last line would produce a valid page if the script were left
    // running.
    const QString langsam = dlSkript(dir.path(), "langsam.sh",
                                   QStringLiteral("while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\n"
                                                  "sleep 300 &\n"
                                                  "printf '%s %s' $$ \"$out\" > '%1.neu' && mv '%1.neu' '%1'\n"
                                                  "sleep 300\n"
                                                  "echo '<p>spät</p>' > \"$out/a.html\"\n")
                                       .arg(marke));
    dlSchreiben(dir.filePath("a.odt"), QByteArray("egal"));
    DokumentWandler w;
    w.programm = langsam;
    w.profilOrdner = dir.filePath("profil");
    // Long enough for a shell to start and write the marker, far shorter than the 300 seconds of
    // sleep.
    w.grenze = std::chrono::milliseconds(1500);
    // Two tries, as a user retrying would: neither may leave a converter behind.
    for (int versuch = 0; versuch < 2; ++versuch) {
        SCOPED_TRACE(versuch);
        // Without this the second try could read the marker of the first and check the wrong
        // process.
        QFile::remove(marke);
        EXPECT_EQ(dlGrund(dlFehler(dokumentZeilen(dir.filePath("a.odt"), w))), DokumentFehler::kaputt);
        QFile m(marke);
        ASSERT_TRUE(m.open(QIODevice::ReadOnly)) << "the stand-in did not start in time";
        const QStringList teile = QString::fromUtf8(m.readAll()).split(' ');
        ASSERT_EQ(teile.size(), 2);
        // The shell's own pid serves as the group number, which fits a converter started as the
        // leader of its own group.
        const int gruppe = teile[0].toInt();
        // Text that is not a number converts to 0, and looking for group 0 would say nothing about
        // the converter.
        ASSERT_GT(gruppe, 1);
        EXPECT_FALSE(QFileInfo::exists(teile[1]));
        // SIGKILL is delivered at once, but a process takes a moment to be gone.
        QDeadlineTimer frist(30000);
        while (dlLebende(gruppe) > 0 && !frist.hasExpired()) QThread::yieldCurrentThread();
        EXPECT_EQ(dlLebende(gruppe), 0);
    }
}

// The real converter: an RTF with a red word comes back coloured.
TEST(DokumentLesen, WandlerLibreOffice) {
    ASSERT_FALSE(test::werkzeug("soffice").isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The colour table begins with an empty entry, the default colour, so \cf1 selects the second
    // one, red. The braces end the colour after "Nein".
    dlSchreiben(dir.filePath("libretto.rtf"),
              QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}{\\colortbl;\\red255\\green0\\blue0;}\n"
                         "\\f0 Er sagt: {\\cf1 Nein}\\par\nZweite Zeile\\par\n}"));
    DokumentWandler w = DokumentWandler::standard();
    // A profile of the test's own keeps the run apart from the user's LibreOffice settings and
    // from an instance already open on them.
    w.profilOrdner = dir.filePath("profil");
    // The same text as OpenDocument and as old Word, made by LibreOffice from the RTF.
    for (const char* format : {"odt", "doc"}) {
        QProcess lo;
        // Shares the profile with the readings below, so each run must end before the next starts:
        // LibreOffice lets one instance use a profile at a time. The option takes a URL, not a
        // path.
        lo.start(QStringLiteral("soffice"), {"-env:UserInstallation=" + QUrl::fromLocalFile(w.profilOrdner).toString(QUrl::FullyEncoded), "--headless",
                                             "--convert-to", format, "--outdir", dir.path(), dir.filePath("libretto.rtf")});
        ASSERT_TRUE(lo.waitForFinished(180000));
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("libretto.") + format))) << format;
    }
    for (const char* format : {"rtf", "odt", "doc"}) {
        SCOPED_TRACE(format);
        const QStringList zeilen = dokumentZeilen(dir.filePath(QStringLiteral("libretto.") + format), w).result();
        // Looks for the lines instead of comparing the whole list, so extra lines from a format's
        // conversion do not matter. The joined text is printed on failure.
        EXPECT_TRUE(zeilen.contains("Er sagt: {{#FF0000:Nein}}")) << zeilen.join('|').toStdString();
        EXPECT_TRUE(zeilen.contains("Zweite Zeile")) << zeilen.join('|').toStdString();
    }
}

// ---- Documents that explode in memory ---------------------------------------------------

// The peak resident size of this process so far, in bytes.
static qint64 dlSpitzeBytes() {
    struct rusage r {};
    ::getrusage(RUSAGE_SELF, &r);
    // Linux reports ru_maxrss in kilobytes.
    return qint64(r.ru_maxrss) * 1024;
}

// A .docx of a few hundred kilobytes holding 63 MB of empty paragraphs is refused while
// it is read, and the reader never holds more than a small multiple of its input (it
// took 18.6 GB before). Just within the bounds a document is read whole.
TEST(DokumentLesen, ExplodierendeDocxWirdAbgelehnt) {
    QByteArray xml = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    const QByteArray leer = "<w:p/>";
    // The extra 200 bytes cover the closing tags and the overshoot of the loop, so the buffer is
    // not reallocated and copied at full size.
    xml.reserve(63 * 1024 * 1024 + 200);
    while (xml.size() < 63 * 1024 * 1024) xml.append(leer);
    xml.append("</w:body></w:document>");
    const QByteArray zip = zipPacken({{QStringLiteral("word/document.xml"), xml}});
    xml = {};
    ASSERT_LT(zip.size(), 1024 * 1024);
    // Each "<w:p/>" takes 6 bytes and is a line, so this is about 11 million lines. The reason is
    // zuGross, not the kaputt given for an entry above kDocxGrenze.
    EXPECT_EQ(dlGrund([&] { docxZeilen(zip); }), DokumentFehler::zuGross);
    EXPECT_LT(dlSpitzeBytes(), 1024LL * 1024 * 1024);

    QString fastGenug;
    // Counting from 1 gives one paragraph fewer than the limit; the "y" paragraph then reaches it
    // exactly.
    for (qint64 i = 1; i < kDokumentZeilenHoechstens; ++i) fastGenug += QStringLiteral("<w:p><w:r><w:t>x</w:t></w:r></w:p>");
    EXPECT_EQ(docxZeilen(dlDocx(fastGenug + dlAbsatz(dlLauf("y")))).size(), kDokumentZeilenHoechstens);
    struct Fall {
        const char* name;
        QString koerper;
    };
    // The first two rows both end one line above the limit: "y" and "z" as two paragraphs, or "a"
    // and "b" split by a break inside one. The third is a single line, so the character limit has
    // to apply on its own.
    const QList<Fall> zuViel = {
        {"eine Zeile zu viel", fastGenug + dlAbsatz(dlLauf("y")) + dlAbsatz(dlLauf("z"))},
        {"Umbrüche zählen als Zeilen", fastGenug + dlAbsatz(dlLauf("a") + "<w:r><w:br/></w:r>" + dlLauf("b"))},
        {"ein Absatz mit zu vielen Zeichen", dlAbsatz(dlLauf(QString(kDokumentZeichenHoechstens + 1, u'x')))},
    };
    for (const Fall& f : zuViel) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(dlGrund([&] { docxZeilen(dlDocx(f.koerper)); }), DokumentFehler::zuGross);
    }
}

// Text and HTML have the same bounds; a .txt above its size limit is refused before a
// byte is read (a sparse file of 180 MB, which took 1.4 GB before).
TEST(DokumentLesen, TextUndHtmlHabenGrenzen) {
    QTemporaryDir dir;
    const QString riesig = dir.filePath("riesig.txt");
    dlSchreiben(riesig, QByteArray("eins\n"));
    // Extending the file leaves a hole that reads as zeros and takes hardly any disk space, while
    // its reported size is the full 180 MB.
    ASSERT_TRUE(QFile::resize(riesig, 180LL * 1024 * 1024));
    EXPECT_EQ(dlGrund(dlFehler(dokumentZeilen(riesig))), DokumentFehler::zuGross);
    EXPECT_LT(dlSpitzeBytes(), 1024LL * 1024 * 1024);

    const QByteArray zeilen(kDokumentZeilenHoechstens, '\n');
    // n line ends make n + 1 lines. One line end fewer than the limit is therefore exactly the
    // limit and is accepted; the full buffer below is one line too many.
    EXPECT_EQ(textZeilen(zeilen.left(kDokumentZeilenHoechstens - 1)).size(), kDokumentZeilenHoechstens);
    EXPECT_EQ(dlGrund([&] { textZeilen(zeilen); }), DokumentFehler::zuGross);
    EXPECT_EQ(dlGrund([&] { textZeilen(QByteArray(kDokumentZeichenHoechstens + 1, 'x')); }), DokumentFehler::zuGross);

    QString html = QStringLiteral("<html><body>");
    // Runs from 0 up to and including the limit, which makes one paragraph more than allowed.
    for (qint64 i = 0; i <= kDokumentZeilenHoechstens; ++i) html += QStringLiteral("<p>x</p>");
    EXPECT_EQ(dlGrund([&] { htmlZeilen(html); }), DokumentFehler::zuGross);
}
