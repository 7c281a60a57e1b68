#pragma once
// What the surtitle editor's role handling (the roles menu, the roles section, the
// colour dialog) asks of the editor: the state, and the editor as the widget its menus
// and dialogs open over (and whose end ends what they were asked for). The editor
// implements it; the role handling knows only this, so the editor's header stays above
// it.

class QWidget;

namespace kulisso {

class AppState;

class UebertitelBearbeitenSteuerung {
public:
    virtual AppState& state() = 0;
    virtual QWidget* ansicht() = 0;

protected:
    ~UebertitelBearbeitenSteuerung() = default;
};

}  // namespace kulisso
