#pragma once
// The page layer every PDF of Kulisso is written with: a document is a list of blocks
// that flow down the pages inside the margins, with a head and a foot built for each
// page from its context (its number in the whole document and the page count).
//
// Layout happens once (`Dokument::alsPdf` measures every block, flows the blocks onto
// pages and only then paints each page once). Units are PDF points. A block that does
// not fit on the rest of a page moves to the next; a block taller than a whole page is
// split (tables by rows, columns by children, texts by lines) or, when it cannot be,
// clipped at the page's bottom edge; nothing is ever tried again and again.
//
// Texts are drawn in the first installed face with the metrics of Helvetica, embedded
// in the file (its italic cut, or the face slanted where it has none). The layer does
// not clean texts; writers pass them through `pdfSafe` (below) first. A wrapping
// text breaks between words only: a word wider than its room (a table column) sets the
// whole text smaller until it fits, down to half its size; only beyond that is a run
// of letters split.
//
// Blocks are plain values built by the caller and shared read-only by the layer; a
// document can be turned into bytes on any thread (no widget is touched).

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;

namespace kulisso::pdf {

// The page being built: its number counted from 1 over the whole document, and the
// number of pages (0 while the pages are still being counted).
struct SeitenKontext {
    int seite = 1;
    int seitenZahl = 0;
    int abschnitt = 0;         // 0: `inhalt`, k: entry k - 1 of `weitereAbschnitte`
    int seiteImAbschnitt = 1;  // counted from 1 within the section
};

// The face used for every text: Helvetica or the first installed face with its metrics.
QString schriftFamilie();
QFont schrift(qreal pt, bool fett = false);

class Block;
using BlockPtr = std::shared_ptr<const Block>;

// What a measured block knows how to do. Implementations live in the source file.
class Block {
public:
    virtual ~Block() = default;
    // Height at a given width; the block may keep its layout for painting.
    virtual qreal hoehe(qreal breite, QPaintDevice* geraet) const = 0;
    // The width it wants in a row (0: none of its own).
    virtual qreal natuerlicheBreite(QPaintDevice* geraet) const = 0;
    // Paints into `rahmen` (its width as measured, its height as measured or less when
    // clipped at a page's edge).
    virtual void malen(QPainter& p, const QRectF& rahmen, QPaintDevice* geraet) const = 0;
    // Paints only the band from `oben` to `unten` (block coordinates) of a block split
    // over pages; the default clips, a text draws just the lines inside the band.
    virtual void malenAusschnitt(QPainter& p, const QRectF& rahmen, qreal oben, qreal unten, QPaintDevice* geraet) const;
    // In a row: a share of the width left after the blocks without one (0: none).
    qreal flex = 0;
};

enum class Ausrichtung { Links, Mitte, Rechts };
enum class Senkrecht { Oben, Mitte, Unten };

struct TextStil {
    qreal groesse = 10;      // points
    bool fett = false;
    bool kursiv = false;
    QColor farbe = Qt::black;
    qreal sperrung = 0;      // extra space between letters, points
    Ausrichtung ausrichtung = Ausrichtung::Links;
    bool umbrechen = true;
    int maxZeilen = 0;       // 0: as many as the text needs
};

struct Rand {
    QColor farbe = Qt::black;
    qreal breite = 0.5;
};

// ---- Building blocks --------------------------------------------------------------

BlockPtr text(const QString& text, const TextStil& stil = {});
// Children side by side; a child with `flex` takes a share of what is left.
BlockPtr zeile(QList<BlockPtr> kinder, qreal abstand = 0, Senkrecht senkrecht = Senkrecht::Oben);
// Children side by side at their natural widths, wrapping onto further lines.
BlockPtr umbruchZeile(QList<BlockPtr> kinder, qreal abstand = 4, qreal zeilenAbstand = 4);
// Children one below the other.
BlockPtr spalte(QList<BlockPtr> kinder, qreal abstand = 0);
// A gap: `hoehe` high, `breite` wide; with `flex` > 0 it takes that share of a row.
BlockPtr luecke(qreal hoehe, qreal breite = 0, qreal flex = 0);
// The child with padding, fill, border, corner radius and an outer margin.
struct BoxStil {
    std::optional<QColor> fuellung;
    std::optional<Rand> rand;
    qreal radius = 0;
    QMarginsF innen;
    QMarginsF aussen;
};
BlockPtr box(BlockPtr kind, const BoxStil& stil);
// A horizontal line over the whole width.
BlockPtr linie(qreal dicke = 0.5, const QColor& farbe = Qt::black);
// A PNG (or any image Qt reads) in a box of the given size: fitted keeping its
// proportions, or stretched to it.
BlockPtr bild(const QByteArray& png, QSizeF groesse, bool strecken = false, qreal deckkraft = 1.0);
BlockPtr bild(const QImage& bild, QSizeF groesse, bool strecken = false, qreal deckkraft = 1.0);
// A block of a fixed size painted by `malen` into a painter clipped to it, with the
// origin at its top left corner.
BlockPtr leinwand(QSizeF groesse, std::function<void(QPainter&, QSizeF)> malen);
// The same block with a share of a row's width.
BlockPtr mitFlex(BlockPtr b, qreal flex);
// The block laid out at exactly `breite` points, whatever its content wants.
BlockPtr festeBreite(BlockPtr b, qreal breite);
// A block that goes to the next page rather than stand alone at a page's foot: it keeps
// to one page with the start of the block after it (a heading with its table's header
// and first row, or with its first line).
BlockPtr mitNaechstem(BlockPtr b);

// ---- Tables -----------------------------------------------------------------------------

struct TabellenSpalte {
    qreal breite = 0;  // fixed width in points; 0: flexible
    qreal anteil = 1;  // share of the width left over, for flexible columns
};

struct TabellenZeile {
    QList<BlockPtr> zellen;
    std::optional<QColor> fuellung;  // row decoration
    QList<std::optional<QColor>> zellenFuellung;  // entry c fills cell c over the row's fill
    bool kopf = false;               // a header row
    QMarginsF innen{4, 3, 4, 3};     // cell padding
    std::optional<Rand> linieOben;   // a line of its own above the row (a group's start)
};

struct Tabelle {
    QList<TabellenSpalte> spalten;
    QList<TabellenZeile> zeilen;  // header rows first
    // Header rows repeated atop every page onto which the table continues; otherwise
    // they stand once.
    bool kopfWiederholen = true;
    std::optional<Rand> linienZwischen;  // a line between rows
    std::optional<Rand> gitter;          // a line around every cell
    std::optional<Rand> linienSpalten;   // a line between columns, none outside
};
BlockPtr tabelle(Tabelle t);

// ---- The document ----------------------------------------------------------------------

// The pages of one section: their size, upright or on its side, and margins.
struct Seitenform {
    QPageSize groesse{QPageSize::A4};
    bool quer = false;
    QMarginsF raender{36, 36, 36, 36};
    QSizeF punkte() const;  // width and height as laid out, in points
};

struct Dokument {
    QPageSize seitenGroesse{QPageSize::A4};
    QMarginsF raender{36, 36, 36, 36};
    // Built for each page; may be null.
    std::function<BlockPtr(const SeitenKontext&)> kopf;
    std::function<BlockPtr(const SeitenKontext&)> fuss;
    QList<BlockPtr> inhalt;
    // Further sections, each starting on a new page; page numbers run on through them
    // and the head and foot learn the section from the page context.
    QList<QList<BlockPtr>> weitereAbschnitte;
    // Entry k gives the pages of section k (0: `inhalt`) a size and margins of their
    // own; sections without an entry take `seitenGroesse` and `raender`.
    QList<std::optional<Seitenform>> formen;
    QString titel;  // document title in the file's metadata
    QString ersteller = QStringLiteral("Kulisso");
    // The author in the file's metadata; none when empty.
    QString autor;

    // Lays out, flows and paints; the bytes of the PDF. `seitenZahl` receives the
    // number of pages.
    QByteArray alsPdf(int* seitenZahl = nullptr) const;
};

}  // namespace kulisso::pdf

namespace kulisso {

// Every character the embedded face can show stays (Latin-1 always, "€", "ł", "ř", "–"
// and the like as far as the face has them); narrow and no-break spaces become " ",
// the zero-width space nothing. A typographic character the face lacks becomes a plain
// one (dashes "-", quotes ' and ", "…" "...", arrows "->"); any other it lacks becomes
// "?", one per code point (a surrogate pair is one, a lone surrogate is one too).
QString pdfSafe(const QString& text);

}  // namespace kulisso
