#pragma once
// What the surtitle output view and its parts (uebertitel_ausgabe_teile.h) both need:
// the pure geometry of the region editor (`ankerGezogen`, `bereichGezogen`), what the
// screen's output tabs show of an output (`ausgangName`, `ausgangStatus`), and what the
// parts ask of the view (`UebertitelAusgabeSteuerung`). The view implements that; the
// parts know only this, so the view's header stays above them.

#include "views/stil/icons.h"

#include <QColor>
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

// ---- What the parts ask of the view

class UebertitelAusgabeSteuerung {
public:
    virtual AppState& state() const = 0;
    virtual AusgabeDienst& dienst() const = 0;
    // Keys of the collapsed settings sections; shared by every output.
    virtual QSet<QString>& zugeklappt() = 0;
    // "Zu Bearbeiten" of the second-language hint: the view tells the screen.
    virtual void zuBearbeitenMelden() = 0;

protected:
    ~UebertitelAusgabeSteuerung() = default;
};

}  // namespace kulisso
