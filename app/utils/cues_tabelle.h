#pragma once
// The cue list as a spreadsheet: rows of values written as an XLSX workbook with one
// worksheet ("Cues"), bold and frozen first row, column widths from the content.
// Builds bytes only; saving them is the caller's business.

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

namespace kulisso {

// A cell value: none (no cell), a text or a number.
using TabellenWert = std::variant<std::monostate, QString, double>;
using TabellenZeile = QList<TabellenWert>;

// The bytes of a workbook whose single worksheet holds the rows. Raises
// std::runtime_error when the zip writer fails.
QByteArray xlsxAusZeilen(const QList<TabellenZeile>& rows);

// Column letters of a 1-based column: 1 = A, 26 = Z, 27 = AA.
QString spaltenBuchstaben(int spalte);

}  // namespace kulisso
