#pragma once
// The bounds every table import reads within (files, rows, cells, columns), apart
// from the readers, so that a header can name them without the table type.

#include <QtGlobal>

#include <functional>

namespace kulisso {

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

// A workbook is a zip file of XML parts, each read as a stream: a part may unpack to at
// most `kMaxTeilBytes`, and no cell (nor any other stretch of a part between two tags)
// may hold more than `kMaxZellText` characters, 32 times what the workbook format
// lets a cell have. So a small file that unpacks to gigabytes, or to one cell of
// hundreds of megabytes, is refused while its memory stays small.
inline constexpr qint64 kMaxTeilBytes = 256LL * 1024 * 1024;
inline constexpr qint64 kMaxZellText = 1LL << 20;

// The bounds a table is read within; every table import uses the defaults, a test
// lowers them.
struct TabellenGrenzen {
    qint64 bytes = kMaxTabelleBytes;  // the file
    qint64 zeilen = kMaxZeilen;       // rows kept
    qint64 zellen = kMaxZellen;       // cells, empty ones and those of dropped rows included
    qint64 spalten = kMaxSpalten;     // cells of one row of delimited text
    qint64 teil = kMaxTeilBytes;      // unpacked bytes of one part of a workbook
    qint64 zelle = kMaxZellText;      // characters of one cell of a workbook
    // The text a workbook's cells and shared strings keep is bounded by `bytes`, in
    // characters, as a delimited text is by its file.
};
// Gets the share of the input read so far, 0 to 100, now and then (may be empty).
using TabellenFortschritt = std::function<void(int)>;

// The errors of the bounds (UnlesbarFehler, both languages, the bound named), for the
// readers of delimited text.
[[noreturn]] void tabelleZuVieleZeilen(qint64 grenze);
[[noreturn]] void tabelleZuVieleZellen(qint64 grenze);
[[noreturn]] void tabelleZuVieleSpalten(qint64 grenze);

}  // namespace kulisso
