/*
 * Paints the whiteboard's strokes, shapes, grid, guides and connectors with a painter handed in by
 * the caller. Card bodies are drawn in the card's own units, while the canvas layers first send
 * board points through one conversion to screen points and scale card and connector line widths
 * with the zoom. Connector drawing looks up both cards, has the route computed from their boxes
 * and then lays halo, line and arrow heads over each other. The painting functions that change the
 * painter's state save and restore it, so pens and brushes do not leak into the next layer.
 */
#include "utils/tafel/tafel_zeichnen.h"

#include "utils/grundbuehne/theater_shapes.h"
#include "utils/tafel/tafel_verbinder.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace kulisso {

namespace {

// The low 32 bits of the stored number are read as alpha, red, green and blue, so transparency is
// kept.
QColor argb(int64_t farbe) { return QColor::fromRgba(QRgb(uint32_t(farbe))); }

QPen rundStift(QColor farbe, double breite) {
    QPen stift(farbe, breite);
    stift.setCapStyle(Qt::RoundCap);
    stift.setJoinStyle(Qt::RoundJoin);
    return stift;
}

// With zoom 2 and versatz (10, 20) the board point (5, 5) lands on (20, 30).
QPointF bild(const QPointF& welt, const QPointF& versatz, double zoom) { return welt * zoom + versatz; }

}  // namespace

QPainterPath weicherPfad(const QList<QPointF>& punkte) {
    QPainterPath pfad;
    if (punkte.isEmpty()) return pfad;
    pfad.moveTo(punkte.first());
    if (punkte.size() == 1) return pfad;
    if (punkte.size() == 2) {
        pfad.lineTo(punkte[1]);
        return pfad;
    }
    // Each inner point only steers its curve, which ends halfway to the next point. Neighbouring
    // curves meet there with the same direction, so the stroke has no kinks. For A, B, C the curve
    // runs from A to the middle of B and C, and the line after the loop finishes at C.
    for (qsizetype i = 1; i + 1 < punkte.size(); ++i) pfad.quadTo(punkte[i], (punkte[i] + punkte[i + 1]) / 2);
    pfad.lineTo(punkte.last());
    return pfad;
}

void pfeilspitze(QPainter& p, const QPointF& von, const QPointF& spitze, const QPen& stift) {
    const double theta = std::atan2(spitze.y() - von.y(), spitze.x() - von.x());
    // A pen 2 wide gives strokes of 2 * 2.5 + 10 = 15.
    const double l = stift.widthF() * 2.5 + 10;
    QPen voll = stift;
    // The strokes are so short that a dashed pen would break them up, so the head is drawn solid.
    voll.setStyle(Qt::SolidLine);
    p.save();
    p.setPen(voll);
    // 0.45 radians open the head by about 26 degrees to either side of the line.
    for (const double versatz : {-0.45, 0.45})
        p.drawLine(spitze, spitze - QPointF(std::cos(theta + versatz), std::sin(theta + versatz)) * l);
    p.restore();
}

void gestrichelt(QPainter& p, const QPointF& a, const QPointF& b, const QPen& stift) {
    const QPointF d = b - a;
    const double l = std::hypot(d.x(), d.y());
    // Without a length there is no direction to divide out below; the negation also catches NaN.
    if (!(l > 0)) return;
    const QPointF u = d / l;
    p.save();
    p.setPen(stift);
    // Dashes begin every 15: a segment of 20 gets one from 0 to 9 and one from 15 to 20, cut off
    // at the end.
    for (double t = 0; t < l; t = std::min(t + 9, l) + 6) p.drawLine(a + u * t, a + u * std::min(t + 9, l));
    p.restore();
}

void formZeichnen(QPainter& p, const QSizeF& g, const QString& art, QColor farbe, double staerke,
                  const QList<QList<double>>& striche) {
    const QPen stift = rundStift(farbe, staerke);
    p.save();
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    // Half the line width inwards on each side, so the outline stays within the card instead of
    // straddling its edge.
    const QRectF rahmen = QRectF(QPointF(), g).adjusted(staerke / 2, staerke / 2, -staerke / 2, -staerke / 2);
    if (art == u"rechteck") {
        p.drawRoundedRect(rahmen, 3, 3);
    } else if (art == u"ellipse") {
        p.drawEllipse(rahmen);
    } else if (art == u"linie" || art == u"pfeil" || art == u"mass") {
        // The numbers are x and y pairs as fractions of the card, so the drawing scales with it:
        // 0, 0, 1, 1 is the diagonal from top left to bottom right. With fewer than four numbers
        // nothing is drawn.
        if (!striche.isEmpty() && striche.first().size() >= 4) {
            const QList<double>& s = striche.first();
            const QPointF a(s[0] * g.width(), s[1] * g.height());
            const QPointF b(s[2] * g.width(), s[3] * g.height());
            p.drawLine(a, b);
            if (art == u"pfeil") pfeilspitze(p, a, b, stift);
            const QPointF d = b - a;
            const double l = std::hypot(d.x(), d.y());
            if (art == u"mass" && l > 0) {
                // The line's normal at length 5, which makes end ticks of 10 units across the
                // line.
                const QPointF n = QPointF(-d.y(), d.x()) / l * 5;
                p.drawLine(a - n, a + n);
                p.drawLine(b - n, b + n);
            }
        }
    } else {
        for (const QList<double>& s : striche) {
            if (s.size() < 2) continue;
            // Two or three numbers hold just one whole point; the round cap turns it into a dot.
            if (s.size() < 4) {
                p.drawPoint(QPointF(s[0] * g.width(), s[1] * g.height()));
                continue;
            }
            QList<QPointF> punkte;
            // Stops before an unpaired last number, so an odd count is read without running past
            // the end.
            for (qsizetype i = 0; i + 1 < s.size(); i += 2) punkte << QPointF(s[i] * g.width(), s[i + 1] * g.height());
            p.drawPath(weicherPfad(punkte));
        }
    }
    p.restore();
}

void theaterFormZeichnen(QPainter& p, const QRectF& bereich, const QString& form, QColor farbe, double staerke,
                         std::optional<double> verhaeltnis) {
    QRectF r = bereich;
    // Fits the width first and falls back to the height. An area of 100 by 40 at ratio 2 would
    // need a height of 50, so the shape becomes 80 by 40, centred in the area. Without a positive
    // ratio it fills the area.
    if (verhaeltnis && *verhaeltnis > 0) {
        double w = bereich.width();
        double h = w / *verhaeltnis;
        if (h > bereich.height()) {
            h = bereich.height();
            w = *verhaeltnis * h;
        }
        r = QRectF(0, 0, w, h);
        r.moveCenter(bereich.center());
    }
    QColor fuellung = farbe;
    // A quarter of the colour's own alpha, so a translucent colour also gets a fill lighter than
    // its outline.
    fuellung.setAlphaF(farbe.alphaF() * 0.25);
    const QPen stift(farbe, staerke);
    p.save();
    if (!drawTheaterShape(p, r, form, QBrush(fuellung), stift)) {
        p.setPen(stift);
        p.setBrush(fuellung);
        p.drawRect(r);
    }
    p.restore();
}

double rasterAbstand(double zoom) {
    double g = 32 * zoom;
    // Doubling zero or a negative spacing would never reach 14 and the loop below would not end.
    // At zoom 0.2 the spacing goes 6.4, 12.8, 25.6.
    if (!(g > 0)) return 14;
    while (g < 14) g *= 2;
    return g;
}

void rasterZeichnen(QPainter& p, const QSizeF& groesse, const QPointF& versatz, double zoom, QColor farbe) {
    const double g = rasterAbstand(zoom);
    // Moves the offset into the first spacing from the edge, so the dots travel with the board.
    // fmod keeps the sign, so a negative rest is raised by one spacing: -10 at a spacing of 32
    // starts at 22.
    const auto start = [g](double v) {
        const double m = std::fmod(v, g);
        return m < 0 ? m + g : m;
    };
    const double x0 = start(versatz.x());
    const double y0 = start(versatz.y());
    QPen stift = rundStift(farbe, 1.8);
    p.save();
    p.setPen(stift);
    QList<QPointF> punkte;
    for (double y = y0; y < groesse.height(); y += g)
        for (double x = x0; x < groesse.width(); x += g) punkte << QPointF(x, y);
    p.drawPoints(punkte.constData(), int(punkte.size()));
    p.restore();
}

void hilfslinienZeichnen(QPainter& p, const QList<GuideLine>& linien, const QPointF& versatz, double zoom,
                         QColor farbe) {
    p.save();
    p.setPen(QPen(farbe, 1));
    for (const GuideLine& l : linien) {
        const QPointF a = l.vertical ? QPointF(l.pos, l.start) : QPointF(l.start, l.pos);
        const QPointF b = l.vertical ? QPointF(l.pos, l.end) : QPointF(l.end, l.pos);
        p.drawLine(bild(a, versatz, zoom), bild(b, versatz, zoom));
    }
    p.restore();
}

void rahmenZeichnen(QPainter& p, const QPointF& start, const QPointF& ende, const QPointF& versatz, double zoom,
                    QColor farbe) {
    // Dragging up or to the left gives negative sizes; normalising makes the corners' order
    // irrelevant.
    const QRectF r = QRectF(bild(start, versatz, zoom), bild(ende, versatz, zoom)).normalized();
    QColor fuellung = farbe;
    fuellung.setAlphaF(0.08);
    p.save();
    p.fillRect(r, fuellung);
    p.setPen(QPen(farbe, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.restore();
}

void entwurfZeichnen(QPainter& p, const QList<QPointF>& strich, std::optional<QPointF> start,
                     std::optional<QPointF> ende, const QString& art, const QPointF& versatz, double zoom,
                     QColor farbe, double staerke) {
    const QPen stift = rundStift(farbe, staerke * zoom);
    p.save();
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    // A single point makes no stroke yet. The points are converted before smoothing, so the path
    // is built in screen points like its pen.
    if (strich.size() > 1) {
        QList<QPointF> schirm;
        for (const QPointF& w : strich) schirm << bild(w, versatz, zoom);
        p.drawPath(weicherPfad(schirm));
    }
    if (start && ende) {
        const QPointF a = bild(*start, versatz, zoom);
        const QPointF b = bild(*ende, versatz, zoom);
        if (art == u"rechteck") p.drawRect(QRectF(a, b).normalized());
        else if (art == u"ellipse") p.drawEllipse(QRectF(a, b).normalized());
        else if (art == u"linie" || art == u"mass" || art == u"pfeil") p.drawLine(a, b);
        if (art == u"pfeil") pfeilspitze(p, a, b, stift);
    }
    p.restore();
}

QRectF tafelKasten(const TafelElement& e) { return QRectF(e.x, e.y, e.b, e.h); }

QList<QPointF> verbinderRoute(const TafelElement& v, const QHash<QString, const TafelElement*>& nachId) {
    const TafelElement* von = nachId.value(v.von);
    const TafelElement* nach = nachId.value(v.nach);
    // An id that is not in the hash yields a null pointer, which ends here as an empty route and
    // so draws nothing.
    if (!von || !nach) return {};
    return verbinderWeg(tafelKasten(*von), tafelKasten(*nach), v.vonSeite, v.nachSeite, v.winkel);
}

void verbinderZeichnen(QPainter& p, const TafelElement& v, const QHash<QString, const TafelElement*>& nachId,
                       bool gewaehlt, const QPointF& versatz, double zoom, QColor tafelFarbe) {
    const QList<QPointF> weg = verbinderRoute(v, nachId);
    if (weg.size() < 2) return;
    QList<QPointF> s;
    for (const QPointF& w : weg) s << bild(w, versatz, zoom);
    p.save();
    // Painted before the line so that it shows only around it, 3 board units wider on each side.
    if (gewaehlt) {
        QColor halo = tafelFarbe;
        halo.setAlphaF(0.5);
        const QPen hs = rundStift(halo, (v.staerke + 6) * zoom);
        p.setPen(hs);
        for (qsizetype i = 1; i < s.size(); ++i) p.drawLine(s[i - 1], s[i]);
    }
    QPen stift(argb(v.farbe), v.staerke * zoom);
    stift.setCapStyle(Qt::RoundCap);
    p.setPen(stift);
    for (qsizetype i = 1; i < s.size(); ++i) {
        // Dashes start anew on each segment, so a dash begins at every corner of an angled route.
        if (v.gestrichelt) gestrichelt(p, s[i - 1], s[i], stift);
        else p.drawLine(s[i - 1], s[i]);
    }
    // Each head is aimed along the segment next to it, not from card to card. Any value but
    // "keine" gives a head at the end; "beide" adds one at the start.
    if (v.spitzen != u"keine") pfeilspitze(p, s[s.size() - 2], s.last(), stift);
    if (v.spitzen == u"beide") pfeilspitze(p, s[1], s.first(), stift);
    p.restore();
}

void verbindungsEntwurfZeichnen(QPainter& p, const QRectF& von, const QPointF& punkt, const QPointF& versatz,
                                double zoom, QColor tafelFarbe) {
    // A box of 1 by 1 around the pointer stands in for the second card. Only the first point of
    // the result is used, because the line is to end exactly at the pointer; nothing is drawn
    // while the pointer is on the card's centre.
    const auto strecke = verbinderStrecke(von, QRectF(punkt - QPointF(0.5, 0.5), QSizeF(1, 1)));
    if (!strecke) return;
    QPen stift(tafelFarbe, 2 * zoom);
    stift.setCapStyle(Qt::RoundCap);
    p.save();
    p.setPen(stift);
    const QPointF a = bild(strecke->first, versatz, zoom);
    const QPointF b = bild(punkt, versatz, zoom);
    p.drawLine(a, b);
    pfeilspitze(p, a, b, stift);
    p.restore();
}

}  // namespace kulisso
