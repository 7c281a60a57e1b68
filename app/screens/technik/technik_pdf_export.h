#pragma once
// The PDF savers of the stage-technology page: the bars, the set-change plan and the
// fly plot. Each takes a copy of the current production on the GUI thread, builds the
// document off it and offers it through the department tab's one export flow.

class QWidget;

namespace kulisso {

class AppState;

// Do nothing without a current production; never throw to the caller.
void _technikZuegePdfSpeichern(QWidget* kontext, AppState& state);
void _umbauplanPdfSpeichern(QWidget* kontext, AppState& state);
void _zugbuchPdfSpeichern(QWidget* kontext, AppState& state);

}  // namespace kulisso
