#include "views/stil/glyph_token.h"

#include "models/scene.h"
#include "utils/zeichnen/baender.h"
#include "views/stil/gewerk_farbe.h"
#include "views/stil/theme.h"

#include <QPainter>

namespace kulisso {

GlyphToken::GlyphToken(const QString& text, std::optional<Icon> icon, const QColor& farbe, bool active, int groesse,
                       QWidget* parent)
    : QWidget(parent), text_(text), icon_(icon), farbe_(farbe), active_(active), groesse_(qMax(4, groesse)) {
    setFixedSize(groesse_, groesse_);
}

GlyphToken* GlyphToken::gewerk(const QString& gewerk, int groesse, bool active, QWidget* parent) {
    // A key outside the six shows "?" here (cue numbers use "Q" for it).
    const QString buchstabe = gewerkCodes().contains(gewerk) ? gewerkBuchstabe(gewerk) : QStringLiteral("?");
    return new GlyphToken(buchstabe, std::nullopt, gewerkQFarbe(gewerk), active, groesse, parent);
}

QString GlyphToken::glyph() const {
    if (icon_ && icon_->gueltig()) return iconText(*icon_);
    return text_.isEmpty() ? QStringLiteral("•") : text_;
}

void GlyphToken::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void GlyphToken::setFarbe(const QColor& farbe) {
    if (farbe == farbe_) return;
    farbe_ = farbe;
    update();
}

void GlyphToken::paintEvent(QPaintEvent*) {
    QPainter p(this);
    glyphTokenMalen(p, groesse_, glyph(), icon_, farbe_, active_);
}

void glyphTokenMalen(QPainter& p, int groesse, const QString& glyph, std::optional<Icon> icon, const QColor& farbe,
                     bool active) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect kasten(0, 0, groesse, groesse);
    const QRectF r = QRectF(kasten).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 0.26 * groesse;
    // The fill in bands: a contact list shows a token per row, and in one piece each
    // would wake the raster engine's fill threads. The outline after it, as one
    // rounded rectangle with both would have drawn it.
    p.setPen(Qt::NoPen);
    p.setBrush(active ? farbe : mitDeckkraft(farbe, 0.14));
    rundInBaendern(p, r, radius);
    if (!active) {
        p.setPen(QPen(mitDeckkraft(farbe, 0.30), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
    }
    const QColor vorn = active ? QColor(Qt::white) : farbe;
    if (icon && icon->gueltig()) {
        zeichneIcon(p, kasten, *icon, vorn, 0.5 * groesse);
    } else {
        p.setFont(schrift(0.42 * groesse, QFont::Bold));
        p.setPen(vorn);
        p.drawText(kasten, Qt::AlignCenter, glyph);
    }
    p.restore();
}

}  // namespace kulisso
