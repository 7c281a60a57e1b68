#pragma once
// Tables from files: delimited text (CSV, TSV, TXT) and the first worksheet of an
// XLSX workbook, as rows of trimmed text cells. No header is recognised and no cell
// converted; rows may differ in length. What the rows mean is up to each import.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kulisso {

using Tabelle = QList<QStringList>;

// Columns a worksheet may have (A … XFD), the workbook format's own limit.
inline constexpr int kMaxSpalten = 16384;
// Cells a workbook may unfold into, gaps included; guards against a small sheet of
// far-apart cells filling memory with empty ones.
inline constexpr qint64 kMaxZellen = 4'000'000;

// The largest table file read, and the most rows a table may have. A real rental list
// of 100,000 fixtures is a few tens of megabytes; the bounds keep out what would take
// gigabytes once it is rows (a 45 MB file of a million rows took more than 3 GB).
inline constexpr qint64 kMaxTabelleBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxZeilen = 250'000;

// The bounds a table is read within; every table import uses the defaults, a test
// lowers them.
struct TabellenGrenzen {
    qint64 bytes = kMaxTabelleBytes;  // the file
    qint64 zeilen = kMaxZeilen;       // rows kept
    qint64 zellen = kMaxZellen;       // cells, empty ones and those of dropped rows included
    qint64 spalten = kMaxSpalten;     // cells of one row of delimited text
};
// Gets the share of the input read so far, 0 to 100, now and then (may be empty).
using TabellenFortschritt = std::function<void(int)>;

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

// The errors of the row and cell bounds, for the readers of delimited text.
[[noreturn]] void tabelleZuVieleZeilen(qint64 grenze);
[[noreturn]] void tabelleZuVieleZellen(qint64 grenze);
[[noreturn]] void tabelleZuVieleSpalten(qint64 grenze);

}  // namespace kulisso
