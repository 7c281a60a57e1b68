#include "screens/proben/proben_chip.h"

#include "utils/zeichnen/baender.h"
#include "utils/zeichnen/gehalten.h"
#include "views/stil/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace kulisso {

ProbenChip::ProbenChip(Aussehen aussehen, std::function<void()> tap, QWidget* parent)
    : Hoverable(parent), a_(std::move(aussehen)) {
    setTap(std::move(tap));
    setHoverUebergang(150);
    setAttribute(Qt::WA_Hover);
}

void ProbenChip::setAussehen(const Aussehen& aussehen) {
    const bool groesse = aussehen.text != a_.text || aussehen.icon != a_.icon || aussehen.fett != a_.fett ||
                         aussehen.aktiv != a_.aktiv ||
                         aussehen.hoehe != a_.hoehe || aussehen.nurIcon != a_.nurIcon;
    a_ = aussehen;
    if (groesse) updateGeometry();
    update();
}

QSize ProbenChip::sizeHint() const {
    if (a_.nurIcon || a_.text.isEmpty()) return {a_.hoehe + (a_.nurIcon ? 6 : 0), a_.hoehe + (a_.nurIcon ? 6 : 0)};
    const QFontMetrics fm(schrift(a_.schrift, a_.fett || a_.aktiv ? QFont::DemiBold : QFont::Normal));
    int b = 2 * a_.polster + fm.horizontalAdvance(a_.text);
    if (a_.icon) b += int(a_.schrift * 1.3) + 5;
    return {b, a_.hoehe};
}

void ProbenChip::malen(QPainter& p) {
    const Theme& th = AppTheme::aktuell();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = hoverAnteil();
    const bool farbig = a_.aktiv || a_.farbigInRuhe;
    QColor fuellung, rand, vorne;
    if (farbig) {
        fuellung = mitDeckkraft(a_.farbe, a_.aktiv ? a_.fuellung : a_.fuellungRuhe + (a_.fuellung - a_.fuellungRuhe) * h);
        rand = mitDeckkraft(a_.farbe, a_.rand + 0.2 * h);
        vorne = a_.farbe;
    } else {
        fuellung = zwischen(th.neutralFuellung, mitDeckkraft(a_.farbe, a_.fuellungHover), h);
        rand = zwischen(th.linie, a_.farbe, h);
        vorne = zwischen(th.textLeise, a_.farbe, h);
    }
    const QRectF r = QRectF(rect()).adjusted(a_.randBreite / 2, a_.randBreite / 2, -a_.randBreite / 2, -a_.randBreite / 2);
    // Fill, then outline, as one rounded rectangle with pen and brush draws them, in bands:
    // a chip's translucent fill or outline is some hundred spans, which Qt's raster engine
    // hands to its thread pool (see `inBaendern`), and the rehearsal screen paints dozens
    // of chips whenever it shows.
    const auto grund = [&](QPainter& q) {
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        q.setBrush(fuellung);
        rundInBaendern(q, r, a_.radius);
        q.setPen(QPen(rand, a_.randBreite));
        q.setBrush(Qt::NoBrush);
        const qreal aussen = a_.randBreite / 2 + 2;
        inBaendern(q, r.adjusted(-aussen, -aussen, aussen, aussen), [&] { q.drawRoundedRect(r, a_.radius, a_.radius); });
    };
    if ((h > 0 && h < 1) || p.transform().type() > QTransform::TxTranslate) {
        grund(p);  // in motion (a hover's change, a press that scales it)
    } else {
        // At rest the face is that of every chip of its size and colours: kept as a
        // picture and laid down from it each time the screen shows.
        Schluessel k;
        k << QByteArrayLiteral("proben-chip") << double(width()) << double(height()) << quint64(fuellung.rgba())
          << quint64(rand.rgba()) << double(a_.randBreite) << double(a_.radius);
        gehaltenMalen(p, k.bytes, QRectF(rect()), grund);
    }
    if (a_.vorne.isValid()) vorne = a_.vorne;
    const qreal iconPx = a_.nurIcon ? a_.hoehe * 0.72 : a_.schrift * 1.3;
    if (a_.nurIcon || a_.text.isEmpty()) {
        if (a_.icon) zeichneIcon(p, r, *a_.icon, vorne, iconPx);
        return;
    }
    qreal x = a_.polster;
    if (a_.icon) {
        const QColor iconFarbe = a_.iconFarbig || farbig || a_.vorne.isValid() ? vorne : th.textLeise;
        zeichneIcon(p, QRectF(x, 0, iconPx, height()), *a_.icon, iconFarbe, iconPx);
        x += iconPx + 5;
    }
    p.setPen(vorne);
    p.setFont(schrift(a_.schrift, a_.fett || a_.aktiv ? QFont::DemiBold : QFont::Normal));
    const qreal rest = width() - x - a_.polster + 2;
    // Shortening shapes the whole text: done again only when the text, font or room changed.
    if (gekuerzt_.text != a_.text || gekuerzt_.breite != int(rest) || gekuerzt_.schrift != p.font())
        gekuerzt_ = {a_.text, int(rest), p.font(), QFontMetrics(p.font()).elidedText(a_.text, Qt::ElideRight, int(rest))};
    p.drawText(QRectF(x, 0, rest, height()), Qt::AlignVCenter | Qt::AlignLeft, gekuerzt_.gezeigt);
}

}  // namespace kulisso
