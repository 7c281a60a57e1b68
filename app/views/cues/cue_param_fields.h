#pragma once
// The compact row of cue parameters for dialogs that create a cue outside the planner
// (a cue mark on the Audio Mark timeline, a cue mark in the prompt book): nothing is
// stored while typing; after the dialog made the cue, `applyCueParams` writes the
// inputs of the new cue's department once.

#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class QWidget;

namespace kulisso {

class AppState;

class CueParamControllers {
public:
    // Nine empty inputs: fade in, fade out, delay, length, duration, speed, target,
    // standby place, exit. The dialog that made them owns them.
    CueParamControllers();
    ~CueParamControllers();
    CueParamControllers(const CueParamControllers&) = delete;
    CueParamControllers& operator=(const CueParamControllers&) = delete;
    // Releases the nine inputs (also those placed in a view that still lives).
    void dispose();

    QPointer<QLineEdit> fadeIn;
    QPointer<QLineEdit> fadeOut;
    QPointer<QLineEdit> delay;
    QPointer<QLineEdit> length;
    QPointer<QLineEdit> duration;
    QPointer<QLineEdit> speed;
    QPointer<QLineEdit> target;
    QPointer<QLineEdit> standby;
    QPointer<QLineEdit> exit;
    QList<QLineEdit*> alle() const;
};

// The views to place below the department choice: a gap of 8 and one row of fields,
// or nothing for a department without parameters. The row takes the inputs in; a new
// call for another department takes them into a new row (the old row is emptied).
QList<QWidget*> cueParamFields(const QString& gewerk, CueParamControllers& ctrl);
// Writes the department's inputs into the cue through `AppState.updateCue`.
void applyCueParams(AppState& state, const QString& sceneId, const QString& cueId, const QString& gewerk,
                    const CueParamControllers& ctrl);

}  // namespace kulisso
