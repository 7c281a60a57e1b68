#pragma once
// The title card over the main window at every start: the logo grows in over a
// glowing halo, name and line fade in, coloured dots drift upwards, and "Tippen, um
// zu starten" pulses. A click anywhere fades it out; then it tells its owner to go.

#include <QElapsedTimer>
#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QTimer;
class QVariantAnimation;

namespace kulisso {

// The glow, three growing rings and a turning arc behind the logo.
struct _HaloPainter {
    // `mitte` the centre of the 240 square; `l` the loop value, `f` the logo's fade-in.
    // Paints nothing while f is at most 0.01.
    static void malen(QPainter& p, QPointF mitte, qreal l, qreal f);
    // The halo at full strength on a transparent square of side kSeite (centre in its
    // middle), at device pixel ratio `dpr`. Safe on any thread.
    static constexpr int kSeite = 244;
    static QImage bild(qreal l, qreal dpr);
};

// 46 coloured dots rising over the whole window; their layout is the same at every start.
struct _ParticlePainter {
    struct Teilchen {
        qreal x0, y0, size, speed, phase;
    };
    static const std::vector<Teilchen>& _p();
    // Centre of particle i at loop value l in a window of `groesse`, and its alpha.
    static QPointF ort(int i, qreal l, QSizeF groesse);
    static qreal deckkraft(int i, qreal l);
    static void malen(QPainter& p, QSizeF groesse, qreal l);
    // The same dots, each at whole pixels from an image made once at its size: a frame
    // copies them instead of scaling them.
    static void kopieren(QPainter& p, QSizeF groesse, qreal l);
};

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(std::function<void()> onDone, QWidget* parent = nullptr);
    ~SplashScreen() override;

    // (v − a) / (b − a), clamped to 0..1.
    static qreal _seg(qreal v, qreal a, qreal b);
    // The tap: fades out over 430 ms and calls `onDone` 450 ms after it, once.
    void _enter();
    bool entering() const { return entering_; }
    qreal intro() const { return t_; }
    qreal loop() const { return l_; }
    bool animiert() const;
    // Frames painted since the splash was made.
    int bilder() const { return bilder_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // A step of the loop: once the intro has played, at most a few frames a second,
    // and only what moves (the dots, the halo and logo, the prompt) is painted again.
    void loopSchritt();
    QRegion teilchenRegion() const;
    // Runs the frame timer while the card waits, shown, after its intro; else stops it.
    void taktSetzen();

    std::function<void()> onDone_;
    QVariantAnimation* _intro = nullptr;
    QVariantAnimation* _loop = nullptr;
    QVariantAnimation* ausblende_ = nullptr;
    QTimer* takt_ = nullptr;  // moves the loop on once the intro has played
    QElapsedTimer taktUhr_;   // since the timer last moved it
    bool entering_ = false;
    qreal t_ = 0, l_ = 0, aus_ = 0;
    QImage logo_;
    QPixmap grund_;          // the background gradient at the present size
    QPixmap vorne_;          // logo, name and line once the intro has played
    bool vorneEnglisch_ = false;
    QRect haloRahmen_;       // the halo's square with the logo's glow, as last painted
    QRect aufrufRahmen_;     // the line of the prompt, as last painted
    QRegion teilchenVorher_; // where the dots were at the last frame
    QElapsedTimer seitBild_; // since the last frame of the loop
    int bilder_ = 0;
    // The halo of the loop, drawn on a worker of the thread pool one frame ahead: drawn
    // here its rings and gradients went to the pool piece by piece, each time waited for.
    QImage halo_;
    QFuture<QImage> haloArbeit_;
};

}  // namespace kulisso
