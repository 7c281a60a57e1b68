#pragma once
// The show-control check: for every cue of the production, whether it sends, what,
// where to, and whether another cue sends the same trigger to the same host and port.
// It only reads: it sends nothing and changes no target.

#include "models/scene.h"

#include <QList>
#include <QString>

class QDialog;
class QWidget;

namespace kulisso {

class AppState;
class AppLocalizations;
struct ScTarget;

struct ScSyncZeile {
    QString sceneId;
    QString sceneTitle;
    Cue cue;
    bool hasTrigger = false;
    bool duplicate = false;
    QString payload;   // what GO sends, empty without a trigger
    QString endpoint;  // host:port of the target
    bool targetOn = false;
};

// What GO sends for a trigger to a target, in one line: for OSC the address with its
// first argument in double quotes; for MIDI and the text protocols the label and the
// command the log would show. Built from the same target settings as the GO.
QString scSyncNutzlast(const ScTarget& ziel, const QString& trigger, const AppLocalizations& tr);

// The rows for the current production, in scene and cue order; none without one. A
// routing key without a target shows its default target, which is not created.
QList<ScSyncZeile> scSyncZeilen(const AppState& state, const AppLocalizations& tr);

// The count of the header: "3/5 gemappt · 2 Dubletten" in the given language.
QString scSyncZaehler(const QList<ScSyncZeile>& zeilen, const AppLocalizations& tr);

// Opens the check as a modal dialog over the window of `kontext`. A tap on a row
// closes it and shows that cue in the cue planner.
QDialog* showShowControlSync(QWidget* kontext, AppState& state);

}  // namespace kulisso
