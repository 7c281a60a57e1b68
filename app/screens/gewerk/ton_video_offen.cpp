#include "screens/gewerk/ton_video_offen.h"

#include "views/theme.h"

#include <QPainter>

namespace kulisso {

void ansichtWegraeumen(QWidget* ansicht) {
    if (!ansicht) return;
    ansicht->hide();
    ansicht->setParent(nullptr);
    ansicht->deleteLater();
}

void listenZeileMalen(QWidget* w, const QColor& warnung) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    if (warnung.isValid()) {
        p.setBrush(mitDeckkraft(warnung, 0.08));
        p.setPen(QPen(mitDeckkraft(warnung, 0.6), 1));
    } else {
        p.setBrush(t.karte);
        p.setPen(QPen(t.linie, 1));
    }
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace kulisso
