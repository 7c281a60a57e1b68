#pragma once
// A text file read as strict UTF-8, for the imports that take nothing else: a file
// holding a byte that is not UTF-8 is refused instead of imported with replacement
// characters. Runs anywhere (an import calls it off the GUI thread).

#include <QString>

#include <optional>

namespace kulisso {

// The whole text without a leading byte-order mark; nothing when the file cannot be
// opened or is not valid UTF-8.
std::optional<QString> utf8DateiLesen(const QString& pfad);

}  // namespace kulisso
