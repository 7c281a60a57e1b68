#pragma once
// A one-line field for a number the user types (a fade time, a delay): it shows the
// state's value as the interface's language writes numbers (`zahlGenauSchreiben`, or a
// writer of the caller's) and reads what was typed as that language reads them
// (`zahlLesen`). What was typed is handed over only when the typing ends: on Enter, on
// Tab or when the focus leaves the field, never while a text is half typed ("4," on the
// way to "4,5", or "2" on the way to "2,5").
//
// It is a `StandFeld`: while the user types, a rebuild leaves the typed text alone, and
// when the focus goes the field shows the state's value again, so an entry the state
// refused or one that reads as no number does not linger. A field that has the focus
// but was not typed into yet (Tab just reached it) shows a new value at once: Out
// reached by Tab from In shows the fade that In's edit gave it.

#include "views/felder/stand_feld.h"

#include <functional>
#include <optional>

namespace kulisso {

class AppLocalizations;

class ZahlenFeld : public StandFeld {
    Q_OBJECT
public:
    // The edit that ended: the text as typed and the number it reads as (none for an
    // empty text and for one that is no number).
    using Uebernehmen = std::function<void(const QString& text, std::optional<double> zahl)>;
    using Schreiben = std::function<QString(double, const AppLocalizations&)>;

    explicit ZahlenFeld(QWidget* parent = nullptr);
    // Called once per ended edit whose number differs from the value shown (the field's
    // `setBeimBeenden`); Enter on an unchanged text calls nothing.
    void setUebernehmen(Uebernehmen f) { uebernehmen_ = std::move(f); }
    void setSchreiben(Schreiben f) { schreiben_ = std::move(f); }

    // The state's value, written in the view's language; "" for none. A text being
    // typed that reads as that value stays as typed ("2,50" for 2.5).
    void zeigen(std::optional<double> wert);
    // What the field's text reads as, in the view's language.
    std::optional<double> zahl() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    // "2,50" for a stored 2,5 changes nothing.
    bool wieStand(const QString& text) const override;

private:
    Uebernehmen uebernehmen_;
    Schreiben schreiben_;
    // The user typed here since the field took the focus.
    bool getippt_ = false;
};

}  // namespace kulisso
