#pragma once
// Tables from files: delimited text (CSV, TSV, TXT) and the first worksheet of an
// XLSX workbook, as rows of trimmed text cells. No header is recognised and no cell
// converted; rows may differ in length. What the rows mean is up to each import.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kulisso {

using Tabelle = QList<QStringList>;

// Columns a worksheet may have (A … XFD), the workbook format's own limit.
inline constexpr int kMaxSpalten = 16384;
// Cells a workbook may unfold into, gaps included; guards against a small sheet of
// far-apart cells filling memory with empty ones.
inline constexpr qint64 kMaxZellen = 4'000'000;

// Reads a file by its extension ("xlsx", "csv", "tsv", "txt"); nothing for any other
// extension, an unreadable file or a damaged workbook. Never raises.
std::optional<Tabelle> tabelleLesen(const QString& path);

// The table of a delimited text; the delimiter is guessed from the first non-blank
// line. Does not fail.
Tabelle tabelleAusText(const QString& text);

// The table of the first worksheet of an XLSX file. Raises UnlesbarFehler when the
// bytes are not a zip file, a part is not well-formed XML or not UTF-8, a cell lies
// beyond column XFD, or the sheet unfolds into more than `kMaxZellen` cells.
Tabelle tabelleAusXlsx(const QByteArray& bytes);

}  // namespace kulisso
