#pragma once
// `ScrollendeLeiste`: a row that scrolls sideways when it is wider than its space.

#include <QScrollArea>

namespace kulisso {

// Lays a row out at least as wide as the space and at its own natural width when that
// is larger; a row wider than the space scrolls sideways.
class ScrollendeLeiste : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollendeLeiste(QWidget* zeile, QWidget* parent = nullptr);
    QWidget* zeile() const { return zeile_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Whether the row is wider than the space, so the bar shows below it.
    bool zuBreit() const;
    // The hint changes when that does.
    void zuBreitNachfuehren();
    QWidget* zeile_;
    mutable bool zuBreitGemeldet_ = false;
};

}  // namespace kulisso
