#pragma once
// A props page registered under "requisiten" the way the department pages register:
// two views through the view buttons, and a saver for "requisitentische" that records
// its calls in `gespeichert`.

#include <QStringList>

namespace kulisso::test {

void requisitenTestseiteAnmelden(QStringList& gespeichert);

}  // namespace kulisso::test
