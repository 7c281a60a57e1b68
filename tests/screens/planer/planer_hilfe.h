#pragma once
// Shared by the planner and cue-card tests: the started program with its planner page,
// the dialogs it opens found by name, and the production marked as shared read-only.

#include "../shell_hilfe.h"

#include "quelm/quelm.h"
#include "screens/planer/planer_screen.h"
#include "views/programm/tab_tabelle.h"

#include <QApplication>
#include <QDialog>

namespace kulisso::test {

class PlanerShellTest : public GestarteteShellTest {
protected:
    PlanerScreen* screen() const { return qobject_cast<PlanerScreen*>(shell()->seite(tabs::planer)); }
    // The visible top-level dialog called `name`, waited for; null if none came.
    template <class T = QDialog>
    T* offenerDialog(const QString& name) {
        T* gefunden = nullptr;
        warteBis([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && d->objectName() == name) gefunden = d;
            return gefunden != nullptr;
        });
        return gefunden;
    }
    void lesend() {
        const QString json = QStringLiteral("{\"%1\":{\"path\":\"/tmp/geteilt.kulisso\",\"gewerk\":\"readonly\"}}")
                                 .arg(state()->currentProduction()->id);
        ASSERT_TRUE(state()->_put(QStringLiteral("sharedLinks"), QuelmValue(json)));
    }
};

}  // namespace kulisso::test
