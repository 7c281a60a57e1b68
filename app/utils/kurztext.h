#pragma once
// Small text rules shared by every subsystem that takes a line of user text.

#include <QString>
#include <QStringView>

namespace kulisso {

// Removes Unicode white space and the byte-order mark U+FEFF at both ends.
QString trimmen(QStringView text);

// True for the characters `trimmen` removes (Unicode white space and U+FEFF).
bool istLeerzeichen(QChar c);

// One line of at most `hoechstens` characters: control characters (U+0000 to U+001F,
// U+007F) become blanks, the ends are trimmed, every run of two or more white-space
// characters becomes one blank; a longer result is cut and trimmed again.
QString einzeilig(QStringView text, int hoechstens = 200);

}  // namespace kulisso
