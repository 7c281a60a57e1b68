#pragma once
// TafelFlaeche: the canvas of a GewerkTafel, which it reaches through
// TafelFlaechenSteuerung (tafel_basis.h). It paints the board's layers
// (tafel_flaeche.cpp) and takes the pointer on them (tafel_gesten.cpp); the board's
// floating bars lie over it.

#include "screens/tafel/tafel_basis.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QWheelEvent;

namespace kulisso {

// The painted layers of the board and the pointer on them; the floating bars lie over it.
class TafelFlaeche : public QWidget {
public:
    TafelFlaeche(QWidget* tafel, TafelFlaechenSteuerung& steuerung) : QWidget(tafel), t_(&steuerung) {
        setObjectName(QStringLiteral("tafel-flaeche"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_AcceptTouchEvents);
    }
    int malZahl = 0;
    // Paints every layer of the canvas into a device of `groesse` points.
    void malen(QPainter& p, QSizeF groesse);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    void leaveEvent(QEvent*) override {
        t_->mausPunkt_.reset();
        t_->lebendHover(nullptr, {}, {});
    }

private:
    void karteMalen(QPainter& p, const TafelElement& e, const QRectF& kasten);
    // The topmost card under the board point (areas only where nothing else lies).
    const TafelElement* karteBei(QPointF welt) const;
    // Which handle of the single selected card the screen point hits: 1 resize, 2 connect.
    int griffBei(QPointF schirm) const;
    QRectF kastenJetzt(const TafelElement& e) const;
    // Paints the card from its kept picture (made first when missing or stale); false for
    // a card that is painted directly (its kind, its size on the screen, an export).
    bool gepuffertMalen(QPainter& p, const TafelElement& e, QSizeF groesse, QPointF ort);
    bool puffern_ = false;
    // The dot grid painted once for the view offset `versatz` with a margin around.
    bool rasterGepuffert(QPainter& p, QSizeF groesse, QColor farbe);
    struct Raster {
        QImage bild;
        QPointF versatz;
        double zoom = 0;
        QColor farbe;
        double dpr = 0;
        QSizeF groesse;
    };
    Raster raster_;
    // Whether the screen point lies on the card's lock badge.
    bool schlossBei(const TafelElement& e, QPointF schirm) const;
    // The module, list or cost card whose working body lies under the board point.
    const TafelElement* lebendBei(QPointF welt) const;

    TafelFlaechenSteuerung* t_;
};

}  // namespace kulisso
