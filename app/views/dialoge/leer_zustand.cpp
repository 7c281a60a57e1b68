#include "views/dialoge/leer_zustand.h"

#include "views/stil/icon_kachel.h"
#include "views/stil/theme.h"
#include "views/text/zweisprachig.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kulisso {

EmptyState::EmptyState(Icon icon, const QString& titel, const QString& text, QWidget* aktion, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);

    auto* flaeche = new QWidget;
    flaeche->setAutoFillBackground(false);
    auto* l = new QVBoxLayout(flaeche);
    l->setContentsMargins(32, 32, 32, 32);
    l->setSpacing(0);
    l->addStretch(1);
    kachel_ = new IconKachel(icon, 56, 16, 28, flaeche);
    l->addWidget(kachel_, 0, Qt::AlignHCenter);
    l->addSpacing(14);
    titel_ = new QLabel(titel, flaeche);
    titel_->setFont(schrift(14, QFont::DemiBold));
    titel_->setAlignment(Qt::AlignHCenter);
    titel_->setWordWrap(true);
    l->addWidget(titel_);
    if (!text.isEmpty()) {
        l->addSpacing(6);
        text_ = new QLabel(text, flaeche);
        text_->setFont(schrift(12));
        text_->setAlignment(Qt::AlignHCenter);
        text_->setWordWrap(true);
        l->addWidget(text_);
    }
    if (aktion) {
        l->addSpacing(16);
        l->addWidget(aktion, 0, Qt::AlignHCenter);
    }
    l->addStretch(1);
    setWidget(flaeche);
    flaeche->setAutoFillBackground(false);  // setWidget turned it on
    farbenSetzen();
}

EmptyState* EmptyState::zweisprachig(Icon icon, const QString& titelDe, const QString& titelEn, const QString& textDe,
                                     const QString& textEn, QWidget* aktion, QWidget* parent) {
    // Made with the German texts, so that the text has its label; the bindings write the
    // language of the view tree once the state hangs in it, and again on every change.
    auto* e = new EmptyState(icon, titelDe, textDe, aktion, parent);
    zweisprachigText(e->titel_, titelDe, titelEn);
    if (e->text_) zweisprachigText(e->text_, textDe, textEn);
    return e;
}

void EmptyState::farbenSetzen() {
    const Theme& t = AppTheme::aktuell();
    kachel_->setFarbe(t.akzent, 0.14);
    // Palettes, not style sheets: a style sheet costs a style of its own per label, and
    // every list screen builds an empty state.
    auto faerben = [](QLabel* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    faerben(titel_, t.text);
    if (text_) faerben(text_, t.textLeise);
}

void EmptyState::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) farbenSetzen();
    QScrollArea::changeEvent(e);
}

}  // namespace kulisso
