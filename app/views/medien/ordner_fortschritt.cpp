/*
 * Fills a small card with the progress of a running folder copy and decides when it is visible.
 * Each change of the application state leads to a rebuild, which hides the card, keeps it waiting
 * or shows it and passes the progress on to the content widget. The wait is carried between
 * rebuilds by a single-shot timer and the flag gezeigt_: the first rebuild with a copy running
 * starts the timer, its timeout sets the flag and rebuilds, and the end of the copy resets both.
 */
#include "views/medien/ordner_fortschritt.h"

#include "l10n/app_localizations.h"
#include "providers/app_state.h"
#include "providers/pakete/app_state_papierkorb.h"
#include "views/programm/tab_tabelle.h"
#include "utils/dateien/groesse_lesbar.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kulisso {

OrdnerFortschrittInhalt::OrdnerFortschrittInhalt(QWidget* parent) : QWidget(parent) {
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(4);
    zeile_ = new QLabel(this);
    zeile_->setObjectName(QStringLiteral("ordner-fortschritt-zeile"));
    s->addWidget(zeile_);
    balken_ = new QProgressBar(this);
    balken_->setObjectName(QStringLiteral("ordner-fortschritt-balken"));
    balken_->setTextVisible(false);
    balken_->setFixedHeight(6);
    s->addWidget(balken_);
    bytes_ = new QLabel(this);
    bytes_->setObjectName(QStringLiteral("ordner-fortschritt-bytes"));
    s->addWidget(bytes_);
}

void OrdnerFortschrittInhalt::zeigen(const AppState& state, const OrdnerFortschritt& f) {
    const QString zeile = AppStatePapierkorb::fortschrittZeile(state, f);
    // The line is cut to the width at this moment, with 200 as the floor for a widget that has no
    // real width yet. A later resize does not cut it again until the next call; the tooltip keeps
    // the whole text.
    zeile_->setText(zeile_->fontMetrics().elidedText(zeile, Qt::ElideRight, std::max(width(), 200)));
    zeile_->setToolTip(zeile);
    if (f.gesamt >= 1) {
        balken_->setRange(0, 1000);
        // Scaled to thousandths and clamped: 300 of 1200 gives 250, and a done count above the
        // total stays at 1000.
        balken_->setValue(int(std::clamp(double(f.fertig) / double(f.gesamt), 0.0, 1.0) * 1000));
    } else {
        balken_->setRange(0, 0);
    }
    const QString sprache = AppLocalizations::of(this).istEnglisch() ? QStringLiteral("en") : QStringLiteral("de");
    bytes_->setText(groesseLesbar(f.fertig, sprache) + state.waehle(QStringLiteral(" von "), QStringLiteral(" of ")) +
                    groesseLesbar(f.gesamt, sprache));
}

OrdnerFortschrittAnzeige::OrdnerFortschrittAnzeige(AppState& state, QWidget* parent) : StandAnsicht(parent), state_(state) {
    setObjectName(QStringLiteral("ordner-fortschritt"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kBreite);
    auto* s = new QVBoxLayout(this);
    s->setContentsMargins(14, 12, 14, 12);
    s->setSpacing(8);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel(iconText(ic::folder), this);
    icon->setFont(iconSchrift(18));
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().akzent.name()));
    kopf->addWidget(icon);
    titel_ = new QLabel(this);
    titel_->setWordWrap(true);
    QFont tf = titel_->font();
    tf.setBold(true);
    titel_->setFont(tf);
    kopf->addWidget(titel_, 1);
    s->addLayout(kopf);
    inhalt_ = new OrdnerFortschrittInhalt(this);
    s->addWidget(inhalt_);
    hinweis_ = new QLabel(this);
    QFont hf = hinweis_->font();
    hf.setPixelSize(11);
    hinweis_->setFont(hf);
    hinweis_->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::aktuell().textLeise.name()));
    s->addWidget(hinweis_);
    uhr_.setSingleShot(true);
    connect(&uhr_, &QTimer::timeout, this, [this] {
        // The flag must be set before the rebuild, which would otherwise start the wait again.
        gezeigt_ = true;
        sofortAufbauen();
    });
    hide();
    // Builds while hidden too: being hidden is what it decides.
    connect(&state_, &AppState::changed, this, [this] { sofortAufbauen(); });
    sofortAufbauen();
}

QSize OrdnerFortschrittAnzeige::sizeHint() const { return QSize(kBreite, QWidget::sizeHint().height()); }

void OrdnerFortschrittAnzeige::aufbauen() {
    if (!state_.ordnerFortschritt) {
        uhr_.stop();
        // The next copy has to sit out the full delay again before its card appears.
        gezeigt_ = false;
        hide();
        return;
    }
    if (!gezeigt_) {
        // State changes during the wait must not restart the timer, or frequent progress reports
        // would keep pushing the card back.
        if (!uhr_.isActive()) uhr_.start(kVerzugMs);
        hide();
        return;
    }
    // Only the card is hidden here; gezeigt_ stays set, so the first rebuild on another tab shows
    // it without a new delay.
    if (state_.currentTab == tabs::vorstellung) {
        hide();
        return;
    }
    titel_->setText(AppStatePapierkorb::fortschrittTitel(state_));
    hinweis_->setText(AppStatePapierkorb::fortschrittHinweis(state_));
    inhalt_->zeigen(state_, *state_.ordnerFortschritt);
    adjustSize();
    show();
    raise();
    // The overlay layer places it by its size hint.
    if (QWidget* p = parentWidget()) {
        // Kept 16 pixels off the right and bottom edges: in a parent 1000 wide, the left edge lies
        // at 1000 - 16 - 340 = 644.
        const QSize g = sizeHint();
        setGeometry(p->width() - 16 - g.width(), p->height() - 16 - g.height(), g.width(), g.height());
    }
}

void OrdnerFortschrittAnzeige::paintEvent(QPaintEvent*) {
    const Theme& t = AppTheme::aktuell();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(t.linie, 1));
    p.setBrush(t.karte);
    // The half-pixel inset centres the 1-wide pen on pixel centres, so the border is not cut off
    // at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace kulisso
