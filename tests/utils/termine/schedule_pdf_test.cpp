// The printed schedule read back with poppler (pdfinfo, pdftotext, pdftoppm) and
// checked with qpdf.

#include "utils/termine/schedule_pdf.h"
#include "utils/termine/termine.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "termin_hilfe.h"

using namespace kulisso;
using kulisso::test::termin;

namespace {

// Runs a tool found through PATH and returns its standard output. A tool that is not installed,
// hangs for a minute or exits with an error fails the test that called it, so pruefen() needs no
// result of its own.
QString ausfuehren(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    EXPECT_TRUE(p.waitForFinished(60'000)) << programm.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programm.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF on disk for as long as the object lives, because the tools read files and not memory. The
// folder and all that was rendered into it go with the object, so results are returned as strings
// or as a loaded image.
class PdfDatei {
public:
    explicit PdfDatei(const QByteArray& bytes) : pfad_(dir_.filePath("t.pdf")) {
        // The QFile is local to the constructor: its end closes and flushes the file before a tool
        // is started on it.
        QFile f(pfad_);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString info() const { return ausfuehren("pdfinfo", {pfad_}); }
    // "-layout" keeps the columns side by side as on the page. rohText() follows the order in the
    // content instead, so the text of a wrapped cell stays together. The final "-" sends the text
    // to standard output.
    QString text() const { return ausfuehren("pdftotext", {"-layout", "-enc", "UTF-8", pfad_, "-"}); }
    QString rohText() const { return ausfuehren("pdftotext", {"-raw", "-enc", "UTF-8", pfad_, "-"}); }
    void pruefen() const { ausfuehren("qpdf", {"--check", pfad_}); }
    const QString& pfad() const { return pfad_; }
    QImage bild() const {
        // Only the first page, at 50 dpi. "-singlefile" leaves the page number out of the file
        // name, so the result is s.png. If rendering fails, the image is null, which the caller
        // has to check.
        ausfuehren("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", pfad_, dir_.filePath("s")});
        return QImage(dir_.filePath("s.png"));
    }

private:
    // Must be declared before pfad_, which is built from it in the initialiser list; members are
    // initialised in the order of their declaration.
    QTemporaryDir dir_;
    QString pfad_;
};

TEST(SchedulePdf, LeererPlan) {
    SchedulePdfEingabe in;
    in.heute = QDate(2026, 3, 5);
    // The one test here that goes through generate() and result(); the others call erzeugen()
    // directly.
    const PdfDatei d(SchedulePdf::generate(in).result());
    d.pruefen();
    const QString info = d.info();
    // The line break right after the word shows that no production name was appended, as none is
    // set.
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Terminplan\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author:\\s+Kulisso"))) << info.toStdString();
    // A4 is 595.28 x 841.89 points; the pattern accepts the height rounded down as well as up.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))) << info.toStdString();
    const QString t = d.text();
    EXPECT_TRUE(t.contains("Keine Termine erfasst."));
    EXPECT_TRUE(t.contains("Stand: 05.03.2026"));
    EXPECT_TRUE(t.contains("Seite 1 / 1"));
    // Without entries the head row is left out too, not only the body.
    EXPECT_FALSE(t.contains("Datum"));
    // The notice is the one italic text of the page: set in the face's italic cut.
    const QString schriften = ausfuehren("pdffonts", {d.pfad()});
    EXPECT_TRUE(schriften.contains("Italic") || schriften.contains("Oblique")) << schriften.toStdString();
}

TEST(SchedulePdf, TabelleInBeidenSprachen) {
    // Two definitions with the same key "typ1". The later one in in.typen gives the label, so the
    // order of that list matters.
    ScheduleTypeDef haus(0xFF000000, "Maske im Haus", "typ1");
    ScheduleTypeDef kopie(0xFF000000, "Maske", "typ1");
    ScheduleEntry a = termin("Hauptprobe 1", "2025-03-01", "19:00", "22:00");
    a.type = "hauptprobe";
    a.location = "Große Bühne";
    a.note = "mit Kostüm";
    // Neither a title nor a date that can be parsed: the row is still printed, with the date as it
    // was typed.
    ScheduleEntry b = termin("", "März", "10:00");
    b.type = "typ1";
    // 720 characters before the final word, far more than five lines of the column hold.
    ScheduleEntry c = termin(QString("Sehr langer Titel ").repeated(40) + "ENDE", "2025-03-03");
    SchedulePdfEingabe in;
    in.eintraege = {a, b, c};
    in.typen = {haus, kopie};
    in.name = "Die Räuber";
    // Looked up by the id of the entry; the text appears in the row beside the entry's own note.
    in.gerufen = {{a.id, "Szenen 1, 2"}};
    in.heute = QDate(2025, 2, 1);

    PdfDatei de(SchedulePdf::erzeugen(in));
    de.pruefen();
    EXPECT_TRUE(de.info().contains("Terminplan \u00B7 Die Räuber")) << de.info().toStdString();
    const QString t = de.rohText();
    // Each heading occurs once, but "Termin" is also the beginning of the title "Terminplan" and
    // so counts twice.
    for (const char* s : {"Datum", "Zeit", "Typ", "Termin", "Ort", "Notiz"}) EXPECT_EQ(t.count(s), 1 + (QString(s) == "Termin")) << s;
    EXPECT_TRUE(t.contains(QRegularExpression("19:00\\s+bis\\s+22:00")));  // the column is narrow
    EXPECT_TRUE(t.contains("01.03.2025"));
    EXPECT_TRUE(t.contains("März"));          // a date of another form as stored
    EXPECT_TRUE(t.contains("Maske\n") || t.contains("Maske "));
    EXPECT_FALSE(t.contains("Maske im Haus"));  // the production's copy wins
    EXPECT_TRUE(t.contains("Szenen 1, 2"));
    EXPECT_TRUE(t.contains("-"));
    EXPECT_FALSE(t.contains("ENDE"));  // cut after five lines
    EXPECT_TRUE(t.contains("Seite 1 / 1"));

    // The head row is orange, sampled on the page image.
    const QImage bild = de.bild();
    ASSERT_FALSE(bild.isNull());
    // Only pixels of exactly this colour count, so the blended edges of letters do not. At 50 dpi
    // the page is about 413 pixels wide, so more than 500 cannot come from a line one pixel high.
    int orange = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y) == QColor(0xEF, 0x6C, 0x00)) ++orange;
    EXPECT_GT(orange, 500);

    // The same input again with the language switched and the name removed, so the title in the
    // file's properties is the bare word.
    in.englisch = true;
    in.name.reset();
    PdfDatei en(SchedulePdf::erzeugen(in));
    const QString te = en.rohText();
    EXPECT_TRUE(te.contains(QRegularExpression("19:00\\s+to\\s+22:00")));
    EXPECT_TRUE(te.contains("Schedule"));
    EXPECT_TRUE(te.contains("Page 1 / 1"));
    EXPECT_TRUE(te.contains("As of: 01.02.2025"));
    EXPECT_TRUE(en.info().contains(QRegularExpression("Title:\\s+Schedule\\n")));
}

// A type name wider than its narrow column stands whole, set smaller, never split.
TEST(SchedulePdf, LangeWoerterBleibenGanz) {
    ScheduleEntry e = termin("Licht", "2025-03-01", "10:00");
    e.type = "beleuchtungsprobe";
    // Holds ř, which Latin-1 does not have, so it must survive both the font and the text encoding
    // of the PDF.
    e.location = QString::fromUtf8("Hinterbühne – Dvořák-Saal");
    SchedulePdfEingabe in;
    in.eintraege = {e};
    in.heute = QDate(2025, 2, 1);
    // The temporary object lives to the end of the statement, so its file is still there while
    // pdftotext runs.
    const QString t = PdfDatei(SchedulePdf::erzeugen(in)).rohText();
    EXPECT_TRUE(t.contains("Beleuchtungsprobe")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Dvořák"))) << t.toStdString();
}

TEST(SchedulePdf, VieleZeilenAufMehrerenSeiten) {
    SchedulePdfEingabe in;
    for (int i = 0; i < 120; ++i) in.eintraege.append(termin(QString("Probe %1").arg(i), "2025-03-01", "10:00"));
    PdfDatei d(SchedulePdf::erzeugen(in));
    const QString t = d.rohText();
    EXPECT_EQ(t.count("Datum"), 1);  // the heading row stands once
    EXPECT_TRUE(t.contains("Probe 119"));
    // At least three pages are needed for 120 rows. The total stands on page 3 already, so it must
    // be known before the footers are printed.
    EXPECT_TRUE(t.contains(QRegularExpression("Seite 3 / [3-9]")));
}

// Every built-in type prints at the table's type size: the type column is as wide as its
// longest word ("Beleuchtungsprobe", "Konzeptionsprobe"), so no type is set smaller to fit
// a column cut by weight. The size of a word is read from pdftotext's boxes.
TEST(SchedulePdf, TypenInVollerGroesse) {
    SchedulePdfEingabe in;
    in.heute = QDate(2026, 3, 5);
    for (const EingebauterTermintyp& t : eingebauteTermintypen()) {
        ScheduleEntry e = termin(QStringLiteral("Probe"), "2026-03-06", "10:00");
        e.type = QString::fromLatin1(t.key);
        in.eintraege << e;
    }
    const PdfDatei d(SchedulePdf::erzeugen(in));
    const QString boxen = ausfuehren("pdftotext", {"-bbox", "-enc", "UTF-8", d.pfad(), "-"});
    // The groups are the four edges of the box and then the word; the height is yMax minus yMin,
    // group 4 minus group 2.
    static const QRegularExpression wort(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QHash<QString, double> hoehe;
    for (auto m = wort.globalMatch(boxen); m.hasNext();) {
        const auto t = m.next();
        // insert() replaces an earlier value, so for a word that occurs several times the last box
        // counts.
        hoehe.insert(t.captured(5), t.captured(4).toDouble() - t.captured(2).toDouble());
    }
    ASSERT_TRUE(hoehe.contains(QStringLiteral("Probe"))) << boxen.toStdString();
    // "Probe" is the title in each row and so gives the height of ordinary table text.
    const double normal = hoehe.value(QStringLiteral("Probe"));
    for (const EingebauterTermintyp& t : eingebauteTermintypen())
        for (const QString& w : QString::fromUtf8(t.label).split(u' ')) {
            // Stops here because value() would return 0 for an unknown word. A label broken inside
            // a word would also be missing, as only its pieces have boxes.
            ASSERT_TRUE(hoehe.contains(w)) << w.toStdString() << "\n" << boxen.toStdString();
            EXPECT_NEAR(hoehe.value(w), normal, 0.05) << w.toStdString();
        }
}

}  // namespace
