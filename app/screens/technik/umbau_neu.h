#pragma once
// The dialog that makes a new set change: what happens and in which scene. Confirming
// adds a stage-technology cue with that title as the scene's last cue and a set change
// on it.

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace kulisso {

class AppState;
struct Umbau;

// Opens the dialog over `kontext` (start scene: `szeneId`, else the first scene) and
// returns it at once; `fertig` gets the new change, or nothing when the dialog was
// cancelled or no change could be made.
QDialog* _neuenUmbauFragen(QWidget* kontext, AppState& state, const std::optional<QString>& szeneId,
                           std::function<void(std::optional<Umbau>)> fertig);

}  // namespace kulisso
