#pragma once
// The editor of the house's standard locations (rehearsal rooms, workshops …) that
// dates can take place at: an add field and one row per location with a delete
// button. It keeps no copy of the list; every change goes through the state.

#include "views/stand_ansicht.h"

#include <QString>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kulisso {

class AppState;
class OrtZeile;
template <class W>
class IdListe;

class StandardorteListe : public StandAnsicht {
    Q_OBJECT
public:
    // `autofocus` gives the add field the focus when first shown; with `maxHoehe` the
    // rows scroll within that height.
    StandardorteListe(AppState& state, bool autofocus = false, std::optional<int> maxHoehe = std::nullopt,
                      QWidget* parent = nullptr);
    ~StandardorteListe() override;

    QLineEdit* feld() const { return feld_; }
    // Hands the field's text to the state, then empties the field.
    void hinzufuegen();

protected:
    void aufbauen() override;
    void showEvent(QShowEvent* e) override;

private:
    AppState& state_;
    bool autofocus_;
    std::optional<int> maxHoehe_;
    QLineEdit* feld_ = nullptr;
    QLabel* leer_ = nullptr;
    QScrollArea* rollen_ = nullptr;
    QWidget* zeilen_ = nullptr;
    std::unique_ptr<IdListe<OrtZeile>> liste_;
    bool fokusGegeben_ = false;
};

}  // namespace kulisso
