/*
 * Draws strokes, lines and the eraser icon through a QPainter supplied by the caller. Stored
 * strokes and the stroke in progress share stiftZeichnen, so both look alike. The other painters
 * save the painter's state before changing it and restore it afterwards, so pen, transform and
 * clip do not leak into the next drawing. The mussNeu methods compare fields with those of the
 * older painter.
 */
#include "utils/regiebuch/maler.h"

#include "utils/regiebuch/schild_linie.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace kulisso {

void StiftMaler::male(QPainter& p, QSizeF groesse) const { stiftZeichnen(p, striche, groesse); }

bool StiftMaler::mussNeu(const StiftMaler& alt) const { return alt.striche != striche; }

void StiftVorschauMaler::male(QPainter& p, QSizeF groesse) const {
    // A draft belongs to one page; the painters of other pages draw nothing for it.
    if (!entwurf || entwurf->seite != seite || entwurf->punkte.isEmpty()) return;
    TextbookZeichnung z;
    z.id.clear();
    z.page = seite;
    z.punkte = alsPunkte(entwurf->punkte);
    z.farbe = farbe;
    z.staerke = staerke;
    stiftZeichnen(p, {z}, groesse);
}

bool StiftVorschauMaler::mussNeu(const StiftVorschauMaler& alt) const {
    return alt.entwurf != entwurf || alt.seite != seite || alt.farbe != farbe || alt.staerke != staerke;
}

QPolygonF LeaderPainter::punkte() const { return QPolygonF(schildLinie(start, ende, geknickt)); }

// Fewer than two colours give a plain pen in `farbe`. The alpha set here replaces whatever alpha
// the colours bring along.
QPen LeaderPainter::stift() const {
    QPen stift;
    stift.setWidthF(breite);
    stift.setCapStyle(Qt::RoundCap);
    stift.setJoinStyle(Qt::RoundJoin);
    if (!farben || farben->size() < 2) {
        QColor c = farbe;
        c.setAlphaF(0.55f);
        stift.setColor(c);
    } else {
        // Runs straight from `start` to `ende` in the same coordinates as the points, even when
        // the line itself is bent.
        QLinearGradient verlauf(start, ende);
        const qsizetype n = farben->size();
        for (qsizetype i = 0; i < n; ++i) {
            QColor c = (*farben)[i];
            c.setAlphaF(0.85f);
            // Spreads the colours evenly: three of them sit at 0, 0.5 and 1. The size check above
            // keeps n - 1 from being zero.
            verlauf.setColorAt(double(i) / double(n - 1), c);
        }
        stift.setBrush(verlauf);
    }
    return stift;
}

void LeaderPainter::male(QPainter& p, QSizeF) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(stift());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(punkte());
    p.restore();
}

bool LeaderPainter::mussNeu(const LeaderPainter& alt) const {
    return alt.start != start || alt.ende != ende || alt.farbe != farbe || alt.geknickt != geknickt ||
           alt.farben != farben;
}

void StrikeLinePainter::male(QPainter& p, QSizeF) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap));
    // Scales by the page size in the fields, not by the canvas argument: x1 = 0.25 on a page 800
    // wide gives 200. The pen width is not scaled.
    p.drawLine(QPointF(x1 * seitenBreite, y1 * seitenHoehe), QPointF(x2 * seitenBreite, y2 * seitenHoehe));
    p.restore();
}

bool StrikeLinePainter::mussNeu(const StrikeLinePainter& alt) const {
    return alt.x1 != x1 || alt.y1 != y1 || alt.x2 != x2 || alt.y2 != y2 || alt.farbe != farbe || alt.breite != breite;
}

void BrushStrokePainter::male(QPainter& p, QSizeF) const {
    if (punkte.isEmpty()) return;
    QPolygonF linie;
    for (const QPointF& q : punkte) linie.append(QPointF(q.x() * seitenBreite, q.y() * seitenHoehe));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The width follows the page height alone: 0.025 on a height of 1000 gives 25.
    p.setPen(QPen(farbe, groesse * seitenHoehe, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(linie);
    p.restore();
}

void RadiererBild::male(QPainter& p, QSizeF groesse) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre before rotating, so the icon turns about its own middle. Its
    // size is fixed; `groesse` only centres it.
    p.translate(groesse.width() / 2, groesse.height() / 2);
    p.rotate(-45);
    QPainterPath form;
    form.addRoundedRect(QRectF(-7.5 / 2, -7, 7.5, 14), 2, 2);
    p.setPen(QPen(farbe, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(form);
    // The clip lies in the rotated coordinates and comes after the outline, which therefore stays
    // whole. The shape spans -3.75 to 3.75 across, so only its strip from -3.75 to -1.5 is filled,
    // and only between -5 and 5 lengthwise.
    p.setClipRect(QRectF(QPointF(-8, -5), QPointF(-1.5, 5)));
    p.fillPath(form, farbe);
    p.restore();
}

}  // namespace kulisso
