#pragma once
// Librettos made with QPdfWriter for the tests that read PDF text: A4 pages, one painter
// call per page, a page with italic stage directions and a page that is only a picture.

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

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

}  // namespace kulisso::test
