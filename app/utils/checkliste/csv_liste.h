#pragma once
// Reading the file a checklist is made from (CSV, TSV or plain text): a regular file
// only (a pipe or a device would block the reader), decoded as UTF-8, or as Latin-1
// when it is not valid UTF-8 (a spreadsheet's Windows export). For any thread.

#include <QString>

#include <optional>

namespace kulisso {

// The file's text; none when it is no regular file or cannot be read.
std::optional<QString> checklistenDateiLesen(const QString& pfad);
// The name a checklist from the file is proposed under: the file's name without a
// final ".csv", ".txt" or ".tsv" (any case).
QString checklistenDateiName(const QString& pfad);

}  // namespace kulisso
