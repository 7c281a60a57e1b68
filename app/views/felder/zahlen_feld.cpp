#include "views/felder/zahlen_feld.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"

namespace kulisso {

ZahlenFeld::ZahlenFeld(QWidget* parent) : StandFeld(parent) {
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Enter, and the focus leaving after a change (Tab, a click elsewhere).
    connect(this, &QLineEdit::editingFinished, this, &ZahlenFeld::beendet);
    connect(this, &QLineEdit::textEdited, this, [this] {
        uebernommen_ = false;
        getippt_ = true;
    });
}

void ZahlenFeld::focusInEvent(QFocusEvent* e) {
    getippt_ = false;
    StandFeld::focusInEvent(e);
}

std::optional<double> ZahlenFeld::zahl() const { return zahlLesen(text(), AppLocalizations::of(this)); }

void ZahlenFeld::zeigen(std::optional<double> wert) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString neu = wert ? (schreiben_ ? schreiben_(*wert, l) : zahlGenauSchreiben(*wert, l)) : QString();
    const bool nachEnter = std::exchange(uebernommen_, false);
    if (wirdBearbeitet() && (nachEnter || !getippt_) && zahl() != wert) {
        // The text as a whole stays selected when it was (Tab selects it).
        const bool ganz = hasSelectedText() && selectedText() == text();
        setText(neu);
        if (ganz) selectAll();
        standGenommen();
    }
    setStand(neu);
}

void ZahlenFeld::beendet() {
    const QString t = text();
    if (t == stand()) return;
    const std::optional<double> z = zahl();
    // "2,50" for a stored 2,5 changes nothing.
    if (z && z == zahlLesen(stand(), AppLocalizations::of(this))) return;
    uebernommen_ = true;
    getippt_ = false;
    if (uebernehmen_) {
        const Uebernehmen f = uebernehmen_;  // the call may rebuild the view that owns it
        f(t, z);
    }
}

}  // namespace kulisso
