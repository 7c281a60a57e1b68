/*
 * Turns rows of cell values into the parts of an XLSX package and packs them as a zip. Only the
 * worksheet depends on the rows: blatt walks them once, collecting cell markup and column widths
 * together, while xlsxAusZeilen writes the other parts from constants. The parts point at each
 * other through part names, relationship ids and style indexes, so a change to one of these must
 * be repeated wherever it is used.
 */
#include "utils/austausch/cues_tabelle.h"

#include "utils/dateien/entpacken.h"

#include <QLocale>

#include <cmath>

namespace kulisso {

namespace {

const QLatin1String kDeklaration("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
const QLatin1String kMainNs("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QLatin1String kRelNs("http://schemas.openxmlformats.org/package/2006/relationships");
const QLatin1String kDocRelNs("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Characters XML cannot carry at all; a text keeps tab, line feed and carriage return.
bool weglassen(const QString& s, qsizetype i) {
    const char16_t c = s[i].unicode();
    if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
    if (c == 0xFFFE || c == 0xFFFF) return true;
    // A surrogate is kept only beside its partner: D83D followed by DE00 stays whole, D83D
    // followed by a plain letter is dropped.
    if (QChar::isHighSurrogate(c)) return !(i + 1 < s.size() && s[i + 1].isLowSurrogate());
    if (QChar::isLowSurrogate(c)) return !(i > 0 && s[i - 1].isHighSurrogate());
    return false;
}

QString bereinigt(const QString& s) {
    QString aus;
    aus.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!weglassen(s, i)) aus.append(s[i]);
    return aus;
}

// One pass over the source, so the ampersand of an entity just written is not escaped again.
// Double quotes stay, which suits element text; an attribute value passed through here must hold
// none.
QString escaped(const QString& s) {
    QString aus;
    aus.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char('&')) aus += QLatin1String("&amp;");
        else if (c == QLatin1Char('<')) aus += QLatin1String("&lt;");
        else if (c == QLatin1Char('>')) aus += QLatin1String("&gt;");
        else aus += c;
    }
    return aus;
}

// Whole numbers without a point, others in the shortest form that reads back the same.
QString zahlText(double v) {
    if (v == std::trunc(v)) {
        // Below this bound the value fits a qint64, which ends near 9.22e18; converting a larger
        // double would be undefined. So 3.0 gives 3, while 1e19 is written out digit by digit by
        // the next line.
        if (std::fabs(v) < 9.0e18) return QString::number(qint64(v));
        return QString::number(v, 'f', 0);
    }
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString blatt(const QList<TabellenZeile>& rows) {
    QList<int> breiten;  // per column; 0 = no cell written yet
    qsizetype spalten = 0;
    QString daten;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString rNr = QString::number(r + 1);
        daten += QStringLiteral("<row r=\"%1\">").arg(rNr);
        const TabellenZeile& zeile = rows[r];
        spalten = std::max(spalten, zeile.size());
        for (qsizetype j = 0; j < zeile.size(); ++j) {
            const TabellenWert& w = zeile[j];
            QString text;
            bool zahl = false;
            if (const double* d = std::get_if<double>(&w)) {
                if (!std::isfinite(*d)) continue;  // a spreadsheet has no value for these
                text = zahlText(*d);
                zahl = true;
            } else if (const QString* s = std::get_if<QString>(&w)) {
                text = bereinigt(*s);
                if (s->isEmpty()) continue;
            } else {
                continue;
            }
            // Skipped cells leave a gap, and the explicit reference keeps later ones in their own
            // column: j = 2 in row r = 4 is C5.
            const QString ref = spaltenBuchstaben(int(j + 1)) + rNr;
            // Index 1 is the bold entry of cellXfs in the styles part; cells without the attribute
            // take entry 0.
            const QString stil = r == 0 ? QStringLiteral(" s=\"1\"") : QString();
            if (zahl) {
                daten += QStringLiteral("<c r=\"%1\"%2><v>%3</v></c>").arg(ref, stil, text);
            } else {
                // Inline strings keep the text in the cell, so the package needs no shared strings
                // part. The three-argument arg fills its markers in one pass, so a "%1" inside a
                // cell's text is left alone.
                daten += QStringLiteral("<c r=\"%1\" t=\"inlineStr\"%2><is><t xml:space=\"preserve\">%3</t></is></c>")
                             .arg(ref, stil, escaped(text));
            }
            if (breiten.size() <= j) breiten.resize(j + 1, 0);
            const int bisher = breiten[j] == 0 ? 8 : breiten[j];
            // Widths run from 8 to 60, with two characters of margin: 3 characters give 8, 20 give
            // 22, 100 give 60. The length is taken before escaping, so an ampersand counts once.
            breiten[j] = std::min<int>(60, std::max<qsizetype>(bisher, text.size() + 2));
        }
        daten += QLatin1String("</row>");
    }

    QString cols;
    for (qsizetype k = 1; k <= spalten; ++k) {
        // A column whose cells were all skipped may lie beyond the end of breiten or hold 0 there;
        // it gets width 10.
        const int b = (k - 1 < breiten.size() && breiten[k - 1] > 0) ? breiten[k - 1] : 10;
        cols += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>").arg(k).arg(b);
    }
    // The format wants the column widths ahead of the sheet data, but they are known only after
    // the last row, so both are built apart and joined here.
    QString xml = kDeklaration;
    xml += QStringLiteral("<worksheet xmlns=\"%1\">").arg(kMainNs);
    xml += QLatin1String(
        "<sheetViews><sheetView workbookViewId=\"0\">"
        "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
        "</sheetView></sheetViews>");
    // An empty "cols" element is not allowed by the format; without rows there is none.
    if (spalten > 0) xml += QLatin1String("<cols>") + cols + QLatin1String("</cols>");
    xml += QLatin1String("<sheetData>") + daten + QLatin1String("</sheetData></worksheet>");
    return xml;
}

}  // namespace

QString spaltenBuchstaben(int spalte) {
    QString s;
    // Letters come out last first. There is no digit for zero, hence the n - 1: 28 gives 27 % 26 =
    // 1, B, then n = 27 / 26 = 1, A, so AB. Zero or a negative column gives an empty string.
    for (int n = spalte; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

QByteArray xlsxAusZeilen(const QList<TabellenZeile>& rows) {
    const QString typen = kDeklaration +
        QLatin1String(
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
            "</Types>");
    const QString rels = kDeklaration + QStringLiteral("<Relationships xmlns=\"%1\">").arg(kRelNs) +
        QStringLiteral("<Relationship Id=\"rId1\" Type=\"%1/officeDocument\" Target=\"xl/workbook.xml\"/>")
            .arg(kDocRelNs) +
        QLatin1String("</Relationships>");
    const QString workbook = kDeklaration +
        QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">").arg(kMainNs, kDocRelNs) +
        QStringLiteral("<sheets><sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
            .arg(escaped(bereinigt(QStringLiteral("Cues"))));
    // Targets here are relative to the xl folder, those in rels to the package root. The
    // workbook's sheet element finds its worksheet through rId1 of this part, not the rId1 in
    // rels.
    const QString workbookRels = kDeklaration + QStringLiteral("<Relationships xmlns=\"%1\">").arg(kRelNs) +
        QStringLiteral("<Relationship Id=\"rId1\" Type=\"%1/worksheet\" Target=\"worksheets/sheet1.xml\"/>")
            .arg(kDocRelNs) +
        QStringLiteral("<Relationship Id=\"rId2\" Type=\"%1/styles\" Target=\"styles.xml\"/>").arg(kDocRelNs) +
        QLatin1String("</Relationships>");
    // Entries are addressed by position: xf 1 uses font 1, the bold one. New entries belong at the
    // end, with the count raised, or existing indexes shift.
    const QString styles = kDeklaration + QStringLiteral("<styleSheet xmlns=\"%1\">").arg(kMainNs) +
        QLatin1String(
            "<fonts count=\"2\">"
            "<font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
            "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font>"
            "</fonts>"
            "<fills count=\"2\">"
            "<fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill>"
            "</fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"2\">"
            "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
            "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
            "</cellXfs>"
            "</styleSheet>");

    return zipPacken({
        {QStringLiteral("[Content_Types].xml"), typen.toUtf8()},
        {QStringLiteral("_rels/.rels"), rels.toUtf8()},
        {QStringLiteral("xl/workbook.xml"), workbook.toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels.toUtf8()},
        {QStringLiteral("xl/styles.xml"), styles.toUtf8()},
        {QStringLiteral("xl/worksheets/sheet1.xml"), blatt(rows).toUtf8()},
    });
}

}  // namespace kulisso
