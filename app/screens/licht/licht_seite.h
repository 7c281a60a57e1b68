#pragma once
// The light department's page: three view buttons (fixtures, setup plan with the number
// of bars, follow-spot plan with the number of pick-ups) above the view they choose.
//
// The choice is the frame's view value when one is handed in, so the frame's title and
// PDF button follow it and the chosen view outlives the page; without one (a whiteboard
// card) the page keeps its own, starting at the fixtures. Each change of the choice
// makes its view anew: a view that is left forgets its selection and filter.

#include "views/stand_ansicht.h"

#include <QPointer>

namespace kulisso {

class AppState;
class AnsichtKnoepfe;
class AnsichtWert;

class _LichtView : public StandAnsicht {
    Q_OBJECT
public:
    _LichtView(AppState& state, AnsichtWert* wahl, QWidget* parent = nullptr);

    AnsichtWert& wahl() const { return *wahl_; }
    AnsichtKnoepfe* knoepfe() const { return knoepfe_; }
    // The view shown below the buttons.
    QWidget* ansicht() const { return ansicht_; }

protected:
    void aufbauen() override;

private:
    // Shows the view of the key (the fixtures for any key but the other two).
    void _mitListe(const QString& ansicht);

    AppState& state_;
    AnsichtWert* wahl_;
    AnsichtKnoepfe* knoepfe_;
    QPointer<QWidget> ansicht_;
};

// Registers the page under "licht".
void lichtSeiteAnmelden();

}  // namespace kulisso
