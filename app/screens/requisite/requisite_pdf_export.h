#pragma once
// The PDF exports of the props and costume departments: the prop tables with their
// running list ("requisitentische") and the quick changes for the dressers
// ("schnellumzuege"). What they print is copied here on the GUI thread, the document is
// built off it, and the department tab's one export flow asks for the place and tells
// the outcome.

class QWidget;

namespace kulisso {

class AppState;

// Do nothing without a current production; never throw to the caller.
void _requisitentischePdfSpeichern(QWidget* kontext, AppState& state);
void _schnellumzuegePdfSpeichern(QWidget* kontext, AppState& state);

}  // namespace kulisso
