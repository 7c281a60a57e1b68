#pragma once
// A tooltip with a delay of its own: shown this long after the pointer came to rest on
// the widget instead of after the toolkit's wake-up delay, never at once; a press or
// the pointer leaving stops it. The text is the widget's `toolTip()` when it shows.

#include <QObject>

class QTimer;
class QWidget;

namespace kulisso {

class TippNach : public QObject {
    Q_OBJECT
public:
    // Gives `w` its delay (a second call changes it); 0 or less leaves the tooltip to the
    // toolkit again.
    static void setzen(QWidget* w, int ms);
    // The delay `w` was given, 0 without one.
    static int von(const QWidget* w);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TippNach(QWidget* w, int ms);
    QWidget* w_;
    QTimer* uhr_;
    bool drueber_ = false;
};

}  // namespace kulisso
