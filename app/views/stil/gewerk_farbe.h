#pragma once
// The colour of a department as the views paint it, from the department key.

#include <QColor>
#include <QString>

namespace kulisso {

// The department colour of a department key as a colour; the accent for any other key.
QColor gewerkQFarbe(const QString& gewerk);

}  // namespace kulisso
