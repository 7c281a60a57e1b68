#pragma once
// Names that department records share instead of ids (places and bars, stage boxes,
// plot places, prop tables, video surfaces) agree when equal after trimming and
// lower-casing; two blanks inside a name still differ from one.

#include <QString>

namespace kulisso {

inline QString _boxSchluessel(const QString& name) { return name.trimmed().toLower(); }
inline bool _gleicherPlatz(const QString& a, const QString& b) { return _boxSchluessel(a) == _boxSchluessel(b); }

}  // namespace kulisso
