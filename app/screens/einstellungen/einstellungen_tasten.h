#pragma once
// The capture dialogs of the keyboard reference and the text of a key chip.

#include <QString>

#include <functional>

class QWidget;

namespace kulisso {

class AppLocalizations;
class AppState;

// Waits for one key (a modifier alone does not count) and hands its token to `onKey`;
// "Abbrechen" / "Cancel" stores nothing.
void captureKey(QWidget* kontext, const QString& beschreibung, std::function<void(const QString&)> onKey);
// Waits for one letter or digit and binds it to the editor tool `aktion`.
void captureEditorKey(QWidget* kontext, AppState& state, const QString& aktion, const QString& beschreibung);
// The text of a key cell: a key reference shows its bound key, anything else itself.
QString tastenChipText(const AppState& state, const QString& zelle, const AppLocalizations& l);

}  // namespace kulisso
