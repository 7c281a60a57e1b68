#pragma once
// The sound department's input list: the desk inputs, the outputs of the stage boxes
// and one card per stage box with its sockets. Every cell stores at each keystroke;
// a free socket is assigned with a click, a free output cell adds an output there.
// Two inputs in one socket, or one desk channel twice, are marked red.

#include "views/stand_ansicht.h"
#include "views/knoepfe/hoverable.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollBar;
class QMenu;
class QLineEdit;
class QVBoxLayout;
class QGridLayout;

namespace kulisso {

class AppState;
class AnsichtKopf;
class BuchsenZelle;
class _Cell;
struct BoxBelegung;
class SichtListe;

// The stage-box choice of a row: the row's box name and a menu of the boxes, "no box"
// and a new box.
class _BoxWahl : public Hoverable {
    Q_OBJECT
public:
    _BoxWahl(AppState& state, std::function<void(const QString& name)> gewaehlt, QWidget* parent = nullptr);
    void setName(const QString& name);
    QString name() const { return name_; }
    // The menu as a click opens it (entries "box-wahl-" + name, "box-wahl-neu").
    QMenu* menueBauen();

protected:
    void malen(QPainter& p) override;

private:
    AppState& state_;
    std::function<void(const QString&)> gewaehlt_;
    QString name_;
};

class _EingangZeile : public QWidget {
    Q_OBJECT
public:
    _EingangZeile(AppState& state, QWidget* parent = nullptr);
    // Binds the row to an input and shows its values and warning (empty: none).
    void zeigen(const QString& id, const QString& warnung);
    QString warnung() const { return warnung_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString id_, warnung_;
    QList<_Cell*> zellen_;
    _BoxWahl* box_;
    Hoverable* phantom_;
    QLabel* warnMarke_;
};

class _AusgangZeile : public QWidget {
    Q_OBJECT
public:
    _AusgangZeile(AppState& state, QWidget* parent = nullptr);
    void zeigen(const QString& id);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString id_;
    QList<_Cell*> zellen_;
    _BoxWahl* box_;
    QWidget* artWahl_;
};

// The column heads of the two tables in the column-label style.
QWidget* _EingangKopf(QWidget* parent = nullptr);
QWidget* _AusgangKopf(QWidget* parent = nullptr);

// A box name that takes a new name over only on Enter or when it loses the focus; a
// blank or unchanged text is not taken over.
class _BoxName : public QWidget {
    Q_OBJECT
public:
    _BoxName(const QString& name, std::function<void(const QString&)> neu, QWidget* parent = nullptr);
    void setName(const QString& name);
    QLineEdit* feld() const { return feld_; }
    void _uebernehmen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* feld_;
    QString uebernommen_;
    std::function<void(const QString&)> neu_;
};

// The card of one stage box: name, location, counts, sockets, outputs.
class _StageboxKarte : public QWidget {
    Q_OBJECT
public:
    _StageboxKarte(AppState& state, QWidget* parent = nullptr);
    void zeigen(const BoxBelegung& b);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AppState& state_;
    QString name_;
    QString schluessel_;
    QString boxId_;
    _BoxName* nameFeld_;
    _Cell *ort_, *buchsen_, *ausgaenge_;
    QWidget* loeschen_;
    QVBoxLayout* raster_;
    QPointer<QWidget> inhalt_;
    QString rasterForm_;  // box, language and theme of the grids; cells are kept while it holds
    QGridLayout* buchsenGitter_ = nullptr;
    QGridLayout* ausgangGitter_ = nullptr;
    QLabel* ohneBuchseText_ = nullptr;
    QLabel* ausgaengeTitel_ = nullptr;
    QLabel* ohneNummerText_ = nullptr;
    QList<BuchsenZelle*> buchsenZellen_, ausgangZellen_;
};

// Plugs an input into a free socket: at once when the list is empty, else through a
// dialog offering a new input, the unplugged and the plugged inputs.
void _buchseBelegen(QWidget* kontext, AppState& state, const QString& box, int64_t buchse);
// Loads rows of a table file into the input list, asking append or replace.
void _inputlisteLaden(QWidget* kontext, AppState& state);

// The page scrolls as one list that makes only the rows in view: the head, the two
// tables (each at least 1000 wide, scrolling sideways in its own strip when the page is
// narrower), the section headings and the rows of stage-box cards, which wrap.
class _InputView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _InputView(AppState& state, QWidget* parent = nullptr);
    ~_InputView() override;

    // The page's list; its rows are made while they are in view.
    SichtListe* liste() const { return liste_; }
    // The sideways scroll bar of the inputs' or the outputs' table (shown below 1000).
    QScrollBar* querLeiste(bool eingaenge) const { return eingaenge ? querE_ : querA_; }

protected:
    void aufbauen() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The entries of the list from the production and the page's width.
    void eintraegeSetzen();
    void spaeterMessen();
    void versatzSetzen(bool eingaenge, int wert);
    QString warnungFuer(const QString& id) const;

    AppState& state_;
    QWidget* ablage_;  // holds the page's fixed parts and cards while no row shows them
    SichtListe* liste_;
    QHash<QString, QWidget*> fest_;  // head, bar, headings, empty lines, scroll bars
    QWidget* erster_;
    QScrollBar *querE_, *querA_;
    QHash<QString, _StageboxKarte*> karten_;
    QStringList kartenFolge_;
    QList<QStringList> kartenReihen_;
    QSet<QString> doppelt_, kanal_;
    QString doppeltText_, kanalText_;
    int zeilenHoeheE_ = 0, zeilenHoeheA_ = 0, kopfHoeheE_ = 0, kopfHoeheA_ = 0;
    int versatzE_ = 0, versatzA_ = 0;
    int gemesseneBreite_ = -1;
    bool messenAngesetzt_ = false;
};

}  // namespace kulisso
