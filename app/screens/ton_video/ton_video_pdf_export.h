#pragma once
// The PDF exports of the sound and video departments: the mic scene plan, the input
// list, the stage plot and the video running order. Each takes a copy of the
// production on the interface thread, builds the document off it on the thread pool,
// then the department tab's export flow saves it (gewerk_anmeldung.h). Registered with
// the tab under "mikroSzenen", "inputliste", "stageplot" and "videoFlaechen".

class QWidget;

namespace kulisso {

class AppState;

// Do nothing without a current production; never throw to the caller.
void _mikroSzenenPdfSpeichern(QWidget* kontext, AppState& state);
void _inputlistePdfSpeichern(QWidget* kontext, AppState& state);
// Renders the stage plot's ground plan first (light, for paper), then builds.
void _stageplotPdfSpeichern(QWidget* kontext, AppState& state);
void _videoFlaechenPdfSpeichern(QWidget* kontext, AppState& state);

}  // namespace kulisso
