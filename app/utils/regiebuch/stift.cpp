/*
 * Gathers the points of a pen stroke, thins them, tests stored strokes against an eraser segment
 * and paints them. StiftEntwurf collects page fractions between beginne and ende;
 * strichVereinfachen thins such a list and alsPunkte flattens it into the x, y sequence that
 * strichGetroffen and stiftPfad read back in pairs. A fraction of the height is not as long as the
 * same fraction of the width, so thinning and hit test multiply y by `aspect` before measuring.
 */
#include "utils/regiebuch/stift.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kulisso {

void StiftEntwurf::beginne(int64_t s, int z, QPointF punkt) {
    seite = s;
    zeiger = z;
    punkte.clear();
    punkte.append(punkt);
    emit geaendert();
}

void StiftEntwurf::weiter(int z, QPointF punkt) {
    // Before beginne and after ende both optionals are empty, so late moves are dropped, as are
    // those of a second pointer during a stroke.
    if (!seite || zeiger != z) return;
    if (!punkte.isEmpty()) {
        const QPointF d = punkt - punkte.last();
        if (std::hypot(d.x(), d.y()) < 0.001) return;
    }
    punkte.append(punkt);
    emit geaendert();
}

QList<QPointF> StiftEntwurf::ende() {
    // Copied before the reset, and the signal comes last, so listeners already see an empty draft.
    QList<QPointF> kopie = punkte;
    seite.reset();
    zeiger.reset();
    punkte.clear();
    emit geaendert();
    return kopie;
}

double abstandPunktStrecke(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = d.x() * d.x() + d.y() * d.y();
    // Stays at a when both ends coincide, which also avoids dividing by zero. Otherwise t is
    // clamped to the segment: for a = (0, 0), b = (4, 0), p = (6, 3), t = 1.5 becomes 1, the foot
    // is b and the distance about 3.61.
    QPointF fuss = a;
    if (l2 != 0) {
        const double t = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / l2, 0.0, 1.0);
        fuss = a + t * d;
    }
    return std::hypot(p.x() - fuss.x(), p.y() - fuss.y());
}

double kreuz(QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double abstandStrecken(QPointF a1, QPointF a2, QPointF b1, QPointF b2) {
    const double k1 = kreuz(b1, b2, a1), k2 = kreuz(b1, b2, a2);
    const double k3 = kreuz(a1, a2, b1), k4 = kreuz(a1, a2, b2);
    const auto gegen = [](double u, double v) { return (u > 0 && v < 0) || (u < 0 && v > 0); };
    // Strict signs accept only a true crossing. Segments that touch or overlap on one line give a
    // zero product and get their 0 from the end point distances below.
    if (gegen(k1, k2) && gegen(k3, k4)) return 0.0;
    return std::min({abstandPunktStrecke(a1, b1, b2), abstandPunktStrecke(a2, b1, b2), abstandPunktStrecke(b1, a1, a2),
                     abstandPunktStrecke(b2, a1, a2)});
}

QList<QPointF> strichVereinfachen(const QList<QPointF>& punkte, double aspect) {
    const qsizetype n = punkte.size();
    if (n < 3) return punkte;
    const auto p = [&](qsizetype i) { return QPointF(punkte[i].x(), punkte[i].y() * aspect); };
    QList<bool> behalten(n, false);
    behalten[0] = behalten[n - 1] = true;
    // Index ranges still to be examined. An explicit stack keeps long strokes from nesting calls
    // deeply; the order of work does not matter, since `behalten` records the result by index.
    QList<std::pair<qsizetype, qsizetype>> stapel{{0, n - 1}};
    while (!stapel.isEmpty()) {
        const auto [i, j] = stapel.takeLast();
        if (j - i < 2) continue;
        qsizetype bester = -1;
        double weit = -1;
        for (qsizetype k = i + 1; k < j; ++k) {
            const double d = abstandPunktStrecke(p(k), p(i), p(j));
            if (d > weit) {
                weit = d;
                bester = k;
            }
        }
        qsizetype teil = -1;
        if (weit > 0.0005) {
            teil = bester;
        } else {
            // Nothing strays far enough, but a long stretch is still halved, by index and not by
            // length, until its ends are at most 0.012 apart or adjacent.
            const QPointF d = p(j) - p(i);
            if (std::hypot(d.x(), d.y()) > 0.012) teil = (i + j) / 2;
        }
        if (teil < 0) continue;
        behalten[teil] = true;
        stapel.append({i, teil});
        stapel.append({teil, j});
    }
    QList<QPointF> out;
    // Emits the points as they came in, without the aspect factor used for measuring.
    for (qsizetype i = 0; i < n; ++i)
        if (behalten[i]) out.append(punkte[i]);
    return out;
}

bool strichGetroffen(const TextbookZeichnung& z, QPointF von, QPointF bis, double aspect, double toleranz) {
    const qsizetype n = z.punkte.size() / 2;
    if (n == 0) return false;
    // The stroke width is a fraction of the page width, like the scaled points: tolerance 0.01 and
    // width 0.004 give a limit of 0.012.
    const double grenze = toleranz + z.staerke / 2;
    const QPointF a(von.x(), von.y() * aspect), b(bis.x(), bis.y() * aspect);
    const auto pt = [&](qsizetype i) { return QPointF(z.punkte[2 * i], z.punkte[2 * i + 1] * aspect); };
    if (n == 1) return abstandPunktStrecke(pt(0), a, b) <= grenze;
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (abstandStrecken(a, b, pt(i), pt(i + 1)) <= grenze) return true;
    return false;
}

QList<double> alsPunkte(const QList<QPointF>& punkte) {
    QList<double> out;
    out.reserve(punkte.size() * 2);
    for (const QPointF& p : punkte) {
        out.append(std::round(p.x() * 10000) / 10000);
        out.append(std::round(p.y() * 10000) / 10000);
    }
    return out;
}

double knick(QPointF a, QPointF b, QPointF c) {
    const QPointF u = b - a, v = c - b;
    const double lu = std::hypot(u.x(), u.y()), lv = std::hypot(v.x(), v.y());
    if (lu == 0 || lv == 0) return 0.0;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(std::clamp((u.x() * v.x() + u.y() * v.y()) / (lu * lv), -1.0, 1.0));
}

QPainterPath stiftPfad(const QList<double>& punkte, QSizeF groesse) {
    QPainterPath pfad;
    const qsizetype n = punkte.size() / 2;
    if (n == 0) return pfad;
    const auto pt = [&](qsizetype i) {
        return QPointF(punkte[2 * i] * groesse.width(), punkte[2 * i + 1] * groesse.height());
    };
    pfad.moveTo(pt(0));
    const double scharf = 55 * std::numbers::pi / 180;
    for (qsizetype i = 1; i + 1 < n; ++i) {
        if (knick(pt(i - 1), pt(i), pt(i + 1)) > scharf) {
            pfad.lineTo(pt(i));
        } else {
            // The inner point is only the control point; the curve ends halfway to the next one,
            // so neighbouring curves join without a kink. With three points and a gentle bend, the
            // path curves to the middle of the second and third, then runs straight to the third.
            pfad.quadTo(pt(i), (pt(i) + pt(i + 1)) / 2);
        }
    }
    pfad.lineTo(pt(n - 1));
    return pfad;
}

void stiftZeichnen(QPainter& painter, const QList<TextbookZeichnung>& striche, QSizeF groesse) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TextbookZeichnung& z : striche) {
        const qsizetype n = z.punkte.size() / 2;
        if (n == 0) continue;
        const double w = std::max(0.5, z.staerke * groesse.width());
        const QColor farbe = QColor::fromRgba(uint32_t(z.farbe));
        // A single tap becomes a filled dot as wide as the pen.
        if (n == 1) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(farbe);
            const QPointF p(z.punkte[0] * groesse.width(), z.punkte[1] * groesse.height());
            painter.drawEllipse(p, w / 2, w / 2);
            continue;
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(farbe, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(stiftPfad(z.punkte, groesse));
    }
    painter.restore();
}

}  // namespace kulisso
