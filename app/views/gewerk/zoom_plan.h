#pragma once
// `_ZoomPlan` shows one drawn plan (a stage plot, a light stage plan) at a base scale
// chosen by its parent and lets the user zoom from 100 % to 400 % of it: with the zoom
// bar's buttons, Ctrl (or Meta) and the wheel, a trackpad pinch, or two fingers on a
// touch screen, and scroll around it. Zooming keeps the plan point under the pointer
// (or the window's centre) in place.
//
// With a window size (window mode) the plan is padded so that the point to centre (the
// focus rectangle's centre, else the plan's) can be scrolled to the window's centre; a
// plan smaller than its window thus stands centred on that point. It is centred there
// after the first frame, after "Show all" and whenever the window, the focus or the
// base scale change; the user's zoom factor stays in every case.
//
// Input goes to the plan as usual; only the wheel with the modifier is taken (and does
// not also scroll) and touch points are watched for the pinch.

#include <QMarginsF>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;

namespace kulisso {

class _ZoomPlan : public QWidget {
    Q_OBJECT
public:
    // Makes (or brings up to date) the plan drawn at a scale. `bisher` is the widget it
    // returned last time (null the first time): returning it again keeps its state.
    using PlanBauer = std::function<QWidget*(double massstab, QWidget* bisher)>;

    struct Angaben {
        double massstab = 1;                          // base scale at which the plan fits
        std::optional<double> maxBreite;              // widest the view may be without a window
        std::function<QSizeF(double massstab)> groesse;  // size of the drawn plan at a scale
        PlanBauer plan;
        std::optional<QSizeF> fenster;                // window mode
        std::optional<QRectF> fokus;                  // plan coordinates at scale 1
    };

    static constexpr double kMin = 1.0;
    static constexpr double kMax = 4.0;
    // The zoom steps of the buttons.
    static const QList<double>& stufen();

    explicit _ZoomPlan(Angaben angaben, QWidget* parent = nullptr);

    // The parent built the view again: a changed window, focus or base scale centres
    // the focus after the next frame; the zoom stays.
    void setAngaben(Angaben angaben);
    const Angaben& angaben() const { return angaben_; }

    double zoom() const { return zoom_; }
    // Sets the zoom factor (clamped to 1 … 4), keeping the window point `um` (default:
    // the window's centre) over the same plan point.
    void _zoomen(double faktor, std::optional<QPointF> um = std::nullopt);
    // One step in (richtung ≥ 1) or out.
    void _stufe(int richtung);
    // The view's size: the window in window mode, else the plan at the base scale with
    // its width capped at `maxBreite`.
    QSizeF _fenster() const;
    // The padding around the plan at zoom z (zero outside window mode), and its top
    // left corner.
    QMarginsF _rand(double z) const;
    QPointF _einzug(double z) const;
    // A position on the plan view in window coordinates.
    QPointF _imFenster(QPointF p) const;
    // Scrolls the focus centre to the window's centre (only with a focus).
    void _aufFokus();
    void _fingerWeg(int punkt);

    QWidget* plan() const { return plan_; }
    QScrollArea* bereich() const { return bereich_; }
    QPointF scrollStand() const;
    // The text of the zoom value ("100 %").
    QString zoomText() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void aufbauen();
    void scrollenAuf(QPointF ziel);
    void nachDemBild(std::function<void()> schritt);
    bool eingabe(QObject* o, QEvent* e);
    QPointF imKasten(QObject* o, QPointF lokal) const;
    void leisteGestalten();
    void texteSetzen();

    Angaben angaben_;
    double zoom_ = 1.0;
    double zoomBeiBeginn_ = 1.0;
    double gestenSkala_ = 1.0;
    QMap<int, QPointF> finger_;
    std::optional<double> startAbstand_;
    bool ersterFokus_ = false;

    QScrollArea* bereich_ = nullptr;
    QWidget* inhalt_ = nullptr;
    QPointer<QWidget> plan_;
    QWidget* leiste_ = nullptr;
    QToolButton* weg_ = nullptr;
    QLabel* wert_ = nullptr;
    QToolButton* hin_ = nullptr;
    QToolButton* ganz_ = nullptr;
};

}  // namespace kulisso
