#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no stray bytes.

#include <QByteArrayView>

namespace kulisso {

bool isStrictUtf8(QByteArrayView bytes);

}  // namespace kulisso
