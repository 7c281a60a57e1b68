/*
 * Retires the old view of a page, paints the framed box of a list row, and has ReiterSeite swap
 * its view through the caller's builder when the tab value maps to another view name.
 */
#include "screens/gewerk/ton_video_offen.h"

#include "views/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kulisso {

void ansichtWegraeumen(QWidget* ansicht) {
    if (!ansicht) return;
    ansicht->hide();
    // Losing its parent takes the view out of the layout at once, so the successor can take its
    // place before the deletion happens.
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
    // Half a pixel in on each side, so the 1 wide pen lies on whole pixels: a row 100 wide gets
    // its frame from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

ReiterSeite::ReiterSeite(const QString& gewerk, AnsichtWert* tab, const QString& start, QList<AnsichtKnopf> knoepfe,
                         std::function<QString(const QString&)> ansichtFuer, Bauer bauer, QWidget* parent)
    : QWidget(parent), ansichtFuer_(std::move(ansichtFuer)), bauer_(std::move(bauer)) {
    tab_ = AnsichtWert::oderEigener(tab, start, this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(_ansichtKnoepfe(gewerk, *tab_, std::move(knoepfe), this));
    connect(tab_, &AnsichtWert::geaendert, this, [this] { zeigen(); });
    zeigen();
}

void ReiterSeite::zeigen() {
    const QString ansicht = ansichtFuer_(tab_->wert());
    if (ansicht == gezeigt_ && ansicht_) return;
    gezeigt_ = ansicht;
    ansichtWegraeumen(ansicht_);
    QWidget* neu = bauer_(ansicht, *this);
    layout_->addWidget(neu, 1);
    neu->show();
    ansicht_ = neu;
}

}  // namespace kulisso
