#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no stray bytes.

#include <QByteArrayView>

namespace kulisso {

bool isStrictUtf8(QByteArrayView bytes);
// Copies the bytes to `to` (room for bytes.size()) and tells whether they are strict UTF-8,
// in one pass over them. On false, what `to` holds is unspecified.
bool copyStrictUtf8(QByteArrayView bytes, char* to);

}  // namespace kulisso
