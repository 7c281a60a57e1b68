#pragma once
// Tables from files: delimited text (CSV, TSV, TXT) and the first worksheet of an
// XLSX workbook, as rows of trimmed text cells. No header is recognised and no cell
// converted; rows may differ in length. What the rows mean is up to each import.

#include "utils/austausch/tabellen_grenzen.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kulisso {

using Tabelle = QList<QStringList>;

// Reads a file by its extension ("xlsx", "csv", "tsv", "txt"), within the bounds.
// Raises UnlesbarFehler, in both languages and naming the bound where one was passed,
// for any other extension, a path that is no regular file, a file above the size
// bound, a damaged workbook and a table past the row or cell bound. Delimited text is
// read as UTF-8, or as Latin-1 when it is not UTF-8. Runs on any thread.
Tabelle tabelleDateiLesen(const QString& path, const TabellenGrenzen& grenzen = {},
                          const TabellenFortschritt& fortschritt = {});
// The same, with nothing for every failure. Never raises.
std::optional<Tabelle> tabelleLesen(const QString& path);

// The table of a delimited text; the delimiter is guessed from the first non-blank
// line. Raises UnlesbarFehler past the row or cell bound.
Tabelle tabelleAusText(const QString& text, const TabellenGrenzen& grenzen = {},
                       const TabellenFortschritt& fortschritt = {});

// The table of the first worksheet of an XLSX file. Raises UnlesbarFehler when the
// bytes are not a zip file, a part is not well-formed XML or not UTF-8, a cell lies
// beyond column XFD, or the sheet unfolds into more cells or rows than the bounds.
Tabelle tabelleAusXlsx(const QByteArray& bytes, const TabellenGrenzen& grenzen = {});


}  // namespace kulisso
