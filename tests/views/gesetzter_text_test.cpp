// Texts drawn from the memo of shaped lines: the same pixels as the painter's own
// drawText, and the same cut and width as the font metrics, for every font, frame
// and alignment the rows use, at both device pixel ratios, on first and later draws.

#include "views/text/gesetzter_text.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kulisso;

namespace {

QList<QFont> gtSchriften() {
    QFont fett = schrift(13, QFont::Bold);
    return {schrift(11, QFont::Bold), schrift(12), fett, schrift(10, QFont::DemiBold), schrift(12.5), iconSchrift(14), QFont()};
}

QStringList gtTexte() {
    return {QStringLiteral("12"), QStringLiteral("Stimmung 12"), QStringLiteral("draft"),
            QStringLiteral("Zuspielung 7 — länger als jeder Rahmen hier"), QStringLiteral("ÄÖÜ ß"),
            iconText(ic::delete_outline), QStringLiteral(" a "), QString()};
}

// Draws with `malen` into a white picture of 240 × 40 logical pixels.
template <class Malen>
QImage gtBild(qreal dpr, const QFont& f, Malen malen) {
    QImage bild(QSize(240, 40) * dpr, QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(f);
    p.setPen(QColor(20, 60, 120));
    malen(p);
    return bild;
}

}  // namespace

TEST(GesetzterText, DrawsTheSamePixelsAsDrawText) {
    ASSERT_TRUE(AppTheme::schriftenLaden());
    // Frames the rows use, a frame smaller than its text (cut as drawText cuts it) and
    // frames at half pixels.
    const QList<QRectF> rahmen = {QRectF(0, 0, 15, 20), QRectF(3, 2, 117, 20), QRectF(0, 0, 33, 16),
                                  QRectF(4, 4, 14, 14), QRectF(1.5, 22.5, 31, 14), QRectF(0, 0, 200, 30)};
    const QList<int> ausrichtungen = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter,
                                      Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignBottom};
    int anders = 0;
    for (const qreal dpr : {1.0, 2.0})
        for (const QFont& f : gtSchriften())
            for (const QString& t : gtTexte())
                for (const QRectF& r : rahmen)
                    for (const int a : ausrichtungen) {
                        const QImage soll = gtBild(dpr, f, [&](QPainter& p) { p.drawText(r, a, t); });
                        // Twice: once shaping the text, once from the memo.
                        for (int mal = 0; mal < 2; ++mal) {
                            const QImage ist = gtBild(dpr, f, [&](QPainter& p) { zeichneZeile(p, r, a, t); });
                            if (ist != soll && ++anders <= 5)
                                ADD_FAILURE() << "dpr " << dpr << " font " << f.toString().toStdString() << " text '"
                                              << t.toStdString() << "' frame " << r.x() << ',' << r.y() << ' '
                                              << r.width() << 'x' << r.height() << " flags " << a << " draw " << mal;
                        }
                    }
    EXPECT_EQ(anders, 0);
}

TEST(GesetzterText, CutsAndMeasuresAsTheFontMetrics) {
    for (const QFont& f : gtSchriften())
        for (const QString& t : gtTexte()) {
            EXPECT_EQ(zeilenVorschub(f, t), QFontMetricsF(f).horizontalAdvance(t)) << t.toStdString();
            for (const int breite : {5, 10, 20, 40, 80, 400})
                EXPECT_EQ(zeileGekuerzt(f, t, breite), QFontMetrics(f).elidedText(t, Qt::ElideRight, breite))
                    << t.toStdString() << " in " << breite;
        }
}
