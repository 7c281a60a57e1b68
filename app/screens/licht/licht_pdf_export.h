#pragma once
// The PDF exports of the light department's setup plan and follow-spot plan: the
// pictures of the stage plans' ground plans are rendered in turn, the document is built
// off the interface thread from a copy of the production, then the department tab's
// export flow saves it (gewerk_anmeldung.h).

#include <QString>

class QWidget;

namespace kulisso {

class AppState;

// Do nothing without a current production; never throw to the caller.
void _zugplanPdfSpeichern(QWidget* kontext, AppState& state);
void _verfolgerPdfSpeichern(QWidget* kontext, AppState& state);

}  // namespace kulisso
