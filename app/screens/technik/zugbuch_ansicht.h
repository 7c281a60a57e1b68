#pragma once
// The fly plot view: every technical bar against every stage-technology cue, with the
// setup height in front. A click on a cell asks for a height; the grid is painted, and
// only the part in view, so a show of many bars and cues stays quick.

#include "views/stand_ansicht.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

#include <optional>

namespace kulisso {

class AppState;
class AnsichtKopf;
class ErsterSchrittKnopf;

// The painted grid: a left block (bar, setup) that stays put sideways, and the cue
// columns that scroll sideways; both scroll up and down together. Cells are named by
// their element keys ("zugbuch-feld-<bar>-<cue>", "zugbuch-einrichtung-<bar>").
class ZugbuchGitter : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kZugBreite = 150;
    static constexpr int kEinrichtungBreite = 92;
    static constexpr int kLinks = kZugBreite + kEinrichtungBreite;
    static constexpr int kKopfHoehe = 54;
    static constexpr int kZeilenHoehe = 44;
    static constexpr int kSpaltenBreite = 104;

    struct Feld {
        std::optional<double> hoehe;
        bool gesetzt = false;
        int richtung = 0;
        bool tag = false;
    };
    struct Zeile {
        QString zugId, name;
        QColor farbe;
        std::optional<double> einrichtung;
        QList<Feld> felder;
    };
    struct Spalte {
        QString cueId, kopf, szene;
    };

    explicit ZugbuchGitter(QWidget* parent = nullptr);
    void setzen(QList<Zeile> zeilen, QList<Spalte> spalten);
    const QList<Zeile>& zeilen() const { return zeilen_; }
    const QList<Spalte>& spalten() const { return spalten_; }

    // The element key of the cell under a point of the viewport; "" for none.
    QString schluesselBei(const QPoint& punkt) const;
    // Scrolls the cell into view and gives its rectangle in the viewport; empty for an
    // unknown key.
    QRect zelleZeigen(const QString& schluessel);
    // The text a field cell shows.
    QString feldText(int zeile, int spalte) const;
    int malZaehler() const { return gemalt_; }

signals:
    void feldGeklickt(int zeile, int spalte);
    void einrichtungGeklickt(int zeile);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Treffer {
        int zeile = -1;   // -1: the head
        int spalte = -1;  // -1: no field column
        bool einrichtung = false;
    };
    std::optional<Treffer> trefferBei(const QPoint& punkt) const;
    void bereicheSetzen();
    void schweben(const QString& schluessel);

    QList<Zeile> zeilen_;
    QList<Spalte> spalten_;
    QString schwebt_;
    int gemalt_ = 0;
};

class _ZugbuchView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _ZugbuchView(AppState& state, QWidget* parent = nullptr);
    ZugbuchGitter* gitter() const { return gitter_; }
    // Opens the height dialog of a cell as a click does.
    void feldAntippen(int zeile, int spalte);
    void einrichtungAntippen(int zeile);

protected:
    void aufbauen() override;

private:
    AppState& s_;
    QWidget* kopfPlatz_;
    AnsichtKopf* kopf_ = nullptr;
    bool kopfMitKnopf_ = false;
    QWidget* leer_;
    ZugbuchGitter* gitter_;
};

}  // namespace kulisso
