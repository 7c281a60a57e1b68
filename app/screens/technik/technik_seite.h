#pragma once
// The plan page of the stage crew: the scenery list, the bars, the set-change plan and
// the fly plot, switched by the view buttons. The page keeps nothing but the view
// chosen; the department frame's PDF button reads the same choice.

#include "views/stand_ansicht.h"

#include <QString>

class QStackedWidget;

namespace kulisso {

class AppState;
class AnsichtWert;

class _TechnikSeite : public QWidget {
    Q_OBJECT
public:
    // `ansicht`: the frame's view value; null makes one of the page's own at "haengeplan".
    _TechnikSeite(AppState& state, AnsichtWert* ansicht, QWidget* parent = nullptr);
    AnsichtWert& wahl() const { return *wahl_; }
    // The view shown now.
    QWidget* aktuelleAnsicht() const;

private:
    void zeigen();

    AppState& s_;
    AnsichtWert* wahl_;
    QStackedWidget* stapel_;
};

// Registers the page as the "technik" department page.
void technikSeiteAnmelden();

}  // namespace kulisso
