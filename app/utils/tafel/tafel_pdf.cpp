/*
 * Builds the one-page PDF of a captured board, suggests its file name and picks the pixel ratio
 * for the capture. The page is put together as a list of blocks, a head row, a gap and the
 * picture, which the document then turns into bytes.
 */
#include "utils/tafel/tafel_pdf.h"

#include "utils/dateien/dateiname.h"
#include "utils/pdf/pdf_seiten.h"
#include "utils/pdf/pdf_stil.h"

#include <cmath>
#include <stdexcept>

namespace kulisso {

QByteArray tafelPdf(const QByteArray& bild, const QDateTime& zeit, const QString& gewerk, const QString& produktion) {
    QImage b;
    // Decoded first, so unreadable bytes throw before any layout is built.
    if (!b.loadFromData(bild)) throw std::runtime_error("the board's picture cannot be read");
    pdf::Seitenform form;
    form.quer = true;
    form.raender = QMarginsF(24, 24, 24, 24);
    const QSizeF seite = form.punkte();
    // 48 is two margins of 24; the picture's height below subtracts the same amount for top and
    // bottom.
    const double breite = seite.width() - 48;
    const double kopfHoehe = 18;
    pdf::TextStil name{.groesse = 13, .fett = true, .umbrechen = false, .maxZeilen = 1};
    pdf::TextStil mitte{.groesse = 11, .ausrichtung = pdf::Ausrichtung::Mitte, .umbrechen = false, .maxZeilen = 1};
    pdf::TextStil rechts{.groesse = 11, .ausrichtung = pdf::Ausrichtung::Rechts, .umbrechen = false, .maxZeilen = 1};
    pdf::Dokument d;
    d.seitenGroesse = QPageSize(QPageSize::A4);
    d.raender = form.raender;
    d.formen = {form};
    d.titel = QStringLiteral("Whiteboard");
    const QString datum = zeit.date().toString(QStringLiteral("dd.MM.yyyy"));
    d.inhalt = {
        pdf::zeile({pdf::mitFlex(pdf::text(pdfSafe(produktion), name), 1), pdf::mitFlex(pdf::text(pdfSafe(gewerk), mitte), 1),
                    pdf::mitFlex(pdf::text(datum, rechts), 1)},
                   0, pdf::Senkrecht::Mitte),
        pdf::luecke(10),
        // A little below the rest of the page, so rounding never pushes it onto a second.
        pdf::bild(b, QSizeF(breite, seite.height() - 48 - kopfHoehe - 10 - 4)),
    };
    return d.alsPdf();
}

QString tafelPdfName(const QString& produktion, const QString& gewerk, bool auswahl, bool englisch) {
    const QString teil = englisch ? QStringLiteral("_Selection") : QStringLiteral("_Auswahl");
    QString name = QStringLiteral("Whiteboard_") + QString(produktion).replace(u' ', u'_') + u'_' + gewerk +
                   (auswahl ? teil : QString()) + QStringLiteral(".pdf");
    return erlaubterDateiname(name);
}

double tafelBildVerhaeltnis(double breite, double hoehe) {
    const double flaeche = breite * hoehe;
    // Written as a negation so that NaN lands here too, together with zero and negative areas,
    // ahead of the division.
    if (!(flaeche > 0)) return 2;
    // The ratio applies to both axes, so the pixel count grows with its square, hence the root.
    // 4000 by 2500 points still get 2; 8000 by 5000 points get sqrt(40e6 / 40e6) = 1.
    return std::min(2.0, std::sqrt(kTafelBildHoechstPixel / flaeche));
}

}  // namespace kulisso
