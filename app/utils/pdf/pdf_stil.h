#pragma once
// The shared look of the department-plan PDFs on the page layer: a filled head box in
// the department's colour, section headings in an accent colour, table header rows in
// the head colour, banded rows and a footer line with the page count. `pdfSafe`, which
// every PDF writer passes its texts through, comes with the page layer (pdf_seiten.h).

#include "utils/pdf/pdf_seiten.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

class AppLocalizations;

class PdfStil {
public:
    QColor kopfFarbe;  // head box and table header rows
    QColor kopfText;   // text on that fill
    QColor akzent;     // section headings
    QColor band;       // every second table row

    static inline const QColor kGrau{119, 117, 111};  // side notes and footers

    // The style of a department key; any other key gets the one of "sonstige".
    static PdfStil fuer(const QString& gewerk);
    // Moves a colour towards white: each channel c becomes 1 − (1 − c) × faktor.
    static QColor aufhellen(const QColor& farbe, double faktor);

    pdf::BoxStil kopfFlaeche() const;
    // The decoration of a table row: the band at odd positions, none at even ones.
    std::optional<QColor> zeile(int index) const;
    // The head box: title (13 pt bold), subtitle (8.5 pt) below it, a note (7.5 pt) at
    // the right; empty ones are left out.
    pdf::BlockPtr kopf(const QString& titel, const QString& untertitel = {}, const QString& notiz = {}) const;
    // A section heading with an optional grey side note and `oben` points above it.
    pdf::BlockPtr abschnitt(const QString& titel, const QString& neben = {}, qreal oben = 10) const;
    // A table header row (repeats on every page the table continues on).
    pdf::TabellenZeile kopfZeile(const QStringList& zellen) const;
    // The footer of a page: `links`, or `erstes` · `zweites`, at the left; "Seite k
    // von N · Kulisso" at the right, in the process-wide language or in `sprache`.
    pdf::BlockPtr fuss(const pdf::SeitenKontext& kontext, const QString& erstes, const QString& zweites,
                       const QString& links = {}, const AppLocalizations* sprache = nullptr) const;

    // A department plan on landscape A4 (margins 30, 26, 30, 22): titled "`titel` ·
    // `name`", author Kulisso, this style's head (title, name, `notiz`) and foot (title ·
    // name, page count) on every page. Texts pass through `pdfSafe`.
    pdf::Dokument querDokument(const QString& titel, const QString& name, const QString& notiz) const;
};

}  // namespace kulisso
