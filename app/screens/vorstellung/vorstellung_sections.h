#pragma once
// The parts of the performance screen: the header with its switches, the console bar,
// the call list, the time view, the stopwatch dock, the banners over the content and
// the floating time-code card. Each reads the screen (and through it the state) when
// the screen builds; the 100 ms clock ticks refresh only the clock parts (`uhren`),
// never the whole screen.
//
// No part takes the keyboard focus: a focused button would be clicked again by Space,
// and every key must reach the screen.

#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPainter;
class QLabel;
class QVBoxLayout;

namespace kulisso {

class VorstellungSteuerung;
struct AnsageEintrag;
struct ConsoleStatus;

// The colour of a department, the accent blue for a code outside the six.
QColor vsGewerkFarbe(const QString& gewerk);
// The accent colour of a console card: its department, else a guess from its label.
QColor konsolenAkzent(const QString& label, const QString& gewerk);

// One console card: accent strip, label, freshness dot, active and next cue.
QWidget* vsKonsolenKarte(const ConsoleStatus& status, QWidget* eltern);
// The colour of a time cue: its cue's department, else 0xFF378ADD.
QColor vsZeitCueFarbe(class AppState& s, const struct TimeMarker& m);

// A painted button that never takes the focus: icon, label, an optional second line,
// colours for rest and hover, an optional frame.
class VsKnopf : public Hoverable {
    Q_OBJECT
public:
    VsKnopf(Icon icon, const QString& text, std::function<void()> tap, QWidget* parent = nullptr);
    void setzen(Icon icon, const QString& text, const QString& zweite = {});
    void setFarben(QColor grund, QColor grundHover, QColor schrift, std::optional<QColor> rahmen = std::nullopt);
    void setSchriftPx(int px) { schriftPx_ = px; update(); }
    void setAktiv(bool aktiv);
    bool aktiv() const { return aktiv_; }
    QString text() const { return text_; }
    QString zweite() const { return zweite_; }
    QString zugangsName() const override { return text_; }
    void setFest(int breite, int hoehe);
    QSize sizeHint() const override;

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString text_;
    QString zweite_;
    QColor grund_{0, 0, 0, 0};
    QColor grundHover_{0, 0, 0, 30};
    QColor schrift_;
    std::optional<QColor> rahmen_;
    int schriftPx_ = 12;
    bool aktiv_ = true;
    int breite_ = 0;
    int hoehe_ = 0;
};

// The header bar across every view.
class VsKopf : public QWidget {
    Q_OBJECT
public:
    explicit VsKopf(VorstellungSteuerung& vs);
    void aufbauen(const QString& untertitel);
    // The prompt-book view's page jump, shown while the prompt book is on show.
    void setSeitenSprung(QWidget* sprung);

    VsKnopf* feuern() const { return feuern_; }
    VsKnopf* autoPilot() const { return autoPilot_; }
    VsKnopf* notStopp() const { return notStopp_; }
    VsKnopf* konsole() const { return konsole_; }
    VsKnopf* liveNotiz() const { return liveNotiz_; }
    VsKnopf* bericht() const { return bericht_; }
    VsKnopf* stoppuhren() const { return stoppuhren_; }
    VsKnopf* ansichtTextbuch() const { return textbuch_; }
    VsKnopf* ansichtZeit() const { return zeit_; }
    VsKnopf* autoSwitch() const { return autoSwitch_; }
    VsKnopf* anfang() const { return anfang_; }
    VsKnopf* schlank() const { return schlank_; }
    QLabel* untertitel() const { return untertitel_; }

private:
    VorstellungSteuerung& vs_;
    QLabel* titel_;
    QLabel* untertitel_;
    QWidget* seitenSprung_;
    QPointer<QWidget> sprung_;
    VsKnopf* feuern_;
    VsKnopf* autoPilot_;
    VsKnopf* notStopp_;
    VsKnopf* konsole_;
    VsKnopf* liveNotiz_;
    VsKnopf* bericht_;
    VsKnopf* stoppuhren_;
    QWidget* trenner1_;
    VsKnopf* textbuch_;
    VsKnopf* zeit_;
    VsKnopf* autoSwitch_;
    QWidget* trenner2_;
    VsKnopf* anfang_;
    VsKnopf* schlank_;
};

// The console bar: one card per console that reported, or the waiting line.
class VsKonsolenLeiste : public QWidget {
    Q_OBJECT
public:
    explicit VsKonsolenLeiste(VorstellungSteuerung& vs);
    void aufbauen();
    int karten() const;

private:
    VorstellungSteuerung& vs_;
    QWidget* warten_;
    QLabel* wartenText_;
    QWidget* karten_;
};

// One stopwatch chip (clock 1 or stopwatch 2).
class VsUhrChip : public QWidget {
    Q_OBJECT
public:
    struct Quelle {
        QColor akzent;
        QString label;
        std::function<qint64()> ms;
        std::function<bool()> laeuft;
        std::function<qint64()> ziel;
        std::function<const QList<qint64>&()> runden;
        std::function<void()> toggle, reset, runde, pause;
    };
    VsUhrChip(Quelle q, QWidget* parent = nullptr);
    void zeigen();
    QString zeitText() const;
    QString zweiteZeile() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Quelle q_;
    QLabel* zeichen_;
    QLabel* zeit_;
    QLabel* runde_;
    QLabel* zweite_;
    VsKnopf* spiel_;
    VsKnopf* pause_;
};

// The two chips one above the other.
class VsUhrDock : public QWidget {
    Q_OBJECT
public:
    explicit VsUhrDock(VorstellungSteuerung& vs, QWidget* parent = nullptr);
    void zeigen();
    VsUhrChip* chip1() const { return chip1_; }
    VsUhrChip* chip2() const { return chip2_; }

private:
    VorstellungSteuerung& vs_;
    VsUhrChip* chip1_;
    VsUhrChip* chip2_;
};

// The rounded panel of the call list's current entry (fill at 12 %, frame at 60 % of
// its colour): a large antialiased shape, the same from build to build, so it is
// painted once per size and colour as two layers, its fill and its frame, laid on in
// that order. Each layer's pixels blend onto the target as painting the shape blends
// them; the middle of the fill, of one colour, is filled as painting fills it (checked
// once per layer). The screen shows the same pixels as when the shape is painted.
class VsPanelSchichten {
public:
    // Paints the panel into `rahmen` (target coordinates) with `p`, whose transform is a
    // whole-pixel translation at most.
    void malen(QPainter& p, const QRect& rahmen, const QColor& farbe);
    // Paints it as a shape, the reference.
    static void direktMalen(QPainter& p, const QRect& rahmen, const QColor& farbe);

private:
    QImage fuellung_;
    QImage rand_;
    QColor farbe_;
    QRect fuellMitte_;  // of one colour, filled
    QRect randMitte_;   // empty, left out
};

// The painted rows of the call list: only the rows in view are drawn, so a list of
// thousands of entries costs what a screenful costs.
class VsListenZeilen : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kZeilenHoehe = 44;
    explicit VsListenZeilen(VorstellungSteuerung& vs, QWidget* parent = nullptr);
    void setzen(const QList<AnsageEintrag>* eintraege, int position);
    void zeigeZeile(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void bereich();
    // Whether row i would look as it was last painted (its texts and the width).
    bool wieGemalt(int i) const;
    // A row's measured and elided texts, kept while its texts, the width and the fonts
    // stay: measuring and eliding shape the text, and a rebuild mostly paints the rows
    // it painted before.
    struct ZeilenMass {
        QString nummern, titel, notiz, position, gewerk;
        bool verankert = false;
        int breite = 0;
        int nummernB = 0;
        QString nummernZeile;
        int plaketteB = 0;
        QString positionZeile;
        QString titelZeile;
        QString notizZeile;
    };
    VorstellungSteuerung& vs_;
    const QList<AnsageEintrag>* eintraege_ = nullptr;
    int position_ = 0;
    int hover_ = -1;
    QHash<int, ZeilenMass> masse_;
    QList<QFont> masseSchriften_;
};

// The call-list view: the current entry large, the next entry, GO, and the list.
class VsListenAnsicht : public QWidget {
    Q_OBJECT
public:
    explicit VsListenAnsicht(VorstellungSteuerung& vs);
    void aufbauen(const QList<AnsageEintrag>& liste, int position);
    VsKnopf* go() const { return go_; }
    QLabel* nummern() const { return nummern_; }
    QLabel* naechster() const { return naechsterNr_; }
    VsListenZeilen* zeilen() const { return zeilen_; }
    VsUhrDock* dock() const { return dock_; }
    // The panels of what runs and what the next GO fires (with GO).
    QList<QWidget*> laufendUndNaechster() const { return {aktuell_, rechts_}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    VorstellungSteuerung& vs_;
    QList<AnsageEintrag> liste_;
    QColor farbe_;
    QColor farbeGemalt_;  // the panel's colour as last asked to paint
    VsPanelSchichten panel_;
    QWidget* aktuell_;
    QLabel* kopfzeile_;
    QLabel* nummern_;
    QLabel* position_;
    QLabel* titel_;
    QLabel* notiz_;
    VsUhrDock* dock_;
    QLabel* naechsterNr_;
    QLabel* naechsterNotiz_;
    VsKnopf* go_;
    QWidget* rechts_;
    VsListenZeilen* zeilen_;
};

// The time view: the timeline clock large, its entry and seek track, the transport,
// and the list of all time markers.
class VsZeitAnsicht : public QWidget {
    Q_OBJECT
public:
    explicit VsZeitAnsicht(VorstellungSteuerung& vs);
    // A build of the screen: markers and total are read once here.
    void aufbauen();
    // A change of the clock position.
    void uhr();
    QLabel* uhrLabel() const { return uhr_; }
    QLabel* gesamt() const { return gesamt_; }
    QWidget* marken() const { return marken_; }
    VsUhrDock* dock() const { return dock_; }
    QWidget* uhrBereich() const { return uhrBereich_; }
    int aktuelleMarke() const { return aktuelleMarke_; }
    // Transport
    void zurueck5();
    void vor5();
    void vorigeMarke();
    void naechsteMarke();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void legen();
    VorstellungSteuerung& vs_;
    struct Marke {
        QString id;
        qint64 ms = 0;
        QColor farbe;
        Icon icon;
        QString label;
        QString text;
        bool feuert = false;
    };
    struct Eintrag {
        QString id, label, type;
        qint64 start = 0, dauer = 0;
    };
    QList<Marke> sortiert_;
    QList<Eintrag> plan_;
    qint64 total_ = 0;
    int aktuelleMarke_ = -1;
    QString hoverMarke_;
    QWidget* uhrBereich_;
    QWidget* panel_;
    QLabel* chip_;
    QLabel* uhr_;
    QLabel* gesamt_;
    QLabel* hover_;
    QWidget* spur_;
    QLabel* spurLinks_;
    QLabel* spurRechts_;
    VsKnopf* spiel_;
    QLabel* hinweis_;
    VsUhrDock* dock_;
    QLabel* markenKopf_;
    QWidget* marken_;
    friend class VsZeitSpur;
    friend class VsZeitMarken;
};

// The banners over the top of the content: resume (green or amber) and backup (red).
class VsBanner : public QWidget {
    Q_OBJECT
public:
    explicit VsBanner(VorstellungSteuerung& vs);
    // Shows the resume banner, the backup banner or nothing.
    void aufbauen();
    bool istBackup() const { return backup_; }
    QString text() const;
    VsKnopf* knopf1() const { return eins_; }
    VsKnopf* knopf2() const { return zwei_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    VorstellungSteuerung& vs_;
    QColor farbe_;
    bool backup_ = false;
    QLabel* zeichen_;
    QLabel* text_;
    VsKnopf* eins_;
    VsKnopf* zwei_;
};

// The running media under the prompt-book page: the banner of the running segment and
// one row per background run; hidden while nothing runs. Refreshed by the clock ticks.
class VsZuspiele : public QWidget {
    Q_OBJECT
public:
    explicit VsZuspiele(VorstellungSteuerung& vs);
    void zeigen();
    QString bannerText() const;
    int laeufe() const;

private:
    VorstellungSteuerung& vs_;
    QWidget* banner_;
    QLabel* bannerText_;
    QLabel* bannerRest_;
    class VsFortschritt* bannerBalken_;
    QWidget* zeilen_;
};

// The floating time-code card: mode, activity and the time code; draggable.
class VsTcKarte : public QWidget {
    Q_OBJECT
public:
    explicit VsTcKarte(VorstellungSteuerung& vs);
    void aufbauen();
    void legen();
    // What the card says beside its mode: "KEIN SIGNAL" / "NO SIGNAL" while a chase
    // hears no time code, else nothing.
    QString zustand() const { return zustand_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    VorstellungSteuerung& vs_;
    QList<QPointer<QWidget>> beobachtet_;  // what is kept free; their moves place the card again
    bool legenGeplant_ = false;
    std::optional<QPointF> ort_;
    QPointF griff_;
    QPointF start_;
    QString text_;
    QString zustand_;
    bool aktiv_ = false;
    bool master_ = false;
    QPointer<QObject> dienst_;
};

}  // namespace kulisso
