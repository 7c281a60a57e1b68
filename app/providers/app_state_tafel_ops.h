#pragma once
// AppStateTafelOps: the money of a department as its whiteboard and its modules hold
// it (a namespace of free functions taking the state first, see app_state.h).

#include "models/tafel.h"

#include <QString>

#include <optional>

namespace kulisso {

class AppState;

namespace AppStateTafelOps {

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
