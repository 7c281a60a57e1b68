#pragma once
// Librettos made with QPdfWriter for the tests that read PDF text: A4 pages, one painter
// call per page, a page with italic stage directions and a page that is only a picture.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace kulisso::test {

using PdfMaler = std::function<void(QPainter&)>;

// A4 in points (resolution 72), one painter call per page.
inline QByteArray librettoPdf(const QList<PdfMaler>& seiten) {
    QByteArray bytes;
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter schreiber(&puffer);
    schreiber.setResolution(72);
    schreiber.setPageMargins(QMarginsF(0, 0, 0, 0));
    schreiber.setPageSize(QPageSize(QSizeF(595, 842), QPageSize::Point));
    QPainter maler(&schreiber);
    for (int i = 0; i < seiten.size(); ++i) {
        if (i > 0) schreiber.newPage();
        seiten[i](maler);
    }
    maler.end();
    return bytes;
}

inline QFont librettoSchrift(int punkte, bool kursiv = false) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPointSize(punkte);
    f.setItalic(kursiv);
    return f;
}

// A libretto page: spoken lines upright, the stage direction over two italic lines.
inline void librettoSeite(QPainter& m) {
    m.setFont(librettoSchrift(14));
    m.drawText(72, 100, QStringLiteral("ANNA: Wo warst du so lange?"));
    m.setFont(librettoSchrift(14, true));
    m.drawText(72, 140, QStringLiteral("Er tritt ans Fenster"));
    m.drawText(72, 170, QStringLiteral("und sieht hinaus"));
    m.setFont(librettoSchrift(14));
    m.drawText(72, 210, QStringLiteral("PAUL: Draussen im Regen."));
}

// Text only as a picture, as a scanner gives it.
inline PdfMaler scanSeite(const QString& zeile1, const QString& zeile2) {
    return [zeile1, zeile2](QPainter& m) {
        QImage bild(1785, 2526, QImage::Format_RGB32);
        bild.fill(Qt::white);
        QPainter b(&bild);
        b.setPen(Qt::black);
        b.setFont(librettoSchrift(20));
        b.drawText(200, 400, zeile1);
        b.drawText(200, 520, zeile2);
        b.end();
        m.drawImage(QRectF(0, 0, 595, 842), bild);
    };
}

// A libretto as LibreOffice prints it: one paragraph per entry on pages 10 cm wide with
// 1 cm margins, so that a long speech wraps where Writer wraps it. The document, the
// converter's profile and the PDF stay in `ordner`; the PDF's bytes, empty when the
// conversion failed.
inline QByteArray librettoVonLibreOffice(const QString& ordner, const QStringList& absaetze) {
    QString text;
    for (const QString& a : absaetze) text += QStringLiteral("<text:p>") + a.toHtmlEscaped() + QStringLiteral("</text:p>\n");
    const QString fodt = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
        "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties "
        "fo:page-width=\"10cm\" fo:page-height=\"20cm\" fo:margin-top=\"1cm\" fo:margin-bottom=\"1cm\" "
        "fo:margin-left=\"1cm\" fo:margin-right=\"1cm\"/></style:page-layout></office:automatic-styles>\n"
        "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
        "</office:master-styles>\n<office:body><office:text>\n") + text +
        QStringLiteral("</office:text></office:body></office:document>\n");
    const QDir dir(ordner);
    QFile f(dir.filePath(QStringLiteral("libretto.fodt")));
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(fodt.toUtf8());
    f.close();
    QProcess lo;
    lo.start(QStringLiteral("soffice"),
             {QStringLiteral("-env:UserInstallation=") +
                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("lo-profil"))).toString(QUrl::FullyEncoded),
              QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
              dir.path(), f.fileName()});
    if (!lo.waitForFinished(180000)) return {};
    QFile pdf(dir.filePath(QStringLiteral("libretto.pdf")));
    return pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
}

}  // namespace kulisso::test
