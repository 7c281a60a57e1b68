/*
 * Paints a ground plan with QPainter as a preview, as an editor view with its working marks, and
 * as a small stage picture, along with two little box and cross symbols. An element's colours and
 * opacity become a brush and a pen, the painter is turned about the centre of the element's
 * bounds, and the form is then drawn in plan units. Preview and editor share one drawing routine
 * steered by a flag, while the small picture has its own. The editor's paint stores the two page
 * scales first, because the selection handles drawn later size themselves by them.
 */
#include "utils/grundbuehne/gb_painter.h"

#include "utils/grundbuehne/gb_masse.h"
#include "utils/grundbuehne/theater_shapes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kulisso {

namespace {

constexpr double kPiMaler = std::numbers::pi;

// fromRgba keeps the alpha byte of the value. The plain QColor constructor for such a value would
// drop it and make the colour opaque.
QColor argb(uint32_t v) { return QColor::fromRgba(v); }

// Replaces the alpha of the colour instead of multiplying it, so a half transparent colour given
// 0.9 ends up at 0.9.
QColor mitAlpha(QColor c, double a) {
    c.setAlphaF(float(a));
    return c;
}

// The visible part of the painter's device in the painter's present coordinates; none
// when it cannot be told (a device without a size and no clip).
std::optional<QRectF> sichtbar(const QPainter& p) {
    if (p.hasClipping()) return p.clipBoundingRect();
    if (!p.device() || p.device()->width() <= 0 || p.device()->height() <= 0) return std::nullopt;
    bool umkehrbar = false;
    // The device rectangle is mapped back through the inverse transform. Under a rotation the
    // result is the bounding box of the turned rectangle, so it can be larger than the visible
    // part but does not cut any of it off.
    const QTransform inv = p.transform().inverted(&umkehrbar);
    // A transform that cannot be inverted, such as a scale of zero, gives no answer. The dashed
    // line then goes without clipping.
    if (!umkehrbar) return std::nullopt;
    return inv.mapRect(QRectF(0, 0, p.device()->width(), p.device()->height()));
}

// Clips the segment a + t (b − a) to `r` (Liang–Barsky); false when nothing is inside.
bool segmentImRechteck(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1) {
    // Each edge of `r` moves the entry t0 up or the exit t1 down, depending on whether the segment
    // runs into or out of that edge. From (0,0) to (100,0) with `r` spanning x 20 to 60 and y −10
    // to 10, the left edge gives t0 = 0.2 and the right edge t1 = 0.6.
    t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double pp[4] = {-dx, dx, -dy, dy};
    const double qq[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge, so there is no crossing to compute and the
        // division below would be by zero. It is either wholly outside this edge or not limited by
        // it.
        if (pp[i] == 0) {
            if (qq[i] < 0) return false;
            continue;
        }
        const double t = qq[i] / pp[i];
        if (pp[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return std::isfinite(t0) && std::isfinite(t1);
}

constexpr double kMaxStriche = 20000;

QFont schriftInEinheiten(const QPainter& p, double groesse, int gewicht = QFont::Normal) {
    QFont f;
    const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
    f.setPointSizeF(groesse * 72.0 / std::max(dpi, 1));
    f.setWeight(QFont::Weight(gewicht));
    return f;
}

// Drops the sign and rounds halves up, so −2.5 reads "3".
QString gerundet(double v) { return QString::number(std::llround(std::abs(v))); }

QPainterPath geschlossen(const QList<QPointF>& pts) {
    QPainterPath path;
    if (pts.isEmpty()) return path;
    path.moveTo(pts.first());
    for (qsizetype i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
    path.closeSubpath();
    return path;
}

// The stroke is centred on the path, so half of it lies inside the form. Filling first keeps that
// half visible.
void fuellenUndUmreissen(QPainter& p, const QPainterPath& path, const QBrush& fill, const QPen& stroke, bool noFill) {
    if (!noFill) p.fillPath(path, fill);
    p.strokePath(path, stroke);
}

// The modulo leads the last point back to the first. Each edge is dashed on its own, so every
// corner starts with a dash. An empty list draws nothing, and a single point gives an edge of
// length zero, which drawDashedLine skips.
void gestricheltGeschlossen(QPainter& p, const QList<QPointF>& pts, const QPen& pen, double dash, double gap) {
    for (qsizetype i = 0; i < pts.size(); ++i) drawDashedLine(p, pts[i], pts[(i + 1) % pts.size()], pen, dash, gap);
}

// The order round the box matters: gestricheltGeschlossen joins neighbours in the list, and any
// order that skips a corner would draw diagonals.
QList<QPointF> eckenImUhrzeigersinn(const QRectF& b) {
    return {b.topLeft(), b.topRight(), b.bottomRight(), b.bottomLeft()};
}

// The ring is centred on the rim of the disc, so the mark reaches r + ringBreite / 2. The painter
// is left with the white pen and no brush, and callers have to set their own before drawing on.
void punktMitRing(QPainter& p, QPointF m, double r, const QColor& fuellung, double ringBreite) {
    p.setPen(Qt::NoPen);
    p.setBrush(fuellung);
    p.drawEllipse(m, r, r);
    p.setPen(QPen(Qt::white, ringBreite));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, r, r);
}

}  // namespace

// ---- Paints and element drawing ------------------------------------------------------

QColor mitDeckkraft(int64_t farbe, double opacity) {
    // Only the lower 32 bits of `farbe` count, and their alpha byte is overwritten by the opacity:
    // 0x80FF0000 with an opacity of 0.5 gives alpha 0.5, not 0.25. An opacity that is not finite
    // counts as fully opaque.
    QColor c = QColor::fromRgba(uint32_t(farbe));
    c.setAlphaF(float(std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0));
    return c;
}

QBrush elemFuellung(const StageElem& e) { return QBrush(mitDeckkraft(e.fillColor, e.opacity)); }

// Flat caps end a line exactly at its end points, and mitre joins keep the corners of rectangles
// and polygons sharp.
QPen elemStift(const StageElem& e) {
    QPen pen(mitDeckkraft(e.strokeColor, e.opacity), strokeWidthBegrenzt(e.strokeWidth));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Places the dashes by hand, counted from `from`, and computes just those near the visible part.
// The pattern therefore stays in place when the view moves, and a long line at high zoom costs no
// more than what is seen of it.
void drawDashedLine(QPainter& p, QPointF from, QPointF to, const QPen& pen, double dash, double gap) {
    const double L = std::hypot(to.x() - from.x(), to.y() - from.y());
    // Written as a negation so that a length of NaN is turned away together with zero.
    if (!(L > 0) || !std::isfinite(L)) return;
    double t0 = 0, t1 = 1;
    if (const auto r = sichtbar(p)) {
        // The margin lets a dash that starts just outside the visible part, or whose thickness
        // reaches into it, still be drawn.
        const double rand = pen.widthF() + dash;
        if (!segmentImRechteck(from, to, r->adjusted(-rand, -rand, rand, rand), t0, t1)) return;
    }
    const double periode = dash + gap;
    // A period of zero would divide by zero below, and a negative one would run the dashes
    // backwards.
    if (!(periode > 0)) return;
    // Rounds the start down to a whole period so that the first dash keeps its place in the
    // pattern. With L = 1000, a period of 9 and t0 = 0.2, 200 / 9 rounds down to 22 and s0 is 198,
    // the start of the dash that covers 200.
    const double s0 = std::floor(t0 * L / periode) * periode, s1 = t1 * L;
    const QPointF richtung = (to - from) / L;
    p.setPen(pen);
    // Beyond the limit the visible part is drawn as one solid line. With a period of 9 this
    // happens above 180000 visible units.
    if ((s1 - s0) / periode > kMaxStriche) {
        p.drawLine(from + richtung * (t0 * L), from + richtung * s1);
        return;
    }
    const auto n = qint64(std::ceil((s1 - s0) / periode));
    for (qint64 i = 0; i <= n; ++i) {
        // Multiplying the index instead of adding up periods keeps rounding errors from growing
        // along the line. The last dash is cut off at L so that it does not run past `to`.
        const double s = s0 + double(i) * periode;
        if (s >= s1 || s >= L) break;
        p.drawLine(from + richtung * s, from + richtung * std::min(s + dash, L));
    }
}

// The head's two rear corners lie 10 units back from the tip, turned 0.5 radians to either side.
// For a line ending at (100,0) from the left they are near (91.2, 4.8) and (91.2, −4.8). When both
// points coincide, atan2 gives 0 and the head points right.
void drawArrowHead(QPainter& p, QPointF from, QPointF to, const QColor& farbe) {
    const double th = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPainterPath k;
    k.moveTo(to);
    k.lineTo(to - 10 * QPointF(std::cos(th - 0.5), std::sin(th - 0.5)));
    k.lineTo(to - 10 * QPointF(std::cos(th + 0.5), std::sin(th + 0.5)));
    k.closeSubpath();
    p.fillPath(k, farbe);
}

namespace {

void zeichneBild(QPainter& p, const StageElem& e, const QRectF& rahmen, const QPen& stroke, const GbBilder& images,
                 bool editor) {
    const auto it = images.constFind(e.id);
    // Without a usable picture a faint box takes its place. The editor adds a small symbol to it
    // and, further down, the element's outline.
    if (it == images.constEnd() || it->isNull()) {
        p.setPen(QPen(argb(0x33FFFFFF), 0.5));
        p.setBrush(argb(editor ? 0x0DFFFFFF : 0x0FFFFFFF));
        p.drawRect(rahmen);
        if (editor) {
            const QPointF c = rahmen.center();
            p.setPen(QPen(argb(0x4DFFFFFF), 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 8.0, 8.0);
            p.drawLine(c + QPointF(-4, -2), c + QPointF(0, -5));
            p.drawLine(c + QPointF(0, -5), c + QPointF(4, -2));
            p.drawRect(QRectF(c.x() - 5, c.y() + 2 - 3, 10, 6));
        }
    } else {
        p.save();
        // Multiplies into the painter's present opacity, so an opacity set by the caller still
        // counts. The restore must come before the outline is drawn, because `stroke` already
        // carries the element's opacity and would otherwise be faded twice.
        p.setOpacity(p.opacity() * (std::isfinite(e.opacity) ? std::clamp(e.opacity, 0.0, 1.0) : 1.0));
        p.setRenderHint(QPainter::SmoothPixmapTransform, editor);
        p.drawImage(rahmen, *it);
        p.restore();
        if (!editor) return;
    }
    if (editor) {
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rahmen);
    }
}

}  // namespace

// Expects the painter to be in plan space and already turned for the element; it applies no
// rotation itself. `editor` chooses the bounds function as well as details such as rounded
// corners, and an element without bounds is skipped by the cases that need them.
void drawShape(QPainter& p, const StageElem& e, const QBrush& fill, const QPen& stroke, const GbBilder& images,
               bool editor) {
    const auto grenzen = [&] { return editor ? elemBounds(e) : vorschauBounds(e); };
    switch (e.type) {
    case StageElemType::rect: {
        const auto b = grenzen();
        if (!b) return;
        // A library shape is the same object in the editor, the library's cards and the
        // exports: a door drawn there as a filled square would read as a block.
        if (e.preset && drawTheaterShape(p, *b, *e.preset, fill, stroke)) return;
        // Reached for plain rectangles and for presets that drawTheaterShape declines. Fill and
        // outline are separate passes, so noFill drops the fill and leaves the outline.
        p.setPen(Qt::NoPen);
        if (!e.noFill) {
            p.setBrush(fill);
            if (editor) p.drawRoundedRect(*b, 2, 2);
            else p.drawRect(*b);
        }
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        if (editor) p.drawRoundedRect(*b, 2, 2);
        else p.drawRect(*b);
        return;
    }
    case StageElemType::circle: {
        const auto b = grenzen();
        if (!b) return;
        p.setPen(Qt::NoPen);
        if (!e.noFill) {
            p.setBrush(fill);
            p.drawEllipse(*b);
        }
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(*b);
        return;
    }
    case StageElemType::line: {
        // The bounds serve as a test here; the line itself runs between the element's own end
        // points.
        if (!grenzen()) return;
        const QPointF a(e.x1.value_or(0), e.y1.value_or(0)), z(e.x2.value_or(0), e.y2.value_or(0));
        p.setPen(stroke);
        p.drawLine(a, z);
        if (editor && e.isConnector) drawArrowHead(p, a, z, stroke.color());
        return;
    }
    case StageElemType::text:
        zeichneElemText(p, e, stroke.color());
        return;
    case StageElemType::image: {
        const auto b = grenzen();
        if (b) zeichneBild(p, e, *b, stroke, images, editor);
        return;
    }
    // In the editor an arc is an open quadratic curve from the first point to the third. The
    // second is its control point, which the curve bends towards without touching it in general.
    case StageElemType::arc:
        if (editor) {
            const QList<QPointF> pts = elemPunkte(e);
            if (pts.size() < 3) return;
            QPainterPath k;
            k.moveTo(pts[0]);
            k.quadTo(pts[1], pts[2]);
            p.strokePath(k, stroke);
            return;
        }
        [[fallthrough]];
    default: {
        const QList<QPointF> pts = elemPunkte(e);
        if (pts.isEmpty()) return;
        fuellenUndUmreissen(p, geschlossen(pts), fill, stroke, e.noFill);
        return;
    }
    }
}

// ---- Preview -----------------------------------------------------------------------------

void GBPreviewPainter::paint(QPainter& p, QSizeF size) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // With `hell_` set nothing is filled, and whatever the caller has painted underneath shows
    // through.
    if (!hell_) p.fillRect(QRectF(QPointF(0, 0), size), argb(0xFF2C2C2A));
    const double W = plan_.baseW(), H = plan_.baseH();
    const QRectF r = gbZeichenflaeche(plan_, size);
    // The clip has to be set before the move and the scale, since `r` is in the caller's units.
    // Intersecting keeps a clip the caller has set, and the dashed lines read the result as their
    // visible part.
    p.setClipRect(r, Qt::IntersectClip);
    p.translate(r.topLeft());
    p.scale(r.width() / W, r.height() / H);
    for (const StageElem& e : plan_.elems) _drawElem(p, e);
    // The stage outline is drawn over the elements, and only for plans without a page ratio of
    // their own. Its numbers are fractions of a 420 by 700 page, or 700 by 420 when lying, so on a
    // page of exactly that size it starts at (75, 40) or (40, 25).
    if (!(plan_.seitenVerhaeltnis > 0)) {
        const QRectF buehne = plan_.isPortrait()
                                  ? QRectF(75.0 / 420 * W, 40.0 / 700 * H, 320.0 / 420 * W, 620.0 / 700 * H)
                                  : QRectF(40.0 / 700 * W, 25.0 / 420 * H, 620.0 / 700 * W, 320.0 / 420 * H);
        p.setPen(QPen(argb(0x1AFFFFFF), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(buehne);
    }
    p.restore();
}

void GBPreviewPainter::_drawElem(QPainter& p, const StageElem& e) const {
    if (ebeneVersteckt(plan_, e.layerId)) return;
    const QBrush fill = elemFuellung(e);
    const QPen stroke = elemStift(e);
    // `b` stays empty when there is no rotation, when it is not finite or when the element has no
    // bounds. The same `b` decides about save and restore, which keeps the two paired.
    std::optional<QRectF> b;
    if (e.rotation != 0 && std::isfinite(e.rotation)) b = vorschauBounds(e);
    if (b) {
        p.save();
        p.translate(b->center());
        // The plan holds rotations in radians and QPainter takes degrees. The moves before and
        // after the turn make the centre of the bounds its fixed point.
        p.rotate(e.rotation * 180.0 / kPiMaler);
        p.translate(-b->center());
    }
    drawShape(p, e, fill, stroke, images_, false);
    if (b) p.restore();
}

// ---- Editor ---------------------------------------------------------------------------------

bool gbElemTrifft(const StageElem& e, const QRectF& r, double proEinheit) {
    // Answers true whenever the extent is unknown, so an element is drawn once too often rather
    // than left out.
    const auto b = elemBounds(e);
    if (!b) return true;
    // The handles reach 4 units and a ring beyond the bounds, the rotation knob some 50
    // pixels above them; turned, all of it within the circle around the centre.
    const double rand = std::abs(e.strokeWidth) + 10 + 60 / std::max(proEinheit, 0.01);
    // Half the diagonal is the radius that holds the element at any rotation. For a 30 by 40
    // element with a stroke of 2 and one pixel per unit, the margin is 72 and the radius 25 + 72 =
    // 97.
    const double halb = std::hypot(b->width(), b->height()) / 2 + rand;
    if (!std::isfinite(halb)) return true;
    const QPointF c = b->center();
    return QRectF(c.x() - halb, c.y() - halb, 2 * halb, 2 * halb).intersects(r);
}

// Works in three nested painter states: the widget's pixels, the page after pan and zoom, and plan
// units after the page scale. Every way out has to undo all three. The size badge is drawn after
// the inner two are restored and therefore keeps its size at any zoom.
void GBEditorPainter::paint(QPainter& p, QSizeF S) {
    // Over a kept picture the background and the elements before `ersterElem` are in it.
    const bool unterlage = b_.ersterElem <= 0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (unterlage) p.fillRect(QRectF(QPointF(0, 0), S), argb(0xFF1E1E1E));
    p.save();
    // The pan is a fraction of the widget's size, so 0.1 moves an 800 pixel wide view by 80
    // pixels. Because the move comes before the scale, the zoom does not multiply it.
    p.translate(b_.pan.x() * S.width(), b_.pan.y() * S.height());
    const double zoom = b_.zoom;
    p.scale(zoom, zoom);
    const double W = plan_.baseW(), H = plan_.baseH();
    // Must be set before any element is drawn, since the handles and the badge read these members.
    scaleX_ = S.width() / W;
    scaleY_ = S.height() / H;

    const QRectF seite(QPointF(0, 0), S);
    if (unterlage) {
        // Dividing by the zoom keeps the border 2 pixels wide on screen.
        p.setPen(QPen(argb(0xE66A5ACD), 2 / zoom));
        p.setBrush(argb(0xFF262626));
        p.drawRect(seite);

        // Grid, in view space.
        const double eps = 1e-9 * std::max(S.width(), S.height());
        if (b_.snapToGrid) {
            p.setPen(Qt::NoPen);
            p.setBrush(argb(0x14FFFFFF));
            const double sx = 10 * scaleX_, sy = 10 * scaleY_;
            // With a spacing of zero the loop conditions would stay true for ever, and a tiny one
            // would draw an enormous number of dots. The lines below have the same guard.
            if (sx > 0.05 && sy > 0.05)
                for (int j = 0; j * sy <= S.height() + eps; ++j)
                    for (int i = 0; i * sx <= S.width() + eps; ++i) p.drawEllipse(QPointF(i * sx, j * sy), 0.6, 0.6);
            p.setPen(QPen(argb(0x0FFFFFFF), 0.5));
            const double lx = 50 * scaleX_, ly = 50 * scaleY_;
            if (lx > 0.05)
                for (int i = 0; i * lx <= S.width() + eps; ++i) p.drawLine(QPointF(i * lx, 0), QPointF(i * lx, S.height()));
            if (ly > 0.05)
                for (int j = 0; j * ly <= S.height() + eps; ++j) p.drawLine(QPointF(0, j * ly), QPointF(S.width(), j * ly));
        } else {
            p.setPen(QPen(argb(0x0AFFFFFF), 0.5));
            // Without snapping the grid is a fixed division of the page, not tied to plan units.
            // On a page of 700 by 420 units each cell is 20 by 20.
            for (int k = 0; k < 35; ++k) p.drawLine(QPointF(k * S.width() / 35, 0), QPointF(k * S.width() / 35, S.height()));
            for (int k = 0; k < 21; ++k) p.drawLine(QPointF(0, k * S.height() / 21), QPointF(S.width(), k * S.height() / 21));
        }

        if (!(plan_.seitenVerhaeltnis > 0)) {
            const double w = S.width(), h = S.height();
            const QRectF o = plan_.isPortrait() ? QRectF(0.18 * w, 0.057 * h, 0.64 * w, 0.886 * h)
                                                : QRectF(0.057 * w, 0.06 * h, 0.886 * w, 0.762 * h);
            p.setPen(QPen(argb(0x1FFFFFFF), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(o);
            p.setPen(QPen(argb(0x40FFFFFF), 1.5));
            // The second value of each pair points from the corner into the frame: at the top
            // right (−1, 1) draws 12 to the left and 12 down.
            const std::pair<QPointF, QPointF> ecken[] = {{o.topLeft(), {1, 1}},
                                                         {o.topRight(), {-1, 1}},
                                                         {o.bottomLeft(), {1, -1}},
                                                         {o.bottomRight(), {-1, -1}}};
            for (const auto& [c, r] : ecken) {
                p.drawLine(c, c + QPointF(12 * r.x(), 0));
                p.drawLine(c, c + QPointF(0, 12 * r.y()));
            }
        }
    }

    // Elements, in plan space.
    p.save();
    p.scale(scaleX_, scaleY_);
    const double proEinheit = zoom * (scaleX_ + scaleY_) / 2;
    // The elements drawn form a half-open range, and a negative `bisElem` means up to the end. Of
    // 10 elements, 0 and 4 draw the first four with the background, while 4 and −1 draw the
    // remaining six over it.
    const qsizetype anzahl = b_.bisElem >= 0 ? std::min<qsizetype>(b_.bisElem, plan_.elems.size()) : plan_.elems.size();
    for (qsizetype i = std::max(0, b_.ersterElem); i < anzahl; ++i) {
        const StageElem& e = plan_.elems[i];
        if (ebeneVersteckt(plan_, e.layerId)) continue;
        // `nurIn` is compared with element bounds and so has to be given in plan units.
        if (b_.nurIn && !gbElemTrifft(e, *b_.nurIn, proEinheit)) continue;
        const QBrush fill = elemFuellung(e);
        const QPen stroke = elemStift(e);
        std::optional<QRectF> b;
        if (e.rotation != 0 && std::isfinite(e.rotation)) b = elemBounds(e);
        if (b) {
            p.save();
            p.translate(b->center());
            p.rotate(e.rotation * 180.0 / kPiMaler);
            p.translate(-b->center());
        }
        drawShape(p, e, fill, stroke, images_, true);
        // Drawn before the restore, so the handles turn with the element. A selected element gets
        // its handles even when it is also among the active ones.
        if (b_.selectedId && e.id == *b_.selectedId) _drawSelectionHandles(p, e);
        else if (b_.activeIds.contains(e.id)) _drawGroupHighlight(p, e);
        if (b) p.restore();
    }
    if (b_.bisElem >= 0) {
        // The kept picture: nothing drawn over the elements.
        p.restore();
        p.restore();
        p.restore();
        return;
    }

    // Pixels per plan unit without the zoom. Marks sized by it are even across page sizes but
    // still grow with the zoom. The lower limit keeps the divisions below away from zero.
    const double k = std::max((scaleX_ + scaleY_) / 2, 0.001);
    if (b_.tool == GBTool::connector) {
        const QPen ring(Qt::white, 1 / k);
        for (const StageElem& e : plan_.elems) {
            if (ebeneVersteckt(plan_, e.layerId)) continue;
            const auto b = elemBounds(e);
            if (!b) continue;
            const QPointF anker[] = {b->center(),
                                     {b->center().x(), b->top()},
                                     {b->center().x(), b->bottom()},
                                     {b->left(), b->center().y()},
                                     {b->right(), b->center().y()},
                                     b->topLeft(),
                                     b->topRight(),
                                     b->bottomLeft(),
                                     b->bottomRight()};
            for (const QPointF& a : anker) {
                p.setPen(Qt::NoPen);
                p.setBrush(argb(0xFF2196F3));
                p.drawEllipse(a, 4.5 / k, 4.5 / k);
                p.setPen(ring);
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(a, 4.5 / k, 4.5 / k);
            }
        }
    }
    if (!b_.guides.isEmpty()) {
        p.setPen(QPen(argb(0xFFFF3DAE), 1.1 / k));
        // `pos` is the coordinate that stays fixed along the guide; `start` and `end` run along
        // the other axis.
        for (const GuideLine& g : b_.guides) {
            if (g.vertical) p.drawLine(QPointF(g.pos, g.start), QPointF(g.pos, g.end));
            else p.drawLine(QPointF(g.start, g.pos), QPointF(g.end, g.pos));
        }
    }
    // These conditions are what the two preview methods rely on: one dereferences both drag points
    // and the other reads the first polygon point, without checking again.
    if (b_.drawing && b_.drawStart && b_.drawCurrent) _drawPreview(p);
    if (b_.tool == GBTool::poly && !b_.polyPoints.isEmpty()) _drawPolyPreview(p);
    p.restore();
    p.restore();

    // Size badge, in screen pixels.
    if (const auto r = badgeRechteck()) {
        // The text may be dereferenced here because badgeText is empty exactly when badgeRechteck
        // is.
        const QString text = *badgeText();
        QFont f = schriftInEinheiten(p, 11, QFont::DemiBold);
        const QFontMetricsF fm(f, p.device());
        const QSizeF ts(fm.horizontalAdvance(text), fm.height());
        // The view transform is already undone, so pan, zoom and page scale are applied by hand.
        // With a width of 800, a pan of 0.1, a scale of 1 and a zoom of 2, a centre at 100 lands
        // at 80 + 200 = 280. The badge's middle sits 14 pixels below the bottom edge.
        const QPointF mitte(b_.pan.x() * S.width() + scaleX_ * zoom * r->center().x(),
                            b_.pan.y() * S.height() + zoom * scaleY_ * r->bottom() + 14);
        const QRectF box(mitte.x() - (ts.width() + 14) / 2, mitte.y() - (ts.height() + 7) / 2, ts.width() + 14,
                         ts.height() + 7);
        p.setPen(QPen(argb(0xFF3B82F6), 1));
        p.setBrush(argb(0xF0202226));
        p.drawRoundedRect(box, 5, 5);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, text);
    }
    p.restore();
}

std::optional<QRectF> GBEditorPainter::badgeRechteck() const {
    // A shape being drawn takes precedence over one being resized. Normalizing gives a drag up or
    // to the left a positive size. The result is in plan units, and a selected id that is not in
    // the plan gives none.
    if (b_.drawing && b_.drawStart && b_.drawCurrent) return QRectF(*b_.drawStart, *b_.drawCurrent).normalized();
    if (b_.isResizing && b_.selectedId)
        for (const StageElem& e : plan_.elems)
            if (e.id == *b_.selectedId) return elemBounds(e);
    return std::nullopt;
}

std::optional<QString> GBEditorPainter::badgeText() const {
    const auto r = badgeRechteck();
    if (!r) return std::nullopt;
    return gerundet(r->width()) + QStringLiteral(" × ") + gerundet(r->height());
}

void GBEditorPainter::_drawSelectionHandles(QPainter& p, const StageElem& e) const {
    const QColor blau = argb(0xFF4DA6FF);
    if (e.type == StageElemType::arc) {
        const QList<QPointF> pts = elemPunkte(e);
        // An arc is edited by its three points, so it gets no frame and no rotation knob. One with
        // fewer points falls through to the frame below.
        if (pts.size() >= 3) {
            p.setPen(QPen(argb(0x804DA6FF), 1));
            p.drawLine(pts[0], pts[1]);
            p.drawLine(pts[1], pts[2]);
            for (int i = 0; i < 3; ++i) punktMitRing(p, pts[i], 4.5, blau, 1.2);
            return;
        }
    }
    const auto b = elemBounds(e);
    if (!b) return;
    const QRectF B = b->adjusted(-4, -4, 4, 4);
    const QPen umriss(blau, 1);
    const QList<QPointF> pts = elemPunkte(e);
    const bool punktform = e.type == StageElemType::poly || e.type == StageElemType::triangle ||
                           e.type == StageElemType::star || e.type == StageElemType::arrow;
    // Point forms are outlined along their own edges. With fewer than two points they end up in
    // the last branch and get the dashed box.
    if (punktform && pts.size() >= 2) {
        gestricheltGeschlossen(p, pts, umriss, 6, 3);
    } else if (e.type == StageElemType::circle) {
        const QPointF c(e.cx.value_or(0), e.cy.value_or(0));
        const double rx = e.rx.value_or(20) + 4, ry = e.ry.value_or(20) + 4;
        p.setPen(umriss);
        // Eighteen dashes, each a straight chord over 10 degrees followed by a gap of 10, make up
        // the full 360 degrees.
        for (int i = 0; i < 18; ++i) {
            const double a = i * 20 * kPiMaler / 180, z = (i * 20 + 10) * kPiMaler / 180;
            p.drawLine(c + QPointF(rx * std::cos(a), ry * std::sin(a)), c + QPointF(rx * std::cos(z), ry * std::sin(z)));
        }
    } else if (e.type == StageElemType::line) {
        drawDashedLine(p, {e.x1.value_or(0), e.y1.value_or(0)}, {e.x2.value_or(0), e.y2.value_or(0)}, umriss, 6, 3);
    } else {
        gestricheltGeschlossen(p, eckenImUhrzeigersinn(B), umriss, 6, 3);
    }
    for (const QPointF& c : eckenImUhrzeigersinn(B)) punktMitRing(p, c, 4, blau, 1.2);
    const QPointF mitten[] = {{B.center().x(), B.top()},
                              {B.right(), B.center().y()},
                              {B.center().x(), B.bottom()},
                              {B.left(), B.center().y()}};
    for (const QPointF& c : mitten) punktMitRing(p, c, 3, blau, 1.2);

    // The rotation knob, sized in screen pixels.
    const double z = std::max(b_.zoom * (scaleX_ + scaleY_) / 2, 0.01);
    const double c = B.center().x(), oben = B.top();
    const QPointF knopf(c, oben - 34 / z);
    p.setPen(QPen(argb(0xB32196F3), 1.2 / z));
    // The stem ends at the knob's rim, 11 pixels short of its centre.
    p.drawLine(QPointF(c, oben), QPointF(c, oben - 34 / z + 11 / z));
    {
        // The shadow: a disc blurred with sigma 2 pixels, as a radial fall-off.
        const QPointF m(c, oben - 34 / z + 1.5 / z);
        const double r = 11 / z, sigma = 2 / z, aussen = r + 2 * sigma;
        QRadialGradient g(m, aussen);
        g.setColorAt(0, argb(0x55000000));
        // The shadow is solid up to one sigma inside the disc's rim and fades to nothing two
        // sigmas outside it. The break lies at (11 − 2) / (11 + 4) = 0.6 of the radius, whatever
        // the zoom.
        g.setColorAt(std::max(0.0, (r - sigma) / aussen), argb(0x55000000));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(m, aussen, aussen);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFF2196F3));
    p.drawEllipse(knopf, 11 / z, 11 / z);
    p.setPen(QPen(Qt::white, 1.5 / z));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(knopf, 11 / z, 11 / z);
    const double rs = 0.52 * 11 / z;
    const QRectF box(knopf.x() - rs, knopf.y() - rs, 2 * rs, 2 * rs);
    QPainterPath bogen;
    // Qt counts these angles counter-clockwise in degrees. The arc starts at 171, at the left, and
    // sweeps 261 clockwise over the top and the right to −90, the bottom.
    bogen.arcMoveTo(box, 0.95 * 180);
    bogen.arcTo(box, 0.95 * 180, -1.45 * 180);
    p.strokePath(bogen, QPen(Qt::white, 1.7 / z, Qt::SolidLine, Qt::RoundCap));
    // The same end angle for cos and sin, where y runs downward and the sign is reversed. It comes
    // to half of pi, so E lies straight below the knob's centre. The arc moves left there, which
    // is why the tip points left.
    const double ende = -0.95 * kPiMaler + 1.45 * kPiMaler;
    const QPointF E = knopf + rs * QPointF(std::cos(ende), std::sin(ende));
    QPainterPath spitze;
    spitze.moveTo(E + QPointF(-2.6 / z, 0));
    spitze.lineTo(E + QPointF(0.6 / z, 2.4 / z));
    spitze.lineTo(E + QPointF(0.6 / z, -2.4 / z));
    spitze.closeSubpath();
    p.fillPath(spitze, Qt::white);
}

// Marks an element of a group with dashes alone, without grips or a knob. Circles, lines and arcs
// get the dashed box here, unlike in the selection.
void GBEditorPainter::_drawGroupHighlight(QPainter& p, const StageElem& e) const {
    const auto b = elemBounds(e);
    if (!b) return;
    const QPen pen(argb(0x804DA6FF), 1);
    const QList<QPointF> pts = elemPunkte(e);
    const bool punktform = e.type == StageElemType::poly || e.type == StageElemType::triangle ||
                           e.type == StageElemType::star || e.type == StageElemType::arrow;
    if (punktform && pts.size() >= 2) gestricheltGeschlossen(p, pts, pen, 4, 4);
    else gestricheltGeschlossen(p, eckenImUhrzeigersinn(b->adjusted(-4, -4, 4, 4)), pen, 4, 4);
}

void GBEditorPainter::_drawPreview(QPainter& p) const {
    // Line, connector and curve use A and B as dragged, because their direction matters. The other
    // forms use the normalized box and look the same whichever way the drag went.
    const QPointF A = *b_.drawStart, B = *b_.drawCurrent;
    const QBrush fill(mitAlpha(b_.currentFill, 0.4));
    const QPen stroke(mitAlpha(b_.currentStroke, 0.8), 1.5);
    const QRectF box = QRectF(A, B).normalized();
    const double x0 = box.x(), y0 = box.y(), w = box.width(), h = box.height();
    const auto form = [&](const QList<QPointF>& pts) {
        fuellenUndUmreissen(p, geschlossen(pts), fill, stroke, b_.currentNoFill);
    };
    switch (b_.tool) {
    case GBTool::rect: {
        QPainterPath path;
        path.addRoundedRect(box, 2, 2);
        fuellenUndUmreissen(p, path, fill, stroke, b_.currentNoFill);
        _drawDimensionLabel(p, box);
        return;
    }
    case GBTool::circle: {
        QPainterPath path;
        path.addEllipse(box);
        fuellenUndUmreissen(p, path, fill, stroke, b_.currentNoFill);
        return;
    }
    case GBTool::line:
        p.setPen(stroke);
        p.drawLine(A, B);
        return;
    case GBTool::connector:
        p.setPen(stroke);
        p.drawLine(A, B);
        drawArrowHead(p, A, B, stroke.color());
        return;
    case GBTool::text:
        gestricheltGeschlossen(p, eckenImUhrzeigersinn(box), QPen(mitAlpha(b_.currentStroke, 0.9), 1), 6, 4);
        _drawDimensionLabel(p, box);
        return;
    case GBTool::triangle:
        form({{x0 + w / 2, y0}, {x0 + w, y0 + h}, {x0, y0 + h}});
        return;
    case GBTool::star: {
        QList<QPointF> pts;
        const QPointF c = box.center();
        // The shorter side sets the radius, so the star is not stretched with the box. Its ten
        // points lie 36 degrees apart, alternating between the full radius and 0.4 of it, and
        // start at the top.
        const double r = std::min(w, h) / 2;
        for (int i = 0; i < 10; ++i) {
            const double a = i * kPiMaler / 5 - kPiMaler / 2, d = i % 2 ? 0.4 * r : r;
            pts << c + d * QPointF(std::cos(a), std::sin(a));
        }
        form(pts);
        return;
    }
    case GBTool::arrow:
        // Seven corners of an arrow pointing up. In a box of 100 by 100 the tip is at (50, 0), the
        // head ends at y = 40 and the shaft runs from x = 32.5 to 67.5.
        form({{x0 + 0.5 * w, y0},
              {x0 + w, y0 + 0.4 * h},
              {x0 + 0.675 * w, y0 + 0.4 * h},
              {x0 + 0.675 * w, y0 + h},
              {x0 + 0.325 * w, y0 + h},
              {x0 + 0.325 * w, y0 + 0.4 * h},
              {x0, y0 + 0.4 * h}});
        return;
    case GBTool::diamond:
    case GBTool::pentagon:
    case GBTool::hexagon:
    case GBTool::octagon:
    case GBTool::trapezoid:
    case GBTool::cross: {
        const QList<QPointF> pts = alsPunkte(shapePts(b_.tool, x0, y0, w, h));
        if (pts.size() >= 3) form(pts);
        return;
    }
    case GBTool::curve: {
        const QPointF d = B - A, mitte = (A + B) / 2;
        // The control point lies off the middle by 0.3 of the length, at a right angle to the
        // drag. From (0,0) to (100,0) it is (50, 30), and the curve itself gets halfway there, to
        // y = 15. A drag shorter than 1 has no useful direction and gets a fixed offset of 40
        // upwards.
        const QPointF kontrolle = std::hypot(d.x(), d.y()) < 1 ? mitte + QPointF(0, -40)
                                                                : mitte + 0.3 * QPointF(-d.y(), d.x());
        QPainterPath k;
        k.moveTo(A);
        k.quadTo(kontrolle, B);
        p.strokePath(k, stroke);
        return;
    }
    default:
        return;
    }
}

void GBEditorPainter::_drawPolyPreview(QPainter& p) const {
    // Needs at least one point, since the first is read at the end without a check. The path stays
    // open while points are still being added.
    const QList<QPointF>& pts = b_.polyPoints;
    if (pts.size() >= 2) {
        QPainterPath path;
        path.moveTo(pts[0]);
        for (qsizetype i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
        p.strokePath(path, QPen(b_.currentStroke, 1.5));
    }
    for (qsizetype i = 1; i < pts.size(); ++i) punktMitRing(p, pts[i], 4, b_.currentStroke, 1.5);
    // Three points are the fewest that enclose an area, and from then on the first one gets a
    // halo. It is drawn before the point's own disc so that it stays behind it.
    if (pts.size() >= 3) {
        p.setPen(Qt::NoPen);
        p.setBrush(argb(0x384DA6FF));
        p.drawEllipse(pts[0], 11.0, 11.0);
        p.setBrush(argb(0x594DA6FF));
        p.drawEllipse(pts[0], 8.0, 8.0);
    }
    punktMitRing(p, pts[0], 6, argb(0xFF4DA6FF), 2);
}

// Called in plan space, so unlike the size badge this label grows with the zoom. The two extra
// units of width leave room for rounding of the measured text.
void GBEditorPainter::_drawDimensionLabel(QPainter& p, const QRectF& r) const {
    const QString text = gerundet(r.width()) + QLatin1Char('x') + gerundet(r.height());
    const QFont f = schriftInEinheiten(p, 10);
    const QFontMetricsF fm(f, p.device());
    const double breite = fm.horizontalAdvance(text);
    p.setFont(f);
    p.setPen(argb(0x99FFFFFF));
    p.drawText(QRectF(r.center().x() - breite / 2 - 1, r.bottom() + 4, breite + 2, fm.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

// ---- Small painters -------------------------------------------------------------------------

void DashedBoxPainter::paint(QPainter& p, QSizeF size) const {
    // The alpha of `farbe_` is replaced by 0.9. There is no save here, so this pen stays set on
    // the painter afterwards.
    const QPen pen(mitAlpha(farbe_, 0.9), 1);
    const QRectF r(QPointF(0, 0), size);
    gestricheltGeschlossen(p, eckenImUhrzeigersinn(r), pen, 5, 3);
}

void MiniStagePainter::paint(QPainter& p, QSizeF size) const {
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFF2C2C2A));
    p.drawRoundedRect(QRectF(0, 0, w, h), 6, 6);
    p.setPen(QPen(mitAlpha(Qt::white, 0.06), 0.5));
    // One tenth of the width is the step in both directions, which makes the cells square. Widths
    // of 5 or less get no grid, so the loops cannot run with a step near zero.
    const double s = w / 10;
    if (s > 0.5) {
        for (double x = s; x < w; x += s) p.drawLine(QPointF(x, 0), QPointF(x, h));
        for (double y = s; y < h; y += s) p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    if (plan_) _drawGrundbuhne(p, size, *plan_);
    p.setPen(QPen(mitAlpha(Qt::white, 0.2), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.04 * w, 0.04 * h, 0.92 * w, 0.73 * h), 3, 3);
    p.setPen(QPen(mitAlpha(Qt::white, 0.15), 0.8));
    // Dashes of 5 with gaps of 3 along the lower edge of the frame, at 0.04 + 0.73 = 0.77 of the
    // height. The condition bounds the number of steps and stops an infinite width from looping
    // for ever.
    if (0.72 * w / 8 < 100000)
        for (double x = 0.14 * w; x < 0.86 * w; x += 8) p.drawLine(QPointF(x, 0.77 * h), QPointF(x + 5, 0.77 * h));
    p.restore();
}

void MiniStagePainter::_drawGrundbuhne(QPainter& p, QSizeF size, const Grundbuehne& plan) const {
    const double W = plan.baseW(), H = plan.baseH();
    for (const StageElem& e : plan.elems) {
        // An element whose layer is not in the plan counts as hidden. With a repeated layer id the
        // first entry decides.
        bool ebeneDa = false;
        for (const StageLayer& l : plan.layers)
            if (l.id == e.layerId) {
                ebeneDa = l.visible;
                break;
            }
        if (!ebeneDa) continue;
        const QBrush fill = elemFuellung(e);
        const QPen stroke = elemStift(e);
        p.save();
        // Stretches the plan over the whole box, with separate factors for x and y, whereas the
        // preview keeps the page ratio and centres the page.
        p.scale(size.width() / W, size.height() / H);
        // Text is left unturned here, even when the element has a rotation.
        if (e.rotation != 0 && std::isfinite(e.rotation) && e.type != StageElemType::text)
            if (const auto b = vorschauBounds(e)) {
                p.translate(b->center());
                p.rotate(e.rotation * 180.0 / kPiMaler);
                p.translate(-b->center());
            }
        const auto flaeche = [&](const QPainterPath& path) { fuellenUndUmreissen(p, path, fill, stroke, e.noFill); };
        switch (e.type) {
        case StageElemType::rect:
            // An element missing any of these values is skipped instead of being placed at zero.
            if (e.x && e.y && e.w && e.h) {
                QPainterPath path;
                path.addRect(*e.x, *e.y, *e.w, *e.h);
                flaeche(path);
            }
            break;
        case StageElemType::circle:
            if (e.cx && e.cy) {
                QPainterPath path;
                path.addEllipse(QPointF(*e.cx, *e.cy), e.rx.value_or(20), e.ry.value_or(20));
                flaeche(path);
            }
            break;
        case StageElemType::line:
            if (e.x1 && e.y1 && e.x2 && e.y2) {
                p.setPen(stroke);
                p.drawLine(QPointF(*e.x1, *e.y1), QPointF(*e.x2, *e.y2));
            }
            break;
        case StageElemType::text:
            if (e.x && e.text) {
                p.setFont(schriftInEinheiten(p, fontSizeBegrenzt(e)));
                p.setPen(QColor::fromRgba(uint32_t(e.strokeColor)));
                // The rectangle has no size and serves only as the top left anchor. TextDontClip
                // lets the text run out of it to the right and downward.
                p.drawText(QRectF(*e.x, e.y.value_or(0), 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, *e.text);
            }
            break;
        case StageElemType::image:
            if (e.x && e.y && e.w && e.h) {
                const auto it = images_.constFind(e.id);
                if (it != images_.constEnd() && !it->isNull()) {
                    // Sets the opacity outright; the restore at the end of the loop body takes it
                    // back before the next element.
                    p.setOpacity(std::isfinite(e.opacity) ? std::clamp(e.opacity, 0.0, 1.0) : 1.0);
                    p.drawImage(QRectF(*e.x, *e.y, *e.w, *e.h), *it);
                }
            }
            break;
        case StageElemType::arc: {
            const QList<QPointF> pts = elemPunkte(e);
            if (pts.size() >= 3) {
                QPainterPath k;
                k.moveTo(pts[0]);
                k.quadTo(pts[1], pts[2]);
                p.strokePath(k, stroke);
            }
            break;
        }
        default: {
            const QList<QPointF> pts = elemPunkte(e);
            // Two points are enough here: the closed path then runs there and back, and the stroke
            // shows it as a line.
            if (pts.size() >= 2) flaeche(geschlossen(pts));
            break;
        }
        }
        p.restore();
    }
}

void CrossPainter::paint(QPainter& p, QSizeF size) const {
    const double w = size.width(), h = size.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(farbe_, 1.5));
    // Both arms cover the middle 40 percent of their side, so in a box of 20 by 20 they run from 6
    // to 14.
    p.drawLine(QPointF(0.3 * w, h / 2), QPointF(0.7 * w, h / 2));
    p.drawLine(QPointF(w / 2, 0.3 * h), QPointF(w / 2, 0.7 * h));
    p.restore();
}

}  // namespace kulisso
