#pragma once
// Turns a word-processor or text file into lines for the surtitle import. A coloured
// stretch of text comes out in the line editor's mark-up, "{{#RRGGBB:text}}", so what
// an author coloured in the document stays coloured in the titles.
//
// .docx is read directly (its main document part), .doc/.rtf/.odt go through the
// converter to HTML (dokument_wandler.h), .txt is decoded and split. The pure readers
// (`docxZeilen`, `htmlZeilen`, `textZeilen`) work on bytes or text in memory and keep
// nothing between calls; `dokumentZeilen` does the file work on a worker thread.

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace kulisso {

enum class DokumentFehler { unbekannt, kaputt };

// "DokumentFehler.unbekannt" / "DokumentFehler.kaputt".
QString dokumentFehlerText(DokumentFehler f);

// A document that cannot be read: its kind is not one Kulisso reads (`unbekannt`) or it
// cannot be opened, decoded, parsed or converted (`kaputt`).
class DokumentNichtLesbar : public std::runtime_error {
public:
    explicit DokumentNichtLesbar(DokumentFehler grund);
    DokumentFehler grund;
    // "DokumentNichtLesbar(kaputt)".
    QString text() const;
};

// The converter that turns .doc, .rtf and .odt into HTML: LibreOffice without a window,
// with a profile folder of its own in Kulisso's cache folder (reused between runs), so
// a LibreOffice the user has open is neither used nor disturbed.
struct DokumentWandler {
    QString programm;      // found through PATH when not absolute
    QString profilOrdner;  // the private LibreOffice profile
    std::chrono::milliseconds grenze{60000};
    static DokumentWandler standard();
};

// The HTML the converter makes of the file at `pfad`. Blocks: call it off the
// user-interface thread. The converter runs without a shell in a process group of its
// own; when it outlives the limit the whole group is killed and its temporary folder
// removed, so no late result arrives and retries do not pile up converters. Raises
// `DokumentNichtLesbar(kaputt)` for a missing converter, an exit code other than 0, no
// or blank output, or the limit passing.
QString _mitLibreOffice(const QString& pfad, const DokumentWandler& wandler);

// The bound on the unpacked main part of a .docx: far above any libretto, far below
// what a crafted archive could make us hold.
inline constexpr qint64 kDocxGrenze = 64ll * 1024 * 1024;

// The lines of the file at `pfad`, chosen by its extension (any letter case): docx,
// txt, rtf, doc, odt. The future fails with `DokumentNichtLesbar`, or with the file's
// own read error (`DateiLeseFehler`) for a .docx or .txt that cannot be read.
QFuture<QStringList> dokumentZeilen(const QString& pfad, const DokumentWandler& wandler = DokumentWandler::standard());

// The lines of a .docx held in memory. Raises `DokumentNichtLesbar(kaputt)`.
QStringList docxZeilen(const QByteArray& bytes, qint64 grenze = kDocxGrenze);
// The lines of an HTML text, paragraph by paragraph. Raises nothing.
QStringList htmlZeilen(const QString& html);
// The lines of a plain-text file: UTF-16 with byte-order mark, UTF-8, else Latin-1.
QStringList textZeilen(const QByteArray& bytes);

// The colour that six hexadecimal digits write, upper case; none for anything else and
// for black and white, which stay unmarked.
std::optional<QString> _hex(const std::optional<QString>& text);
// The text with its HTML character references replaced; unknown names and numbers that
// name no character stay as written.
QString _entitaeten(const QString& text);

// A file of a .docx or .txt that could not be opened or read.
class DateiLeseFehler : public std::runtime_error {
public:
    explicit DateiLeseFehler(const QString& meldung);
};

}  // namespace kulisso
