#pragma once
// Expected texts with umlauts, written as UTF-8 literals.

#include <QString>

namespace kulisso::test {

inline QString S(const char* t) { return QString::fromUtf8(t); }

}  // namespace kulisso::test
