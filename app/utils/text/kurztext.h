#pragma once
// Turning user text into one clean line before it goes into a short field or out to
// a device (OSC payloads and console commands must not carry line breaks).

#include <QString>

namespace kulisso {

// One line of at most `hoechstens` UTF-16 code units: control characters (U+0000 to
// U+001F and U+007F, tabs and line breaks included) become blanks, the ends are
// trimmed, every run of two or more white-space characters becomes one blank (a
// single non-blank white space such as a no-break space stays), and a longer result
// is cut and trimmed at its end again; a cut never splits a surrogate pair (the
// result is then one unit shorter). Never fails; a negative limit counts as 0.
QString einzeilig(const QString& text, int hoechstens = 200);

// `s` without the white space at its end.
QString ohneEndLeerraum(QString s);

}  // namespace kulisso
