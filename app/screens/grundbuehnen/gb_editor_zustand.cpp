/*
 * Turns pointer positions into changes of the view or the plan while a gesture runs.
 * `_onPointerMove` picks one gesture by the state already set (two fingers, pan, rotation, arc
 * point, resize, move, drawing). Pan and pinch work on window positions and box fractions, while
 * the other gestures work on plan units from `_toCanvas`. Resize and move share `_dragAnchor`,
 * which advances only by the distance actually applied. The pointer handlers return true when they
 * have changed something and false when the event had no effect.
 */
#include "screens/grundbuehnen/gb_editor_zustand.h"

#include "providers/app_state.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kulisso {

namespace {

// A box that can map positions: laid out and with a size.
std::optional<QRectF> brauchbar(const std::optional<QRectF>& box) {
    // The negated comparisons also reject a NaN size, which `<= 0` would let through into the
    // divisions.
    if (!box || !(box->width() > 0) || !(box->height() > 0)) return std::nullopt;
    return box;
}

double abstand(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

bool endlich(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

}  // namespace

// `_pan` is a fraction of the box, not pixels, so it is subtracted before the zoom is divided out.
// With a box 800 wide, pan 0.25 and zoom 2, a local x of 600 gives (0.75 - 0.25) / 2, a quarter of
// the plan's width. An unusable box yields the origin.
QPointF GBEditorState::_toCanvas(QPointF window, const Grundbuehne& plan, const std::optional<QRectF>& box) const {
    const auto b = brauchbar(box);
    if (!b) return {0, 0};
    const QPointF l = window - b->topLeft();
    return {(l.x() / b->width() - _pan.x()) / _zoom * plan.baseW(), (l.y() / b->height() - _pan.y()) / _zoom * plan.baseH()};
}

// Window pixels per plan unit, taken from the width alone. Without a usable box it is just the
// zoom; the lower bound keeps it above zero.
double GBEditorState::_skala(const Grundbuehne& plan, const std::optional<QRectF>& box) const {
    const auto b = brauchbar(box);
    const double breite = b ? b->width() : plan.baseW();
    return std::max(_zoom * breite / plan.baseW(), 0.01);
}

// Anchors are the centre, the side midpoints and the corners of the bounds of the other elements.
// Only a distance strictly below 15 plan units counts, and on a tie the earlier anchor stays. With
// none in reach, `_snapOffset` decides.
QPointF GBEditorState::_snapToNearestEdge(QPointF p, const Grundbuehne& plan) const {
    double best = 15;
    std::optional<QPointF> wahl;
    for (const StageElem& e : plan.elems) {
        if (_selectedId && e.id == *_selectedId) continue;
        const auto b = elemBounds(e);
        if (!b) continue;
        const QPointF c = b->center();
        const QPointF anker[] = {c,
                                 {c.x(), b->top()},
                                 {c.x(), b->bottom()},
                                 {b->left(), c.y()},
                                 {b->right(), c.y()},
                                 b->topLeft(),
                                 b->topRight(),
                                 b->bottomLeft(),
                                 b->bottomRight()};
        for (const QPointF& a : anker) {
            const double d = abstand(a, p);
            if (d < best) best = d, wahl = a;
        }
    }
    return wahl ? *wahl : _snapOffset(p);
}

StageElem* GBEditorState::_selectedElem(Grundbuehne& plan) const {
    if (!_selectedId) return nullptr;
    for (StageElem& e : plan.elems)
        if (e.id == *_selectedId) return &e;
    return nullptr;
}

const StageElem* GBEditorState::_selectedElem(const Grundbuehne& plan) const {
    return _selectedElem(const_cast<Grundbuehne&>(plan));
}

// The selected id comes first, then the multi-selection, then the group of the selected element;
// groups of other multi-selected elements are not expanded. Each id appears once, otherwise a move
// would shift that element twice.
QStringList GBEditorState::_activeIds(const Grundbuehne& plan) const {
    QStringList ids;
    const auto dazu = [&](const QString& id) {
        if (!ids.contains(id)) ids << id;
    };
    if (_selectedId) dazu(*_selectedId);
    for (const QString& id : _multiSelect) dazu(id);
    if (const StageElem* s = _selectedElem(plan); s && s->groupId)
        for (const StageElem& e : plan.elems)
            if (e.groupId == s->groupId) dazu(e.id);
    return ids;
}

std::optional<QString> GBEditorState::_hitTestHandle(const Grundbuehne& plan, QPointF p,
                                                     const std::optional<QRectF>& box) const {
    const StageElem* e = _selectedElem(plan);
    if (!e) return std::nullopt;
    return hitTestHandle(*e, p, _zoom, _skala(plan, box));
}

void GBEditorState::_saveElems(AppState& state) { state.persistAndNotify(); }

bool GBEditorState::_onPointerMove(GbEditorKontext& k, const ZeigerEreignis& ev) {
    // 1. Touch bookkeeping.
    for (auto& [id, pos] : _touches)
        if (id == ev.pointer) {
            // Must run before the position is stored, because the pinch needs this finger's
            // previous position.
            if (_twoFinger) return _zweiFingerBewegt(ev, k.box);
            pos = ev.pos;
            break;
        }

    // 2. Pan.
    if (_panLast) {
        if (_contextPressPos && !_contextDragged) {
            // Below 4 pixels the press still counts as a click. `_panLast` stays put meanwhile, so
            // the first real step includes the distance held back.
            if (abstand(ev.pos, *_contextPressPos) < 4) return false;
            _contextDragged = true;
        }
        const auto b = brauchbar(k.box);
        if (!b) return false;
        _pan += QPointF((ev.pos.x() - _panLast->x()) / b->width(), (ev.pos.y() - _panLast->y()) / b->height());
        _panLast = ev.pos;
        return true;
    }

    // 3. Plan units.
    const QPointF p = _toCanvas(ev.pos, k.plan, k.box);
    StageElem* sel = _selectedElem(k.plan);

    // 4. Rotation.
    if (_rotating && sel) {
        if (!_rotateMoved) {
            if (_rotateStartPos && abstand(ev.pos, *_rotateStartPos) < 4) return false;
            _rotateMoved = true;
        }
        const auto b = elemBounds(*sel);
        if (!b) return false;
        const QPointF c = b->center();
        double a = std::atan2(p.y() - c.y(), p.x() - c.x()) - _rotateOffset;
        constexpr double pi = std::numbers::pi;
        // With shift the angle locks to 15° steps: 0.9 rad becomes 3 steps, 0.785. Without it, it
        // only catches within 0.105 rad (about 6°) of a quarter turn: 1.50 becomes 1.571, but 1.40
        // stays.
        if (k.shift) {
            a = std::round(a / (pi / 12)) * (pi / 12);
        } else {
            const double r = std::round(a / (pi / 2)) * (pi / 2);
            if (std::abs(a - r) < 0.105) a = r;
        }
        if (!std::isfinite(a)) return false;
        sel->rotation = a;
        _saveElems(k.state);
        return true;
    }

    // 5. Control point of an arc.
    if (_arcPointIndex && sel && sel->pts) {
        if (*_arcPointIndex < 0 || *_arcPointIndex >= sel->pts->size()) return false;
        const QPointF q = _snapOffset(p);
        (*sel->pts)[*_arcPointIndex] = stagePunkt(q.x(), q.y());
        return true;
    }

    // 6. Resize.
    if (_resizeHandle && _dragAnchor && sel) {
        QPointF d = p - *_dragAnchor;
        if (_snapToGrid) {
            d = QPointF(gbSnap(d.x(), true), gbSnap(d.y(), true));
            // The anchor is left alone here, so small movements add up until they reach a grid
            // step.
            if (d.x() == 0 && d.y() == 0) return false;
        }
        if (!endlich(d)) return false;
        applyResize(*sel, *_resizeHandle, d, k.shift, _resizeStartBounds, _snapToGrid);
        *_dragAnchor += d;
        return true;
    }

    // 7. Move.
    if (_dragId && _dragAnchor) {
        QPointF d = p - *_dragAnchor;
        const QStringList ids = _activeIds(k.plan);
        QList<GuideLine> guides;
        if (ids.size() == 1) {
            std::optional<QRectF> B;
            QList<QRectF> andere;
            for (const StageElem& e : k.plan.elems) {
                const auto b = elemBounds(e);
                if (!b) continue;
                if (e.id == ids.first()) B = b;
                else andere << *b;
            }
            if (B) {
                const QRectF buehne = k.plan.isPortrait() ? QRectF(QPointF(75, 40), QPointF(395, 660))
                                                          : QRectF(QPointF(40, 25), QPointF(660, 345));
                const SnapGuides g = computeAlignGuides(B->translated(d), andere, 5, buehne);
                bool senkrecht = false, waagrecht = false;
                for (const GuideLine& l : g.guides) (l.vertical ? senkrecht : waagrecht) = true;
                // Each axis decides separately: a guide's correction replaces grid snapping. With
                // a step of 12 and `g.dx` of 3, the element moves 15.
                d.setX(senkrecht ? d.x() + g.dx : gbSnap(d.x(), _snapToGrid));
                d.setY(waagrecht ? d.y() + g.dy : gbSnap(d.y(), _snapToGrid));
                guides = g.guides;
            }
        } else if (ids.size() > 1) {
            d = _snapOffset(d);
        }
        // Tiny steps wait in the unchanged anchor, unless a guide has to be shown.
        if (std::abs(d.x()) < 0.5 && std::abs(d.y()) < 0.5 && guides.isEmpty()) return false;
        if (!endlich(d)) return false;
        for (const QString& id : ids) AppStateGrundbuehneOps::moveStageElem(k.state, k.plan.id, id, d.x(), d.y());
        *_dragAnchor += d;
        _guides = guides;
        return true;
    }

    // 8. Drawing.
    if (_isDrawing) {
        _drawCurrent = _tool == GBTool::connector ? _snapToNearestEdge(p, k.plan) : _snapOffset(p);
        return true;
    }
    return false;
}

bool GBEditorState::_zweiFingerBewegt(const ZeigerEreignis& ev, const std::optional<QRectF>& box) {
    const auto speichern = [&] {
        for (auto& [id, pos] : _touches)
            if (id == ev.pointer) {
                pos = ev.pos;
                return;
            }
        _touches.append({ev.pointer, ev.pos});
    };
    if (_touches.size() != 2) {
        speichern();
        return false;
    }
    const auto b = brauchbar(box);
    if (!b) return false;
    // The old midpoint has to be taken before `speichern` overwrites the moved finger's position.
    const QPointF m0 = (_touches[0].second + _touches[1].second) / 2 - b->topLeft();
    speichern();
    const QPointF a = _touches[0].second, c = _touches[1].second;
    const QPointF m1 = (a + c) / 2 - b->topLeft();
    const double dist = std::max(abstand(a, c), 1.0);
    // Measured against the start of the pinch, so rounding does not build up: from distance 100 at
    // zoom 1, a distance of 150 gives 1.5.
    const double z1 = std::clamp(_pinchStartZoom * dist / std::max(_pinchStartDistance, 1.0), 0.3, 3.0);
    const QSizeF S = b->size();
    const QPointF P = _pan + QPointF((m1.x() - m0.x()) / S.width(), (m1.y() - m0.y()) / S.height());
    const QPointF f(m1.x() / S.width(), m1.y() / S.height());
    // Keeps the plan point under the fingers' midpoint in place. With f 0.5, P 0.1 and zoom 1 to
    // 2, pan becomes -0.3; the point is (0.5 - 0.1) / 1 = 0.4 before and (0.5 + 0.3) / 2 = 0.4
    // after. It needs the old `_zoom`, which is therefore replaced afterwards.
    _pan = f - (f - P) * (z1 / _zoom);
    _zoom = z1;
    return true;
}

}  // namespace kulisso
