#pragma once
// Key tokens: short stable names of pressed keys ("arrowDown", "space", "f5", "a")
// that bindings store and compare, whatever the keyboard layout's modifiers do to the
// produced text, and their display labels in German and English. Shared by the
// performance screen, the live surtitle screen and the settings pages.

#include <QString>

#include <optional>

class QKeyEvent;

namespace kulisso {

class AppLocalizations;

// The token of a key press, or nothing: a modifier alone, a dead key, a key that
// produces no text or more than one character. A key held with Control or Meta keeps
// the token it has without them (the control character reported as text is not it).
std::optional<QString> keyTokenFromEvent(const QKeyEvent& event);

// The label of a token in the language of `tr`, or of the process-wide language.
QString keyTokenLabel(const QString& token, const AppLocalizations* tr = nullptr);

}  // namespace kulisso
