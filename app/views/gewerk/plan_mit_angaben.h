#pragma once
// `_PlanMitAngaben`: a drawn plan (stage plot, light stage plan) in a zoomable view
// with its inspector, an optional left column and an optional tray, in one of three
// arrangements chosen by the space:
// - three columns (only with a left column): left column 220, the plan in a dark
//   middle area in window mode, the inspector in a column 300 wide;
// - two columns: the plan at the scale that fits beside the inspector (and the left
//   column), the tray above the inspector;
// - narrow: everything in one scrolling column, the plan at scale 1.
// A tap that reaches the background (an empty spot of the page or of the plan) runs
// `hintergrundTipp`; taps inside the inspector never do.

#include "utils/ton_video/stageplot.h"
#include "views/gewerk/zoom_plan.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kulisso {

struct PlanAnordnung {
    enum Art { DreiSpalten, ZweiSpalten, Schmal };
    Art art = Schmal;
    double massstab = 1;               // base scale of the zoomable plan
    std::optional<QSizeF> fenster;     // the middle area (three columns only)
};

// The arrangement for a space W × H (H none: unbounded, taken as 900).
PlanAnordnung planAnordnung(double W, std::optional<double> H, const PlotMass& masse, double angabenBreite,
                            bool mitLinkerSpalte, double breitAb, double zusatzHoehe, std::optional<QRectF> fokus);

class _PlanMitAngaben : public QWidget {
    Q_OBJECT
public:
    struct Angaben {
        QString key;                      // "stageplot", "lichtplan"
        PlotMass masse;                   // the drawing at scale 1
        QList<QWidget*> kopf;             // above everything
        QWidget* ablage = nullptr;        // tray of items waiting to be placed
        _ZoomPlan::PlanBauer plan;        // the plan drawn at a scale
        QWidget* angaben = nullptr;       // the inspector
        double breitAb = 1000;
        double angabenBreite = 280;
        std::function<void()> hintergrundTipp;
        QWidget* linkeSpalte = nullptr;
        double zusatzHoehe = 0;           // below the drawing at any scale
        std::optional<QRectF> fokus;      // drawing coordinates at scale 1
        bool hoeheOffen = false;          // inside a scrolling view: height unbounded
    };

    explicit _PlanMitAngaben(Angaben angaben, QWidget* parent = nullptr);
    // The page built again: widgets not given any more are deleted.
    void setAngaben(Angaben angaben);

    PlanAnordnung anordnung() const { return anordnung_; }
    _ZoomPlan* zoomPlan() const { return zoom_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void anordnen(bool erzwingen);
    QWidget* bauen(const PlanAnordnung& a);
    void zoomAngaben(double massstab, std::optional<QSizeF> fenster, std::optional<double> maxBreite,
                     std::optional<QRectF> fokus);
    void einsammeln();

    Angaben angaben_;
    PlanAnordnung anordnung_;
    bool angeordnet_ = false;
    QPointer<QWidget> koerper_;
    _ZoomPlan* zoom_ = nullptr;
    QWidget* faenger_ = nullptr;  // holds the inspector and claims its taps
    bool gedrueckt_ = false;
};

}  // namespace kulisso
