#pragma once
// Reading cue lists that other programs wrote: lighting consoles (USITT ASCII,
// grandMA3 sequence XML), playback programs (QLab 5 workspaces, Ableton Live sets)
// and tables (CSV, TSV, TXT, XLSX).
//
// Everything here is pure: bytes or text in, `ImportedCue` records out. No file
// access, no state. The readers take outside files, so every one of them ends on
// malformed input with an error or an empty result, never a crash or an unbounded
// allocation. `parseCueFile` is the one entry that picks the reader and turns any
// error into a message; it never raises.
//
// Cue numbers are kept as the text the source wrote ("1.10" stays "1.10").

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kulisso {

class KeyedArchive;
struct PlistUid;

// ---- Records ----------------------------------------------------------------------

struct ImportedCue {
    QString number;                 // as read; may be empty (the import then gives a free number)
    QString label;                  // may be empty
    std::optional<double> up;       // fade-in, seconds
    std::optional<double> down;     // fade-out, seconds
    std::optional<double> delay;    // delay, wait, follow or pre-wait, seconds
    std::optional<qint64> timeMs;   // position on a time line (Ableton locators only)
    QString notes;
    QString liste;                  // the console's cue list ("Cue 500 3": list 3); empty when the file names none
    std::optional<QString> gewerk;  // department from a number prefix (tables only)

    // "mm:ss.d" of `timeMs`, the empty text without it.
    QString timecode() const;
    bool operator==(const ImportedCue&) const = default;
};

enum class ImportSource { eosAscii, csv, ableton, qlab, grandma3, unknown };

// Display text of a format, the same in both languages.
QString label(ImportSource source);

struct CueImportResult {
    ImportSource source = ImportSource::unknown;
    QList<ImportedCue> cues;
    std::optional<QString> message;    // why nothing could be read; absent on success
    std::optional<QString> messageEn;  // the same in English (the reader's detail as it gave it)

    bool ok() const { return !message && !cues.isEmpty(); }
};

// ---- Detection and the entry ------------------------------------------------------

// The format of a file by its name (with extension) and content. Never fails.
ImportSource detectSource(const QString& name, const QByteArray& bytes);

// Reads a file with the reader of its detected format. Never raises: a reading
// error gives source `unknown`, no cues and "Fehler beim Lesen: " + the error's text
// (in `messageEn` "Error while reading: " + the error's English text).
CueImportResult parseCueFile(const QString& name, const QByteArray& bytes);

// ---- Text routines shared by the readers ------------------------------------------

// Trims Unicode white space and the byte-order mark U+FEFF at both ends.
QString _trim(const QString& text);
// Trims, drops one pair of enclosing double quotes, then reads "" as ".
QString _unquote(const QString& text);
// The first number in the text (-?digits, optionally . or , and digits).
std::optional<double> _firstNum(const QString& text);
// Seconds of a time cell: "m:ss" and "h:mm:ss" (each part may carry decimals) as the
// whole time, anything else as its first number.
std::optional<double> _zeitSekunden(const QString& text);
// Replaces the five predefined XML entities, each once.
QString _xmlUnescape(const QString& text);

// ---- Console files ----------------------------------------------------------------

QList<ImportedCue> parseUsittAscii(const QString& text);
QList<ImportedCue> parseGrandMa3(const QString& text);

// ---- QLab 5 workspaces ------------------------------------------------------------

QList<ImportedCue> parseQlabWorkspace(const QByteArray& bytes);
QString _qlabArt(const QString& className);

// ---- Ableton Live sets ------------------------------------------------------------

QList<ImportedCue> parseAbleton(const QByteArray& bytes);
double _abletonTempo(const QString& text);
QList<ImportedCue> _abletonSzenen(const QString& text);
// The locators (or scenes) of the set's XML text; `parseAbleton` after unpacking.
QList<ImportedCue> _abletonAusText(const QString& text);

// ---- Tables -----------------------------------------------------------------------

QList<ImportedCue> parseDelimited(const QString& text);
QList<ImportedCue> parseZeilen(const QList<QStringList>& rows);
// Tab, ';' or ','; nothing when every line is one cell.
std::optional<QChar> _trennzeichen(const QStringList& lines);
QChar _sniffDelimiter(const QString& line);
QStringList _splitRow(const QString& line, QChar delimiter);
// Column of each of "number", "label", "up", "down", "delay", "notes" (-1: none).
QMap<QString, int> _matchHeader(const QStringList& row);
// The number text and the department of its prefix ("LX 7" -> "7", "licht").
std::pair<QString, std::optional<QString>> cueNummerAusText(const QString& text);

}  // namespace kulisso
