#pragma once
// The cue list as a spreadsheet: rows of values written as an XLSX workbook with one
// worksheet ("Cues"), bold and frozen first row, column widths from the content.
// Builds bytes only; saving them is the caller's business.

#include <QByteArray>
#include <QList>
#include <QString>

#include <variant>

namespace kulisso {

struct Production;

// A cell value: none (no cell), a text or a number.
using TabellenWert = std::variant<std::monostate, QString, double>;
using TabellenZeile = QList<TabellenWert>;

// The bytes of a workbook whose single worksheet holds the rows. Raises
// std::runtime_error when the zip writer fails.
QByteArray xlsxAusZeilen(const QList<TabellenZeile>& rows);

// The production's cue list as rows, header first (in the process-wide language):
// scene, cue number with its department letter, department, title, fade in, fade out,
// delay, notes; scenes and their cues in stored order.
QList<TabellenZeile> cuesTabelle(const Production& production);

// The workbook of the production's cues: `xlsxAusZeilen(cuesTabelle(production))`.
QByteArray cuesAlsXlsx(const Production& production);

// Column letters of a 1-based column: 1 = A, 26 = Z, 27 = AA.
QString spaltenBuchstaben(int spalte);

}  // namespace kulisso
