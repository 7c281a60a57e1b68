#pragma once
// Trimming as show control reads triggers, lists and numbers: Unicode white space
// and the byte-order mark U+FEFF go at both ends.

#include <QChar>
#include <QString>
#include <QStringView>

namespace kulisso {

// True for Unicode white space and U+FEFF.
bool scLeerzeichen(QChar c);

QString scTrimmen(QStringView text);

}  // namespace kulisso
