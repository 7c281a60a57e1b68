/*
 * Draws the schematic stage by scaling the relative shares of `PlotMass` to the area given, so the
 * strips keep their proportions at any size. Painting goes from the floor up to the drop
 * highlight, which must come last to tint everything.
 */
#include "utils/ton_video/stageplot_maler.h"

#include <QPainter>
#include <QPainterPath>

namespace kulisso {

_PlotMaler _PlotMaler::mitFarben(bool dunkel, std::shared_ptr<const PlotMass> mass, bool hervor, bool nurFlaeche) {
    _PlotMaler m;
    m.boden = dunkel ? QColor(0xFF242424u) : QColor(Qt::white);
    m.graben = QColor(dunkel ? 0xFF2C2C2Au : 0xFFEFEDE8u);
    m.linie = QColor(dunkel ? 0xFF5F5E5Au : 0xFF8E8D88u);
    m.schraffur = QColor(dunkel ? 0xFF3A3A38u : 0xFFD8D5CFu);
    if (hervor) m.ziel = QColor(0xFF4CAF50u);
    m.mass = std::move(mass);
    m.nurFlaeche = nurFlaeche;
    return m;
}

void _PlotMaler::paint(QPainter& p, const QSizeF& groesse) const {
    const double W = groesse.width(), H = groesse.height();
    const QRectF innen(1, 1, W - 2, H - 2);
    p.save();
    // Plain mode ends here with just the ground and, if set, the frame; the tint is left out.
    if (nurFlaeche) {
        p.fillRect(QRectF(0, 0, W, H), boden);
        if (ziel) {
            p.setPen(QPen(*ziel, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(innen);
        }
        p.restore();
        return;
    }
    const PlotMass m = mass ? *mass : PlotMass{};
    const double s = m.seiteAnteil() * W, r = m.rampeAnteil() * H, g = m.grabenAnteil() * H;

    p.fillRect(QRectF(QPointF(s, 0), QPointF(W - s, r)), boden);

    for (const double links : {0.0, W - s}) {
        p.save();
        // The slanted lines start up to `r` left of the strip and run past its right side, so that
        // its corners are hatched too. The clip cuts them off at the strip.
        p.setClipRect(QRectF(links, 0, s, r));
        p.setPen(QPen(schraffur, 1));
        for (double o = -r; o < s + r; o += 8) p.drawLine(QPointF(links + o, r), QPointF(links + o + r, 0));
        p.restore();
        const double kante = links == 0.0 ? s : W - s;
        p.setPen(QPen(linie, 1));
        p.drawLine(QPointF(kante, 0), QPointF(kante, r));
    }

    p.setPen(QPen(linie, 1));
    // Dashes of 4 with gaps of 4; the last one is cut at the downstage edge.
    for (double y = 0; y < r; y += 8) p.drawLine(QPointF(W / 2, y), QPointF(W / 2, std::min(y + 4, r)));

    QPainterPath grube;
    grube.addRoundedRect(QRectF(QPointF(s + 30, r + 18), QPointF(W - s - 30, g)), 10, 10);
    p.fillPath(grube, graben);
    p.strokePath(grube, QPen(linie, 1));

    QPen rampe(linie, 5);
    rampe.setCapStyle(Qt::RoundCap);
    p.setPen(rampe);
    p.drawLine(QPointF(s - 14, r), QPointF(W - s + 14, r));

    if (ziel) {
        QColor tint = *ziel;
        tint.setAlphaF(0.06f);
        p.fillRect(QRectF(0, 0, W, H), tint);
        QColor rand = *ziel;
        rand.setAlphaF(0.6f);
        p.setPen(QPen(rand, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(innen);
    }
    p.restore();
}

bool _PlotMaler::shouldRepaint(const _PlotMaler& alt) const {
    // The other colours need no comparison for painters from `mitFarben`: they change only with
    // the theme, and then `boden` changes too. `mass` is compared by pointer.
    return !(alt.ziel == ziel && alt.boden == boden && alt.mass == mass && alt.nurFlaeche == nurFlaeche);
}

}  // namespace kulisso
