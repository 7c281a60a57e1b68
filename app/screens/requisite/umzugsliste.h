#pragma once
// The costume department's page: the change list of every quick change of the show with
// the first costumes of the roles below it, and the costume plot. Every cell passes its
// text to the quick-change operations of the state at once; the rows are built again
// from the production after every change and keep their cells by the change's id.

#include "screens/gewerk/gewerk_anmeldung.h"
#include "views/stand_ansicht.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
class DeleteButton;
class _Cell;
class _UlWahl;
struct UmzugEintrag;

// A cell for a change time in seconds: an empty text clears the value, a text
// `zeitAusText` reads stores it, anything else is not taken and gives way to the
// stored time when the cell is left.
_Cell* _zeitZelle(std::function<void(std::optional<int64_t> sekunden)> speichern, QWidget* parent = nullptr);
// Shows the stored seconds in a time cell made by `_zeitZelle`.
void _zeitZelleZeigen(_Cell* zelle, std::optional<int64_t> sekunden);

// One row of the change list (object name "umzug-zeile-" + the change's id).
class _UmzugListenZeile : public QWidget {
    Q_OBJECT
public:
    _UmzugListenZeile(AppState& state, const QString& umzugId, QWidget* parent = nullptr);
    void zeigen(const UmzugEintrag& eintrag);
    QString umzugId() const { return id_; }
    bool zuKnapp() const { return zuKnapp_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    AppState& state_;
    QString id_;
    _UlWahl* szene_;
    _UlWahl* cue_;
    _UlWahl* rolle_;
    _UlWahl* art_;
    _Cell* von_;
    _Cell* nach_;
    _Cell* ort_;
    _Cell* helfer_;
    _Cell* noetig_;
    _Cell* zeit_;
    _Cell* notiz_;
    DeleteButton* loeschen_;
    bool zuKnapp_ = false;
};

// The first costume of every role: the costume, place and note of the change before
// its first scene on stage.
class _ErsteKostueme : public QWidget {
    Q_OBJECT
public:
    _ErsteKostueme(AppState& state, QWidget* parent = nullptr);
    void zeigen();
    bool ausgeklappt() const { return ausgeklappt_; }

private:
    AppState& state_;
    bool ausgeklappt_ = true;
    class QPushButton* kopf_;
    QWidget* spalten_;
    QVBoxLayout* karten_;
    QHash<QString, QPointer<QWidget>> karte_;
};

// The change list with the first costumes and the add button.
class _UmzugslisteView : public StandAnsicht {
    Q_OBJECT
public:
    explicit _UmzugslisteView(AppState& state, QWidget* parent = nullptr);
    _UmzugListenZeile* zeile(const QString& umzugId) const { return zeilen_.value(umzugId); }
    // Row ids top to bottom.
    QStringList reihenfolge() const { return reihenfolge_; }
    _ErsteKostueme* ersteKostueme() const { return erste_; }
    QWidget* leer() const { return leer_; }

protected:
    void aufbauen() override;

private:
    AppState& state_;
    QScrollArea* flaeche_;
    QWidget* tabelle_;
    QVBoxLayout* zeilenLayout_;
    QWidget* kopfZeile_;
    QWidget* leer_;
    _ErsteKostueme* erste_;
    QHash<QString, QPointer<_UmzugListenZeile>> zeilen_;
    QStringList reihenfolge_;
};

}  // namespace kulisso
