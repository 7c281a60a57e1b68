/*
 * Paints a filled button with icon, label or both, and runs one action when tapped. Taps reach
 * `click()` through the `Hoverable` base. `sizeHint()` and `malen()` each measure the content from
 * the same constants and font, so both must change together.
 */
#include "views/knoepfe/primary_button.h"

#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace kulisso {

namespace {
constexpr int kPbIcon = 16;
constexpr int kPbLuecke = 6;
constexpr int kPbQuer = 14;  // inner margin across
constexpr int kPbHoch = 9;   // inner margin up and down
const QColor& pbBlau() {
    static const QColor c = QColor::fromRgba(0xFF185FA5);
    return c;
}
QFont pbSchrift() { return schrift(13, QFont::DemiBold); }
}  // namespace

PrimaryButton::PrimaryButton(Icon icon, const QString& label, std::function<void()> tap, QWidget* parent)
    : Hoverable(parent), icon_(icon), label_(label), aktion_(std::move(tap)) {
    setDruckSkala(0.97);
    setTreffer(Treffer::Flaeche);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The tap is set even for an empty action, so `hatTap()` stays true and `click()` does the
    // check.
    setTap([this] { click(); });
}

void PrimaryButton::setLabel(const QString& label) {
    label_ = label;
    // The size policy is fixed, so the layout must ask `sizeHint()` again for the new width.
    updateGeometry();
    update();
}

void PrimaryButton::click() {
    if (aktion_) aktion_();
}

QSize PrimaryButton::sizeHint() const {
    const QFontMetrics fm(pbSchrift());
    int b = icon_.gueltig() ? kPbIcon : 0;
    // The gap counts only between icon and label: with a 50 px label, 16 + 6 + 50 = 72, plus
    // margins 100; without an icon 78.
    if (!label_.isEmpty()) b += (b ? kPbLuecke : 0) + fm.horizontalAdvance(label_);
    return {b + 2 * kPbQuer, std::max(kPbIcon, fm.height()) + 2 * kPbHoch};
}

void PrimaryButton::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(istHovered() ? mitDeckkraft(pbBlau(), 0.86) : pbBlau());
    p.drawRoundedRect(QRectF(rect()), 9, 9);
    const QFont f = pbSchrift();
    const QFontMetrics fm(f);
    int breite = icon_.gueltig() ? kPbIcon : 0;
    if (!label_.isEmpty()) breite += (breite ? kPbLuecke : 0) + fm.horizontalAdvance(label_);
    qreal x = rect().center().x() - breite / 2.0;
    if (icon_.gueltig()) {
        zeichneIcon(p, QRectF(x, rect().center().y() - kPbIcon / 2.0, kPbIcon, kPbIcon), icon_, Qt::white, kPbIcon);
        x += kPbIcon + kPbLuecke;
    }
    if (!label_.isEmpty()) {
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
    }
}

}  // namespace kulisso
