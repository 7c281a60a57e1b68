#pragma once
// The house's own appointment types: an input row (colour dot, name field, add button)
// and one row per type, in which the type is recoloured, renamed and removed. The list
// keeps no copy of a type; the next colour of the input row is its only state.

#include "views/stand_ansicht.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;

namespace kulisso {

class AppState;
class TypZeile;
class FarbPunkt;
template <class W>
class IdListe;

class TermintypenListe : public StandAnsicht {
    Q_OBJECT
public:
    explicit TermintypenListe(AppState& state, QWidget* parent = nullptr);
    ~TermintypenListe() override;

    QLineEdit* feld() const { return feld_; }
    int64_t naechsteFarbe() const { return farbe_; }
    // Creates a type of the field's name (trimmed; nothing when empty) in the dot's
    // colour, empties the field and moves the dot to the next colour.
    void hinzufuegen();
    TypZeile* zeile(const QString& id) const;

protected:
    void aufbauen() override;

private:
    AppState& state_;
    int64_t farbe_;
    FarbPunkt* punkt_ = nullptr;
    QLineEdit* feld_ = nullptr;
    QLabel* leer_ = nullptr;
    std::unique_ptr<IdListe<TypZeile>> liste_;
};

// A filled colour circle with the tooltip "Farbe" / "Colour" and a hand pointer.
class FarbPunkt : public QWidget {
    Q_OBJECT
public:
    FarbPunkt(std::function<void()> tap, QWidget* parent = nullptr);
    void setFarbe(int64_t argb);
    int64_t farbe() const { return farbe_; }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void()> tap_;
    int64_t farbe_ = 0;
};

// One type: its dot (a tap steps the colour), its name (each non-blank change renames
// it at once) and its delete button.
class TypZeile : public QWidget {
    Q_OBJECT
public:
    TypZeile(AppState& state, const QString& id, QWidget* parent = nullptr);
    void zeigen();
    FarbPunkt* punkt() const { return punkt_; }
    QLineEdit* feld() const { return feld_; }

private:
    AppState& state_;
    QString id_;
    FarbPunkt* punkt_;
    QLineEdit* feld_;
};

}  // namespace kulisso
