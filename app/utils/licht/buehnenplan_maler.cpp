/*
 * Paints the stage plan: the dark stage, the beams, the fixture symbols and the round numbered
 * marks. `lichtMarkeMalen` is the entry for a whole mark; it draws the circle itself and leaves
 * other symbols to `_SymbolMaler`, then writes the channel on top where the symbol has room.
 * Costly parts are kept as pictures found again by a key: glows and the stage in two caches here,
 * each behind its own mutex, and the single parts of marks and beams through `gehaltenMalen`. A
 * key must therefore name everything that changes the picture, or a stale one is drawn.
 */
#include "utils/licht/buehnenplan_maler.h"

#include "utils/licht/buehnenplan.h"
#include "utils/zeichnen/baender.h"
#include "utils/zeichnen/gehalten.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <atomic>
#include <cmath>

namespace kulisso {

namespace {

// ---- Glows -------------------------------------------------------------------------

// One pass of a box blur of radius r along rows (or columns), on premultiplied pixels.
void boxPass(QImage& bild, int r, bool zeilen) {
    const int w = bild.width(), h = bild.height();
    const int aussen = zeilen ? h : w, innen = zeilen ? w : h;
    QList<QRgb> linie(innen);
    for (int a = 0; a < aussen; ++a) {
        // Addresses the i-th pixel of the current row or column, so one loop serves both
        // directions. The cast needs an image with 32 bits per pixel.
        const auto px = [&](int i) -> QRgb& {
            return zeilen ? reinterpret_cast<QRgb*>(bild.scanLine(a))[i] : reinterpret_cast<QRgb*>(bild.scanLine(i))[a];
        };
        // The line is copied first because the loop below overwrites pixels whose old values the
        // moving window still has to subtract.
        for (int i = 0; i < innen; ++i) linie[i] = px(i);
        int64_t s[4] = {0, 0, 0, 0};
        const auto dazu = [&](int i, int vz) {
            // Pixels outside the image count as transparent while the divisor stays n, so the blur
            // fades out at the borders.
            if (i < 0 || i >= innen) return;
            const QRgb c = linie[i];
            s[0] += vz * qAlpha(c);
            s[1] += vz * qRed(c);
            s[2] += vz * qGreen(c);
            s[3] += vz * qBlue(c);
        };
        // Fills the window around pixel 0. From there each step only drops one pixel and adds one,
        // which makes the cost independent of the radius: with r = 1 the window of pixels -1 to 1
        // moves on to 0 to 2.
        for (int i = -r; i <= r; ++i) dazu(i, 1);
        const int64_t n = 2 * r + 1;
        for (int i = 0; i < innen; ++i) {
            // Averaging is right because the channels are premultiplied, and colour and alpha are
            // divided by the same n, so no colour value exceeds its alpha.
            px(i) = qRgba(int(s[1] / n), int(s[2] / n), int(s[3] / n), int(s[0] / n));
            dazu(i - r, -1);
            dazu(i + r + 1, 1);
        }
    }
}

// Three box blurs approximate a normal blur of `sigma` pixels.
void weichzeichnen(QImage& bild, double sigma) {
    // Three boxes of width 2r + 1 have together the variance ((2r + 1)² - 1) / 4; set equal to
    // sigma² and solved for r this is the formula here. For sigma 4 it gives 3.53, rounded to 4.
    // The lower bound of 1 keeps a very small sigma from leaving the edge unblurred.
    const int r = std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
    for (int k = 0; k < 3; ++k) {
        boxPass(bild, r, true);
        boxPass(bild, r, false);
    }
}

struct GlowBild {
    QImage bild;
    QPointF versatz;  // of the image's top left from the shape's origin, in drawing units
};

// Guards `glowCache`, which can delete an entry at any insertion. Callers therefore copy the entry
// while they hold the lock instead of keeping a pointer.
QMutex glowSperre;
QCache<QString, GlowBild> glowCache(400);
// Atomic because it is raised outside the lock.
std::atomic<int> glowGemacht{0};

// ---- Symbols -----------------------------------------------------------------------

QPainterPath kreisForm(double d) {
    QPainterPath pfad;
    pfad.addEllipse(QPointF(0, 0), d / 2, d / 2);
    return pfad;
}

QPainterPath rechteckForm(double b, double h, double r) {
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(-b / 2, -h / 2, b, h), r, r);
    return pfad;
}

QPainterPath vieleckForm(const QList<QPointF>& punkte) {
    QPainterPath pfad;
    pfad.addPolygon(QPolygonF(punkte));
    // A polygon added to a path stays open; without closing it the outline would lack its last
    // edge.
    pfad.closeSubpath();
    return pfad;
}

// The unit vector of a plan direction with y growing downwards: 0 gives (0, -1), straight up, and
// 90 gives (1, 0), matching `richtungZu`.
QPointF einheit(double grad) {
    const double r = grad * M_PI / 180.0;
    return {std::sin(r), -std::cos(r)};
}

}  // namespace

void glowMalen(QPainter& p, const QString& schluessel, const QPainterPath& form, const QColor& farbe, double sigma,
               QPointF ort) {
    // Blurred at the device scale, so a zoomed plan keeps a smooth glow.
    const double skala = std::max(0.25, std::sqrt(std::abs(p.worldTransform().determinant())));
    // The shape itself is not part of the key, so `schluessel` must differ whenever `form` does.
    // The scale enters with three decimals. `ort` stays out, since the same picture serves every
    // place.
    const QString k = schluessel + u'|' + QString::number(farbe.rgba(), 16) + u'|' + QString::number(sigma) + u'|' +
                      QString::number(skala, 'f', 3);
    GlowBild kopie;
    {
        QMutexLocker sperre(&glowSperre);
        if (GlowBild* g = glowCache.object(k)) kopie = *g;
    }
    if (kopie.bild.isNull()) {
        // Three boxes of radius r spread a pixel by 3r. With sigma 4 at scale 1 r is 4, so the
        // margin of 12 units just holds the whole glow.
        const double rand = 3 * sigma;
        const QRectF r = form.boundingRect().adjusted(-rand, -rand, rand, rand);
        QImage bild(QSize(int(std::ceil(r.width() * skala)), int(std::ceil(r.height() * skala))),
                    QImage::Format_ARGB32_Premultiplied);
        bild.fill(Qt::transparent);
        {
            QPainter q(&bild);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(skala, skala);
            q.translate(-r.topLeft());
            q.fillPath(form, farbe);
        }
        // The image is measured in device pixels, so sigma grows with the scale as the shape did.
        weichzeichnen(bild, sigma * skala);
        // Set only after painting: a painter on an image that already has the ratio would apply it
        // in addition to the scaling above. Afterwards an image 60 pixels wide at scale 2 is drawn
        // 30 units wide.
        bild.setDevicePixelRatio(skala);
        kopie = GlowBild{bild, r.topLeft()};
        ++glowGemacht;
        // The picture was painted without the lock, so other threads aren't held up by the blur.
        // Two threads may then build the same glow, and the later insertion replaces the earlier
        // one. The cache owns the new object.
        QMutexLocker sperre(&glowSperre);
        glowCache.insert(k, new GlowBild(kopie));
    }
    p.drawImage(ort + kopie.versatz, kopie.bild);
}

int glowBilderGemacht() { return glowGemacht.load(); }

void _SymbolMaler::paint(QPainter& p, const QSizeF& groesse) const {
    const QString sym = symbol.isEmpty() ? QStringLiteral("kreis") : symbol;
    const bool lang = sym == u"leiste" || sym == u"stripe";
    // The long symbols are up to 1.7 S wide and normally reach beyond the given size. Compact, 1.7
    // × 0.58 is about 0.99, which brings them back inside the square.
    const double k = kompakt && lang ? 0.58 : (kompakt && sym == u"nebel" ? 0.95 : 1.0);
    const double S = std::min(groesse.width(), groesse.height()) * k;
    QPointF C(groesse.width() / 2, groesse.height() / 2);
    // Upright, the cloud reaches 1.01 S above the centre but the body only 0.25 S below it, so the
    // compact hazer moves down to sit nearer the middle.
    if (kompakt && sym == u"nebel") C.ry() += 0.33 * S;

    QColor glowFarbe = farbe;
    glowFarbe.setAlphaF(hervor ? 0.6f : 0.35f);
    const double sigma = hervor ? 7 : 4;
    const QPen umriss = hervor ? QPen(Qt::white, 2) : QPen(abgedunkelt(farbe, 0.35), 1);
    // Every shape below depends on nothing but the symbol and S, so these two, plus a name per
    // shape, suffice as the key of its glow.
    const QString grund = sym + u'|' + QString::number(S, 'f', 2);
    // The long symbols and the hazer turn; everything else stands upright.
    const bool gedreht = lang || sym == u"nebel";

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(C);
    // Each fill, outline and line is kept as a picture of its own: put in place one
    // after another they blend into what lies under them as the painting itself does.
    Schluessel basis;
    // Holds whatever the parts below depend on; a new property that changes the look has to be
    // added here. The angle enters only for symbols that turn, so an upright one keeps its
    // pictures when its fixture is turned.
    basis << QByteArrayLiteral("symbol") << sym << S << C.x() << C.y() << quint64(farbe.rgba64()) << double(hervor)
          << (gedreht ? winkel : 0.0) << double(kompakt) << double(ohnePlanFarbe);
    int nr = 0;
    QTransform drehung;
    if (gedreht) drehung.rotate(winkel);
    // `umfang` in the symbol's unturned coordinates, with room for the pen.
    const qsizetype basisLaenge = basis.bytes.size();
    // Room for the one number `teil` appends, so the buffer need not grow for each part.
    basis.bytes.reserve(basisLaenge + qsizetype(sizeof(double)));
    // Paints one part through the store. The turned extent goes to `gehaltenMalen`, which works in
    // the painter's upright coordinates, while `malen` draws unturned and is rotated inside.
    const auto teil = [&](const QRectF& umfang, MalSchritt malen) {
        // The running number tells the parts of one symbol apart, so equal keys must always lead
        // to the same parts in the same order. Cutting the key back afterwards leaves the shared
        // beginning for the next part.
        basis << double(nr++);
        gehaltenMalen(p, basis.bytes, drehung.mapRect(umfang), [&](QPainter& q) {
            q.save();
            if (gedreht) q.rotate(winkel);
            malen(q);
            q.restore();
        });
        basis.bytes.truncate(basisLaenge);
    };
    const auto glow = [&](const QString& name, const QPainterPath& form, const QColor& c) {
        // The glow picture reaches 3 sigma beyond the shape; the 2 units more leave room for
        // rounding and smoothing.
        const double r = 3 * sigma + 2;
        teil(form.boundingRect().adjusted(-r, -r, r, r),
             [&](QPainter& q) { glowMalen(q, grund + name, form, c, sigma, QPointF()); });
    };
    const auto fuellen = [&](const QPainterPath& form, const QBrush& b) {
        teil(form.boundingRect().adjusted(-1, -1, 1, 1), [&](QPainter& q) { q.fillPath(form, b); });
    };
    const auto umranden = [&](const QPainterPath& form, const QPen& stift) {
        // Half of the pen lies outside the path, and the extra 2 units hold its smoothed edge.
        const double w = stift.widthF() / 2 + 2;
        teil(form.boundingRect().adjusted(-w, -w, w, w), [&](QPainter& q) { q.strokePath(form, stift); });
    };
    // A shape with glow, fill and outline, in coordinates centred on C.
    const auto gfo = [&](const QString& name, const QPainterPath& form) {
        // The order counts: the glow lies under the fill, and the outline covers the fill's edge.
        glow(name, form, glowFarbe);
        fuellen(form, farbe);
        umranden(form, umriss);
    };
    const auto linien = [&](const QList<QLineF>& l, const QPen& stift) {
        const double w = stift.widthF() / 2 + 2;
        for (const QLineF& x : l)
            teil(QRectF(x.p1(), x.p2()).normalized().adjusted(-w, -w, w, w), [&](QPainter& q) {
                q.setPen(stift);
                q.drawLine(x);
            });
    };
    const auto scheibe = [&](QPointF m, double r, const QColor& c) {
        teil(QRectF(m - QPointF(r + 1, r + 1), m + QPointF(r + 1, r + 1)), [&](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(c);
            q.drawEllipse(m, r, r);
        });
    };

    if (sym == u"punkt") {
        gfo({}, kreisForm(0.38 * S));
    } else if (sym == u"ring") {
        const QPainterPath form = kreisForm(0.84 * S);
        glow({}, form, glowFarbe);
        // QColor made from a plain number ignores the alpha byte, so 0x1A1A1A is an opaque dark
        // grey. It gives the number inside the ring a dark ground.
        fuellen(form, QColor(0x1A1A1A));
        umranden(form, QPen(hervor ? QColor(Qt::white) : farbe, 0.12 * S));
    } else if (sym == u"quadrat") {
        gfo({}, rechteckForm(0.8 * S, 0.8 * S, 0.1 * S));
    } else if (sym == u"dreieck") {
        gfo({}, vieleckForm({{0, -0.46 * S}, {0.48 * S, 0.38 * S}, {-0.48 * S, 0.38 * S}}));
    } else if (sym == u"raute") {
        gfo({}, vieleckForm({{0, -0.48 * S}, {0.48 * S, 0}, {0, 0.48 * S}, {-0.48 * S, 0}}));
    } else if (sym == u"kreuz") {
        const double a = 0.32 * S;
        const QList<QLineF> l{{-a, -a, a, a}, {-a, a, a, -a}};
        // The wide strokes come first and the narrower ones on top, which leaves a border of 0.05
        // S on both sides. Both diagonals of one width are drawn before the next width, so no
        // border runs through the crossing.
        linien(l, QPen(hervor ? QColor(Qt::white) : abgedunkelt(farbe, 0.45), 0.24 * S, Qt::SolidLine, Qt::RoundCap));
        linien(l, QPen(farbe, 0.14 * S, Qt::SolidLine, Qt::RoundCap));
    } else if (sym == u"leiste") {
        gfo({}, rechteckForm(1.6 * S, 0.3 * S, 0.08 * S));
    } else if (sym == u"stripe") {
        const QPainterPath form = rechteckForm(1.7 * S, 0.28 * S, 0.07 * S);
        glow({}, form, glowFarbe);
        fuellen(form, QColor(0x242424));
        umranden(form, hervor ? QPen(Qt::white, 2) : QPen(farbe, 1.4));
        // Seven discs from -0.66 S to 0.66 S; with their radius they end at 0.72 S, inside the
        // strip's half width of 0.85 S.
        for (int i = -3; i <= 3; ++i) scheibe(QPointF(i * 0.22 * S, 0), 0.06 * S, farbe);
    } else if (sym == u"movinghead") {
        const QPainterPath kopf = rechteckForm(0.92 * S, 0.92 * S, 0.14 * S);
        // This symbol has two glows with the same colour and sigma. Without the names "k" and "l"
        // they would share a key, and the round head would get the square's glow.
        glow(QStringLiteral("k"), kopf, glowFarbe);
        fuellen(kopf, QColor(0x1A1A1A));
        umranden(kopf, QPen(hervor ? QColor(Qt::white) : farbe, 0.08 * S));
        gfo(QStringLiteral("l"), kreisForm(0.66 * S));
    } else if (sym == u"stativ") {
        QList<QLineF> beine;
        // Three legs 120° apart. With y growing downwards -90 points up, and 30 and 150 point down
        // to the right and left. The disc drawn afterwards hides the point where they meet.
        for (const double t : {-90.0, 30.0, 150.0}) {
            const double r = t * M_PI / 180.0;
            beine << QLineF(QPointF(), QPointF(std::cos(r), std::sin(r)) * 0.46 * S);
        }
        linien(beine, QPen(hervor ? QColor(Qt::white) : abgedunkelt(farbe, 0.2), 0.08 * S, Qt::SolidLine, Qt::RoundCap));
        gfo({}, kreisForm(0.44 * S));
    } else if (sym == u"nebel") {
        const QColor nebel = ohnePlanFarbe ? QColor(0xB4B2A9) : farbe;
        const QPainterPath koerper = rechteckForm(0.5 * S, 0.5 * S, 0.07 * S);
        // The hazer glows only while highlighted. Its glow uses `nebel`, since that may differ
        // from the colour in `glowFarbe`.
        if (hervor) {
            QColor g = nebel;
            g.setAlphaF(0.6f);
            glow({}, koerper, g);
        }
        struct Wolke {
            double x, y, r, deckung;
        };
        // Four puffs from the body upwards, their cover falling from 0.95 to 0.65, so the cloud
        // thins out. Each gets a slightly larger dark disc under it at 0.6 of its cover, which
        // sets it off from a light ground.
        for (const Wolke& w : {Wolke{0, -0.42, 0.13, 0.95}, Wolke{-0.15, -0.62, 0.17, 0.85},
                               Wolke{0.15, -0.64, 0.15, 0.80}, Wolke{0, -0.86, 0.15, 0.65}}) {
            QColor schatten(0x3A3A38);
            schatten.setAlphaF(float(w.deckung * 0.6));
            scheibe(QPointF(w.x * S, w.y * S), w.r * S + 0.8, schatten);
            QColor c = nebel;
            c.setAlphaF(float(w.deckung));
            scheibe(QPointF(w.x * S, w.y * S), w.r * S, c);
        }
        fuellen(koerper, nebel);
        umranden(koerper, hervor ? QPen(Qt::white, 2) : QPen(QColor(0x5F5E5A), 1));
    } else {
        // Also catches unknown keys, in line with `symbolArt`, which treats them as a circle.
        gfo({}, kreisForm(S));
    }
    p.restore();
}

bool _SymbolMaler::shouldRepaint(const _SymbolMaler& alt) const {
    // Compares the fields that `paint` reads; one added there belongs here as well.
    return symbol != alt.symbol || farbe != alt.farbe || hervor != alt.hervor || winkel != alt.winkel ||
           kompakt != alt.kompakt || ohnePlanFarbe != alt.ohnePlanFarbe;
}

void _RichtungMaler::paint(QPainter& p, const QSizeF&) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Strahl& s : strahlen) {
        // A beam shorter than its symbol would vanish under it, so at least 14 units show: with an
        // edge of 15 and a length of 20, L becomes 29.
        const double L = std::max(s.laenge, s.rand + 14);
        const QPointF a = einheit(s.winkel - 18), b = einheit(s.winkel + 18), u = einheit(s.winkel);
        QPainterPath kegel;
        kegel.moveTo(s.ort + a * s.rand);
        kegel.lineTo(s.ort + a * (L + 8));
        kegel.lineTo(s.ort + b * (L + 8));
        kegel.lineTo(s.ort + b * s.rand);
        kegel.closeSubpath();
        // The gradient ends 4 units behind the cone, so its far edge is almost, but not fully,
        // transparent: at L = 88 it still has 4 % of the 0.42.
        QRadialGradient verlauf(s.ort, L + 12);
        QColor innen = s.farbe, aussen = s.farbe;
        innen.setAlphaF(0.42f);
        aussen.setAlphaF(0);
        verlauf.setColorAt(0, innen);
        verlauf.setColorAt(1, aussen);
        QColor linie = s.farbe;
        linie.setAlphaF(0.9f);
        const QPen stift(linie, 1.6, Qt::SolidLine, Qt::RoundCap);
        const QPointF spitze = s.ort + u * L;
        // The arrow's strokes run back from the tip at 150° to either side, which is 30° off the
        // stem.
        const QLineF stiel(s.ort + u * s.rand, spitze), links(spitze, spitze + einheit(s.winkel + 150) * 7),
            rechts(spitze, spitze + einheit(s.winkel - 150) * 7);
        // A cone spans some sixty lines: in bands (see `inBaendern`).
        const QRectF umfang = kegel.boundingRect().united(QRectF(stiel.p1(), stiel.p2()).normalized()).adjusted(-2, -2, 2, 2);
        // A beam changes only when its fixture does: the cone, the stem and the arrow's
        // two strokes are kept as pictures, each of its own (see `_SymbolMaler::paint`).
        Schluessel basis;
        basis << QByteArrayLiteral("strahl") << quint64(s.farbe.rgba64()) << s.laenge << s.ort.x() << s.ort.y()
              << s.rand << s.winkel;
        const qsizetype basisLaenge = basis.bytes.size();
        basis.bytes.reserve(basisLaenge + qsizetype(sizeof(double)));
        const auto teil = [&](double nr, const QRectF& r, MalSchritt malen) {
            basis << nr;
            gehaltenMalen(p, basis.bytes, r, malen);
            basis.bytes.truncate(basisLaenge);
        };
        // The cone is painted first, so that the stem and the arrow lie on top of it. Its number 0
        // and the 1 to 3 of the lines keep the four pictures of one beam apart.
        teil(0, umfang, [&](QPainter& q) { inBaendern(q, umfang, [&] { q.fillPath(kegel, verlauf); }); });
        double nr = 1;
        for (const QLineF& l : {stiel, links, rechts})
            teil(nr++, QRectF(l.p1(), l.p2()).normalized().adjusted(-2, -2, 2, 2), [&](QPainter& q) {
                q.setPen(stift);
                q.drawLine(l);
            });
    }
    p.restore();
}

namespace {

// Guards `nachtCache`, which holds up to six stage pictures, one for each combination of size,
// highlight, kind and scale.
QMutex nachtSperre;
QCache<QString, QImage> nachtCache(6);

}  // namespace

// The stage changes only with its size, highlight and kind, while marks and beams over
// it repaint on every frame of a drag: it is painted once into an image and kept.
void _NachtBuehneMaler::paint(QPainter& p, const QSizeF& groesse) const {
    // The root of the determinant is the zoom whatever the rotation: doubled in both directions
    // gives 4, so 2. The floor of 0.25 keeps a tiny or degenerate transform from producing an
    // image without pixels.
    const double skala = std::max(0.25, std::sqrt(std::abs(p.worldTransform().determinant())));
    // No highlight leaves its field empty, which no colour's hexadecimal text can be. `massstab`
    // is included because the widths and distances on the stage scale with it.
    const QString k = QString::number(mass.breite) + u'|' + QString::number(mass.hoehe) + u'|' +
                      QString::number(mass.massstab) + u'|' + (hervor ? QString::number(hervor->rgba(), 16) : QString()) +
                      u'|' + QString::number(ausPdf) + u'|' + QString::number(skala, 'f', 3);
    QImage bild;
    {
        QMutexLocker sperre(&nachtSperre);
        if (QImage* i = nachtCache.object(k)) bild = *i;
    }
    if (bild.isNull()) {
        bild = QImage(QSize(int(std::ceil(mass.breite * skala)), int(std::ceil(mass.hoehe * skala))),
                      QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents and must be cleared before something is blended into
        // it.
        bild.fill(Qt::transparent);
        {
            QPainter q(&bild);
            q.scale(skala, skala);
            malenOhneAblage(q, groesse);
        }
        bild.setDevicePixelRatio(skala);
        QMutexLocker sperre(&nachtSperre);
        nachtCache.insert(k, new QImage(bild));
    }
    p.drawImage(QPointF(0, 0), bild);
}

void _NachtBuehneMaler::malenOhneAblage(QPainter& p, const QSizeF&) const {
    const double W = mass.breite, H = mass.hoehe, s = mass.massstab;
    // Everything is laid out from these two: the stage ends at e, 120 scaled units above the lower
    // edge, and the wings are b wide on both sides.
    const double e = H - 120 * s, b = 56 * s;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, W, H), QColor(0x141416));
    // Over a PDF plan only the ground and the highlight frame are painted, so no drawn stage shows
    // behind it. The early return needs its own restore().
    if (ausPdf) {
        if (hervor) {
            p.setPen(QPen(*hervor, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 1, W - 2, H - 2));
        }
        p.restore();
        return;
    }
    const auto weiss = [](int alpha) { return QColor(255, 255, 255, alpha); };
    for (const double x0 : {0.0, W - b}) {
        const QRectF gasse(x0, 0, b, e);
        p.fillRect(gasse, QColor(0x1B1B1E));
        // The clip lasts only until the matching restore(), so it doesn't cut off what follows.
        p.save();
        p.setClipRect(gasse);
        p.setPen(QPen(weiss(0x12), 1));
        // The lines fall at 45° over the full height e. The first start e to the left, so that
        // they also cover the lower left corner, and the clip cuts what sticks out.
        for (double g = -e; g < b + e; g += 9 * s) p.drawLine(QPointF(x0 + g, 0), QPointF(x0 + g + e, e));
        p.restore();
    }
    p.fillRect(QRectF(b, 0, W - 2 * b, e), QColor(0x2A2724));
    p.setPen(QPen(weiss(0x0D), 1));
    for (double x = b + 14 * s; x < W - b; x += 14 * s) p.drawLine(QPointF(x, 0), QPointF(x, e));
    p.setPen(QPen(weiss(0x24), 1));
    // Dashes of 5 units every 10: 4 to 9, 14 to 19 and so on, the last one cut at e.
    for (double t = 4; t < e; t += 10) p.drawLine(QPointF(W / 2, t), QPointF(W / 2, std::min(t + 5, e)));
    if (hervor) {
        // The rectangle is drawn in by 1, half of the pen, so the frame stays within the stage
        // floor.
        p.setPen(QPen(*hervor, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(b + 1, 1, W - 2 * b - 2, e - 2));
    }
    p.setPen(QPen(QColor(0xB4B2A9), 3));
    p.drawLine(QPointF(b - 10 * s, e), QPointF(W - b + 10 * s, e));
    // A pen of width 0 is cosmetic in Qt: one device pixel at any zoom.
    p.setPen(QPen(weiss(0x1F), 0));
    p.setBrush(QColor(0x1D1D21));
    p.drawRoundedRect(QRectF(QPointF(b + 30 * s, e + 14 * s), QPointF(W - b - 30 * s, H - 55 * s)), 6 * s, 6 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A2526));
    int n = 0;
    // Rows of seats from top to bottom. At scale 1 they start 43, 34, 25, 16 and 7 units above the
    // lower edge, the last one ending 3 units above it.
    for (double y = H - 43 * s; y + 4 * s < H - 2; y += 9 * s, ++n) {
        // Each row further down begins 6 scaled units further out, 76, 70, 64 for b = 56 at scale
        // 1, but never nearer than 4 to the edge.
        const double m = std::max(4.0, b + 20 * s - 6 * s * n);
        for (double x = m; x + 6 * s < W - m; x += 9 * s) {
            // q runs from -1 at the left edge over 0 in the middle to 1 on the right. Its square
            // lifts the outer seats by up to 6 scaled units, which bends the rows towards the
            // stage.
            const double q = (x - W / 2) / (W / 2);
            p.drawRoundedRect(QRectF(x, y - 6 * s * q * q, 6 * s, 4 * s), 1.5 * s, 1.5 * s);
        }
    }
    p.restore();
}

namespace {

// A text's width and the line height at the measuring size, kept per thread for the
// font last measured: a plan writes the same few channel numbers at every repaint, and
// laying each out to measure it cost a tenth of the marks.
QSizeF gemessen(const QFont& schrift, const QString& text) {
    thread_local QFont fuer;
    thread_local QHash<QString, QSizeF> masse;
    // Another font makes all stored sizes wrong, so they are dropped together. The limit of 4096
    // keeps the table from growing without end.
    if (masse.isEmpty() || !(fuer == schrift) || masse.size() > 4096) {
        fuer = schrift;
        masse.clear();
    }
    const auto it = masse.constFind(text);
    if (it != masse.cend()) return *it;
    const QFontMetricsF m(schrift);
    // At least 1 in both directions, because the caller divides by these sizes and an empty text
    // has no width.
    return *masse.insert(text, QSizeF(std::max(1.0, m.horizontalAdvance(text)), std::max(1.0, m.height())));
}

// The text scaled, proportions kept, to fill the box, centred.
void eingepasstSchreiben(QPainter& p, const QString& text, const QRectF& box, const QColor& farbe) {
    // A mark so small that the margins use it up gets no number; at a size of 4 the circle's box
    // is already empty.
    if (box.width() <= 0 || box.height() <= 0) return;
    QFont schrift = p.font();
    schrift.setPixelSize(32);  // measured large, drawn scaled
    schrift.setWeight(QFont::ExtraBold);
    const QSizeF mass = gemessen(schrift, text);
    const double b = mass.width(), h = mass.height();
    // The tighter direction decides: a text of 40 × 38 in a box of 20 × 20 is scaled by 0.5, not
    // by 0.53.
    const double k = std::min(box.width() / b, box.height() / h);
    p.save();
    p.translate(box.center());
    p.scale(k, k);
    p.setFont(schrift);
    p.setPen(farbe);
    p.drawText(QRectF(-b / 2, -h / 2, b, h), Qt::AlignCenter, text);
    p.restore();
}

}  // namespace

// The mark fills the square from 0 to `groesse` in the painter's coordinates, so the caller moves
// the painter to the place first.
void lichtMarkeMalen(QPainter& p, const Fixture& f, const LichtMarkeAngaben& a) {
    const QString nummer = f.channel.trimmed().isEmpty() ? QStringLiteral("\u00B7") : f.channel.trimmed();
    // The symbol given in `a` goes before the fixture's own, and the circle stands in when neither
    // names one.
    const QString symbol = a.symbol ? *a.symbol : (f.planSymbol.isEmpty() ? QStringLiteral("kreis") : f.planSymbol);
    const double g = a.groesse;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The glow, the disc and its outline are kept as pictures of their own (see
    // `_SymbolMaler::paint`).
    Schluessel basis;
    // Angle and symbol are left out since this key serves only the circle, which looks the same in
    // each direction.
    basis << QByteArrayLiteral("marke") << g << quint64(a.farbe.rgba64()) << double(a.hervor);
    const qsizetype basisLaenge = basis.bytes.size();
    basis.bytes.reserve(basisLaenge + 16);
    const auto teil = [&](const QByteArray& name, const QRectF& umfang, MalSchritt malen) {
        basis << name;
        gehaltenMalen(p, basis.bytes, umfang, malen);
        basis.bytes.truncate(basisLaenge);
    };
    // The number is written directly: glyphs drawn into a transparent picture are
    // smoothed otherwise than on the plan.
    const auto nummerSchreiben = [&](const QRectF& box, const QColor& farbe) { eingepasstSchreiben(p, nummer, box, farbe); };
    if (symbol == u"kreis") {
        QPainterPath kreis;
        kreis.addEllipse(QRectF(0, 0, g, g));
        QColor schatten = a.farbe;
        schatten.setAlphaF(a.hervor ? 0.7f : 0.45f);
        // A shadow's blur radius r is a normal blur of sigma 0.577 r + 0.5.
        const double r = a.hervor ? 14 : 9;
        // For the normal mark r = 9 gives sigma 5.7 and a margin of 19.1, so the kept picture
        // holds the full glow with 2 units to spare.
        const double sigma = 0.57735 * r + 0.5, w = 3 * sigma + 2;
        teil(QByteArrayLiteral("glow"), QRectF(-w, -w, g + 2 * w, g + 2 * w), [&](QPainter& q) {
            glowMalen(q, QStringLiteral("marke|") + QString::number(g, 'f', 2), kreis, schatten, sigma, QPointF());
        });
        teil(QByteArrayLiteral("scheibe"), QRectF(-1, -1, g + 2, g + 2), [&](QPainter& q) { q.fillPath(kreis, a.farbe); });
        const QPen rand = a.hervor ? QPen(Qt::white, 2) : QPen(abgedunkelt(a.farbe, 0.35), 1);
        teil(QByteArrayLiteral("rand"), QRectF(-3, -3, g + 6, g + 6), [&](QPainter& q) { q.strokePath(kreis, rand); });
        // Written last, so that it lies on the disc and its outline.
        nummerSchreiben(QRectF(2, 2, g - 4, g - 4), _schriftAuf(a.farbe));
    } else {
        _SymbolMaler{symbol, a.farbe, a.hervor, a.winkel.value_or(0), a.kompakt, !f.planFarbe}.paint(p, QSizeF(g, g));
        if (symbolMitNummer(symbol)) {
            // Margins as shares of the size: at 28 units 0.16 is 4.5. The moving head takes more
            // on all sides because its number stands on the smaller round head, and the triangle
            // more at the top, where it is too narrow for digits.
            QMarginsF innen(0.16, 0.16, 0.16, 0.10);
            if (symbol == u"movinghead") innen = QMarginsF(0.24, 0.24, 0.24, 0.24);
            else if (symbol == u"dreieck") innen = QMarginsF(0.16, 0.34, 0.16, 0.10);
            const QRectF box = QRectF(0, 0, g, g).marginsRemoved(innen * g);
            // The ring is dark inside, so its number takes the plan colour; the other numbered
            // symbols are filled with that colour and need a contrasting one.
            nummerSchreiben(box, symbol == u"ring" ? a.farbe : _schriftAuf(a.farbe));
        }
    }
    p.restore();
}

bool _NachtBuehneMaler::shouldRepaint(const _NachtBuehneMaler& alt) const {
    return mass.breite != alt.mass.breite || mass.hoehe != alt.mass.hoehe || hervor != alt.hervor || ausPdf != alt.ausPdf;
}

}  // namespace kulisso
