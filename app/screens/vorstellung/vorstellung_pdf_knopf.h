#pragma once
// A painted button of the performance's prompt-book side: never takes the keyboard
// focus (Space would press it again), paints itself by a given function with its
// hover and enabled state. The painting is kept as a picture per look: the function
// is called again only when its key, the hover or enabled state or the size changes.

#include "screens/vorstellung/vorstellung_pdf_gemalt.h"

#include <QAbstractButton>

#include <functional>

namespace kulisso {

class VpKnopf : public QAbstractButton {
    Q_OBJECT
public:
    using Maler = std::function<void(QPainter& p, const QRectF& r, bool hover, bool an)>;
    // `schluessel` names the look `maler` paints (what it reads besides the state of
    // the button); a new function with the same key keeps the picture.
    VpKnopf(Maler maler, QWidget* parent = nullptr, QString schluessel = {});
    void setMaler(Maler maler, const QString& schluessel = {});
    int gemalt() const { return bild_.gemalt(); }
    void setGroesse(QSize s) { groesse_ = s; updateGeometry(); }
    QSize sizeHint() const override { return groesse_; }
    QSize minimumSizeHint() const override { return groesse_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    Maler maler_;
    QString schluessel_;
    int fassung_ = 0;  // counts the functions set without a key
    VpGemalt bild_;
    QSize groesse_{32, 32};
    bool hover_ = false;
};

}  // namespace kulisso
