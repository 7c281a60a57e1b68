#pragma once
// AppStateTafelOps: the money of a department as its whiteboard and its modules hold
// it (a namespace of free functions taking the state first, see app_state.h).

#include "models/tafel.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kulisso {

class AppState;

// The department screen's handle on the whiteboard it shows: the board attaches its
// PDF export while it lives, and the screen's PDF button asks through it. Holds at most
// one board's export; a board takes only its own export off again, so one that was
// replaced by another leaves the newer one in place.
class TafelSteuerung {
public:
    // `tafel` identifies the board; its export replaces any other.
    void anhaengen(const void* tafel, std::function<void()> alsPdf);
    // Empties the controller when it holds `tafel`'s export.
    void loesen(const void* tafel);
    bool angehaengt() const { return bool(alsPdf_); }
    // Runs the attached board's export; nothing when none is attached.
    void alsPdf() const;

private:
    const void* tafel_ = nullptr;
    std::function<void()> alsPdf_;
};

namespace AppStateTafelOps {

// The current production's whiteboard elements of the department, in drawing order;
// empty without a production. The pointers refer to the production's own elements.
QList<const TafelElement*> tafelFuer(const AppState& s, const QString& gewerk);

// (committed, planned total) of the department: its whiteboard cost sheets, then its
// budget modules (gross where they add tax; committed = "bestellt" or "geliefert"),
// then its rental lists, whose costs count in the total only, returned or not.
KostenStand gewerkKosten(const AppState& s, const QString& gewerk);
// The budget stored for the department; none without one or without a production.
std::optional<double> tafelBudget(const AppState& s, const QString& gewerk);
// Stores the budget, or removes it with none; saves and notifies. Nothing without a
// current production.
void tafelBudgetSetzen(AppState& s, const QString& gewerk, std::optional<double> betrag);

}  // namespace AppStateTafelOps
}  // namespace kulisso
