#pragma once
// The run view of the surtitle tab: on the left the stage view (the running position,
// the selected output's picture of this moment, up next, the big buttons with their
// key labels, a help text), on the right the running order with a search. Every
// action goes to the output service; the view keeps only its search, its scroll
// position and the last position it scrolled to, and starts afresh each time the
// surtitle screen shows it.
//
// The running order paints its 30-high rows itself, only those in view, so thousands
// of titles cost no more than a dozen and the place of a position is known without
// measuring.
//
// Also here: the enlarged view `_Vollbild`, a black full-screen window with the
// picture and the key hint, driven by the keys it copied when it opened.

#include "models/json_lesen.h"
#include "models/uebertitel_titel.h"
#include "utils/keymap/ein_druck.h"
#include "views/knoepfe/hoverable.h"
#include "views/stand_ansicht.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;

namespace kulisso {

class AppState;
class AusgabeDienst;
class SectionLabel;
class UebertitelBild;

// The text a title is searched in: number, note, role names and the lines of both
// languages without colour mark-up, in lower case.
QString _suchtext(const UebertitelTitel& t);
// The one-line text of a title: the voices' first-language lines joined with " / ",
// or for a title of empty voices its note, else "Leertitel" / "Blank title".
QString _kurztext(const UebertitelTitel& t, const QObject* kontext);

// The search field: Escape clears it, leaves it and rebuilds.
class _SuchFeld : public QLineEdit {
    Q_OBJECT
public:
    explicit _SuchFeld(QWidget* parent = nullptr);
    std::function<void()> geleert;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// The running order: the rows of the hits, 30 high, painted for what is in view.
class _Ablauf : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kZeile = 30;

    _Ablauf(AusgabeDienst& dienst, QWidget* parent = nullptr);
    // The hits (positions of the titles) and the position of the service.
    void setzen(QList<int> treffer, int aktuell);
    const QList<int>& treffer() const { return treffer_; }
    // Scrolls so that the row of position `p` is in view, as `_ablaufNachziehen` says.
    void zeigen(int p);
    // The row (index into the hits) at a point of the viewport, or -1.
    int zeileBei(QPoint punkt) const;
    // The number a row shows for the title at position `p`, as the status line above
    // writes it: "Ü 3", in English "S 3".
    QString zeilenNummer(int p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void bereichSetzen();

    QPointer<AusgabeDienst> dienst_;
    QList<int> treffer_;
    int aktuell_ = -1;
    int hover_ = -1;
    int gedrueckt_ = -1;
};

// One button of the stage view: its label and, unless compact, the bound key's label.
class _FahrTaste : public Hoverable {
    Q_OBJECT
public:
    _FahrTaste(bool go, std::function<void()> aktion, QWidget* parent = nullptr);
    void setzen(const QString& label, const QString& taste, bool kompakt, bool aktiv);
    QString label() const { return label_; }
    QString taste() const { return taste_; }
    bool kompakt() const { return kompakt_; }
    bool aktiv() const { return aktiv_; }

protected:
    void malen(QPainter& p) override;

private:
    bool go_;
    QString label_, taste_;
    bool kompakt_ = false;
    bool aktiv_ = false;
};

// The picture of the stage view: black with "LEER" while blank; else the output's
// picture, dimmed with an amber dashed frame and "NICHT AUF DEM BEAMER" while off.
class _Beamer : public QWidget {
    Q_OBJECT
public:
    explicit _Beamer(QWidget* parent = nullptr);
    UebertitelBild* bild() const { return bild_; }
    void setzen(bool leer, bool aus, double format);
    bool leer() const { return leer_; }
    bool aus() const { return aus_; }
    // The picture's place inside this widget.
    QRect bildRahmen() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    UebertitelBild* bild_;
    QWidget* ueber_;
    bool leer_ = false;
    bool aus_ = false;
    double format_ = 16.0 / 9.0;
};

// The status row of the stage view: the pill, the position and place, "Titel n von m".
class _StandZeile : public QWidget {
    Q_OBJECT
public:
    explicit _StandZeile(QWidget* parent = nullptr);
    void setzen(bool an, const QString& fett, const QString& rest, const QString& rechts);
    QString pille() const;
    QString text() const { return fett_ + rest_; }
    QString rechts() const { return rechts_; }
    bool an() const { return an_; }
    QSize sizeHint() const override { return {300, 24}; }
    QSize minimumSizeHint() const override { return {100, 24}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool an_ = true;
    QString fett_, rest_, rechts_;
};

class UebertitelFahren : public StandAnsicht {
    Q_OBJECT
public:
    UebertitelFahren(AppState& state, AusgabeDienst& dienst, QWidget* parent = nullptr);
    ~UebertitelFahren() override;

    // Opens the enlarged view with a copy of the key bindings.
    void grossZeigen();
    // Gives the search field the keyboard focus.
    void sucheFokussieren();

    // ---- State
    QString _suchbegriff;
    int _letzterIndex = -2;

    // ---- Parts, for the tests and the benchmark
    _SuchFeld* suchFeld() const { return suche_; }
    _Ablauf* ablauf() const { return ablauf_; }
    QLabel* trefferText() const { return treffer_; }
    _StandZeile* standZeile() const { return stand_; }
    QLabel* naechsterText() const { return naechster_; }
    QLabel* beispielHinweis() const { return beispiel_; }
    _Beamer* beamer() const { return beamer_; }
    QWidget* goKnopf() const;
    QList<_FahrTaste*> knoepfe() const { return knoepfe_; }
    QWidget* vollbild() const { return vollbild_; }
    // The label of the key bound to an action.
    QString _taste(const QString& aktion) const;

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void _ablaufNachziehen();
    void ablaufSetzen();
    void knoepfeSetzen();
    void bildSetzen();
    void springeZumErsten();
    void breitenSetzen();
    void labelsSetzen();

    AppState& state_;
    AusgabeDienst& dienst_;
    QWidget* buehne_ = nullptr;
    QLabel* beispiel_ = nullptr;
    _StandZeile* stand_ = nullptr;
    _Beamer* beamer_ = nullptr;
    QLabel* naechster_ = nullptr;
    QList<_FahrTaste*> knoepfe_;
    QLabel* hilfe_ = nullptr;
    QWidget* ablaufKarte_ = nullptr;
    _SuchFeld* suche_ = nullptr;
    QLabel* treffer_ = nullptr;
    _Ablauf* ablauf_ = nullptr;
    SectionLabel* naechsterLabel_ = nullptr;
    SectionLabel* ablaufLabel_ = nullptr;
    QString trefferFuer_;  // the query the hits were found for
    QList<int> trefferListe_;
    QList<UebertitelTitel> trefferTitel_;  // the titles the hits were found in (shared, not copied)
    int trefferAnzahl_ = -1;  // the count of titles the hits were found in
    QPointer<QWidget> vollbild_;
};

// The enlarged view: the whole screen black, the picture of the selected output as
// large as fits, the key hint near the bottom. It holds the keyboard focus until
// Escape or the "gross" key closes it.
class _Vollbild : public QWidget {
    Q_OBJECT
public:
    _Vollbild(AusgabeDienst& dienst, const QString& tastenHinweis, const OrdMap<QString>& tasten,
              QWidget* parent = nullptr);
    UebertitelBild* bild() const { return bild_; }
    QString tastenHinweis() const { return hinweis_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void aktualisieren();

    EinDruck einDruck_;  // a held key acts once

    QPointer<AusgabeDienst> dienst_;
    QString hinweis_;
    OrdMap<QString> tasten_;
    UebertitelBild* bild_;
    QLabel* hinweisLabel_;
};

}  // namespace kulisso
