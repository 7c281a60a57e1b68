#pragma once
// Colour dots: `CueDot`, the dot of a cue as a widget, and `punktIcon`, the colour mark
// of a menu entry.

#include <QColor>
#include <QIcon>
#include <QWidget>

namespace kulisso {

// A dot of diameter `d` in the colour, centred on a transparent square of side `seite`,
// drawn at twice the resolution: the colour mark of a menu entry.
QIcon punktIcon(const QColor& farbe, int seite, qreal d);

// A filled circle 9 across.
class CueDot : public QWidget {
    Q_OBJECT
public:
    explicit CueDot(const QColor& farbe, QWidget* parent = nullptr);
    QColor farbe() const { return farbe_; }
    QSize sizeHint() const override { return {9, 9}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor farbe_;
};

}  // namespace kulisso
