// Plan pictures read back by QImageReader and pngcheck, the pictures of a production,
// the shrinking of imported pictures, and the library PDF through poppler and qpdf.

#include "../../gemeinsam/werkzeug.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/grundbuehne/grundbuehnen_pdf.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

// Draws stage plans and their library PDF, then judges the finished bytes as an outside reader
// would. Pictures are decoded back into a QImage and compared by size and by single pixels. PDFs
// and one set of PNGs are written to a temporary folder, because the command line tools take a
// path, and the exit codes and printed text of those tools are checked. The program's language is
// shared state that decides the PDF's wording, so the PDF tests run in a fixture that sets it
// before each test and replaces it afterwards.
QByteArray pngVon(const QImage& b, const char* format = "png") {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter(&puffer, format).write(b);
    return bytes;
}

// The media type is fixed, so the bytes handed in have to be PNG.
QString dataUrl(const QByteArray& bytes) { return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()); }

// A picture that cannot be decoded comes back as a null image of size 0 × 0, so the callers' size
// checks fail on it without a separate test.
QImage lies(const QByteArray& png) {
    QBuffer puffer;
    puffer.setData(png);
    puffer.open(QIODevice::ReadOnly);
    QImageReader r(&puffer, "png");
    return r.read();
}

struct Lauf {
    int code = -1;
    QString aus;
};
// Waits up to two minutes for the tool. Standard error is appended to standard output, so a tool's
// complaints show up in the failure messages that print aus.
Lauf starte(const QString& programm, const QStringList& args) {
    QProcess p;
    p.start(programm, args);
    p.waitForFinished(120'000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The temporary folder is deleted together with this object, so it must live until the last tool
// has read pfad. The PDF tests also let pdftoppm write its page pictures into dir, and these
// disappear with it too.
class Datei {
public:
    Datei(const QByteArray& bytes, const QString& name) {
        pfad = dir.filePath(name);
        // The file is a local variable so that it is closed, and its buffer written out, when the
        // constructor ends. A tool started afterwards then finds the complete content.
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString pfad;
};

// The URL is stored unchecked, which lets a test plant text that is no picture.
StageElem bildElem(double x, double y, double w, double h, const QString& url) {
    StageElem e;
    e.type = StageElemType::image;
    e.x = x, e.y = y, e.w = w, e.h = h;
    e.imageDataUrl = url;
    return e;
}

TEST(GbBilder, PngGroessenUndPruefung) {
    const QString pngcheck = test::werkzeug("pngcheck");
    Grundbuehne standard, din, aufrecht;
    din.aspectPreset = QStringLiteral("din");
    aufrecht.stageRotation = 90;
    const struct {
        const Grundbuehne* plan;
        // The DIN height follows from the width: 1400 / √2 is 989.9, and the expected 989 shows
        // that the fraction is cut off, not rounded. A quarter turn swaps the two sides of the
        // standard plan.
        QSize soll;
    } faelle[] = {{&standard, {1400, 840}}, {&din, {1400, 989}}, {&aufrecht, {840, 1400}}};
    for (const auto& f : faelle) {
        const auto png = grundbuehnePngJetzt(*f.plan, true);
        // ASSERT leaves the test here, because the next lines dereference the result.
        ASSERT_TRUE(png);
        EXPECT_EQ(lies(*png).size(), f.soll);
        Datei d(*png, QStringLiteral("plan.png"));
        // Being decodable does not prove that a file is well formed, so pngcheck looks at the
        // chunks and checksums as well.
        const Lauf l = starte(pngcheck, {d.pfad});
        EXPECT_EQ(l.code, 0) << l.aus.toStdString();
    }
}

TEST(GbBilder, BilderImPngUndUnlesbareAusgelassen) {
    QImage rot(40, 30, QImage::Format_RGB32);
    rot.fill(Qt::red);
    Grundbuehne plan;
    // Three boxes of 100 × 100 in a row, with gaps of 100 between them. Only the first URL holds a
    // readable picture, so the other two have to be skipped without spoiling the drawing.
    plan.elems = {bildElem(0, 0, 100, 100, dataUrl(pngVon(rot))),
                  bildElem(200, 0, 100, 100, QStringLiteral("data:image/png;base64,AAAA////")),
                  bildElem(400, 0, 100, 100, QStringLiteral("kein base64 %%%"))};
    EXPECT_EQ(planBilder(plan).size(), 1);
    const auto png = grundbuehnePngJetzt(plan, true);
    ASSERT_TRUE(png);
    const QImage b = lies(*png);
    // Pixel (100, 100) is plan point (50, 50), the centre of the first box. The centre is red
    // whether the 40 × 30 picture is stretched to the box or fitted into it. Likewise (500, 100)
    // is the centre of the second box, and (100, 600) is plan point (50, 300), below all three.
    EXPECT_EQ(b.pixel(100, 100), 0xFFFF0000u);           // at twice the plan size
    EXPECT_LT(qAlpha(b.pixel(500, 100)), 40);             // the placeholder's faint fill
    EXPECT_EQ(qAlpha(b.pixel(100, 600)), 0);              // light: transparent around
    const auto dunkel = grundbuehnePngJetzt(plan, false);
    // The dark picture paints its own canvas: the spot that was transparent before now has full
    // alpha.
    EXPECT_EQ(lies(*dunkel).pixel(100, 600), 0xFF2C2C2Au);
}

TEST(GbBilder, AllePlaeneEinerProduktion) {
    Production p;
    EXPECT_TRUE(grundbuehnenBilder(p).result().isEmpty());
    // The pictures are looked up by plan id, so two freshly built plans must already have
    // different ids. With equal ids one entry would replace the other and the map would hold one
    // picture.
    Grundbuehne a, b;
    b.aspectPreset = QStringLiteral("din");
    p.grundbuehnen = {a, b};
    const QMap<QString, QByteArray> bilder = grundbuehnenBilder(p).result();
    ASSERT_EQ(bilder.size(), 2);
    EXPECT_EQ(lies(bilder.value(a.id)).size(), QSize(1400, 840));
    EXPECT_EQ(lies(bilder.value(b.id)).size(), QSize(1400, 989));
}

TEST(GbBilder, GrosseBilderWerdenVerkleinert) {
    QImage gross(3000, 2000, QImage::Format_RGB32);
    gross.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded below. The stripes stay
        // inside the width (the last one covers x 2985 to 2993) and give the picture some detail
        // to compress.
        QPainter p(&gross);
        for (int i = 0; i < 200; ++i) p.fillRect(i * 15, (i * 37) % 2000, 9, 40, QColor::fromHsv(i, 200, 200));
    }
    // BMP input shows that the source need not be PNG, while the result is read back as one.
    const QByteArray bmp = pngVon(gross, "bmp");
    const QByteArray klein = shrinkImageBytes(bmp).result();
    EXPECT_LT(klein.size(), bmp.size());
    // The longer side is brought to 1600 and the other follows: 2000 × 1600 / 3000 = 1066.7,
    // rounded to 1067.
    EXPECT_EQ(lies(klein).size(), QSize(1600, 1067));

    QImage hoch(900, 2400, QImage::Format_RGB32);
    hoch.fill(Qt::gray);
    // For an upright picture the height is the longer side: 900 × 1600 / 2400 = 600.
    EXPECT_EQ(lies(shrinkImageBytesJetzt(pngVon(hoch, "bmp"))).size(), QSize(600, 1600));

    QImage quadrat(1600, 1600, QImage::Format_RGB32);
    quadrat.fill(Qt::gray);
    const QByteArray q = pngVon(quadrat, "bmp");
    // A side of exactly 1600 is still within the limit. The very same bytes come back, so the
    // picture is not re-encoded and stays a BMP.
    EXPECT_EQ(shrinkImageBytesJetzt(q), q);
    // Input that is no picture is passed through unchanged, not turned into an empty result.
    EXPECT_EQ(shrinkImageBytesJetzt("kein Bild"), QByteArray("kein Bild"));
}

// ---- The library PDF -------------------------------------------------------------------

class GbPdf : public ::testing::Test {
protected:
    // The texts expected in these tests are German, so the language has to be set before a PDF is
    // generated.
    void SetUp() override { setzeSprache(QStringLiteral("de")); }
    void TearDown() override { setzeSprache(QString()); }

    // Pages count from 1. Equal -f and -l values limit the output to that page, -layout keeps
    // words that stand side by side on one line, and the final "-" sends the text to standard
    // output, where starte collects it.
    QString text(const Datei& d, int seite) {
        return starte(test::werkzeug("pdftotext"),
                      {"-layout", "-enc", "UTF-8", "-f", QString::number(seite), "-l", QString::number(seite), d.pfad, "-"})
            .aus;
    }
    QString info(const Datei& d) { return starte(test::werkzeug("pdfinfo"), {d.pfad}).aus; }
    // The value of one line of pdfinfo, whatever its padding.
    QString feld(const Datei& d, const QString& name) {
        // The name goes into the pattern unescaped, so it must not contain characters with a
        // meaning in regular expressions. MultilineOption makes ^ and $ match at every line of the
        // output, not just at its two ends.
        const auto m = QRegularExpression(QStringLiteral("^") + name + QStringLiteral(":\\s+(.*)$"),
                                          QRegularExpression::MultilineOption)
                           .match(info(d));
        // A missing line gives an empty string, which then fails the caller's comparison.
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }
};

TEST_F(GbPdf, OhnePlaene) {
    Datei d(GrundbuehnenPdf::generate(QString(), {}).result(), "leer.pdf");
    // feld trims the value, so a blank after the dot would go unnoticed here.
    EXPECT_EQ(feld(d, "Title"), QStringLiteral("Grundbühnen ·"));
    EXPECT_EQ(feld(d, "Author"), QStringLiteral("Kulisso"));
    EXPECT_EQ(feld(d, "Pages"), QStringLiteral("1"));
    EXPECT_TRUE(feld(d, "Page size").endsWith(QStringLiteral("(A4)"))) << feld(d, "Page size").toStdString();
    const QString t = text(d, 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Grundbühnen-Bibliothek")));
    EXPECT_TRUE(t.contains(QStringLiteral("Stand: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_TRUE(t.contains(QStringLiteral("Keine Grundbühnen angelegt.")));
    EXPECT_TRUE(t.contains(QStringLiteral("Seite 1 / 1")));
    // Without a production name the footer has no separator.
    EXPECT_FALSE(t.contains(QStringLiteral("Grundbühnen ·")));
    // qpdf exits with 0 only if it has neither errors nor warnings to report.
    EXPECT_EQ(starte(test::werkzeug("qpdf"), {"--check", d.pfad}).code, 0);
}

TEST_F(GbPdf, KartenMitBildernUndSeitenzahl) {
    Grundbuehne plan;
    const QByteArray png = *grundbuehnePngJetzt(plan, false);
    QList<GbPdfItem> items;
    // Between them the three cards cover a missing name, a count of zero and a missing picture.
    items << GbPdfItem{QString(), 7, png} << GbPdfItem{QStringLiteral("Akt 1"), 0, png}
          << GbPdfItem{QStringLiteral("Akt 2"), 3, std::nullopt};
    {
        Datei d(GrundbuehnenPdf::erzeugen(QStringLiteral("Faust"), items), "drei.pdf");
        const QString t = text(d, 1);
        EXPECT_TRUE(t.contains(QStringLiteral("(ohne Namen)")));
        EXPECT_TRUE(t.contains(QStringLiteral("7 Obj.")));
        EXPECT_TRUE(t.contains(QStringLiteral("(keine Vorschau)")));
        EXPECT_TRUE(t.contains(QStringLiteral("Grundbühnen · Faust")));
        EXPECT_EQ(feld(d, "Title"), QStringLiteral("Grundbühnen · Faust"));
        // A picture per card that has one.
        const QString liste = starte(test::werkzeug("pdfimages"), {"-list", d.pfad}).aus;
        // An alpha channel would be listed as a separate row of type smask. Filtering for " image
        // " leaves such rows and the table head out of the count.
        EXPECT_EQ(liste.split('\n', Qt::SkipEmptyParts).filter(QStringLiteral(" image ")).size(), 2) << liste.toStdString();
        EXPECT_EQ(starte(test::werkzeug("qpdf"), {"--check", d.pfad}).code, 0);

        // The title box: the brand line at its left edge, the light blue beside it.
        const Lauf bild = starte(test::werkzeug("pdftoppm"), {"-r", "72", "-f", "1", "-l", "1", "-png", d.pfad,
                                                              d.dir.filePath(QStringLiteral("s"))});
        ASSERT_EQ(bild.code, 0);
        QImage seite(d.dir.filePath(QStringLiteral("s-1.png")));
        ASSERT_FALSE(seite.isNull());
        const QColor linie = seite.pixelColor(30, 34), flaeche = seite.pixelColor(300, 31);
        EXPECT_NEAR(linie.red(), 0x18, 12);
        EXPECT_NEAR(linie.blue(), 0xA5, 12);
        // The brand colour at 26/255 opacity over white: red is 255 − 231 × 26 / 255 = 232, blue
        // is 255 − 90 × 26 / 255 = 246. The tolerance absorbs rounding in the rasteriser.
        EXPECT_NEAR(flaeche.red(), 255 - (255 - 0x18) * 26 / 255, 8);
        EXPECT_NEAR(flaeche.blue(), 255 - (255 - 0xA5) * 26 / 255, 8);
    }
    // Enough cards to flow onto a second page: the footer counts both pages.
    while (items.size() < 9) items << GbPdfItem{QStringLiteral("Mehr"), 1, png};
    Datei d(GrundbuehnenPdf::erzeugen(QStringLiteral("Faust"), items), "viele.pdf");
    EXPECT_EQ(feld(d, "Pages"), QStringLiteral("2"));
    // The foot of page 1 already names the total, which is known only once all the cards have been
    // laid out.
    EXPECT_TRUE(text(d, 1).contains(QStringLiteral("Seite 1 / 2")));
    EXPECT_TRUE(text(d, 2).contains(QStringLiteral("Seite 2 / 2")));
}

// The library speaks one language: its date note, counts, placeholders and page foot are
// the program's language, in German and in English alike.
TEST_F(GbPdf, EineSpracheInBeidenSprachen) {
    Grundbuehne plan;
    const QByteArray png = *grundbuehnePngJetzt(plan, true);
    // One card lacks a name and the other a picture, so both placeholders appear on the single
    // page.
    const QList<GbPdfItem> items{GbPdfItem{QString(), 8, png}, GbPdfItem{QStringLiteral("Akt 2"), 3, std::nullopt}};
    // The date has the same pattern in both languages; just the words in front of it change.
    const QString datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    struct Fall {
        const char* sprache;
        // da lists what must be on the page, fremd what must not. The search is case sensitive,
        // which is what tells "obj." from "Obj.".
        QStringList da, fremd;
    };
    const Fall faelle[] = {
        {"en",
         {"Stage layout library", "As of: " + datum, "(no name)", "8 obj.", "(no preview)", "Stage layouts · Faust", "Page 1 / 1"},
         {"Stand", "Obj.", "ohne Namen", "keine Vorschau", "Seite", "Grundbühnen"}},
        {"de",
         {"Grundbühnen-Bibliothek", "Stand: " + datum, "(ohne Namen)", "8 Obj.", "(keine Vorschau)", "Grundbühnen · Faust",
          "Seite 1 / 1"},
         {"As of", "obj.", "no name", "no preview", "Page", "Stage layout"}},
    };
    for (const Fall& f : faelle) {
        // The language must be switched before generating, since the wording is fixed in the
        // finished PDF.
        setzeSprache(QString::fromLatin1(f.sprache));
        Datei d(GrundbuehnenPdf::erzeugen(QStringLiteral("Faust"), items), "sprache.pdf");
        const QString t = text(d, 1);
        for (const QString& s : f.da) EXPECT_TRUE(t.contains(s)) << f.sprache << ' ' << s.toStdString() << "\n" << t.toStdString();
        for (const QString& s : f.fremd) EXPECT_FALSE(t.contains(s)) << f.sprache << ' ' << s.toStdString() << "\n" << t.toStdString();
    }
}

// A printed plan is dark lines on white: behind the plan's light picture the card's
// picture area is the paper's white, not a grey or the screen's dark canvas.
TEST_F(GbPdf, PlanAufWeissemPapier) {
    Grundbuehne plan;
    QList<GbPdfItem> items{GbPdfItem{QStringLiteral("Akt 1"), 0, *grundbuehnePngJetzt(plan, true)}};
    Datei d(GrundbuehnenPdf::erzeugen(QStringLiteral("Faust"), items), "weiss.pdf");
    ASSERT_EQ(starte(test::werkzeug("pdftoppm"), {"-r", "72", "-f", "1", "-l", "1", "-png", d.pfad, d.dir.filePath(QStringLiteral("w"))}).code, 0);
    // A null image stays null through the conversion, so the check that follows still catches a
    // page that was not written.
    const QImage seite = QImage(d.dir.filePath(QStringLiteral("w-1.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(seite.isNull());
    // The picture area of the one card: below the title box, 200 points high, the left half.
    int weiss = 0, dunkel = 0, alle = 0;
    for (int y = 110; y < 290; ++y)
        for (int x = 40; x < 280; ++x) {
            // Grey values from 100 to 249, such as the soft edges of lines, count as neither white
            // nor dark.
            const int g = qGray(seite.pixel(x, y));
            weiss += g >= 250;
            dunkel += g < 100;
            ++alle;
        }
    // The window has 180 × 240 = 43200 pixels: more than 34560 must be white and fewer than 4320
    // dark, which leaves room for the plan's own lines.
    EXPECT_GT(weiss, alle * 8 / 10) << weiss << " of " << alle;
    EXPECT_LT(dunkel, alle / 10) << dunkel << " of " << alle;
}

}  // namespace
