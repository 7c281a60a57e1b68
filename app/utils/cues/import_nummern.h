#pragma once
// The numbers that cues read from another program's file get when they are taken
// into a production. The import and its dialog both ask this one function, so what
// the dialog shows before the import is what the import then creates.
//
// The rule: each cue goes to its own department or to the chosen one; its number is
// the file's number, trimmed, unless that is empty, not a plain decimal number (digits
// with an optional sign, point and exponent) or already in use in that department,
// in the production or earlier in the same import. Such a cue gets the next free
// whole number: the first time per department counting from one above the highest
// number in use, then on from there.
//
// Pure: reads the production, changes nothing.

#include "models/production.h"
#include "utils/austausch/cue_import.h"

#include <QList>
#include <QString>

namespace kulisso {

struct ImportNummer {
    QString gewerk;    // the department the cue goes to
    QString nummer;    // the number it gets
    bool neu = false;  // differs from the file's number (also when the file had none)
    // A cue of that department with the file's number and the same title was in the
    // production before the import (a second import of the same file, for instance).
    bool schonDa = false;
};

QList<ImportNummer> importNummernPlanen(const Production& production, const QList<ImportedCue>& cues,
                                        const QString& gewerk);

// Whether a text is a number in plain decimal notation.
bool istDezimalzahl(const QString& text);

}  // namespace kulisso
