#pragma once
// The video department's page: the outputs and the running order of pictures per cue,
// chosen with two view buttons. The chosen view is the frame's view value on the
// department screen (it survives leaving the department), else one of the page's own.

#include "screens/ton_video/ton_video_offen.h"

namespace kulisso {

class AppState;
class AnsichtWert;

class _VideoSeite : public ReiterSeite {
    Q_OBJECT
public:
    _VideoSeite(AppState& state, AnsichtWert* tab, QWidget* parent = nullptr);
};

}  // namespace kulisso
