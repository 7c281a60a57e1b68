#include "views/felder/tippt_gerade.h"

#include "views/programm/seiten_fokus.h"

#include <QApplication>
#include <QWidget>

namespace kulisso {

bool tipptGerade() {
    // A focus widget whose window has been hidden or torn down no longer takes keys.
    const QWidget* fokus = QApplication::focusWidget();
    return fokus && fokus->isVisible() && SeitenFokus::istTexteingabe(fokus);
}

}  // namespace kulisso
