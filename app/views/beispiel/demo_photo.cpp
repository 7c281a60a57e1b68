#include "views/beispiel/demo_photo.h"

#include "providers/beispiel/demo_foto_maler.h"

#include "views/stil/icons.h"
#include "views/stil/theme.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace kulisso {

namespace {

// The glyph of the icon font standing for the prop: the theatre masks.
constexpr Icon kRequisitenIcon = ic::theater_comedy;

// Draws `text` centred horizontally on a 240-pixel-wide canvas with its top at `oben`.
void mittigOben(QPainter& p, const QString& text, const QFont& f, const QColor& farbe, qreal oben) {
    p.setFont(f);
    p.setPen(farbe);
    p.drawText(QRectF(0, oben, 240, 240 - oben), Qt::AlignHCenter | Qt::AlignTop, text);
}

}  // namespace

QString buildDemoPropPhotoDataUrl() {
    AppTheme::schriftenLaden();
    QImage bild(240, 240, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    {
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        QLinearGradient verlauf(0, 0, 240, 240);
        verlauf.setColorAt(0, QColor(0x2E, 0x3A, 0x46));
        verlauf.setColorAt(1, QColor(0x1B, 0x20, 0x26));
        p.fillRect(QRectF(0, 0, 240, 240), verlauf);

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 0x22));
        p.drawEllipse(QPointF(120, 106), 64, 64);

        // The glyph's box centred on (120, 106).
        zeichneIcon(p, QRectF(120 - 60, 106 - 60, 120, 120), kRequisitenIcon, QColor(0xB5, 0xC4, 0xD0), 84);

        QFont name = schrift(22, QFont::Bold);
        mittigOben(p, QStringLiteral("Schädel"), name, QColor(0xE8, 0xE6, 0xE1), 176);
        mittigOben(p, QStringLiteral("Demo-Foto"), schrift(13), QColor(0x8A, 0x98, 0xA4), 204);
    }
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    if (!bild.save(&puffer, "PNG") || png.isEmpty()) return QString();
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// The example production in the state below asks for the photo through this hook.
[[maybe_unused]] const bool kDemoFotoAngemeldet = (demoFotoMalerSetzen(&buildDemoPropPhotoDataUrl), true);

}  // namespace kulisso
