#pragma once
// The light department's stage plans: where the fixtures that hang on no bar stand,
// seen from above (floor, wings, portal, bridges, house), on the main plan and on
// further plans, each over a ground plan of the production when it has one.
//
// The page keeps only what the user is doing (the plan shown, the selection, a drag
// or turn under way); every change goes through the fixture operations, which save
// and notify, and the page is laid out again from the production. The stage is one
// widget over the stage painter with the marks and handles as its children; marks
// are kept by fixture id, so a mark being dragged survives every notification.
//
// A mark dragged with Alt or Ctrl held when the drag begins copies the fixture: many
// window managers take Alt + drag to move the window, and Ctrl reaches the program.

#include "models/licht_technik.h"
#include "screens/licht/licht_buehnenplan_teile.h"
#include "utils/ton_video/stageplot.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AnsichtKopf;
class ErsterSchrittKnopf;
class _LichtBuehne;
class _PlanMitAngaben;
struct Production;

class _LichtBuehnenplan : public StandAnsicht {
    Q_OBJECT
public:
    // A mark drag under way.
    struct Ziehen {
        QString id;
        bool kopie = false;     // fixed when the drag begins
        bool draussen = false;  // the pointer is outside the stage
        QPointF versatz;        // pointer minus the mark's centre when grabbed, pixels
        QPointF ort;            // where the fixture would land, shares of the stage
    };

    explicit _LichtBuehnenplan(AppState& state, QWidget* parent = nullptr);
    ~_LichtBuehnenplan() override;

    AppState& state() const { return state_; }
    // The plan shown: the chosen one while it exists, else the main plan ("" without
    // a production).
    QString _planVon() const;
    std::optional<PlanOrt> _ort(const Fixture& f) const;
    // The stage at scale 1.
    PlotMass basisMass() const;
    QColor akzent() const;

    void _waehle(const std::optional<QString>& id, bool fokus = true);
    void _planWaehlen(const QString& plan);
    void _vomPlan(const QString& id);
    void _loeschen(const QString& id);
    void _duplizieren(const QString& id);
    void _neuInDerMitte();
    // `punkt` in pixels of a stage of size `mass`.
    void _neuHier(QPointF punkt, const PlotMass& mass);
    // Delete, Backspace and Escape while a fixture is selected; false for anything else.
    bool _taste(QKeyEvent* e);

    // The mark drag, pointer positions global; `mods` are the keys held at its start.
    void _anfassen(const QString& id, QPointF global, Qt::KeyboardModifiers mods);
    void _ziehen(QPointF global);
    void _loslassen();
    void _abbrechen();
    // Turning with the direction handle.
    void _drehBeginn(const QString& id);
    void _drehen(QPointF global);
    void _drehEnde();
    // A fixture id dropped at a point of the stage (pixels).
    void _abgelegt(const QString& id, QPointF punkt);

    const std::optional<Ziehen>& zieht() const { return zieht_; }
    const std::optional<QString>& dreht() const { return dreht_; }
    double liveWinkel() const { return liveWinkel_; }
    std::optional<QString> gewaehlt() const { return gewaehlt_; }
    std::optional<QString> neu() const { return neu_; }

    _LichtBuehne* buehne() const { return buehne_; }
    _PlanMitAngaben* plan() const { return plan_; }
    _PlaeneListe* plaene() const { return plaene_; }
    _LichtAblage* ablage() const { return ablage_; }
    _LichtPlanAngaben* angaben() const { return angaben_; }
    QWidget* uebersicht() const { return uebersicht_; }
    QLabel* hinweis() const { return hinweis_; }
    // The rows of the list on the plan, in their order.
    QList<QWidget*> listenZeilen() const;

protected:
    void aufbauen() override;

private:
    // Lays out the stage and the tray's look again without touching the columns.
    void buehneNeu();
    void listeBauen(const Production& p, const QString& plan);

    AppState& state_;
    std::optional<QString> plan_Wahl_;
    std::optional<QString> gewaehlt_;
    std::optional<QString> neu_;
    std::optional<Ziehen> zieht_;
    std::optional<QString> dreht_;
    double liveWinkel_ = 0;

    _PlanMitAngaben* plan_ = nullptr;
    QPointer<_LichtBuehne> buehne_;
    QLabel* hinweis_ = nullptr;
    QWidget* hinweisHalter_ = nullptr;
    QWidget* links_ = nullptr;
    ErsterSchrittKnopf* neuKnopf_ = nullptr;
    _PlaeneListe* plaene_ = nullptr;
    _LichtAblage* ablage_ = nullptr;
    AnsichtKopf* kopf_ = nullptr;
    QWidget* rechts_ = nullptr;
    QVBoxLayout* rechtsLayout_ = nullptr;
    QWidget* uebersicht_ = nullptr;
    QLabel* uebersichtText_ = nullptr;
    QPointer<_LichtPlanAngaben> angaben_;
    QWidget* liste_ = nullptr;
    QVBoxLayout* listeLayout_ = nullptr;
    QLabel* listeTitel_ = nullptr;
    PlotMass gebautMass_{0, 0, 0};
    std::optional<QRectF> gebautFokus_;
    bool gebaut_ = false;
};

// The stage of the plan shown, at the zoomed size W × (H + 34): the stage painter, the
// ground plan, captions, beams, marks, the copy ghost and the handles of the selection.
class _LichtBuehne : public QWidget {
    Q_OBJECT
public:
    _LichtBuehne(_LichtBuehnenplan& seite, QWidget* parent = nullptr);

    void setMass(const PlotMass& mass);
    const PlotMass& mass() const { return mass_; }
    // Builds marks and handles again from the production and the page's state.
    void auslegen();
    // The global point in stage pixels; none while the stage is not laid out.
    std::optional<QPointF> _aufFlaeche(QPointF global) const;

    // The child widgets by key (null when absent), for tests and the tour.
    QWidget* marke(const QString& id) const;
    QWidget* geist() const;
    QWidget* wegKnopf() const;
    QWidget* drehGriff() const;
    // Where the direction handle's centre stands now (stage pixels).
    QPointF griffMitte() const;
    bool hervorgehoben() const { return ziel_; }
    // The beams last handed to the beam painter.
    struct StrahlInfo {
        QString id;
        double laenge, winkel;
    };
    QList<StrahlInfo> strahlen() const;
    // The top of the caption "RAMPE" / "APRON"; none when captions are not drawn.
    std::optional<double> rampenText() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    class Schicht;
    class Marke;
    class Griff;
    friend class Schicht;

    _LichtBuehnenplan& seite_;
    PlotMass mass_;
    bool ziel_ = false;
    bool gedrueckt_ = false;
    QPointF doppelPunkt_;
    QString gbSchluessel_;
    QPointer<QWidget> gb_;
    Schicht* schicht_;
    QHash<QString, Marke*> marken_;
    Marke* geist_;
    QWidget* weg_;
    Griff* dreh_;
};

}  // namespace kulisso
