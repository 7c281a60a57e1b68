// The editor's press, release, double click, keys, wheel and editing actions on its
// state, without a window: the widget hands in the events and shows what the result
// asks for (dialogs, menus, the inline field).

#include "screens/grundbuehnen/gb_editor_zustand.h"

#include "providers/app_state.h"
#include "providers/grundbuehne/app_state_grundbuehne_ops.h"
#include "utils/grundbuehne/gb_masse.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kulisso {

namespace SchOps = AppStateGrundbuehneOps;

namespace {

constexpr double schPi = std::numbers::pi;
constexpr double schZoomMin = 0.3;
constexpr double schZoomMax = 3.0;

double schAbstand(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// Callers divide by the width and height of the box, so a box that is empty, negative or not a
// number counts as no box.
std::optional<QRectF> schBrauchbar(const std::optional<QRectF>& box) {
    if (!box || !(box->width() > 0) || !(box->height() > 0)) return std::nullopt;
    return box;
}

// Rounds halves away from zero, as the quarter turns count.
double schRundeWeg(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// The pointer leads into the plan's own list. It holds until elements are added, removed or
// replaced by a restored snapshot, so look the element up again after such a step.
StageElem* schFinde(Grundbuehne& plan, const QString& id) {
    for (StageElem& e : plan.elems)
        if (e.id == id) return &e;
    return nullptr;
}

// Moves each point by d in both directions. A missing coordinate counts as 0, and an element
// without points is left alone.
void schVerschiebePunkte(StageElem& e, double d) {
    if (!e.pts) return;
    for (StagePunkt& p : *e.pts) {
        p.insert(QStringLiteral("x"), p.value(QStringLiteral("x"), 0) + d);
        p.insert(QStringLiteral("y"), p.value(QStringLiteral("y"), 0) + d);
    }
}

}  // namespace

// Pictures are compared through this hash, so the state need not keep the long data URLs a second
// time.
size_t bildHash(const QString& dataUrl) { return qHash(dataUrl); }

// Names one decoding job by element and content, for example "e1#42". An element whose picture is
// replaced during decoding gets a second key, and the two jobs do not get in each other's way.
QString bildSchluessel(const QString& id, size_t hash) { return id + QLatin1Char('#') + QString::number(hash); }

// ---- Undo ------------------------------------------------------------------------

GbStand GBEditorState::_stand(const Grundbuehne& plan) {
    // These four parts are all that undo and redo bring back. A new property of the plan that a
    // step can change has to be added here and in _setzeStand.
    return GbStand{plan.stageRotation, plan.layers, plan.elems, plan.seitenVerhaeltnis};
}

void GBEditorState::_setzeStand(Grundbuehne& plan, const GbStand& s) {
    plan.stageRotation = s.rot;
    plan.layers = s.ebenen;
    plan.elems = s.formen;
    plan.seitenVerhaeltnis = s.seitenVerhaeltnis;
    // The active layer may have been created after the snapshot was taken and is then missing from
    // it. Without this switch new elements would carry the id of a layer that is not in the plan.
    const bool da = std::any_of(plan.layers.begin(), plan.layers.end(),
                                [&](const StageLayer& l) { return l.id == _activeLayerId; });
    if (!da) _activeLayerId = plan.layers.isEmpty() ? QStringLiteral("l1") : plan.layers.first().id;
}

// Records a new step. The redo stack is emptied because its snapshots continue from a state that
// the new step has left.
void GBEditorState::_merkeStand(GbStand s) {
    _undoStack.append(std::move(s));
    while (_undoStack.size() > kUndoTiefe) _undoStack.removeFirst();
    _redoStack.clear();
}

bool GBEditorState::_undo(AppState& state, Grundbuehne& plan) {
    if (_undoStack.isEmpty()) return false;
    // The present state has to go onto the redo stack before the plan is overwritten. The
    // selection is dropped because its element may not exist in the restored state.
    _redoStack.append(_stand(plan));
    _setzeStand(plan, _undoStack.takeLast());
    _selectedId.reset();
    _saveElems(state);
    return true;
}

bool GBEditorState::_redo(AppState& state, Grundbuehne& plan) {
    if (_redoStack.isEmpty()) return false;
    // Appended directly and not through _merkeStand, which would empty the redo stack and end the
    // chain after one step.
    _undoStack.append(_stand(plan));
    _setzeStand(plan, _redoStack.takeLast());
    _selectedId.reset();
    _saveElems(state);
    return true;
}

// ---- New elements ----------------------------------------------------------------

namespace {

// Lines and connectors carry no fill. A curve counts as filled, so it takes the fill colour and
// the noFill switch with it.
bool schGefuellt(GBTool t) { return t != GBTool::line && t != GBTool::connector; }

}  // namespace

// ---- Press -----------------------------------------------------------------------

GbFolge GBEditorState::_onPointerDown(GbEditorKontext& k, const ZeigerEreignis& e, Qt::MouseButtons buttons,
                                      bool panTaste) {
    // The first case that fits decides: touches, pan, secondary button, then the tool. Each case
    // leaves marks in the state, such as _panLast, _rotating, _dragId or _isDrawing, and
    // _onPointerUp reads them to know what the release has to finish.
    GbFolge f;
    // 1. Touches.
    if (e.touch) {
        // The mark of a two-finger gesture outlives the lifting of one finger and is cleared when
        // a touch begins with no other finger down.
        if (_touches.isEmpty()) _twoFinger = false;
        bool schon = false;
        for (auto& [id, pos] : _touches)
            if (id == e.pointer) pos = e.pos, schon = true;
        if (!schon) _touches.append({e.pointer, e.pos});
        // Every time the touches become two a gesture starts afresh, from the distance and
        // zoom of this moment: a finger lifted and set down again must not carry on from the
        // first gesture's start, or the zoom jumps.
        if (_touches.size() == 2) {
            _zweiFingerBeginn(k);
            f.geaendert = true;
            return f;
        }
        // Swallows further fingers and whatever remains of a two-finger gesture, so that they
        // neither draw nor select.
        if (_twoFinger || _touches.size() > 2) return f;
    } else {
        _twoFinger = false;
    }
    // 2. Focus.
    f.fokus = true;
    f.geaendert = true;
    // 3. Pan.
    if (buttons == Qt::MiddleButton || (buttons == Qt::LeftButton && panTaste)) {
        _panLast = e.pos;
        return f;
    }
    // 4. Secondary button: pan by dragging, the menu by a click.
    if (buttons == Qt::RightButton) {
        // Whether this becomes a pan or a click is settled later: the release opens the menu if
        // _contextDragged is still false by then.
        _contextPressPos = e.pos;
        _contextDragged = false;
        _panLast = e.pos;
        return f;
    }
    // 5. By tool.
    Grundbuehne& plan = k.plan;
    const QPointF p = _toCanvas(e.pos, plan, k.box);
    switch (_tool) {
    case GBTool::audience:
        f.audienceDialog = true;
        return f;
    case GBTool::poly: {
        const QPointF s = _snapOffset(p);
        // From three points on, a press closer than 16 plan units to the first point closes the
        // polygon. That press adds no point of its own, so a triangle takes three presses and a
        // closing one.
        if (_polyPoints.size() >= 3 && schAbstand(s, _polyPoints.first()) < 16) _commitPoly(k);
        else _polyPoints.append(s);
        return f;
    }
    case GBTool::text:
        _isDrawing = true;
        _drawStart = _drawCurrent = _snapOffset(p);
        return f;
    case GBTool::pointer:
        break;
    default:
        _isDrawing = true;
        // A connector starts on the nearest edge of an element, every other shape at the snapped
        // point.
        _drawStart = _drawCurrent = _tool == GBTool::connector ? _snapToNearestEdge(p, plan) : _snapOffset(p);
        return f;
    }

    // Pointer tool.
    StageElem* sel = _selectedElem(plan);
    // 1. The points of a selected arc.
    if (sel && sel->type == StageElemType::arc && sel->pts && sel->pts->size() >= 3) {
        // Tested before the handles, so an arc point that lies under a handle can still be
        // gripped. Dividing by the zoom keeps the reach equal on screen: 12 units at zoom 1, 4
        // units at zoom 3.
        const QList<QPointF> pts = elemPunkte(*sel);
        for (int i = 0; i < 3; ++i)
            if (schAbstand(pts[i], p) < 12 / _zoom) {
                _pushUndo(plan);
                _arcPointIndex = i;
                _dragAnchor = p;
                return f;
            }
    }
    // 2., 3. Knob and handles.
    if (const auto h = _hitTestHandle(plan, p, k.box)) {
        // Turning and resizing record their undo step at the press. The release then either keeps
        // it or, for a mere click on the knob, takes it off again. The code below counts on a hit
        // meaning that an element is selected.
        _pushUndo(plan);
        if (*h == QLatin1String("rotate")) {
            const auto b = elemBounds(*sel);
            if (!b) return f;
            const QPointF c = b->center();
            // Remembers the angle between pointer and element, so that the element does not jump
            // to the pointer when the turning starts. A press straight above the centre of an
            // unturned element gives -π/2 - 0 = -π/2.
            _rotateOffset = std::atan2(p.y() - c.y(), p.x() - c.x()) - sel->rotation;
            _rotateStartPos = e.pos;
            _rotateMoved = false;
            _rotating = true;
        } else {
            _resizeHandle = *h;
            _resizeStartBounds = elemBounds(*sel);
            _dragAnchor = p;
        }
        return f;
    }
    // 4. Elements.
    const std::optional<QString> treffer = _hitTest(plan, p);
    // A press that hits no element but lies within 8 units of the selected one's box still drags
    // it, which helps with thin shapes. The point is turned back first, so the test works in the
    // element's own unturned frame.
    if (!treffer && sel) {
        if (const auto b = elemBounds(*sel)) {
            const QPointF q = unrotate(p, b->center(), sel->rotation);
            if (b->adjusted(-8, -8, 8, 8).contains(q)) {
                // Kept aside and not put on the undo stack yet: a press without movement must not
                // leave an undo step. _onPointerUp compares and decides.
                _pendingSnapshot = _stand(plan);
                _dragId = _selectedId;
                _dragAnchor = p;
                return f;
            }
        }
    }
    // 5. Selection.
    if (!k.shift || !treffer) {
        _multiSelect.clear();
        _selectedId = treffer;
        if (treffer)
            if (const StageElem* t = schFinde(plan, *treffer); t && t->groupId)
                for (const StageElem& o : plan.elems)
                    if (o.id != t->id && o.groupId == t->groupId && !_multiSelect.contains(o.id)) _multiSelect << o.id;
    } else {
        // The element selected so far joins the multiple selection before the new one is switched
        // in or out. With A selected, a shift press on B gives A and B in _multiSelect and B as
        // _selectedId.
        if (_selectedId && !_multiSelect.contains(*_selectedId)) _multiSelect << *_selectedId;
        if (_multiSelect.contains(*treffer)) _multiSelect.removeAll(*treffer);
        else _multiSelect << *treffer;
        _selectedId = treffer;
    }
    if (treffer) {
        _pendingSnapshot = _stand(plan);
        _dragId = treffer;
        _dragAnchor = p;
    }
    return f;
}

void GBEditorState::_zweiFingerBeginn(GbEditorKontext& k) {
    // At least 1, so that two touches on the same spot cannot leave a distance of 0 to divide by.
    if (_touches.size() >= 2)
        _pinchStartDistance = std::max(schAbstand(_touches[0].second, _touches[1].second), 1.0);
    _pinchStartZoom = _zoom;
    // Undo what the first finger began; these restores are not saved by themselves.
    if (_dragId && _pendingSnapshot) {
        _setzeStand(k.plan, *_pendingSnapshot);
    } else if ((_resizeHandle || _rotating || _arcPointIndex) && !_undoStack.isEmpty()) {
        _setzeStand(k.plan, _undoStack.takeLast());
    }
    if (_tool == GBTool::poly && !_polyPoints.isEmpty()) _polyPoints.removeLast();
    _twoFinger = true;
    // With these marks gone the later releases find nothing to finish, and a gesture that starts
    // again cannot restore a snapshot twice.
    _pendingSnapshot.reset();
    _dragId.reset();
    _resizeHandle.reset();
    _resizeStartBounds.reset();
    _arcPointIndex.reset();
    _dragAnchor.reset();
    _drawStart.reset();
    _drawCurrent.reset();
    _rotating = false;
    _isDrawing = false;
    _guides.clear();
}

void GBEditorState::_pointerAbgebrochen(int pointer) {
    // Forgets the touch and nothing else; a drag or drawing in progress is left as it is. An
    // unknown id changes nothing.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(), [&](const auto& t) { return t.first == pointer; }),
                   _touches.end());
}

// ---- Release ---------------------------------------------------------------------

namespace {

// Builds an element from the press point a and the release point c, or none for a tool that draws
// no shape this way. The id is not set here, yet the caller reads it, so a new StageElem has to
// bring its own.
std::optional<StageElem> schNeuesElement(const GBEditorState& z, const Grundbuehne& plan, GBTool tool, QPointF a, QPointF c) {
    const double x = std::min(a.x(), c.x()), y = std::min(a.y(), c.y());
    const double w = std::abs(c.x() - a.x()), h = std::abs(c.y() - a.y());
    StageElem e;
    e.layerId = z._activeLayerId;
    e.strokeColor = z._strokeColor.rgba();
    e.strokeWidth = 1.5;
    e.opacity = 1.0;
    if (schGefuellt(tool)) {
        e.fillColor = z._fillColor.rgba();
        e.noFill = z._noFill;
    }
    QList<QPointF> pts;
    switch (tool) {
    case GBTool::rect:
        e.type = StageElemType::rect;
        e.x = x, e.y = y, e.w = w, e.h = h;
        return e;
    case GBTool::circle:
        e.type = StageElemType::circle;
        // Centre and half sides of the drawn box: from (10, 10) to (50, 30) the centre is (30, 20)
        // and the radii are 20 and 10.
        e.cx = (a.x() + c.x()) / 2, e.cy = (a.y() + c.y()) / 2, e.rx = w / 2, e.ry = h / 2;
        return e;
    case GBTool::line:
    case GBTool::connector: {
        e.type = StageElemType::line;
        QPointF p1 = a, p2 = c;
        if (tool == GBTool::connector) {
            // The release point has not been snapped before, so both ends are brought to an edge
            // here. Apart from that, isConnector is what tells a connector from a plain line.
            p1 = z._snapToNearestEdge(a, plan);
            p2 = z._snapToNearestEdge(c, plan);
            e.isConnector = true;
        }
        e.x1 = p1.x(), e.y1 = p1.y(), e.x2 = p2.x(), e.y2 = p2.y();
        return e;
    }
    case GBTool::triangle:
        e.type = StageElemType::triangle;
        pts = {{x + w / 2, y}, {x + w, y + h}, {x, y + h}};
        break;
    case GBTool::star: {
        e.type = StageElemType::star;
        // Ten points at steps of 36°, starting straight up and changing between the outer radius
        // and 40 % of it. A box of 100 × 60 gives radii 30 and 12 around (50, 30), with the first
        // tip at (50, 0). In an oblong box the star keeps its proportions and does not fill it.
        const double R = std::min(w, h) / 2;
        const QPointF m(x + w / 2, y + h / 2);
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 == 0 ? R : 0.4 * R;
            const double t = i * schPi / 5 - schPi / 2;
            pts << QPointF(m.x() + r * std::cos(t), m.y() + r * std::sin(t));
        }
        break;
    }
    case GBTool::arrow: {
        e.type = StageElemType::arrow;
        // The shaft takes 35 % of the width and the head 40 % of the height. In a box of 100 × 50
        // the shaft runs from 32.5 to 67.5 and the head ends at 20. The points go round from the
        // tip, which points up.
        const double s = 0.35 * w, ea = x + (w - s) / 2;
        pts = {{x + w / 2, y},        {x + w, y + 0.4 * h}, {ea + s, y + 0.4 * h}, {ea + s, y + h},
               {ea, y + h},           {ea, y + 0.4 * h},    {x, y + 0.4 * h}};
        break;
    }
    case GBTool::diamond:
    case GBTool::pentagon:
    case GBTool::hexagon:
    case GBTool::octagon:
    case GBTool::trapezoid:
    case GBTool::cross:
        // These shapes are stored as plain polygons, so the element no longer knows which tool
        // drew it.
        e.type = StageElemType::poly;
        e.pts = shapePts(tool, x, y, w, h);
        return e;
    case GBTool::curve: {
        e.type = StageElemType::arc;
        const QPointF m = (a + c) / 2;
        const double L = schAbstand(a, c);
        // Unit vector at right angles to the chord; the middle point is set off along it by 30 %
        // of the length. From (0, 0) to (100, 0) it is (50, 30), and drawing in the other
        // direction bends the curve the other way. L cannot be 0 because the caller demands at
        // least 4 units in one direction.
        const QPointF n(-(c.y() - a.y()) / L, (c.x() - a.x()) / L);
        pts = {a, m + n * 0.3 * L, c};
        break;
    }
    default:
        return std::nullopt;
    }
    QList<StagePunkt> sp;
    for (const QPointF& q : pts) sp << stagePunkt(q.x(), q.y());
    e.pts = sp;
    return e;
}

}  // namespace

// Undoes the order of the press: the first mark found decides what ends here, is cleared and
// returns. Changes made during the move are already in the plan, so most cases just save them.
GbFolge GBEditorState::_onPointerUp(GbEditorKontext& k, const ZeigerEreignis& e) {
    GbFolge f;
    // 1. Touches.
    const bool warTouch = std::any_of(_touches.begin(), _touches.end(), [&](const auto& t) { return t.first == e.pointer; });
    _pointerAbgebrochen(e.pointer);
    // Lifting a finger of a two-finger gesture finishes nothing, and _twoFinger stays set for the
    // finger that remains.
    if ((e.touch || warTouch) && _twoFinger) return f;
    f.geaendert = true;
    Grundbuehne& plan = k.plan;
    // 2. Pan or secondary press.
    if (_panLast) {
        const auto kontext = _contextPressPos;
        _panLast.reset();
        _contextPressPos.reset();
        // A secondary press without dragging selects what lay under the press, possibly nothing,
        // and asks for the menu at that same point in window coordinates.
        if (kontext && !_contextDragged) {
            _selectedId = _hitTest(plan, _toCanvas(*kontext, plan, k.box));
            f.kontextMenue = kontext;
        }
        return f;
    }
    // 3. Rotation.
    if (_rotating) {
        _rotating = false;
        _rotateStartPos.reset();
        if (_rotateMoved) {
            _saveElems(k.state);
        } else {
            // The step recorded at the press is removed because _dreheUm90 records its own.
            // Otherwise one click on the knob would need two undos.
            if (!_undoStack.isEmpty()) _undoStack.removeLast();
            _dreheUm90(k, +1);
        }
        return f;
    }
    // 4. Arc point.
    if (_arcPointIndex) {
        _saveElems(k.state);
        _arcPointIndex.reset();
        _dragAnchor.reset();
        return f;
    }
    // 5. Resize.
    if (_resizeHandle) {
        _saveElems(k.state);
        _resizeHandle.reset();
        _resizeStartBounds.reset();
        _dragAnchor.reset();
        return f;
    }
    // 6. Drawing.
    if (!_dragId) {
        // Reached as well after a press on an empty spot or a polygon point, where nothing is
        // being drawn.
        if (!_isDrawing || !_drawStart || !_drawCurrent) return f;
        const QPointF a = *_drawStart, c = *_drawCurrent;
        const double x = std::min(a.x(), c.x()), y = std::min(a.y(), c.y());
        const double w = std::abs(c.x() - a.x()), h = std::abs(c.y() - a.y());
        _isDrawing = false;
        _drawStart.reset();
        _drawCurrent.reset();
        if (_tool == GBTool::text) {
            const QPointF m = _snapOffset(a);
            // A dragged box of at least 6 × 6 is used as drawn; anything smaller counts as a click
            // and gets 120 × 40 around the point. A click at (200, 100) gives a box from (140,
            // 80). No undo step is needed yet, since the text enters the plan in
            // _commitInlineText.
            _inlineBox = w >= 6 && h >= 6 ? QRectF(x, y, w, h) : QRectF(m.x() - 60, m.y() - 20, 120, 40);
            _startInlineText(_inlineBox->topLeft());
        } else if (w >= 4 || h >= 4) {
            _pushUndo(plan);
            if (const auto neu = schNeuesElement(*this, plan, _tool, a, c)) {
                const QString id = neu->id;
                SchOps::addStageElem(k.state, plan.id, *neu);
                _selectedId = id;
                _tool = GBTool::pointer;
            }
        }
        return f;
    }
    // 7. Move.
    const std::optional<GbStand> vorher = std::move(_pendingSnapshot);
    // Moving out of an optional leaves it filled with an emptied value, so it has to be reset
    // explicitly.
    _pendingSnapshot.reset();
    // Only a real change becomes an undo step; a click that merely selects leaves both stacks
    // untouched.
    if (vorher && vorher->formen != plan.elems) _merkeStand(*vorher);
    _saveElems(k.state);
    _dragId.reset();
    _dragAnchor.reset();
    _guides.clear();
    return f;
}

GbFolge GBEditorState::_onDoubleTap(GbEditorKontext& k, QPointF window) {
    GbFolge f;
    const QPointF p = _toCanvas(window, k.plan, k.box);
    if (_tool == GBTool::pointer || _tool == GBTool::text) {
        if (const auto id = _hitTest(k.plan, p)) {
            const StageElem* e = schFinde(k.plan, *id);
            if (e && e->type == StageElemType::text && e->text) {
                // The box is passed on only when the text has both width and height; a text
                // without them is edited from its position alone.
                _inlineBox = e->w && e->h ? std::optional<QRectF>(QRectF(e->x.value_or(0), e->y.value_or(0), *e->w, *e->h))
                                          : std::nullopt;
                _startInlineText(QPointF(e->x.value_or(0), e->y.value_or(0)), e->id, *e->text);
                f.geaendert = true;
            }
        }
        return f;
    }
    // Closes the polygon with the points set so far, wherever the double click lands.
    if (_tool == GBTool::poly && _polyPoints.size() >= 3) {
        _commitPoly(k);
        f.geaendert = true;
    }
    return f;
}

// ---- Keys ------------------------------------------------------------------------

std::optional<GBTool> GBEditorState::_toolForAction(const QString& action) {
    // Maps names of actions, not keys: which letter triggers which action is decided by the app
    // state. A name outside this table gives none, and the key is left to others.
    static const QList<std::pair<QString, GBTool>> tabelle = {
        {QStringLiteral("pointer"), GBTool::pointer}, {QStringLiteral("rect"), GBTool::rect},
        {QStringLiteral("circle"), GBTool::circle},   {QStringLiteral("line"), GBTool::line},
        {QStringLiteral("poly"), GBTool::poly},       {QStringLiteral("connector"), GBTool::connector},
        {QStringLiteral("text"), GBTool::text},       {QStringLiteral("audience"), GBTool::audience}};
    for (const auto& [name, tool] : tabelle)
        if (name == action) return tool;
    return std::nullopt;
}

// Clears the points too, so a half-drawn polygon does not reappear when its tool is chosen again.
void GBEditorState::_waehleTool(GBTool t) {
    _tool = t;
    _polyPoints.clear();
}

// Returns true when the key was taken, even if there was nothing to undo or group. False leaves it
// to whoever else handles keys, such as the text field during inline editing.
bool GBEditorState::_onKey(GbEditorKontext& k, int taste, Qt::KeyboardModifiers mods, const QString& text,
                           bool wiederholung) {
    // Holding Z may repeat undo and redo; any other key acts once per press, so holding a key down
    // does not duplicate or delete several times.
    if (wiederholung && taste != Qt::Key_Z) return false;
    const bool befehl = mods & (Qt::ControlModifier | Qt::MetaModifier);
    const bool shift = mods & Qt::ShiftModifier;
    if ((taste == Qt::Key_Delete || taste == Qt::Key_Backspace) && _selectedId && !_inlineEditing) {
        _deleteSelection(k);
        return true;
    }
    if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && _tool == GBTool::poly && _polyPoints.size() >= 3) {
        _commitPoly(k);
        return true;
    }
    if (befehl && taste == Qt::Key_Z) {
        if (shift) _redo(k.state, k.plan);
        else _undo(k.state, k.plan);
        return true;
    }
    if (befehl && taste == Qt::Key_D && _selectedId) {
        _duplicateSelected(k);
        return true;
    }
    if (befehl && taste == Qt::Key_G) {
        if (shift) _ungroupSelected(k);
        else _groupSelected(k);
        return true;
    }
    if (taste != Qt::Key_Escape) {
        if (_inlineEditing) return false;
        if (befehl || (mods & Qt::AltModifier)) return false;
        const QString zeichen = text.toLower();
        // One plain letter from a to z can choose a tool. Letters with accents, digits and keys
        // without text are passed on.
        if (zeichen.size() != 1 || zeichen[0] < QLatin1Char('a') || zeichen[0] > QLatin1Char('z')) return false;
        const auto action = k.state.editorActionForKey(zeichen);
        if (!action) return false;
        const auto tool = _toolForAction(*action);
        if (!tool) return false;
        _waehleTool(*tool);
        return true;
    }
    // Escape works in two stages: the first closes the text field and keeps selection and tool,
    // the next clears the selection and returns to the pointer.
    if (_inlineEditing) {
        _cancelInlineText();
        return true;
    }
    _selectedId.reset();
    _waehleTool(GBTool::pointer);
    return true;
}

// ---- Zoom ------------------------------------------------------------------------

void GBEditorState::_zoomAround(double z) {
    // Equal values leave early, so the pan is not touched. The point used is the middle of the
    // view, 0.5 in both directions, because the pan is held in fractions of the box. The caller
    // chooses the range of z.
    if (z == _zoom) return;
    _pan = _pan - (QPointF(0.5, 0.5) - _pan) * ((z - _zoom) / z);
    _zoom = z;
}

void GBEditorState::_ganzZeigen() {
    _zoom = 1;
    _pan = {0, 0};
}

bool GBEditorState::_wheelZoom(QPointF window, double deltaY, const std::optional<QRectF>& box) {
    const auto b = schBrauchbar(box);
    if (!b) return false;
    const double z = _zoom;
    // The step is 0.05 whatever the size of the wheel movement, upwards for a negative deltaY. At
    // the limits 0.3 and 3 the value no longer changes, and the false below tells that nothing
    // needs repainting.
    const double z1 = std::clamp(z + (deltaY < 0 ? 0.05 : -0.05), schZoomMin, schZoomMax);
    if (z1 == z) return false;
    // The pointer as a fraction of the box: with the left edge at 100 and a width of 800, a
    // pointer at 300 gives 0.25.
    const QPointF f((window.x() - b->left()) / b->width(), (window.y() - b->top()) / b->height());
    _pan = _pan - (f - _pan) * ((z1 - z) / z1);
    _zoom = z1;
    return true;
}

bool GBEditorState::_trackpad(QPointF window, double faktor, QPointF panPixel, const std::optional<QRectF>& box) {
    const auto b = schBrauchbar(box);
    if (!b || !std::isfinite(faktor)) return false;
    if (faktor != 1) {
        const double z = _zoom;
        // Here the zoom is multiplied, not stepped, so a pinch feels the same at any zoom. The
        // finite test above keeps a broken factor out of zoom and pan, where it would stay for
        // good.
        const double z1 = std::clamp(z * faktor, schZoomMin, schZoomMax);
        if (z1 != z) {
            const QPointF f((window.x() - b->left()) / b->width(), (window.y() - b->top()) / b->height());
            _pan = _pan - (f - _pan) * ((z1 - z) / z1);
            _zoom = z1;
        }
    }
    if (!panPixel.isNull())
        _pan += QPointF(panPixel.x() / (b->width() * _zoom), panPixel.y() / (b->height() * _zoom));
    return true;
}

// ---- Editing actions -------------------------------------------------------------

void GBEditorState::_commitPoly(GbEditorKontext& k) {
    // With fewer than three points nothing happens and the points stay, so drawing can go on.
    if (_polyPoints.size() < 3) return;
    _pushUndo(k.plan);
    StageElem e;
    e.type = StageElemType::poly;
    e.layerId = _activeLayerId;
    e.fillColor = _fillColor.rgba();
    e.strokeColor = _strokeColor.rgba();
    e.strokeWidth = 1.5;
    e.opacity = 1.0;
    e.noFill = _noFill;
    QList<StagePunkt> pts;
    for (const QPointF& q : _polyPoints) pts << stagePunkt(q.x(), q.y());
    e.pts = pts;
    const QString id = e.id;
    SchOps::addStageElem(k.state, k.plan.id, e);
    _polyPoints.clear();
    _tool = GBTool::pointer;
    _selectedId = id;
}

void GBEditorState::_duplicateSelected(GbEditorKontext& k) {
    const StageElem* sel = _selectedElem(k.plan);
    if (!sel) return;
    _pushUndo(k.plan);
    // A full copy, group and layer included, taken before the list grows, because sel may no
    // longer be valid after that.
    StageElem c = *sel;
    c.id = neueId();
    // Elements keep their place in different fields depending on their type, so each set that is
    // present moves by 20. The commas keep both assignments under the condition.
    if (c.x) *c.x += 20, c.y = c.y.value_or(0) + 20;
    if (c.cx) *c.cx += 20, c.cy = c.cy.value_or(0) + 20;
    if (c.x1) {
        *c.x1 += 20;
        c.y1 = c.y1.value_or(0) + 20;
        c.x2 = c.x2.value_or(0) + 20;
        c.y2 = c.y2.value_or(0) + 20;
    }
    schVerschiebePunkte(c, 20);
    SchOps::addStageElem(k.state, k.plan.id, c);
    _selectedId = c.id;
}

void GBEditorState::_deleteSelection(GbEditorKontext& k) {
    if (!_selectedId) return;
    _pushUndo(k.plan);
    const QString planId = k.plan.id;
    // The ids are collected before the first deletion, and the one snapshot above covers them all,
    // so a single undo brings the whole selection back.
    for (const QString& id : _activeIds(k.plan)) SchOps::deleteStageElem(k.state, planId, id);
    _selectedId.reset();
    _multiSelect.clear();
}

// Unknown values are ignored. planPunkt matters for a new text alone; the shape entries merely
// switch the tool and leave the drawing to the next press.
void GBEditorState::_kontextWahl(GbEditorKontext& k, const QString& wert, QPointF planPunkt) {
    if (wert == QLatin1String("dup")) {
        _duplicateSelected(k);
    } else if (wert == QLatin1String("del")) {
        if (!_selectedId) return;
        _pushUndo(k.plan);
        SchOps::deleteStageElem(k.state, k.plan.id, *_selectedId);
        _selectedId.reset();
    } else if (wert == QLatin1String("rect")) {
        _tool = GBTool::rect;
    } else if (wert == QLatin1String("circle")) {
        _tool = GBTool::circle;
    } else if (wert == QLatin1String("line")) {
        _tool = GBTool::line;
    } else if (wert == QLatin1String("text")) {
        _startInlineText(planPunkt);
    }
}

void GBEditorState::_startInlineText(QPointF pos, std::optional<QString> editId, QString existingText) {
    _inlineEditing = true;
    _inlineTextPos = pos;
    _inlineEditId = std::move(editId);
    _inlineStartText = std::move(existingText);
    // Goes up with each opening, so that two openings at the same place with the same text can
    // still be told apart.
    ++_inlineRunde;
}

void GBEditorState::_commitInlineText(GbEditorKontext& k, const QString& eingabe) {
    const QString text = eingabe.trimmed();
    // Blank input changes nothing and records no undo step; emptying an existing text therefore
    // keeps the old one.
    if (!text.isEmpty() && _inlineTextPos) {
        _pushUndo(k.plan);
        if (!_inlineEditId) {
            StageElem e;
            e.type = StageElemType::text;
            e.layerId = _activeLayerId;
            e.x = _inlineTextPos->x();
            e.y = _inlineTextPos->y();
            if (_inlineBox) e.w = _inlineBox->width(), e.h = _inlineBox->height();
            e.text = text;
            e.fontSize = _fontSize;
            e.fontFamily = _fontFamily;
            e.strokeColor = _strokeColor.rgba();
            e.strokeWidth = 1.5;
            e.opacity = 1.0;
            SchOps::addStageElem(k.state, k.plan.id, e);
        } else if (StageElem* e = schFinde(k.plan, *_inlineEditId)) {
            e->text = text;
            _saveElems(k.state);
        }
    }
    // Runs for blank input too, so the field closes in any case.
    _inlineEditing = false;
    _inlineTextPos.reset();
    _inlineEditId.reset();
    _inlineBox.reset();
    _inlineStartText.clear();
    if (_tool == GBTool::text) _tool = GBTool::pointer;
}

void GBEditorState::_cancelInlineText() {
    _inlineEditing = false;
    _inlineTextPos.reset();
    _inlineEditId.reset();
    _inlineStartText.clear();
}

void GBEditorState::_groupSelected(GbEditorKontext& k) {
    const QStringList ids = _activeIds(k.plan);
    if (ids.size() < 2) return;
    _pushUndo(k.plan);
    const QString gruppe = QStringLiteral("g_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    for (StageElem& e : k.plan.elems)
        if (ids.contains(e.id)) e.groupId = gruppe;
    _saveElems(k.state);
    _multiSelect.clear();
}

void GBEditorState::_ungroupSelected(GbEditorKontext& k) {
    const StageElem* sel = _selectedElem(k.plan);
    if (!sel || !sel->groupId) return;
    _pushUndo(k.plan);
    // A copy is needed, since the loop also resets the group of sel itself and a reference would
    // then lose its value midway.
    const QString gruppe = *sel->groupId;
    for (StageElem& e : k.plan.elems)
        if (e.groupId == gruppe) e.groupId.reset();
    _saveElems(k.state);
}

void GBEditorState::_dreheUm90(GbEditorKontext& k, int richtung) {
    StageElem* sel = _selectedElem(k.plan);
    if (!sel) return;
    _pushUndo(k.plan);
    // Turns to the next quarter from the nearest one, not by exactly 90° from the present angle.
    // With +1, 30° rounds to quarter 0 and becomes 90°, while 50° rounds to quarter 1 and becomes
    // 180°.
    const double q = schRundeWeg(sel->rotation / (schPi / 2));
    const double b = (q + richtung) * (schPi / 2);
    // Brings the angle back into one turn: 270° becomes -90°. The next line removes the tiny
    // remainder sine and cosine leave at a full turn, so an unturned element has exactly 0.
    double r = std::atan2(std::sin(b), std::cos(b));
    if (std::abs(r) < 1e-9) r = 0;
    if (r <= -schPi + 1e-9) r = schPi;  // a half turn is kept as +π, the range being (−π, π]
    sel->rotation = r;
    _saveElems(k.state);
}

void GBEditorState::_mirrorSelected(GbEditorKontext& k, bool horizontal) {
    StageElem* sel = _selectedElem(k.plan);
    if (!sel) return;
    _pushUndo(k.plan);
    const auto b = elemBounds(*sel);
    if (!b) return;
    const QPointF c = b->center();
    switch (sel->type) {
    case StageElemType::line:
        if (horizontal) {
            // The sum of both ends is twice the middle, so mirroring swaps the ends: 10 and 40
            // give 50 and become 40 and 10. It has to be formed before the first end is
            // overwritten.
            const double m = sel->x1.value_or(0) + sel->x2.value_or(0);
            sel->x1 = m - sel->x1.value_or(0);
            sel->x2 = m - sel->x2.value_or(0);
        } else {
            const double m = sel->y1.value_or(0) + sel->y2.value_or(0);
            sel->y1 = m - sel->y1.value_or(0);
            sel->y2 = m - sel->y2.value_or(0);
        }
        break;
    case StageElemType::poly:
    case StageElemType::triangle:
    case StageElemType::star:
    case StageElemType::arrow:
    case StageElemType::arc:
        if (sel->pts)
            for (StagePunkt& p : *sel->pts) {
                const QString key = horizontal ? QStringLiteral("x") : QStringLiteral("y");
                const double mitte = horizontal ? c.x() : c.y();
                // Reflects at the middle of the bounds: around 30, a point at 10 goes to 50 and
                // one at 20 to 40. Applied twice it restores the points.
                p.insert(key, 2 * mitte - p.value(key, 0));
            }
        break;
    default:
        break;
    }
    _saveElems(k.state);
}

void GBEditorState::_reorderZ(GbEditorKontext& k, const QString& richtung) {
    // A selected id alone is not enough, as its element may be missing. After this test
    // _selectedId can be dereferenced.
    if (!_selectedElem(k.plan)) return;
    _pushUndo(k.plan);
    SchOps::reorderStageElemZ(k.state, k.plan.id, *_selectedId, richtung);
}

void GBEditorState::_fitImage(GbEditorKontext& k, const QString& elemId, bool fill) {
    StageElem* e = schFinde(k.plan, elemId);
    if (!e) return;
    _pushUndo(k.plan);
    const double W = k.plan.baseW(), H = k.plan.baseH();
    if (fill) {
        // Covers the whole plan and gives up the picture's proportions; the other branch keeps
        // them and stays within the frame.
        e->x = 0, e->y = 0, e->w = W, e->h = H;
    } else {
        // The ratio comes from the decoded picture, or from the element's present size while that
        // is not there, or is 1 as a last resort, so the division below never meets 0.
        double r = 0;
        if (const auto it = _images.constFind(elemId); it != _images.constEnd() && it->height() > 0)
            r = double(it->width()) / it->height();
        if (!(r > 0)) {
            const double w = e->w.value_or(1), h = e->h.value_or(1);
            r = w / (h == 0 ? 1 : h);
        }
        if (!std::isfinite(r) || !(r > 0)) r = 1;
        const QRectF F = stageFrame(k.plan);
        // Starts with the full width and falls back to the full height. In a frame of 600 × 400 a
        // ratio of 2 gives 600 × 300, set 50 lower; a ratio of 1 gives 400 × 400, set 100 to the
        // right.
        double breite = F.width(), hoehe = F.width() / r;
        if (hoehe > F.height()) hoehe = F.height(), breite = r * F.height();
        e->x = F.left() + (F.width() - breite) / 2;
        e->y = F.top() + (F.height() - hoehe) / 2;
        e->w = breite;
        e->h = hoehe;
    }
    _saveElems(k.state);
}

void GBEditorState::_placeAudience(GbEditorKontext& k, const QString& side, const QString& label) {
    QList<QRectF> streifen;
    QPointF ort;
    // Three parallel strips, 5 thick and 8 apart, leaving gaps of 3. At the top they lie at 0, 8
    // and 16 and end at 21, and the label follows at 26.
    for (int i = 0; i < 3; ++i) {
        if (side == QLatin1String("top")) streifen << QRectF(100, 8 * i, 500, 5);
        else if (side == QLatin1String("bottom")) streifen << QRectF(100, 350 + 8 * i, 500, 5);
        else if (side == QLatin1String("left")) streifen << QRectF(8 * i, 60, 5, 250);
        else if (side == QLatin1String("right")) streifen << QRectF(665 + 8 * i, 60, 5, 250);
    }
    if (side == QLatin1String("top")) ort = {300, 26};
    else if (side == QLatin1String("bottom")) ort = {300, 338};
    else if (side == QLatin1String("left")) ort = {28, 179};
    else if (side == QLatin1String("right")) ort = {605, 179};
    else return;
    // An unknown side has returned before this point, so it leaves no empty undo step. The strips
    // and the label share this one snapshot and disappear together.
    _pushUndo(k.plan);
    for (const QRectF& r : streifen) {
        StageElem e;
        e.type = StageElemType::rect;
        e.layerId = _activeLayerId;
        e.fillColor = 0xFF4A4A48;
        e.strokeColor = 0xFF888780;
        e.strokeWidth = 0.5;
        e.opacity = 0.7;
        e.x = r.x(), e.y = r.y(), e.w = r.width(), e.h = r.height();
        SchOps::addStageElem(k.state, k.plan.id, e);
    }
    StageElem t;
    t.type = StageElemType::text;
    t.layerId = _activeLayerId;
    t.text = label;
    t.strokeColor = 0xFF888780;
    t.strokeWidth = 1.0;
    t.opacity = 0.6;
    t.fontSize = 10;
    t.x = ort.x(), t.y = ort.y();
    SchOps::addStageElem(k.state, k.plan.id, t);
    _tool = GBTool::pointer;
}

void GBEditorState::_insertTheaterShape(GbEditorKontext& k, const QString& key, double breite, double hoehe) {
    _pushUndo(k.plan);
    // The long side belongs to the width or the height depending on the orientation. The shape is
    // centred on that area and keeps the size it was passed.
    const double W = k.plan.isPortrait() ? k.plan._baseShort() : Grundbuehne::langeSeite;
    const double H = k.plan.isPortrait() ? Grundbuehne::langeSeite : k.plan._baseShort();
    StageElem e;
    e.type = StageElemType::rect;
    e.layerId = _activeLayerId;
    e.preset = key;
    e.fillColor = _fillColor.rgba();
    e.strokeColor = _strokeColor.rgba();
    e.strokeWidth = 1.5;
    e.opacity = 1.0;
    e.noFill = _noFill;
    e.x = W / 2 - breite / 2;
    e.y = H / 2 - hoehe / 2;
    e.w = breite;
    e.h = hoehe;
    SchOps::addStageElem(k.state, k.plan.id, e);
    _selectedId = e.id;
    _tool = GBTool::pointer;
}

void GBEditorState::_clearAll(GbEditorKontext& k) {
    _pushUndo(k.plan);
    SchOps::clearStageElems(k.state, k.plan.id);
    _selectedId.reset();
}

// ---- Pictures --------------------------------------------------------------------

QList<std::pair<QString, size_t>> GBEditorState::_bilderAbgleichen(const Grundbuehne& plan) {
    QList<std::pair<QString, size_t>> neu;
    QSet<QString> gezeigt;
    for (const StageElem& e : plan.elems) {
        if (e.type != StageElemType::image || !e.imageDataUrl || e.imageDataUrl->isEmpty()) continue;
        const size_t h = bildHash(*e.imageDataUrl);
        gezeigt.insert(e.id);
        if (_images.contains(e.id)) {
            if (_imageHashes.value(e.id) == h) continue;
            // Another picture under the same id: the old one is never shown for it.
            _images.remove(e.id);
            _imageHashes.remove(e.id);
        }
        const QString schluessel = bildSchluessel(e.id, h);
        if (_decoding.contains(schluessel)) continue;
        _decoding.insert(schluessel);
        neu.append({e.id, h});
    }
    // Drops the pictures of elements that are gone or no longer carry one, so memory does not grow
    // with deleted pictures. One that undo brings back is decoded anew. The hash is removed first,
    // because erase invalidates the iterator that supplies the key.
    for (auto it = _images.begin(); it != _images.end();) {
        if (gezeigt.contains(it.key())) {
            ++it;
        } else {
            _imageHashes.remove(it.key());
            it = _images.erase(it);
        }
    }
    return neu;
}

bool GBEditorState::_bildFertig(const Grundbuehne& plan, const QString& id, size_t hash, const QImage& bild) {
    // Comes before every test, for failures as well: the key must not block a later attempt at the
    // same picture.
    _decoding.remove(bildSchluessel(id, hash));
    if (bild.isNull()) return false;
    for (const StageElem& e : plan.elems)
        if (e.id == id && e.type == StageElemType::image && e.imageDataUrl && bildHash(*e.imageDataUrl) == hash) {
            _images.insert(id, bild);
            _imageHashes.insert(id, hash);
            return true;
        }
    return false;
}

}  // namespace kulisso
