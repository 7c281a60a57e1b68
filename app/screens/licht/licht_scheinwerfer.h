#pragma once
// The light department's fixture list: one editable row per fixture in the order of
// the production, under a heading row; below it the buttons that add a fixture and
// import a device list (a table or a lighting console's export), and the house
// templates of the department. Every keystroke goes straight to the state's fixture
// operations, which save and notify.
//
// From 900 px on the rows also show side, distance from the centre, rope and note; the
// narrower list hides those columns and keeps their values.

#include "utils/gewerk/scheinwerfer_tabelle.h"
#include "utils/ton_video/utf8_datei.h"
#include "views/stand_ansicht.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace kulisso {

class AppState;
class SichtListe;
class _Cell;
class _SeitenWahl;
class _MeterFeld;

// One row of the list, bound to a fixture by id.
class _FixtureRow : public QWidget {
    Q_OBJECT
public:
    _FixtureRow(AppState& state, const QColor& farbe, QWidget* parent = nullptr);
    // Shows the fixture with that id (the row may have shown another before).
    void zeigen(const QString& id, bool breit);
    QString fixtureId() const { return id_; }
    bool breit() const { return breit_; }
    // The colour of the bar dot before the place, none when the place names no bar.
    std::optional<QColor> punktFarbe() const;

    _Cell* adresse() const { return adresse_; }
    _Cell* nummer() const { return nummer_; }
    _Cell* name() const { return name_; }
    _Cell* ort() const { return ort_; }
    _Cell* zusatz() const { return zusatz_; }
    _Cell* ausrichtung() const { return ausrichtung_; }
    _SeitenWahl* seite() const { return seite_; }
    _MeterFeld* abstand() const { return abstand_; }
    _MeterFeld* seil() const { return seil_; }

private:
    void spaltenSetzen();

    AppState& state_;
    QString id_;
    bool breit_ = true;
    QHBoxLayout* zeile_;
    _Cell* adresse_;
    _Cell* nummer_;
    _Cell* name_;
    QWidget* punkt_;
    _Cell* ort_;
    _SeitenWahl* seite_;
    _MeterFeld* abstand_;
    _MeterFeld* seil_;
    _Cell* zusatz_;
    _Cell* ausrichtung_;
    QWidget* loeschen_;
};

class _ScheinwerferView : public StandAnsicht {
    Q_OBJECT
public:
    static constexpr int kBreitAb = 900;

    explicit _ScheinwerferView(AppState& state, QWidget* parent = nullptr);

    bool breit() const { return breit_; }
    SichtListe* liste() const { return liste_; }
    QWidget* kopfZeile() const { return kopf_; }
    // The row of a fixture when it is built.
    _FixtureRow* zeile(const QString& id) const;

    // The import of the import button: picks a file, reads it off the GUI thread and
    // imports it (see the source for the questions and notices).
    void _importFixtureCsv();

protected:
    void aufbauen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Heading row, empty note and button bar in the present language and width.
    void rahmenBauen();
    void kopfBauen();
    // What the import's worker hands over: the rows read and, for a fixture table, the
    // fixtures made from them.
    struct Lesung {
        TabellenLesung tabelle;
        ScheinwerferTabelle scheinwerfer;
    };
    void eingelesen(const Lesung& lesung);
    void hinweis(const QString& text, int dauerMs);

    AppState& state_;
    QColor farbe_;
    bool breit_ = false;
    bool englisch_ = false;
    bool gerahmt_ = false;
    QWidget* kopf_;
    QHBoxLayout* kopfZeile_;
    QList<QLabel*> kopfLabels_;
    QWidget* leerPlatz_;
    QPointer<QWidget> leer_;
    SichtListe* liste_;
    QWidget* leistePlatz_;
    QPointer<QWidget> leiste_;
};

}  // namespace kulisso
