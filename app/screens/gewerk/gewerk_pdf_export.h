#pragma once
// What the department screen's PDF button writes: the routing from mode and view to a
// document, the button's tooltip, and the two documents the frame writes itself (the
// department plan and the custom modules). Every other document is written by the saver
// registered for its routing key (gewerk_anmeldung.h).

#include <QString>

class QWidget;

namespace kulisso {

class AppState;
class AppLocalizations;

// The routing key of what the screen shows: "tafel", "module", "mikroSzenen",
// "inputliste", "stageplot", "umbauplan", "technikZuege", "zugbuch", "videoFlaechen",
// "requisitentische", "schnellumzuege", "verfolger", "zugplan" or "fachplan".
QString _pdfZiel(const QString& modus, const QString& key, bool builtIn, const QString& lichtView,
                 const QString& tonView, const QString& technikView, const QString& videoView,
                 const QString& requisitenView);

// The tooltip's label of a routing key ("Aufbauplan" / "Setup plan" …); for "fachplan"
// the department's default title, for "module" "Eigene Module" / "Custom modules".
QString pdfZielLabel(const AppLocalizations& l, const QString& ziel, const QString& key);

// The department plan of `key` (five built-in keys), saved as its title with blanks,
// "/", "—" and "·" as "_". Written also without a production.
void _exportPdf(QWidget* kontext, AppState& state, const QString& key);
// The department's custom modules, saved as its name and "_Module.pdf".
void _exportModulesPdf(QWidget* kontext, AppState& state, const QString& key);

// The suggested file name of the department plan of a title.
QString fachplanDateiname(const QString& titel);

}  // namespace kulisso
