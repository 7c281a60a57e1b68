#pragma once
// The state of the ground-plan editor as one plain struct, and the steps that work on
// it without a window: pointer to plan units, snapping, connector anchors, the
// selection lookups, hit tests, and the pointer movement with its gestures (pan,
// rotation, control point, resize, move with alignment guides, drawing, two fingers).
//
// The canvas box (its place in window coordinates and its size) comes in as an
// argument with every step; none means the canvas has not been laid out yet. The
// editor widget owns the state, its widgets (name field, inline text field, focus)
// and the undo snapshots' meaning; everything runs on the user-interface thread.

#include "models/grundbuehne.h"
#include "utils/grundbuehne/align_guides.h"
#include "utils/grundbuehne/gb_geometrie.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kulisso {

class AppState;

// A pointer event as the editor sees it: the pointer's id, its position in window
// coordinates and whether it is a finger on a touch surface.
struct ZeigerEreignis {
    int pointer = 0;
    QPointF pos;
    bool touch = false;
};

// What a step needs besides the state: the application state, the plan being edited
// (the production's own object), the canvas box and whether Shift is held now.
struct GbEditorKontext {
    AppState& state;
    Grundbuehne& plan;
    std::optional<QRectF> box;
    bool shift = false;
};

struct GBEditorState {
    GBTool _tool = GBTool::pointer;
    QString _activeLayerId = QStringLiteral("l1");
    std::optional<QString> _selectedId;
    QStringList _multiSelect;  // further selected ids, each once, in the order added
    QColor _fillColor = QColor::fromRgba(0xFFB5D4F4);
    QColor _strokeColor = QColor::fromRgba(0xFF185FA5);
    double _strokeWidth = 1.5;
    double _opacity = 1.0;
    bool _noFill = false;
    QList<QPointF> _polyPoints;
    std::optional<QPointF> _drawStart, _drawCurrent;
    bool _isDrawing = false;
    std::optional<QString> _dragId;
    std::optional<QPointF> _dragAnchor;  // plan point up to which the running step is applied
    std::optional<int> _arcPointIndex;
    bool _snapToGrid = true;
    double _gridSize = 10;
    double _zoom = 1.0;
    QPointF _pan;  // fractions of the canvas box's width and height
    std::optional<QPointF> _panLast;
    std::optional<QString> _resizeHandle;
    std::optional<QRectF> _resizeStartBounds;  // the running box of a point-list element
    QList<GuideLine> _guides;
    bool _rotating = false;
    double _rotateOffset = 0;
    std::optional<QPointF> _rotateStartPos;
    bool _rotateMoved = false;
    std::optional<QPointF> _contextPressPos;
    bool _contextDragged = false;
    QList<QByteArray> _undoStack, _redoStack;  // snapshots as JSON text
    std::optional<QByteArray> _pendingSnapshot;
    QList<std::pair<int, QPointF>> _touches;  // touch pointers down, in the order they went down
    bool _twoFinger = false;
    double _pinchStartDistance = 1;
    double _pinchStartZoom = 1;
    QHash<QString, QImage> _images;
    QSet<QString> _decoding;
    bool _inlineEditing = false;
    std::optional<QPointF> _inlineTextPos;
    std::optional<QString> _inlineEditId;
    double _fontSize = 14;
    std::optional<QString> _fontFamily;
    std::optional<QRectF> _inlineBox;

    // ---- Coordinates and snapping
    // A window position in plan units; (0, 0) before the canvas is laid out.
    QPointF _toCanvas(QPointF window, const Grundbuehne& plan, const std::optional<QRectF>& box) const;
    // Screen pixels per plan unit, at least 0.01; an unlaid canvas counts as wide as the plan.
    double _skala(const Grundbuehne& plan, const std::optional<QRectF>& box) const;
    double _snap(double v) const { return gbSnap(v, _snapToGrid); }
    QPointF _snapOffset(QPointF p) const { return gbSnap(p, _snapToGrid); }
    // The nearest of the nine anchors of another element within 15 units, else the grid.
    QPointF _snapToNearestEdge(QPointF p, const Grundbuehne& plan) const;

    // ---- Selection
    StageElem* _selectedElem(Grundbuehne& plan) const;
    const StageElem* _selectedElem(const Grundbuehne& plan) const;
    // The primary, the further selected and the primary's whole group, each once.
    QStringList _activeIds(const Grundbuehne& plan) const;
    std::optional<QString> _hitTest(const Grundbuehne& plan, QPointF p) const { return hitTest(plan, p); }
    std::optional<QString> _hitTestHandle(const Grundbuehne& plan, QPointF p, const std::optional<QRectF>& box) const;
    // Saves with the usual debounce and notifies.
    static void _saveElems(AppState& state);

    // ---- Pointer movement
    // One movement; true when the editor is to rebuild, false when it was ignored.
    bool _onPointerMove(GbEditorKontext& k, const ZeigerEreignis& e);
    // Pans and zooms with two fingers about their midpoint.
    bool _zweiFingerBewegt(const ZeigerEreignis& e, const std::optional<QRectF>& box);
    static QList<StagePunkt> _shapePts(GBTool tool, double x, double y, double w, double h) {
        return shapePts(tool, x, y, w, h);
    }
};

}  // namespace kulisso
