#pragma once
// `IconKachel`: an icon on a tinted rounded square (the dialog headers, `EmptyState`).

#include "views/stil/icons.h"

#include <QColor>
#include <QSize>
#include <QWidget>

namespace kulisso {

// An icon centred on a rounded square filled with a colour.
class IconKachel : public QWidget {
    Q_OBJECT
public:
    IconKachel(Icon icon, int kante, int radius, int iconPx, QWidget* parent = nullptr);
    // Icon in `farbe`, fill in `farbe` at `fuellAnteil`.
    void setFarbe(const QColor& farbe, qreal fuellAnteil);
    void setIcon(Icon icon);
    QColor farbe() const { return farbe_; }
    Icon icon() const { return icon_; }
    QSize sizeHint() const override { return {kante_, kante_}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Icon icon_;
    int kante_, radius_, iconPx_;
    QColor farbe_;
    qreal fuellAnteil_ = 0.15;
};

}  // namespace kulisso
