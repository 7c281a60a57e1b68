#pragma once
// A tooltip set only when its text changes.

#include <QString>

class QWidget;

namespace kulisso {

// Sets a tooltip only when it changes: every setting sends an event through the widget,
// which views rebuilt on each keystroke would pay for every chip and button.
void tippSetzen(QWidget* w, const QString& text);

}  // namespace kulisso
