#pragma once
// The sound department's page: a row of four tab buttons (microphones, scene plan,
// input list, stage plot) and the view of the chosen tab below it. The chosen tab is
// the frame's view value when the page is shown on the department screen, so it
// survives leaving the department; a page shown elsewhere keeps a value of its own.
//
// The scene-plan tab shows the microphones per scene or per sound cue. Until the user
// picks one, it opens on the per-cue plan as soon as a sound cue opens or closes a
// microphone; a pick holds until the tab is left.

#include "screens/ton_video/ton_video_offen.h"
#include "views/stand_ansicht.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AnsichtWert;
class GewerkSegment;

// The scene-plan tab.
class _MikroPlanView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _MikroPlanView(AppState& state, QWidget* parent = nullptr);

    // "szene" or "cue": the plan shown now; empty without a production.
    QString gezeigt() const { return gezeigt_; }
    // What the user chose ("szene", "cue"), empty until a switch button is pressed.
    QString gewaehlt() const { return gewaehlt_; }
    // Presses a switch button, as the user would.
    void waehlen(const QString& plan);

protected:
    void aufbauen() override;

private:
    AppState& state_;
    QString gewaehlt_;
    QString gezeigt_;
    QVBoxLayout* layout_;
    QPointer<QWidget> inhalt_;
};

class _TonView : public ReiterSeite {
    Q_OBJECT
public:
    // `tab`: the frame's view value; null builds one of the page's own.
    _TonView(AppState& state, AnsichtWert* tab, QWidget* parent = nullptr);
};

// The view key a tab value shows: "szenen", "inputliste", "stageplot", else "mikrofone".
QString tonAnsichtFuer(const QString& tab);

}  // namespace kulisso
