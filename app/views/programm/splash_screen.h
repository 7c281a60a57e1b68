#pragma once
// The title card over the main window at every start: the logo grows in over a
// glowing halo, name and line fade in, coloured dots drift upwards, and "Tippen, um
// zu starten" pulses; then it rests, still, until a click anywhere fades it out and it
// tells its owner to go.

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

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
    // Once the intro has played the card stands still until it is clicked.
    void ruhen();

    std::function<void()> onDone_;
    QVariantAnimation* _intro = nullptr;
    QVariantAnimation* _loop = nullptr;
    QVariantAnimation* ausblende_ = nullptr;
    bool entering_ = false;
    qreal t_ = 0, l_ = 0, aus_ = 0;
    QImage logo_;
    QPixmap grund_;          // the background gradient at the present size
    QPixmap vorne_;          // logo, name and line once the intro has played
    bool vorneEnglisch_ = false;
    int bilder_ = 0;
};

}  // namespace kulisso
