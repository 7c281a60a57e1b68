#pragma once
// Text rules shared by the surtitle editor and import: trimming that also drops the
// byte-order mark, locale-free case, and the name comparison voices use for roles.

#include <QString>

namespace kulisso {

// Removes Unicode white space and U+FEFF at both ends. QString::trimmed keeps U+FEFF,
// which text pasted from some word processors starts with.
QString utTrim(const QString& s);

// Same role name: equal after trimming and lower-casing.
bool utGleicherName(const QString& a, const QString& b);

// Length in UTF-16 code units of the visible, trimmed text of a line.
qsizetype utLaenge(const QString& zeile);

// True when the line has no visible text.
bool utLeer(const QString& zeile);

}  // namespace kulisso
