#pragma once
// A tooltip after a delay of the widget's own instead of the toolkit's wake-up delay:
// a timer starts when the pointer comes onto an area with a tip and the tip shows when
// it runs out with the pointer still there. The toolkit's own tooltip event is swallowed.

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

namespace kulisso {

class TippUhr : public QObject {
    Q_OBJECT
public:
    // The tip at a point of the widget: its text (empty for none) and the area it
    // belongs to; the tip stays while the pointer stays in that area.
    struct Tipp {
        QString text;
        QRect bereich;
    };
    using TippBei = std::function<Tipp(QPoint)>;

    // Without `tippBei`, the widget's own tooltip for the whole widget.
    TippUhr(QWidget* widget, int ms, TippBei tippBei = {});
    int verzoegerung() const { return uhr_.interval(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Tipp tippBei(QPoint p) const;
    void zeigen();

    QWidget* widget_;
    TippBei tippBei_;
    QTimer uhr_;
    QRect bereich_;  // the area the timer runs for
    QPoint ort_;     // where the pointer last was on the widget
    bool drin_ = false;
};

}  // namespace kulisso
