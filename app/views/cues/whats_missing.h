#pragma once
// "Was fehlt noch?": every cue of the current production that is not finished yet
// (status not "final", or no title), department by department. Choosing one opens it
// in the cue planner.

#include "views/dialoge/app_dialog.h"

#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QListView;

namespace kulisso {

class AppState;

// One open cue: where it is, what it shows and why it is open.
struct _Gap {
    QString sceneId;
    QString sceneTitle;
    QString cueId;
    QString gewerk;
    QString displayNum;
    QString cueTitle;
    QString grund;  // the reasons joined by " · ", status first
};

// The gaps of the current production by department key, in the order found. The six
// departments come first in their fixed order; a department outside the six follows
// under its own key, so the rows add up to the total. Empty without a production.
QList<std::pair<QString, QList<_Gap>>> _gapsByGewerk(const AppState& state);
// Closes nothing itself: makes the cue's department active (as a field only), selects
// scene and cue and asks for the cue planner.
void _jump(AppState& state, const _Gap& gap);

class LueckenModell;

class WhatsMissingDialog : public RahmenDialog {
    Q_OBJECT
public:
    static constexpr int kBreite = 520;
    static constexpr int kHoehe = 480;

    WhatsMissingDialog(QWidget* parent, AppState& state);

    QLabel* anzahlText() const { return anzahl_; }
    QListView* liste() const { return liste_; }  // null when nothing is open
    QWidget* leer() const { return leer_; }      // null when something is open
    // The rows in order: a department header has an empty `cueId` and its key in `gewerk`.
    QList<_Gap> zeilen() const;
    // Clicks the row as the user does: a gap row closes the dialog and jumps.
    void zeileWaehlen(int index);

private:
    AppState& state_;
    QLabel* anzahl_ = nullptr;
    QListView* liste_ = nullptr;
    LueckenModell* modell_ = nullptr;
    QWidget* leer_ = nullptr;
};

WhatsMissingDialog* showWhatsMissing(QWidget* kontext, AppState& state);

}  // namespace kulisso
