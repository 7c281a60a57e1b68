#pragma once
// "Kalender (.ics) importieren": the chosen file is read and its events evaluated on a
// worker, bounded in size and event count, while a notice shows how far it got; the
// entries are taken into the schedule on the GUI thread once it is done.

#include <QString>

class QWidget;

namespace kulisso {

class AppState;
namespace AppStateScheduleOps {
struct IcsImport;
}

// Reads `pfad` and imports it into the current production; the outcome is told on the
// notice host above `kontext`. Nothing happens after `kontext` is gone.
void kalenderImportieren(QWidget* kontext, AppState& state, const QString& pfad);

// The notice after an import: how many entries were imported and updated, and which
// time values were refused.
QString kalenderImportText(const AppStateScheduleOps::IcsImport& r);

}  // namespace kulisso
