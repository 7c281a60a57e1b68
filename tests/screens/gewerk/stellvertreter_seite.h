#pragma once
// The department frame's stand-in page: registered under "requisiten" the way the
// department pages register, with two views through the view buttons and a saver for
// "requisitentische" that records its calls in `gespeichert`.

#include <QStringList>

namespace kulisso::test {

void stellvertreterSeiteAnmelden(QStringList& gespeichert);

}  // namespace kulisso::test
