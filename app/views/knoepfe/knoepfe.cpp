#include "views/knoepfe/knoepfe.h"

#include "l10n/app_localizations.h"
#include "views/stil/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVariantAnimation>

#include <algorithm>

namespace kulisso {

namespace {

constexpr int kPillIcon = 16;
constexpr qreal kPillText = 13;
constexpr int kPillHoehe = 32;
constexpr int kPillRand = 12;  // inner margin left and right
constexpr int kIconLuecke = 6;     // between icon and label

void rundesRechteck(QPainter& p, const QRectF& r, qreal radius, const QColor& fuellung, const QColor& rand) {
    const QRectF innen = r.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(rand.alpha() ? QPen(rand, 1) : Qt::NoPen);
    p.setBrush(fuellung);
    p.drawRoundedRect(innen, radius, radius);
}

// Width of icon + gap + label, or of whichever of the two is present.
int inhaltsBreite(Icon icon, int iconPx, const QString& label, const QFont& f) {
    int b = icon.gueltig() ? iconPx : 0;
    if (!label.isEmpty()) b += (b ? kIconLuecke : 0) + QFontMetrics(f).horizontalAdvance(label);
    return b;
}

// Draws icon and label centred side by side in `r`.
void iconUndLabel(QPainter& p, const QRectF& r, Icon icon, int iconPx, const QString& label, const QFont& f,
                  const QColor& farbe) {
    const int breite = inhaltsBreite(icon, iconPx, label, f);
    qreal x = r.center().x() - breite / 2.0;
    if (icon.gueltig()) {
        zeichneIcon(p, QRectF(x, r.center().y() - iconPx / 2.0, iconPx, iconPx), icon, farbe, iconPx);
        x += iconPx + kIconLuecke;
    }
    if (!label.isEmpty()) {
        p.setFont(f);
        p.setPen(farbe);
        p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

}  // namespace

// ---------------------------------------------------------------- PillButton

PillButton::PillButton(Icon icon, const QString& label, std::function<void()> tap, bool enabled, QWidget* parent)
    : Hoverable(parent), icon_(icon), label_(label), aktion_(std::move(tap)) {
    setDruckSkala(0.96);
    setTreffer(Treffer::Flaeche);
    setAktiviert(enabled);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillButton::setLabel(const QString& label) {
    // Set again on every build of a view: the same label asks for no layout or paint.
    if (label == label_) return;
    label_ = label;
    updateGeometry();
    update();
}

void PillButton::setAktiviert(bool enabled) {
    aktiviert_ = enabled;
    // Without a tap action the Hoverable shows the arrow and a tap calls nothing.
    setTap(aktiviert_ && aktion_ ? aktion_ : std::function<void()>{});
    update();
}

QSize PillButton::sizeHint() const {
    const int inhalt = inhaltsBreite(icon_, kPillIcon, label_, schrift(kPillText, QFont::DemiBold));
    const int breite = label_.isEmpty() ? kPillHoehe : inhalt + 2 * kPillRand;
    return {breite, kPillHoehe};
}

void PillButton::malen(QPainter& p) {
    const Theme& t = AppTheme::aktuell();
    // Switched off, the base lays it down faded. At rest an enabled pill is lettered in the
    // text colour: grey at rest it read as disabled. The primary action of a dialog is
    // filled with the accent and lettered in white, in both themes: the accent itself as
    // lettering on the dark dialog read as the faded one of its row.
    const bool an = aktiviert_ && isEnabled();
    const bool hervor = an && istHovered();
    QColor fuellung = t.neutralFuellung;
    QColor rand = t.linie;
    QColor vorn = an ? t.text : t.textLeise;
    if (an && primaer_) {
        fuellung = hervor ? t.akzent.lighter(115) : t.akzent;
        rand = fuellung;
        vorn = Qt::white;
    } else if (hervor) {
        fuellung = mitDeckkraft(t.akzent, 0.14);
        rand = mitDeckkraft(t.akzent, 0.5);
        vorn = t.akzent;
    }
    rundesRechteck(p, rect(), 8, fuellung, rand);
    iconUndLabel(p, rect(), icon_, kPillIcon, label_, schrift(kPillText, QFont::DemiBold), vorn);
}

AppDialogPrimaryButton::AppDialogPrimaryButton(const QString& label, Icon icon, std::function<void()> aktion,
                                               QWidget* parent)
    : PillButton(icon, label, std::move(aktion), true, parent) {
    primaer_ = true;
}

// ---------------------------------------------------------------- IoButton

IoButton::IoButton(Icon icon, const QString& label, const QString& tooltip, bool isExport, std::function<void()> tap,
                   QWidget* parent)
    : Hoverable(parent), icon_(icon), label_(label), export_(isExport) {
    setDruckSkala(0.92);
    setTreffer(Treffer::Flaeche);
    setTap(std::move(tap));
    if (!tooltip.isEmpty()) setToolTip(tooltip);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setHoverUebergang(kUebergangMs);
}

void IoButton::setLabel(const QString& label) {
    label_ = label;
    updateGeometry();
    update();
}

QColor IoButton::richtungsFarbe() const { return export_ ? farben::export_ : AppTheme::aktuell().akzent; }

QSize IoButton::sizeHint() const {
    if (label_.isEmpty()) return {32, 32};
    return {inhaltsBreite(icon_, 15, label_, schrift(12, QFont::DemiBold)) + 2 * 10, 32};
}

void IoButton::malen(QPainter& p) {
    const Theme& t = AppTheme::aktuell();
    const QColor richtung = richtungsFarbe();
    const qreal a = hoverAnteil();
    const QColor fuellung = zwischen(Qt::transparent, mitDeckkraft(richtung, 0.08), a);
    const QColor rand = zwischen(t.linie, mitDeckkraft(richtung, 0.55), a);
    const QColor vorn = zwischen(t.textLeise, richtung, a);
    rundesRechteck(p, rect(), 8, fuellung, rand);
    if (label_.isEmpty()) {
        zeichneIcon(p, rect(), icon_, vorn, 16);
    } else {
        iconUndLabel(p, rect(), icon_, 15, label_, schrift(12, QFont::DemiBold), vorn);
    }
}

// ---------------------------------------------------------------- DeleteButton

DeleteButton::DeleteButton(std::function<void()> aktion, const QString& tooltip, int iconGroesse, QWidget* parent)
    : Hoverable(parent), eigenerTooltip_(tooltip), iconGroesse_(qMax(8, iconGroesse)) {
    setDruckSkala(0.9);
    setTreffer(Treffer::Flaeche);
    setTap(std::move(aktion));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tooltipSetzen();
}

void DeleteButton::tooltipSetzen() {
    // The view's language, like every other text beside it (not the table of code
    // without a view, which differs from it on systems in neither language).
    setToolTip(eigenerTooltip_.isEmpty()
                   ? AppLocalizations::of(this).waehle(QStringLiteral("Löschen"), QStringLiteral("Delete"))
                   : eigenerTooltip_);
}

void DeleteButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) tooltipSetzen();
    Hoverable::changeEvent(e);
}

QSize DeleteButton::sizeHint() const { return {iconGroesse_ + 8, iconGroesse_ + 8}; }

bool DeleteButton::ruht() const {
    return !istHovered() && !istPressed() && qFuzzyCompare(skala(), 1.0) && !hasFocus() && isEnabled();
}

void DeleteButton::paintEvent(QPaintEvent* e) {
    if (ruhendVomEltern_ && ruht()) return;
    Hoverable::paintEvent(e);
}

void DeleteButton::malen(QPainter& p) {
    // At rest (as nearly every one in a list is) the button is a picture kept for its
    // size and colour, shared by all: a list that brings a screenful of rows into view
    // draws the icon once, not once per row. Hovered or pressed (scaled), it is drawn.
    if (istHovered() || p.transform().type() > QTransform::TxTranslate)
        return loeschKnopfMalen(p, rect(), istHovered(), iconGroesse_);
    struct Bild {
        QSize groesse;
        int icon = 0;
        qreal dpr = 0;
        QRgb farbe = 0;
        QPixmap bild;
    };
    // Never freed: a picture must not outlive the application, and the program's end
    // would free this list after it.
    static auto& bilder = *new QList<Bild>;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QRgb farbe = AppTheme::aktuell().textLeise.rgba();
    auto it = std::find_if(bilder.begin(), bilder.end(), [&](const Bild& b) {
        return b.groesse == size() && b.icon == iconGroesse_ && qFuzzyCompare(b.dpr, dpr) && b.farbe == farbe;
    });
    if (it == bilder.end()) {
        // Few sizes and themes ever meet: the oldest goes when there are many.
        if (bilder.size() >= 16) bilder.removeFirst();
        Bild b{size(), iconGroesse_, dpr, farbe, QPixmap((QSizeF(size()) * dpr).toSize())};
        b.bild.setDevicePixelRatio(dpr);
        b.bild.fill(Qt::transparent);
        QPainter q(&b.bild);
        q.setRenderHints(p.renderHints());
        loeschKnopfMalen(q, rect(), false, iconGroesse_);
        q.end();
        bilder.append(std::move(b));
        it = bilder.end() - 1;
    }
    p.drawPixmap(0, 0, it->bild);
}

void loeschKnopfMalen(QPainter& p, const QRect& r, bool hovered, int iconGroesse) {
    const Theme& t = AppTheme::aktuell();
    rundesRechteck(p, r, 6, hovered ? mitDeckkraft(t.gefahr, 0.14) : QColor(Qt::transparent), Qt::transparent);
    zeichneIcon(p, QRectF(r).adjusted(4, 4, -4, -4), ic::delete_outline, hovered ? t.gefahr : t.textLeise, iconGroesse);
}

QString gefuelltStil(const QColor& farbe, const QString& eigene, const QString& weitere, const QString& klasse) {
    const Theme& t = AppTheme::aktuell();
    // The disabled rule comes last, so no rule of the caller's (a hover) paints over it.
    return QStringLiteral("%1 { background: %2; color: white; border: none; %3 } %4 %1:disabled { background: %5; color: %6; }")
        .arg(klasse, farbe.name(QColor::HexArgb), eigene, weitere, t.neutralFuellung.name(QColor::HexArgb),
             mitDeckkraft(t.knopfText, 0.4).name(QColor::HexArgb));
}

}  // namespace kulisso
