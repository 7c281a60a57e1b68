/*
 * Writes the state's number into the field with `zeigen` and passes an ended edit on, both in the
 * view's language. `getippt_` is raised by typing and cleared by taking the focus or passing an
 * edit on. While it is clear, `zeigen` may replace the text of a focused field.
 */
#include "views/felder/zahlen_feld.h"

#include "l10n/app_localizations.h"
#include "l10n/zahlen.h"

namespace kulisso {

ZahlenFeld::ZahlenFeld(QWidget* parent) : StandFeld(parent) {
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::textEdited, this, [this] { getippt_ = true; });
    setBeimBeenden([this](const QString& t) {
        getippt_ = false;
        if (!uebernehmen_) return;
        const Uebernehmen f = uebernehmen_;  // the call may rebuild the view that owns it
        f(t, zahl());
    });
}

bool ZahlenFeld::wieStand(const QString& t) const {
    if (StandFeld::wieStand(t)) return true;
    const AppLocalizations& l = AppLocalizations::of(this);
    const std::optional<double> z = zahlLesen(t, l);
    // Text that reads as no number differs here, so it is passed on without one.
    return z && z == zahlLesen(stand(), l);
}

void ZahlenFeld::focusInEvent(QFocusEvent* e) {
    getippt_ = false;
    StandFeld::focusInEvent(e);
}

std::optional<double> ZahlenFeld::zahl() const { return zahlLesen(text(), AppLocalizations::of(this)); }

void ZahlenFeld::zeigen(std::optional<double> wert) {
    const AppLocalizations& l = AppLocalizations::of(this);
    const QString neu = wert ? (schreiben_ ? schreiben_(*wert, l) : zahlGenauSchreiben(*wert, l)) : QString();
    if (wirdBearbeitet() && (uebernommen() || !getippt_) && zahl() != wert) {
        // The text as a whole stays selected when it was (Tab selects it).
        const bool ganz = hasSelectedText() && selectedText() == text();
        setText(neu);
        if (ganz) selectAll();
        standGenommen();
    }
    // After the branch above the text already equals `neu`, so this records it as `stand_` and
    // `beginn_`.
    setStand(neu);
}

}  // namespace kulisso
