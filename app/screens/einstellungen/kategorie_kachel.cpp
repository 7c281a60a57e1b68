/*
 * Paints one selectable category tile: a rounded background, an icon and a single line of text.
 * Label and selection are pushed in from outside through the setters, which request a repaint only
 * on a real change; the painting reads that state together with the hover progress.
 */
#include "screens/einstellungen/kategorie_kachel.h"

#include "screens/einstellungen/einstellungen_bausteine.h"
#include "views/stil/theme.h"

#include <QPainter>

namespace kulisso {

// `label_` starts from the member `labelDe_` because the parameter has already been moved from, so
// `labelDe_` must be declared first.
KategorieKachel::KategorieKachel(QString key, Icon icon, QString labelDe, QString labelEn, std::function<void()> tap,
                                 QWidget* parent)
    : Hoverable(parent), key_(std::move(key)), icon_(icon), labelDe_(std::move(labelDe)), labelEn_(std::move(labelEn)),
      label_(labelDe_) {
    setObjectName(QStringLiteral("kategorie-") + key_);
    setTap(std::move(tap));
    setZeiger(Qt::PointingHandCursor);
    setTreffer(Treffer::Flaeche);
    setHoverUebergang(120);
    setDruckSkala(1.0);
    setFixedHeight(38);
}

void KategorieKachel::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    setAccessibleName(label);
    update();
}

void KategorieKachel::setGewaehlt(bool gewaehlt) {
    if (gewaehlt == gewaehlt_) return;
    gewaehlt_ = gewaehlt;
    update();
}

void KategorieKachel::malen(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const Theme& t = AppTheme::aktuell();
    const QColor akzent = einstellungsAkzent();
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Selection wins over hover, so the two tints never add up.
    if (gewaehlt_) {
        p.setPen(QPen(mitDeckkraft(akzent, 0.40), 1));
        p.setBrush(mitDeckkraft(akzent, 0.14));
        p.drawRoundedRect(r, 8, 8);
    } else if (hoverAnteil() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(mitDeckkraft(akzent, 0.05 * hoverAnteil()));
        p.drawRoundedRect(r, 8, 8);
    }
    const QColor farbe = gewaehlt_ ? akzent : t.text;
    zeichneIcon(p, QRectF(10, 0, 18, height()), icon_, gewaehlt_ ? akzent : t.textLeise, 16);
    QFont f = schrift(13, gewaehlt_ ? QFont::DemiBold : QFont::Normal);
    p.setFont(f);
    p.setPen(farbe);
    // 36 left plus 8 right: a 200-wide tile leaves 156 for text before it is elided.
    const QRectF textRahmen(36, 0, width() - 44, height());
    p.drawText(textRahmen, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(label_, Qt::ElideRight, int(textRahmen.width())));
}

}  // namespace kulisso
