#pragma once
// What the ground-plan editor's panels (tools, properties, layers) ask of the editor: the
// plan and the editor's state, a step run on the plan, the refresh of every panel, and
// the dialogs the panels open. The editor implements it; the panels know only this, so
// the editor's header stays above them.

#include "screens/grundbuehnen/gb_editor_zustand.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kulisso {

class AppState;

class GbSteuerung {
public:
    // The opacity a properties field reads, 0 … 1; none for text that is no whole number.
    static std::optional<double> opazitaetLesen(const QString& text);

    virtual const QString& planId() const = 0;
    // The plan in the current production, or null.
    virtual Grundbuehne* plan() const = 0;
    virtual GBEditorState& zustand() = 0;
    virtual AppState& state() = 0;
    // The canvas box in canvas coordinates; none before layout.
    virtual std::optional<QRectF> box() const = 0;
    // The editor as a widget (the panels give the focus back to it).
    virtual QWidget* ansicht() = 0;

    // Brings every panel, the canvas and the status bar up to the state.
    virtual void auffrischen() = 0;
    // Runs a step on the plan with a context; nothing when the plan is gone.
    template <class F>
    void mitPlan(F&& f, bool shift = false) {
        Grundbuehne* p = plan();
        if (!p) return;
        GbEditorKontext k{state(), *p, box(), shift};
        f(k);
    }

    virtual void _showTheaterLibrary() = 0;
    virtual void _showFontSizePicker() = 0;
    virtual void _pickColor(const QString& titel, const QColor& aktuell, std::function<void(const QColor&)> onPick) = 0;
    virtual void _promptNewLayer() = 0;
    virtual void _confirmDeleteLayer(const QString& layerId) = 0;
    virtual void _openInlineText(QPointF pos, const QString& editId, const QString& text) = 0;

protected:
    ~GbSteuerung() = default;
};

}  // namespace kulisso
