#pragma once
// The prop tables as they stand backstage: one box per place where props are preset,
// the performers' box and the box of props without a place, each with its props as
// tiles by scene; the running list in show order below; the selected prop's details
// beside. A tile dragged onto another place box moves the prop there. Also the prop
// window in which a new prop, or a new place with its first prop, is entered.

#include "screens/requisite/schnellumzuege.h"
#include "utils/requisite/requisitentische.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QLineEdit;
class QComboBox;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AppDialog;
class AngabenKarte;
class AnsichtMitAngaben;

// Strokes an outline along a rectangle with corners of radius 6, inset by half the
// stroke; dashed: 4.5 on, 3.5 off, walked along the outline from its start.
struct _Umriss {
    QColor farbe;
    bool gestrichelt = true;
    qreal breite = 1.5;
    void malen(QPainter& p, const QRectF& flaeche) const;
    bool operator==(const _Umriss&) const = default;
    // The dashes of a closed path: pieces from d to min(d + 4.5, length), every 8.
    static QList<std::pair<qreal, qreal>> striche(qreal laenge);
};

// One prop on a table (object name "req-teil-" + id); draggable, a tap selects it.
class _Platz : public QWidget {
    Q_OBJECT
public:
    _Platz(AppState& state, const PropItem& prop, bool amDarsteller, bool gewaehlt, std::function<void(QString)> waehlen,
           QWidget* parent = nullptr);
    QString propId() const { return id_; }
    QString zweiteZeile() const { return unter_; }
    _Umriss umriss() const;
    bool fehlt() const { return fehlt_; }
    QSize sizeHint() const override;
    // Draws the tile; `gezogen` adds the drag shadow.
    QPixmap platz(bool gezogen) const;
    // The tile shrinks a little while it is held, as the shared buttons do.
    static constexpr qreal kDruckSkala = 0.97;
    qreal skala() const { return gedrueckt_ && !zieht_ ? kDruckSkala : 1.0; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void zeichnen(QPainter& p, const QRectF& r) const;
    QString id_, name_, unter_, statusWort_;
    bool fehlt_ = false, kaputt_ = false, gewaehlt_ = false;
    bool hover_ = false, zieht_ = false, gedrueckt_ = false;
    QPoint druck_;
    std::function<void(QString)> waehlen_;
};

// One prop table ("req-tisch-" + key, "req-tisch-darsteller", "req-tisch-ohne").
class _TischKasten : public QWidget {
    Q_OBJECT
public:
    _TischKasten(AppState& state, const RequisitenTisch& tisch, const QString& gewaehlt, std::function<void(QString)> waehlen,
                 QWidget* parent = nullptr);
    bool hervorgehoben() const { return hervor_; }
    // Whether a prop dragged with that id may be dropped here.
    bool nimmt(const QString& propId) const;
    // The entries of the add menu (empty value: a new prop), as opening it builds them.
    QList<std::pair<QString, QString>> dazuEintraege() const;
    void dazuWaehlen(const QString& wert);
    TischArt art() const { return art_; }
    QString ort() const { return ort_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    AppState& state_;
    TischArt art_;
    QString ort_;
    QStringList ids_;
    bool hervor_ = false;
};

// One row of the running list ("req-lauf-" + id).
class _LaufZeile : public _TippFlaeche {
    Q_OBJECT
public:
    _LaufZeile(const Production& p, const PropItem& prop, bool gewaehlt, std::function<void(QString)> waehlen,
               QWidget* parent = nullptr);
    // Held, the row shrinks about its centre like a tile.
    qreal skala() const { return druckBild_.isNull() ? 1.0 : _Platz::kDruckSkala; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void druckEnde();

    QString status_;
    bool gewaehlt_;
    // While held: the row as it stood, cells included; its cells are hidden meanwhile and
    // the picture is drawn smaller in their place.
    QPixmap druckBild_;
};

// The details of the selected prop ("req-angaben"), every field stored at once.
class _RequisitAngaben : public QWidget {
    Q_OBJECT
public:
    _RequisitAngaben(AppState& state, const PropItem& prop, std::function<void()> schliessen, QWidget* parent = nullptr);
    AngabenKarte* karte() const { return karte_; }

private:
    AngabenKarte* karte_;
};

class _RequisitenTischeView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _RequisitenTischeView(AppState& state, QWidget* parent = nullptr);
    std::optional<QString> gewaehlt() const { return wahl_; }
    void _waehle(const QString& id);
    QWidget* angaben() const;

    // The list with the side panel beside it from 900 on, below it when narrower.
    AnsichtMitAngaben* ansicht() const { return ansicht_; }

protected:
    void aufbauen() override;

private:
    AppState& state_;
    std::optional<QString> wahl_;
    QWidget* leer_;
    AnsichtMitAngaben* ansicht_;
    QWidget* kopf_;
    QWidget* kaesten_;
    QWidget* laufStueck_;
    QWidget* lauf_;
    QString angabenSchluessel_;
};

// The prop window: a new prop (preset on `bereit`) or, with `neuerTisch`, a new place
// with its first prop. "Fertig" or Enter in the name adds the prop; without a name they
// keep the window open and say so; only the close button discards.
class _RequisitFenster : public QObject {
    Q_OBJECT
public:
    _RequisitFenster(QWidget* kontext, AppState& state, const QString& bereit, bool neuerTisch);
    AppDialog* dialog() const { return dialog_; }
    // Adds the prop and closes; a blank name keeps the window open with a note.
    void _fertig();

private:
    AppState& state_;
    AppDialog* dialog_;
    QLineEdit* name_;
    QLineEdit* bereit_;
    QLineEdit* wer_;
    QLineEdit* abgang_;
    QComboBox* szene_;
    QComboBox* status_;
    class QLabel* fehlt_;
};

// Opens the prop window over `kontext` (window-modal) and returns it at once.
_RequisitFenster* _requisitOeffnen(QWidget* kontext, AppState& state, const QString& bereit = {}, bool neuerTisch = false);

}  // namespace kulisso
