/*
 * Paints the small header controls: a selectable segment with an optional count badge, the
 * department pill, and the rounded frame around the mode switch. The setters ignore unchanged
 * values; a new one triggers a repaint, and also a layout update where it affects the size. For a
 * segment the selection is a flag plus a share between 0 and 1: the flag switches text and border
 * at once, while the share fades the background.
 */
#include "screens/gewerk/gewerk_segment.h"

#include "utils/zeichnen/baender.h"
#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace kulisso {

namespace {
constexpr int kSegHoehe = 30;
constexpr int kSegRand = 12;
constexpr int kSegBadgeLuecke = 6;
constexpr int kSegUebergangMs = 130;

QFont segSchrift() { return schrift(12, QFont::Bold); }
QFont segBadgeSchrift() { return schrift(10, QFont::Bold); }
}  // namespace

GewerkSegment::GewerkSegment(bool umrandet, QWidget* parent) : Hoverable(parent), umrandet_(umrandet) {
    setDruckSkala(0.97);
    setTreffer(Treffer::Flaeche);
    setHoverUebergang(kSegUebergangMs);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    uebergang_ = new QVariantAnimation(this);
    uebergang_->setDuration(kSegUebergangMs);
    // Each animation step stores the current share, so a fade interrupted halfway can continue
    // from that value.
    connect(uebergang_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        auswahlAnteil_ = v.toReal();
        update();
    });
}

void GewerkSegment::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    updateGeometry();
    update();
}

void GewerkSegment::setFarbe(const QColor& farbe) {
    if (farbe == farbe_) return;
    farbe_ = farbe;
    update();
}

void GewerkSegment::setGewaehlt(bool gewaehlt) {
    if (gewaehlt == gewaehlt_) return;
    gewaehlt_ = gewaehlt;
    uebergang_->stop();
    // Only a visible segment fades. A hidden one jumps to the final share, so it does not play an
    // outdated fade when shown. Starting from `auswahlAnteil_` instead of 0 or 1 avoids a jump
    // when the selection flips during a fade.
    if (isVisible()) {
        uebergang_->setStartValue(auswahlAnteil_);
        uebergang_->setEndValue(gewaehlt ? 1.0 : 0.0);
        uebergang_->start();
    } else {
        auswahlAnteil_ = gewaehlt ? 1.0 : 0.0;
    }
    update();
}

void GewerkSegment::setZahl(int zahl) {
    if (zahl == zahl_) return;
    zahl_ = zahl;
    updateGeometry();
    update();
}

// Must use the same measures as `malen`, or the badge is cut off. A label 60 wide needs 60 + 24 =
// 84; a count 7 wide adds 6 + 7 + 10, making 107. A count of zero or less takes no space.
QSize GewerkSegment::sizeHint() const {
    int b = QFontMetrics(segSchrift()).horizontalAdvance(label_) + 2 * kSegRand;
    if (zahl_ > 0) b += kSegBadgeLuecke + QFontMetrics(segBadgeSchrift()).horizontalAdvance(QString::number(zahl_)) + 10;
    return {b, kSegHoehe};
}

void GewerkSegment::malen(QPainter& p) {
    const Theme& t = AppTheme::aktuell();
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel centres the one-pixel border on the pixel grid, keeping it sharp
    // and inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor grau = t.textLeise;
    const QColor vorn = gewaehlt_ ? farbe_ : grau;
    // Background: the colour at 16 % (18 % for view buttons) when selected, light grey
    // while hovered otherwise.
    QColor fuellung = zwischen(mitDeckkraft(t.neutralFuellung, hoverAnteil()), mitDeckkraft(farbe_, umrandet_ ? 0.18 : 0.16),
                               auswahlAnteil_);
    QPen rand = Qt::NoPen;
    if (umrandet_) rand = QPen(gewaehlt_ ? mitDeckkraft(farbe_, 0.7) : t.linie, 1);
    p.setPen(rand);
    p.setBrush(fuellung);
    // In bands: in one piece the raster engine hands it to its fill threads.
    inBaendern(p, r.adjusted(-2, -2, 2, 2), [&] { p.drawRoundedRect(r, 7, 7); });
    const QFont f = segSchrift();
    const QFontMetrics fm(f);
    qreal x = kSegRand;
    p.setFont(f);
    p.setPen(vorn);
    p.drawText(QRectF(x, 0, fm.horizontalAdvance(label_) + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
    if (zahl_ > 0) {
        x += fm.horizontalAdvance(label_) + kSegBadgeLuecke;
        const QFont bf = segBadgeSchrift();
        const QString z = QString::number(zahl_);
        // The extra 10 leaves 5 pixels on either side of the number and matches the allowance in
        // `sizeHint`.
        const qreal bb = QFontMetrics(bf).horizontalAdvance(z) + 10;
        const QRectF badge(x, (height() - 16) / 2.0, bb, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(vorn, 0.22));
        // A radius of 8 on a height of 16 gives the badge fully rounded ends.
        p.drawRoundedRect(badge, 8, 8);
        p.setFont(bf);
        p.setPen(vorn);
        p.drawText(badge, Qt::AlignCenter, z);
    }
}

GewerkPille::GewerkPille(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

void GewerkPille::zeigen(const QString& text, const QColor& farbe) {
    if (text == text_ && farbe == farbe_) return;
    text_ = text;
    farbe_ = farbe;
    updateGeometry();
    update();
}

// The 16 extra pixels of width leave 8 on each side of the text, room for the rounded ends.
QSize GewerkPille::sizeHint() const {
    const QFontMetrics fm(schrift(11, QFont::Bold));
    return {fm.horizontalAdvance(text_) + 16, fm.height() + 4};
}

void GewerkPille::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mitDeckkraft(farbe_, 0.12));
    // Half the actual height as radius keeps the ends semicircular whatever the font height.
    const qreal r = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setFont(schrift(11, QFont::Bold));
    p.setPen(farbe_);
    p.drawText(rect(), Qt::AlignCenter, text_);
}

// Draws the outline only, without a fill, so the background behind the segments shows through.
void GewerkRahmenLinie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::aktuell().linie, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
}

}  // namespace kulisso
