#pragma once
// How a count is written in both languages: German and English both take the singular
// for exactly one and the plural for every other count, zero and negatives included.

#include <QString>

namespace kulisso {

// `eins` when `n` is exactly 1, else `mehr`, with "%1" in the text chosen replaced by `n`;
// a text without "%1" ("eine Produktion") stands as it is.
// `anzahlText(1, "%1 Produktion", "%1 Produktionen")` gives "1 Produktion".
QString anzahlText(qint64 n, const QString& eins, const QString& mehr);

}  // namespace kulisso
