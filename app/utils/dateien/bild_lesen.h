#pragma once
// Reading a picture whose path or bytes come from outside (a show file, a module's file
// list, another computer of the live session): only a regular file, opened without
// blocking, up to a size bound, and only in the formats the program's file dialogs
// offer (PNG, JPEG, GIF, BMP, WebP, TIFF, HEIC). A FIFO, a device, a folder, an
// oversized or a broken file, and every other format is "missing": nothing here can
// hang or flood the caller. SVG in particular is never decoded, since its `<image>`
// would load any other file the user can read into what is shown and exported.
//
// Synchronous and thread-safe; callers on the user-interface loop run it on a worker,
// the decodes of many pictures at once on `bildReihe()`.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QThreadPool;

namespace kulisso {

inline constexpr qint64 kBildHoechstBytes = 32LL * 1024 * 1024;
// The decoded picture at most, in MiB (64 million pixels at 4 bytes): checked before
// anything is decoded, for HEIC as Qt's reader checks it for the other formats.
inline constexpr int kBildHoechstMiB = 256;

// A regular file of at most `hoechstens` bytes, open for reading; none for anything
// else or when it cannot be opened. Opening never waits (a FIFO without a writer is
// refused), and nothing is read yet.
std::unique_ptr<QFile> oeffneDateiBegrenzt(const QString& pfad, qint64 hoechstens);

// The bytes of a regular file of at most `hoechstens` bytes; none for anything else or
// when it cannot be opened. Opening never waits (a FIFO without a writer is refused).
std::optional<QByteArray> leseDateiBegrenzt(const QString& pfad, qint64 hoechstens);

// The file's bytes, or none when it is not a readable regular file of at most
// `hoechstens` bytes that decodes as a picture of an offered format.
std::optional<QByteArray> leseBildDatei(const QString& pfad, qint64 hoechstens = kBildHoechstBytes);

// The Qt format name ("png", "jpeg", "gif", "bmp", "webp", "tiff", "heic") of picture
// bytes by their signature; none for any other content.
std::optional<QByteArray> bildFormat(const QByteArray& bytes);

// Decodes picture bytes of an offered format (HEIC through libheif), scaled to cover
// `ziel` when it is valid and the picture is larger; a null image when they are no such
// picture or the decoded picture would pass `kBildHoechstMiB`. A HEIC that carries a
// thumbnail covering `ziel` is decoded from the thumbnail.
QImage bildDekodieren(const QByteArray& bytes, QSize ziel = QSize());

// SVG documents are read up to this size: the renderer's parse of a 100 MB one took 20 s
// and 1.5 GB on every decode.
inline constexpr qint64 kSvgHoechstBytes = 8LL * 1024 * 1024;

// Whether the bytes are an SVG document (plain or compressed) by their content.
bool istSvg(const QByteArray& bytes);

// For the one place that takes SVG (pictures on a ground plan): the document with every
// `<image>` removed that is not an embedded picture of an offered format, so rendering
// it never opens another file; none when it is no readable SVG (a compressed one too) or
// larger than `kSvgHoechstBytes`. An `<image>` stays only when every reference it carries (`href`, `xlink:href`) embeds
// bytes of the format its address declares that `bildDekodieren` decodes; an embedded
// HEIC is written as the PNG of that decode, so no other decoder sees its bytes.
std::optional<QByteArray> svgOhneVerweise(const QByteArray& svg);

// The bytes unchanged when they are no SVG, an SVG as `svgOhneVerweise` leaves it, none
// for an SVG that cannot be made safe.
std::optional<QByteArray> bildOhneVerweise(const QByteArray& bytes);

// Picture bytes of any format Qt reads, an SVG only as `svgOhneVerweise` leaves it, the
// format decided by the content and no other tried: the reader of ground-plan pictures.
// `groessteSeite` bounds both sides (0: no bound besides the allocation limit).
QImage bildOderSvgDekodieren(const QByteArray& bytes, int groessteSeite = 0, QSize ziel = QSize());

// PDF pages from outside are rendered at most this many pixels (4 bytes each) and this
// long on either side, whatever their shape asks for at the width they are shown at: a
// file of a few hundred bytes can declare a page 1 pt wide and 5 m long.
inline constexpr double kPdfSeiteHoechstPixel = 40.0e6;
inline constexpr int kPdfSeiteHoechsteSeite = 16384;
// A page that would come out narrower than this on a side is no picture.
inline constexpr int kPdfSeiteKleinsteSeite = 16;

// The pixel size to render a page of `punkte` (PDF points) at: `breitePx` wide and as tall
// as the page's shape makes it (`breitePx` <= 0: twice the page's whole points on each
// side), scaled down to the bounds above; none when the page has no size or comes out
// narrower than `kPdfSeiteKleinsteSeite`. Every renderer of a PDF page sizes its picture here.
std::optional<QSize> pdfSeitenPixel(QSizeF punkte, double breitePx = 0);
// Why a page of `punkte` that `pdfSeitenPixel` refuses is not shown, in the program's language.
QString pdfSeiteOhneBildText(QSizeF punkte);
// A picture of `groesse` saying `pdfSeiteOhneBildText`, shown where the page would be.
QImage pdfSeitePlatzhalter(QSizeF punkte, QSize groesse);

// The pool picture decodes of previews and photos run on: a few threads of its own, so
// a board full of photos never takes Qt's shared pool (nor all memory at once). The
// quit drops what is queued and waits for the decodes running; a dropped decode's future
// never finishes, so callers take results with `then`, never by waiting.
QThreadPool* bildReihe();

}  // namespace kulisso
