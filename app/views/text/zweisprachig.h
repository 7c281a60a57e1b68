#pragma once
// A text of a German/English pair that follows the view's language while the program
// runs. A screen that writes a pair into a control once, when it is built, keeps the
// language it was built in after the user switches in the settings; bound here, the
// text is written again on every language change that reaches the control (the change
// reaches every widget of the window and every object below it).

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace kulisso {

// Calls `setzen` with the pair's text in the language of `ziel` now and after each
// language change of `ziel`, for as long as `ziel` lives.
void zweisprachig(QObject* ziel, const QString& de, const QString& en, std::function<void(const QString&)> setzen);
// The same for the common cases: a widget's tooltip, and the text of anything with
// `setText` (labels, buttons) or `setLabel` (the program's painted buttons).
void zweisprachigTipp(QWidget* ziel, const QString& de, const QString& en);
template <class W>
void zweisprachigText(W* ziel, const QString& de, const QString& en) {
    zweisprachig(ziel, de, en, [ziel](const QString& t) { ziel->setText(t); });
}
template <class W>
void zweisprachigLabel(W* ziel, const QString& de, const QString& en) {
    zweisprachig(ziel, de, en, [ziel](const QString& t) { ziel->setLabel(t); });
}

}  // namespace kulisso
