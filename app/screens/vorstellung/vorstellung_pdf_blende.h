#pragma once
// A change of look shown over 150 ms: the widget's picture from before the change is
// laid over the new one and fades out. Only while it fades does the widget repaint on
// a timer; a new change starts from what shows then.

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace kulisso {

class VpBlende {
public:
    static constexpr int kDauerMs = 150;

    // Takes the widget's present picture (painted now with its old state).
    void start(QWidget* w) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) return;
        alt_ = w->grab();
        uhr_.start();
        if (!takt_) {
            takt_ = new QTimer(w);
            takt_->setInterval(16);
            QObject::connect(takt_, &QTimer::timeout, w, [this, w] {
                if (!laeuft()) {
                    takt_->stop();
                    alt_ = QPixmap();
                }
                w->update();
            });
        }
        takt_->start();
    }
    bool laeuft() const { return !alt_.isNull() && uhr_.isValid() && uhr_.elapsed() < kDauerMs; }
    // Over the new picture, the old one at its remaining opacity.
    void malen(QPainter& p) const;

private:
    QPixmap alt_;
    QElapsedTimer uhr_;
    QPointer<QTimer> takt_;
};

}  // namespace kulisso
