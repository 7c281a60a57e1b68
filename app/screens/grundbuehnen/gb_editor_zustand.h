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

// A snapshot of the plan for the editor's undo: turn, layers, elements and the page
// ratio a PDF base set. Copies share their text data (pictures are never re-encoded),
// and two snapshots compare by value. Name, format preset and scale are left out: they
// change without a snapshot, and an unrelated undo must not take back a scale set later.
struct GbStand {
    int64_t rot = 0;
    QList<StageLayer> ebenen;
    QList<StageElem> formen;
    double seitenVerhaeltnis = 0;
    bool operator==(const GbStand&) const = default;
};

// What a press, release or key asks of the editor widget besides repainting.
struct GbFolge {
    bool geaendert = false;        // the view changed: repaint (and refresh panels)
    bool audienceDialog = false;   // open the auditorium dialog
    std::optional<QPointF> kontextMenue;  // open the context menu at this window position
    bool fokus = false;            // give the editor's keyboard focus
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
    QList<GbStand> _undoStack, _redoStack;
    std::optional<GbStand> _pendingSnapshot;
    QList<std::pair<int, QPointF>> _touches;  // touch pointers down, in the order they went down
    bool _twoFinger = false;
    double _pinchStartDistance = 1;
    double _pinchStartZoom = 1;
    QHash<QString, QImage> _images;       // by element id, as the painters take them
    QHash<QString, size_t> _imageHashes;  // the hash of the data URL each picture came from
    QSet<QString> _decoding;              // element id + data URL hash (`bildSchluessel`)
    bool _inlineEditing = false;
    std::optional<QPointF> _inlineTextPos;
    std::optional<QString> _inlineEditId;
    double _fontSize = 14;
    std::optional<QString> _fontFamily;
    std::optional<QRectF> _inlineBox;
    QString _inlineStartText;  // the text the inline field opens with
    int _inlineRunde = 0;      // counts openings, so the field takes each new start text once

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

    // ---- Undo (gb_editor_schritte.cpp)
    static GbStand _stand(const Grundbuehne& plan);
    void _setzeStand(Grundbuehne& plan, const GbStand& s);
    void _merkeStand(GbStand s);
    void _pushUndo(const Grundbuehne& plan) { _merkeStand(_stand(plan)); }
    bool _undo(AppState& state, Grundbuehne& plan);
    bool _redo(AppState& state, Grundbuehne& plan);
    static constexpr int kUndoTiefe = 30;

    // ---- Press, release, double click, keys, wheel
    GbFolge _onPointerDown(GbEditorKontext& k, const ZeigerEreignis& e, Qt::MouseButtons buttons,
                           bool panTaste);
    GbFolge _onPointerUp(GbEditorKontext& k, const ZeigerEreignis& e);
    // A touch that the system cancelled.
    void _pointerAbgebrochen(int pointer);
    GbFolge _onDoubleTap(GbEditorKontext& k, QPointF window);
    // The key handler: true when handled. `taste` is the Qt key, `text` its text.
    bool _onKey(GbEditorKontext& k, int taste, Qt::KeyboardModifiers mods, const QString& text, bool wiederholung);
    // One wheel step (deltaY < 0 zooms in) about a window position; false when ignored.
    bool _wheelZoom(QPointF window, double deltaY, const std::optional<QRectF>& box);
    // A trackpad pinch-and-pan step: scale factor about the pointer, then a pan in pixels.
    bool _trackpad(QPointF window, double faktor, QPointF panPixel, const std::optional<QRectF>& box);
    void _zoomAround(double z);
    void _ganzZeigen();
    void _zweiFingerBeginn(GbEditorKontext& k);

    // ---- Editing actions of the canvas, keys, panels and top bar
    void _commitPoly(GbEditorKontext& k);
    void _duplicateSelected(GbEditorKontext& k);
    void _deleteSelection(GbEditorKontext& k);
    // The context menu's choice ("dup", "del", "rect", "circle", "line", "text").
    void _kontextWahl(GbEditorKontext& k, const QString& wert, QPointF planPunkt);
    void _startInlineText(QPointF pos, std::optional<QString> editId = std::nullopt, QString existingText = {});
    // The text as typed; trimmed here.
    void _commitInlineText(GbEditorKontext& k, const QString& text);
    void _cancelInlineText();
    void _groupSelected(GbEditorKontext& k);
    void _ungroupSelected(GbEditorKontext& k);
    void _dreheUm90(GbEditorKontext& k, int richtung);
    void _mirrorSelected(GbEditorKontext& k, bool horizontal);
    void _reorderZ(GbEditorKontext& k, const QString& richtung);
    void _fitImage(GbEditorKontext& k, const QString& elemId, bool fill);
    // "top", "bottom", "left", "right"; `label` is "Zuschauerraum" or "Auditorium".
    void _placeAudience(GbEditorKontext& k, const QString& side, const QString& label);
    void _insertTheaterShape(GbEditorKontext& k, const QString& key, double breite, double hoehe);
    void _clearAll(GbEditorKontext& k);
    // Choosing a tool (sidebar, menu, letter): drops a polygon in progress.
    void _waehleTool(GBTool t);
    // The tool of an editor action ("pointer", "rect", ...), none for any other text.
    static std::optional<GBTool> _toolForAction(const QString& action);

    // ---- Pictures: which decodings to start and which to drop, by element id and
    // data URL hash. Returns the (id, hash) pairs to decode now and marks them running.
    QList<std::pair<QString, size_t>> _bilderAbgleichen(const Grundbuehne& plan);
    // A decoding finished (a null image: failed, tried again at the next rebuild).
    // True when it was stored.
    bool _bildFertig(const Grundbuehne& plan, const QString& id, size_t hash, const QImage& bild);
};

// The key of a decoded picture: the element id and a hash of its data URL.
size_t bildHash(const QString& dataUrl);
QString bildSchluessel(const QString& id, size_t hash);

}  // namespace kulisso
