/*
 * Measures plan elements in plan units, turns those measures into metre labels, and fits the
 * plan's page into the space a view offers. Labels take one path: an element's raw size is found
 * first, then scaled and formatted. The placing functions build on each other too, from the outer
 * place to the drawing area inside it. Nothing here keeps state; results depend on the arguments
 * and, for labels, the process-wide language.
 */
#include "utils/grundbuehne/gb_masse.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"
#include "utils/grundbuehne/gb_geometrie.h"

#include <algorithm>
#include <cmath>

namespace kulisso {

namespace {

// In the process-wide language, as the plan's other texts.
QString zweiStellen(double v) { return zahlFestSchreiben(v, texte(), 2); }

}  // namespace

std::optional<ElemMasse> elemMasse(const StageElem& e) {
    switch (e.type) {
    case StageElemType::rect:
    case StageElemType::text:
    case StageElemType::image:
    case StageElemType::triangle:
    case StageElemType::star: {
        const double w = e.w.value_or(0), h = e.h.value_or(0);
        // One positive side is enough, so a flat box still gets a measure; the negated test also
        // rejects NaN.
        if (!(w > 0) && !(h > 0)) return std::nullopt;
        return ElemMasse{w, h, false};
    }
    case StageElemType::circle: {
        const double rx = e.rx.value_or(0);
        if (!(rx > 0)) return std::nullopt;
        return ElemMasse{2 * rx, 2 * e.ry.value_or(rx), false};
    }
    case StageElemType::line:
    case StageElemType::arrow:
    case StageElemType::arc: {
        const double l = std::hypot(e.x2.value_or(0) - e.x1.value_or(0), e.y2.value_or(0) - e.y1.value_or(0));
        if (!(l != 0)) return std::nullopt;
        return ElemMasse{l, 0, true};
    }
    case StageElemType::poly: {
        // Must precede the unchecked dereference of the bounds, which need points to exist.
        if (!e.pts || e.pts->size() < 2) return std::nullopt;
        const QRectF b = *elemBounds(e);
        if (b.width() == 0 && b.height() == 0) return std::nullopt;
        return ElemMasse{b.width(), b.height(), false};
    }
    }
    return std::nullopt;
}

std::optional<QString> elemMassText(const StageElem& e, double meterProPunkt) {
    if (!(meterProPunkt > 0)) return std::nullopt;
    const auto m = elemMasse(e);
    if (!m) return std::nullopt;
    // A length gives one number; a box gives both sides with the unit once, so 300 by 200 units at
    // 0.01 read as 3 × 2 metres.
    if (m->laenge) return gb::meterText(m->a * meterProPunkt);
    return zweiStellen(m->a * meterProPunkt) + QStringLiteral(" × ") + gb::meterText(m->b * meterProPunkt);
}

QString gb::meterText(double metres) { return zweiStellen(metres) + QStringLiteral(" m"); }

// Grows one side and never shrinks either: 100 by 100 at ratio 2 becomes 200 by 100. The ratio
// must be positive.
QSizeF mitSeitenverhaeltnis(QSizeF size, double ratio) {
    const double w = std::max(size.width(), size.height() * ratio);
    return {w, w / ratio};
}

QRectF grundbuehnePlatz(const Grundbuehne& plan, double w, double y) {
    const double r = plan.isPortrait() ? 0.6 : 5.0 / 3.0;
    double b = y * r, h = y;
    // Too wide for w, so width decides: landscape with w = 1000 and y = 900 gives 1000 by 600, its
    // bottom edge on y.
    if (b > w) b = w, h = w / r;
    const double links = (w - b) / 2;
    return QRectF(QPointF(links, y - h), QPointF(links + b, y));
}

QRectF gbZeichenflaeche(const Grundbuehne& plan, QSizeF size) {
    const double q = plan.baseW() / plan.baseH();
    double w, h;
    if (size.width() / size.height() > q) h = size.height(), w = size.height() * q;
    else w = size.width(), h = size.width() / q;
    return {(size.width() - w) / 2, (size.height() - h) / 2, w, h};
}

QRectF grundbuehneImPlan(const Grundbuehne& plan, double w, double y) {
    const QRectF p = grundbuehnePlatz(plan, w, y);
    // The drawing area comes back relative to its own origin, hence the shift to the place's
    // corner.
    return gbZeichenflaeche(plan, p.size()).translated(p.topLeft());
}

bool grundbuehneAusPdf(const Grundbuehne& plan) {
    const double a = plan.baseW() * plan.baseH();
    if (!(a > 0)) return false;
    if (plan.seitenVerhaeltnis > 0) return true;
    // An image covering a third of the base area counts: 600 by 300 on a 900 by 600 base just
    // does.
    for (const StageElem& e : plan.elems)
        if (e.type == StageElemType::image && std::abs(e.w.value_or(0) * e.h.value_or(0)) >= a / 3) return true;
    return false;
}

QRectF stageFrame(const Grundbuehne& plan) {
    const double w = plan.baseW(), h = plan.baseH();
    if (plan.isPortrait()) return {0.18 * w, 0.057 * h, 0.64 * w, 0.886 * h};
    // Landscape leaves more room below than above: 0.178 of the height against 0.06.
    return {0.057 * w, 0.06 * h, 0.886 * w, 0.762 * h};
}

}  // namespace kulisso
