#pragma once
// The show-control monitor: the dialog in which the operator reads the show-control
// log with filters, sees whether receiving is on and which consoles report from an
// address that GO does not reach, copies lines and clears the log.

#include "services/showcontrol/sc_log.h"

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace kulisso {

class AppState;

// The filters of the monitor; their labels are the same in both languages.
QStringList scMonitorFilter();  // "Alles", "Gesendet", "Empfangen", "Nicht zugeordnet"

// The lines a filter shows, in the log's order (newest first).
QList<ScLogEintrag> scMonitorSichtbar(const QList<ScLogEintrag>& log, const QString& filter);

// The copied text: the lines oldest first, each in its copy form, one per line.
QString scMonitorKopie(const QList<ScLogEintrag>& sichtbar);

// Opens the monitor over the window of `kontext`; it follows the state's changes while
// open and deletes itself when closed.
QDialog* showShowControlMonitor(QWidget* kontext, AppState& state);

}  // namespace kulisso
