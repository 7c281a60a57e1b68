/*
 * Paints the backdrop of the bar plan in layers, each over the one before: stage background, side
 * strips with hatching and wing bands, stage edges, centre line, proscenium line and ruler, real
 * bars, dimension line, drop marker. Row i of `masse` belongs to `zuege[i]`, and this pairing
 * gives wings and bars their heights. When `sicht` is set, most layers first test whether they
 * reach into it. The painter's state is saved at the start and restored at the end.
 */
#include "utils/licht/zugplan_maler.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kulisso {

void _ZugplanMaler::paint(QPainter& p, const QSizeF& groesse) const {
    const double L = masse.rand, R = masse.breite - masse.rand, M = (L + R) / 2;
    const double U = masse.unten(), T = 34, W = groesse.width();
    // On a canvas narrower than its two margins the ticks are held at the centre.
    const auto aufBuehne = [&](double x) { return R < L ? M : std::clamp(x, L, R); };
    // Whether something within `r` (with room for pens and antialiasing) is to be painted.
    const QRectF innen = sicht ? sicht->adjusted(-4, -4, 4, 4) : QRectF();
    // Both rectangles are widened by 4. This also gives a vertical line's rectangle, which has no
    // width, an area: `intersects` is false for an empty one.
    const auto zeigt = [&](const QRectF& r) { return !sicht || r.adjusted(-4, -4, 4, 4).intersects(innen); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    p.fillRect(QRectF(QPointF(L, T), QPointF(R, U)), hintergrund);

    struct Gasse {
        double y;
        QColor farbe;
        const Zug* zug;
    };
    // Collected in row order, from the top down; the loop that breaks the stage edge relies on
    // that.
    QList<Gasse> gassen;
    for (int i = 0; i < zuege.size(); ++i)
        if (zuege[i]->gasse)
            gassen << Gasse{masse.zeileY(i), QColor::fromRgba(QRgb(uint32_t(zugFarbe(produktion, *zuege[i])))), zuege[i]};

    for (const bool links : {true, false}) {
        const double x0 = links ? 0 : R, x1 = links ? L : W;
        const QString seite = links ? QStringLiteral("L") : QStringLiteral("R");
        const QRectF streifen(QPointF(x0, T), QPointF(x1, U));
        p.save();
        p.setClipRect(streifen);
        const double h = U - T;
        p.setPen(QPen(schraffur, 1));
        // A hatch line runs at 45° over the whole height; only those that cross the strip
        // within the part painted are drawn (each whole, as before).
        const double oben = sicht ? std::max(T, innen.top()) : T, unten = sicht ? std::min(U, innen.bottom()) : U;
        // Line d meets height y at x0 + d + (U − y), which gives the bounds for d. With T = 34, U
        // = 234, a strip 60 wide and 100 to 150 visible, only d from −136 to −22 is drawn. The
        // loop still starts at −h, so the lines of neighbouring slices meet.
        if (!sicht || (oben <= unten && zeigt(streifen)))
            for (double d = -h; d < (x1 - x0) + h; d += 8)
                if (!sicht || (d >= oben - U - 2 && d <= (x1 - x0) + unten - U + 2))
                    p.drawLine(QPointF(x0 + d, U), QPointF(x0 + d + h, T));
        for (const Gasse& g : gassen) {
            const QRectF band(QPointF(x0, g.y - 16), QPointF(x1, g.y + 16));
            if (!zeigt(band)) continue;
            // The opaque background hides the hatching first; the 28 % tint alone would let it
            // show through.
            p.fillRect(band, hintergrund);
            QColor c = g.farbe;
            c.setAlphaF(0.28f);
            p.fillRect(band, c);
            const QList<const Fixture*> teile = teileAmZug(produktion, *g.zug);
            if (std::any_of(teile.cbegin(), teile.cend(), [&](const Fixture* f) { return f->seite == seite; })) {
                p.setPen(Qt::NoPen);
                p.setBrush(g.farbe);
                p.drawEllipse(QPointF(links ? L - 10 : R + 10, g.y), 5, 5);
                p.setPen(QPen(schraffur, 1));
                p.setBrush(Qt::NoBrush);
            }
        }
        // The strip's clip has to go first, or it would cut off half the width of the edge line.
        p.restore();
        // The stage edge, broken at every wing band.
        const double kante = links ? L : R;
        p.setPen(QPen(linie, 1));
        // `von` is the lower end of what is done. Bands at 100 and 120 cover 84 to 116 and 104 to
        // 136: the edge runs from 34 to 84 and goes on at 136, with no piece between them.
        double von = T;
        const auto kantenStueck = [&](double a, double b) {
            if (zeigt(QRectF(QPointF(kante, a), QPointF(kante, b)))) p.drawLine(QPointF(kante, a), QPointF(kante, b));
        };
        for (const Gasse& g : gassen) {
            if (g.y - 16 > von) kantenStueck(von, std::min(g.y - 16, U));
            von = std::max(von, g.y + 16);
        }
        if (von < U) kantenStueck(von, U);
    }

    p.setPen(QPen(linie, 1));
    for (double d = T; d < U; d += 8)
        if (zeigt(QRectF(QPointF(M, d), QPointF(M, std::min(d + 4, U))))) p.drawLine(QPointF(M, d), QPointF(M, std::min(d + 4, U)));

    p.setPen(QPen(linie, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(L - 14, U), QPointF(R + 14, U));

    // A step of 0 would keep the loop below from ending.
    if (schritt > 0) {
        p.setPen(QPen(linie, 1));
        const double halb = produktion.zugplanBreite / 2 + 0.001;
        // Ticks stand at half steps, the longer ones at whole steps. For a width of 10 and a step
        // of 2 they stand at 0 to 5 m, long at 0, 2 and 4; the 0.001 keeps the outermost one
        // despite rounding.
        for (int k = 0; k * schritt / 2 <= halb; ++k) {
            const double s = k * schritt / 2;
            const double teil = s / schritt;
            const bool ganz = std::abs(teil - std::round(teil)) < 0.01;
            const double oben = U - (ganz ? 9 : 6);
            const QList<double> xs = s == 0 ? QList<double>{M}
                                            : QList<double>{aufBuehne(M - s * masse.proMeter()), aufBuehne(M + s * masse.proMeter())};
            for (const double x : xs) p.drawLine(QPointF(x, U - 3), QPointF(x, oben));
        }
    }

    for (int i = 0; i < zuege.size(); ++i) {
        const Zug& z = *zuege[i];
        if (z.gasse) continue;
        const double y = masse.zeileY(i);
        if (!zeigt(QRectF(QPointF(L, y - 26), QPointF(R, y + 34)))) continue;
        const QColor farbe = QColor::fromRgba(QRgb(uint32_t(z.farbe)));
        const bool gewaehltHier = gewaehlt && *gewaehlt == z.id;
        if (gewaehltHier) {
            QColor c = farbe;
            c.setAlphaF(0.07f);
            p.fillRect(QRectF(QPointF(L, y - 26), QPointF(R, y + 34)), c);
        }
        p.setPen(QPen(farbe, gewaehltHier ? 3.5 : 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(L, y), QPointF(R, y));
    }

    if (massband && massband->meter && *massband->meter != 0) {
        // `masse.x` holds the end on the stage, so a part beyond the edge gets a line that stops
        // there.
        const double a = M, b = masse.x(*massband->meter), y0 = massband->y - 9;
        const double von = std::min(a, b), bis = std::max(a, b);
        p.setPen(QPen(akzent, 1.2));
        for (double d = von; d < bis; d += 6) p.drawLine(QPointF(d, y0), QPointF(std::min(d + 3, bis), y0));
        p.drawLine(QPointF(a, y0 - 4), QPointF(a, y0 + 4));
        p.drawLine(QPointF(b, y0 - 4), QPointF(b, y0 + 4));
    }

    if (ablage) {
        p.setPen(QPen(ablage->farbe, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(ablage->x, ablage->y), 6, 6);
    }
    p.restore();
}

}  // namespace kulisso
