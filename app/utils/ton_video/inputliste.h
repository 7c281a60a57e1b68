#pragma once
// The input list of the sound department: stage-box occupancy, input rows read from a
// spreadsheet, and the next row.

#include "models/production.h"

#include "utils/ton_video/utf8_datei.h"

#include <QFuture>
#include <QMap>
#include <QSet>

#include <optional>

namespace kulisso {

// Two box names are the same box when equal after trimming and lower-casing.
bool gleicheBox(const QString& a, const QString& b);
// The trimmed text as a whole decimal number (optional sign); none otherwise.
std::optional<int64_t> buchseNr(const QString& text);

// The most sockets and outputs a stage box can have (the counts a box takes). A row on a
// higher number (a typo, a ten-digit number from a spreadsheet) cannot be placed in the
// box: it is counted with the box's rows without a socket or number, so the card and the
// PDF list it apart and neither draws a cell for every number up to it.
inline constexpr int64_t kBoxBuchsenMax = 128;
inline constexpr int64_t kBoxAusgaengeMax = 64;

// The occupancy of one stage box, referring to rows of the production: `buchsen` and
// `ausgaenge` are the cells to show, at most the limits above.
struct BoxBelegung {
    QString name;
    const Stagebox* box = nullptr;
    int64_t buchsen = 16;
    QMap<int64_t, QList<const TonEingang*>> eingaengeAnBuchse;
    QList<const TonEingang*> ohneBuchse;
    int64_t ausgaenge = 0;
    QMap<int64_t, QList<const TonAusgang*>> ausgaengeAnNummer;
    QList<const TonAusgang*> ausgaengeOhneNummer;
    QString ort() const { return box ? box->ort : QString(); }
};
// Every box of the list, then every further box name that input and output rows use
// (the first written form stands), each with what is plugged into it.
QList<BoxBelegung> stageboxBelegung(const Production& p);
// Ids of the inputs that share a numbered socket of one box with another input.
QSet<QString> doppeltGesteckt(const Production& p);
// The same from an occupancy already worked out.
QSet<QString> doppeltGesteckt(const QList<BoxBelegung>& belegung);
// Ids of the inputs whose trimmed, non-empty desk channel another input has too
// (exact text: 5 and 05 differ).
QSet<QString> doppelterKanal(const Production& p);

// The column of each input field recognised in one header row ("kanal", "quelle", …).
QMap<QString, int> inputSpalten(const QStringList& zellen);
// The first of the first five rows that names at least two input columns.
std::optional<int> inputKopfzeile(const QList<QStringList>& zeilen);
// Whether a phantom-power cell reads as on: its trimmed, lower-cased text, or the text
// normalised as headers are ("+48 V" -> "48v"), is a yes-word.
bool phantomAn(const QString& zelle);
// New input rows from the rows below the header row; empty without a header.
QList<TonEingang> eingaengeAusTabelle(const QList<QStringList>& zeilen);
// The rows of a table file read on the thread pool within the table bounds (reading a
// workbook must not hold up the interface), with its progress (0 to 100); none, and
// why, when the file cannot be read or passes a bound.
QFuture<TabellenLesung> inputTabelleLesen(const QString& pfad);
// The row after the last: channel one above the highest, the last row's stage box and
// its lowest free socket.
TonEingang naechsterEingang(const Production& p);

}  // namespace kulisso
