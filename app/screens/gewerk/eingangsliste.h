#pragma once
// The sound department's input list: the desk inputs, the outputs of the stage boxes
// and one card per stage box with its sockets. Every cell stores at each keystroke;
// a free socket is assigned with a click, a free output cell adds an output there.
// Two inputs in one socket, or one desk channel twice, are marked red.

#include "views/stand_ansicht.h"
#include "views/hoverable.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QLineEdit;
class QVBoxLayout;

namespace kulisso {

class AppState;
class AnsichtKopf;
class BuchsenZelle;
class _Cell;
struct BoxBelegung;
template <class W>
class IdListe;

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
    QString rasterForm_;  // the grids' shape; cells are updated in place while it holds
    QList<BuchsenZelle*> buchsenZellen_, ausgangZellen_;
};

// Plugs an input into a free socket: at once when the list is empty, else through a
// dialog offering a new input, the unplugged and the plugged inputs.
void _buchseBelegen(QWidget* kontext, AppState& state, const QString& box, int64_t buchse);
// Loads rows of a table file into the input list, asking append or replace.
void _inputlisteLaden(QWidget* kontext, AppState& state);

class _InputView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _InputView(AppState& state, QWidget* parent = nullptr);
    ~_InputView() override;

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void breitenSetzen();

    AppState& state_;
    QWidget* inhalt_;
    AnsichtKopf* kopf_;
    QWidget* erster_;
    QWidget* eingaengeTabelle_;
    QWidget* keineEingaenge_;
    QWidget* ausgaengeTabelle_;
    QWidget* keineAusgaenge_;
    QWidget* karten_;
    IdListe<_EingangZeile>* eingaenge_;
    IdListe<_AusgangZeile>* ausgaengeListe_;
    IdListe<_StageboxKarte>* kartenListe_;
};

}  // namespace kulisso
