#pragma once
// File names that every file system accepts.

#include <QString>

namespace kulisso {

// `name` made usable as a file or folder name on any system the show may travel to:
// the nine characters < > : " / \ | ? * and control characters become "_", trailing
// dots and blanks go, an empty result is "_", and a reserved device name (CON, PRN,
// AUX, NUL, COM1-9, LPT1-9, with or without extension) gets a leading "_".
QString erlaubterDateiname(const QString& name);

// A name (a production's, say) as a part of a proposed file name: letters of every
// script, digits and signs as typed ("Łódź", "€", "–"); every run of blanks and of the
// characters that `erlaubterDateiname` replaces becomes one "_".
QString dateinamenTeil(const QString& name);

}  // namespace kulisso
