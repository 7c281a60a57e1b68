// The file preview: the text tests of paths, PDF pages rendered on the one queue and
// remembered per file version, and the preview box with its placeholder.

#include "gemeinsam/test_pdf.h"
#include "views/module/datei_vorschau.h"
#include "gemeinsam/warten.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso::test {
namespace {

namespace dv = DateiVorschauText;

// The future comes in by value, but copies of a QFuture share one state, so a caller that keeps
// its own copy can still read the result from it afterwards.
template <class T>
T warte(QFuture<T> f) {
    EXPECT_TRUE(warteBis([&] { return f.isFinished(); }));
    return f.result();
}

TEST(DateiVorschau, Texttests) {
    struct Fall {
        const char* text;
        bool datei;
        const char* endung;
        bool moeglich;
    };
    const Fall faelle[] = {
        {"https://example.org/a.pdf", false, "pdf", false},
        {"HTTP://x", false, "", false},
        {"svn+ssh://host/p.png", false, "png", false},
        {"www.example.org/plan.pdf", false, "pdf", false},
        {"WWW.x.de", false, "de", false},
        {"   ", false, "", false},
        {"C:\\Daten\\Plan.PDF", true, "pdf", true},
        {"/home/a/archiv.tar.gz", true, "gz", false},
        {"/home/a.b/datei", true, "", false},
        {"/x/Bild.HEIC", true, "heic", false},
        {"/x/bild.tiff", true, "tiff", false},
        {"/x/bild.svg", true, "svg", false},
        {"/x/foto.JPG", true, "jpg", true},
        {"/x/a.webp", true, "webp", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const QString t = QString::fromUtf8(f.text);
        EXPECT_EQ(dv::_istDatei(t), f.datei);
        EXPECT_EQ(dv::_endung(t), QString::fromUtf8(f.endung));
        EXPECT_EQ(dv::moeglich(t), f.moeglich);
    }
    EXPECT_TRUE(dv::istPdf(QStringLiteral("/a/b.Pdf")));
    EXPECT_FALSE(dv::istPdf(QStringLiteral("https://a/b.pdf")));
}

TEST(DateiVorschau, SeitenGeteiltUndBegrenzt) {
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("a.pdf"));
    // The landscape page in the middle makes a wrong page number visible in the picture's height.
    ASSERT_TRUE(testPdf(pdf, {QSizeF(595, 842), QSizeF(842, 595), QSizeF(595, 842)}));

    const auto seite = warte(pdfSeiteAlsBild(pdf, 1));
    ASSERT_TRUE(seite);
    EXPECT_EQ(seite->seiten, 3);
    EXPECT_DOUBLE_EQ(seite->verhaeltnis, 595.0 / 842.0);
    const QImage bild = QImage::fromData(seite->bild, "PNG");
    // Without a width the page is rendered 900 wide; the height is cut, not rounded: 900 * 842 /
    // 595 = 1273.6 gives 1273.
    EXPECT_EQ(bild.size(), QSize(900, 1273));
    EXPECT_EQ(bild.pixelColor(890, 1200), QColor(Qt::white));  // painted onto white

    // Page 0 is page 1, beyond the end the last page (landscape page 2 is not it).
    const auto null = warte(pdfSeiteAlsBild(pdf, 0, 100));
    const auto hinten = warte(pdfSeiteAlsBild(pdf, 9, 100));
    ASSERT_TRUE(null && hinten);
    // 100 * 842 / 595 = 141.5 gives 141; the landscape page would be only 70 high.
    EXPECT_EQ(QImage::fromData(null->bild).size(), QSize(100, 141));
    EXPECT_EQ(QImage::fromData(hinten->bild).size(), QSize(100, 141));

    // Two asks for one unchanged file share one render; a new version renders again.
    const int vorher = pdfRenderZaehler();
    // Both asks are made before either is waited for, so the second cannot count on a finished
    // result.
    auto a = ersteSeiteAlsBild(pdf);
    auto b = ersteSeiteAlsBild(pdf);
    ASSERT_TRUE(warte(a) && warte(b));
    EXPECT_EQ(pdfRenderZaehler(), vorher + 1);
    EXPECT_EQ(QImage::fromData(*a.result()).width(), 240);
    // The path stays the same, so only the file's own state can tell the new version from the
    // remembered one.
    ASSERT_TRUE(testPdf(pdf, {QSizeF(600, 800)}));  // another size: another version
    ASSERT_TRUE(warte(ersteSeiteAlsBild(pdf)));
    EXPECT_EQ(pdfRenderZaehler(), vorher + 2);
}

TEST(DateiVorschau, KaputteDateienGebenNichts) {
    QTemporaryDir ordner;
    const QString text = ordner.filePath(QStringLiteral("text.pdf"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein PDF");
    // Closing writes the buffered bytes out; the render opens the file by its path and must find
    // them there.
    f.close();
    const QString pdf = ordner.filePath(QStringLiteral("ganz.pdf"));
    ASSERT_TRUE(a4Pdf(pdf, 2));
    QFile ganz(pdf);
    ASSERT_TRUE(ganz.open(QIODevice::ReadOnly));
    const QByteArray bytes = ganz.readAll();
    const QString halb = ordner.filePath(QStringLiteral("halb.pdf"));
    QFile h(halb);
    ASSERT_TRUE(h.open(QIODevice::WriteOnly));
    // The first third keeps the PDF header but loses the end, where a PDF holds its
    // cross-reference table and trailer.
    h.write(bytes.left(bytes.size() / 3));
    h.close();

    // Four ways to fail: no PDF inside, cut short, not there, and a folder instead of a file.
    for (const QString& pfad : {text, halb, ordner.filePath(QStringLiteral("fehlt.pdf")), ordner.path()}) {
        SCOPED_TRACE(pfad.toStdString());
        EXPECT_FALSE(warte(ersteSeiteAlsBild(pfad)));
        EXPECT_FALSE(warte(pdfSeiteAlsBild(pfad, 1)));
    }
    // A failed render is remembered while the file is unchanged.
    const int vorher = pdfRenderZaehler();
    EXPECT_FALSE(warte(ersteSeiteAlsBild(text)));
    EXPECT_EQ(pdfRenderZaehler(), vorher);
}

TEST(DateiVorschau, BoxZeigtPlatzhalterUndBild) {
    QTemporaryDir ordner;
    const QString pdf = ordner.filePath(QStringLiteral("box.pdf"));
    ASSERT_TRUE(a4Pdf(pdf, 1));
    const QString png = ordner.filePath(QStringLiteral("bild.png"));
    QImage gross(1600, 1200, QImage::Format_RGB32);
    gross.fill(Qt::blue);
    ASSERT_TRUE(gross.save(png));

    // Declared before the box whose action refers to it, so it outlives that box.
    int getippt = 0;
    DateiVorschau fehlt(ordner.filePath(QStringLiteral("nicht.pdf")), QSizeF(54, 70));
    DateiVorschau seite(pdf, QSizeF(54, 70), [&] { ++getippt; });
    DateiVorschau bild(png, QSizeF(64, 84));
    // No box has been shown yet: the pictures load from construction on, not from the first paint.
    EXPECT_TRUE(warteBis([&] { return seite.hatBild() && bild.hatBild(); }));
    // Gives the missing file's result time to arrive too, so that the check below does not pass
    // merely because it came too early.
    QTest::qWait(50);
    EXPECT_FALSE(fehlt.hatBild());
    seite.show();
    // Without a position the click lands in the middle of the box.
    QTest::mouseClick(&seite, Qt::LeftButton);
    EXPECT_EQ(getippt, 1);
}

}  // namespace
}  // namespace kulisso::test
