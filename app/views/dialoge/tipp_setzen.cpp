/*
 * Compares first, so that setting an equal text costs no event.
 */
#include "views/dialoge/tipp_setzen.h"

#include <QWidget>

namespace kulisso {

void tippSetzen(QWidget* w, const QString& text) {
    if (w->toolTip() != text) w->setToolTip(text);
}

}  // namespace kulisso
