#pragma once
// A painted button of the performance's prompt-book side: never takes the keyboard
// focus (Space would press it again), paints itself by a given function with its
// hover and enabled state.

#include <QAbstractButton>

#include <functional>

namespace kulisso {

class VpKnopf : public QAbstractButton {
    Q_OBJECT
public:
    using Maler = std::function<void(QPainter& p, const QRectF& r, bool hover, bool an)>;
    VpKnopf(Maler maler, QWidget* parent = nullptr);
    void setMaler(Maler maler);
    void setGroesse(QSize s) { groesse_ = s; updateGeometry(); }
    QSize sizeHint() const override { return groesse_; }
    QSize minimumSizeHint() const override { return groesse_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    Maler maler_;
    QSize groesse_{32, 32};
    bool hover_ = false;
};

}  // namespace kulisso
