#pragma once
// The cue parameters of one department as one compact row, for dialogs that create a
// cue outside the planner. Nothing is stored while typing: the dialog writes the
// inputs of the new cue's department once, after it has created the cue.

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace kulisso {

class AppState;

// Nine inputs, empty at the start: fade in, fade out, delay, length, duration, speed,
// target, standby place, exit. They keep their texts while the department changes.
// The widget given owns them; `dispose` deletes them earlier.
class CueParamControllers {
public:
    explicit CueParamControllers(QWidget* besitzer);
    void dispose();

    QLineEdit* fadeIn() const { return felder_[0]; }
    QLineEdit* fadeOut() const { return felder_[1]; }
    QLineEdit* delay() const { return felder_[2]; }
    QLineEdit* laenge() const { return felder_[3]; }
    QLineEdit* dauer() const { return felder_[4]; }
    QLineEdit* speed() const { return felder_[5]; }
    QLineEdit* ziel() const { return felder_[6]; }
    QLineEdit* bereitstellung() const { return felder_[7]; }
    QLineEdit* abgang() const { return felder_[8]; }
    // The inputs go back to their owner (hidden) before a row holding them is deleted.
    void zurueckholen();

private:
    QWidget* besitzer_;
    QList<QLineEdit*> felder_;
};

// The row of the department's fields, or null for a department without parameters
// ("sonstige" and any code outside the table). The inputs move into the row.
QWidget* cueParamFields(const QString& gewerk, CueParamControllers& c, QWidget* eltern);

// Writes the inputs of that department into the cue (through the state's cue update,
// so the write check applies); other departments' inputs are left alone.
void applyCueParams(AppState& s, const QString& sceneId, const QString& cueId, const QString& gewerk,
                    const CueParamControllers& c);

}  // namespace kulisso
