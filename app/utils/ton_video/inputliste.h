#pragma once
// The input list of the sound department: stage-box occupancy, input rows read from a
// spreadsheet, and the next row.

#include "models/production.h"

#include <QMap>

#include <optional>

namespace kulisso {

// Two box names are the same box when equal after trimming and lower-casing.
bool gleicheBox(const QString& a, const QString& b);
// The trimmed text as a whole decimal number (optional sign); none otherwise.
std::optional<int64_t> buchseNr(const QString& text);

// The occupancy of one stage box, referring to rows of the production.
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

// The column of each input field recognised in one header row ("kanal", "quelle", …).
QMap<QString, int> inputSpalten(const QStringList& zellen);
// The first of the first five rows that names at least two input columns.
std::optional<int> inputKopfzeile(const QList<QStringList>& zeilen);
// New input rows from the rows below the header row; empty without a header.
QList<TonEingang> eingaengeAusTabelle(const QList<QStringList>& zeilen);
// The row after the last: channel one above the highest, the last row's stage box and
// its lowest free socket.
TonEingang naechsterEingang(const Production& p);

}  // namespace kulisso
