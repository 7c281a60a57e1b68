#pragma once
// Errors of the readers of foreign files (cue imports, tables, archives).
//
// A reader that meets data it cannot make sense of raises one of these; the caller
// turns `what()` into the message it shows ("Fehler beim Lesen: " + text). Both carry
// UTF-8 text, so `QString::fromUtf8(e.what())` gives the message back unchanged.

#include <QString>

#include <stdexcept>

namespace kulisso {

// A length, offset or count that reaches beyond the end of the data.
class BereichsFehler : public std::out_of_range {
public:
    BereichsFehler(qint64 stelle, qint64 verlangt, qint64 vorhanden)
        : std::out_of_range(QStringLiteral("Bereichsfehler: %1 Bytes ab Stelle %2 verlangt, die Daten haben %3.")
                                .arg(verlangt)
                                .arg(stelle)
                                .arg(vorhanden)
                                .toStdString()) {}
};

// A damaged or implausible file: a broken archive, malformed XML, text that is not
// UTF-8, or content beyond the sizes a reader accepts.
class UnlesbarFehler : public std::runtime_error {
public:
    explicit UnlesbarFehler(const QString& text) : std::runtime_error(text.toStdString()) {}
};

}  // namespace kulisso
