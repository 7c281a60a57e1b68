#pragma once
// The sound department's stage plot: the stage seen from above with one box per place
// where somebody plays and per stage box in use. Boxes are dragged to where they
// stand; inputs are dragged from the tray onto a place, or onto the free stage, which
// asks for the name of a new place there. The drags carry an input's id in
// `kEingangMime`; drop points are taken in the stage's own coordinates.

#include "utils/ton_video/stageplot.h"
#include "views/stand_ansicht.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace kulisso {

class AppState;

inline constexpr char kEingangMime[] = "application/x-kulisso-eingang";

// The name dialog of a new place; `fertig` gets the trimmed name, or nothing when it
// was cancelled or left blank. Returns the open dialog at once.
QWidget* _nameFragen(QWidget* kontext, std::function<void(std::optional<QString>)> fertig);

class _PlotBuehne;

class _StageplotView : public StandAnsicht {
    Q_OBJECT
public:
    _StageplotView(AppState& state, std::function<void()> zurInputliste, QWidget* parent = nullptr);
    _PlotBuehne* buehne() const { return buehne_; }
    // The selected box ("platz" or "stagebox", name); none without one.
    std::optional<std::pair<QString, QString>> auswahl() const { return auswahl_; }
    void _waehle(std::optional<std::pair<QString, QString>> auswahl);
    void _neuerPlatz();
    void _aufFreieBuehne(const QString& eingangId, double x, double y);

protected:
    void aufbauen() override;

private:
    AppState& state_;
    std::function<void()> zurInputliste_;
    std::optional<std::pair<QString, QString>> auswahl_;
    QVBoxLayout* layout_;
    QPointer<QWidget> inhalt_;
    _PlotBuehne* buehne_ = nullptr;
};

// The stage: the schematic drawing, the area labels and the boxes.
class _PlotBuehne : public QWidget {
    Q_OBJECT
public:
    _PlotBuehne(AppState& state, _StageplotView& ansicht, const Stageplot& plot, const PlotMass& mass,
                bool nurFlaeche, QWidget* parent = nullptr);
    const PlotMass& mass() const { return mass_; }
    // The box of a kind and name; null when it is not shown.
    QWidget* kasten(const QString& art, const QString& name) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    _StageplotView& ansicht_;
    PlotMass mass_;
    std::shared_ptr<const PlotMass> malMass_;
    bool nurFlaeche_;
    bool ziel_ = false;
};

}  // namespace kulisso
