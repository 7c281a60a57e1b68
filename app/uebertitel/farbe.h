#pragma once
// Colour mark-up inside surtitle lines.
//
// A coloured stretch is written {{#RRGGBB:text}}: two opening braces, a number sign,
// exactly six hexadecimal digits, a colon, the text up to the next "}}", and those two
// closing braces. A stretch never crosses a line break.

#include <QString>

namespace kulisso {

// The line with every coloured stretch replaced by its own text; all else unchanged.
QString ohneFarbe(const QString& zeile);

}  // namespace kulisso
