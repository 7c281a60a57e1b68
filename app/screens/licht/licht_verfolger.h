#pragma once
// The follow-spot plan of the light department: the pick-ups grouped by spot, each spot
// in a colour of its own, a filter by spot when there are two or more, one card per
// pick-up that edits it in place, and the button that adds one. The cards' "from" and
// "until" fields take a light cue or a scene from a picker.

#include "views/knoepfe/hoverable.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QVBoxLayout;

namespace kulisso {

class AppState;
class SichtListe;
class _Cell;
class _UlWahl;

// A pill of the spot filter: a dot in `farbe` when given, then the label; filled in its
// colour while active.
class _FilterKnopf : public Hoverable {
    Q_OBJECT
public:
    _FilterKnopf(const QString& label, bool aktiv, const QString& schluessel, std::function<void()> tap,
                 std::optional<QColor> farbe = std::nullopt, QWidget* parent = nullptr);
    QString label() const { return label_; }
    bool aktiv() const { return aktiv_; }
    QColor eigeneFarbe() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    QString label_;
    bool aktiv_;
    std::optional<QColor> farbe_;
};
_FilterKnopf* _filterKnopf(const QString& label, bool aktiv, const QString& schluessel, std::function<void()> tap,
                           std::optional<QColor> farbe = std::nullopt);

// The card of one pick-up, bound by id; `farbe` marks its spot.
class _VerfolgerKarte : public QWidget {
    Q_OBJECT
public:
    static constexpr int kZweiteZeileBreit = 760;

    explicit _VerfolgerKarte(AppState& state, QWidget* parent = nullptr);
    void zeigen(const QString& id, const QColor& farbe);
    QString einsatzId() const { return id_; }
    QColor farbe() const { return farbe_; }
    // The second row shows where, gel, edge and size side by side.
    bool zweiteZeileBreit() const { return zweiteBreit_; }
    // Whether the gel button shows a catalogue colour (else the palette icon), and which.
    std::optional<QColor> folienFarbe() const;

    _Cell* feld(const QString& schluessel) const;
    _UlWahl* rolle() const { return rolle_; }
    QWidget* personZelle() const;
    QLabel* darsteller() const { return darsteller_; }
    QPushButton* chip(const QString& gruppe, const QString& wert) const;
    // Opens the picker for "von" or "bis" (as the button beside the field does).
    void waehlen(const QString& schluessel);
    // Opens the gel catalogue (as the gel button does).
    void folieWaehlen();

    // The height the card needs at its present width, as its layout measures it.
    int benoetigt() const;
    // The height a card of the entry needs at a width, estimated for cards not built yet.
    static int hoeheFuer(const QString& von, const QString& bis, const QString& wo, const QString& notiz, bool breit);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void zweiteZeileLegen(bool breit);
    QWidget* titelMit(const QString& de, const QString& en, QWidget* feld, QWidget* darunter = nullptr);

    AppState& state_;
    QString id_;
    QColor farbe_;
    bool zweiteBreit_ = true;
    _Cell* spot_;
    _UlWahl* rolle_;
    _Cell* person_;
    QLabel* darsteller_;
    _Cell* von_;
    _Cell* bis_;
    _Cell* wo_;
    _Cell* folie_;
    QWidget* folienKnopf_;
    _Cell* notiz_;
    QList<QPushButton*> kanten_;
    QList<QPushButton*> groessen_;
    QWidget* woBlock_;
    QWidget* folieBlock_;
    QWidget* kanteBlock_;
    QWidget* groesseBlock_;
    QHBoxLayout* zeile2oben_;
    QHBoxLayout* zeile2unten_;
    QList<QWidget*> titelLabels_;
};

// The cue-or-scene picker over `kontext`: the production's scenes with their light cues,
// filtered by a search; `fertig` gets the chosen entry's label, or nothing when the
// dialog is closed without a choice. Returns the open dialog.
QDialog* _stelleWaehlen(QWidget* kontext, AppState& state, std::function<void(std::optional<QString>)> fertig);

class _VerfolgerView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _VerfolgerView(AppState& state, QWidget* parent = nullptr);

    // The remembered spot filter (kept while its group is gone).
    std::optional<QString> filter() const { return filter_; }
    void setFilter(std::optional<QString> schluessel);
    SichtListe* liste() const { return liste_; }
    QWidget* filterZeile() const { return filterPlatz_; }
    _VerfolgerKarte* karte(const QString& id) const;

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AppState& state_;
    std::optional<QString> filter_;
    QString filterName_;
    bool englisch_ = false;
    bool gerahmt_ = false;
    QHash<QString, QColor> farben_;  // colour of each shown card's spot, built per build
    // Heights measured on built cards, with what they were measured for; a card whose
    // content or width changed is estimated until it is built again.
    QHash<QString, std::pair<QString, int>> gemessen_;
    bool nachmessen_ = false;
    QString kartenStand(const QString& id) const;
    void nachmessen(_VerfolgerKarte* karte);
    QWidget* filterPlatz_;
    QPointer<QWidget> filterLeiste_;
    QString filterStand_;
    QWidget* leerPlatz_;
    QPointer<QWidget> leer_;
    SichtListe* liste_;
    QWidget* leistePlatz_;
    QPointer<QWidget> leiste_;
};

}  // namespace kulisso
