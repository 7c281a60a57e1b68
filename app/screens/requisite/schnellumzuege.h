#pragma once
// The costume plot: one row per role across the scenes, a bar per costume, a hanger
// for the change between two bars with the state of its time, a sign for a change
// during a scene, the side panel of what is selected, and a paint mode that marks by
// hand in which scenes a role is on stage.

#include "utils/requisite/schnellumzuege.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AngabenKarte;
class AnsichtMitAngaben;
class _Cell;

// A field with its label above it (11 pt, semi-bold, grey) and 8 above the label: how
// the side panels of the department pages label their fields.
QWidget* beschriftet(const QString& label, QWidget* feld);

// Takes a widget out of view and deletes it once the event in hand is done: a build may
// come from a tap on that very widget.
void _wegraeumen(QWidget* w);

// The cell being typed in inside a side panel that is built again: its name, text and
// caret, handed to the new panel's cell of that name, which takes the focus. Nothing
// when no cell of the panel has the focus.
struct _PanelFokus {
    QString name;
    std::optional<QString> text;  // typed and not yet taken
    int pos = 0;
    static _PanelFokus von(const QWidget* panel);
    void auf(QWidget* panel) const;
};

// A painted control of the department plans: it repaints when the pointer enters or
// leaves and runs its action on a click inside it.
class _TippFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit _TippFlaeche(std::function<void()> tippen, QWidget* parent = nullptr);
    bool hover() const { return hover_; }
    // Shows the tooltip this long after the pointer came to rest on the control instead
    // of after the toolkit's wake-up delay; 0 leaves it to the toolkit.
    void setTippVerzoegerung(int ms);
    int tippVerzoegerung() const;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    std::function<void()> tippen_;

private:
    bool hover_ = false;
};

// The panel of a costume block with the change that leads into it ("umzug-angaben").
// A change it shows is edited by its id; only a place without one makes it.
class _UmzugAngaben : public QWidget {
    Q_OBJECT
public:
    _UmzugAngaben(AppState& state, const UmzugStreifen& streifen, int block, std::function<void()> schliessen,
                  QWidget* parent = nullptr);
    AngabenKarte* karte() const { return karte_; }

private:
    AngabenKarte* karte_;
};

// The panel of a change during a scene ("umzug-angaben").
class _UmzugInSzeneAngaben : public QWidget {
    Q_OBJECT
public:
    _UmzugInSzeneAngaben(AppState& state, const Umzug& umzug, std::function<void()> schliessen,
                         QWidget* parent = nullptr);
    AngabenKarte* karte() const { return karte_; }

private:
    AngabenKarte* karte_;
};

// The hanger of a change place (object name "umzug-platz-" + role + "-" + scene).
class _Buegel : public _TippFlaeche {
    Q_OBJECT
public:
    _Buegel(const UmzugPlatz& platz, bool hervor, bool kompakt, std::function<void()> tippen, QWidget* parent = nullptr);
    QString zeitText() const { return zeit_; }
    UmzugZustand zustand() const { return zustand_; }
    bool kompakt() const { return kompakt_; }
    bool eingetragen() const { return eingetragen_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString zeit_;
    UmzugZustand zustand_;
    bool hervor_, kompakt_, eingetragen_;
};

// The sign of a change during a scene (object name "umzug-in-" + change id).
class _UmzugZeichen : public _TippFlaeche {
    Q_OBJECT
public:
    _UmzugZeichen(const Production& p, const Umzug& u, const QColor& rollenFarbe, bool hervor, std::function<void()> tippen,
                  QWidget* parent = nullptr);
    bool offen() const { return offen_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor farbe_;
    bool offen_, hervor_;
};

// The switch between the plot ("je Szene") and the cue table ("je Cue"); a tap reports
// its side, also on the side already active.
class _KostuemUmschalter : public QWidget {
    Q_OBJECT
public:
    _KostuemUmschalter(bool jeCue, const QColor& akzent, std::function<void(bool jeCue)> waehlen, QWidget* parent = nullptr);
};

// The costumes cue by cue: a column per role with changes, a row for the first costumes
// and one per cue or scene start with a change; a tap on a changed cell reports its
// field.
class _KostuemCueTabelle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWann = 140;
    static constexpr int kSpalte = 150;
    _KostuemCueTabelle(const KostuemAblauf& ablauf, const Production& p, const std::optional<QString>& gewaehlt,
                       std::function<void(const KostuemFeld&)> tippen, QWidget* parent = nullptr);
    // The time state of a cell: its place's, else the rule on its change alone.
    static UmzugZustand zustand(const KostuemFeld& feld);
};

class _SchnellumzuegeView : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kSpalte = 72;
    static constexpr int kZeile = 36;
    static constexpr int kRollenSpalte = 150;

    explicit _SchnellumzuegeView(AppState& state, QWidget* parent = nullptr);

    struct Wahl {
        QString rolle, szene;
        bool operator==(const Wahl&) const = default;
    };
    std::optional<Wahl> wahl() const { return wahl_; }
    std::optional<QString> inSzeneWahl() const { return inSzeneWahl_; }
    bool malModus() const { return malAktiv_; }
    // Whether the cue table shows instead of the plot.
    bool cueModus() const { return cueModus_; }
    void setJeCue(bool jeCue);
    // A tap on a cell of the cue table that carries a change.
    void cueTabelleGetippt(const KostuemFeld& feld);
    // The panel shown now (a card or a panel).
    QWidget* angaben() const;
    // The page with the side panel beside it from 900 on, below it when narrower.
    AnsichtMitAngaben* ansicht() const { return ansicht_; }
    QWidget* plot() const { return gitter_; }

    void _waehle(const QString& rolle, const QString& szene);
    void _inSzeneWaehlen(const QString& umzugId);
    // "Umzug eintragen": the first place without a change, else the first place.
    void umzugEintragen();
    void setMalen(bool malen);

    // The stroke of paint mode, for the rows' gesture areas.
    void _malBeginn(const QString& rolle, int index);
    void _malWeiter(int index);
    void _malEnde();
    void _malTippen(const QString& rolle, int index);
    void _malAbbrechen();

protected:
    void aufbauen() override;

private:
    // A role's row of the plot: its name cell and its strip, and what they show.
    struct _PlotZeile {
        QWidget* namen = nullptr;
        QWidget* zeile = nullptr;
        QString signatur;
    };
    _PlotZeile zeileBauen(const Production& p, const UmzugStreifen& s, const QString& gewaehlt, int y);
    void vorschauZeigen();

    AppState& state_;
    std::optional<Wahl> wahl_;
    std::optional<QString> inSzeneWahl_;
    bool malen_ = false;
    bool malAktiv_ = false;
    std::optional<bool> jeCue_;
    bool cueModus_ = false;
    QPointer<QWidget> tabelle_;
    QString malRolle_;
    bool malWert_ = true;
    QSet<int> gemalt_;
    QList<UmzugStreifen> gezeigt_;
    QHash<QString, _PlotZeile> zeilen_;
    QList<QWidget*> szenenKopf_;
    QString kopfSignatur_;

    QHBoxLayout* aktionen_;
    AnsichtMitAngaben* ansicht_;
    QWidget* kopf_;
    QLabel* malHinweis_;
    QWidget* leer_;
    QWidget* plot_;
    QWidget* rollen_;
    QScrollArea* quer_;
    QWidget* gitter_;
    QString angabenSchluessel_;
};

}  // namespace kulisso
