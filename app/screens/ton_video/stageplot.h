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
#include <memory>
#include <optional>

class QMenu;
class QVBoxLayout;

namespace kulisso {

class AppState;
struct TonAusgang;
struct TonEingang;

inline constexpr char kEingangMime[] = "application/x-kulisso-eingang";

// The name dialog of a new place; `fertig` gets the trimmed name, or nothing when it
// was cancelled or left blank. Returns the open dialog at once.
QWidget* _nameFragen(QWidget* kontext, std::function<void(std::optional<QString>)> fertig);

class _PlotBuehne;
class _PlanMitAngaben;

// An input's label for tooltips: short label, microphone, box and socket ("3 Snare ·
// SM57 · SB1-3").
QString _eingangLang(const TonEingang& e);
// The second line of an input in the details card: microphone and where it is plugged.
QString _eingangNebenbei(const TonEingang& e, bool inStagebox);

// An input as a small circle with its channel ("·" when it has none).
class _EingangKreis : public QWidget {
    Q_OBJECT
public:
    _EingangKreis(const TonEingang& e, const QColor& farbe, int durchmesser, QWidget* parent = nullptr);
    static void malen(QPainter& p, const QRectF& r, const QString& kanal, const QColor& farbe);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString kanal_;
    QColor farbe_;
};

// An output's mark: its symbol by kind and the number of its send.
class _AusgangMarke : public QWidget {
    Q_OBJECT
public:
    explicit _AusgangMarke(const TonAusgang& a, QWidget* parent = nullptr);
    static QString text(const TonAusgang& a);
    static QString tipp(const TonAusgang& a);
    // "kopfhoerer", "lautsprecher", "keil" or "wellen".
    static QString zeichen(const TonAusgang& a);
    static int breiteFuer(const TonAusgang& a);
    static void malen(QPainter& p, const QRectF& r, const TonAusgang& a);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::shared_ptr<const TonAusgang> ausgang_;
};

// The overview card while no box is selected.
QWidget* _PlotUebersicht(const Stageplot& plot, QWidget* parent = nullptr);
// The details card of the selected box.
QWidget* _PlotAngaben(AppState& state, const PlotKasten& k, std::function<void(const QString&)> neuerName,
                      std::function<void()> schliessen, QWidget* parent = nullptr);

// The picker of the ground plan under the plot.
class _PlotGbWahl : public QWidget {
    Q_OBJECT
public:
    _PlotGbWahl(AppState& state, const QString& gewaehlt, std::function<void(const QString& id)> waehlen,
                const QColor& akzent, QWidget* parent = nullptr);
    QString text() const { return text_; }
    // The menu as a click opens it (entries "plot-gb-" + id, "plot-gb-keine", "plot-gb-leer").
    QMenu* menueBauen();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    AppState& state_;
    QString gewaehlt_, text_;
    bool leer_;
    std::function<void(const QString&)> waehlen_;
    QColor akzent_;
};

class _StageplotView : public StandAnsicht {
    Q_OBJECT
public:
    _StageplotView(AppState& state, std::function<void()> zurInputliste, QWidget* parent = nullptr);
    _PlotBuehne* buehne() const { return buehne_.data(); }
    _PlanMitAngaben* rahmen() const;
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
    QPointer<_PlanMitAngaben> rahmen_;
    QPointer<_PlotBuehne> buehne_;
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
    void mousePressEvent(QMouseEvent* e) override;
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
