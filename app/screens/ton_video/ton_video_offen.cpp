/*
 * Keeps the button row and the view below it in step with the tab value. A change of the value
 * leads to zeigen(), which maps it to a view key and swaps the view when that key differs or the
 * view is gone. A language switch replaces the buttons first and then takes the same path.
 */
#include "screens/ton_video/ton_video_offen.h"

#include "l10n/app_localizations.h"
#include "views/stil/theme.h"

#include <QPainter>
#include <QVBoxLayout>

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
    // The half-pixel inset centres the 1 px pen inside the widget: at a width of 100 the outline
    // runs from 0.5 to 99.5 and is not clipped.
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

ReiterSeite::ReiterSeite(const QString& gewerk, AnsichtWert* tab, const QString& start, QList<AnsichtKnopf> knoepfe,
                         std::function<QString(const QString&)> ansichtFuer, Bauer bauer, QWidget* parent)
    : QWidget(parent), ansichtFuer_(std::move(ansichtFuer)), bauer_(std::move(bauer)), gewerk_(gewerk),
      knoepfe_(std::move(knoepfe)) {
    tab_ = AnsichtWert::oderEigener(tab, start, this);
    englisch_ = AppLocalizations::of(this).istEnglisch();
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    knopfLeiste_ = _ansichtKnoepfe(gewerk_, *tab_, knoepfe_, this);
    layout_->addWidget(knopfLeiste_);
    connect(tab_, &AnsichtWert::geaendert, this, [this] { zeigen(); });
    zeigen();
}

void ReiterSeite::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::LanguageChange || AppLocalizations::of(this).istEnglisch() == englisch_) return;
    englisch_ = !englisch_;
    ansichtWegraeumen(knopfLeiste_);
    knopfLeiste_ = _ansichtKnoepfe(gewerk_, *tab_, knoepfe_, this);
    layout_->insertWidget(0, knopfLeiste_);
    knopfLeiste_->show();
    // The tab value has not changed, so without clearing the key zeigen() would return early and
    // keep the view with its old texts.
    gezeigt_.clear();
    zeigen();
}

void ReiterSeite::zeigen() {
    const QString ansicht = ansichtFuer_(tab_->wert());
    // Two tab values that map to the same key keep the current view and its state.
    if (ansicht == gezeigt_ && ansicht_) return;
    gezeigt_ = ansicht;
    ansichtWegraeumen(ansicht_);
    QWidget* neu = bauer_(ansicht, *this);
    layout_->addWidget(neu, 1);
    neu->show();
    ansicht_ = neu;
}

}  // namespace kulisso
