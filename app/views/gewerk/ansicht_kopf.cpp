/*
 * Lays out a wrapping row of buttons above a panel that unfolds. A tap on the toggle flips the
 * open state in `umschalten`, which repaints the toggle and starts an animation. Each animation
 * value becomes the visible fraction of a clipping widget, whose reported height changes so that
 * the layout follows. Toggle, panel and animation are made together in the constructor when there
 * are steps and otherwise stay null together.
 */
#include "views/gewerk/ansicht_kopf.h"

#include "l10n/app_localizations.h"
#include "views/anordnung/fliess_layout.h"
#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kulisso {

namespace {

constexpr int kIcon = 15;
constexpr int kLuecke = 6;
constexpr int kRand = 10;
constexpr int kHoehe = 30;

// Writes the colour for a style sheet. `arg` formats without the user's locale, so the alpha keeps
// a decimal point even where numbers are written with a comma.
QString rgba(const QColor& c, qreal anteil) {
    const QColor f = mitDeckkraft(c, anteil);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(f.red()).arg(f.green()).arg(f.blue()).arg(f.alphaF(), 0, 'f', 3);
}

// Shows the top part of its content, as high as `anteil` of the content's height at
// the present width; the content stays anchored at the top left and is clipped.
class KlappFlaeche : public QWidget {
public:
    KlappFlaeche(QWidget* inhalt, QWidget* parent) : QWidget(parent), inhalt_(inhalt) {
        inhalt_->setParent(this);
        // Fixed vertically, so that spare height in the header is not handed to the panel.
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    void setAnteil(qreal anteil) {
        anteil_ = anteil;
        // At 0 the widget is hidden rather than just 0 high: a layout skips hidden widgets, so the
        // spacing of 8 above the closed panel goes too.
        setVisible(anteil_ > 0);
        updateGeometry();
    }
    qreal anteil() const { return anteil_; }
    int volleHoehe(int breite) const {
        return inhalt_->hasHeightForWidth() ? inhalt_->heightForWidth(breite) : inhalt_->sizeHint().height();
    }
    bool hasHeightForWidth() const override { return true; }
    // With a full height of 120 and `anteil_` at 0.5 this gives 60; the layout asks again after
    // each `updateGeometry` in `setAnteil`.
    int heightForWidth(int breite) const override { return qRound(anteil_ * volleHoehe(breite)); }
    QSize sizeHint() const override {
        const int b = width() > 0 ? width() : inhalt_->sizeHint().width();
        return {inhalt_->sizeHint().width(), heightForWidth(b)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // The content gets its full height, not the visible one, so its texts keep their places while
    // the panel unfolds and this widget cuts off the rest.
    void resizeEvent(QResizeEvent*) override { inhalt_->setGeometry(0, 0, width(), volleHoehe(width())); }

private:
    QWidget* inhalt_;
    qreal anteil_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- SoGehtEsKnopf

SoGehtEsKnopf::SoGehtEsKnopf(const QColor& farbe, QWidget* parent) : Hoverable(parent), farbe_(farbe) {
    setObjectName(QStringLiteral("so-geht-es"));
    setDruckSkala(0.97);
    setZeiger(Qt::PointingHandCursor);
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString SoGehtEsKnopf::text() const {
    return AppLocalizations::of(this).waehle(QStringLiteral("So geht es"), QStringLiteral("How it works"));
}

// Changes the look alone; the panel moves only through `AnsichtKopf::umschalten`, which keeps both
// in step.
void SoGehtEsKnopf::setOffen(bool offen) {
    offen_ = offen;
    update();
}

void SoGehtEsKnopf::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        // The width follows from the text, which is looked up on every call, so a new language
        // needs a new measurement as well as a repaint.
        updateGeometry();
        update();
    }
    Hoverable::changeEvent(e);
}

QSize SoGehtEsKnopf::sizeHint() const {
    const QFontMetrics fm(schrift(12, QFont::DemiBold));
    // The same sequence of widths as `malen` steps through, so both must change together. A text
    // 70 wide gives 10 + 15 + 6 + 70 + 6 + 15 + 10 = 132.
    return {kRand + kIcon + kLuecke + fm.horizontalAdvance(text()) + kLuecke + kIcon + kRand, kHoehe};
}

void SoGehtEsKnopf::malen(QPainter& p) {
    const Theme& t = AppTheme::aktuell();
    QColor fuellung = Qt::transparent;
    QColor rand = t.linie;
    QColor vorn = t.textLeise;
    // Open wins over hovered: an open toggle looks the same with the pointer over it.
    if (offen_) {
        fuellung = mitDeckkraft(farbe_, 0.14);
        rand = mitDeckkraft(farbe_, 0.6);
        vorn = farbe_;
    } else if (istHovered()) {
        fuellung = t.neutralFuellung;
    }
    p.setPen(QPen(rand, 1));
    p.setBrush(fuellung);
    // The inset of half a pixel puts the middle of the 1 wide border on pixel centres and keeps
    // the whole line inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF r = rect();
    qreal x = kRand;
    zeichneIcon(p, QRectF(x, r.center().y() - kIcon / 2.0, kIcon, kIcon), ic::help_outline, vorn, kIcon);
    x += kIcon + kLuecke;
    const QFont f = schrift(12, QFont::DemiBold);
    const int textBreite = QFontMetrics(f).horizontalAdvance(text());
    p.setFont(f);
    p.setPen(vorn);
    p.drawText(QRectF(x, 0, textBreite + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    x += textBreite + kLuecke;
    zeichneIcon(p, QRectF(x, r.center().y() - kIcon / 2.0, kIcon, kIcon), offen_ ? ic::expand_less : ic::expand_more,
                vorn, kIcon);
}

// ---------------------------------------------------------------- AnsichtKopf

AnsichtKopf::AnsichtKopf(const QString& erklaerung, const QStringList& schritte, const QColor& farbe,
                         const QList<QWidget*>& aktionen, QWidget* parent)
    : QWidget(parent), erklaerung_(erklaerung), schritte_(schritte), farbe_(farbe) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(8);

    auto* zeile = new QWidget(this);
    auto* fliess = new FliessLayout(zeile, 8, 8);
    for (QWidget* a : aktionen) fliess->addWidget(a);
    // Without steps the explanation is not shown either, since it stands in the panel.
    if (!schritte_.isEmpty()) {
        knopf_ = new SoGehtEsKnopf(farbe_, zeile);
        knopf_->setTap([this] { umschalten(); });
        fliess->addWidget(knopf_);
    }
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    zeile->setSizePolicy(sp);
    aussen->addWidget(zeile);

    if (!schritte_.isEmpty()) {
        // Made without a parent; `KlappFlaeche` takes it as its child below and so deletes it.
        panelInhalt_ = new QFrame;
        panelInhalt_->setObjectName(QStringLiteral("so-geht-es-panel"));
        panelFuellen();
        auto* klapp = new KlappFlaeche(panelInhalt_, this);
        // Hides the panel before the header is first shown; otherwise it would appear together
        // with its parent.
        klapp->setAnteil(0);
        panel_ = klapp;
        aussen->addWidget(panel_);
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(kAufklappMs);
        animation_->setEasingCurve(QEasingCurve::InOutQuad);
        connect(animation_, &QVariantAnimation::valueChanged, this,
                [klapp](const QVariant& v) { klapp->setAnteil(v.toReal()); });
    }
}

void AnsichtKopf::panelFuellen() {
    // The object name in the selector matters: `QLabel` is a `QFrame` too, so a plain `QFrame`
    // rule would draw the border around each label inside.
    panelInhalt_->setStyleSheet(QStringLiteral("QFrame#so-geht-es-panel { background: %1; border: 1px solid %2;"
                                               " border-radius: 8px; }")
                                    .arg(rgba(farbe_, 0.06), rgba(farbe_, 0.35)));
    auto* l = new QVBoxLayout(panelInhalt_);
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(8);
    if (!erklaerung_.isEmpty()) {
        auto* e = new QLabel(erklaerung_, panelInhalt_);
        e->setObjectName(QStringLiteral("erklaerung"));
        e->setFont(schrift(13, QFont::DemiBold));
        e->setWordWrap(true);
        l->addWidget(e);
    }
    // The labels are created in reading order, number before text, because `panelTexte` returns
    // them in the order of creation.
    for (int i = 0; i < schritte_.size(); ++i) {
        auto* zeile = new QHBoxLayout;
        zeile->setSpacing(10);
        auto* nummer = new QLabel(QString::number(i + 1), panelInhalt_);
        nummer->setObjectName(QStringLiteral("schritt-nummer"));
        nummer->setFixedSize(20, 20);
        nummer->setAlignment(Qt::AlignCenter);
        nummer->setFont(schrift(11, QFont::Bold));
        nummer->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px;")
                                  .arg(rgba(farbe_, 0.14), farbe_.name()));
        // Aligned to the top, so the number stays beside the first line when the step's text
        // wraps.
        zeile->addWidget(nummer, 0, Qt::AlignTop);
        auto* text = new QLabel(schritte_.at(i), panelInhalt_);
        text->setObjectName(QStringLiteral("schritt-text"));
        text->setFont(schrift(12.5));
        text->setWordWrap(true);
        zeile->addWidget(text, 1);
        l->addLayout(zeile);
    }
}

QStringList AnsichtKopf::panelTexte() const {
    QStringList texte;
    if (!panelInhalt_) return texte;
    // `findChildren` follows the order in which the children were added: an explanation "E" with
    // the steps "a" and "b" gives "E", "1", "a", "2", "b".
    for (const QLabel* l : panelInhalt_->findChildren<QLabel*>()) texte.append(l->text());
    return texte;
}

void AnsichtKopf::umschalten() {
    // A header without steps has no panel and no animation, which `animieren` uses unchecked.
    if (!knopf_) return;
    offen_ = !offen_;
    knopf_->setOffen(offen_);
    animieren(offen_);
}

void AnsichtKopf::animieren(bool auf) {
    auto* klapp = static_cast<KlappFlaeche*>(panel_);
    animation_->stop();
    // Starts from the fraction shown now, so a tap during the movement turns it round without a
    // jump: closed again at 0.4, it runs from 0.4 to 0, still over the full duration.
    animation_->setStartValue(klapp->anteil());
    animation_->setEndValue(auf ? 1.0 : 0.0);
    animation_->start();
}

}  // namespace kulisso
