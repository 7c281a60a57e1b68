#pragma once
// AppStateGrundbuehneOps: the operations on the ground plans of the current production
// (a namespace of free functions taking the state first, see app_state.h).
//
// Every operation changes the model objects in place and ends with the state's
// save-and-notify step, except where noted; which ones still save when the plan is
// missing is said at each. None takes an undo snapshot: the editor takes its own.

#include <QString>

namespace kulisso {

class AppState;
struct StageElem;

namespace AppStateGrundbuehneOps {

// A new plan "Grundbühne N" / "Stage layout N" (N = number of plans + 1) with the
// default layers of the language, appended; saves. Its id; empty without a production.
QString addGrundbuhne(AppState& s);
// Moves one element by (dx, dy) in memory; neither saves nor notifies (the caller
// saves once at the end of its gesture). A missing plan or element changes nothing.
void moveStageElem(AppState& s, const QString& planId, const QString& elemId, double dx, double dy);

// Removes the plan and clears its id in scenes, cues, the stage plot and the light
// stage plans. Saves (needs a current production).
void deleteGrundbuhne(AppState& s, const QString& planId);
// Saves also when the plan is missing.
void renameGrundbuhne(AppState& s, const QString& planId, const QString& name);
// Appends the element (top of the drawing order). Saves also when the plan is missing.
void addStageElem(AppState& s, const QString& planId, const StageElem& elem);
// Removes every element with that id. Saves also when the plan is missing.
void deleteStageElem(AppState& s, const QString& planId, const QString& elemId);
// "front", "back", "forward", "backward"; saves unless the plan holds no such element.
void reorderStageElemZ(AppState& s, const QString& planId, const QString& elemId, const QString& direction);
// Removes every element, the PDF base too. Saves also when the plan is missing.
void clearStageElems(AppState& s, const QString& planId);
// Sets the scale from the plan width in metres; 0 removes it. A negative or not finite
// width and a missing plan change and save nothing.
void setGbBreiteM(AppState& s, const QString& planId, double metres);
// "din" <-> "standard"; nothing for a plan with an explicit ratio or a missing plan.
void toggleStageAspect(AppState& s, const QString& planId);
// A quarter turn clockwise of the page: element centres move, shapes stay; nothing for
// a plan with an explicit ratio or a missing plan.
void rotateStage(AppState& s, const QString& planId);
// Lays a PDF page picture under the plan ("pdf-grund" at the bottom, covering the
// plan), sets the page ratio and, with a scale and page width above 0, the metres per
// unit. Nothing when the ratio is not above 0 (or not finite) or the plan is missing.
void grundbuehneAusPdfSetzen(AppState& s, const QString& planId, const QString& dataUrl, double massstab,
                             double pageWidthPt, double ratio);
// Removes the PDF base and the explicit ratio; nothing when the plan is missing.
void grundbuehnePdfEntfernen(AppState& s, const QString& planId);

}  // namespace AppStateGrundbuehneOps
}  // namespace kulisso
