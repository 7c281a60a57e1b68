#pragma once
// Heights of fly bars written as free text.

#include <QString>

namespace kulisso {

// The text with its first number ("\d+([.,]\d+)?") replaced by `wert`; a text without
// a number gets " <wert> m" appended to its trimmed self, a blank one "<wert> m".
QString hoeheErsetzen(const QString& text, const QString& wert);
// The text with every height figure ("7,2 m", "8") removed, trimmed.
QString hoeheEntfernen(const QString& text);

}  // namespace kulisso
