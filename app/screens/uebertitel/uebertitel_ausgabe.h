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
// The pure geometry of the region editor (`ankerGezogen`, `bereichGezogen`) and what the
// screen's output tabs show of an output (`ausgangName`, `ausgangStatus`) are in
// uebertitel_ausgabe_basis.h, which the parts share.

#include "screens/uebertitel/uebertitel_ausgabe_basis.h"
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

// ---- The view

class _AusgabeEinstellungen;
class _Probelauf;
class _Vorschau;

class UebertitelAusgabe : public StandAnsicht, public UebertitelAusgabeSteuerung {
    Q_OBJECT
public:
    // Make it once and keep it while the screen lives: the collapsed sections, the
    // scroll position of each output's settings and the trial run's own text live here.
    UebertitelAusgabe(AppState& state, AusgabeDienst& dienst, QWidget* parent = nullptr);
    ~UebertitelAusgabe() override;

    AppState& state() const override { return state_; }
    AusgabeDienst& dienst() const override { return dienst_; }
    FarbTextController& farbText() const { return *farbText_; }

    // Keys of the collapsed settings sections; shared by every output.
    QSet<QString> _zugeklappt;
    QSet<QString>& zugeklappt() override { return _zugeklappt; }
    void zuBearbeitenMelden() override { emit zuBearbeiten(); }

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
