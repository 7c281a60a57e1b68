#pragma once
// Script PDFs made in the tests: each page carries its number as text and a black bar
// at a height of its own, so a page picture tells which page it is.

#include <QFile>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QString>

namespace kulisso::test {

// The height (fraction of the page) of page k's bar among n pages.
inline double balkenHoehe(int k, int n) { return 0.1 + 0.8 * (double(k) + 0.5) / double(n); }

// Writes a PDF with one page per size (in points).
inline bool testPdf(const QString& pfad, const QList<QSizeF>& groessen) {
    QPdfWriter w(pfad);
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    w.setPageSize(QPageSize(groessen.value(0, QSizeF(595, 842)), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p;
    if (!p.begin(&w)) return false;
    const int n = int(groessen.size());
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            w.setPageSize(QPageSize(groessen[k], QPageSize::Point, QString(), QPageSize::ExactMatch));
            w.newPage();
        }
        const double W = groessen[k].width(), H = groessen[k].height();
        p.fillRect(QRectF(0, balkenHoehe(k, n) * H - 6, W, 12), Qt::black);
        QFont f;
        f.setPixelSize(24);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(40, 40), QStringLiteral("Seite %1").arg(k + 1));
    }
    return p.end();
}

// n pages of A4.
inline bool a4Pdf(const QString& pfad, int n) { return testPdf(pfad, QList<QSizeF>(n, QSizeF(595, 842))); }

}  // namespace kulisso::test
