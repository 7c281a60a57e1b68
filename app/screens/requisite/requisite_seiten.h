#pragma once
// The pages the department tab registers for props and costumes, each a choice of views
// by the view buttons. They sit above the views they choose between, so that no view
// has to know the page that shows it.

#include "screens/requisite/requisiten.h"

namespace kulisso {

class AppState;

// The props page: "Requisitenliste" and "Requisitentische".
class _RequisitenSeite : public _AnsichtenSeite {
    Q_OBJECT
public:
    _RequisitenSeite(AppState& state, AnsichtWert* ansicht, QWidget* parent = nullptr);
};

// The costume page: "Umzugsliste" and "Kostümplan".
class _SonstigeSeite : public _AnsichtenSeite {
    Q_OBJECT
public:
    _SonstigeSeite(AppState& state, AnsichtWert* ansicht, QWidget* parent = nullptr);
};

}  // namespace kulisso
