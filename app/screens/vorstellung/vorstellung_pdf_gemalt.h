#pragma once
// A painted part of the prompt-book side kept as a picture: a repaint that shows the
// same thing (the same key, size, pixel ratio and theme) copies the picture pixel for
// pixel; anything else paints it anew. The screen repaints after every change of the
// state, and most of them leave the side column as it was: its glows, rounded cards and
// texts are then not rasterised again.
//
// The key names everything the painting reads besides the size; it is made by the
// widget at each paint, so a part can never show an outdated picture.

#include "views/stil/theme.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <cmath>
#include <optional>

namespace kulisso {

// The plain colour a widget is painted on: that of the nearest ancestor (or window)
// that fills its background; none when that is not an opaque colour or a styled
// background lies between.
inline std::optional<QColor> vpGrund(const QWidget& w) {
    for (const QWidget* a = w.parentWidget(); a; a = a->parentWidget()) {
        if (a->testAttribute(Qt::WA_StyledBackground)) return std::nullopt;
        if (a->autoFillBackground() || a->isWindow()) {
            const QColor c = a->palette().color(a->backgroundRole());
            return c.alpha() == 255 ? std::optional<QColor>(c) : std::nullopt;
        }
    }
    return std::nullopt;
}

class VpGemalt {
public:
    // Draws the widget's picture for `schluessel`, painting it with `malen` (antialiased,
    // on a picture of the widget's size) when it is not at hand. The picture is
    // transparent; `aufGrund`: a widget with nothing painted behind it but its
    // ancestors' plain background starts from that colour (see `vpGrund`), so that text
    // on its translucent fills blends as it does when painted straight on the window.
    template <class Maler>
    void zeichnen(QPainter& p, const QWidget& w, const QString& schluessel, Maler&& malen, bool aufGrund = false) {
        const double dpr = w.devicePixelRatioF();
        const QSize groesse(int(std::ceil(w.width() * dpr)), int(std::ceil(w.height() * dpr)));
        if (groesse.isEmpty()) return;
        const std::optional<QColor> grund = aufGrund ? vpGrund(w) : std::nullopt;
        const QRgb grundRgb = grund ? grund->rgba() : 0;
        if (bild_.isNull() || bild_.size() != groesse || schluessel != schluessel_ || dunkel_ != AppTheme::dunkel ||
            grundRgb != grund_) {
            bild_ = QImage(groesse, QImage::Format_ARGB32_Premultiplied);
            bild_.setDevicePixelRatio(dpr);
            if (grund) bild_.fill(*grund);
            else bild_.fill(Qt::transparent);
            {
                QPainter q(&bild_);
                q.setRenderHint(QPainter::Antialiasing);
                q.setFont(w.font());
                malen(q);
            }
            schluessel_ = schluessel;
            dunkel_ = AppTheme::dunkel;
            grund_ = grundRgb;
            ++gemalt_;
        }
        p.drawImage(QPointF(0, 0), bild_);
    }
    // How often the picture was painted anew (for the tests).
    int gemalt() const { return gemalt_; }

private:
    QImage bild_;
    QString schluessel_;
    bool dunkel_ = true;
    QRgb grund_ = 0;
    int gemalt_ = 0;
};

}  // namespace kulisso
