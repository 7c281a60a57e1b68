#pragma once
// The output view of the surtitle screen: the settings of the selected output on the
// left, its preview with the region editor in the middle and the trial run on the right
// (below the preview when the screen is narrow).
//
// The view keeps no copy of any output's settings. Every build reads the selected
// output (`AusgabeDienst::gewaehlt`) afresh, and every control hands exactly one change
// to `AusgabeDienst::aendern`; the service notifies and the view builds again. Widgets
// are made once and only brought up to date, so a slider being dragged, a field being
// typed into and the region being dragged survive every build.
//
// Also here: the pure geometry of the region editor (`ankerGezogen`, `bereichGezogen`)
// and what the screen's output tabs show of an output (`ausgangName`, `ausgangStatus`).

#include "views/icons.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

class QPainter;

namespace kulisso {

class AppLocalizations;
class AppState;
class AusgabeDienst;
class FarbTextController;
struct AusgabeKonfig;

// ---- Region geometry

// What a region drag moves: the whole region, one edge, or two edges at a corner.
enum class BereichGriff { verschieben, links, rechts, oben, unten, obenLinks, obenRechts, untenLinks, untenRechts };

struct AnkerZug {
    bool haltX = false;  // held on the region's vertical centre line
    bool haltY = false;  // held on its horizontal centre line
    double x = 0.5;      // new textX, 0..1
    double y = 0.5;      // new textY, 0..1
};

// `min` when `max` < `min`, else `wert` clamped into min..max.
double _begrenzt(double wert, double min, double max);
// The anchor after moving it by `zug` picture pixels from (x, y) within `bereich`; it
// snaps onto a centre line within `einrasten` picture pixels (0: no snapping).
AnkerZug ankerGezogen(const QRectF& bereich, QPointF zug, double x, double y, double einrasten = 0);
// The region after dragging `teil` by `zug` picture pixels: whole-pixel edges inside the
// picture, no side below 16 pixels (or the picture's side when that is smaller).
QRectF bereichGezogen(const QRectF& bereich, BereichGriff teil, QPointF zug, QSizeF bild);

// The amber dashed frame 3 pixels outside `rahmen` (the live runner's stage view while
// the outputs are off).
void gestricheltMalen(QPainter& p, const QRectF& rahmen, const QColor& farbe);

// ---- What the output tabs show

// The trimmed name, else "Ausgang 2" / "Output 2" by the position in the service's list.
QString ausgangName(const AusgabeDienst& dienst, const AusgabeKonfig& konfig, const AppLocalizations& texte);

struct AusgangStatusAnzeige {
    QString text;
    QColor farbe;
    Icon icon;
};
// The status line of an output; its colour marks an open output's tab.
AusgangStatusAnzeige ausgangStatus(const AusgabeDienst& dienst, const AusgabeKonfig& konfig,
                                   const AppLocalizations& texte);

// ---- The view

class _AusgabeEinstellungen;
class _Probelauf;
class _Vorschau;

class UebertitelAusgabe : public StandAnsicht {
    Q_OBJECT
public:
    // Make it once and keep it while the screen lives: the collapsed sections, the
    // scroll position of each output's settings and the trial run's own text live here.
    UebertitelAusgabe(AppState& state, AusgabeDienst& dienst, QWidget* parent = nullptr);
    ~UebertitelAusgabe() override;

    AppState& state() const { return state_; }
    AusgabeDienst& dienst() const { return dienst_; }
    FarbTextController& farbText() const { return *farbText_; }

    // Keys of the collapsed settings sections; shared by every output.
    QSet<QString> _zugeklappt;

    // The parts, for the tests.
    _AusgabeEinstellungen* einstellungen() const { return einstellungen_; }
    _Vorschau* vorschau() const { return vorschau_; }
    _Probelauf* probelauf() const { return probelauf_; }
    bool breit() const { return breit_; }

signals:
    // "Zu Bearbeiten" of the second-language hint: the screen switches to its editor
    // with the second-language lines shown.
    void zuBearbeiten();

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void anordnen();

    AppState& state_;
    AusgabeDienst& dienst_;
    FarbTextController* farbText_;
    _AusgabeEinstellungen* einstellungen_;
    _Vorschau* vorschau_;
    _Probelauf* probelauf_;
    QWidget* trenner1_;
    QWidget* trenner2_;
    bool breit_ = true;
};

}  // namespace kulisso
