/*
 * Builds the shared frame of the sound and video PDFs; the caller fills in a TvSeiten, passes it
 * to tvDokument and then only appends its own body.
 */
#include "utils/ton_video/ton_pdf.h"

#include <QDate>

namespace kulisso {

pdf::Dokument tvDokument(const PdfStil& stil, const TvSeiten& s) {
    pdf::Dokument doc;
    doc.seitenGroesse = s.hoch ? QPageSize(QSizeF(595.28, 841.89), QPageSize::Point)
                               : QPageSize(QSizeF(841.89, 595.28), QPageSize::Point);
    doc.raender = QMarginsF(30, 26, 30, 22);
    doc.titel = pdfSafe(s.titel + QStringLiteral(" \u00B7 ") + s.produktion);
    doc.autor = QStringLiteral("Kulisso");
    // Both callbacks hold copies of the style and the page texts, because the document may call
    // them after the caller's own values are gone.
    doc.kopf = [stil, s](const pdf::SeitenKontext&) { return stil.kopf(s.titel, s.produktion, s.notiz); };
    doc.fuss = [stil, s](const pdf::SeitenKontext& k) {
        return stil.fuss(k, pdfSafe(s.titel), pdfSafe(s.produktion), pdfSafe(s.legende));
    };
    return doc;
}

QString tvDatum() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

pdf::BlockPtr tvText(const QString& text, const pdf::TextStil& stil) { return pdf::text(pdfSafe(text), stil); }

}  // namespace kulisso
